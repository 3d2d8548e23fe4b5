#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;

// A row of the customer table as the order screen and the customer card use
// it. Customer numbers are not unique: several rows may share one.
struct CustomerRow {
    qint64 id = 0;
    QString number;       // custnr
    QString cvr;
    QString type;         // ktype: "Erhvervskunde" or "Privatkunde"
    QString category;     // kat: "A", "B", "C" or empty
    QString name;         // navn
    QString co;
    QString address;      // adresse
    QString postCode;     // postnr
    QString town;         // postby
    QString phone;        // tlf
    QString fax;
    QString mobile;       // mobil
    QString email;
    QString invoiceEmail; // fakmail
    QString ean;
    QString contactId;    // attnr: ID of the default contact, empty when none
    QString discount;     // rt
    QString priceList;    // Price1
    QString paymentTerm;  // betaling
    QString info;
};

// A contact person of a customer.
struct ContactRow {
    qint64 id = 0;
    QString customerNumber;
    QString name;
    QString email;
    QString phone;
};

// Customers by number, in the order they were created.
QList<CustomerRow> customersByNumber(Database& db, const QString& number);
std::optional<CustomerRow> customerById(Database& db, qint64 id);
// Customers whose name matches `pattern` as a LIKE pattern ("%" and "_" are
// wildcards; the text is bound, so any character is safe).
QList<CustomerRow> customersByNamePattern(Database& db, const QString& pattern);

// The contacts of a customer number, in the order they were created.
QList<ContactRow> contactsOf(Database& db, const QString& customerNumber);
// The contacts of a customer number with this name, compared as the
// database compares text (case ignored).
QList<ContactRow> contactsNamed(Database& db, const QString& customerNumber, const QString& name);
// A contact by its key given as text; nothing when the text is not a key.
std::optional<ContactRow> contactById(Database& db, const QString& id);

} // namespace vardolin
