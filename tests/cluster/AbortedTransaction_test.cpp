// A transaction on one node that another node's commit aborts (the cluster
// rolls it back in favour of the replicated write) is never taken as made:
// whatever statement the abort falls on, the action runs again or fails, and
// nothing of it is kept by halves.

#include "TestCluster.h"

#include "shell/Database.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <iostream>
#include <set>
#include <string>
#include <thread>

namespace vardolin::test {
namespace {

TEST(ClusterAbortedTransaction, NothingOfATransactionTheClusterAbortedIsKept)
{
    TestCluster cluster(TestCluster::Schema::Empty);
    cluster.runSql(QStringLiteral("CREATE TABLE hot (ID INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB;"
                                  "INSERT INTO hot VALUES (1, 0);"
                                  "CREATE TABLE part (ID INT AUTO_INCREMENT PRIMARY KEY, action INT NOT NULL, "
                                  "step INT NOT NULL) ENGINE=InnoDB;"));
    constexpr int Steps = 6;
    constexpr int Actions = 300;

    // Node 1 keeps changing the row that node 2's actions change first, as
    // fast as a busy workstation might (not in a tight loop: under the
    // fastest flood of conflicts the cluster itself stalled now and then for
    // longer than a statement may take). Its own update is the one aborted
    // now and then (node 2's commit wins); it just goes on. Any other error
    // ends it and is reported after the join.
    std::atomic<bool> done{false};
    std::string otherFailure;
    std::thread other([&] {
        auto db = cluster.connect(1);
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            try {
                db->exec(QStringLiteral("UPDATE hot SET n = n + 1 WHERE ID = 1"));
            } catch (const DbError& error) {
                if (error.serverCode() == 1213)
                    continue;
                otherFailure = error.userMessage().toStdString();
                return;
            }
        }
    });

    // Each action on node 2: the hot row, then steps with values.
    std::set<int> made;
    int givenUp = 0;
    {
        auto db = cluster.connect(2);
        for (int action = 1; action <= Actions; ++action) {
            try {
                runTransaction(*db, [&] {
                    db->exec(QStringLiteral("UPDATE hot SET n = n + 1 WHERE ID = 1"));
                    for (int step = 1; step <= Steps; ++step)
                        db->exec(QStringLiteral("INSERT INTO part (action, step) VALUES (?, ?)"), {action, step});
                });
                made.insert(action);
            } catch (const DbError& error) {
                // Not ASSERT: node 1's thread must be joined before the test ends.
                if (error.serverCode() != 1213) {
                    ADD_FAILURE() << error.userMessage().toStdString();
                    break;
                }
                ++givenUp;
            }
        }
    }
    done = true;
    other.join();
    EXPECT_EQ(otherFailure, "");

    auto db = cluster.connect(2);
    QSqlQuery query = db->exec(QStringLiteral("SELECT action, COUNT(*) FROM part GROUP BY action"));
    std::set<int> kept;
    while (query.next()) {
        EXPECT_EQ(query.value(1).toInt(), Steps) << "handling " << query.value(0).toInt() << " delvis gemt";
        kept.insert(query.value(0).toInt());
    }
    EXPECT_EQ(kept, made) << givenUp << " opgivet";
    // How often the cluster's aborts made an action give up, for the log.
    std::cout << givenUp << " of " << Actions << " actions given up after the cluster's aborts\n";
}

} // namespace
} // namespace vardolin::test
