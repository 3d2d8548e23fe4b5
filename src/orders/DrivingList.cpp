/*
 * Builds the driving list from two queries that share one filter and one pair of bound date-times.
 * The first query reads every line of every matching order and groups them by order number,
 * keeping driving lines apart as a summed charge. The second reads the order heads in post-code
 * order and turns each into a row, with a total worked out from that order's grouped lines. Both
 * statements bind the same `range` list, so the filter's two placeholders must stay the only ones
 * in either statement.
 */
#include "orders/DrivingList.h"

#include "shell/Database.h"
#include "shell/Numbers.h"
#include "ordermodel/OrderTotal.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/LineType.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace vardolin {

namespace {

// The orders a driving list holds: neither quotes nor credit notes; a range
// over the delivery date-time runs from the first day's start to the start
// of the day after the last.
const QString drivingListWhere =
    QStringLiteral("m.status NOT IN (%1, %2) AND m.DeliveryDate >= ? AND m.DeliveryDate < ?")
        .arg(statusListSql(quoteStatuses), statusListSql(creditNoteStatuses));

// Per-order accumulator filled by the line query: the non-driving lines, the summed driving
// charge, and a flag set when any driving line's amount can't be read. When the flag is set, the
// row's total is left empty.
struct OrderLinesOfList {
    QList<TotalLine> lines;
    double drivingCharge = 0;
    bool unreadable = false;
};

} // namespace

DateRange drivingListOpeningRange(const QDate& today)
{
    // Example: today 10-03 gives 10-03 through 17-03. The list then covers eight whole days,
    // because drivingList's end bound is the midnight after `to`.
    return {today, today.addDays(7)};
}

QList<DrivingListRow> drivingList(Database& db, const QDate& from, const QDate& to)
{
    // The end bound is midnight after `to`, to match the filter's strict `<`. From 01-05 to 03-05
    // binds 01-05 00:00 and 04-05 00:00, so a delivery at any hour on 03-05 is included.
    const QVariantList range{QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};

    // Every line of every listed order in one statement.
    QHash<QString, OrderLinesOfList> linesByOrder;
    // The join lets the same where clause on `m` decide which lines are read, so lines of quotes,
    // credit notes or out-of-range orders never arrive.
    QSqlQuery lines = db.exec(QStringLiteral("SELECT o.ordrenr, o.antal, o.Price1, o.varetype, o.norabat, o.rt "
                                             "FROM ordre o JOIN mainordre m ON m.ordrenr = o.ordrenr "
                                             "WHERE ")
                                  + drivingListWhere,
                              range);
    // Column positions are looked up by name once, not on every row.
    const QSqlRecord lineRecord = lines.record();
    const int lineOrderColumn = lineRecord.indexOf(QStringLiteral("ordrenr"));
    const int quantityColumn = lineRecord.indexOf(QStringLiteral("antal"));
    const int priceColumn = lineRecord.indexOf(QStringLiteral("Price1"));
    const int typeColumn = lineRecord.indexOf(QStringLiteral("varetype"));
    const int noDiscountColumn = lineRecord.indexOf(QStringLiteral("norabat"));
    const int lineDiscountColumn = lineRecord.indexOf(QStringLiteral("rt"));
    while (lines.next()) {
        // operator[] creates an empty entry on an order's first line, so each order number seen
        // here gets exactly one entry.
        OrderLinesOfList& order = linesByOrder[lines.value(lineOrderColumn).toString()];
        TotalLine line{lines.value(typeColumn).toString(), lines.value(quantityColumn).toString(),
                       lines.value(priceColumn).toString(), lines.value(lineDiscountColumn).toString(),
                       lines.value(noDiscountColumn).toString()};
        if (isLineType(line.type, LineType::Driving)) {
            // The driving line is the order's driving charge: neither
            // discounted nor part of the discount's base.
            const std::optional<double> charge = lineAmount(line.quantity, line.price, line.discount);
            // A driving amount that can't be read is not counted as zero; it marks the whole
            // order, whose row is then listed without a total.
            if (charge)
                order.drivingCharge += *charge;
            else
                order.unreadable = true;
            continue;
        }
        // Only non-driving lines are kept as lines for calcOrderTotal; the driving line reaches it
        // only through drivingCharge.
        order.lines.append(std::move(line));
    }

    QList<DrivingListRow> rows;
    // The heads are read after all lines are grouped, so each row finds its complete group.
    // Sorting by post code, then by ID, keeps orders of one area together in a fixed order.
    QSqlQuery heads = db.exec(QStringLiteral("SELECT m.ID, m.ordrenr, m.custnr, m.unr, m.navn, m.adresse, "
                                             "m.postnr, m.postby, m.DeliveryDate, m.dato, m.afdeling, m.rt "
                                             "FROM mainordre m WHERE ")
                                  + drivingListWhere + QStringLiteral(" ORDER BY m.postnr, m.ID"),
                              range);
    const QSqlRecord headRecord = heads.record();
    const int idColumn = headRecord.indexOf(QStringLiteral("ID"));
    const int orderColumn = headRecord.indexOf(QStringLiteral("ordrenr"));
    const int customerColumn = headRecord.indexOf(QStringLiteral("custnr"));
    const int counterColumn = headRecord.indexOf(QStringLiteral("unr"));
    const int nameColumn = headRecord.indexOf(QStringLiteral("navn"));
    const int addressColumn = headRecord.indexOf(QStringLiteral("adresse"));
    const int postCodeColumn = headRecord.indexOf(QStringLiteral("postnr"));
    const int townColumn = headRecord.indexOf(QStringLiteral("postby"));
    const int deliveryColumn = headRecord.indexOf(QStringLiteral("DeliveryDate"));
    const int madeColumn = headRecord.indexOf(QStringLiteral("dato"));
    const int departmentColumn = headRecord.indexOf(QStringLiteral("afdeling"));
    const int discountColumn = headRecord.indexOf(QStringLiteral("rt"));
    while (heads.next()) {
        DrivingListRow row;
        row.id = heads.value(idColumn).toLongLong();
        row.orderNumber = heads.value(orderColumn).toString();
        // Shown as custnr and unr joined by a hyphen, e.g. 20456 and 1 give "20456-1".
        row.customer =
            heads.value(customerColumn).toString() + QLatin1Char('-') + heads.value(counterColumn).toString();
        row.name = heads.value(nameColumn).toString();
        row.address = heads.value(addressColumn).toString();
        row.postCode = heads.value(postCodeColumn).toString();
        row.town = heads.value(townColumn).toString();
        row.delivery = heads.value(deliveryColumn).toDate();
        row.made = heads.value(madeColumn).toDate();
        row.department = heads.value(departmentColumn).toString();
        // value() returns a default entry for an order with no lines: empty, readable and with a
        // zero charge. That order is still passed to calcOrderTotal.
        const OrderLinesOfList order = linesByOrder.value(row.orderNumber);
        if (!order.unreadable)
            row.total = calcOrderTotal(order.lines, heads.value(discountColumn).toString(),
                                       formatTwoDecimals(order.drivingCharge));
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace vardolin
