// Workstations that reach the cluster through HAProxy (scripts/db cluster
// proxy, started by scripts/test): node 1 is killed with kill -9 while they
// work, the proxy moves them to a backup node, and node 1 is brought back
// through scripts/db, by the changes it missed, and takes new connections
// once it has caught up.

#include "ClusterWorkstation.h"
#include "TestCluster.h"

#include "support/ScriptedPrompter.h"
#include "shell/Database.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <csignal>
#include <thread>

namespace vardolin::test {
namespace {

QString nodeName(Database& db)
{
    return db.scalar(QStringLiteral("SELECT @@wsrep_node_name")).toString();
}

QByteArray fileFrom(const QString& path, qint64 offset = 0)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    file.seek(offset);
    return file.readAll();
}

// kill -9 of the node's server, as a crash would end it.
void killNode(const QString& clusterDir, int node)
{
    const pid_t pid = fileFrom(clusterDir + QStringLiteral("/node%1/mysqld.pid").arg(node)).trimmed().toInt();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

QStringList shownTexts(const ScriptedPrompter& prompter)
{
    QStringList texts;
    for (const auto& shown : prompter.shown())
        texts << shown.caption + QStringLiteral(": ") + shown.text;
    return texts;
}

TEST(ClusterProxyFailover, ANodeKillShowsNoUserTheRestartTextAndWorkGoesOn)
{
    const int proxyPort = qEnvironmentVariableIntValue("VARDOLIN_TEST_CLUSTER_PROXY_PORT");
    const QString clusterDir = qEnvironmentVariable("VARDOLIN_TEST_CLUSTER_DIR");
    ASSERT_TRUE(proxyPort > 0 && !clusterDir.isEmpty()) << "kør testene med scripts/test";
    TestCluster cluster;
    const LanguageTexts texts = clusterTexts();
    {
        auto node1 = cluster.connect(1);
        addClusterOrderBasics(*node1);
        node1->exec(QStringLiteral("INSERT INTO vare (vnr, vnavn, antal, price1, price2, price3, price4, price5, "
                                   "gruppe) VALUES ('10-100', 'Tallerken', 500, '10,00', '9,00', '8,00', "
                                   "'7,00', '6,00', '10')"));
    }
    DbConfig viaProxy = cluster.config(1);
    viaProxy.port = proxyPort;
    auto connection = std::make_unique<Database>(viaProxy);
    connection->open();
    ScriptedPrompter prompter;
    ClusterWorkstation workstation(std::move(connection), texts, QStringLiteral("00000001192.168.1.21"), prompter);
    Database& db = *workstation.db;
    ASSERT_EQ(nodeName(db), QStringLiteral("node1"));

    const QDate delivery = QDate::currentDate().addDays(20);
    const auto saveOrder = [&] {
        return workstation.saveNewOrder({{.vnr = QStringLiteral("10-100"), .antal = QStringLiteral("2")}}, delivery,
                                        delivery.addDays(2));
    };
    QStringList saved;
    saved << saveOrder();
    ASSERT_FALSE(saved.back().isEmpty()) << shownTexts(prompter).join('\n').toStdString();

    // Node 1 falls in the middle of an action: the user learns that it was
    // rolled back, and is not told to restart.
    QElapsedTimer failover;
    EXPECT_FALSE(runAction(prompter, [&] {
        Transaction action(db);
        db.exec(QStringLiteral("UPDATE cust SET navn = 'Jensen' WHERE custnr = ?"), {clusterCustomer});
        killNode(clusterDir, 1);
        failover.start();
        db.exec(QStringLiteral("UPDATE cust SET navn = 'Nielsen' WHERE custnr = ?"), {clusterCustomer});
        action.commit();
    }));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.shown().front().text.contains(QStringLiteral("rullet tilbage")))
        << prompter.shown().front().text.toStdString();
    EXPECT_FALSE(prompter.shown().front().text.contains(QStringLiteral("genstart")))
        << prompter.shown().front().text.toStdString();
    prompter.clear();

    // The next order is saved on the backup node the proxy moved to.
    saved << saveOrder();
    EXPECT_FALSE(saved.back().isEmpty());
    EXPECT_LT(failover.elapsed(), 10000);
    EXPECT_EQ(nodeName(db), QStringLiteral("node2"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT navn FROM cust WHERE custnr = ?"), {clusterCustomer}).toString(),
              QStringLiteral("Hansen"));

    // Node 1 comes back through the script, by the changes it missed alone.
    const QString errorLog = clusterDir + QStringLiteral("/node1/error.log");
    const qint64 logBefore = QFileInfo(errorLog).size();
    QProcess start;
    start.setProcessChannelMode(QProcess::MergedChannels);
    start.start(sourceDir() + QStringLiteral("/scripts/db"),
                {QStringLiteral("cluster"), QStringLiteral("start"), QStringLiteral("--dir"), clusterDir,
                 QStringLiteral("--port"), QString::number(cluster.config(1).port), QStringLiteral("--no-load")});
    ASSERT_TRUE(start.waitForFinished(300000));
    ASSERT_EQ(start.exitCode(), 0) << start.readAll().toStdString();
    const QByteArray rejoin = fileFrom(errorLog, logBefore);
    EXPECT_TRUE(rejoin.contains("rsync IST completed on joiner")) << rejoin.right(3000).toStdString();
    EXPECT_FALSE(rejoin.contains("rsync SST completed on joiner")) << "node 1 fik en fuld kopi";

    // Once it has caught up the proxy gives it the new connections; the
    // workstation on node 2 stays there and goes on.
    QString newConnectionOn;
    QElapsedTimer back;
    back.start();
    while (back.elapsed() < 20000) {
        try {
            Database fresh(viaProxy);
            fresh.open();
            newConnectionOn = nodeName(fresh);
            if (newConnectionOn == QStringLiteral("node1"))
                break;
        } catch (const DbError& error) {
            newConnectionOn = error.userMessage();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(newConnectionOn, QStringLiteral("node1"));
    saved << saveOrder();
    EXPECT_FALSE(saved.back().isEmpty());
    EXPECT_EQ(nodeName(db), QStringLiteral("node2"));

    for (const QString& shown : shownTexts(prompter))
        ADD_FAILURE() << "vist: " << shown.toStdString();
    // Every saved order is on node 1 too.
    auto node1 = cluster.connect(1);
    node1->exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    for (const QString& number : saved)
        EXPECT_EQ(node1->scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE ordrenr = ?"), {number}).toInt(), 1)
            << number.toStdString();
}

} // namespace
} // namespace vardolin::test
