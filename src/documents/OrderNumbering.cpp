#include "documents/OrderNumbering.h"

#include "shell/Database.h"
#include "shell/NumberSeries.h"

#include <QSqlQuery>

#include <stdexcept>

namespace vardolin {

namespace {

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
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

// The head columns the credit copy takes over from the invoice unchanged.
constexpr const char* copiedHeadColumns =
    "navn, navn2, custnr, art, dato, gruppe, indpris, Price1, price2, price3, price4, price5, levnr, arb, "
    "medarb, bidrag, pcnr, UseTillDate, UsefromDate, DeliveryDate, ReturnDate, attmail, atttlf, att, faknr, "
    "CoverNo, weborder, webordertekst, betaling, rt, anledning, postnr, postby, tlf, mobil, email, fakmail, "
    "adresse, Oadresse, Otlf, Omobil, Ofax, Oemail, Oean, Orek, attnr, Opostnr, Opostby";

constexpr const char* copiedLineColumns =
    "dato, vnr, vnavn, antal, navn, custnr, gruppe, indpris, Price1, Price2, Price3, Price4, Price5, kuvert, "
    "levnr, linienr, varetype, refnr1, moms, rt";

} // namespace

NumberedDocument invoiceOrder(Database& db, qint64 orderId, const QDate& invoiceDate, const QString& initials,
                              const QString& version)
{
    Transaction transaction(db);
    const LockedOrder order = lockOrder(db, orderId);
    if (order.status == QLatin1String("3")) {
        transaction.commit();
        return {order.faknr, true};
    }
    const QString number = QString::number(takeNumber(db, SetupSeries::InvoiceNumber));
    // A null initials or version leaves its column as it is.
    QString sql = QStringLiteral("UPDATE mainordre SET status = '3', faknr = ?, fakdate = ?");
    QVariantList values{number, dateValue(invoiceDate)};
    if (!initials.isNull()) {
        sql += QStringLiteral(", fakaf = ?");
        values << initials;
    }
    if (!version.isNull()) {
        sql += QStringLiteral(", ver = ?");
        values << version;
    }
    db.exec(sql + QStringLiteral(" WHERE ID = ?"), values << orderId);
    transaction.commit();
    return {number, false};
}

NumberedDocument numberCreditNote(Database& db, qint64 orderId, const QDate& creditDate)
{
    Transaction transaction(db);
    const LockedOrder order = lockOrder(db, orderId);
    if (order.status == QLatin1String("8")) {
        transaction.commit();
        return {order.kreditnr, true};
    }
    const QString number = QString::number(takeNumber(db, SetupSeries::CreditNoteNumber));
    db.exec(QStringLiteral("UPDATE mainordre SET status = '8', kreditnr = ?, fakdate = ? WHERE ID = ?"),
            {number, dateValue(creditDate), orderId});
    transaction.commit();
    return {number, false};
}

CreditCopy makeCreditCopy(Database& db, qint64 invoiceId, const QDate& creditDate)
{
    Transaction transaction(db);
    const LockedOrder invoice = lockOrder(db, invoiceId);
    CreditCopy copy;
    copy.creditNoteNumber = QString::number(takeNumber(db, SetupSeries::CreditNoteNumber));
    db.exec(QStringLiteral("UPDATE mainordre SET kreditnr = ? WHERE ID = ?"), {copy.creditNoteNumber, invoiceId});
    copy.orderNumber = QString::number(takeNumber(db, SetupSeries::OrderNumber));

    qint64 unr = invoice.unr + 1;
    const QVariant customerId =
        db.scalar(QStringLiteral("SELECT id FROM cust WHERE custnr = ? ORDER BY id LIMIT 1"), {invoice.custnr});
    if (customerId.isValid() && !invoice.custnr.isEmpty())
        unr = takeCustomerOrderCounter(db, customerId.toLongLong());

    const QString head = QString::fromLatin1(copiedHeadColumns);
    db.exec(QStringLiteral("INSERT INTO mainordre (ordrenr, status, kreditnr, fakdate, slettet, unr, %1) "
                           "SELECT ?, '8', ?, ?, '0', ?, %1 FROM mainordre WHERE ID = ?")
                .arg(head),
            {copy.orderNumber, copy.creditNoteNumber, dateValue(creditDate), unr, invoiceId});
    copy.orderId = db.lastInsertId();

    const QString line = QString::fromLatin1(copiedLineColumns);
    db.exec(QStringLiteral("INSERT INTO ordre (ordrenr, slettet, %1) SELECT ?, '0', %1 FROM ordre "
                           "WHERE ordrenr = ? ORDER BY ID")
                .arg(line),
            {copy.orderNumber, invoice.ordrenr});
    transaction.commit();
    return copy;
}

} // namespace vardolin
