/*
 * Computes what a document holds of the items and moves stock and forecast rows from an old
 * holding to a new one. A holding is the units reserved over a forecast period plus the whole
 * units sold from stock. orderHolding builds a holding from lines, and savedOrderHolding reads the
 * stored lines after lockSavedOrderHead has locked the head row. moveOrderHolding applies the
 * difference between two holdings. releaseSavedOrder runs these in one transaction, moving the
 * stored holding to an empty one.
 */
#include "orders/OrderHolding.h"

#include "ordermodel/OrderColumns.h"

#include "orders/WorkLines.h"
#include "shell/Database.h"

#include <QSqlQuery>
#include <QStringList>

#include <cmath>
#include <map>

namespace vardolin {

namespace {

// Item numbers the way the server's collation compares them, near enough to
// sort the row locks and to sum the lines of one item.
struct ItemNumberLess {
    bool operator()(const QString& a, const QString& b) const
    {
        // Case-insensitive order comes first and the exact comparison breaks ties, so "AB" and
        // "ab" stay separate keys but sit next to each other, with "AB" first.
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    }
};
using PerItem = std::map<QString, double, ItemNumberLess>;

// Lines of the same item add up under one key; a sign of -1 subtracts an earlier holding.
void add(PerItem& items, const QList<ForecastQuantity>& quantities, double sign)
{
    for (const ForecastQuantity& q : quantities)
        items[q.itemNumber] += sign * q.quantity;
}

// Items whose net is exactly zero are dropped: 3 sold before and 3 sold now touch no row.
QList<ForecastQuantity> nonZero(const PerItem& items)
{
    QList<ForecastQuantity> list;
    for (const auto& [itemNumber, quantity] : items) {
        if (quantity != 0)
            list.append({itemNumber, quantity});
    }
    return list;
}

// The stock of several items in one statement, rows taken in item order.
void takeFromStock(Database& db, const QList<ForecastQuantity>& sold)
{
    if (sold.isEmpty())
        return;
    QStringList cases;
    QStringList marks;
    QVariantList values;
    // Bound values follow the placeholders in order: first each WHEN pair (item, quantity), then
    // each IN item. Two items give six values.
    for (const ForecastQuantity& q : sold) {
        cases << QStringLiteral("WHEN ? THEN ?");
        values << q.itemNumber << q.quantity;
    }
    for (const ForecastQuantity& q : sold) {
        marks << QStringLiteral("?");
        values << q.itemNumber;
    }
    // ORDER BY vnr makes the stock rows change in item order.
    db.exec(QStringLiteral("UPDATE vare SET antal = antal - CASE vnr %1 ELSE 0 END "
                           "WHERE vnr IN (%2) ORDER BY vnr")
                .arg(cases.join(QLatin1Char(' ')), marks.join(QStringLiteral(", "))),
            values);
}

} // namespace

bool isSaleLineType(const QString& type)
{
    return takesFromStock(storedLineType(type));
}

double soldUnits(double quantity)
{
    // Half units away from zero, as the server stores them in the stock.
    return std::round(quantity);
}

bool isWholeQuantity(double quantity)
{
    return quantity == std::round(quantity);
}

OrderHolding orderHolding(const std::optional<QDateTime>& base, const QString& status,
                          const QDateTime& delivery, const QDateTime& returnDate,
                          const QList<HoldingLine>& lines)
{
    OrderHolding holding;
    // A status the forecast rules do not count gives an empty holding with no period.
    if (!statusOccupiesForecast(status))
        return holding;
    if (base)
        holding.period = reservedPeriod(*base, delivery, returnDate);
    for (const HoldingLine& line : lines) {
        const double quantity = forecastLineQuantity(line.quantity);
        if (quantity == 0 || line.itemNumber.trimmed().isEmpty())
            continue;
        // Sale lines count as sold, rounded, even without a period; any other line reserves only
        // when there is a period and its type occupies the forecast.
        if (isSaleLineType(line.type))
            holding.sold.append({line.itemNumber, soldUnits(quantity)});
        else if (holding.period && lineTypeOccupiesForecast(line.type))
            holding.reserved.append({line.itemNumber, quantity});
    }
    return holding;
}

void moveOrderHolding(Database& db, const OrderHolding& before, const OrderHolding& after)
{
    // Sales: what is sold now less what was sold before leaves the stock,
    // and every day of the forecast with it.
    PerItem sold;
    add(sold, after.sold, 1);
    add(sold, before.sold, -1);
    const QList<ForecastQuantity> soldChange = nonZero(sold);

    // Reservations: over one and the same period only the difference moves.
    QList<ForecastQuantity> giveBack;
    QList<ForecastQuantity> reserve;
    // With the same period only the net per item moves: 5 reserved before and 7 now reserves 2
    // more. A changed or missing period gives the whole old reservation back and reserves the
    // whole new one.
    if (before.period && after.period && *before.period == *after.period) {
        PerItem net;
        add(net, after.reserved, 1);
        add(net, before.reserved, -1);
        reserve = nonZero(net);
    } else {
        if (before.period)
            giveBack = before.reserved;
        if (after.period)
            reserve = after.reserved;
    }

    takeFromStock(db, soldChange);

    // The forecast in one statement: each row changes once, given back,
    // reserved and sold in that order.
    QList<ForecastMove> moves;
    if (!giveBack.isEmpty())
        moves.append({*before.period, giveBack, ForecastDirection::GiveBack});
    if (!reserve.isEmpty())
        moves.append({*after.period, reserve, ForecastDirection::Reserve});
    if (!soldChange.isEmpty())
        moves.append({ForecastPeriod{1, ForecastDays}, soldChange, ForecastDirection::Reserve});
    moveForecast(db, moves);
}

QList<HoldingLine> readHoldingLines(QSqlQuery& query)
{
    QList<HoldingLine> lines;
    // Columns 0, 1 and 2 are read as item number, quantity and type, so the query must select them
    // first and in that order.
    while (query.next())
        lines.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    return lines;
}

std::optional<SavedOrderHead> lockSavedOrderHead(Database& db, const QString& orderNumber)
{
    // The head row with the lowest ID for this number is locked; no row means there is no such
    // document.
    QSqlQuery query = db.exec(QStringLiteral("SELECT ID, status, DeliveryDate, ReturnDate FROM mainordre "
                                             "WHERE ordrenr = ? ORDER BY ID LIMIT 1 FOR UPDATE"),
                              {orderNumber});
    if (!query.next())
        return std::nullopt;
    SavedOrderHead head;
    head.id = query.value(0).toLongLong();
    head.status = query.value(1).toString();
    head.delivery = query.value(2).toDateTime();
    head.returnDate = query.value(3).toDateTime();
    return head;
}

OrderHolding savedOrderHolding(Database& db, const std::optional<QDateTime>& base,
                               const SavedOrderHead& head, const QString& orderNumber)
{
    QList<HoldingLine> lines;
    // Lines are read and locked only when the status occupies the forecast; otherwise orderHolding
    // would return an empty holding anyway.
    if (statusOccupiesForecast(head.status)) {
        QSqlQuery query = db.exec(QStringLiteral("SELECT %1 FROM ordre WHERE ordrenr = ? FOR UPDATE")
                                      .arg(columnList(holdingLineColumns)),
                                  {orderNumber});
        lines = readHoldingLines(query);
    }
    return orderHolding(base, head.status, head.delivery, head.returnDate, lines);
}

bool releaseSavedOrder(Database& db, const QString& orderNumber)
{
    bool found = false;
    runTransaction(db, [&] {
        // The settings row is share-locked before the head row is locked, keeping the lock order
        // moveOrderHolding expects.
        const std::optional<QDateTime> base = loadForecastBase(db, ForecastBaseLock::Share);
        const std::optional<SavedOrderHead> head = lockSavedOrderHead(db, orderNumber);
        found = head.has_value();
        if (head)
            moveOrderHolding(db, savedOrderHolding(db, base, *head, orderNumber), OrderHolding{});
    });
    return found;
}

} // namespace vardolin
