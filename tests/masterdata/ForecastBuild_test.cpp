/*
 * Exercises the forecast build against a test database. Each test seeds items (vare), orders
 * (mainordre) and order lines (ordre) through the ForecastTest helpers. It then runs
 * buildForecast, firstForecastBuild, or the lower-level rebuildForecastTable and line readers, and
 * reads back the forcast table and the base stored in setup. Day n of the window is the base plus
 * n days. An order delivered on day d and returned on day r lowers the columns from d to the day
 * before r, or day d alone when both fall on one day, so expectedRow(stock, changes) states a
 * whole row. Several tests use extra connections or threads to check what other workstations see
 * and how concurrent saves and builds interleave with a rebuild.
 */
#include "masterdata/ForecastBuild.h"

#include "ForecastFixture.h"
#include "masterdata/ForecastLines.h"
#include "support/FirstBuildsAtOnce.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

namespace vardolin::test {
namespace {

// Fixed "today" passed to buildForecast and firstForecastBuild; the two bases below follow from
// it, so the stored base can be checked exactly.
const QDate today(2025, 6, 1);
const QDateTime rebuildBase(QDate(2025, 5, 18), QTime(0, 0)); // today less 14 days
const QDateTime firstBase(QDate(2025, 5, 22), QTime(0, 0));   // today less 10 days

class ForecastBuildTest : public ForecastTest {
protected:
    // Day n of a rebuild window, so an order delivered at day(10) starts its reservation in column
    // a10.
    QDateTime day(int n) const { return rebuildBase.addDays(n); }

    // Read raw, so a test can tell a NULL base (no build yet) from a set one.
    QVariant storedBase() { return db().scalar(QStringLiteral("SELECT forcast FROM setup")); }

    // An old table and base date that a failed or declined build must leave alone.
    void putOldTable()
    {
        // A base unlike rebuildBase and firstBase, so any base a build writes shows up in
        // expectOldTable.
        setBase(QDateTime(QDate(2024, 1, 1), QTime(9, 15)));
        // Only a1 and a365 are set; expectOldTable checks those two ends to prove the row survived
        // unchanged.
        db().exec(QStringLiteral("INSERT INTO forcast (vnr, a1, a365) VALUES ('OLD', 1, 365)"));
    }
    void expectOldTable()
    {
        EXPECT_EQ(storedBase().toDateTime(), QDateTime(QDate(2024, 1, 1), QTime(9, 15)));
        EXPECT_EQ(rowCount(), 1);
        const auto old = row(QStringLiteral("OLD"));
        // ASSERT rather than EXPECT, so the indexing below never runs on a short or empty row.
        ASSERT_EQ(old.size(), size_t(ForecastDays));
        EXPECT_EQ(old[0], 1);
        EXPECT_EQ(old[364], 365);
    }

    void addItems(int count, const QString& failing = {})
    {
        // With a failing name, item number count - 20 takes it (item 680 of 700, stock 680), so
        // the refused row comes well into the write, after earlier rows have gone to the server.
        for (int i = 1; i <= count; ++i)
            addItem(i == count - 20 && !failing.isEmpty() ? failing : QStringLiteral("I%1").arg(i), i);
    }

