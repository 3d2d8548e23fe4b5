#include "masterdata/Forecast.h"

#include "masterdata/ForecastLines.h"
#include "masterdata/NativeStatement.h"
#include "ordermodel/ItemRenumbers.h"
#include "ordermodel/OrderStatus.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Items per statement: a few tens of bytes each in the one value bound.
constexpr int itemsPerStatement = 2000;

void checkPeriod(const ForecastPeriod& period)
{
    if (!period.isEmpty() && !period.insideWindow())
        throw std::invalid_argument("forecast period outside a1 ... a365");
}


using ItemAmounts = std::vector<std::pair<QString, std::vector<double>>>;

// The items' amounts, one per move: one statement (per few thousand items)
// changes each of their rows once.
// `kept`: the statement reads the same each time (see Database::execKept).
void moveItems(Database& db, const QList<ForecastMove>& moves, const ItemAmounts& items, bool kept)
{
    // Every day a move covers: "a10 = a10 + x.d0 + x.d1", the moves' amounts
    // added in their order.
    QStringList moveTerms;
    for (qsizetype m = 0; m < moves.size(); ++m)
        moveTerms << QStringLiteral(" + x.d") + QString::number(m);
    QStringList assignments;
    for (int day = 1; day <= ForecastDays; ++day) {
        QString terms;
        for (qsizetype m = 0; m < moves.size(); ++m) {
            if (day >= moves[m].period.first && day <= moves[m].period.last)
                terms += moveTerms[m];
        }
        if (!terms.isEmpty()) {
            const QString column = forecastDayColumn(day);
            assignments << QStringLiteral("f.") + column + QStringLiteral(" = f.") + column + terms;
        }
    }
    QStringList sums;
    QStringList columns{QStringLiteral("vnr VARCHAR(255) PATH '$[0]'")};
    for (qsizetype m = 0; m < moves.size(); ++m) {
        sums << QStringLiteral("SUM(v.d%1) AS d%1").arg(m);
        columns << QStringLiteral("d%1 DOUBLE PATH '$[%2]'").arg(m).arg(m + 1);
    }
    // A number an item gave up in a renumber (an invoice's line keeps it)
    // moves that item's row.
    const QString sql =
        QStringLiteral("UPDATE (SELECT COALESCE(r.vnr, v.vnr) AS vnr, %1 FROM JSON_TABLE(?, '$[*]' COLUMNS (%2)) v "
                       "LEFT JOIN (SELECT rs.gammelnr, rv.vnr FROM varenrskift rs JOIN vare rv ON rv.ID = rs.vareid) r "
                       "ON r.gammelnr = v.vnr "
                       "GROUP BY 1 ORDER BY 1) x STRAIGHT_JOIN forcast f ON f.vnr = x.vnr SET %3")
            .arg(sums.join(QStringLiteral(", ")), columns.join(QStringLiteral(", ")),
                 assignments.join(QStringLiteral(", ")));

    // The items' amounts as one bound value, a table of [number, amount, ...]
    // rows that the server reads as a table: numbers it takes as equal are
    // summed into one row, joined to the forecast rows in item order, so that
    // saves touching the same items take their row locks in the same order.
    for (size_t from = 0; from < items.size(); from += itemsPerStatement) {
        const size_t to = std::min(items.size(), from + itemsPerStatement);
        QJsonArray rows;
        for (size_t i = from; i < to; ++i) {
            QJsonArray row{items[i].first};
            for (double amount : items[i].second)
                row.append(amount);
            rows.append(row);
        }
        const QVariantList values{QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))};
        if (kept)
            db.execKept(sql, values);
        else
            db.exec(sql, values);
    }
}

} // namespace

