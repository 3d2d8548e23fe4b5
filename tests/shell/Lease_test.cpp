/*
 * Tests Lease, a named lock kept as a row of the programlaas table, against a test database.
 * tryTake takes or keeps the lease without waiting, and take waits up to a number of seconds. held
 * and holder report the state, and destroying a Lease lets go of it. Several tests open a second
 * connection from testDb_, so two holders contend as separate programs would.
 */
#include "shell/Lease.h"

#include "shell/SchemaUpgrade.h"
#include "support/LeaseRace.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Every test locks this one name unless it needs a second one.
class LeaseTest : public DatabaseTest {
protected:
    const QString name = QStringLiteral("opgave");
};

TEST_F(LeaseTest, OneHolderAtATimeUntilItLetsGo)
{
    auto first = std::make_unique<Lease>(testDb_.config(), name);
    ASSERT_TRUE(first->tryTake(db()));
    EXPECT_TRUE(first->held());
    // Taking it again is keeping it.
    EXPECT_TRUE(first->tryTake(db()));

    auto other = testDb_.connect();
    Lease second(testDb_.config(), name);
    // The second Lease, on another connection, is refused, and holder() gives a text naming the
    // current holder that contains "(proces ".
    EXPECT_FALSE(second.tryTake(*other));
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.holder().contains(QStringLiteral("(proces "))) << second.holder().toStdString();
    // Another name is another lock.
    Lease elsewhere(testDb_.config(), QStringLiteral("anden opgave"));
    EXPECT_TRUE(elsewhere.tryTake(*other));

    // Destroying the first Lease releases its row, so the Lease refused before can now take it.
    first.reset();
    EXPECT_TRUE(second.tryTake(*other));
}

TEST_F(LeaseTest, ADatabaseWithoutTheTableGetsItFromTheFirstTry)
{
    db().exec(QStringLiteral("DROP TABLE programlaas"));
    Lease lease(testDb_.config(), name);
    EXPECT_TRUE(lease.tryTake(db()));
    EXPECT_TRUE(lease.madeTable());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM programlaas WHERE navn = ?"), {name}).toInt(), 1);
}

TEST_F(LeaseTest, AWaitingTakeSaysWhoItWaitsForAndGetsTheLeaseWhenItIsFree)
{
    auto holding = std::make_unique<Lease>(testDb_.config(), name);
    ASSERT_TRUE(holding->tryTake(db()));
    auto other = testDb_.connect();
    Lease waiting(testDb_.config(), name);
    QStringList told;
    EXPECT_FALSE(waiting.take(*other, 1, [&](const QString& message) { told << message; }));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Venter på "))) << told[0].toStdString();

    // The holder is destroyed 1.5 s later on another thread. take must block for about a second or
    // more and still succeed well inside its 30-second limit.
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        holding.reset();
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(waiting.take(*other, 30));
    EXPECT_GE(timer.elapsed(), 1000);
    letGo.join();
}

TEST_F(LeaseTest, AHeldLeaseOutlivesItsTimeWhileRenewedAndRunsOutWhenNot)
{
    const LeaseTiming quick{2, 1};
    Lease renewed(testDb_.config(), name, quick);
    ASSERT_TRUE(renewed.tryTake(db()));
    // A holder that died: its row stays, and nobody renews it.
    db().exec(QStringLiteral("INSERT INTO programlaas (navn, ejer, indehaver, udloeber) "
                             "VALUES ('forladt', 'dead', 'pc (proces 1)', NOW(6) + INTERVAL 2 SECOND)"));
    // The 3.5-second sleep outlasts the abandoned row's 2-second life, and no call is made on
    // renewed meanwhile. renewed still blocks late, while forladt has expired and is taken over.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));

    auto other = testDb_.connect();
    Lease late(testDb_.config(), name, quick);
    EXPECT_FALSE(late.tryTake(*other));
    Lease takeover(testDb_.config(), QStringLiteral("forladt"), quick);
    EXPECT_TRUE(takeover.tryTake(*other));
    EXPECT_TRUE(renewed.held());
}

TEST_F(LeaseTest, ARowThatRanOutWhileTheServerWasDownIsKeptUntilItsHolderHadItsTime)
{
    db().exec(QStringLiteral("INSERT INTO programlaas (navn, ejer, indehaver, udloeber) "
                             "VALUES (?, 'holder', 'pc (proces 1)', NOW(6) - INTERVAL 1 SECOND)"),
              {name});
    // The server uptime is read in seconds, and a lease length of uptime + 3600 is longer than the
    // server has run; uptime 500 gives 4100. A row already past its expiry is then still refused,
    // because its holder may not have had a full lease since a restart. With a 1-second length the
    // same row is taken.
    const int upSeconds =
        db().scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                                   "WHERE VARIABLE_NAME = 'UPTIME'"))
            .toInt();
    // The server has been up for less than a lease lasts: as if it had just
    // restarted.
    Lease tooSoon(testDb_.config(), name, {upSeconds + 3600, 10});
    EXPECT_FALSE(tooSoon.tryTake(db()));
    Lease inTime(testDb_.config(), name, {1, 1});
    EXPECT_TRUE(inTime.tryTake(db()));
}

TEST_F(LeaseTest, AnUpgradeFindingItsLeaseRowFarAheadDoesNotWaitForIt)
{
    db().exec(QStringLiteral("INSERT INTO programlaas (navn, ejer, indehaver, udloeber) "
                             "VALUES (?, 'ahead', 'pc (proces 1)', NOW(6) + INTERVAL 1 YEAR)"),
              {QString::fromLatin1(upgradeLockName)});
    QElapsedTimer timer;
    timer.start();
    // The upgrade takes its own lease under upgradeLockName. The row a year ahead must not make it
    // wait, and the upgrade deletes the row when it is done.
    const SchemaUpgradeResult result = runSchemaUpgradeWithoutLogFile(db());
    EXPECT_TRUE(result.succeeded);
    EXPECT_LT(timer.elapsed(), 30000);
    // The row was taken, and let go with the upgrade.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM programlaas WHERE navn = ?"),
                          {QString::fromLatin1(upgradeLockName)})
                  .toInt(),
              0);
}

TEST_F(LeaseTest, ProgramsTakingOneLeaseAtOnceGetItOnceAmongThem)
{
    // Each of the 15 entries in winners must be 1, so no lease in the race went to nobody or to
    // two programs. Every racer gets the same config.
    const LeaseRace race = raceForLeases(4, 15, [this](int) { return testDb_.config(); });
    EXPECT_TRUE(race.failures.isEmpty()) << race.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(race.winners, std::vector<int>(15, 1));
}

} // namespace