    // The whole table as stored, in ID order.
    struct StoredRow {
        qint64 id = 0;
        QVariant number;
        std::vector<double> days;
        // NULL and an empty number both give an empty toString, so null-ness is compared
        // separately; the day values compare with exact double equality, to the last bit.
        friend bool operator==(const StoredRow& a, const StoredRow& b)
        {
            return a.id == b.id && a.number.isNull() == b.number.isNull()
                   && a.number.toString() == b.number.toString() && a.days == b.days;
        }
    };
    std::vector<StoredRow> table()
    {
        // ID comes first so comparisons include the row IDs a build assigns, followed by vnr and
        // every day column in order.
        QStringList columns{QStringLiteral("ID"), QStringLiteral("vnr")};
        for (int day = 1; day <= ForecastDays; ++day)
            columns << forecastDayColumn(day);
        QSqlQuery query = db().exec(
            QStringLiteral("SELECT %1 FROM forcast ORDER BY ID").arg(columns.join(QStringLiteral(", "))));
        std::vector<StoredRow> rows;
        while (query.next()) {
            // The number is kept as a QVariant so a NULL vnr stays distinct from an empty one.
            StoredRow stored{query.value(0).toLongLong(), query.value(1), {}};
            for (int day = 1; day <= ForecastDays; ++day)
                stored.days.push_back(query.value(1 + day).toDouble());
            rows.push_back(std::move(stored));
        }
        return rows;
    }
};

TEST_F(ForecastBuildTest, RebuildCountsOrdersAndQuotesInsideTheWindow)
{
    // Five items at stock 10; IDLE gets no lines, so its row must stay flat at 10.
    for (const char* item : {"A", "B", "C", "O'Brien", "IDLE"})
        addItem(QString::fromUtf8(item), 10);
    // The OLD row must be gone afterwards, and the new rows' IDs restart at 1, as checked below.
    putOldTable();

    // An order delivered on day 10 and returned on day 13, with a text line, a
    // decimal-comma quantity and an item number in other letter case.
    addOrder("1", "0", day(10), day(13));
    addLine("1", "A", "2");
    // The two text lines, types 30 and 31, reserve nothing, even A-b with quantity 1.
    addLine("1", "A-a", "0", "30");
    addLine("1", "A-b", "1", "31");
    // Decimal comma: 1,5 counts as 1.5, and it lands on B because item numbers match regardless of
    // letter case.
    addLine("1", "b", "1,5");
    // Delivered and returned on day 20, invoiced.
    addOrder("2", "3", day(20), day(20));
    // Same-day delivery and return still occupies the delivery day: A loses 1 on day 20 only.
    addLine("2", "A", "1");
    // A quote and an e-mailed quote occupy like orders.
    addOrder("3", "2", day(30), day(32));
    // Day 30 to day 32 occupies a30 and a31; the return day itself stays free.
    addLine("3", "A", "4");
    addOrder("4", "5", day(40), day(41));
    addLine("4", "B", "1");
    // Credit notes never do.
    addOrder("5", "6", day(50), day(52));
    // Statuses 6 and 8 cover days 50 to 51, which stay untouched in A's expected row.
    addLine("5", "A", "3");
    addOrder("6", "8", day(50), day(52));
    addLine("6", "A", "3");
    // Returned on day 367 (last day 366): nothing, not even days 360 to 365.
    addOrder("7", "0", day(360), day(367));
    addLine("7", "A", "1");
    // Last day 365: reserved.
    addOrder("8", "1", day(359), day(366));
    addLine("8", "B", "1");
    // Delivered on the base day, and before it: not counted.
    addOrder("9", "0", day(0).addSecs(3600 * 8), day(3));
    addLine("9", "A", "5");
    // Delivered before the base: excluded, although it would cover days 1 to 4.
    addOrder("10", "4", day(-3), day(5));
    addLine("10", "A", "5");
    // An item number with a quote in it.
    addOrder("11", "0", day(5), day(6));
    // The apostrophe must survive the build's quoting; O'Brien loses 2 on a5 only.
    addLine("11", "O'Brien", "2");
    // A package of C (head) holding 3 of A, ordered twice: the member line
    // carries 6; the head reserves nothing even though an item is called C.
    addOrder("12", "0", day(60), day(62));
    // Only the member line's 6 shows, on A for days 60 and 61; the head's 2 reaches neither C nor
    // A.
    addLine("12", "C", "2", "8");
    addLine("12", "A", "6", "19");
    // The driving line and a group heading occupy nothing.
    addLine("12", "99999999", "1", "9");
    addLine("12", "A", "7", "10");

    ScriptedPrompter prompter;
    // A single yes answers the only question; any second prompt would be an error or a closing
    // message, both ruled out below.
    prompter.answer({true});
    std::vector<std::pair<int, int>> progress;
    ASSERT_TRUE(buildForecast(db(), prompter,
                              [&](int done, int total) { progress.emplace_back(done, total); }, today));
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 0);
    EXPECT_EQ(prompter.shown().size(), 1) << "no message at the end";

    // The stored base is today less 14 days.
    EXPECT_EQ(storedBase().toDateTime(), rebuildBase);
    EXPECT_EQ(rowCount(), 5);
    EXPECT_EQ(rowCount(QStringLiteral("vnr = 'OLD'")), 0);
    // Rows follow the items' order with IDs renumbered from 1, so the deleted old row leaves no
    // gap.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GROUP_CONCAT(vnr ORDER BY ID) FROM forcast")).toString(),
              QStringLiteral("A,B,C,O'Brien,IDLE"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GROUP_CONCAT(ID ORDER BY ID) FROM forcast")).toString(),
              QStringLiteral("1,2,3,4,5"));

