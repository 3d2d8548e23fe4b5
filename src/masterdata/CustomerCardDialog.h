#pragma once

#include "masterdata/CustomerCard.h"
#include "masterdata/CustomerPickList.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vardolin {

class ContactDialog;
class CustomerChoiceDialog;
class CustomerPickDialog;
class Database;
class LanguageTexts;
class Prompter;

// The customer card ("Kunde data" / "Opret ny kunde"): finds, creates and
// edits the customer of the order on screen. A thin window over
// CustomerCardService: it shows the card's fields and hands every action to
// the service.
class CustomerCardDialog final : public QDialog {
    Q_OBJECT
public:
    CustomerCardDialog(Database& db, Prompter& prompter, const LanguageTexts* texts, CustomerCardService& service,
                       CustomerCard& card, ContactFields& contact, QWidget* parent = nullptr);
    ~CustomerCardDialog() override;

    // The order editor's mode, asked when the card saves.
    void setOrderEditMode(std::function<OrderEditMode()> mode) { orderEditMode_ = std::move(mode); }
    // "Levering": shows the order's delivery-address dialog without waiting.
    void setDeliveryAddressOpener(std::function<void()> open) { openDeliveryAddress_ = std::move(open); }
    // "Søg på internettet": the phone look-up, shown modally.
    void setPhoneLookup(std::function<void()> lookUp) { phoneLookup_ = std::move(lookUp); }
    // The "Søg Kunde" filter, each time it is set.
    void setFilterListener(std::function<void(const CustomerFilter&)> listener);

    // Shows the card's fields as they are now and runs the card.
    int exec() override;
    // The fields again from the card.
    void refresh();

    ContactDialog* contactDialog() const { return contactDialog_; }
    CustomerPickDialog* pickDialog() const { return pickDialog_; }
    CustomerChoiceDialog* choiceDialog() const { return choiceDialog_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An edit of the card's field, taking at most `maxLength` characters.
    QLineEdit* addEdit(const QString& objectName, QString CustomerCard::*field, int maxLength);
    void readBack();
    void searchByNumber();
    void searchByName();
    void openContactDialog();
    void save();

    Prompter& prompter_;
    CustomerCardService& service_;
    CustomerCard& card_;
    std::function<OrderEditMode()> orderEditMode_;
    std::function<void()> openDeliveryAddress_;
    std::function<void()> phoneLookup_;
    std::function<void(const CustomerFilter&)> filterListener_;

    // Each edit with the card field it shows.
    QList<QPair<QLineEdit*, QString*>> edits_;
    QLineEdit* number_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* postCode_ = nullptr;
    QLineEdit* ean_ = nullptr;
    QLabel* numberLabel_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* categoryLabel_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* category_ = nullptr;
    QComboBox* contactBox_ = nullptr;
    ContactDialog* contactDialog_ = nullptr;
    CustomerPickDialog* pickDialog_ = nullptr;
    CustomerChoiceDialog* choiceDialog_ = nullptr;
    bool refreshing_ = false;
};

} // namespace vardolin
