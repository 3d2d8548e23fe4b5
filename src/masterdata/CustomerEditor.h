#pragma once

#include "masterdata/Customers.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace vardolin {

class Database;

// The customer register's editor ("nykunde"): a customer's address fields,
// payment term, price list and discount, and its contact persons. It keeps
// the columns the order screen's customer card does not: the payment term,
// the price list and the discount.

// A discount or surcharge as the customer row keeps it: `rt` a number
// (without "%"), `procent` 1 when it is a percentage, 0 when an amount.
struct StoredDiscount {
    QString rt;
    int percent = 0;
};

// "R/T" as the editor shows it: `rt` followed by "%" when it is a
// percentage. Older rows (and the order screen) keep the "%" in `rt`
// itself, so a text ending in "%" is a percentage too; it never gets a
// second one.
QString discountText(const QString& rt, const QVariant& procent);

// What a typed "R/T" stores: nothing for an empty text (the stored discount
// stays); a text ending in "%" is a percentage with its first "%" removed.
std::optional<StoredDiscount> storedDiscount(const QString& typed);

// The editor's fields. Every text is as typed; the save trims them.
struct CustomerEditorData {
    QString number;       // "Kunde Nr.": custnr
    QString phone;        // "Telefon": tlf
    QString fax;          // "Fax"
    QString mobile;       // "Mobil": mobil
    QString email;        // "E-mail"
    QString name;         // "Navn": navn
    QString co;           // "c/o"
    QString address;      // "Adresse": adresse
    QString postCode;     // "Post Nr.": postnr
    QString town;         // "By": postby
    QString ean;          // "EAN.Nr."
    int paymentTerm = -1; // "Betaling": 0 .. 15, -1 when none is chosen
    int priceList = 0;    // "Prisliste": 1 .. 5, 0 when none is chosen
    QString discount;     // "R/T"
};

// The most characters of the editor's own fields.
namespace customerEditorLength {
inline constexpr int discount = 20; // cust.rt
}

// The row with this id as the editor shows it; nothing when it is gone. A
// payment term or price list the row doesn't name leaves its box without a
// choice (a price list outside 1 .. 5 counts as none).
std::optional<CustomerEditorData> loadCustomerForEditor(Database& db, qint64 id);

// Why a save cannot go on, as the user is told; nothing when it can.
// `textById` gives the numbered texts (271: no number, 226: no name).
std::optional<QString> customerEditorProblem(const CustomerEditorData& data,
                                             const std::function<QString(int)>& textById);

// Writes the editor's columns: a new row when `id` is empty, else the row
// with that id alone, by its key (customer numbers are not unique). An empty
// "R/T" leaves `rt` and `procent` as they are. The other columns of the row
// are not touched. Returns the row's id. Throws DbError.
qint64 saveCustomerFromEditor(Database& db, std::optional<qint64> id, const CustomerEditorData& data);

// Deletes the customer with this id; its contacts and orders stay.
void deleteCustomer(Database& db, qint64 id);
// Deletes the contact with this id.
void deleteContact(Database& db, qint64 id);

// One line of the customer list.
struct CustomerListLine {
    qint64 id = 0;
    QString number;   // "Telefon": custnr
    QString name;     // "navn"
    QString address;  // "Adresse"
};

// Every customer by name ("Kunde liste").
QList<CustomerListLine> customerListLines(Database& db);
// The one customer with this id as a list line (the list after a save).
QList<CustomerListLine> customerListLine(Database& db, qint64 id);

} // namespace vardolin