    // A: order 1 (2 on days 10 to 12), order 2 (1 on day 20), the quote (4 on days 30 and 31) and
    // the package member (6 on days 60 and 61).
    EXPECT_EQ(row("A"), expectedRow(10, {{10, 12, -2}, {20, 20, -1}, {30, 31, -4}, {60, 61, -6}}));
    // B: 1.5 from line "b", 1 from the status 5 order, and 1 from order 8 up to a365.
    EXPECT_EQ(row("B"), expectedRow(10, {{10, 12, -1.5}, {40, 40, -1}, {359, 365, -1}}));
    // C appears only as the package head, so it reserves nothing.
    EXPECT_EQ(row("C"), expectedRow(10));
    EXPECT_EQ(row("O'Brien"), expectedRow(10, {{5, 5, -2}}));
    EXPECT_EQ(row("IDLE"), expectedRow(10));

    ASSERT_FALSE(progress.empty());
    // Progress starts at (0, 5) before any row is written and ends at (5, 5), five being the item
    // count.
    EXPECT_EQ(progress.front(), std::make_pair(0, 5));
    EXPECT_EQ(progress.back(), std::make_pair(5, 5));
}

TEST_F(ForecastBuildTest, WhatEachKindOfLineReservesInTheRebuild)
{
    struct Line {
        const char* type;
        const char* quantity;
    };
    struct Case {
        const char* name;
        const char* status;
        std::vector<Line> lines; // all of the case's own item, stock 10
        std::vector<Change> expected;
    };
    // Every order runs from day 10 to day 13: it occupies a10 ... a12.
    const std::vector<Case> cases = {
        {"rental line on an order", "0", {{"0", "3"}}, {{10, 12, -3}}},
        {"sale line on an order: the lowered stock counts it", "0", {{"1", "3"}}, {}},
        {"sale line on an invoiced order", "3", {{"1", "3"}}, {}},
        {"sale and rental of one item on one order", "1", {{"1", "3"}, {"0", "2"}}, {{10, 12, -2}}},
        {"rental line on a quote", "2", {{"0", "4"}}, {{10, 12, -4}}},
        {"rental line on an e-mailed quote", "5", {{"0", "1"}}, {{10, 12, -1}}},
        {"sale line on a quote", "2", {{"1", "4"}}, {}},
        {"rental line on a credit note", "6", {{"0", "3"}}, {}},
        {"rental line on a numbered credit note", "8", {{"0", "3"}}, {}},
        {"sale line on a credit note", "8", {{"1", "3"}}, {}},
        {"package member: per package times packages", "0", {{"19", "6"}}, {{10, 12, -6}}},
        {"package head", "0", {{"8", "2"}}, {}},
        {"another line type occupies like a rental", "0", {{"2", "1"}}, {{10, 12, -1}}},
        {"decimal-comma quantity", "0", {{"0", "1,5"}}, {{10, 12, -1.5}}},
        {"text line", "0", {{"30", "1"}}, {}},
    };
    // Each case gets its own item K<i> and order 500 + i, so cases cannot touch one another's
    // rows.
    for (size_t i = 0; i < cases.size(); ++i) {
        const QString item = QStringLiteral("K%1").arg(i);
        const QString order = QString::number(500 + i);
        addItem(item, 10);
        addOrder(order, QString::fromLatin1(cases[i].status), day(10), day(13));
        for (const Line& line : cases[i].lines)
            addLine(order, item, QString::fromLatin1(line.quantity), QString::fromLatin1(line.type));
    }

    // Builds directly on rebuildBase with no question and no base derived from today, so day(10)
    // lands in a10.
    rebuildForecastTable(db(), rebuildBase);

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Built like expectedRow: 10 everywhere, then each change added over its day range.
        std::vector<double> expected(ForecastDays, 10);
        for (const Change& change : cases[i].expected)
            for (int d = change.first; d <= change.last; ++d)
                expected[d - 1] += change.delta;
        EXPECT_EQ(row(QStringLiteral("K%1").arg(i)), expected);
    }
}

