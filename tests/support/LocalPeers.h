#pragma once

// Network peers for the tests, on 127.0.0.1 only: an HTTP file server, an
// SMTP sink and an FTP server, each a /usr/bin/python3 child process (the
// Debian interpreter that has aiosmtpd and pyftpdlib), and a listener that
// never answers. Each is stopped by its destructor.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace vardolin::test {

// A TCP port on 127.0.0.1 that was free a moment ago.
int freeTcpPort();

class LocalPeer {
public:
    virtual ~LocalPeer();
    LocalPeer(const LocalPeer&) = delete;
    LocalPeer& operator=(const LocalPeer&) = delete;

    bool started() const { return started_; }
    QString errorText() const { return errorText_; }
    int port() const { return port_; }

protected:
    LocalPeer() = default;
    // Starts /usr/bin/python3 with `arguments` and waits until the port
    // takes connections.
    void start(const QStringList& arguments);

    int port_ = 0;

private:
    std::unique_ptr<QProcess> process_;
    bool started_ = false;
    QString errorText_;
};

// python3 -m http.server over `rootFolder`.
class HttpPeer final : public LocalPeer {
public:
    explicit HttpPeer(const QString& rootFolder);
    QString url(const QString& path) const; // path with or without a leading "/"
};

// Answers every GET with "302 Found" to `location`.
class RedirectPeer final : public LocalPeer {
public:
    explicit RedirectPeer(const QString& location);
    QString url(const QString& path) const;
};

// Waits `delayMs` before each answer, then sends "302 Found" to the next
// address on itself (/1, /2, ...): a redirect chain that never ends, each
// hop well inside a per-hop time limit.
class StallingRedirectPeer final : public LocalPeer {
public:
    explicit StallingRedirectPeer(int delayMs);
    QString url(const QString& path) const;
};

// Takes connections into its backlog and never reads or writes: every
// transfer to it runs into its timeout.
class SilentPeer {
public:
    SilentPeer();
    ~SilentPeer();
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;
    bool started() const { return socket_ >= 0; }
    int port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

// An aiosmtpd sink saving each message it takes into `folder`. With a user,
// the server requires AUTH (LOGIN or PLAIN, no TLS) with that user and password.
// It refuses a recipient whose mailbox is "ukendt" (550).
class SmtpSink final : public LocalPeer {
public:
    explicit SmtpSink(const QString& folder, const QString& user = {}, const QString& password = {});
    // The raw messages as received, oldest first.
    QList<QByteArray> messages() const;
    // The user names that logged in, in order.
    QStringList logins() const;
    // The envelope recipients of each message, in order.
    QList<QStringList> recipients() const;
    QString server() const; // "127.0.0.1:port"

private:
    QString folder_;
};

// A pyftpdlib server over `rootFolder` with one user that may read and write.
class FtpPeer final : public LocalPeer {
public:
    FtpPeer(const QString& rootFolder, const QString& user, const QString& password);
    QString host() const; // "127.0.0.1:port"
};

} // namespace vardolin::test
