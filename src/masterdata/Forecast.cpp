#include "masterdata/Forecast.h"

#include "masterdata/ForecastLines.h"
#include "masterdata/NativeStatement.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QSqlQuery>
#include <QStringList>

#include <map>
#include <stdexcept>
#include <vector>

namespace vardolin {

namespace {

constexpr qint64 MsecsPerDay = 24LL * 60 * 60 * 1000;

// The wall-clock reading of a date-time, free of time zones and
// daylight-saving changes.
QDateTime wallClock(const QDateTime& dateTime)
{
    return QDateTime(dateTime.date(), dateTime.time(), Qt::UTC);
}

// Orders item numbers case-insensitively first, the way the server's
// collation orders the row locks, and exactly after that.
struct ItemNumberLess {
    bool operator()(const QString& a, const QString& b) const
    {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    }
};

// "a10 = a10 - ?, a11 = a11 - ?" for the days of the period.
QString daysAssignment(int first, int last, QChar op)
{
    QStringList parts;
    parts.reserve(last - first + 1);
    for (int day = first; day <= last; ++day) {
        const QString column = forecastDayColumn(day);
        parts << QStringLiteral("%1 = %1 %2 ?").arg(column, op);
    }
    return parts.join(QStringLiteral(", "));
}

void changeDays(Database& db, const ForecastPeriod& period,
                const QList<ForecastQuantity>& quantities, QChar op)
{
    if (period.isEmpty())
        return;
    if (!period.insideWindow())
        throw std::invalid_argument("forecast period outside a1 ... a365");

    std::map<QString, double, ItemNumberLess> perItem;
    for (const ForecastQuantity& q : quantities)
        perItem[q.itemNumber] += q.quantity;

    const QString sql = QStringLiteral("UPDATE forcast SET %1 WHERE vnr = ?")
                            .arg(daysAssignment(period.first, period.last, op));
    auto valuesFor = [&](const QString& itemNumber, double quantity) {
        QVariantList values;
        values.reserve(period.days() + 1);
        for (int i = 0; i < period.days(); ++i)
            values << quantity;
        values << itemNumber;
        return values;
    };

    // Inside the action's transaction every item runs the same statement,
    // prepared once; the client library takes all items in one round trip.
    // Outside one (or on another driver) each item is its own statement.
    MYSQL* connection = db.inTransaction() ? forecastdetail::nativeConnection(db) : nullptr;
    if (!connection) {
        for (const auto& [itemNumber, quantity] : perItem) {
            if (quantity != 0)
                db.exec(sql, valuesFor(itemNumber, quantity));
        }
        return;
    }
    std::vector<double> itemQuantities;
    std::vector<QByteArray> numbers;
    for (const auto& [itemNumber, quantity] : perItem) {
        if (quantity == 0)
            continue;
        itemQuantities.push_back(quantity);
        numbers.push_back(itemNumber.toUtf8());
    }
    std::vector<char*> numberData;
    std::vector<unsigned long> numberLengths;
    for (QByteArray& number : numbers) {
        numberData.push_back(number.data());
        numberLengths.push_back(static_cast<unsigned long>(number.size()));
    }
    const unsigned int parameters = static_cast<unsigned int>(period.days()) + 1;
    std::vector<MYSQL_BIND> binds(parameters, MYSQL_BIND{});
    for (unsigned int day = 0; day + 1 < parameters; ++day) {
        binds[day].buffer_type = MYSQL_TYPE_DOUBLE;
        binds[day].buffer = itemQuantities.data();
    }
    binds.back().buffer_type = MYSQL_TYPE_STRING;
    binds.back().buffer = numberData.data();
    binds.back().length = numberLengths.data();
    forecastdetail::NativeStatement(connection, sql)
        .executeRows(binds.data(), parameters, static_cast<unsigned int>(numbers.size()));
}

} // namespace

int forecastDayIndex(const QDateTime& base, const QDateTime& date)
{
    // Integer division truncates towards zero: a part day is dropped on
    // either side of the base.
    return static_cast<int>(wallClock(base).msecsTo(wallClock(date)) / MsecsPerDay);
}

int forecastDayIndex(const QDateTime& base, const QDate& date)
{
    return forecastDayIndex(base, QDateTime(date, QTime(0, 0)));
}

ForecastPeriod rentalPeriod(const QDateTime& base, const QDateTime& delivery,
                            const QDateTime& returnDate)
{
    ForecastPeriod period;
    period.first = forecastDayIndex(base, delivery);
    if (returnDate.date() == delivery.date()) {
        period.last = period.first;
        return period;
    }
    period.last = forecastDayIndex(base, returnDate) - 1;
    // With a base or dates that carry a time of day, an order returned the
    // next day can land on the delivery's own index: it still occupies that day.
    if (returnDate.date() > delivery.date() && period.last < period.first)
        period.last = period.first;
    return period;
}

std::optional<ForecastPeriod> reservedPeriod(const QDateTime& base, const QDateTime& delivery,
                                             const QDateTime& returnDate)
{
    if (!base.isValid() || !delivery.isValid() || !returnDate.isValid())
        return std::nullopt;
    if (wallClock(delivery) <= wallClock(base))
        return std::nullopt;
    const ForecastPeriod period = rentalPeriod(base, delivery, returnDate);
    if (!period.insideWindow())
        return std::nullopt;
    return period;
}

QString forecastDayColumn(int day)
{
    if (day < 1 || day > ForecastDays)
        throw std::out_of_range("forecast day outside 1 ... 365");
    return QStringLiteral("a%1").arg(day);
}

bool statusOccupiesForecast(int status)
{
    return status != 6 && status != 8;
}

bool statusOccupiesForecast(const QString& status)
{
    bool ok = false;
    const int value = status.trimmed().toInt(&ok);
    return !ok || statusOccupiesForecast(value);
}

bool lineTypeOccupiesForecast(int lineType)
{
    switch (lineType) {
    case 8:  // package head: its members occupy the items
    case 9:  // driving line
    case 10: // group heading
    case 30: // order text
    case 31: // follow text
        return false;
    default:
        return true;
    }
}

bool lineTypeOccupiesForecast(const QString& lineType)
{
    bool ok = false;
    const int value = lineType.trimmed().toInt(&ok);
    return !ok || lineTypeOccupiesForecast(value);
}

std::optional<QDateTime> loadForecastBase(Database& db, ForecastBaseLock lock)
{
    QString sql = QStringLiteral("SELECT forcast FROM setup ORDER BY ID LIMIT 1");
    if (lock == ForecastBaseLock::Share)
        sql += QStringLiteral(" LOCK IN SHARE MODE");
    const QVariant value = db.scalar(sql);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QDateTime base = value.toDateTime();
    if (!base.isValid())
        return std::nullopt;
    return base;
}

QDateTime forecastBaseBefore(const QDate& today, int daysBack)
{
    return QDateTime(today.addDays(-daysBack), QTime(0, 0));
}

void reserveForecast(Database& db, const ForecastPeriod& period,
                     const QList<ForecastQuantity>& quantities)
{
    changeDays(db, period, quantities, QLatin1Char('-'));
}

void giveBackForecast(Database& db, const ForecastPeriod& period,
                      const QList<ForecastQuantity>& quantities)
{
    changeDays(db, period, quantities, QLatin1Char('+'));
}

void shiftForecastFromDay(Database& db, const QString& itemNumber, int fromDay, double delta)
{
    if (delta == 0 || fromDay > ForecastDays)
        return;
    ForecastPeriod period;
    period.first = std::max(1, fromDay);
    period.last = ForecastDays;
    changeDays(db, period, {{itemNumber, delta}}, QLatin1Char('+'));
}

void addForecastItemRow(Database& db, const QString& itemNumber, double stock)
{
    Transaction transaction(db);
    const std::optional<QDateTime> base = loadForecastBase(db, ForecastBaseLock::Share);
    if (!base) {
        // No forecast has been built yet: the first build will count the item.
        transaction.commit();
        return;
    }

    std::vector<double> days(ForecastDays, stock);
    for (const auto& line : forecastdetail::readReservingLines(db, *base, itemNumber)) {
        for (int day = line.period.first; day <= line.period.last; ++day)
            days[day - 1] -= line.quantity;
    }

    QStringList columns;
    columns.reserve(ForecastDays);
    for (int day = 1; day <= ForecastDays; ++day)
        columns << forecastDayColumn(day);

    QVariantList values;
    values.reserve(ForecastDays + 2);
    values << itemNumber;
    for (double value : days)
        values << value;

    const QVariant existing = db.scalar(
        QStringLiteral("SELECT ID FROM forcast WHERE vnr = ? LIMIT 1 FOR UPDATE"), {itemNumber});
    if (existing.isValid()) {
        // A row left by an earlier item with this number: it becomes this
        // item's row rather than the number getting a second one.
        QStringList assignments;
        assignments.reserve(ForecastDays + 1);
        assignments << QStringLiteral("vnr = ?");
        for (const QString& column : columns)
            assignments << QStringLiteral("%1 = ?").arg(column);
        values << itemNumber;
        db.exec(QStringLiteral("UPDATE forcast SET %1 WHERE vnr = ?")
                    .arg(assignments.join(QStringLiteral(", "))),
                values);
    } else {
        QStringList placeholders(ForecastDays + 1, QStringLiteral("?"));
        db.exec(QStringLiteral("INSERT INTO forcast (vnr, %1) VALUES (%2)")
                    .arg(columns.join(QStringLiteral(", ")),
                         placeholders.join(QStringLiteral(", "))),
                values);
    }
    transaction.commit();
}

double forecastLineQuantity(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    return parseAmount(text).value_or(0);
}

namespace forecastdetail {

std::vector<ReservingLine> readReservingLines(Database& db, const QDateTime& base,
                                              const std::optional<QString>& itemNumber)
{
    // Only deliveries after the base and early enough for the period to end
    // by day 365 can reserve; the rules below decide the rest.
    const QVariant after(QDateTime(base.date(), base.time()));
    const QVariant before(QDateTime(base.date().addDays(ForecastDays + 2), base.time()));

    QString sql;
    QVariantList values;
    if (itemNumber) {
        sql = QStringLiteral("SELECT STRAIGHT_JOIN 0, o.antal, o.varetype, m.status, m.DeliveryDate, m.ReturnDate "
                             "FROM ordre o JOIN mainordre m ON m.ordrenr = o.ordrenr "
                             "WHERE o.vnr = ? AND m.DeliveryDate > ? AND m.DeliveryDate < ?");
        values = {*itemNumber, after, before};
    } else {
        // The orders of the window first, then their lines, then the items:
        // the one order that stays fast whatever the tables' statistics say.
        sql = QStringLiteral("SELECT STRAIGHT_JOIN v.ID, o.antal, o.varetype, m.status, "
                             "m.DeliveryDate, m.ReturnDate "
                             "FROM mainordre m "
                             "JOIN ordre o ON o.ordrenr = m.ordrenr "
                             "JOIN vare v ON v.vnr = o.vnr "
                             "WHERE m.DeliveryDate > ? AND m.DeliveryDate < ?");
        values = {after, before};
    }
    QSqlQuery query = db.exec(sql, values);

    std::vector<ReservingLine> lines;
    while (query.next()) {
        if (!statusOccupiesForecast(query.value(3).toString())
            || !lineTypeOccupiesForecast(query.value(2).toString()))
            continue;
        const std::optional<ForecastPeriod> period =
            reservedPeriod(base, query.value(4).toDateTime(), query.value(5).toDateTime());
        if (!period)
            continue;
        const double quantity = forecastLineQuantity(query.value(1).toString());
        if (quantity == 0)
            continue;
        lines.push_back({query.value(0).toLongLong(), quantity, *period});
    }
    return lines;
}

} // namespace forecastdetail

} // namespace vardolin
