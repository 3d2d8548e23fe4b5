#include "TestCluster.h"

#include "support/MariaDb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>

#include <stdexcept>

namespace vardolin::test {

TestCluster::TestCluster(Schema schema)
{
    const QStringList ports = qEnvironmentVariable("VARDOLIN_TEST_CLUSTER_PORTS").split(QLatin1Char(','));
    if (ports.size() != Nodes)
        throw std::runtime_error("VARDOLIN_TEST_CLUSTER_PORTS er ikke sat: kør testene med scripts/test");
    for (int i = 0; i < Nodes; ++i)
        ports_[i] = ports[i].toInt();
    base_.host = QStringLiteral("127.0.0.1");
    base_.database = QStringLiteral("c_%1_%2_%3")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QDateTime::currentMSecsSinceEpoch())
                         .arg(QRandomGenerator::global()->bounded(1000000));
    {
        DbConfig admin = config(1);
        admin.database.clear();
        Database server(admin);
        server.open();
        createDatabase(server, base_.database);
    }
    if (schema == Schema::Main)
        runSqlFile(config(1), sourceDir() + QStringLiteral("/sql/main.sql"));
    // The other nodes apply the new database and its tables a moment later:
    // a read that waits for the cluster makes each node catch up first, so
    // a test's first connection to node 2 or 3 finds them.
    for (int node = 2; node <= Nodes; ++node) {
        DbConfig admin = config(node);
        admin.database.clear();
        Database server(admin);
        server.open();
        server.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
        server.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"),
                      {base_.database});
    }
}

TestCluster::~TestCluster()
{
    try {
        DbConfig admin = config(1);
        admin.database.clear();
        Database server(admin);
        server.open();
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base_.database));
    } catch (const std::exception&) {
        // The cluster went away; nothing left to clean.
    }
}

DbConfig TestCluster::config(int node) const
{
    DbConfig config = base_;
    config.port = ports_[node - 1];
    return config;
}

std::unique_ptr<Database> TestCluster::connect(int node) const
{
    auto db = std::make_unique<Database>(config(node));
    db->open();
    return db;
}

void TestCluster::runSql(const QString& sql) const
{
    runSqlText(config(1), sql.toUtf8());
}

} // namespace vardolin::test