TEST_F(ForecastBuildTest, LineItemNumbersNameItemsAsTheServerComparesThem)
{
    struct Case {
        const char* name;
        std::vector<const char*> items;  // item numbers, stock 10 each
        const char* line;                // the line's item number; null for NULL
        std::vector<double> reserved;    // a10 afterwards, item by item
    };
    const std::vector<Case> cases = {
        {"spelt exactly", {"EXACT"}, "EXACT", {8}},
        {"other letter case", {"CASE"}, "case", {8}},
        {"trailing spaces", {"PAD"}, "PAD  ", {8}},
        {"two items that compare equal, named by one's spelling", {"DUP", "dup"}, "DUP", {8, 8}},
        {"two items that compare equal, named by neither's spelling", {"TWO", "two "}, "Two", {8, 8}},
        {"Å is not A", {"Å1"}, "A1", {10}},
        {"aa is not å", {"Å2"}, "aa2", {10}},
        {"Ø is not O", {"Ø3"}, "O3", {10}},
        {"no item of that number", {"KEPT"}, "GONE", {10}},
        {"no item number", {"NONE"}, nullptr, {10}},
    };
    // One order from day 10 to day 11 carries every case's line at quantity 2, so a matched item's
    // a10 goes from 10 to 8.
    addOrder("1", "0", day(10), day(11));
    for (const Case& c : cases) {
        for (const char* item : c.items)
            addItem(QString::fromUtf8(item), 10);
        // A direct insert instead of addLine, so vnr can be bound as a NULL string; vnavn stays
        // unset.
        db().exec(QStringLiteral("INSERT INTO ordre (ordrenr, vnr, antal, varetype) VALUES ('1', ?, '2', '0')"),
                  {c.line ? QVariant(QString::fromUtf8(c.line)) : QVariant(QMetaType(QMetaType::QString))});
    }

    rebuildForecastTable(db(), rebuildBase);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.items.size(); ++i) {
            // BINARY compares byte for byte, so DUP and dup, or TWO and "two ", are read back as
            // separate rows.
            const double a10 = db().scalar(QStringLiteral("SELECT a10 FROM forcast WHERE BINARY vnr = ?"),
                                           {QString::fromUtf8(c.items[i])})
                                   .toDouble();
            // Where two items compare equal to the line, both are reserved, 8 and 8, not just one
            // of them.
            EXPECT_EQ(a10, c.reserved[i]) << c.items[i];
        }
    }
    EXPECT_EQ(rowCount(QStringLiteral("vnr = 'GONE'")), 0) << "a line makes no row";
}

// The rebuild reads the saved lines on several connections, each a share of
// the window's delivery times: an order delivered at any time of the window,
// also right where one share ends and the next begins, counts exactly once.
TEST_F(ForecastBuildTest, EveryDeliveryTimeCountsOnceWhicheverConnectionReadsIt)
{
    addItem("T", 100000);
    // Deliveries every 15 minutes over the whole window, and around it.
    db().exec(QStringLiteral(
                  "INSERT INTO mainordre (ordrenr, status, DeliveryDate, ReturnDate) "
                  "SELECT 10000 + seq, '0', ? + INTERVAL seq * 15 MINUTE, "
                  "? + INTERVAL seq * 15 MINUTE + INTERVAL 1 DAY FROM seq_0_to_%1")
                  .arg(4 * 24 * (ForecastDays + 4)),
              {rebuildBase.addDays(-1), rebuildBase.addDays(-1)});
    // Every order gets one rental line of T, quantity 1.
    db().exec(QStringLiteral("INSERT INTO ordre (ordrenr, vnr, antal, varetype) "
                             "SELECT ordrenr, 'T', '1', '0' FROM mainordre"));

    // Connections may return lines in any order, so both results are sorted on every compared
    // field first.
    auto sorted = [](std::vector<forecastdetail::ReservingLine> lines) {
        std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
            return std::tie(a.period.first, a.period.last, a.itemId, a.quantity)
                   < std::tie(b.period.first, b.period.last, b.itemId, b.quantity);
        });
        return lines;
    };
    // The one-connection read is the reference; more than 4 * 24 * 360 = 34560 lines means most of
    // the window is covered.
    const auto oneConnection = sorted(forecastdetail::readReservingLines(db(), rebuildBase));
    ASSERT_GT(oneConnection.size(), size_t(4 * 24 * 360));
    for (const int connections : {2, 4, 7}) {
        SCOPED_TRACE(connections);
        // With 2, 4 or 7 connections, the lines must match the reference one for one; a delivery
        // read twice or missed changes the size or a field.
        const auto sideBySide = sorted(
            forecastdetail::readReservingLinesAtOnce(testDb_.config(), rebuildBase, connections));
        ASSERT_EQ(sideBySide.size(), oneConnection.size());
        for (size_t i = 0; i < sideBySide.size(); ++i) {
            ASSERT_EQ(sideBySide[i].period, oneConnection[i].period) << i;
            ASSERT_EQ(sideBySide[i].itemId, oneConnection[i].itemId) << i;
            ASSERT_EQ(sideBySide[i].quantity, oneConnection[i].quantity) << i;
        }
    }

    // And the rebuild counts each of them once.
    rebuildForecastTable(db(), rebuildBase);
    // The expected row comes from the reference lines themselves, each subtracting 1 over its own
    // period.
    std::vector<double> expected(ForecastDays, 100000);
    for (const auto& line : oneConnection)
        for (int d = line.period.first; d <= line.period.last; ++d)
            expected[d - 1] -= 1;
    EXPECT_EQ(row("T"), expected);
}

