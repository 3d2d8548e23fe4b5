/*
 * Works out how many units of an item are free for the order on screen. availabilityContext
 * collects the forecast day range, the delivery date, the edit mode and, when a saved document is
 * being edited, its number. availableForLine first checks that the period lies in the forecast. It
 * then reads the item's forecast columns for those days and counts the saved document's own
 * reservation back in through loadSavedReservation and smallestFree. Finally it subtracts what the
 * work lines already hold, using quantityOnOrder.
 */
#include "orders/Availability.h"

#include "orders/OrderEntry.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QSqlQuery>
#include <QStringList>

namespace vardolin {

AvailabilityContext availabilityContext(const AppState& state, const OrderEntry& entry)
{
    AvailabilityContext context;
    context.fromDay = state.forecastFromDay;
    context.toDay = state.forecastToDay;
    context.delivery = entry.dates.delivery;
    context.mode = state.orderEditMode;
    // Outside such an edit savedOrderNumber stays empty, so loadSavedReservation returns an empty
    // reservation.
    if (isEditOfSavedDocument(state.orderEditMode))
        context.savedOrderNumber = state.documentNumberOnScreen;
    return context;
}

QString itemKey(const QString& itemNumber)
{
    // Case folding makes "ab1" and "AB1" the same key in SavedReservation's hashes.
    return itemNumber.toCaseFolded();
}

double quantityOnOrder(const QList<WorkLine>& lines, const QString& itemNumber, qint64 exceptLineId)
{
    double sum = 0;
    for (const WorkLine& line : lines) {
        // An exceptLineId of 0 skips nothing, so a line whose id is 0 is never left out this way.
        if (exceptLineId != 0 && line.id == exceptLineId)
            continue;
        // A type string storedLineType cannot read gives no value; that compares unequal to both
        // text types, so the line is counted.
        const std::optional<LineType> type = storedLineType(line.type);
        if (type == LineType::OrderText || type == LineType::FollowText)
            continue;
        if (line.itemNumber.compare(itemNumber, Qt::CaseInsensitive) == 0)
            sum += forecastLineQuantity(line.quantity);
    }
    return sum;
}

bool periodLiesInForecast(const AvailabilityContext& context, const std::optional<QDateTime>& base)
{
    if (!base || !context.delivery.isValid())
        return false;
    const QDateTime delivery(context.delivery, QTime(0, 0));
    // The delivery must be strictly later than the base. Delivery midnight on the base's own day,
    // with a base at 10:00, fails the test.
    return context.toDay <= ForecastDays && delivery > *base && context.fromDay > 0;
}

double SavedReservation::onDay(const QString& itemNumber, int day) const
{
    const QString key = itemKey(itemNumber);
    const double sale = sold.value(key, 0);
    // Outside the period only the sale counts. With period 3..5, sold 2 and quantities 4: day 4
    // gives 6 and day 6 gives 2.
    if (!period || day < period->first || day > period->last)
        return sale;
    return sale + quantities.value(key, 0);
}

SavedReservation loadSavedReservation(Database& db, const AvailabilityContext& context, const QDateTime& base,
                                      const std::optional<QString>& itemNumber)
{
    SavedReservation saved;
    if (!isEditOfSavedDocument(context.mode) || context.savedOrderNumber.trimmed().isEmpty())
        return saved;
    QString sql = QStringLiteral("SELECT m.status, m.DeliveryDate, m.ReturnDate, o.vnr, o.antal, o.varetype "
                                 "FROM mainordre m JOIN ordre o ON o.ordrenr = m.ordrenr WHERE m.ordrenr = ?");
    QVariantList values{context.savedOrderNumber.trimmed()};
    if (itemNumber) {
        sql += QStringLiteral(" AND o.vnr = ?");
        values << *itemNumber;
    }
    QSqlQuery query = db.exec(sql, values);
    while (query.next()) {
        // A row whose order status does not occupy the forecast is skipped, sale lines included.
        if (!statusOccupiesForecast(query.value(0).toString()))
            continue;
        const QString key = itemKey(query.value(3).toString());
        const double quantity = forecastLineQuantity(query.value(4).toString());
        // A saved sale line holds its units on every day: the stock it
        // lowered lowered the item's whole row, and the order's work lines
        // count the sale again.
        const QString lineType = query.value(5).toString();
        if (takesFromStock(storedLineType(lineType))) {
            saved.sold[key] += quantity;
            continue;
        }
        if (!lineTypeOccupiesForecast(lineType))
            continue;
        const std::optional<ForecastPeriod> period =
            reservedPeriod(base, query.value(1).toDateTime(), query.value(2).toDateTime());
        if (!period)
            continue;
        // Every row carries the same mainordre dates, so each assignment sets the same period.
        saved.period = period;
        saved.quantities[key] += quantity;
    }
    return saved;
}

double smallestFree(const AvailabilityContext& context, const QString& itemNumber,
                    const std::function<double(int day)>& dayValue, const SavedReservation& saved)
{
    // When fromDay > toDay the loop reads no day and NoDayRead is returned.
    double smallest = NoDayRead;
    for (int day = context.fromDay; day <= context.toDay; ++day) {
        // If the forecast shows 2 free on a day the saved document reserved 3 on, the day counts
        // 5; quantityOnOrder takes the order's lines off afterwards.
        const double free = dayValue(day) + saved.onDay(itemNumber, day);
        if (free < smallest)
            smallest = free;
    }
    return smallest;
}

std::optional<double> availableForLine(Database& db, const AvailabilityContext& context, const QString& itemNumber,
                                       const QList<WorkLine>& lines, qint64 exceptLineId)
{
    const std::optional<QDateTime> base = loadForecastBase(db);
    if (!periodLiesInForecast(context, base))
        return std::nullopt;
    // The test above keeps every day of a non-empty period on a1 ... a365.
    QStringList columns{QStringLiteral("vnr")};
    // Day d lands in column 1 + d - fromDay. With fromDay 4, day 4 is column 1 and day 6 is column
    // 3; this matches the lambda below.
    for (int day = context.fromDay; day <= context.toDay; ++day)
        columns << forecastDayColumn(day);
    // A row left by a deleted item is no item's availability.
    QSqlQuery row = db.exec(QStringLiteral("SELECT %1 FROM forcast f "
                                           "WHERE f.vnr = ? AND f.vnr IN (SELECT vnr FROM vare) LIMIT 1")
                                .arg(columns.join(QStringLiteral(", "))),
                            {itemNumber});
    if (!row.next())
        return std::nullopt;
    // base holds a value here, because periodLiesInForecast returns false without one.
    const SavedReservation saved = loadSavedReservation(db, context, *base, itemNumber);
    const int firstColumn = 1;
    const double smallest = smallestFree(
        context, itemNumber,
        [&](int day) { return row.value(firstColumn + day - context.fromDay).toDouble(); }, saved);
    // Smallest day 5 with 2 units already on other lines of the order gives 3. The result may be
    // negative.
    return smallest - quantityOnOrder(lines, itemNumber, exceptLineId);
}

} // namespace vardolin
