#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace vardolin {

class Database;

// What a numbering step gave the document: its number, and whether it is a
// reprint of a document that already had one (titled with " KOPI").
struct NumberedDocument {
    QString number;
    bool reprint = false;
    bool operator==(const NumberedDocument&) const = default;
};

// Invoices the order with this `ID`: in one transaction the order row is
// locked and its status read again; an invoiced order ("3") keeps its
// number (a reprint), any other gets the next `faknr`, status "3", `fakaf`,
// `fakdate` and `ver` (a null `initials` or `version` leaves that column
// as it is). Two workstations invoicing the same order get one
// number. Throws DbError (the transaction rolled back) and std::runtime_error
// when there is no such order.
NumberedDocument invoiceOrder(Database& db, qint64 orderId, const QDate& invoiceDate, const QString& initials,
                              const QString& version);

// Numbers the credit note with this `ID` likewise: status "8" keeps its
// `kreditnr`, any other gets the next one, status "8" and `fakdate`.
NumberedDocument numberCreditNote(Database& db, qint64 orderId, const QDate& creditDate);

// The credit copy of an invoiced order, made in one transaction: the invoice
// is locked and gets the next `kreditnr`; a new order with the next order
// number, status "8", the same credit-note number and copies of the head and
// lines carries the credit note. Its `unr` is the customer's next order
// counter (the invoice's `unr` + 1 when the customer has no row). Nothing
// is reserved and no stock moves: credit notes never touch either.
struct CreditCopy {
    QString creditNoteNumber;
    QString orderNumber; // the copy's ordrenr
    qint64 orderId = 0;  // the copy's ID
};
CreditCopy makeCreditCopy(Database& db, qint64 invoiceId, const QDate& creditDate);

} // namespace vardolin