// What the saves do to the forecast, line by line: a sale line lowers the
// stock and moves the whole row with it; a rental line reserves its period.
// After any of them the rows equal what a rebuild computes.
TEST_F(ForecastBuildTest, SavesWithSaleLinesLeaveTheRowsARebuildComputes)
{
    addItem("S", 10);
    addItem("R", 10);
    // Rows exist before the saves, so the saves adjust them instead of creating them.
    rebuildForecastTable(db(), rebuildBase);

    struct Saved {
        QString item;
        QString type;
        double quantity;
    };
    // Sign -1 saves the order (lines in, stock and forecast lowered); +1 deletes it and undoes
    // both, given the same lines.
    auto save = [&](const QString& order, const std::vector<Saved>& lines, int sign) {
        Transaction transaction(db());
        // The base is read under a share lock inside the save's transaction, and the period is
        // computed against it.
        const auto base = loadForecastBase(db(), ForecastBaseLock::Share);
        const auto period = reservedPeriod(*base, day(10), day(13));
        // Day 10 to day 13 lies in the window, so a period must exist.
        ASSERT_TRUE(period);
        if (sign < 0) {
            addOrder(order, "0", day(10), day(13));
            for (const Saved& line : lines)
                addLine(order, line.item, QString::number(line.quantity), line.type);
        } else {
            db().exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {order});
            db().exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr = ?"), {order});
        }
        // A sale line (type 1) changes vare's stock and moves the whole forecast row by the same
        // amount; occupying types reserve or give back only their period.
        for (const Saved& line : lines) {
            if (line.type == QStringLiteral("1")) {
                db().exec(QStringLiteral("UPDATE vare SET antal = antal + ? WHERE vnr = ?"),
                          {sign * line.quantity, line.item});
                shiftForecastStock(db(), line.item, sign * line.quantity);
            } else if (lineTypeOccupiesForecast(line.type)) {
                if (sign < 0)
                    reserveForecast(db(), *period, {{line.item, line.quantity}});
                else
                    giveBackForecast(db(), *period, {{line.item, line.quantity}});
            }
        }
        transaction.commit();
    };
    // Snapshot, rebuild, snapshot: the saves' adjustments must equal a fresh rebuild to the bit,
    // IDs included.
    auto expectRebuildAgrees = [&](const char* step) {
        SCOPED_TRACE(step);
        const auto saved = table();
        rebuildForecastTable(db(), rebuildBase);
        EXPECT_EQ(table(), saved);
    };

    save("1", {{"S", "1", 3}, {"R", "0", 2}}, -1);
    // Selling 3 of S leaves 7 on every day.
    EXPECT_EQ(row("S"), expectedRow(7)) << "sold: 3 fewer on every day, none reserved";
    EXPECT_EQ(row("R"), expectedRow(10, {{10, 12, -2}}));
    expectRebuildAgrees("after the save");

    // The second order swaps roles: S rents 4 from its 7, and R sells 1, leaving 9 with its
    // earlier 2 still reserved.
    save("2", {{"S", "0", 4}, {"R", "1", 1}}, -1);
    EXPECT_EQ(row("S"), expectedRow(7, {{10, 12, -4}}));
    EXPECT_EQ(row("R"), expectedRow(9, {{10, 12, -2}}));
    expectRebuildAgrees("after a second save, sale and rental swapped");

    // Deleting order 1 puts 3 back on S and returns R's 2 for days 10 to 12, leaving only order
    // 2's effects.
    save("1", {{"S", "1", 3}, {"R", "0", 2}}, +1);
    EXPECT_EQ(row("S"), expectedRow(10, {{10, 12, -4}}));
    EXPECT_EQ(row("R"), expectedRow(9));
    expectRebuildAgrees("after the first order is deleted");
}

