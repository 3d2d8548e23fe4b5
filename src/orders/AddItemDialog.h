#pragma once

#include "orders/AddItem.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QValidator;

namespace vardolin {

class LanguageTexts;

// What a quantity field of the order's line dialogs takes as typed: digits,
// "," and "-"; blanks may be typed and are taken out when it is read.
QValidator* newQuantityValidator(QObject* parent);

// The add-item dialog ("Bestil vare"): shows a picked item or package, lets
// the user set quantity, discount, price and the two text lines, and adds
// the lines through AddItemService. Enter runs "OK (ENTER)" and closes the
// dialog whatever it did; the buttons keep it open after a message. Esc
// closes it.
class AddItemDialog final : public QDialog {
    Q_OBJECT
public:
    AddItemDialog(AddItemService& service, const LanguageTexts& texts, QWidget* parent = nullptr);

    // Fills the dialog for a picked row.
    void setRequest(const AddItemForm& form, const PickedItem& item);
    // The fields as they stand.
    AddItemForm form() const;
    // Lines (or the package editor's row) were added in this showing.
    bool added() const { return added_; }

    QLineEdit* quantityField() const { return quantity_; }
    QLineEdit* discountField() const { return discount_; }
    QLineEdit* priceField() const { return price_; }
    QLineEdit* nameField() const { return name_; }
    QCheckBox* coversBox() const { return covers_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QPushButton* replacementButton() const { return replacementButton_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(const AddItemForm& form);
    // Runs OK or "Erstat pris"; true when something was added.
    bool run(bool replacement);

    AddItemService& service_;
    AddItemForm form_;
    PickedItem item_;
    bool added_ = false;
    bool filling_ = false;

    QLabel* number_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QLineEdit* discount_ = nullptr;
    QLineEdit* price_ = nullptr;
    QLineEdit* orderText_ = nullptr;
    QLineEdit* followText_ = nullptr;
    QCheckBox* addOrderText_ = nullptr;
    QCheckBox* addFollowText_ = nullptr;
    QCheckBox* covers_ = nullptr;
    QTextBrowser* description_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* replacementButton_ = nullptr;
};

} // namespace vardolin
