#include "masterdata/ForecastBuild.h"

#include "ForecastFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

namespace vardolin::test {
namespace {

const QDate today(2025, 6, 1);
const QDateTime rebuildBase(QDate(2025, 5, 18), QTime(0, 0)); // today less 14 days
const QDateTime firstBase(QDate(2025, 5, 22), QTime(0, 0));   // today less 10 days

class ForecastBuildTest : public ForecastTest {
protected:
    QDateTime day(int n) const { return rebuildBase.addDays(n); }

    QVariant storedBase() { return db().scalar(QStringLiteral("SELECT forcast FROM setup")); }

    // An old table and base date that a failed or declined build must leave alone.
    void putOldTable()
    {
        setBase(QDateTime(QDate(2024, 1, 1), QTime(9, 15)));
        db().exec(QStringLiteral("INSERT INTO forcast (vnr, a1, a365) VALUES ('OLD', 1, 365)"));
    }
    void expectOldTable()
    {
        EXPECT_EQ(storedBase().toDateTime(), QDateTime(QDate(2024, 1, 1), QTime(9, 15)));
        EXPECT_EQ(rowCount(), 1);
        const auto old = row(QStringLiteral("OLD"));
        ASSERT_EQ(old.size(), size_t(ForecastDays));
        EXPECT_EQ(old[0], 1);
        EXPECT_EQ(old[364], 365);
    }

    void addItems(int count, const QString& failing = {})
    {
        for (int i = 1; i <= count; ++i)
            addItem(i == count - 20 && !failing.isEmpty() ? failing : QStringLiteral("I%1").arg(i), i);
    }
};

TEST_F(ForecastBuildTest, RebuildCountsOrdersAndQuotesInsideTheWindow)
{
    for (const char* item : {"A", "B", "C", "O'Brien", "IDLE"})
        addItem(QString::fromUtf8(item), 10);
    putOldTable();

    // An order delivered on day 10 and returned on day 13, with a text line, a
    // decimal-comma quantity and an item number in other letter case.
    addOrder("1", "0", day(10), day(13));
    addLine("1", "A", "2");
    addLine("1", "A-a", "0", "30");
    addLine("1", "A-b", "1", "31");
    addLine("1", "b", "1,5");
    // Delivered and returned on day 20, invoiced.
    addOrder("2", "3", day(20), day(20));
    addLine("2", "A", "1");
    // A quote and an e-mailed quote occupy like orders.
    addOrder("3", "2", day(30), day(32));
    addLine("3", "A", "4");
    addOrder("4", "5", day(40), day(41));
    addLine("4", "B", "1");
    // Credit notes never do.
    addOrder("5", "6", day(50), day(52));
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
    addOrder("10", "4", day(-3), day(5));
    addLine("10", "A", "5");
    // An item number with a quote in it.
    addOrder("11", "0", day(5), day(6));
    addLine("11", "O'Brien", "2");
    // A package of C (head) holding 3 of A, ordered twice: the member line
    // carries 6; the head reserves nothing even though an item is called C.
    addOrder("12", "0", day(60), day(62));
    addLine("12", "C", "2", "8");
    addLine("12", "A", "6", "19");
    // The driving line and a group heading occupy nothing.
    addLine("12", "99999999", "1", "9");
    addLine("12", "A", "7", "10");

    ScriptedPrompter prompter;
    prompter.answer({true});
    std::vector<std::pair<int, int>> progress;
    ASSERT_TRUE(buildForecast(db(), prompter,
                              [&](int done, int total) { progress.emplace_back(done, total); }, today));
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 0);
    EXPECT_EQ(prompter.shown().size(), 1) << "no message at the end";

    EXPECT_EQ(storedBase().toDateTime(), rebuildBase);
    EXPECT_EQ(rowCount(), 5);
    EXPECT_EQ(rowCount(QStringLiteral("vnr = 'OLD'")), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GROUP_CONCAT(vnr ORDER BY ID) FROM forcast")).toString(),
              QStringLiteral("A,B,C,O'Brien,IDLE"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GROUP_CONCAT(ID ORDER BY ID) FROM forcast")).toString(),
              QStringLiteral("1,2,3,4,5"));

    EXPECT_EQ(row("A"), expectedRow(10, {{10, 12, -2}, {20, 20, -1}, {30, 31, -4}, {60, 61, -6}}));
    EXPECT_EQ(row("B"), expectedRow(10, {{10, 12, -1.5}, {40, 40, -1}, {359, 365, -1}}));
    EXPECT_EQ(row("C"), expectedRow(10));
    EXPECT_EQ(row("O'Brien"), expectedRow(10, {{5, 5, -2}}));
    EXPECT_EQ(row("IDLE"), expectedRow(10));

    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), std::make_pair(0, 5));
    EXPECT_EQ(progress.back(), std::make_pair(5, 5));
}

