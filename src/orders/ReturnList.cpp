/*
 * Reads the invoiced orders whose goods are due back, gives the list's opening range, and marks an
 * order's goods as returned. returnList runs one parameterised query on mainordre, finds each
 * column's position once from the result record, and turns each row into a ReturnListRow with a
 * combined customer text and the order list's status text. recordReturn sets retur to 1, and
 * returnList skips such rows, so a recorded order leaves later lists.
 */
#include "orders/ReturnList.h"

#include "orders/OrderList.h"
#include "ordermodel/OrderStatus.h"
#include "shell/Database.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

namespace vardolin {

QList<ReturnListRow> returnList(Database& db, const LanguageTexts& texts, const QDate& from, const QDate& to)
{
    // The upper bound is midnight of the day after `to`, with a strict less-than, so all of `to`
    // counts: day 1 to day 5 of a month gives ReturnDate >= day 1 00:00 and < day 6 00:00. NULL is
    // tested on its own because in SQL retur <> 1 is not true for NULL.
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT ID, custnr, unr, navn, anledning, UsefromDate, ReturnDate, weborder, status, "
                       "faknr, fakdate, kreditnr, afdeling FROM mainordre "
                       "WHERE status IN (%1) AND ReturnDate >= ? AND ReturnDate < ? "
                       "AND (retur IS NULL OR retur <> 1) ORDER BY navn, custnr, unr")
            .arg(statusListSql({OrderStatus::Invoiced})),
        {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
    QList<ReturnListRow> rows;
    const QSqlRecord record = query.record();
    // Positions are looked up once by column name, before the loop, rather than searched for on
    // every row.
    const int idColumn = record.indexOf(QStringLiteral("ID"));
    const int customerColumn = record.indexOf(QStringLiteral("custnr"));
    const int counterColumn = record.indexOf(QStringLiteral("unr"));
    const int nameColumn = record.indexOf(QStringLiteral("navn"));
    const int occasionColumn = record.indexOf(QStringLiteral("anledning"));
    const int useFromColumn = record.indexOf(QStringLiteral("UsefromDate"));
    const int returnColumn = record.indexOf(QStringLiteral("ReturnDate"));
    const int webColumn = record.indexOf(QStringLiteral("weborder"));
    const int statusColumn = record.indexOf(QStringLiteral("status"));
    const int invoiceColumn = record.indexOf(QStringLiteral("faknr"));
    const int invoicedColumn = record.indexOf(QStringLiteral("fakdate"));
    const int creditColumn = record.indexOf(QStringLiteral("kreditnr"));
    const int departmentColumn = record.indexOf(QStringLiteral("afdeling"));
    while (query.next()) {
        ReturnListRow row;
        row.id = query.value(idColumn).toLongLong();
        row.customerNumber = query.value(customerColumn).toString();
        // For example, custnr "1042" and unr "3" give "1042-3".
        row.customer = row.customerNumber + QLatin1Char('-') + query.value(counterColumn).toString();
        row.name = query.value(nameColumn).toString();
        row.occasion = query.value(occasionColumn).toString();
        row.useFrom = query.value(useFromColumn).toDate();
        row.returnDate = query.value(returnColumn).toDate();
        // The status text comes from the status, weborder and kreditnr columns by the order list's
        // own rules.
        row.status = documentStatusText(texts, query.value(statusColumn).toString(), query.value(webColumn).toString(),
                                        query.value(creditColumn).toString(), ListFiller::OrderList);
        row.invoiceNumber = query.value(invoiceColumn).toString().trimmed();
        row.invoiceDate = query.value(invoicedColumn).toDate();
        row.department = query.value(departmentColumn).toString();
        // returned is left false for every listed row.
        rows.append(std::move(row));
    }
    return rows;
}

std::pair<QDate, QDate> returnListOpeningRange(const QDate& today)
{
    // The range starts 30 days before today; with returnList's whole days it covers 31 days, today
    // included.
    return {today.addDays(-30), today};
}

void recordReturn(Database& db, qint64 orderId)
{
    // Only the row with this ID is changed.
    db.exec(QStringLiteral("UPDATE mainordre SET retur = 1 WHERE ID = ?"), {orderId});
}

} // namespace vardolin
