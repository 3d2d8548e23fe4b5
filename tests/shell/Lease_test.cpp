#include "shell/Lease.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <barrier>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

using namespace vardolin;
using namespace vardolin::test;

namespace {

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
    EXPECT_FALSE(second.tryTake(*other));
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.holder().contains(QStringLiteral("(proces "))) << second.holder().toStdString();
    // Another name is another lock.
    Lease elsewhere(testDb_.config(), QStringLiteral("anden opgave"));
    EXPECT_TRUE(elsewhere.tryTake(*other));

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
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));

    auto other = testDb_.connect();
    Lease late(testDb_.config(), name, quick);
    EXPECT_FALSE(late.tryTake(*other));
    Lease takeover(testDb_.config(), QStringLiteral("forladt"), quick);
    EXPECT_TRUE(takeover.tryTake(*other));
    EXPECT_TRUE(renewed.held());
}

TEST_F(LeaseTest, ProgramsTakingOneLeaseAtOnceGetItOnceAmongThem)
{
    constexpr int programs = 4;
    constexpr int rounds = 15;
    std::vector<std::atomic<int>> winners(rounds);
    std::barrier together(programs);
    std::vector<std::thread> threads;
    for (int i = 0; i < programs; ++i) {
        threads.emplace_back([&] {
            auto own = testDb_.connect();
            std::vector<std::unique_ptr<Lease>> held;
            for (int round = 0; round < rounds; ++round) {
                auto lease = std::make_unique<Lease>(testDb_.config(), QStringLiteral("runde %1").arg(round));
                together.arrive_and_wait();
                if (lease->tryTake(*own))
                    ++winners[round];
                held.push_back(std::move(lease));
            }
            together.arrive_and_wait();
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int round = 0; round < rounds; ++round)
        EXPECT_EQ(winners[round], 1) << "round " << round;
}

} // namespace
