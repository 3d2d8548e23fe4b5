#pragma once

#include "masterdata/Customers.h"
#include "shell/AppState.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace vardolin {

class Database;
class Prompter;

inline const QString businessCustomer = QStringLiteral("Erhvervskunde");
inline const QString privateCustomer = QStringLiteral("Privatkunde");

// The customer card's captions: a customer loaded, or a number that is no
// customer yet.
inline const QString customerCardCaption = QStringLiteral("Kunde data");
inline const QString newCustomerCaption = QStringLiteral("Opret ny kunde");
// Asked before the driving charge of an order is replaced by a post code's.
inline const QString drivingPriceQuestion =
    QStringLiteral("Vil du ændre pris for kørsel, til den gældende postpris?");

// The customer block of the order on screen: the order-head fields that the
// customer look-up and the customer card fill.
struct OrderCustomer {
    QString number;              // "Kunde Nr."
    QString name;                // the number's hint: the customer's name
    QString rowId;               // the cust row chosen for the order (hidden)
    QString discount;            // "R/T. "
    QString priceList = QStringLiteral("1"); // "Prisliste", "1" .. "5"
    int paymentTerm = 0;         // "Betaling": index of the payment term, 0 .. 15
    bool paymentTermEnabled = true;
    QString contact;             // "Att.", the order's contact person
    QString drivingCharge;       // digits and a decimal comma
    bool delivers = true;        // "Kørsel" (the business delivers) or "Afhenter"
};

inline constexpr int paymentTermCount = 16;

// The payment term a stored text names (the term's code as an integer
// text), or nothing when the text names none of the terms.
std::optional<int> paymentTermIndex(const QString& text);
// The price list a stored text names ("1" .. "5", blanks around it
// ignored), or nothing when it names none.
std::optional<QString> priceListOf(const QString& text);

// The "Attention" dialog that belongs to the customer card, and its twin of
// the customer-data check: a contact's name (an editable list of the
// customer's contact names), e-mail and phone.
struct ContactFields {
    QStringList names;
    QString name;
    QString email;
    QString phone;

    // E-mail and phone of `person`, or both emptied when there is none.
    void showMailAndPhone(const ContactRow* person);
};

// The customer card: the customer of the order on screen as the card shows
// it. Its fields are also the order's customer block when the order is saved.
struct CustomerCard {
    QString caption;             // "Kunde data" or "Opret ny kunde"
    QString number;              // "Kunde Nr." / "CVR."
    QString invoiceEmail;        // "Fak. E-mail"
    QString ean;                 // "EAN"
    QString requisition;         // "Rek. Nr.", saved with the order only
    QString name;                // "Navn" / "Firma"
    QString co;                  // "c/o"
    QString address;             // "Adresse"
    QString postCode;            // "Post Nr."
    QString town;                // "By"
    QString customerType;        // "KundeType": businessCustomer, privateCustomer or empty
    QString category;            // "Kunde Kategori": "A", "B", "C"
    QString contact;             // "Att " box text
    QStringList contactNames;    // "Att " box list
    // Not shown: they carry the customer's values through to the save.
    QString phone;
    QString fax;
    QString mobile;
    QString email;
    QString cvr;
    // The cust row the card was filled from or saved to; a save updates it.
    std::optional<qint64> loadedId;
    // That row as the screens showed it when they were filled from it or
    // saved to it: the card's fields, and the order's "R/T. " (as shown, with
    // its "%"), "Prisliste", "Betaling" (the index as text) and "Kunde info".
    // A save writes to the row only the fields that differ from these: what
    // the user changed there.
    CustomerRow shown;

    bool isBusiness() const { return customerType == businessCustomer; }
    // "Kunde Kategori" is shown for a business only.
    bool categoryVisible() const { return isBusiness(); }
    QString numberLabel() const;
    QString nameLabel() const;

    // Every field of the customer emptied, hidden ones and the row included.
    void clearCustomer();
    // Every customer field from `row`: the card now shows that customer.
    void fillFrom(const CustomerRow& row);
    // The hidden fields alone, from `row`.
    void fillHidden(const CustomerRow& row);
    // The card's fields as they stand are what the row holds (after a fill
    // or a save); the order's fields of `shown` stay.
    void rememberShown();
    // The card's columns of `cust` whose field differs from `shown`, each
    // with the field's value.
    QList<std::pair<const char*, QString>> changedColumns() const;
};

// The rules of the customer card. It works on the card, the contact dialog
// that belongs to it and the customer block of the order on screen.
class CustomerCardService {
public:
    CustomerCardService(Database& db, Prompter& prompter, CustomerCard& card, ContactFields& contact,
                        OrderCustomer& order);

    // Numbered texts (the customer number's check on save); the default
    // gives the Danish text.
    void setTextLookup(std::function<QString(int)> textById) { textById_ = std::move(textById); }

    // The card made ready for a number that is not a customer yet: every
    // field emptied, then the number and the phone set to `number`.
    void prepareForNewCustomer(const QString& number);

    // Adds the names of the contacts of customer `number` to the card's and
    // the contact dialog's name lists (after what they hold); gives the
    // contacts read.
    QList<ContactRow> addContactNames(const QString& number);

    // "Søg": the customers with the card's number, among which the user
    // picks (the pick list filters these rows).
    QList<CustomerRow> customersWithCardNumber();
    // The user picked customer `id` in the pick list: the card and the order
    // take that customer. False when the row no longer exists.
    bool takePickedCustomer(qint64 id);

    // The name search: the rows to choose among. Shows a message and gives
    // nothing when the name is empty.
    QList<CustomerRow> searchByName();
    // Fills the card (not the order) from a row the name search found.
    void takeNameSearchRow(const CustomerRow& row);

    // Leaving "Post Nr.": the town of the code, empty when there is none.
    void postCodeLeft();
    // Leaving "EAN": the EAN-13 check's notice.
    void eanLeft();
    // "KundeType" changed: category, payment term and its state.
    void customerTypeChanged();
    // The card takes a customer's type and category from its row: the same
    // handling as the user's pick of the type, except that a customer with a
    // payment term of its own keeps it for the order (an unreadable one
    // leaves the order's term as it was); the type's default term applies
    // only to a customer without one.
    void takeCustomerType(const CustomerRow& row);
    // A contact name chosen on the card: the contact dialog shows it.
    void contactChosen();
    // The contact button: fills the contact dialog and says whether to show
    // it (not without a customer number).
    bool prepareContactDialog();
    // "Søg på internettet": false, with a message, without a number.
    bool phoneLookupAllowed();

    // "Gem": checks, then writes the customer. `orderEditMode` decides
    // whether a changed driving price is asked about. True when the card is
    // to close.
    bool save(OrderEditMode orderEditMode);

private:
    QString text(int number, const QString& fallback) const;
    // The card's customer number without the blanks typed around it; the
    // card keeps it so.
    const QString& cardNumber();
    // The driving charge of a post code that exactly one row of the post-code
    // table has; nothing for none or several.
    std::optional<QString> postCodeCharge(const QString& postCode);
    void fillOrderDrivingPriceIfEmpty(const QString& postCode);

    Database& db_;
    Prompter& prompter_;
    CustomerCard& card_;
    ContactFields& contact_;
    OrderCustomer& order_;
    std::function<QString(int)> textById_;
};

} // namespace vardolin
