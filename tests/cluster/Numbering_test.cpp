// Workstations on different nodes of a Galera cluster numbering documents at
// once: the cluster aborts one node's transaction when another node's
// conflicting commit arrives, at any step of it. Whatever step it hits,
// every number handed out belongs to exactly one order, and none is lost.

#include "TestCluster.h"

#include "documents/OrderNumbering.h"
#include "shell/Database.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace vardolin::test {
namespace {

constexpr int OrdersPerNode = 200;

TEST(ClusterNumbering, InvoicesOnThreeNodesAtOnceGetOneNumberEach)
{
    TestCluster cluster;
    // Each node's workstation invoices orders of its own; they meet only in
    // the invoice number series.
    QString rows;
    for (int node = 1; node <= TestCluster::Nodes; ++node)
        for (int i = 0; i < OrdersPerNode; ++i)
            rows += QStringLiteral("%1('%2', '1')").arg(rows.isEmpty() ? "" : ",").arg(node * 10000 + i);
    cluster.runSql(QStringLiteral("INSERT INTO mainordre (ordrenr, status) VALUES %1;").arg(rows));
    const qint64 firstNumber = cluster.connect(1)->scalar(QStringLiteral("SELECT faknr FROM setup")).toLongLong();

    // What each workstation handed out: order number -> invoice number.
    std::vector<std::map<QString, QString>> delivered(TestCluster::Nodes);
    std::vector<QString> failures(TestCluster::Nodes);
    std::vector<QStringList> givenUp(TestCluster::Nodes);
    std::vector<std::thread> workstations;
    for (int node = 1; node <= TestCluster::Nodes; ++node) {
        workstations.emplace_back([&, node] {
            try {
                auto db = cluster.connect(node);
                // The orders made through node 1, once this node has them.
                db->exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
                QSqlQuery ids = db->exec(QStringLiteral("SELECT ID, ordrenr FROM mainordre WHERE ordrenr LIKE ? "
                                                        "ORDER BY ID"),
                                         {QStringLiteral("%1____").arg(node)});
                std::vector<std::pair<qint64, QString>> orders;
                while (ids.next())
                    orders.emplace_back(ids.value(0).toLongLong(), ids.value(1).toString());
                db->exec(QStringLiteral("SET SESSION wsrep_sync_wait = 0"));
                for (const auto& [id, ordrenr] : orders) {
                    try {
                        const NumberedDocument document =
                            invoiceOrder(*db, id, QDate(2026, 5, 4), QStringLiteral("WS%1").arg(node), {});
                        delivered[node - 1][ordrenr] = document.number;
                    } catch (const DbError& error) {
                        // Given up after every try: nothing is delivered.
                        givenUp[node - 1].push_back(error.userMessage());
                    }
                }
            } catch (const std::exception& error) {
                failures[node - 1] = QString::fromUtf8(error.what());
            }
        });
    }
    for (auto& workstation : workstations)
        workstation.join();
    for (const QString& failure : failures)
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

    // Every node holds the same: read on the last one, after the others.
    auto db = cluster.connect(3);
    db->exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    std::map<QString, QString> saved;
    QSqlQuery query = db->exec(QStringLiteral("SELECT ordrenr, faknr FROM mainordre WHERE status = '3'"));
    while (query.next())
        saved[query.value(0).toString()] = query.value(1).toString();

    std::set<QString> numbers;
    size_t deliveredCount = 0;
    for (const auto& perNode : delivered) {
        for (const auto& [ordrenr, number] : perNode) {
            ++deliveredCount;
            EXPECT_EQ(saved[ordrenr], number) << "ordre " << ordrenr.toStdString() << " fik faktura "
                                              << number.toStdString() << " udleveret";
            EXPECT_TRUE(numbers.insert(number).second) << "faktura " << number.toStdString() << " to gange";
        }
    }
    EXPECT_EQ(saved.size(), deliveredCount);
    const qint64 nextNumber = db->scalar(QStringLiteral("SELECT faknr FROM setup")).toLongLong();
    EXPECT_EQ(nextNumber - firstNumber, qint64(saved.size())) << "numre taget uden en faktura";
    // Most of them get through; the cluster's conflicts are retried unseen.
    EXPECT_GT(deliveredCount, size_t(TestCluster::Nodes * OrdersPerNode * 9 / 10))
        << givenUp[0].value(0).toStdString() << givenUp[1].value(0).toStdString()
        << givenUp[2].value(0).toStdString();
}

} // namespace
} // namespace vardolin::test
