#pragma once

#include "masterdata/ItemEditor.h"
#include "masterdata/ItemGroups.h"
#include "masterdata/Items.h"
#include "shell/ScreenStack.h"

#include <QDialog>
#include <QImage>
#include <QList>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;

namespace vardolin {

class LanguageTexts;
struct WebCategoryChoice;

// What the item editor is doing.
enum class ItemEditorMode {
    New,    // "Opret ny vare": "Gem" adds an item and the editor stays open
    Opened, // "Ret vare": "Gem" writes the opened item and returns to the browser
};

// "Opret ny vare": every field of an item, the web shop's fields, the
// thumbnail, "Dækning" and the items of the chosen group beside the form.
// Filled from ItemEditorValues and read back into them.
class ItemEditorScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit ItemEditorScreen(const LanguageTexts* texts, QWidget* parent = nullptr);

    void setMode(ItemEditorMode mode);
    ItemEditorMode mode() const { return mode_; }

    // The boxes' choices.
    void setGroups(const QList<ItemGroupRecord>& groups);
    void setSuppliers(const QStringList& names);
    void setWebCategories(const QList<WebCategoryChoice>& categories);

    // Shows an item. The group and the web category are chosen by number
    // (exactly; no match leaves the box empty); the id is kept for values().
    void setValues(const ItemEditorValues& values);
    ItemEditorValues values() const;
    // Empties the fields a new item starts without ("Ny Vare").
    void clearForNewItem(const QDate& today);
    // Empties the fields a save leaves empty.
    void clearAfterSave();

    void setGroupItems(const QList<ItemListRow>& items, const QString& noPriceText);
    void setCoverage(const QString& text);
    QString coverage() const;
    // The thumbnail; a null image clears it and shows `text` in its place.
    void setThumbnail(const QImage& image, const QString& text = {});
    bool hasThumbnail() const;
    QSize thumbnailSize() const;
    // The web shop's controls, "Skaf" and "Opdater Webshop".
    void setWebControlsEnabled(bool enabled);
    void setBackVisible(bool visible);

    // "Opdater Webshop" is handed the values as shown; it is disabled
    // while no handler is set (and while the web controls are disabled).
    void setWebShopUpdateHandler(std::function<void(const ItemEditorValues&)> handler);
    QPushButton* webShopUpdateButton() const { return updateShop_; }

    QComboBox* groupBox() const { return group_; }
    QComboBox* kindBox() const { return kind_; }
    QComboBox* webCategoryBox() const { return webCategory_; }
    QTreeWidget* groupItemList() const { return groupItems_; }

Q_SIGNALS:
    void saveClicked();
    void backClicked();
    // The group box was left by the user.
    void groupLeft();
    void dealerLinkClicked();
    void thumbnailDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateShopButton();

    ItemEditorMode mode_ = ItemEditorMode::New;
    qint64 id_ = 0;
    bool webEnabled_ = true;
    // The web category of the item shown, kept while the user chooses none
    // (the shop's categories may be unknown: it was not reached at start).
    QString shownWebCategory_;
    bool webCategoryChosen_ = false;
    // The description as stored, handed back as it was while unedited.
    QString shownDescription_;
    bool descriptionEdited_ = false;
    bool fillingDescription_ = false;
    std::function<void(const ItemEditorValues&)> updateHandler_;

    QLineEdit* number_;
    QLineEdit* name_;
    QComboBox* group_;
    QComboBox* kind_;
    QLineEdit* stock_;
    QLineEdit* costPrice_;
    std::array<QLineEdit*, 5> prices_;
    QLineEdit* replacement_;
    QLineEdit* reference_;
    QLineEdit* location_;
    QLineEdit* vat_;
    QComboBox* supplier_;
    QLineEdit* supplierItem_;
    QLineEdit* weight_;
    QComboBox* unit_;
    QLineEdit* freight_;
    QLineEdit* place_;
    QLineEdit* cleaning_;
    QDateEdit* bought_;
    QDateEdit* counted_;
    QComboBox* obtainable_;
    QLineEdit* ledger_;
    QLineEdit* dealerLink_;
    QLineEdit* deliveryText_;
    QCheckBox* showDeliveryText_;
    QLineEdit* orderText_;
    QCheckBox* showOrderText_;
    QCheckBox* noDiscount_;
    QTextEdit* description_;
    QLineEdit* pictureName_;
    QLineEdit* webQuantity_;
    QCheckBox* showInShop_;
    QCheckBox* photoInShop_;
    QCheckBox* largePicture_;
    QComboBox* webCategory_;
    QLineEdit* coverage_;
    QLabel* thumbnail_;
    QTreeWidget* groupItems_;
    QPushButton* save_;
    QPushButton* updateShop_;
    QPushButton* back_;
    QList<QWidget*> webControls_;
};

// The large picture of an item: a window that stays on top, the picture
// scaled into it.
class ItemPictureWindow final : public QDialog {
    Q_OBJECT
public:
    explicit ItemPictureWindow(QWidget* parent = nullptr);
    void showPicture(const QImage& image, const QString& caption);
    const QImage& picture() const { return image_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void scalePicture();
    QImage image_;
    QLabel* label_;
};

} // namespace vardolin
