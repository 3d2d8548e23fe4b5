#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <stdexcept>

namespace vardolin::test {

namespace {

QString env(const char* name, const QString& fallback = {})
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

void runClient(const DbConfig& config, const QString& database, const QString& inputFile,
               const QByteArray& input)
{
    QProcess client;
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--protocol=tcp"),
                     QStringLiteral("--host=%1").arg(config.host),
                     QStringLiteral("--port=%1").arg(config.port),
                     QStringLiteral("--user=%1").arg(config.user),
                     QStringLiteral("--password=%1").arg(config.password),
                     QStringLiteral("--default-character-set=utf8mb4")};
    if (!database.isEmpty())
        args << database;
    if (!inputFile.isEmpty())
        client.setStandardInputFile(inputFile);
    client.start(QStringLiteral("mariadb"), args);
    if (!client.waitForStarted(10000))
        throw std::runtime_error("mariadb-klienten kunne ikke starte");
    if (inputFile.isEmpty()) {
        client.write(input);
        client.closeWriteChannel();
    }
    if (!client.waitForFinished(120000) || client.exitStatus() != QProcess::NormalExit
        || client.exitCode() != 0)
        throw std::runtime_error("mariadb-klienten fejlede: "
                                 + client.readAllStandardError().toStdString());
}

} // namespace

QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("VARDOLIN_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VARDOLIN_SOURCE_DIR) : fromEnv;
}

DbConfig TestDatabase::serverConfig()
{
    const QString port = env("VARDOLIN_TEST_DB_PORT");
    if (port.isEmpty())
        throw std::runtime_error("VARDOLIN_TEST_DB_PORT er ikke sat: kør testene med scripts/test");
    DbConfig config;
    config.host = env("VARDOLIN_TEST_DB_HOST", QStringLiteral("127.0.0.1"));
    config.port = port.toInt();
    config.user = env("VARDOLIN_TEST_DB_USER", QStringLiteral("kvix"));
    config.password = env("VARDOLIN_TEST_DB_PASSWORD", QStringLiteral("wube"));
    config.database.clear();
    return config;
}

TestDatabase::TestDatabase(Schema schema)
    : config_(serverConfig())
{
    config_.database = QStringLiteral("t_%1_%2_%3")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QDateTime::currentMSecsSinceEpoch())
                           .arg(QRandomGenerator::global()->bounded(1000000));
    {
        DbConfig admin = config_;
        admin.database.clear();
        Database server(admin);
        server.open();
        server.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_swedish_ci")
                        .arg(config_.database));
    }
    if (schema == Schema::Main)
        loadSqlFile(sourceDir() + QStringLiteral("/sql/main.sql"));
    else if (schema == Schema::WebShop)
        loadSqlFile(sourceDir() + QStringLiteral("/sql/webshop.sql"));
    db_ = connect();
}

TestDatabase::~TestDatabase()
{
    db_.reset();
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
    if (!QFile::exists(path))
        throw std::runtime_error("SQL-filen findes ikke: " + path.toStdString());
    runClient(config_, config_.database, path, {});
}

void TestDatabase::runSql(const QString& sql) const
{
    runClient(config_, config_.database, {}, sql.toUtf8());
}

} // namespace vardolin::test