void moveForecast(Database& db, const QList<ForecastMove>& moves)
{
    // The moves that change anything, with the amount each adds per unit.
    QList<ForecastMove> used;
    for (const ForecastMove& move : moves) {
        checkPeriod(move.period);
        if (!move.period.isEmpty() && !move.quantities.isEmpty())
            used.append(move);
    }
    if (used.isEmpty())
        return;

    // What each item gets from each move: quantities of one number summed,
    // reservations negative.
    std::map<QString, std::vector<double>, ItemNumberLess> perItem;
    for (qsizetype m = 0; m < used.size(); ++m) {
        const double sign = used[m].direction == ForecastDirection::Reserve ? -1.0 : 1.0;
        for (const ForecastQuantity& q : used[m].quantities) {
            std::vector<double>& amounts = perItem[q.itemNumber];
            amounts.resize(size_t(used.size()), 0.0);
            amounts[size_t(m)] += sign * q.quantity;
        }
    }
    // A statement assigns every day its moves cover on each row it joins:
    // the moves over a period change their rows on those days in one
    // statement, the moves over the whole year (a sale, a stock change)
    // theirs on every day in another, so that rows only reserved over a
    // period are not rewritten on every day of the year, and the year's
    // statement reads the same for every period (the connection keeps it
    // prepared). A row that both take changes by the period's moves first.
    // Each statement takes its row locks in item order, the period's rows
    // first, so two saves that use an item alike (sold, or rented) still
    // lock their shared rows in one order. Where one sells an item the
    // other rents, the server may break a deadlock; the save is then
    // repeated.
    QList<ForecastMove> periodMoves;
    QList<ForecastMove> yearMoves;
    std::vector<bool> wholeYear;
    for (const ForecastMove& move : used) {
        wholeYear.push_back(move.period.first == 1 && move.period.last == ForecastDays);
        (wholeYear.back() ? yearMoves : periodMoves).append(move);
    }
    ItemAmounts periodItems;
    ItemAmounts yearItems;
    for (const auto& [number, amounts] : perItem) {
        std::vector<double> period;
        std::vector<double> year;
        bool periodChanges = false;
        bool yearChanges = false;
        for (size_t m = 0; m < amounts.size(); ++m) {
            (wholeYear[m] ? year : period).push_back(amounts[m]);
            (wholeYear[m] ? yearChanges : periodChanges) |= amounts[m] != 0;
        }
        if (periodChanges)
            periodItems.emplace_back(number, std::move(period));
        if (yearChanges)
            yearItems.emplace_back(number, std::move(year));
    }
    if (!periodItems.empty())
        moveItems(db, periodMoves, periodItems, false);
    if (!yearItems.empty())
        moveItems(db, yearMoves, yearItems, true);
}

