#include "orders/ReturnList.h"

#include "orders/OrderList.h"
#include "ordermodel/OrderStatus.h"
#include "shell/Database.h"

#include <QDateTime>
#include <QSqlQuery>

namespace vardolin {

QList<ReturnListRow> returnList(Database& db, const LanguageTexts& texts, const QDate& from, const QDate& to)
{
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT ID, custnr, unr, navn, anledning, UsefromDate, ReturnDate, weborder, status, "
                       "faknr, fakdate, kreditnr, afdeling FROM mainordre "
                       "WHERE status IN (%1) AND ReturnDate >= ? AND ReturnDate < ? "
                       "AND (retur IS NULL OR retur <> 1) ORDER BY navn, custnr, unr")
            .arg(statusListSql({OrderStatus::Invoiced})),
        {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
    QList<ReturnListRow> rows;
    while (query.next()) {
        ReturnListRow row;
        row.id = query.value(0).toLongLong();
        row.customerNumber = query.value(1).toString();
        row.customer = row.customerNumber + QLatin1Char('-') + query.value(2).toString();
        row.name = query.value(3).toString();
        row.occasion = query.value(4).toString();
        row.useFrom = query.value(5).toDate();
        row.returnDate = query.value(6).toDate();
        row.status = documentStatusText(texts, query.value(8).toString(), query.value(7).toString(),
                                        query.value(11).toString(), ListFiller::OrderList);
        row.invoiceNumber = query.value(9).toString().trimmed();
        row.invoiceDate = query.value(10).toDate();
        row.department = query.value(12).toString();
        rows.append(std::move(row));
    }
    return rows;
}

std::pair<QDate, QDate> returnListOpeningRange(const QDate& today)
{
    return {today.addDays(-30), today};
}

void recordReturn(Database& db, qint64 orderId)
{
    db.exec(QStringLiteral("UPDATE mainordre SET retur = 1 WHERE ID = ?"), {orderId});
}

} // namespace vardolin
