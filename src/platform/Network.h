#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace vardolin {

// The program's network transfers over libcurl: HTTP GET into memory, mail
// over SMTP and FTP one folder at a time. Every call blocks the calling
// thread; the times below bound it. TLS certificates are always verified.

// For a web request (httpGet) totalMs bounds the whole request, every
// redirect included; connectMs bounds each connection within it.
struct NetworkTimeouts {
    int connectMs = 3000;
    int totalMs = 10000;
};

// ---- HTTP ----

struct HttpResult {
    bool ok = false;        // a 2xx/3xx answer whose body was read whole
    long status = 0;        // the HTTP status; 0 when no answer came
    QByteArray body;
    QString errorText;      // Danish, with libcurl's or the server's reason, when !ok
};

// What a GET may take: the largest body kept, and where a redirect may lead.
struct HttpLimits {
    qint64 maxBytes = 32 * 1024 * 1024;
    // Whether a redirect to this address is followed (http and https only in
    // any case); empty: every http and https address.
    std::function<bool(const QUrl&)> redirectAllowed;
};

// GET `url` into memory. A status of 400 or more is a failure, and so is a
// body larger than limits.maxBytes, a redirect the limits do not allow or a
// request that runs past timeouts.totalMs; errorText says why in Danish.
HttpResult httpGet(const QString& url, const NetworkTimeouts& timeouts = {}, const HttpLimits& limits = {});

// ---- Mail addresses ----

// Nothing when `address` may go to a mail server or the mail client; else
// the Danish reason, naming the address. An address that begins with "-"
// (it would be read as an option) or "mailto:", or holds a control
// character (a line break would start a new header or command), is refused.
std::optional<QString> mailAddressProblem(const QString& address);

// ---- SMTP ----

struct SmtpAccount {
    QString server;         // "host" or "host:port"; port 25 when none is given
    bool login = false;     // AUTH LOGIN with user/password
    QString user;
    QString password;
};

struct MailAttachment {
    QString filePath;       // the file sent
    QString fileName;       // the name the receiver sees; empty = the file's own name
    QString mimeType;       // empty = application/octet-stream (".pdf": application/pdf)
};

struct MailMessage {
    QString fromName;
    QString fromAddress;
    QStringList to;
    QStringList cc;
    QString subject;        // sent RFC 2047 encoded
    QString body;           // plain text, sent as UTF-8
    QList<MailAttachment> attachments;
};

struct MailSendResult {
    bool ok = false;
    QString errorText;      // Danish, with the server's or libcurl's reason
};

// Status lines as the transfer runs ("Forbinder til ...", "Sender ...").
using MailStatusSink = std::function<void(const QString&)>;

// Sends one message: STARTTLS when the server offers it, LOGIN when
// account.login. A log-in goes only over TLS, except to this machine
// (loopback). Every address is checked with mailAddressProblem before any
// connection. The MIME body is built with libcurl's MIME API.
MailSendResult sendMail(const SmtpAccount& account, const MailMessage& message,
                        const MailStatusSink& status = {},
                        const NetworkTimeouts& timeouts = {10000, 120000});

// ---- FTP ----

struct FtpAccount {
    QString host;           // "host" or "host:port"; port 21 when none is given
    QString user;
    QString password;
    NetworkTimeouts timeouts{5000, 120000};
};

// One log-in, then transfers one folder at a time: passive mode, IPv4,
// data connections to the control connection's host. Folder names follow
// the stored paths: "\" separates folders, "\\" is the root, "up" or ".."
// one folder up.
class FtpSession {
public:
    explicit FtpSession(FtpAccount account);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Logs in (and checks the log-in by listing the root). False with
    // errorText() on failure.
    bool connect();
    // Changes the current folder; checked on the server.
    bool changeFolder(const QString& folder);
    QString currentFolder() const; // "/" separated, "/" at the root

    // Sends a local file into the current folder under `remoteName`.
    bool upload(const QString& localPath, const QString& remoteName);
    bool upload(const QByteArray& bytes, const QString& remoteName);
    // Fetches `remoteName` of the current folder to `localPath` through a
    // temporary file renamed when complete; an old file stays on failure.
    bool download(const QString& remoteName, const QString& localPath);
    // Names in the current folder, sorted.
    std::optional<QStringList> list();

    QString errorText() const;  // Danish, of the last failure
    void disconnect();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The URL-encoded form of a text for a query string or mailto (UTF-8).
QString percentEncoded(const QString& text);

} // namespace vardolin