namespace {

void changeDays(Database& db, const ForecastPeriod& period, const QList<ForecastQuantity>& quantities,
                ForecastDirection direction)
{
    moveForecast(db, {ForecastMove{period, quantities, direction}});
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
    return QLatin1Char('a') + QString::number(day);
}

bool statusOccupiesForecast(const QString& status)
{
    // What no status stores occupies, as an order does.
    const std::optional<OrderStatus> stored = orderStatusOf(status);
    return !stored || occupiesAvailability(*stored);
}

bool lineTypeOccupiesForecast(LineType lineType)
{
    return reservesOverRentalPeriod(lineType);
}

bool lineTypeOccupiesForecast(int lineType)
{
    return reservesOverRentalPeriod(lineTypeOfNumber(lineType));
}

bool lineTypeOccupiesForecast(const QString& lineType)
{
    return reservesOverRentalPeriod(storedLineType(lineType));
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
    changeDays(db, period, quantities, ForecastDirection::Reserve);
}

void giveBackForecast(Database& db, const ForecastPeriod& period,
                      const QList<ForecastQuantity>& quantities)
{
    changeDays(db, period, quantities, ForecastDirection::GiveBack);
}

void shiftForecastStock(Database& db, const QString& itemNumber, double delta)
{
    if (delta == 0)
        return;
    changeDays(db, {1, ForecastDays}, {{itemNumber, delta}}, ForecastDirection::GiveBack);
}

void addForecastItemRow(Database& db, const QString& itemNumber, double stock)
{
    runTransaction(db, [&] {
        const std::optional<QDateTime> base = loadForecastBase(db, ForecastBaseLock::Share);
        // No forecast has been built yet: the first build will count the item.
        if (!base)
            return;

        // The lines under the item's number and under the numbers it had
        // before a renumber, which invoices keep.
        std::vector<double> days(ForecastDays, stock);
        QStringList numbers{itemNumber};
        numbers << oldItemNumbers(db, itemNumber);
        for (const QString& number : numbers) {
            for (const auto& line : forecastdetail::readReservingLines(db, *base, number)) {
                for (int day = line.period.first; day <= line.period.last; ++day)
                    days[day - 1] -= line.quantity;
            }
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
    });
}

double forecastLineQuantity(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    return parseAmount(text).value_or(0);
}

namespace forecastdetail {

namespace {

// Item numbers as the client library gives them, looked up without a copy.
struct BytesHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using ItemIdsByNumber = std::unordered_map<std::string, qint64, BytesHash, std::equal_to<>>;

// Which item rows an order line's item number names, as the server compares
// item numbers (case and trailing spaces aside, letters the collation takes as
// one). A number spelt exactly like one item's, where no other item's number
// compares equal to that one, names that item alone: that is nearly every
// line, and it needs no look-up on the server. The server answers for every
// other number, once per distinct spelling.
class ItemMatcher {
public:
    explicit ItemMatcher(Database& db)
        : db_(db)
    {
        QSqlQuery items = db_.exec(QStringLiteral("SELECT ID, vnr FROM vare WHERE vnr IS NOT NULL"));
        while (items.next()) {
            const QByteArray number = items.value(1).toString().toUtf8();
            const auto [entry, added] =
                exact_.try_emplace(number.toStdString(), items.value(0).toLongLong());
            if (!added)
                entry->second = Shared;
        }
        // Numbers that compare equal to another item's: a line naming them
        // counts for each of those items.
        QSqlQuery shared = db_.exec(QStringLiteral(
            "SELECT a.vnr FROM vare a WHERE EXISTS "
            "(SELECT 1 FROM vare b WHERE b.vnr = a.vnr AND b.ID <> a.ID)"));
        while (shared.next())
            exact_[shared.value(0).toString().toUtf8().toStdString()] = Shared;
        // Numbers given up in a renumber name the item that had them: its
        // invoices keep them.
        QSqlQuery former = db_.exec(QStringLiteral(
            "SELECT rs.gammelnr, rv.ID FROM varenrskift rs JOIN vare rv ON rv.ID = rs.vareid"));
        while (former.next())
            exact_.try_emplace(former.value(0).toString().toUtf8().toStdString(), former.value(1).toLongLong());
    }

    // The item named by exactly this spelling, or 0 when the server must say.
    qint64 exactly(std::string_view number) const
    {
        const auto found = exact_.find(number);
        return found == exact_.end() ? 0 : found->second;
    }

    // Every item row whose number the server takes as equal to `number`.
    const std::vector<qint64>& asServerCompares(const std::string& number)
    {
        auto [entry, added] = asked_.try_emplace(number);
        if (added) {
            QSqlQuery items = db_.exec(QStringLiteral("SELECT ID FROM vare WHERE vnr = ?"),
                                       {QString::fromUtf8(number)});
            while (items.next())
                entry->second.push_back(items.value(0).toLongLong());
            if (entry->second.empty()) {
                QSqlQuery former = db_.exec(
                    QStringLiteral("SELECT rv.ID FROM varenrskift rs JOIN vare rv ON rv.ID = rs.vareid "
                                   "WHERE rs.gammelnr = ?"),
                    {QString::fromUtf8(number)});
                while (former.next())
                    entry->second.push_back(former.value(0).toLongLong());
            }
        }
        return entry->second;
    }

private:
    static constexpr qint64 Shared = 0;

    Database& db_;
    ItemIdsByNumber exact_;
    std::unordered_map<std::string, std::vector<qint64>> asked_;
};

// The rules applied to the rows of the reading below, one order's lines
// after another: an order's status and period are worked out once, when its
// first line comes (in the rebuild the lines of an order always come
// together; for one item an order mostly has one line).
class ReservingLineRules {
public:
    explicit ReservingLineRules(const QDateTime& base)
        : base_(base)
    {
    }

    // Whether the row starts another order than the row before.
    bool startsOrder(qint64 orderId)
    {
        if (orderId == order_)
            return false;
        order_ = orderId;
        period_.reset();
        return true;
    }
    void order(const QString& status, const QDateTime& delivery, const QDateTime& returnDate)
    {
        if (statusOccupiesForecast(status))
            period_ = reservedPeriod(base_, delivery, returnDate);
    }
    // Whether the order's lines reserve at all; when not, they need not be read.
    bool orderReserves() const { return period_.has_value(); }

    // A line of the current order, its texts as the server sent them;
    // `number` is its item number, absent when NULL.
    void line(const std::optional<std::string_view>& number, std::string_view lineType,
              std::string_view quantityText, ItemMatcher* matcher)
    {
        if (!period_)
            return;
        // A few texts recur on hundreds of thousands of lines: each is read once.
        auto type = occupyingTypes_.find(lineType);
        if (type == occupyingTypes_.end())
            type = occupyingTypes_.emplace(lineType, lineTypeOccupiesForecast(utf8(lineType))).first;
        if (!type->second)
            return;
        auto quantity = quantities_.find(quantityText);
        if (quantity == quantities_.end())
            quantity = quantities_.emplace(quantityText, forecastLineQuantity(utf8(quantityText))).first;
        if (quantity->second == 0)
            return;
        const ReservingLine reserving{0, quantity->second, *period_};
        if (!matcher) {
            lines_.push_back(reserving);
            return;
        }
        if (!number)
            return; // a line without an item number names no item
        if (const qint64 item = matcher->exactly(*number)) {
            lines_.push_back({item, reserving.quantity, reserving.period});
            return;
        }
        // The connection is busy with the lines still coming: the server is
        // asked once they are all read.
        unmatched_.push_back({std::string(*number), reserving});
    }

    // The lines, once every row is read.
    std::vector<ReservingLine> take(ItemMatcher* matcher)
    {
        for (auto& [number, line] : unmatched_) {
            for (const qint64 item : matcher->asServerCompares(number)) {
                line.itemId = item;
                lines_.push_back(line);
            }
        }
        unmatched_.clear();
        return std::move(lines_);
    }

private:
    QDateTime base_;
    std::optional<qint64> order_;
    std::optional<ForecastPeriod> period_;
    std::vector<ReservingLine> lines_;
    std::vector<std::pair<std::string, ReservingLine>> unmatched_;
    static QString utf8(std::string_view text)
    {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    std::unordered_map<std::string, bool, BytesHash, std::equal_to<>> occupyingTypes_;
    std::unordered_map<std::string, double, BytesHash, std::equal_to<>> quantities_;
};

// A text column of a result read through the client library.
struct TextResult {
    char buffer[512];
    unsigned long length = 0;
    my_bool isNull = 0;
    my_bool error = 0;

    void bind(MYSQL_BIND& bind)
    {
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = buffer;
        bind.buffer_length = sizeof buffer;
        bind.length = &length;
        bind.is_null = &isNull;
        bind.error = &error;
    }
    std::optional<std::string_view> bytes() const
    {
        if (isNull)
            return std::nullopt;
        return std::string_view(buffer, length);
    }
    QString text() const
    {
        return isNull ? QString() : QString::fromUtf8(buffer, static_cast<qsizetype>(length));
    }
};

// A date-time column, or parameter.
struct DateTimeValue {
    MYSQL_TIME value{};
    my_bool isNull = 0;

    DateTimeValue() = default;
    explicit DateTimeValue(const QDateTime& dateTime)
    {
        value.year = static_cast<unsigned int>(dateTime.date().year());
        value.month = static_cast<unsigned int>(dateTime.date().month());
        value.day = static_cast<unsigned int>(dateTime.date().day());
        value.hour = static_cast<unsigned int>(dateTime.time().hour());
        value.minute = static_cast<unsigned int>(dateTime.time().minute());
        value.second = static_cast<unsigned int>(dateTime.time().second());
        value.second_part = static_cast<unsigned long>(dateTime.time().msec()) * 1000;
        value.time_type = MYSQL_TIMESTAMP_DATETIME;
    }
    void bind(MYSQL_BIND& bind)
    {
        bind.buffer_type = MYSQL_TYPE_DATETIME;
        bind.buffer = &value;
        bind.buffer_length = sizeof value;
        bind.is_null = &isNull;
    }
    // As Qt's driver gives it: wall-clock date and time.
    QDateTime dateTime() const
    {
        if (isNull)
            return {};
        return QDateTime(QDate(static_cast<int>(value.year), static_cast<int>(value.month),
                               static_cast<int>(value.day)),
                         QTime(static_cast<int>(value.hour), static_cast<int>(value.minute),
                               static_cast<int>(value.second),
                               static_cast<int>(value.second_part / 1000)));
    }
};

struct IntegerResult {
    long long value = 0;
    my_bool isNull = 0;

    void bind(MYSQL_BIND& bind)
    {
        bind.buffer_type = MYSQL_TYPE_LONGLONG;
        bind.buffer = &value;
        bind.is_null = &isNull;
    }
};

// Reads the rows through the client library as the server sends them, so
// that the server keeps producing while the rules run: for the rebuild's
// hundreds of thousands of lines that is the larger part of the reading.
void readNatively(MYSQL* connection, const QString& sql, const std::optional<QString>& itemNumber,
                  const QDateTime& after, const QDateTime& before, ReservingLineRules& rules,
                  ItemMatcher* matcher)
{
    QByteArray number;
    unsigned long numberLength = 0;
    DateTimeValue afterValue(after);
    DateTimeValue beforeValue(before);
    std::vector<MYSQL_BIND> parameters;
    if (itemNumber) {
        number = itemNumber->toUtf8();
        numberLength = static_cast<unsigned long>(number.size());
        MYSQL_BIND bind{};
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = number.data();
        bind.buffer_length = numberLength;
        bind.length = &numberLength;
        parameters.push_back(bind);
    }
    parameters.emplace_back();
    afterValue.bind(parameters.back());
    parameters.emplace_back();
    beforeValue.bind(parameters.back());

    TextResult lineNumber;
    TextResult quantity;
    TextResult lineType;
    TextResult status;
    DateTimeValue delivery;
    DateTimeValue returnDate;
    IntegerResult orderId;
    MYSQL_BIND results[7] = {};
    lineNumber.bind(results[0]);
    quantity.bind(results[1]);
    lineType.bind(results[2]);
    status.bind(results[3]);
    delivery.bind(results[4]);
    returnDate.bind(results[5]);
    orderId.bind(results[6]);

    NativeStatement(connection, sql).fetchEach(parameters.data(), results, [&] {
        if (rules.startsOrder(orderId.value))
            rules.order(status.text(), delivery.dateTime(), returnDate.dateTime());
        if (rules.orderReserves())
            rules.line(lineNumber.bytes(), lineType.bytes().value_or(std::string_view()),
                       quantity.bytes().value_or(std::string_view()), matcher);
    });
}

} // namespace

namespace {

// The lines of the orders delivered after `from` up to `to` (both bounds only
// narrow the reading; the rules decide).
std::vector<ReservingLine> readLines(Database& db, const QDateTime& base,
                                     const std::optional<QString>& itemNumber, const QDateTime& from,
                                     const QDateTime& to)
{
    // The orders are read first, then their lines: the one order that stays
    // fast whatever the tables' statistics say.
    QString sql = QStringLiteral("SELECT STRAIGHT_JOIN o.vnr, o.antal, o.varetype, m.status, "
                                 "m.DeliveryDate, m.ReturnDate, m.ID "
                                 "FROM mainordre m JOIN ordre o ON o.ordrenr = m.ordrenr "
                                 "WHERE m.DeliveryDate > ? AND m.DeliveryDate <= ?");
    if (itemNumber) {
        // One item's lines are few: found by their item number first.
        sql = QStringLiteral("SELECT STRAIGHT_JOIN o.vnr, o.antal, o.varetype, m.status, "
                             "m.DeliveryDate, m.ReturnDate, m.ID "
                             "FROM ordre o JOIN mainordre m ON m.ordrenr = o.ordrenr "
                             "WHERE o.vnr = ? AND m.DeliveryDate > ? AND m.DeliveryDate <= ?");
    }

    std::optional<ItemMatcher> matcher;
    if (!itemNumber)
        matcher.emplace(db);
    ItemMatcher* match = matcher ? &*matcher : nullptr;
    ReservingLineRules rules(base);
    // Inside a transaction nothing is prepared on the server (see
    // Database::exec): the rows come the usual way there.
    if (MYSQL* connection = nativeConnection(db); connection && !db.inTransaction()) {
        readNatively(connection, sql, itemNumber, from, to, rules, match);
        return rules.take(match);
    }
    QVariantList values{QVariant(from), QVariant(to)};
    if (itemNumber)
        values.prepend(*itemNumber);
    QSqlQuery query = db.exec(sql, values);
    while (query.next()) {
        if (rules.startsOrder(query.value(6).toLongLong()))
            rules.order(query.value(3).toString(), query.value(4).toDateTime(),
                        query.value(5).toDateTime());
        if (!rules.orderReserves())
            continue;
        const QVariant number = query.value(0);
        const QByteArray bytes = number.toString().toUtf8();
        const QByteArray lineType = query.value(2).toString().toUtf8();
        const QByteArray quantity = query.value(1).toString().toUtf8();
        rules.line(number.isNull() ? std::nullopt
                                   : std::optional<std::string_view>(std::in_place, bytes.constData(),
                                                                     static_cast<size_t>(bytes.size())),
                   std::string_view(lineType.constData(), static_cast<size_t>(lineType.size())),
                   std::string_view(quantity.constData(), static_cast<size_t>(quantity.size())), match);
    }
    return rules.take(match);
}

// Deliveries after the base and early enough for the period to end by day
// 365 can reserve.
QDateTime windowStart(const QDateTime& base)
{
    return QDateTime(base.date(), base.time());
}
QDateTime windowEnd(const QDateTime& base)
{
    return QDateTime(base.date().addDays(ForecastDays + 2), base.time());
}

} // namespace

std::vector<ReservingLine> readReservingLines(Database& db, const QDateTime& base,
                                              const std::optional<QString>& itemNumber)
{
    return readLines(db, base, itemNumber, windowStart(base), windowEnd(base));
}

std::vector<ReservingLine> readReservingLinesAtOnce(const DbConfig& config, const QDateTime& base,
                                                    int connections)
{
    connections = std::max(1, connections);
    const QDateTime start = windowStart(base);
    const qint64 span = start.secsTo(windowEnd(base));
    std::vector<std::future<std::vector<ReservingLine>>> parts;
    parts.reserve(static_cast<size_t>(connections));
    for (int part = 0; part < connections; ++part) {
        const QDateTime from = start.addSecs(span * part / connections);
        const QDateTime to = start.addSecs(span * (part + 1) / connections);
        parts.push_back(std::async(std::launch::async, [config, base, from, to] {
            Database own(config);
            own.open();
            Database::LongJob longJob(own);
            // A node of a cluster reads once it has every commit the
            // cluster made before.
            if (own.isClusterNode())
                own.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
            return readLines(own, base, {}, from, to);
        }));
    }
    // Every part is waited for, also when one fails: none outlives the call.
    std::vector<ReservingLine> lines;
    std::exception_ptr failure;
    for (auto& part : parts) {
        try {
            std::vector<ReservingLine> partLines = part.get();
            lines.insert(lines.end(), partLines.begin(), partLines.end());
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    return lines;
}

} // namespace forecastdetail

} // namespace vardolin
