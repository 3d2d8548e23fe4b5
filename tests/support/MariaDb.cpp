/*
 * Reads the test server's address from the environment and runs the mariadb command-line client on
 * SQL that comes from a file or from memory. runSqlFile and runSqlText both go through runClient,
 * which builds the client's arguments from a DbConfig. runClient turns a failed start, a timeout
 * or a non-zero exit into std::runtime_error carrying the client's standard error.
 */
#include "support/MariaDb.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <stdexcept>
#include <string>

namespace vardolin::test {

namespace {

// A variable that is set but empty counts as unset, so the fallback is returned for it too.
QString env(const QString& name, const QString& fallback = {})
{
    const QString value = qEnvironmentVariable(name.toLatin1().constData());
    return value.isEmpty() ? fallback : value;
}

// The client reads `inputFile`, or `input` when no file is named.
void runClient(const DbConfig& config, const QString& inputFile, const QByteArray& input, int timeoutMs)
{
    QProcess client;
    // --no-defaults keeps the client from reading any option files, and --protocol=tcp makes it
    // use the host and port given here.
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--protocol=tcp"),
                     QStringLiteral("--host=%1").arg(config.host),
                     QStringLiteral("--port=%1").arg(config.port),
                     QStringLiteral("--user=%1").arg(config.user),
                     QStringLiteral("--password=%1").arg(config.password),
                     QStringLiteral("--default-character-set=utf8mb4")};
    // An empty database name leaves the client with no default database, as createDatabase needs.
    if (!config.database.isEmpty())
        args << config.database;
    if (!inputFile.isEmpty())
        client.setStandardInputFile(inputFile);
    client.start(QStringLiteral("mariadb"), args);
    if (!client.waitForStarted(10000))
        throw std::runtime_error("mariadb-klienten kunne ikke starte");
    // Without a file, the SQL goes to the client's standard input; closing the write channel gives
    // it end of input, so it finishes instead of waiting for more.
    if (inputFile.isEmpty()) {
        client.write(input);
        client.closeWriteChannel();
    }
    if (!client.waitForFinished(timeoutMs) || client.exitStatus() != QProcess::NormalExit
        || client.exitCode() != 0) {
        const std::string what = inputFile.isEmpty() ? std::string("mariadb-klienten fejlede")
                                                     : inputFile.toStdString() + " kunne ikke indlæses";
        throw std::runtime_error(what + ": " + client.readAllStandardError().toStdString());
    }
}

} // namespace

QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("VARDOLIN_SOURCE_DIR");
    // VARDOLIN_SOURCE_DIR here is a macro fixed at build time and is used only when the variable
    // of the same name is unset or empty.
    return fromEnv.isEmpty() ? QStringLiteral(VARDOLIN_SOURCE_DIR) : fromEnv;
}

DbConfig serverFromEnvironment(const char* prefix, const char* howToRun)
{
    // For the prefix "X", this reads X_PORT, X_HOST, X_USER and X_PASSWORD; only X_PORT has no
    // fallback.
    const QString name = QString::fromLatin1(prefix);
    const QString port = env(name + QStringLiteral("_PORT"));
    if (port.isEmpty())
        throw std::runtime_error(std::string(prefix) + "_PORT er ikke sat: " + howToRun);
    DbConfig config;
    config.host = env(name + QStringLiteral("_HOST"), QStringLiteral("127.0.0.1"));
    // A port that is not a number becomes 0 through toInt.
    config.port = port.toInt();
    config.user = env(name + QStringLiteral("_USER"), QStringLiteral("kvix"));
    config.password = env(name + QStringLiteral("_PASSWORD"), QStringLiteral("wube"));
    config.database.clear();
    return config;
}

void createDatabase(Database& server, const QString& name)
{
    server.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_swedish_ci").arg(name));
}

void runSqlFile(const DbConfig& config, const QString& path, int timeoutMs)
{
    // Checked here, so that a missing file gives its own message rather than a failure inside the
    // client.
    if (!QFile::exists(path))
        throw std::runtime_error("SQL-filen findes ikke: " + path.toStdString());
    runClient(config, path, {}, timeoutMs);
}

void runSqlText(const DbConfig& config, const QByteArray& sql, int timeoutMs)
{
    runClient(config, {}, sql, timeoutMs);
}

} // namespace vardolin::test