TEST_F(ForecastBuildTest, QuestionTextsAndAnswerNoChangesNothing)
{
    addItem("A", 3);
    putOldTable();
    ScriptedPrompter prompter;
    prompter.answer({false});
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
            EXPECT_LE(done, 400);
        },
        today);
    EXPECT_FALSE(built);
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
    expectOldTable();
}

TEST_F(ForecastBuildTest, RowTheServerRefusesLeavesTheOldTableAndBase)
{
    db().exec(QStringLiteral(
        "ALTER TABLE forcast ADD CONSTRAINT forcast_test_refuse CHECK (vnr <> 'REFUSED')"));
    addItems(400, QStringLiteral("REFUSED"));
    putOldTable();
    ScriptedPrompter prompter;
    prompter.answer({true});
    EXPECT_FALSE(buildForecast(db(), prompter, {}, today));
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
    EXPECT_TRUE(prompter.shown().back().text.contains(QStringLiteral("forcast_test_refuse")))
        << prompter.shown().back().text.toStdString();
    expectOldTable();
}

TEST_F(ForecastBuildTest, OtherWorkstationsSeeTheOldTableUntilTheCommit)
{
    addItems(400);
    putOldTable();
    auto other = testDb_.connect();
    ScriptedPrompter prompter;
    prompter.answer({true});
    int seenDuringBuild = -1;
    ASSERT_TRUE(buildForecast(
        db(), prompter,
        [&](int done, int) {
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
    setBase(rebuildBase.addDays(-5));
    db().exec(QStringLiteral("INSERT INTO forcast (vnr) VALUES ('A')"));

    // Another workstation saves an order once the rebuild has read the orders:
    // its lines go in, then it reads the base under the settings row's lock
    // (waiting for the rebuild) and reserves against the base it gets.
    std::atomic<bool> saved = false;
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
    EXPECT_EQ(row("A"), expectedRow(10, {{10, 12, -2}}));
}

TEST_F(ForecastBuildTest, FirstBuildAsksOnlyOnAnEmptyTableAndCountsOpenOrders)
{
    addItem("A", 4);
    addOrder("1", "0", firstBase.addDays(3), firstBase.addDays(5));
    addLine("1", "A", "1");

    ScriptedPrompter prompter;
    prompter.answer({false});
    EXPECT_EQ(firstForecastBuild(db(), prompter, {}, today), FirstForecastBuild::Declined);
    EXPECT_TRUE(forecastTableEmpty(db()));
    EXPECT_TRUE(storedBase().isNull());

    prompter.clear();
    prompter.answer({true});
    EXPECT_EQ(firstForecastBuild(db(), prompter, {}, today), FirstForecastBuild::Built);
    EXPECT_EQ(prompter.shown()[0].caption, QStringLiteral("Opret forcast"));
    EXPECT_EQ(storedBase().toDateTime(), firstBase);
    EXPECT_EQ(row("A"), expectedRow(4, {{3, 4, -1}}));

    prompter.clear();
    EXPECT_EQ(firstForecastBuild(db(), prompter, {}, today), FirstForecastBuild::NotNeeded);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ForecastBuildTest, TwoWorkstationsStartingOnAnEmptyTableBuildItOnce)
{
    addItems(200);
    std::latch firstIsBuilding(1);
    std::atomic<FirstForecastBuild> results[2];
    auto workstation = [&](int which) {
        Database own(testDb_.config());
        own.open();
        ScriptedPrompter prompter;
        prompter.answer({true});
        if (which == 1)
            firstIsBuilding.wait();
        results[which] = firstForecastBuild(
            own, prompter,
            [&](int done, int) {
                if (which == 0 && done == 0) {
                    firstIsBuilding.count_down();
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                }
            },
            today);
    };
    std::thread first(workstation, 0);
    std::thread second(workstation, 1);
    first.join();
    second.join();
    EXPECT_EQ(results[0].load(), FirstForecastBuild::Built);
    EXPECT_EQ(results[1].load(), FirstForecastBuild::BuiltElsewhere);
    EXPECT_EQ(rowCount(), 200);
}

} // namespace
} // namespace vardolin::test
