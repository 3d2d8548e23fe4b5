/*
 * Runs a private CUPS scheduler for tests in a temporary folder, reached through a Unix socket
 * inside it, and points this process's CUPS client and CUPS_SERVER at it. The constructor writes
 * the configuration and a shell backend, starts cupsd, waits for the socket, and switches the
 * environment. Unless Queues::None is given, it then creates the queues with the command-line
 * tools. started_ is set only after every step has succeeded. The backend saves each job as a file
 * under out/, which printedJobs polls. The destructor thaws, stops the scheduler and restores the
 * previous CUPS_SERVER.
 */
#include "support/LocalPrintServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>
#include <grp.h>
#include <signal.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>

namespace vardolin::test {

namespace {

// The queues' device: writes the job it is given to "<path>-<job id>".
const char* const kSaveBackend = R"SH(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct save "Unknown" "Vardolin test queue"'; exit 0; fi
out="${DEVICE_URI#save:}"
if [ -n "$6" ]; then cat "$6" > "$out-$1.tmp"; else cat > "$out-$1.tmp"; fi
chmod 0644 "$out-$1.tmp"
mv "$out-$1.tmp" "$out-$1"
)SH";

bool writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions)
{
    // Truncate means a rewritten file keeps no old tail. Returns false if the open, the complete
    // write or the permission change fails.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return file.setPermissions(permissions);
}

QString ownGroupName()
{
    // getgrgid returns null for a gid that has no group entry, and "root" is then used as the
    // SystemGroup.
    const group* entry = getgrgid(getgid());
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QStringLiteral("root");
}

// Not started by root, the scheduler runs jobs as the user who started it.
QString ownUserLine()
{
    // When running as root, no User line is written and the scheduler's own default applies.
    if (getuid() == 0)
        return {};
    const passwd* entry = getpwuid(getuid());
    return entry ? QStringLiteral("User %1\n").arg(QString::fromLocal8Bit(entry->pw_name)) : QString();
}

} // namespace

LocalPrintServer::LocalPrintServer(Queues queues)
    : folder_(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vardolin-cups-XXXXXX")))
{
    if (!folder_->isValid()) {
        errorText_ = QStringLiteral("no folder for the print server");
        return;
    }
    const QString root = folder_->path();
    // Group and others get read and execute access so that job processes running under another
    // user can enter the folder.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QDir dir(root);
    for (const char* sub : {"etc/ppd", "spool/tmp", "cache", "state", "log", "out", "bin/backend"})
        dir.mkpath(QString::fromLatin1(sub));
    // The backend runs as the scheduler's user for jobs ("lp" under root).
    QFile::setPermissions(root + QStringLiteral("/out"), QFile::Permissions(0x7777));
    // ServerBin points at this bin folder, so the system's daemon helpers are linked in beside the
    // save backend.
    QFile::link(QStringLiteral("/usr/lib/cups/daemon"), root + QStringLiteral("/bin/daemon"));
    const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // Every path lies inside the temporary folder, so the system's CUPS state is not touched.
    // SystemGroup is the caller's own group, which lets the caller run the administrative tools.
    const QString files = QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                         "CacheDir %1/cache\nStateDir %1/state\nServerBin %1/bin\n"
                                         "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                         "PageLog %1/log/page_log\nPrintcap %1/printcap\nSystemGroup %2\n")
                              .arg(root, ownGroupName())
                          + ownUserLine();
    const QString config = QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nBrowseLocalProtocols none\n"
                                          "DefaultAuthType None\nWebInterface No\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                          "</Policy>\n")
                               .arg(socketPath());
    if (!writeFile(root + QStringLiteral("/etc/cups-files.conf"), files.toUtf8(), readable)
        || !writeFile(root + QStringLiteral("/etc/cupsd.conf"), config.toUtf8(), readable)
        || !writeFile(root + QStringLiteral("/bin/backend/save"), kSaveBackend, executable)) {
        errorText_ = QStringLiteral("the print server's files could not be written in %1").arg(root);
        return;
    }

    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground as a child that this object can terminate; -c and -s name
    // the two configuration files.
    process_->start(QStringLiteral("/usr/sbin/cupsd"),
                    {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                     QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
    if (!process_->waitForStarted(5000)) {
        errorText_ = QStringLiteral("/usr/sbin/cupsd could not start (is cups-daemon installed?): %1")
                         .arg(process_->errorString());
        return;
    }
    pid_ = process_->processId();
    QElapsedTimer clock;
    clock.start();
    // The socket file appears once cupsd listens. The loop checks every 20 ms and gives up after
    // 15 s or when the process exits.
    while (!QFileInfo::exists(socketPath())) {
        if (process_->state() == QProcess::NotRunning || clock.elapsed() > 15000) {
            errorText_ = QStringLiteral("cupsd did not listen on %1: %2")
                             .arg(socketPath(), QString::fromLocal8Bit(process_->readAll()));
            return;
        }
        QThread::msleep(20);
    }

    // The earlier state of the variable is kept so the destructor can restore it.
    hadServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    previousServer_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", socketPath().toLocal8Bit());
    changedEnvironment_ = true;
    // This thread's CUPS client may have read the server already; threads
    // started later read the variable.
    cupsSetServer(socketPath().toLocal8Bit().constData());

    const QString out = root + QStringLiteral("/out/");
    if (queues == Queues::None) {
        started_ = true;
        return;
    }
    // The quota queue takes one kilobyte a day, which the first job uses up.
    const QString quotaJob = root + QStringLiteral("/kvote.txt");
    // A failing step returns early with started_ false. run sets the error text for every step
    // except the file write.
    if (!writeFile(quotaJob, QByteArray(5000, 'x'), readable)
        || !run(QStringLiteral("lpadmin"),
                {QStringLiteral("-p"), quotaQueue(), QStringLiteral("-v"), QStringLiteral("save:") + out + quotaQueue(),
                 QStringLiteral("-E"), QStringLiteral("-o"), QStringLiteral("job-quota-period=86400"),
                 QStringLiteral("-o"), QStringLiteral("job-k-limit=1")})
        || !run(QStringLiteral("lp"), {QStringLiteral("-d"), quotaQueue(), quotaJob}))
        return;
    if (!run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), acceptingQueue(), QStringLiteral("-v"),
                                         QStringLiteral("save:") + out + acceptingQueue(), QStringLiteral("-E")})
        || !run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), refusingQueue(), QStringLiteral("-v"),
                                            QStringLiteral("save:") + out + refusingQueue(), QStringLiteral("-E")})
        || !run(QStringLiteral("cupsreject"), {QStringLiteral("-r"), QStringLiteral("Afviser udskrifter"),
                                               refusingQueue()}))
        return;
    started_ = true;
}

