/*
 * Starts local network servers for tests. Most are python3 child processes that run embedded
 * scripts or the standard http.server module; one is a plain listening socket that never answers.
 * Each peer's constructor picks a free port. LocalPeer::start then launches the interpreter and
 * polls that port until it accepts connections, and records an error text if the process exits or
 * 15 s pass first. The SMTP sink writes each message and its recipients as numbered files, which
 * its accessors read back in name order.
 */
#include "support/LocalPeers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vardolin::test {

namespace {

// Messages are numbered 00001.eml, 00002.eml, and so on. Each is written under a .tmp name and
// then renamed, so a reader listing *.eml never sees a half-written file, and its .rcpt file
// already exists by then. The script stops once its stdin reaches end of file. With an empty user,
// no authenticator is installed.
const char* const kSmtpSink = R"PY(
import os, sys
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder, port, user, password = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]

class Handler:
    def __init__(self):
        self.count = 0
    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(folder, '%05d.eml' % self.count)
        with open(path + '.tmp', 'wb') as f:
            f.write(envelope.original_content or envelope.content)
        with open(path + '.rcpt', 'w') as f:
            f.write('\n'.join(envelope.rcpt_tos))
        os.rename(path + '.tmp', path)
        return '250 OK'
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        # A mailbox named "ukendt" does not exist here.
        if address.lower().startswith('ukendt@'):
            return '550 5.1.1 <%s>: Recipient address rejected: User unknown' % address
        envelope.rcpt_tos.append(address)
        return '250 OK'

def authenticator(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user \
            and auth_data.password.decode() == password:
        with open(os.path.join(folder, 'logins.txt'), 'a') as f:
            f.write(user + '\n')
        return AuthResult(success=True)
    return AuthResult(success=False, handled=False)

options = {}
if user:
    options = dict(authenticator=authenticator, auth_require_tls=False, auth_required=True)
controller = Controller(Handler(), hostname='127.0.0.1', port=port, **options)
controller.start()
sys.stdin.read()
controller.stop()
)PY";

// The server runs until it is terminated. Its one user holds every permission letter on the root
// folder, and passive transfers use ports 40000 to 59999.
const char* const kFtpServer = R"PY(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, port, user, password = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm='elradfmwMT')
handler = FTPHandler
handler.authorizer = authorizer
handler.passive_ports = range(40000, 60000)
server = FTPServer(('127.0.0.1', port), handler)
server.max_cons = 64
server.serve_forever()
)PY";

// Answers after a delay (ms) with a redirect to `location`; an empty one
// leads to the next step on itself (/1, /2, ...).
const char* const kRedirectServer = R"PY(
import sys, time
from http.server import BaseHTTPRequestHandler, HTTPServer

port, location, delay = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]) / 1000.0

class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        time.sleep(delay)
        target = location
        if not target:
            step = self.path.strip('/')
            target = 'http://127.0.0.1:%d/%d' % (port, int(step) + 1 if step.isdigit() else 1)
        self.send_response(302)
        self.send_header('Location', target)
        self.send_header('Content-Length', '0')
        self.end_headers()
    def log_message(self, *args):
        pass

HTTPServer(('127.0.0.1', port), Handler).serve_forever()
)PY";

// An address on this machine's port, the path with or without its "/".
QString localUrl(int port, const QString& path)
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(path.startsWith(QLatin1Char('/')) ? path.mid(1) : path);
}

// The script's text in a file that lives as long as the test program.
QString scriptFile(const char* name, const char* text)
{
    // The process id in the name keeps parallel test programs apart. A file already present for
    // this process is reused as it is, and nothing here removes it.
    const QString path = QDir::temp().filePath(
        QStringLiteral("vardolin-peer-%1-%2.py").arg(QString::fromLatin1(name)).arg(::getpid()));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
    return path;
}

bool takesConnections(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    // Each try waits at most 200 ms, and start retries every 50 ms until its 15 s limit.
    return socket.waitForConnected(200);
}

} // namespace

int freeTcpPort()
{
    // Port 0 lets the system choose a port. The server closes at return, so the port is only
    // likely to be free when the peer binds it. Returns 0 if listening fails.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

LocalPeer::~LocalPeer()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        // Closing stdin first lets the SMTP script stop its controller by itself. Terminate
        // follows, and kill after 3 s.
        process_->closeWriteChannel();
        process_->terminate();
        if (!process_->waitForFinished(3000)) {
            process_->kill();
            process_->waitForFinished(3000);
        }
    }
}

