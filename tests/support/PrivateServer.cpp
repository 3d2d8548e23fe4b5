/*
 * Runs a MariaDB server of the test's own through the repository's scripts/db script, in a
 * temporary folder on a port picked at run time. The constructor fills in the connection settings
 * and starts the server, and the destructor stops it; stop and start can also be called in
 * between. Every call goes through run, which throws with the script's output on failure.
 */
#include "support/PrivateServer.h"

#include "support/MariaDb.h"

#include <QProcess>
#include <QTcpServer>

#include <stdexcept>
#include <string>

namespace vardolin::test {

namespace {

int freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port; the probe is closed when it goes out of scope,
    // leaving the port for the server to take.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("ingen ledig port på 127.0.0.1");
    return probe.serverPort();
}

} // namespace

PrivateServer::PrivateServer()
    : dir_(QStringLiteral("/tmp/vardolin-privatedb.XXXXXX"))
{
    if (!dir_.isValid())
        throw std::runtime_error("ingen mappe til testserveren");
    config_.host = QStringLiteral("127.0.0.1");
    config_.port = freePort();
    config_.user = QStringLiteral("kvix");
    config_.password = QStringLiteral("wube");
    config_.database.clear();
    start();
}

PrivateServer::~PrivateServer()
{
    // Exceptions are caught here because throwing out of a destructor would end the program.
    try {
        stop();
    } catch (const std::exception&) {
        // Nothing more to do at the end.
    }
}

void PrivateServer::start()
{
    run({QStringLiteral("start"), QStringLiteral("--dir"), dir_.path(), QStringLiteral("--port"),
         QString::number(config_.port), QStringLiteral("--no-load"), QStringLiteral("--pool"), QStringLiteral("64M")});
}

void PrivateServer::stop()
{
    run({QStringLiteral("stop"), QStringLiteral("--dir"), dir_.path()});
}

void PrivateServer::run(const QStringList& arguments)
{
    QProcess script;
    // Merged channels let the error message carry the script's standard output and standard error
    // together.
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(sourceDir() + QStringLiteral("/scripts/db"), arguments);
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        throw std::runtime_error("scripts/db " + arguments.front().toStdString() + " fejlede: "
                                 + script.readAll().toStdString());
}

} // namespace vardolin::test
