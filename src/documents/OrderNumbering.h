#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <stdexcept>

namespace vardolin {

class Database;

// What a numbering step gave the document: its number, and whether it is a
// reprint of a document that already had one (titled with " KOPI").
struct NumberedDocument {
    QString number;
    bool reprint = false;
    bool operator==(const NumberedDocument&) const = default;
};

// The order, read again under its row lock, may not get the number: it
// became a quote or credit note, or another workstation credited it
// meanwhile. Nothing was written; what() is the Danish reason.
class NumberingRefused : public std::runtime_error {
public:
    explicit NumberingRefused(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString reason() const { return QString::fromStdString(what()); }
};

// The one way an invoice gets its number, whatever carries it afterwards
// (printer, PDF, mail): inside the caller's transaction (or a short one of
// its own, run again when the server picks it as a deadlock's victim) the
// order row is locked and its status read again; an invoiced order keeps
// its number (a reprint), a quote or a credit note is refused, any other
// order gets the next `faknr`, status "3", `fakdate`, `fakaf` and `ver` (a
// null `initials` or `version` leaves that column as it is). The number is
// bound to the order before anything carrying it is made, so two
// workstations invoicing the same order get one number. Throws DbError (the
// transaction rolled back), NumberingRefused, and std::runtime_error when
// there is no such order.
NumberedDocument invoiceOrder(Database& db, qint64 orderId, const QDate& invoiceDate, const QString& initials,
                              const QString& version);

// The credit note's number of the order with this `ID`, by the same rule:
// an entered credit note ("6") gets the next `kreditnr`, status "8" and
// `fakdate`; a numbered one ("8") keeps its own (a reprint); an invoice
// ("3") gets its credit copy (makeCreditCopy), but only while its credit
// notes read under the lock are still `seenKreditnr`, the ones the user was
// asked about; any other status is refused.
NumberedDocument numberCreditNote(Database& db, qint64 orderId, const QDate& creditDate,
                                  const QString& seenKreditnr = {});

// The numbers of the credit notes of the invoice with this `ID`, the first
// first: the invoice's own `kreditnr` names the first, each credit copy
// carries the invoice's `faknr` and customer. Empty for an invoice not credited and for
// any other document.
QStringList creditNotesOfInvoice(Database& db, qint64 invoiceId);

// The credit copy of an invoiced order, made in one transaction: the invoice
// is locked, its credit notes read again (others than `seenKreditnr`, their
// numbers joined by ", ": refused, it was credited meanwhile); a credit note
// number is taken, and an invoice not credited before names it in its
// `kreditnr` (a later credit note leaves the first one named there); a new order
// with the next order number, status "8", the same credit-note number, copies
// of every column of the head and lines that a document shows or an amount
// depends on, and the head's `total` of its lines, carries the credit note.
// Its `unr` is the customer's next order counter (the invoice's `unr` + 1 when
// the customer has no row). Nothing is reserved and no stock moves: credit
// notes never touch either.
struct CreditCopy {
    QString creditNoteNumber;
    QString orderNumber; // the copy's ordrenr
    qint64 orderId = 0;  // the copy's ID
};
CreditCopy makeCreditCopy(Database& db, qint64 invoiceId, const QDate& creditDate, const QString& seenKreditnr = {});

} // namespace vardolin
