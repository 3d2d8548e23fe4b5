#pragma once

#include "shell/ScreenStack.h"
#include "webshop/WebShopCategories.h"
#include "webshop/WebShopSettings.h"
#include "webshop/WebShopSorting.h"
#include "webshop/WebShopTexts.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;

namespace vardolin {

// The web shop's category screens: "WebShop" (the menu's main categories)
// and "WebShop grupper" (the sub-groups, with the menu they belong to, their
// picture and "Import fra lager"). "Ret" is enabled while a new category is
// typed and disabled while one loaded by "Ret" is edited.
class WebShopCategoryScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit WebShopCategoryScreen(CategoryLevel level, QWidget* parent = nullptr);

    CategoryLevel level() const { return level_; }
    void fill(const QList<ShopCategory>& categories);
    std::optional<qint64> selectedId() const;
    void selectRow(int row);

    CategoryInput input() const;
    // The fields from a category ("Menu felt" the main category's name).
    void load(const ShopCategory& category, const QString& menuName);
    // Fields emptied, the box ticked.
    void clearInputs();
    void setMenuNames(const QStringList& names);
    // True while a loaded category is edited: "Ret" disabled.
    void setEditing(bool editing);

    QTableWidget* list() const { return list_; }
    QLineEdit* numberField() const { return number_; }
    QLineEdit* nameField() const { return name_; }
    QLineEdit* textField() const { return text_; }
    QComboBox* menuField() const { return menu_; }
    QLineEdit* pictureField() const { return picture_; }
    QCheckBox* visibleBox() const { return visible_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* importButton() const { return import_; }

Q_SIGNALS:
    void saveClicked();
    void cancelClicked();
    void editClicked();
    void deleteClicked();
    void importClicked();

private:
    CategoryLevel level_;
    QTableWidget* list_;
    QLineEdit* number_;
    QLineEdit* name_;
    QLineEdit* text_;
    QComboBox* menu_ = nullptr;
    QLineEdit* picture_ = nullptr;
    QCheckBox* visible_;
    QPushButton* save_;
    QPushButton* cancel_;
    QPushButton* edit_;
    QPushButton* delete_;
    QPushButton* import_ = nullptr;
};

// "Mail": the texts of the shop's order mails.
class WebShopMailScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit WebShopMailScreen(QWidget* parent = nullptr);
    void load(const ShopMailTexts& texts);
    // The texts as shown, for the row that was loaded.
    ShopMailTexts texts(qint64 rowId) const;
    void clearInputs();

    QPlainTextEdit* orderText() const { return orderText_; }
    QLineEdit* orderBottom() const { return orderBottom_; }
    QLineEdit* approvedText() const { return approved_; }
    QLineEdit* shopBottom() const { return shopBottom_; }
    QLineEdit* subject() const { return subject_; }
    QPushButton* saveButton() const { return save_; }

Q_SIGNALS:
    void saveClicked();

private:
    QPlainTextEdit* orderText_;
    QLineEdit* orderBottom_;
    QLineEdit* approved_;
    QLineEdit* shopBottom_;
    QLineEdit* subject_;
    QPushButton* save_;
};

// One of the shop's five pages, edited as rich text.
class WebShopPageScreen final : public ScreenPanel {
    Q_OBJECT
public:
    WebShopPageScreen(ShopPage page, const QString& caption, const QString& saveCaption, QWidget* parent = nullptr);
    ShopPage page() const { return page_; }
    void setHtml(const QString& html);
    // The editor's content as the HTML of its body.
    QString html() const;

    QTextEdit* editor() const { return editor_; }
    QPushButton* saveButton() const { return save_; }

Q_SIGNALS:
    void saveClicked();

private:
    ShopPage page_;
    QTextEdit* editor_;
    QPushButton* save_;
};

// "Diverse": the shop's connection settings and the picture folder.
class WebShopSettingsScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit WebShopSettingsScreen(QWidget* parent = nullptr);
    void load(const ShopSettings& settings);
    // What is shown; the shop's row id as loaded.
    ShopSettings settings() const;
    void setSaveCaption(const QString& caption);

    QLineEdit* field(const QString& accessibleName) const;
    QCheckBox* newShopBox() const { return newShop_; }
    QPushButton* saveButton() const { return save_; }

Q_SIGNALS:
    void saveClicked();

private:
    QLineEdit* line(const QString& label, int maxLength);

    QList<QLineEdit*> fields_;
    QLineEdit *user_, *password_, *server_, *ftpUser_, *ftpPassword_, *ftpServer_, *fromPostCode_, *toPostCode_,
        *database_, *paging_, *pictureFolder_;
    QCheckBox* newShop_;
    QPushButton* save_;
    std::optional<qint64> shopRowId_;
};

// "Sortering": the menu's categories and the products of the category
// chosen, each with its sort number.
class WebShopSortingScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit WebShopSortingScreen(QWidget* parent = nullptr);
    void fillCategories(const QList<SortCategory>& rows);
    void fillProducts(const QList<SortProduct>& rows);
    // The gr_id of the category row chosen; nothing when none.
    std::optional<QString> chosenCategory() const;

    QTableWidget* categories() const { return categories_; }
    QTableWidget* products() const { return products_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    void categoryChosen(const QString& grId);
    // A sort number typed; the module answers with keep (false puts the old
    // value back).
    void categorySortTyped(qint64 id, const QString& text, bool* keep);
    void productSortTyped(qint64 id, const QString& text, bool* keep);
    void saveClicked();
    void cancelClicked();

private:
    void sortEdited(QTableWidget* grid, int row, int column, bool category);

    QTableWidget* categories_;
    QTableWidget* products_;
    QPushButton* save_;
    QPushButton* cancel_;
    bool filling_ = false;
};

} // namespace vardolin