LocalPrintServer::~LocalPrintServer()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        // A SIGSTOPped cupsd is continued first so it can react to terminate.
        thaw();
        process_->terminate();
        if (!process_->waitForFinished(5000)) {
            process_->kill();
            process_->waitForFinished(2000);
        }
    }
    if (changedEnvironment_)
        cupsSetServer(nullptr);
    if (changedEnvironment_ && hadServer_)
        qputenv("CUPS_SERVER", previousServer_);
    else if (changedEnvironment_)
        qunsetenv("CUPS_SERVER");
}

void LocalPrintServer::freeze() const
{
    // SIGSTOP halts the scheduler so requests to it hang until thaw. pid_ stays 0 if cupsd never
    // started, and then both calls do nothing.
    if (pid_ > 0)
        ::kill(pid_t(pid_), SIGSTOP);
}

void LocalPrintServer::thaw() const
{
    if (pid_ > 0)
        ::kill(pid_t(pid_), SIGCONT);
}

QString LocalPrintServer::socketPath() const
{
    return folder_->path() + QStringLiteral("/cups.sock");
}

bool LocalPrintServer::run(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tools get the socket through their own environment, whatever this process's variable
    // holds.
    environment.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    // A tool counts as failed if it runs longer than 15 s, crashes or exits with a nonzero code;
    // its merged output goes into the error text.
    if (!tool.waitForFinished(15000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        errorText_ = QStringLiteral("%1 %2 failed: %3")
                         .arg(program, arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(tool.readAll()));
        return false;
    }
    return true;
}

QList<QByteArray> LocalPrintServer::printedJobs(int atLeast, int timeoutMs) const
{
    const QDir out(folder_->path() + QStringLiteral("/out"));
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QStringList names = out.entryList({acceptingQueue() + QStringLiteral("-*")}, QDir::Files);
        // A .tmp file is a job the backend is still copying. It is renamed when done, so only
        // finished jobs count.
        names.removeIf([](const QString& name) { return name.endsWith(QStringLiteral(".tmp")); });
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            // Sorting by the number after the last "-" puts job 10 after job 9, which plain name
            // order would not.
            return a.section(QLatin1Char('-'), -1).toInt() < b.section(QLatin1Char('-'), -1).toInt();
        });
        // Returns whatever is there once atLeast files exist or the timeout has passed, so fewer
        // than atLeast jobs means the timeout ran out. An unreadable file gives an empty entry.
        if (names.size() >= atLeast || clock.elapsed() > timeoutMs) {
            QList<QByteArray> jobs;
            for (const QString& name : names) {
                QFile file(out.filePath(name));
                jobs << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            }
            return jobs;
        }
        QThread::msleep(50);
    }
}

} // namespace vardolin::test
