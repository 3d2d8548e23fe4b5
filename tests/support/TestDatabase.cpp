/*
 * Gives each test a database of its own on the server named by VARDOLIN_TEST_DB. The constructor
 * picks a fresh name, creates it through a connection that selects no database, loads the chosen
 * schema and opens db_; the destructor drops it again. connect, loadSqlFile and runSql all work
 * through config_, which carries the fresh name.
 */
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>

#include <stdexcept>

namespace vardolin::test {

DbConfig TestDatabase::serverConfig()
{
    return serverFromEnvironment("VARDOLIN_TEST_DB", "kør testene med scripts/test");
}

TestDatabase::TestDatabase(Schema schema)
    : TestDatabase(serverConfig(), schema)
{
}

TestDatabase::TestDatabase(const DbConfig& server, Schema schema)
    : config_(server)
{
    // Process id, milliseconds and a random number below 1000000 keep names apart between parallel
    // test processes and successive tests in one process.
    config_.database = QStringLiteral("t_%1_%2_%3")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QDateTime::currentMSecsSinceEpoch())
                           .arg(QRandomGenerator::global()->bounded(1000000));
    {
        // The database does not exist yet, so this connection selects none.
        DbConfig admin = config_;
        admin.database.clear();
        Database server(admin);
        server.open();
        createDatabase(server, config_.database);
    }
    // Any other Schema value leaves the new database empty.
    if (schema == Schema::Main)
        loadSqlFile(sourceDir() + QStringLiteral("/sql/main.sql"));
    else if (schema == Schema::WebShop)
        loadSqlFile(sourceDir() + QStringLiteral("/sql/webshop.sql"));
    // Opened only after the schema is loaded.
    db_ = connect();
}

TestDatabase::~TestDatabase()
{
    // The test's own connection is closed before its database is dropped.
    db_.reset();
    // Errors are swallowed because a destructor must not throw.
    try {
        DbConfig admin = config_;
        admin.database.clear();
        Database server(admin);
        server.open();
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(config_.database));
    } catch (const std::exception&) {
        // The server went away; nothing left to clean.
    }
}

std::unique_ptr<Database> TestDatabase::connect() const
{
    auto db = std::make_unique<Database>(config_);
    db->open();
    return db;
}

void TestDatabase::loadSqlFile(const QString& path) const
{
    runSqlFile(config_, path);
}

void TestDatabase::runSql(const QString& sql) const
{
    runSqlText(config_, sql.toUtf8());
}

} // namespace vardolin::test