TEST_F(ForecastBuildTest, StreamedRowsEqualInsertedRowsToTheLastBit)
{
    ASSERT_TRUE(forecastdetail::rowsCanStream(db()))
        << "the test server must take LOAD DATA LOCAL INFILE, or the comparison is void";

    // Item numbers the streamed file must escape, and enough items to fill
    // several parts of the stream.
    const QStringList awkward{
        QStringLiteral("O'Brien"),       QStringLiteral("back\\slash"), QStringLiteral("tab\there"),
        QStringLiteral("line\nbreak"),  QStringLiteral("cr\rhere"),     QStringLiteral("\\N"),
        QStringLiteral("Æblekasse Ø/å"), QStringLiteral(""),             QStringLiteral("  spaces  "),
        QStringLiteral("50 tegn 50 tegn 50 tegn 50 tegn 50 tegn 50 tegn 5"),
    };
    for (const QString& number : awkward)
        addItem(number, 7);
    // A NULL vnr comes right after the ten awkward numbers, at index 10 of the ID-ordered table.
    db().exec(QStringLiteral("INSERT INTO vare (vnr, vnavn, antal) VALUES (NULL, 'uden nummer', 3)"));
    // Another 1200 items, stock 0 to 39, to make the row count large.
    for (int i = 0; i < 1200; ++i)
        addItem(QStringLiteral("V%1").arg(i), i % 40);

    // Rentals over the whole window, quantities whose sums are not exact in
    // binary (0.1 + 0.2) and large ones.
    for (int n = 0; n < 400; ++n) {
        const QString order = QString::number(1000 + n);
        // Deliveries fall between day 1 and day 340 and returns at most 20 days later, so every
        // order stays inside the window; every 7th order is a quote.
        const int from = 1 + (n * 37) % 340;
        addOrder(order, n % 7 == 0 ? "2" : "0", day(from), day(from + 1 + n % 20));
        // 0,1 and 0.2 on the same item and period add up to a sum that is inexact in binary, which
        // both writing modes must store identically.
        addLine(order, QStringLiteral("V%1").arg((n * 13) % 1200), QStringLiteral("0,1"));
        addLine(order, QStringLiteral("V%1").arg((n * 13) % 1200), QStringLiteral("0.2"));
        addLine(order, QStringLiteral("V%1").arg((n * 29) % 1200), QString::number(1 + n % 9));
        // Every order also puts a large quantity on one awkward number, so each escaped number
        // carries reservations.
        addLine(order, awkward[n % awkward.size()], QStringLiteral("1000000,25"));
    }

    // The same data is written first with plain inserts and then streamed; each rebuild replaces
    // the table, so the snapshots compare row for row.
    rebuildForecastTable(db(), rebuildBase, {}, forecastdetail::RowWriting::Inserts);
    const auto inserted = table();
    rebuildForecastTable(db(), rebuildBase, {}, forecastdetail::RowWriting::Fastest);
    const auto streamed = table();

    // 10 awkward numbers + 1 NULL + 1200 = 1211 rows.
    ASSERT_EQ(inserted.size(), size_t(awkward.size() + 1 + 1200));
    ASSERT_EQ(streamed.size(), inserted.size());
    for (size_t i = 0; i < inserted.size(); ++i)
        ASSERT_EQ(streamed[i], inserted[i]) << "row ID " << inserted[i].id << " ("
                                            << inserted[i].number.toString().toStdString() << ")";
    EXPECT_TRUE(streamed[awkward.size()].number.isNull()) << "a NULL item number stays NULL";
    EXPECT_EQ(streamed[7].number, QVariant(QString())) << "an empty item number stays empty";
    EXPECT_EQ(streamed[5].number.toString(), QStringLiteral("\\N")) << "a number that looks like NULL";
}

