#include "orders/DrivingList.h"

#include "shell/Database.h"
#include "shell/Numbers.h"
#include "ordermodel/OrderTotal.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/LineType.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>

namespace vardolin {

namespace {

// The orders a driving list holds: neither quotes nor credit notes; a range
// over the delivery date-time runs from the first day's start to the start
// of the day after the last.
const QString drivingListWhere =
    QStringLiteral("m.status NOT IN (%1, %2) AND m.DeliveryDate >= ? AND m.DeliveryDate < ?")
        .arg(statusListSql(quoteStatuses), statusListSql(creditNoteStatuses));

struct OrderLinesOfList {
    QList<TotalLine> lines;
    double drivingCharge = 0;
    bool unreadable = false;
};

} // namespace

DateRange drivingListOpeningRange(const QDate& today)
{
    return {today, today.addDays(7)};
}

QList<DrivingListRow> drivingList(Database& db, const QDate& from, const QDate& to)
{
    const QVariantList range{QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};

    // Every line of every listed order in one statement.
    QHash<QString, OrderLinesOfList> linesByOrder;
    QSqlQuery lines = db.exec(QStringLiteral("SELECT o.ordrenr, o.antal, o.Price1, o.varetype, o.norabat, o.rt "
                                             "FROM ordre o JOIN mainordre m ON m.ordrenr = o.ordrenr "
                                             "WHERE ")
                                  + drivingListWhere,
                              range);
    while (lines.next()) {
        OrderLinesOfList& order = linesByOrder[lines.value(0).toString()];
        TotalLine line{lines.value(3).toString(), lines.value(1).toString(), lines.value(2).toString(),
                       lines.value(5).toString(), lines.value(4).toString()};
        if (line.type.trimmed() == storedText(LineType::Driving)) {
            // The driving line is the order's driving charge: neither
            // discounted nor part of the discount's base.
            const std::optional<double> charge = lineAmount(line.quantity, line.price, line.discount);
            if (charge)
                order.drivingCharge += *charge;
            else
                order.unreadable = true;
            continue;
        }
        order.lines.append(std::move(line));
    }

    QList<DrivingListRow> rows;
    QSqlQuery heads = db.exec(QStringLiteral("SELECT m.ID, m.ordrenr, m.custnr, m.unr, m.navn, m.adresse, "
                                             "m.postnr, m.postby, m.DeliveryDate, m.dato, m.afdeling, m.rt "
                                             "FROM mainordre m WHERE ")
                                  + drivingListWhere + QStringLiteral(" ORDER BY m.postnr, m.ID"),
                              range);
    while (heads.next()) {
        DrivingListRow row;
        row.id = heads.value(0).toLongLong();
        row.orderNumber = heads.value(1).toString();
        row.customer = heads.value(2).toString() + QLatin1Char('-') + heads.value(3).toString();
        row.name = heads.value(4).toString();
        row.address = heads.value(5).toString();
        row.postCode = heads.value(6).toString();
        row.town = heads.value(7).toString();
        row.delivery = heads.value(8).toDate();
        row.made = heads.value(9).toDate();
        row.department = heads.value(10).toString();
        const OrderLinesOfList order = linesByOrder.value(row.orderNumber);
        if (!order.unreadable)
            row.total = calcOrderTotal(order.lines, heads.value(11).toString(),
                                       formatTwoDecimals(order.drivingCharge));
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace vardolin
