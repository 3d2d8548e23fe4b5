#pragma once

#include "masterdata/CustomerEditor.h"
#include "shell/ScreenStack.h"

#include <QList>
#include <QStringList>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace vardolin {

// What the customer editor is doing: "Gem" adds a customer, or writes the
// customer that was opened.
enum class CustomerEditorMode { New, Opened };

// "nykunde": the eleven fields of a customer, "Betaling", "R/T",
// "Prisliste", the customer's contact persons and the buttons save, "afbry"
// and "Slet Att". A thin screen: it shows and reads back the editor's data.
class CustomerEditorScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit CustomerEditorScreen(QWidget* parent = nullptr);

    // The sixteen payment terms, in order; the box keeps no choice.
    void setPaymentTerms(const QStringList& terms);
    // Captions of the buttons from the language file.
    void setButtonCaptions(const QString& save, const QString& cancel);

    void setData(const CustomerEditorData& data);
    CustomerEditorData data() const;
    // The eleven fields emptied ("R/T", the boxes and the contacts stay).
    void clearFields();

    void setContacts(const QList<ContactRow>& contacts);
    // The contact of the selected line; nothing when none is selected.
    std::optional<qint64> selectedContact() const;

    QLineEdit* numberField() const { return number_; }
    QLineEdit* discountField() const { return discount_; }
    QComboBox* paymentTermBox() const { return paymentTerm_; }
    QComboBox* priceListBox() const { return priceList_; }
    QTreeWidget* contactList() const { return contacts_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* deleteContactButton() const { return deleteContact_; }

Q_SIGNALS:
    void saveClicked();
    void cancelClicked();
    void deleteContactClicked();

private:
    QList<QLineEdit*> fields() const;

    QLineEdit* number_;
    QLineEdit* phone_;
    QLineEdit* fax_;
    QLineEdit* mobile_;
    QLineEdit* email_;
    QLineEdit* name_;
    QLineEdit* co_;
    QLineEdit* address_;
    QLineEdit* postCode_;
    QLineEdit* town_;
    QLineEdit* ean_;
    QComboBox* paymentTerm_;
    QLineEdit* discount_;
    QComboBox* priceList_;
    QTreeWidget* contacts_;
    QPushButton* save_;
    QPushButton* cancel_;
    QPushButton* deleteContact_;
};

} // namespace vardolin