TEST_F(ForecastBuildTest, FailureInTheMiddleOfTheWriteLeavesTheOldTableAndBase)
{
    enum class Failure { ProgressThrows, ServerRefusesARow };
    struct Case {
        const char* name;
        forecastdetail::RowWriting writing;
        Failure failure;
    };
    // Both writing modes, each with two kinds of failure: a progress callback that throws after
    // rows are written, or a CHECK constraint that makes the server refuse the REFUSED row.
    const Case cases[] = {
        {"streamed, given up half-way", forecastdetail::RowWriting::Fastest, Failure::ProgressThrows},
        {"streamed, a row refused", forecastdetail::RowWriting::Fastest, Failure::ServerRefusesARow},
        {"inserted, given up half-way", forecastdetail::RowWriting::Inserts, Failure::ProgressThrows},
        {"inserted, a row refused", forecastdetail::RowWriting::Inserts, Failure::ServerRefusesARow},
    };
    addItems(700, QStringLiteral("REFUSED"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's rebuilt rows before putting the old table back.
        db().exec(QStringLiteral("DELETE FROM forcast"));
        putOldTable();
        // The constraint is added after putOldTable; the OLD row passes it.
        if (c.failure == Failure::ServerRefusesARow)
            db().exec(QStringLiteral("ALTER TABLE forcast ADD CONSTRAINT forcast_test_refuse "
                                     "CHECK (vnr <> 'REFUSED')"));
        int reports = 0;
        try {
            forecastdetail::rebuildForecastTable(
                db(), rebuildBase,
                [&](int done, int) {
                    // done > 0 skips the starting report, so the throw comes on the second report
                    // after writing has begun.
                    if (c.failure == Failure::ProgressThrows && done > 0 && ++reports == 2)
                        throw DbError(DbError::Kind::Statement, QStringLiteral("Databasefejl: afbrudt"),
                                      QStringLiteral("afbrudt"), 0);
                },
                c.writing);
            ADD_FAILURE() << "the build must fail";
        } catch (const DbError& error) {
            if (c.failure == Failure::ProgressThrows)
                EXPECT_EQ(error.serverText(), QStringLiteral("afbrudt"));
            else
                EXPECT_TRUE(error.serverText().contains(QStringLiteral("forcast_test_refuse")))
                    << error.serverText().toStdString();
        }
        expectOldTable();
        // Dropped again, so the rebuild below and the next case run without it.
        if (c.failure == Failure::ServerRefusesARow)
            db().exec(QStringLiteral("ALTER TABLE forcast DROP CONSTRAINT forcast_test_refuse"));

        // The connection is whole afterwards: the next build on it succeeds.
        forecastdetail::rebuildForecastTable(db(), rebuildBase, {}, c.writing);
        EXPECT_EQ(rowCount(), 700);
        // The refused item is the 680th, stock 680, with no orders.
        EXPECT_EQ(row("REFUSED"), expectedRow(680));
    }
}

TEST_F(ForecastBuildTest, QuestionTextsAndAnswerNoChangesNothing)
{
    addItem("A", 3);
    putOldTable();
    ScriptedPrompter prompter;
    prompter.answer({false});
    // Answering no makes buildForecast return false after its one question, with nothing changed.
    EXPECT_FALSE(buildForecast(db(), prompter, {}, today));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].kind, ScriptedPrompter::Kind::Question);
    EXPECT_EQ(prompter.shown()[0].caption, QStringLiteral("Opret forcast"));
    EXPECT_EQ(prompter.shown()[0].text,
              QStringLiteral("Vil du oprette forcast nu?\nDette kan tage op til 30 min !!!"));
    expectOldTable();
}

TEST_F(ForecastBuildTest, WithoutItemsTheTableIsEmptiedAndTheBaseStillMoves)
{
    putOldTable();
    ScriptedPrompter prompter;
    prompter.answer({true});
    // With no items, a confirmed build still succeeds: the old rows go and the base moves to today
    // less 14 days.
    EXPECT_TRUE(buildForecast(db(), prompter, {}, today));
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(storedBase().toDateTime(), rebuildBase);
}

TEST_F(ForecastBuildTest, FailureHalfWayLeavesTheOldTableAndBase)
{
    addItems(400);
    putOldTable();
    ScriptedPrompter prompter;
    prompter.answer({true});
    int calls = 0;
    const bool built = buildForecast(
        db(), prompter,
        [&](int done, int) {
            if (++calls == 3) // two batches written
                throw DbError(DbError::Kind::Statement, QStringLiteral("Databasefejl: afbrudt"),
                              QStringLiteral("afbrudt"), 0);
            // done never exceeds the 400 items.
            EXPECT_LE(done, 400);
        },
        today);
    EXPECT_FALSE(built);
    // The failure is shown once as an error, and buildForecast returns false instead of throwing.
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
    expectOldTable();
}

TEST_F(ForecastBuildTest, RowTheServerRefusesLeavesTheOldTableAndBase)
{
    // The constraint is added before the items, so writing REFUSED (item 380 of 400) fails.
    db().exec(QStringLiteral(
        "ALTER TABLE forcast ADD CONSTRAINT forcast_test_refuse CHECK (vnr <> 'REFUSED')"));
    addItems(400, QStringLiteral("REFUSED"));
    putOldTable();
    ScriptedPrompter prompter;
    prompter.answer({true});
    EXPECT_FALSE(buildForecast(db(), prompter, {}, today));
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
    // The shown error carries the server's text, which names the constraint.
    EXPECT_TRUE(prompter.shown().back().text.contains(QStringLiteral("forcast_test_refuse")))
        << prompter.shown().back().text.toStdString();
    expectOldTable();
}

TEST_F(ForecastBuildTest, OtherWorkstationsSeeTheOldTableUntilTheCommit)
{
    addItems(400);
    putOldTable();
    // A second connection, standing for another workstation.
    auto other = testDb_.connect();
    ScriptedPrompter prompter;
    prompter.answer({true});
    int seenDuringBuild = -1;
    ASSERT_TRUE(buildForecast(
        db(), prompter,
        [&](int done, int) {
            // Read mid-build, once 300 of the 400 rows are written on the build's connection: it
            // must still see only the old row.
            if (done == 300)
                seenDuringBuild =
                    other->scalar(QStringLiteral("SELECT COUNT(*) FROM forcast")).toInt();
        },
        today));
    EXPECT_EQ(seenDuringBuild, 1);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM forcast")).toInt(), 400);
}

