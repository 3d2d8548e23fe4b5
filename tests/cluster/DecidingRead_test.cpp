// A node applies other nodes' commits a moment after they are made. A
// transaction whose reads decide what an action does begins once its node
// has them; other reads do not wait.

#include "TestCluster.h"

#include "shell/Database.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlQuery>

#include <chrono>

#include <thread>

namespace vardolin::test {
namespace {

TEST(ClusterDecidingRead, WaitsForTheOtherNodesCommits)
{
    TestCluster cluster(TestCluster::Schema::Empty);
    cluster.runSql(QStringLiteral("CREATE TABLE t (ID INT PRIMARY KEY, status VARCHAR(5)); "
                                  "INSERT INTO t VALUES (1, '1');"));
    auto node1 = cluster.connect(1);
    auto node2 = cluster.connect(2);
    EXPECT_TRUE(node2->isClusterNode());

    // Node 2 stops applying while a connection of its own holds the read lock.
    auto holder = cluster.connect(2);
    holder->exec(QStringLiteral("FLUSH TABLES WITH READ LOCK"));
    node1->exec(QStringLiteral("UPDATE t SET status = '3' WHERE ID = ?"), {1});

    const auto status = [&](bool deciding) {
        QSqlQuery query = node2->exec(QStringLiteral("SELECT status FROM t WHERE ID = ?%1")
                                          .arg(deciding ? QStringLiteral(" FOR UPDATE") : QString()),
                                      {1});
        return query.next() ? query.value(0).toString() : QString();
    };
    EXPECT_EQ(status(false), QStringLiteral("1")) << "the node lags: an ordinary read sees its own state";

    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        holder->exec(QStringLiteral("UNLOCK TABLES"));
    });
    QElapsedTimer waited;
    waited.start();
    QString decided;
    {
        // As the program decides: inside a transaction, under the row lock.
        Database::WaitForCluster waitForCluster(*node2);
        runTransaction(*node2, [&] { decided = status(true); });
    }
    release.join();
    EXPECT_EQ(decided, QStringLiteral("3"));
    EXPECT_GE(waited.elapsed(), 500);
}

} // namespace
} // namespace vardolin::test
