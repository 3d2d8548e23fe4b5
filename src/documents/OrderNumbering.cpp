/*
 * Gives orders their invoice and credit-note numbers under a row lock. Each numbering function
 * waits for the cluster, runs a transaction, locks the order row through lockOrder and reads its
 * status again. It then either returns the number the order already has (a reprint), refuses with
 * NumberingRefused, or takes the next number from a setup series and moves the status.
 * numberCreditNote hands an invoice on to makeCreditCopy. makeCreditCopy compares
 * creditNotesOfInvoice with the list the user saw, then copies the invoice's head and lines into a
 * new order. refuseUnreadableAmount runs before any number is taken.
 */
#include "documents/OrderNumbering.h"

#include "shell/Database.h"
#include "shell/NumberSeries.h"
#include "shell/Numbers.h"
#include "ordermodel/OrderColumns.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/StoredAmount.h"
#include "ordermodel/StatusTransition.h"

#include <QSqlQuery>

#include <stdexcept>

namespace vardolin {

namespace {

// The columns of the locked mainordre row; status is trimmed, while the other texts are kept
// exactly as read.
struct LockedOrder {
    QString status;
    QString faknr;
    QString kreditnr;
    QString ordrenr;
    QString custnr;
    qint64 unr = 0;
};

LockedOrder lockOrder(Database& db, qint64 orderId)
{
    // FOR UPDATE holds the row until the surrounding transaction ends, so a second workstation
    // numbering the same order waits here and then reads the status the first one wrote.
    QSqlQuery query = db.exec(QStringLiteral("SELECT status, faknr, kreditnr, ordrenr, custnr, unr FROM mainordre "
                                             "WHERE ID = ? FOR UPDATE"),
                              {orderId});
    if (!query.next())
        throw std::runtime_error("Ordren findes ikke længere");
    return {query.value(0).toString().trimmed(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString(), query.value(4).toString(), query.value(5).toLongLong()};
}

QVariant dateValue(const QDate& date)
{
    // An invalid date becomes a typed null QDate, so the column is written as NULL.
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

// An order whose amount cannot be read gets no number: the document
// carrying it would show blank totals, and the books would never learn its
// amount.
void refuseUnreadableAmount(Database& db, qint64 orderId, const QString& ordrenr)
{
    const std::optional<StoredOrderAmount> stored = readStoredOrderAmount(db, orderId);
    // A missing amount row counts as readable; only a non-empty unreadableText causes a refusal.
    const QString unreadable = stored ? stored->unreadableText() : QString();
    if (!unreadable.isEmpty())
        throw NumberingRefused(QStringLiteral("Ordre %1 får intet nummer: %2 kan ikke læses som et tal. "
                                              "Ret det på ordren, og prøv igen.")
                                   .arg(ordrenr.trimmed(), unreadable));
}

QString statusText(OrderStatus status)
{
    return storedText(status);
}

} // namespace

NumberedDocument invoiceOrder(Database& db, qint64 orderId, const QDate& invoiceDate, const QString& initials,
                              const QString& version)
{
    NumberedDocument result;
    // What the order may become rests on its status: read once this node
    // has every other node's commits.
    Database::WaitForCluster waitForCluster(db);
    runTransaction(db, [&] {
        const LockedOrder order = lockOrder(db, orderId);
        const std::optional<OrderStatus> status = orderStatusOf(order.status);
        // status is optional; an unknown status text compares unequal here and falls through to
        // the checks below.
        if (status == OrderStatus::Invoiced) {
            result = {order.faknr, true};
            return;
        }
        // Quote and credit-note statuses are tested as texts before the transition rule, so each
        // gets its own message; an unknown status, or one that may not move to Invoiced, gets the
        // general refusal.
        if (statusIsOneOf(order.status, quoteStatuses))
            throw NumberingRefused(
                QStringLiteral("Ordre %1 er et tilbud og kan ikke faktureres.").arg(order.ordrenr));
        if (statusIsOneOf(order.status, creditNoteStatuses))
            throw NumberingRefused(QStringLiteral("En kreditnota kan ikke faktureres."));
        if (!status || !statusMayMove(*status, OrderStatus::Invoiced))
            throw NumberingRefused(QStringLiteral("Ordre %1 kan ikke faktureres.").arg(order.ordrenr));
        // This check runs before takeNumber, so a refused order throws before any invoice number
        // is drawn.
        refuseUnreadableAmount(db, orderId, order.ordrenr);
        const QString number = QString::number(takeNumber(db, SetupSeries::InvoiceNumber));
        // A null initials or version leaves its column as it is.
        QList<StatusColumnValue> columns{{QStringLiteral("faknr"), number},
                                         {QStringLiteral("fakdate"), dateValue(invoiceDate)}};
        if (!initials.isNull())
            columns.append({QStringLiteral("fakaf"), initials});
        if (!version.isNull())
            columns.append({QStringLiteral("ver"), version});
        // A refused move throws out of the transaction, so result never holds the number that was
        // just taken.
        if (!moveOrderStatus(db, orderId, OrderStatus::Invoiced, columns))
            throw NumberingRefused(QStringLiteral("Ordre %1 kan ikke faktureres.").arg(order.ordrenr));
        result = {number, false};
    });
    return result;
}

NumberedDocument numberCreditNote(Database& db, qint64 orderId, const QDate& creditDate, const QString& seenKreditnr)
{
    NumberedDocument result;
    // What the order may become rests on its status: read once this node
    // has every other node's commits.
    Database::WaitForCluster waitForCluster(db);
    runTransaction(db, [&] {
        const LockedOrder order = lockOrder(db, orderId);
        // An unknown status text is treated as Order, which reaches the default refusal.
        switch (orderStatusOf(order.status).value_or(OrderStatus::Order)) {
        case OrderStatus::CreditNoteNumbered: result = {order.kreditnr, true}; break;
        case OrderStatus::CreditNote:
            refuseUnreadableAmount(db, orderId, order.ordrenr);
            result = {QString::number(takeNumber(db, SetupSeries::CreditNoteNumber)), false};
            if (!moveOrderStatus(db, orderId, OrderStatus::CreditNoteNumbered,
                                 {{QStringLiteral("kreditnr"), result.number},
                                  {QStringLiteral("fakdate"), dateValue(creditDate)}}))
                throw NumberingRefused(QStringLiteral("Kun en faktura eller en kreditnota kan få en kreditnota."));
            break;
        case OrderStatus::Invoiced:
            // The credit copy prints the invoice's own head and lines.
            result = {makeCreditCopy(db, orderId, creditDate, seenKreditnr).creditNoteNumber, false};
            break;
        default:
            throw NumberingRefused(QStringLiteral("Kun en faktura eller en kreditnota kan få en kreditnota."));
        }
    });
    return result;
}

QStringList creditNotesOfInvoice(Database& db, qint64 invoiceId)
{
    QStringList numbers;
    QSqlQuery invoice = db.exec(QStringLiteral("SELECT kreditnr, faknr, status, custnr FROM mainordre WHERE ID = ?"),
                                {invoiceId});
    // A missing row or any status other than Invoiced gives an empty list.
    if (!invoice.next() || orderStatusOf(invoice.value(2).toString()) != OrderStatus::Invoiced)
        return numbers;
    const QString first = invoice.value(0).toString().trimmed();
    const QString invoiceNumber = invoice.value(1).toString().trimmed();
    if (!first.isEmpty())
        numbers << first;
    if (invoiceNumber.isEmpty())
        return numbers;
    // A credit copy carries the invoice's number and customer, and is made
    // after the invoice.
    QSqlQuery copies = db.exec(QStringLiteral("SELECT kreditnr FROM mainordre WHERE faknr = ? AND status = ? "
                                              "AND custnr <=> ? AND ID > ? ORDER BY ID"),
                               {invoiceNumber, statusText(OrderStatus::CreditNoteNumbered), invoice.value(3),
                                invoiceId});
    // Rows come in ID order, so the list follows the order in which the credits were made. The <=>
    // comparison also matches a NULL custnr. The contains check skips the invoice's own kreditnr,
    // which its first copy carries too; for example, an invoice naming 501 with copies 501 and 502
    // gives [501, 502].
    while (copies.next()) {
        const QString number = copies.value(0).toString().trimmed();
        if (!number.isEmpty() && !numbers.contains(number))
            numbers << number;
    }
    return numbers;
}

CreditCopy makeCreditCopy(Database& db, qint64 invoiceId, const QDate& creditDate, const QString& seenKreditnr)
{
    CreditCopy copy;
    // What the order may become rests on its status: read once this node
    // has every other node's commits.
    Database::WaitForCluster waitForCluster(db);
    runTransaction(db, [&] {
        // The copy is reset because runTransaction may run this lambda again, and a retry must not
        // keep fields from the failed attempt.
        copy = CreditCopy{};
        const LockedOrder invoice = lockOrder(db, invoiceId);
        if (orderStatusOf(invoice.status) != OrderStatus::Invoiced)
            throw NumberingRefused(QStringLiteral("Kun en faktura eller en kreditnota kan få en kreditnota."));
        // Asked on what the user saw; another workstation may have credited it since.
        const QStringList credited = creditNotesOfInvoice(db, invoiceId);
        // Example: the user saw "501". If another workstation added 502 in the meantime, the list
        // reads "501, 502", the texts differ, and the refusal names 502, the last one. An empty
        // seenKreditnr matches only an invoice with no credit notes.
        if (credited.join(QStringLiteral(", ")) != seenKreditnr.trimmed())
            throw NumberingRefused(QStringLiteral("Faktura %1 er netop blevet krediteret fra en anden arbejdsplads "
                                                  "(kreditnota %2). Der er ikke lavet en kreditnota mere.")
                                       .arg(invoice.faknr.trimmed(), credited.value(credited.size() - 1)));
        refuseUnreadableAmount(db, invoiceId, invoice.ordrenr);
        copy.creditNoteNumber = QString::number(takeNumber(db, SetupSeries::CreditNoteNumber));
        // The invoice names its first credit note; a later one finds the
        // invoice, and the invoice it, by the invoice number it carries.
        if (invoice.kreditnr.trimmed().isEmpty())
            db.exec(QStringLiteral("UPDATE mainordre SET kreditnr = ? WHERE ID = ?"),
                    {copy.creditNoteNumber, invoiceId});
        copy.orderNumber = QString::number(takeNumber(db, SetupSeries::OrderNumber));

        // This is the fallback, used when no customer row matches or the invoice has no custnr;
        // for example, an invoice unr of 7 gives 8.
        qint64 unr = invoice.unr + 1;
        const QVariant customerId =
            db.scalar(QStringLiteral("SELECT id FROM cust WHERE custnr = ? ORDER BY id LIMIT 1"), {invoice.custnr});
        if (customerId.isValid() && !invoice.custnr.isEmpty())
            unr = takeCustomerOrderCounter(db, customerId.toLongLong());

        const QString head = columnList(creditCopyHeadColumns);
        // One INSERT … SELECT copies the listed head columns from the invoice row. The fixed
        // columns in front take the new order number, the status, the credit-note number, the date
        // and unr, and slettet is set to '0'.
        db.exec(QStringLiteral("INSERT INTO mainordre (ordrenr, status, kreditnr, fakdate, slettet, unr, %1) "
                               "SELECT ?, ?, ?, ?, '0', ?, %1 FROM mainordre WHERE ID = ?")
                    .arg(head),
                {copy.orderNumber, statusText(OrderStatus::CreditNoteNumbered), copy.creditNoteNumber,
                 dateValue(creditDate), unr, invoiceId});
        // lastInsertId is read straight after the head insert, before the line insert runs.
        copy.orderId = db.lastInsertId();

        const QString line = columnList(creditCopyLineColumns);
        // Lines are found through the invoice's ordrenr and copied, in ID order, under the new
        // order number.
        db.exec(QStringLiteral("INSERT INTO ordre (ordrenr, slettet, %1) SELECT ?, '0', %1 FROM ordre "
                               "WHERE ordrenr = ? ORDER BY ID")
                    .arg(line),
                {copy.orderNumber, invoice.ordrenr});
        // The head's total is computed from the copied lines, so this call must come after the
        // line insert.
        storeOrderTotal(db, copy.orderId);
    });
    return copy;
}

} // namespace vardolin