TEST_F(ForecastBuildTest, AnOrderSavedWhileTheRebuildRunsCountsOnceOnTheNewBase)
{
    addItem("A", 10);
    // The old base lies 5 days before the one the rebuild will store.
    setBase(rebuildBase.addDays(-5));
    db().exec(QStringLiteral("INSERT INTO forcast (vnr) VALUES ('A')"));

    // Another workstation saves an order once the rebuild has read the orders:
    // its lines go in, then it reads the base under the settings row's lock
    // (waiting for the rebuild) and reserves against the base it gets.
    std::atomic<bool> saved = false;
    // Runs on its own connection and transaction, as another workstation's save would.
    auto save = [&] {
        Database own(testDb_.config());
        own.open();
        Transaction transaction(own);
        own.exec(QStringLiteral("INSERT INTO mainordre (ordrenr, status, DeliveryDate, ReturnDate) "
                                "VALUES ('77', '0', ?, ?)"),
                 {day(10), day(13)});
        own.exec(QStringLiteral("INSERT INTO ordre (ordrenr, vnr, antal, varetype) "
                                "VALUES ('77', 'A', '2', '0')"));
        const auto base = loadForecastBase(own, ForecastBaseLock::Share);
        const auto period = reservedPeriod(*base, day(10), day(13));
        ASSERT_TRUE(period);
        reserveForecast(own, *period, {{QStringLiteral("A"), 2}});
        transaction.commit();
        saved = true;
    };
    std::thread other;
    ScriptedPrompter prompter;
    prompter.answer({true});
    const bool built = buildForecast(
        db(), prompter,
        [&](int done, int) {
            // At the first report the orders have been read; the save starts then, and 300 ms
            // gives it time to insert its lines and block on the base.
            if (done == 0 && !other.joinable()) {
                other = std::thread(save);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        },
        today);
    if (other.joinable())
        other.join();
    ASSERT_TRUE(built);
    ASSERT_TRUE(saved);
    // Counted once on the new base: -2 on days 10 to 12, whereas -4 would mean both the rebuild
    // and the save counted it.
    EXPECT_EQ(row("A"), expectedRow(10, {{10, 12, -2}}));
}

TEST_F(ForecastBuildTest, FirstBuildAsksOnlyOnAnEmptyTableAndCountsOpenOrders)
{
    addItem("A", 4);
    // Delivered at firstBase + 3 and returned at + 5, so it occupies a3 and a4.
    addOrder("1", "0", firstBase.addDays(3), firstBase.addDays(5));
    addLine("1", "A", "1");

    ScriptedPrompter prompter;
    prompter.answer({false});
    // Declining leaves the table empty and the base NULL.
    EXPECT_EQ(firstForecastBuild(db(), prompter, {}, today), FirstForecastBuild::Declined);
    EXPECT_TRUE(forecastTableEmpty(db()));
    EXPECT_TRUE(storedBase().isNull());

    prompter.clear();
    prompter.answer({true});
    // A yes builds on today less 10 days.
    EXPECT_EQ(firstForecastBuild(db(), prompter, {}, today), FirstForecastBuild::Built);
    EXPECT_EQ(prompter.shown()[0].caption, QStringLiteral("Opret forcast"));
    EXPECT_EQ(storedBase().toDateTime(), firstBase);
    EXPECT_EQ(row("A"), expectedRow(4, {{3, 4, -1}}));

    prompter.clear();
    // With rows present, there is no question and the result is NotNeeded.
    EXPECT_EQ(firstForecastBuild(db(), prompter, {}, today), FirstForecastBuild::NotNeeded);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ForecastBuildTest, TwoWorkstationsStartingOnAnEmptyTableBuildItOnce)
{
    addItems(200);
    // Two first builds start together on separate connections; the first result must be the build
    // and the second must find it done.
    const auto results = firstBuildsAtOnce(testDb_.config(), testDb_.config(), today);
    EXPECT_EQ(results[0], FirstForecastBuild::Built);
    EXPECT_EQ(results[1], FirstForecastBuild::BuiltElsewhere);
    // Built only once: 200 rows, not 400.
    EXPECT_EQ(rowCount(), 200);
}

} // namespace
} // namespace vardolin::test
