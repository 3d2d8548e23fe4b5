// The program's locks on a Galera cluster: a lock held through one node
// holds on every other, and programs taking one lock through different
// nodes at once get it once among them. The workstation id, the upgrade and
// the first forecast build are held so.

#include "TestCluster.h"

#include "masterdata/ForecastBuild.h"
#include "shell/Database.h"
#include "shell/Lease.h"
#include "shell/SchemaUpgrade.h"
#include "shell/WorkstationClaim.h"
#include "support/LeaseRace.h"
#include "support/FirstBuildsAtOnce.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>

#include <chrono>
#include <latch>
#include <thread>

namespace vardolin::test {
namespace {

TEST(ClusterLeases, AWorkstationIdHeldThroughOneNodeIsGivenToNoProgramOnAnother)
{
    TestCluster cluster;
    const QString id = QStringLiteral("0A0B0C0D192.168.1.30");
    // The first claim through node 1 gets the id unchanged; while it is held, each later claim
    // through another node gets it with that node's suffix, e.g. "-2" through node 2.
    WorkstationClaim first(cluster.config(1));
    ASSERT_EQ(first.claim(id), id);
    WorkstationClaim second(cluster.config(2));
    EXPECT_EQ(second.claim(id), id + QStringLiteral("-2"));
    WorkstationClaim third(cluster.config(3));
    EXPECT_EQ(third.claim(id), id + QStringLiteral("-3"));
}

TEST(ClusterLeases, AnUpgradeThroughOneNodeWaitsForTheUpgradeHeldThroughAnother)
{
    TestCluster cluster;
    // The upgrade through node 2 starts only once node 1's thread holds the upgrade lease, so the
    // timing below measures the wait on it.
    std::latch holding(1);
    std::thread other([&] {
        auto node1 = cluster.connect(1);
        Lease upgrading(cluster.config(1), QString::fromLatin1(upgradeLockName));
        EXPECT_TRUE(upgrading.tryTake(*node1));
        holding.count_down();
        // The thread keeps its lease for about three seconds before its scope ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    });
    holding.wait();
    auto node2 = cluster.connect(2);
    QElapsedTimer timer;
    timer.start();
    const SchemaUpgradeResult result = runSchemaUpgradeWithoutLogFile(*node2);
    const qint64 waited = timer.elapsed();
    other.join();

    EXPECT_TRUE(result.succeeded);
    // 2500 rather than 3000 leaves room for the time between the latch opening and the timer
    // starting.
    EXPECT_GE(waited, 2500);
}

TEST(ClusterLeases, ProgramsOnThreeNodesTakingOneLockAtOnceGetItOnceAmongThem)
{
    TestCluster cluster;
    // Ten rounds among the three nodes; a winner count of 1 in every round means exactly one
    // program got the lock each time.
    const LeaseRace race = raceForLeases(TestCluster::Nodes, 10, [&](int node) { return cluster.config(node); });
    EXPECT_TRUE(race.failures.isEmpty()) << race.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(race.winners, std::vector<int>(10, 1));
}

TEST(ClusterLeases, WorkstationsStartingOnAnEmptyForecastThroughTwoNodesBuildItOnce)
{
    TestCluster cluster;
    QString items;
    // 200 items I1 ... I200, each with stock equal to its number.
    for (int i = 1; i <= 200; ++i)
        items += QStringLiteral("%1('I%2', %2)").arg(items.isEmpty() ? "" : ",").arg(i);
    cluster.runSql(QStringLiteral("INSERT INTO vare (vnr, antal) VALUES %1;").arg(items));

    // The second result reports a build made elsewhere rather than a second build; the 200 rows
    // read through node 2 are one per item.
    const auto results = firstBuildsAtOnce(cluster.config(1), cluster.config(2), QDate::currentDate());
    EXPECT_EQ(results[0], FirstForecastBuild::Built);
    EXPECT_EQ(results[1], FirstForecastBuild::BuiltElsewhere);
    EXPECT_EQ(cluster.connect(2)->scalar(QStringLiteral("SELECT COUNT(*) FROM forcast")).toInt(), 200);
}

} // namespace
} // namespace vardolin::test
