/*
 * Checks the availability forecast in two layers. The first layer is the plain rules: how a base
 * date and order dates become day indexes and periods, which statuses and line types hold stock,
 * and which day numbers may name a column. The second layer is the database operations that
 * reserve, give back, shift and seed per-item rows in the forcast table. The rule tests are
 * table-driven cases. The row tests use ForecastTest's database and helpers to seed rows and read
 * one back as a vector whose index 0 is day 1. Several tests compare a batch of moves with the
 * same moves one after the other, check that a refused statement rolls back, and check that two
 * connections reserving at once both count.
 */
#include "masterdata/Forecast.h"

#include "ForecastFixture.h"

#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

namespace vardolin::test {
namespace {

// Builds a local date-time. Hour and minute default to 0, so a bare date is that day's midnight,
// which the day-index cases rely on.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

struct DayIndexCase {
    const char* name;
    QDateTime base;
    QDateTime date;
    int index;
};

// forecastDayIndex counts whole days from base to date and truncates towards zero rather than
// flooring, so a day and a half before gives -1, not -2. With a 10:30 base, the next midnight is
// only 13.5 hours on, so it is still day 0. Its own midnight, 10.5 hours back, is 0 too. 28
// February at midnight, 34.5 hours back, is -1, and 27 February, 58.5 hours back, is -2.
TEST(ForecastRules, DayIndexIsSignedWholeDaysTowardsZero)
{
    const QDateTime midnight = at(2025, 3, 1);
    const QDateTime morning = at(2025, 3, 1, 10, 30);
    // The daylight-saving case expects 2 from midnight on 29 March to midnight on 31 March. Where
    // a clock change shortens one of those days, the count must still be calendar days, not
    // elapsed hours divided by 24.
    const DayIndexCase cases[] = {
        {"base itself", midnight, midnight, 0},
        {"late on the base day", midnight, at(2025, 3, 1, 23, 59), 0},
        {"next day", midnight, at(2025, 3, 2), 1},
        {"ten days on", midnight, at(2025, 3, 11), 10},
        {"a year on", midnight, at(2026, 3, 1), 365},
        {"day before", midnight, at(2025, 2, 28), -1},
        {"a day and a half before", midnight, at(2025, 2, 27, 12), -1},
        {"timed base, next midnight", morning, at(2025, 3, 2), 0},
        {"timed base, next day same time", morning, at(2025, 3, 2, 10, 30), 1},
        {"timed base, its own midnight", morning, at(2025, 3, 1), 0},
        {"timed base, day before", morning, at(2025, 2, 28), -1},
        {"timed base, two days before", morning, at(2025, 2, 27), -2},
        {"across a daylight-saving change", at(2025, 3, 29), at(2025, 3, 31), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forecastDayIndex(c.base, c.date), c.index) << c.name;
    // The QDate overload is checked against the midnight base: 1 to 11 March gives 10, the same as
    // the QDateTime case.
    EXPECT_EQ(forecastDayIndex(midnight, QDate(2025, 3, 11)), 10);
}

// One row for both rentalPeriod and reservedPeriod: the expected first and last day index, and
// whether reservedPeriod accepts that period.
struct PeriodCase {
    const char* name;
    QDateTime base;
    QDateTime delivery;
    QDateTime returnDate;
    ForecastPeriod period;
    bool reserved;
};

// rentalPeriod's first day is the delivery's day index and its last is the return's index less
// one, so a delivery on day 10 and a return on day 13 give days 10..12. A return on the delivery's
// own index keeps that single day, as 20..20 shows. reservedPeriod gives the same period only when
// it lies within days 1 to 365 and is not empty. A delivery on the base day (day 0), a delivery
// before the base, a last day of 366 and a return before delivery (10..7) all give nothing.
TEST(ForecastRules, RentalPeriodAndWindow)
{
    const QDateTime base = at(2025, 1, 1);
    const QDateTime timed = at(2025, 1, 1, 10);
    // Whole days from the midnight base. The timed cases measure these same midnights against the
    // 10:00 base.
    auto day = [&](int n) { return base.addDays(n); };
    const PeriodCase cases[] = {
        {"three days later", base, day(10), day(13), {10, 12}, true},
        {"return on the delivery day", base, day(20), day(20), {20, 20}, true},
        {"return later on the delivery day", base, day(20), day(20).addSecs(3600 * 9), {20, 20}, true},
        {"return the next day", base, day(10), day(11), {10, 10}, true},
        {"delivered on the base day", base, base, day(3), {0, 2}, false},
        {"delivered before the base", base, day(-3), day(5), {-3, 4}, false},
        {"last day 365", base, day(360), day(366), {360, 365}, true},
        {"last day 366", base, day(360), day(367), {360, 366}, false},
        {"first day 365", base, day(365), day(365), {365, 365}, true},
        {"first day 366", base, day(366), day(366), {366, 366}, false},
        {"return before delivery", base, day(10), day(8), {10, 7}, false},
        {"timed base, three days later", timed, day(10), day(13), {9, 11}, true},
        {"timed base, next day", timed, day(10), day(11), {9, 9}, true},
        {"timed base, midnight after it", timed, day(1), day(1), {0, 0}, false},
        {"timed base, later on its day", timed, at(2025, 1, 1, 12), day(2), {0, 0}, false},
        {"timed base, timed dates a night apart", timed, at(2025, 1, 5, 12), at(2025, 1, 6, 8),
         {4, 4}, true},
    };
    // With the 10:00 base, midnight on day 10 is 9 days 14 hours on, so delivery falls on index 9,
    // a return on day 13 falls on index 12, and the period is 9..11. 5 January 12:00 and 6 January
    // 08:00 are 4 days 2 hours and 4 days 22 hours on, both index 4, so that overnight rental is
    // the single day 4.
    for (const auto& c : cases) {
        EXPECT_EQ(rentalPeriod(c.base, c.delivery, c.returnDate), c.period) << c.name;
        // Whenever reservedPeriod gives a value it must equal rentalPeriod's, so the two never
        // disagree on the days they name.
        const auto reserved = reservedPeriod(c.base, c.delivery, c.returnDate);
        EXPECT_EQ(reserved.has_value(), c.reserved) << c.name;
        if (reserved) {
            EXPECT_EQ(*reserved, c.period) << c.name;
        }
    }
    // A null base or a null delivery date gives no reserved period.
    EXPECT_FALSE(reservedPeriod(QDateTime(), day(10), day(12)));
    EXPECT_FALSE(reservedPeriod(base, QDateTime(), day(12)));
}

TEST(ForecastRules, DayColumnsComeFromCheckedDays)
{
    // Day columns are the letter a plus the day number, a1 through a365. Day 0 and day 366 throw
    // std::out_of_range, so a column name is only built from a day inside the table.
    EXPECT_EQ(forecastDayColumn(1), QStringLiteral("a1"));
    EXPECT_EQ(forecastDayColumn(365), QStringLiteral("a365"));
    EXPECT_THROW(forecastDayColumn(0), std::out_of_range);
    EXPECT_THROW(forecastDayColumn(366), std::out_of_range);
}

TEST(ForecastRules, WhatOccupiesAvailability)
{
    // A text no status stores occupies, as an order does: " 8" is no credit
    // note to any statement (status IN ('6', '8')).
    for (const char* status : {"0", "1", "2", "3", "4", "5", "", " 3 ", " 8"})
        EXPECT_TRUE(statusOccupiesForecast(QString::fromLatin1(status))) << status;
    // Only 6 and 8 free stock. The status with a space after the 8 still frees stock while the one
    // with a space before it does not, so trailing spaces are ignored but leading ones are not.
    for (const char* status : {"6", "8", "8 "})
        EXPECT_FALSE(statusOccupiesForecast(QString::fromLatin1(status))) << status;
    // Every type outside 1, 8, 9, 10, 30 and 31 occupies, including empty text and an unknown
    // 1234. Unlike the statuses, a 1 with a leading space still counts as a sale type.
    for (const char* type : {"0", "2", "3", "7", "19", "1234", ""})
        EXPECT_TRUE(lineTypeOccupiesForecast(QString::fromLatin1(type))) << type;
    // A sale line lowers the stock, and the whole row with it: over its
    // period it reserves nothing more.
    for (const char* type : {"1", " 1", "8", "9", "10", "30", "31"})
        EXPECT_FALSE(lineTypeOccupiesForecast(QString::fromLatin1(type))) << type;
}

TEST(ForecastRules, NewBasesStartAtMidnight)
{
    // forecastBaseBefore steps back the given number of days and lands on midnight: 1 June less 14
    // days is 18 May, and less 10 days is 22 May.
    EXPECT_EQ(forecastBaseBefore(QDate(2025, 6, 1), 14), at(2025, 5, 18));
    EXPECT_EQ(forecastBaseBefore(QDate(2025, 6, 1), 10), at(2025, 5, 22));
}

// Three item rows whose a1, a10 to a13, a99, a100 and a365 hold 10. The stock test later treats
// every other day column as 0. One item number holds an apostrophe, so the quoting of item numbers
// is exercised.
class ForecastRowChanges : public ForecastTest {
protected:
    void SetUp() override
    {
        // Item numbers are bound as values, so the apostrophe needs no escaping in the set-up
        // itself.
        for (const char* item : {"A", "B", "O'Brien"}) {
            db().exec(QStringLiteral("INSERT INTO forcast (vnr) VALUES (?)"),
                      {QString::fromLatin1(item)});
        }
        db().exec(QStringLiteral("UPDATE forcast SET a10 = 10, a11 = 10, a12 = 10, a13 = 10, "
                                 "a99 = 10, a100 = 10, a1 = 10, a365 = 10"));
    }
};

TEST_F(ForecastRowChanges, ReserveAndGiveBackChangeOnlyThePeriod)
{
    // Inside an action's transaction: one statement serves every item.
    Transaction transaction(db());
    // Reserving subtracts over the period's days. Row A ends at 6.5 on days 10 to 12 because both
    // A (2) and the lower-case a (1.5) reach it: 10 - 2 - 1.5. Item numbers are therefore matched
    // without regard to case, while A-a and Z match no row and change nothing.
    reserveForecast(db(), {10, 12},
                    {{QStringLiteral("A"), 2}, {QStringLiteral("a"), 1.5},
                     {QStringLiteral("A-a"), 4}, {QStringLiteral("Z"), 4},
                     {QStringLiteral("O'Brien"), 1}});
    transaction.commit();
    // expectedRow lists day ranges with their values. Days 1, 13, 99, 100 and 365 keep 10; only
    // days 10 to 12 moved.
    EXPECT_EQ(row(QStringLiteral("A")), expectedRow(0, {{1, 1, 10}, {10, 12, 6.5}, {13, 13, 10},
                                                        {99, 100, 10}, {365, 365, 10}}));
    // Index 11 is day 12: 10 less the 1 reserved.
    EXPECT_EQ(row(QStringLiteral("O'Brien"))[11], 9);
    EXPECT_EQ(row(QStringLiteral("B"))[10], 10);
    EXPECT_EQ(rowCount(), 3) << "item numbers without a row get none";

    // Outside one, the same.
    giveBackForecast(db(), {10, 12}, {{QStringLiteral("A"), 3.5}, {QStringLiteral("O'Brien"), 1}});
    // Giving back adds. A's day 10 (index 9) returns from 6.5 to 10 with the 3.5 given back, and
    // day 13 (index 12), outside the period, stays 10.
    EXPECT_EQ(row(QStringLiteral("A"))[9], 10);
    EXPECT_EQ(row(QStringLiteral("A"))[12], 10);
    EXPECT_EQ(row(QStringLiteral("O'Brien"))[11], 10);

    // A period whose first day comes after its last is empty and leaves every day as it was.
    reserveForecast(db(), {12, 11}, {{QStringLiteral("A"), 5}});
    EXPECT_EQ(row(QStringLiteral("A"))[10], 10) << "an empty period changes nothing";
    // A period reaching day 0 or day 366 is refused with std::invalid_argument, for reserving and
    // giving back alike.
    EXPECT_THROW(reserveForecast(db(), {0, 3}, {{QStringLiteral("A"), 1}}), std::invalid_argument);
    EXPECT_THROW(giveBackForecast(db(), {360, 366}, {{QStringLiteral("A"), 1}}),
                 std::invalid_argument);
}

// Several moves in one statement change each day as the moves one after the
// other would: an edit gives back the old period, reserves the new one and
// sells over the whole year.
TEST_F(ForecastRowChanges, MovesAtOnceEqualMovesOneAfterTheOther)
{
    // An edit as moves: give back the old period, reserve the new one, reserve across days 1 to
    // ForecastDays, and a fourth move with the empty period 20..19, which must add nothing in a
    // batch either.
    const QList<ForecastMove> moves{
        {{10, 12}, {{QStringLiteral("A"), 2}, {QStringLiteral("B"), 1}}, ForecastDirection::GiveBack},
        {{11, 13}, {{QStringLiteral("A"), 3.25}, {QStringLiteral("a"), 1}, {QStringLiteral("O'Brien"), 2}},
         ForecastDirection::Reserve},
        {{1, ForecastDays}, {{QStringLiteral("B"), 0.5}, {QStringLiteral("Z"), 9}}, ForecastDirection::Reserve},
        {{20, 19}, {{QStringLiteral("A"), 100}}, ForecastDirection::Reserve}};
    // Rows after the three single calls, read inside a transaction that is never committed. The
    // table is therefore back at the set-up for the batched call.
    std::map<QString, std::vector<double>> oneAfterTheOther;
    {
        Transaction transaction(db());
        giveBackForecast(db(), moves[0].period, moves[0].quantities);
        reserveForecast(db(), moves[1].period, moves[1].quantities);
        reserveForecast(db(), moves[2].period, moves[2].quantities);
        for (const char* item : {"A", "B", "O'Brien"})
            oneAfterTheOther[QString::fromLatin1(item)] = row(QString::fromLatin1(item));
    } // rolled back
    {
        Transaction transaction(db());
        // The batched call applies all four moves in one statement. Its rows must equal the ones
        // recorded above.
        moveForecast(db(), moves);
        transaction.commit();
    }
    for (const auto& [item, days] : oneAfterTheOther)
        EXPECT_EQ(row(item), days) << item.toStdString();
    // Index 10 is day 11, inside both the given-back 10..12 and the reserved 11..13: 10 + 2 -
    // (3.25 + 1), with the lower-case a again reaching row A.
    EXPECT_EQ(row(QStringLiteral("A"))[10], 10 + 2 - 4.25);
    EXPECT_EQ(rowCount(), 3);
    // One period outside the table anywhere in a batch makes the whole call throw.
    EXPECT_THROW(moveForecast(db(), {{{0, 3}, {{QStringLiteral("A"), 1}}, ForecastDirection::Reserve}}),
                 std::invalid_argument);
}

// Item numbers reach the server as they are spelt, whatever characters they
// hold, and amounts keep every digit.
TEST_F(ForecastRowChanges, ItemNumbersAndAmountsArriveUnchanged)
{
    // The number holds a double quote, a backslash, brackets, a tab and non-ASCII letters. Any
    // escaping or pattern matching applied to item numbers would show up here.
    const QString odd = QStringLiteral("Ø\"1\\2 [x]\t\u00e6");
    db().exec(QStringLiteral("INSERT INTO forcast (vnr, a50) VALUES (?, 10)"), {odd});
    const QList<ForecastMove> moves{
        {{50, 50}, {{odd, 0.1}, {QStringLiteral("A"), 1e-7}}, ForecastDirection::Reserve},
        {{1, ForecastDays}, {{odd, 1.0 / 3}}, ForecastDirection::GiveBack}};
    moveForecast(db(), moves);
    // These are exact double comparisons. Day 50 is 10 - 0.1 + 1/3, so the amounts reach the
    // server without rounding. Index 0 is a day that held 0 and received only the year-long
    // give-back.
    EXPECT_EQ(row(odd)[49], 10 - 0.1 + 1.0 / 3);
    EXPECT_EQ(row(odd)[0], 1.0 / 3);
    // A had nothing on day 50, so the tiny reservation leaves exactly -1e-7.
    EXPECT_EQ(row(QStringLiteral("A"))[49], -1e-7);
}

TEST_F(ForecastRowChanges, ARefusedChangeFailsWithTheServersTextAndRollsBack)
{
    // The constraint lets the server refuse B's 500 on day 11, since 10 - 500 is below -100, while
    // A's 1 alone would pass.
    db().exec(QStringLiteral("ALTER TABLE forcast ADD CONSTRAINT forcast_test_floor CHECK (a11 > -100)"));
    try {
        Transaction transaction(db());
        reserveForecast(db(), {10, 12}, {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 500}});
        transaction.commit();
        FAIL() << "the server's refusal must end the action";
    } catch (const DbError& error) {
        // DbError carries both a user-facing message with a fixed prefix and the server's own
        // text, which here names the constraint.
        EXPECT_TRUE(error.userMessage().startsWith(QStringLiteral("Databasefejl: ")));
        EXPECT_TRUE(error.serverText().contains(QStringLiteral("forcast_test_floor")))
            << error.serverText().toStdString();
    }
    // A's reservation came in the same statement and transaction as B's, so it is undone too: both
    // rows still hold 10 on day 11.
    EXPECT_EQ(row(QStringLiteral("A"))[10], 10);
    EXPECT_EQ(row(QStringLiteral("B"))[10], 10);
}

// The cases share the rows and run in order. A is raised by 4 to 14, and the later no-change case
// on A still expects 14 because of that first case.
TEST_F(ForecastRowChanges, StockChangeMovesEveryDayOfTheRow)
{
    struct Case {
        const char* name;
        bool inTransaction; // the action's transaction: one prepared statement
        const char* item;
        double delta;
        double expected; // every day that held 10
    };
    const Case cases[] = {
        {"stock raised, alone", false, "A", 4, 14},
        {"stock lowered in a transaction", true, "B", -3, 7},
        {"part units, item number with a quote", true, "O'Brien", -0.5, 9.5},
        {"no change", false, "A", 0, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An optional Transaction lets the same body run both with and without an open
        // transaction.
        std::optional<Transaction> transaction;
        if (c.inTransaction)
            transaction.emplace(db());
        shiftForecastStock(db(), QString::fromUtf8(c.item), c.delta);
        if (transaction)
            transaction->commit();
        const auto days = row(QString::fromUtf8(c.item));
        // shiftForecastStock moves all ForecastDays columns, not only the ones the set-up filled.
        // A day that held 0 ends at expected - 10, which is 4 for A after the raise.
        ASSERT_EQ(days.size(), size_t(ForecastDays));
        // The set-up put 10 on a1, a10 ... a13, a99, a100, a365 and 0 elsewhere.
        const std::set<int> ten{1, 10, 11, 12, 13, 99, 100, 365};
        for (int day = 1; day <= ForecastDays; ++day)
            ASSERT_EQ(days[day - 1], (ten.count(day) ? c.expected : c.expected - 10))
                << "a" << day;
    }
    // Shifting the stock of an item without a row creates no row.
    shiftForecastStock(db(), QStringLiteral("Z"), 4);
    EXPECT_EQ(rowCount(), 3) << "an item without a row gets none";
}

TEST_F(ForecastTest, NewItemRowHoldsStockLessWhatSavedOrdersReserve)
{
    addForecastItemRow(db(), QStringLiteral("N"), 8);
    // While no forecast base is stored, addForecastItemRow writes nothing.
    EXPECT_EQ(rowCount(), 0) << "no forecast built yet: the first build counts the item";

    const QDateTime base = at(2025, 1, 1);
    setBase(base);
    addItem(QStringLiteral("N"), 8);
    // Order 1001 is delivered on day 10 and returned on day 12, so its lines occupy days 10 and
    // 11.
    addOrder(QStringLiteral("1001"), QStringLiteral("0"), base.addDays(10), base.addDays(12));
    // The lower-case n is meant to reach item N, by the same case-blind matching as the row
    // updates.
    addLine(QStringLiteral("1001"), QStringLiteral("n"), QStringLiteral("3"));
    addLine(QStringLiteral("1001"), QStringLiteral("N-a"), QStringLiteral("0"), QStringLiteral("30"));
    // A row left behind by a deleted item with the same number.
    db().exec(QStringLiteral("INSERT INTO forcast (vnr, a10) VALUES ('N', -40)"));

    // With a base stored, the row left behind is replaced rather than added to. One row remains,
    // its -40 on day 10 is gone, and it starts from the stock of 8.
    addForecastItemRow(db(), QStringLiteral("N"), 8);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(row(QStringLiteral("N")), expectedRow(8, {{10, 11, -3}}));

    // An item with no order lines gets its stock on every day.
    addForecastItemRow(db(), QStringLiteral("M"), 2);
    EXPECT_EQ(row(QStringLiteral("M")), expectedRow(2));
}

TEST_F(ForecastTest, BaseDateRoundTripsExactly)
{
    // Without a stored base the result is empty.
    EXPECT_FALSE(loadForecastBase(db()));
    const QDateTime base = at(2025, 5, 18, 10, 30);
    setBase(base);
    // A base with a time of day reads back equal, minutes included.
    EXPECT_EQ(loadForecastBase(db()), base);
    Transaction transaction(db());
    // The shared-lock read is made inside a transaction here and returns the same value.
    EXPECT_EQ(loadForecastBase(db(), ForecastBaseLock::Share), base);
    transaction.commit();
}

// Both threads reserve on the same row at once, and every reservation must count: days 10 and 12
// end at 500 - 40 × (1 + 2) = 380.
TEST_F(ForecastTest, TwoWorkstationsReservingTheSameItemBothTakeEffect)
{
    db().exec(QStringLiteral("INSERT INTO forcast (vnr, a10, a11, a12) VALUES ('A', 500, 500, 500)"));
    constexpr int perWorkstation = 40;
    // The latch lets both threads go only once each has opened its connection, so their loops
    // overlap.
    std::latch start(2);
    auto workstation = [&](double quantity) {
        // Each thread opens its own connection from the test database's configuration.
        Database own(testDb_.config());
        own.open();
        start.arrive_and_wait();
        // Each reservation commits in its own transaction, giving 40 interleaved commits per
        // thread.
        for (int i = 0; i < perWorkstation; ++i) {
            Transaction transaction(own);
            reserveForecast(own, {10, 12}, {{QStringLiteral("A"), quantity}});
            transaction.commit();
        }
    };
    std::thread first(workstation, 1.0);
    std::thread second(workstation, 2.0);
    first.join();
    second.join();
    const auto a = row(QStringLiteral("A"));
    EXPECT_EQ(a[9], 500 - perWorkstation * 3);
    EXPECT_EQ(a[11], 500 - perWorkstation * 3);
}

} // namespace
} // namespace vardolin::test
