/*
 * Queries what the item information window shows: the item itself, the occupying documents that
 * hold it, the documents out on one day, and a strip of forecast free counts. All order queries
 * share orderColumns, occupyingStatusesWhere and readRows, so every row has the same columns in
 * the same places. The strip is built in two steps: itemStripDayNumbers picks the forecast days,
 * and itemStrip reads only the days from 1 to ForecastDays, leaving the others with no free count.
 */
#include "masterdata/ItemInfo.h"

#include "masterdata/Forecast.h"
#include "ordermodel/OrderStatus.h"
#include "shell/Database.h"

#include <QSqlQuery>
#include <QStringList>

namespace vardolin {

namespace {

// The documents that occupy availability; credit notes never do.
const QString occupyingStatusesWhere = QStringLiteral("m.status IN (%1)").arg(statusListSql(occupyingStatuses));

// Ends with a space so a WHERE clause can follow directly; the column order here is the index
// order readRows reads.
const QString orderColumns = QStringLiteral(
    "SELECT m.ID, m.custnr, m.unr, m.navn, m.DeliveryDate, m.ReturnDate, o.antal, m.status "
    "FROM mainordre m INNER JOIN ordre o ON m.ordrenr = o.ordrenr ");

QList<ItemOrderRow> readRows(QSqlQuery& query)
{
    QList<ItemOrderRow> rows;
    while (query.next()) {
        ItemOrderRow row;
        row.id = query.value(0).toLongLong();
        row.customer = query.value(1).toString() + QLatin1Char('-') + query.value(2).toString();
        row.name = query.value(3).toString();
        row.delivery = query.value(4).toDateTime();
        row.returnDate = query.value(5).toDateTime();
        row.quantity = query.value(6).toString();
        row.status = orderStatusOf(query.value(7).toString());
        rows.append(std::move(row));
    }
    return rows;
}

std::optional<ItemInfoItem> readItem(QSqlQuery& query)
{
    // Only the first row is read; when there is no row the result is empty.
    if (!query.next())
        return std::nullopt;
    return ItemInfoItem{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()};
}

} // namespace

std::optional<ItemInfoItem> itemInfoItemById(Database& db, qint64 id)
{
    QSqlQuery query = db.exec(QStringLiteral("SELECT ID, vnr, vnavn FROM vare WHERE ID = ?"), {id});
    return readItem(query);
}

std::optional<ItemInfoItem> itemInfoItemByNumber(Database& db, const QString& number)
{
    QSqlQuery query =
        db.exec(QStringLiteral("SELECT ID, vnr, vnavn FROM vare WHERE vnr = ? ORDER BY ID LIMIT 1"), {number});
    return readItem(query);
}

std::optional<ItemInfoItem> itemInfoItemFor(Database& db, OrderField lastField, std::optional<qint64> pickedItemId,
                                            const QString& lineItemNumber)
{
    switch (lastField) {
    case OrderField::PickList:
        // An ID of 0 or less counts as no pick, and no query runs.
        return pickedItemId && *pickedItemId > 0 ? itemInfoItemById(db, *pickedItemId) : std::nullopt;
    case OrderField::LineList:
        // A number of only whitespace gives nothing without a query; otherwise the trimmed number
        // is looked up.
        return lineItemNumber.trimmed().isEmpty() ? std::nullopt : itemInfoItemByNumber(db, lineItemNumber.trimmed());
    default:
        return std::nullopt;
    }
}

QString itemInfoCaption(const ItemInfoItem& item)
{
    return QStringLiteral("Vardolin    VareInfo    ") + item.number + QStringLiteral("  ") + item.name;
}

QString itemInfoTitle(const ItemInfoItem& item)
{
    return QStringLiteral("VareInfo for ") + item.number + QStringLiteral("  ") + item.name;
}

QList<ItemOrderRow> itemOrders(Database& db, const QString& itemNumber, const QDate& after)
{
    QSqlQuery query = db.exec(orderColumns + QStringLiteral("WHERE o.vnr = ? AND ") + occupyingStatusesWhere
                                  + QStringLiteral(" AND m.DeliveryDate > ? ORDER BY m.DeliveryDate, m.ID"),
                              {itemNumber, QDateTime(after, QTime(0, 0))});
    return readRows(query);
}

QList<ItemOrderRow> itemOrdersOnDay(Database& db, const QString& itemNumber, const QDate& day)
{
    QSqlQuery query = db.exec(orderColumns + QStringLiteral("WHERE o.vnr = ? AND ") + occupyingStatusesWhere
                                  + QStringLiteral(" AND m.DeliveryDate < ? AND m.ReturnDate >= ? "
                                                   "ORDER BY m.DeliveryDate, m.ID"),
                              {itemNumber, QDateTime(day.addDays(1), QTime(0, 0)), QDateTime(day, QTime(0, 0))});
    QList<ItemOrderRow> rows = readRows(query);
    for (ItemOrderRow& row : rows)
        row.info = itemDayInfo(row.status, row.returnDate, day);
    return rows;
}

QString itemDayInfo(std::optional<OrderStatus> status, const QDateTime& returnDate, const QDate& day)
{
    // The quote test comes first, so a quote that also returns that day shows "Tilbud", not
    // "Returdato".
    if (status && isQuote(*status))
        return QStringLiteral("Tilbud");
    if (returnDate.date() == day)
        return QStringLiteral("Returdato");
    return {};
}

QList<int> itemStripDayNumbers(const QDateTime& base, const QDate& useDate)
{
    // Without a valid use date, u starts at 0, and the clamp below raises it to 8.
    int use = useDate.isValid() ? forecastDayIndex(base, useDate) : 0;
    // With u at 3, the clamp gives 8 and the days run 1 to 15; with u at 20 they run 13 to 27.
    // After a clamp, column 6 holds day 7, not the day before the use date.
    if (use < 8)
        use = 8;
    QList<int> days;
    for (int k = 1; k <= itemStripDays; ++k)
        days.append(use - 8 + k);
    return days;
}

ItemStrip itemStrip(Database& db, const QDateTime& base, const QString& itemNumber, const QDate& useDate)
{
    ItemStrip strip;
    const QList<int> numbers = itemStripDayNumbers(base, useDate);
    QStringList columns;
    for (int day : numbers) {
        strip.days.append(StripDay{day, base.date().addDays(day), std::nullopt});
        // Only days inside the forecast range add a column; the others keep no free count and add
        // nothing to the SELECT.
        if (day >= 1 && day <= ForecastDays)
            columns.append(forecastDayColumn(day));
    }
    // When every day is out of range, the strip keeps its dates and no query runs.
    if (columns.isEmpty())
        return strip;
    // A row left by a deleted item is no item's availability.
    QSqlQuery query = db.exec(QStringLiteral("SELECT %1 FROM forcast "
                                             "WHERE vnr = ? AND vnr IN (SELECT vnr FROM vare) ORDER BY ID LIMIT 1")
                                  .arg(columns.join(QStringLiteral(", "))),
                              {itemNumber});
    // With no forecast row for the item, every free count stays empty.
    if (!query.next())
        return strip;
    int column = 0;
    // This is the same range test in the same order as when the column list was built, so the nth
    // selected column belongs to the nth in-range day.
    for (StripDay& day : strip.days) {
        if (day.day >= 1 && day.day <= ForecastDays)
            day.free = query.value(column++).toDouble();
    }
    return strip;
}

} // namespace vardolin
