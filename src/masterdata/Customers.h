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
    QString percent;      // procent: "1" when rt is a percentage without its "%"
    QString priceList;    // Price1
    QString paymentTerm;  // betaling
    QString info;
};

// The customer's name and postal address from `row` into the like-named
// fields of `to`: the customer card and the order's delivery address take
// them alike.
template <typename Fields>
void takePostalAddress(const CustomerRow& row, Fields& to)
{
    to.name = row.name;
    to.co = row.co;
    to.address = row.address;
    to.postCode = row.postCode;
    to.town = row.town;
}

// The customer's phone, fax, mobile and e-mail from `row` into the
// like-named fields of `to`.
template <typename Fields>
void takePhones(const CustomerRow& row, Fields& to)
{
    to.phone = row.phone;
    to.fax = row.fax;
    to.mobile = row.mobile;
    to.email = row.email;
}

// A contact person of a customer.
struct ContactRow {
    qint64 id = 0;
    QString customerNumber;
    QString name;
    QString email;
    QString phone;
};

// The most characters a field of the customer, its contact or the order
// head takes: the width of the narrowest text column it is written to, so
// that what a field holds always fits where it goes.
namespace fieldLength {
// cust.custnr, att.custnr, mainordre.custnr, log.tlfnr; a new customer's
// number is also its phone (cust.tlf, mainordre.Otlf).
inline constexpr int customerNumber = 30;
inline constexpr int name = 150;         // cust.navn, mainordre.navn, mainordre.navn2
inline constexpr int co = 150;           // cust.co, mainordre.co
inline constexpr int address = 150;      // cust.adresse, mainordre.Oadresse, mainordre.adresse
inline constexpr int postCode = 10;      // cust.postnr, mainordre.Opostnr, mainordre.postnr
inline constexpr int town = 100;         // cust.postby, mainordre.Opostby, mainordre.postby
inline constexpr int ean = 20;           // cust.ean, mainordre.Oean
inline constexpr int requisition = 50;   // mainordre.Orek
inline constexpr int invoiceEmail = 150; // cust.fakmail, mainordre.fakmail
inline constexpr int phone = 30;         // cust.tlf, cust.mobil, cust.fax, mainordre.tlf, mainordre.mobil
inline constexpr int email = 150;        // cust.email, mainordre.email
inline constexpr int contactName = 150;  // att.navn, mainordre.att
inline constexpr int contactEmail = 150; // att.email, mainordre.attmail
inline constexpr int contactPhone = 30;  // att.tlf, mainordre.atttlf
// The order head's own fields.
inline constexpr int orderDiscount = 10; // "R/T. " (mainordre.rt and cust.rt take 20)
inline constexpr int occasion = 250;     // mainordre.anledning
inline constexpr int covers = 20;        // mainordre.CoverNo
inline constexpr int department = 200;   // mainordre.afdeling
inline constexpr int drivingCharge = 20; // ordre.Price1 of the driving line
} // namespace fieldLength

// A customer as a question names them: "Navn, Adresse, Post Nr. By", the
// parts left empty left out.
QString customerNameAndAddress(const QString& name, const QString& address, const QString& postCode,
                               const QString& town);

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
