#pragma once

#include "ordermodel/OrderStatus.h"
#include "ordermodel/OrderTotal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <optional>

namespace vardolin {

class Database;

// The order's customer as the customer register holds it: the first `cust`
// row of the order's customer number.
struct SavedOrderCustomer {
    QString name;     // navn
    QString careOf;   // co
    QString address;  // adresse
    QString postCode; // postnr
    QString town;     // postby
    QString ean;      // ean
};

// A line of a saved order (`ordre`), its values as the line keeps them. A
// read fills the fields of the columns it takes.
struct SavedOrderLine {
    QString type;       // varetype
    QString itemNumber; // vnr
    QString name;       // vnavn
    QString quantity;   // antal
    QString price;      // Price1: the unit price of the order's price list
    QString discount;   // rt
    QString noDiscount; // norabat
    QString vatRate;    // moms
    QString location;   // varelok
    QString customerNumber; // custnr
    QString accountNumber;  // finansnr: the bookkeeping's account
    qint64 id = 0;                 // ID
    std::optional<int> lineNumber; // linienr; nothing when NULL
};

// The line as the order's total counts it.
TotalLine totalLine(const SavedOrderLine& line);

// A saved order: its head (`mainordre`), the customer of its customer
// number and, when asked for, its lines by line number. A text column that
// is NULL reads as the empty text, a date as the invalid date (the zero date
// "0000-00-00" too). A read fills the fields of the columns it takes.
struct SavedOrder {
    qint64 id = 0;       // ID
    QString orderNumber; // ordrenr
    // Nothing for a text no status stores.
    std::optional<OrderStatus> status;
    QString customerNumber; // custnr
    // unr: the order's number in its customer's series, printed after the
    // customer number; nothing when NULL.
    std::optional<qint64> customerSeriesNumber;

    // The order's own customer address.
    QString name;      // navn
    QString address;   // Oadresse
    QString postCode;  // Opostnr
    QString town;      // Opostby
    QString phone;     // Otlf
    QString mobile;    // Omobil
    QString email;     // Oemail
    QString reference; // Orek
    QString ean;       // Oean

    // The delivery address.
    bool delivers = true;      // levering other than "0": the business delivers
    QString deliveryName;      // navn2
    QString deliveryAddress;   // adresse
    QString deliveryPostCode;  // postnr
    QString deliveryTown;      // postby
    QString deliveryPhone;     // tlf
    QString deliveryMobile;    // mobil
    QString deliveryEmail;     // email

    // Contact person and mail addresses.
    QString attention;        // att
    QString attentionPhone;   // atttlf
    QString attentionEmail;   // attmail
    QString invoiceEmail;     // fakmail

    QString occasion;      // anledning
    QString department;    // afdeling
    QString employee;      // medarb: who made it
    QString lastEditedBy;  // handel: who changed it last
    QString orderDiscount; // rt: "-10%" or an amount
    QString paymentTerm;   // betaling

    QDateTime useFrom;  // UsefromDate
    QDateTime delivery; // DeliveryDate
    QDateTime returned; // ReturnDate

    QString packingSlipNote; // folge (plain text)
    QString webOrderText;    // webordertekst: the order's text
    QString templatePath;    // printsti: the order's own document template

    QString invoiceNumber;    // faknr
    QDate invoiceDate;        // fakdate
    QString creditNoteNumber; // kreditnr

    SavedOrderCustomer customer;
    QList<SavedOrderLine> lines;
};

// Its lines as its total counts them.
QList<TotalLine> totalLines(const SavedOrder& order);

// The order's status is one of these.
bool hasStatus(const SavedOrder& order, std::initializer_list<OrderStatus> statuses);

// Which lines a read takes. NULL line types are left out by every selection
// but Bookkeeping and All.
enum class LineSelection {
    None,         // the head and the customer alone
    Document,     // what the priced documents list: no follow texts (31), no package members (19)
    DeliveryNote, // no package members (19), hidden lines (7) or order texts (30)
    PackingSlip,  // no driving lines (9)
    // What the bookkeeping counts: no group headings (10), order texts (30)
    // or follow texts (31); a line without a type is kept.
    Bookkeeping,
    All,
};

// The saved order with this `ID`; nothing when there is none. The head and
// its customer are one statement, the lines another. Throws DbError.
std::optional<SavedOrder> readSavedOrder(Database& db, qint64 orderId, LineSelection lines = LineSelection::None);

// As readSavedOrder, for the order with this order number.
std::optional<SavedOrder> readSavedOrderByNumber(Database& db, const QString& orderNumber,
                                                 LineSelection lines = LineSelection::None);

// Which issued documents (invoices, credit notes) a read takes: a condition
// on `mainordre` and its bound values, their order, and whether their heads
// stay locked until the transaction ends.
struct IssuedDocumentSelection {
    QString where;
    QVariantList values;
    QString orderBy = QStringLiteral("ID");
    bool lock = false;
    LineSelection lines = LineSelection::All;
};

// The documents the selection takes, with the head columns of
// `issuedHeadColumns` (no customer) and their lines by line number with the
// columns of `issuedLineColumns`; a line goes to every head of its order
// number. One statement for the heads, one for the lines. Throws DbError.
QList<SavedOrder> readIssuedDocuments(Database& db, const IssuedDocumentSelection& selection);

// What a long read of issued documents (an export's) works on as the
// server sends it, so that nothing need be kept and gone through again:
// each head as it is read, and each line with the documents of its order
// number, by their places in the list of heads.
struct IssuedDocumentRows {
    std::function<void(qsizetype document, const SavedOrder& head)> head;
    std::function<void(const SavedOrderLine& line, const QList<qsizetype>& documents)> line;
};

// As readIssuedDocuments, with the documents' lines handed to `rows` (in
// the same order) instead of being kept: the heads come back without them.
QList<SavedOrder> readIssuedDocuments(Database& db, const IssuedDocumentSelection& selection,
                                      const IssuedDocumentRows& rows);

} // namespace vardolin

// Their texts, numbers and dates move as plain bytes: a list of documents,
// and a document's list of lines, grows without moving each field by field.
Q_DECLARE_TYPEINFO(vardolin::SavedOrderLine, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vardolin::SavedOrderCustomer, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vardolin::SavedOrder, Q_RELOCATABLE_TYPE);