void LocalPeer::start(const QStringList& arguments)
{
    process_ = std::make_unique<QProcess>();
    // Merged channels put a script's traceback into the error text along with its output.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process_->waitForStarted(5000)) {
        errorText_ = QStringLiteral("/usr/bin/python3 could not start: %1").arg(process_->errorString());
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        // A process that has already exited, for example because a module is missing or the port
        // is taken, gives its output as the error text, and started_ stays false.
        if (process_->state() == QProcess::NotRunning) {
            errorText_ = QString::fromLocal8Bit(process_->readAll());
            return;
        }
        if (takesConnections(port_)) {
            started_ = true;
            return;
        }
        QThread::msleep(50);
    }
    errorText_ = QStringLiteral("the peer did not listen on port %1 within 15 s: %2")
                     .arg(port_)
                     .arg(QString::fromLocal8Bit(process_->readAll()));
}

HttpPeer::HttpPeer(const QString& rootFolder)
{
    port_ = freeTcpPort();
    start({QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port_),
           QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), rootFolder});
}

QString HttpPeer::url(const QString& path) const
{
    return localUrl(port_, path);
}

RedirectPeer::RedirectPeer(const QString& location)
{
    port_ = freeTcpPort();
    start({scriptFile("redirect", kRedirectServer), QString::number(port_), location, QStringLiteral("0")});
}

QString RedirectPeer::url(const QString& path) const
{
    return localUrl(port_, path);
}

StallingRedirectPeer::StallingRedirectPeer(int delayMs)
{
    port_ = freeTcpPort();
    // With an empty location, the script redirects /3 to /4 and any non-numeric path to /1. It
    // sleeps delayMs / 1000 seconds before each answer.
    start({scriptFile("redirect", kRedirectServer), QString::number(port_), QString(), QString::number(delayMs)});
}

QString StallingRedirectPeer::url(const QString& path) const
{
    return localUrl(port_, path);
}

SilentPeer::SilentPeer()
{
    // There is no child process here. The socket listens with a backlog of 16 and is never
    // accepted on, so clients connect but no data ever comes.
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket_ < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel choose a port, and getsockname then reads it back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(socket_, 16) != 0
        || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(socket_);
        // -1 makes started() false and makes the destructor skip the close; port_ stays 0.
        socket_ = -1;
        return;
    }
    port_ = ntohs(address.sin_port);
}

SilentPeer::~SilentPeer()
{
    if (socket_ >= 0)
        ::close(socket_);
}

SmtpSink::SmtpSink(const QString& folder, const QString& user, const QString& password)
    : folder_(folder)
{
    QDir().mkpath(folder);
    port_ = freeTcpPort();
    start({scriptFile("smtp", kSmtpSink), folder, QString::number(port_), user, password});
}

QList<QByteArray> SmtpSink::messages() const
{
    QList<QByteArray> result;
    const QDir dir(folder_);
    // The names are zero-padded counters, so name order is arrival order.
    for (const QString& name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            result.append(file.readAll());
    }
    return result;
}

QList<QStringList> SmtpSink::recipients() const
{
    QList<QStringList> result;
    const QDir dir(folder_);
    for (const QString& name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        // An .eml without a readable .rcpt still gets an empty list, which keeps recipients()
        // index-aligned with messages().
        QFile file(dir.filePath(name + QStringLiteral(".rcpt")));
        QStringList list;
        if (file.open(QIODevice::ReadOnly))
            list = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        result.append(list);
    }
    return result;
}

QStringList SmtpSink::logins() const
{
    QFile file(QDir(folder_).filePath(QStringLiteral("logins.txt")));
    // The file does not exist until someone logs in, and never when no user was set; the result is
    // then empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString SmtpSink::server() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

FtpPeer::FtpPeer(const QString& rootFolder, const QString& user, const QString& password)
{
    port_ = freeTcpPort();
    start({scriptFile("ftp", kFtpServer), rootFolder, QString::number(port_), user, password});
}

QString FtpPeer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

} // namespace vardolin::test
