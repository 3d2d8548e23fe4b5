#pragma once

// A private CUPS scheduler for the tests (Debian's cups-daemon): its own
// folder, configuration and socket, no system service and no network port.
// It has three queues, none of them the default: "Vardolin-Gem" takes every
// job and writes each one to a file of its own, "Vardolin-Afvis" refuses jobs
// (cupsreject), "Vardolin-Kvote" refuses them as over quota (its quota used
// up by a job at the start); or, made without queues, none. While it runs,
// CUPS_SERVER (and the CUPS client of the thread that made it) points this
// process's printing at its socket. Stopped by its destructor.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;

namespace vardolin::test {

class LocalPrintServer {
public:
    enum class Queues { Three, None };
    explicit LocalPrintServer(Queues queues = Queues::Three);
    ~LocalPrintServer();
    LocalPrintServer(const LocalPrintServer&) = delete;
    LocalPrintServer& operator=(const LocalPrintServer&) = delete;

    bool started() const { return started_; }
    QString errorText() const { return errorText_; }

    static QString acceptingQueue() { return QStringLiteral("Vardolin-Gem"); }
    static QString refusingQueue() { return QStringLiteral("Vardolin-Afvis"); }
    static QString quotaQueue() { return QStringLiteral("Vardolin-Kvote"); }
    QString socketPath() const;

    // Stops the scheduler where it is (SIGSTOP), as a hung one: it still
    // takes connections but answers nothing; thaw() lets it go on (SIGCONT).
    // Safe from any thread.
    void freeze() const;
    void thaw() const;

    // The jobs the accepting queue has written, oldest first; waits up to
    // `timeoutMs` for at least `atLeast` of them.
    QList<QByteArray> printedJobs(int atLeast = 0, int timeoutMs = 10000) const;

private:
    bool run(const QString& program, const QStringList& arguments);

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QProcess> process_;
    qint64 pid_ = 0;
    QByteArray previousServer_;
    bool hadServer_ = false;
    bool changedEnvironment_ = false;
    bool started_ = false;
    QString errorText_;
};

} // namespace vardolin::test
