#include "platform/Network.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace vardolin {

namespace {

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// An easy handle freed with its scope.
struct Easy {
    Easy() : handle(curl_easy_init()) {}
    ~Easy()
    {
        if (handle)
            curl_easy_cleanup(handle);
    }
    Easy(const Easy&) = delete;
    Easy& operator=(const Easy&) = delete;
    CURL* handle;
    char error[CURL_ERROR_SIZE] = {};
};

struct Slist {
    ~Slist() { curl_slist_free_all(list); }
    void append(const QString& text) { list = curl_slist_append(list, text.toUtf8().constData()); }
    curl_slist* list = nullptr;
};

size_t appendToBuffer(char* data, size_t size, size_t count, void* buffer)
{
    static_cast<QByteArray*>(buffer)->append(data, qsizetype(size * count));
    return size * count;
}

size_t writeToDevice(char* data, size_t size, size_t count, void* device)
{
    const qint64 written = static_cast<QIODevice*>(device)->write(data, qint64(size * count));
    return written < 0 ? 0 : size_t(written);
}

size_t readFromDevice(char* data, size_t size, size_t count, void* device)
{
    const qint64 read = static_cast<QIODevice*>(device)->read(data, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// libcurl's own text for a failure: the detailed buffer when it has one.
QString curlReason(CURLcode code, const char* buffer)
{
    const QString detail = QString::fromLocal8Bit(buffer).trimmed();
    return detail.isEmpty() ? QString::fromLocal8Bit(curl_easy_strerror(code)) : detail;
}

void setTimeouts(CURL* curl, const NetworkTimeouts& timeouts)
{
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.connectMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeouts.totalMs));
}

// "host" or "host:port" with a default port; an IPv6 address in brackets.
QString hostAndPort(const QString& server, int defaultPort)
{
    const QString text = server.trimmed();
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    const int bracket = text.lastIndexOf(QLatin1Char(']'));
    if (colon > 0 && colon > bracket) {
        bool ok = false;
        const int port = text.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536)
            return text;
        return text.left(colon) + QLatin1Char(':') + QString::number(defaultPort);
    }
    return text + QLatin1Char(':') + QString::number(defaultPort);
}

// ---- mail headers ----

// RFC 2047 encoded words of at most 75 characters, split between
// characters, never inside one.
QByteArray encodedWords(const QString& text)
{
    bool plain = true;
    for (const QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126)
            plain = false;
    if (plain && !text.contains(QLatin1String("=?")))
        return text.toLatin1();

    QByteArray result;
    QByteArray chunk;
    // 45 bytes of UTF-8 give 60 base64 characters: 72 with "=?UTF-8?B?" and "?=".
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!result.isEmpty())
            result += "\r\n ";
        result += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString character(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            character += text[++i];
        const QByteArray bytes = character.toUtf8();
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
    }
    flush();
    return result;
}

QByteArray addressHeader(const QString& name, const QString& address)
{
    if (name.trimmed().isEmpty())
        return address.toUtf8();
    return encodedWords(name.trimmed()) + " <" + address.toUtf8() + ">";
}

QByteArray rfc2822Date(const QDateTime& when)
{
    const int offset = when.offsetFromUtc() / 60;
    const int minutes = offset < 0 ? -offset : offset;
    return QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1()
        + (offset < 0 ? "-" : "+")
        + QByteArray::number(minutes / 60).rightJustified(2, '0')
        + QByteArray::number(minutes % 60).rightJustified(2, '0');
}

QString attachmentType(const MailAttachment& attachment)
{
    if (!attachment.mimeType.isEmpty())
        return attachment.mimeType;
    const QString suffix = QFileInfo(attachment.filePath).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return QStringLiteral("application/pdf");
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (suffix == QLatin1String("txt"))
        return QStringLiteral("text/plain");
    return QStringLiteral("application/octet-stream");
}

struct MailProgress {
    const MailStatusSink* status;
};

int reportServerLines(CURL*, curl_infotype type, char* data, size_t size, void* context)
{
    const auto* progress = static_cast<MailProgress*>(context);
    if (!progress->status || !*progress->status)
        return 0;
    if (type == CURLINFO_HEADER_IN) {
        const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (!line.isEmpty())
            (*progress->status)(line);
    }
    return 0;
}

} // namespace

HttpResult httpGet(const QString& url, const NetworkTimeouts& timeouts)
{
    initialiseCurl();
    HttpResult result;
    Easy easy;
    if (!easy.handle) {
        result.errorText = QStringLiteral("Netværksbiblioteket kunne ikke startes");
        return result;
    }
    CURL* curl = easy.handle;
    const QByteArray address = url.trimmed().toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, easy.error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendToBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    setTimeouts(curl, timeouts);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    if (code != CURLE_OK) {
        result.body.clear();
        result.errorText = QStringLiteral("%1 kunne ikke hentes: %2").arg(url, curlReason(code, easy.error));
        return result;
    }
    if (result.status >= 400) {
        result.body.clear();
        result.errorText = QStringLiteral("%1 kunne ikke hentes: serveren svarede %2").arg(url).arg(result.status);
        return result;
    }
    result.ok = true;
    return result;
}

MailSendResult sendMail(const SmtpAccount& account, const MailMessage& message, const MailStatusSink& status,
                        const NetworkTimeouts& timeouts)
{
    initialiseCurl();
    MailSendResult result;
    QStringList recipients;
    for (const QStringList* list : {&message.to, &message.cc})
        for (const QString& address : *list)
            if (!address.trimmed().isEmpty())
                recipients.append(address.trimmed());
    if (recipients.isEmpty()) {
        result.errorText = QStringLiteral("Der er ingen modtager");
        return result;
    }
    if (account.server.trimmed().isEmpty()) {
        result.errorText = QStringLiteral("Der er ingen SMTP-server");
        return result;
    }
    for (const MailAttachment& attachment : message.attachments) {
        if (!QFileInfo(attachment.filePath).isReadable()) {
            result.errorText = QStringLiteral("Den vedhæftede fil %1 kan ikke læses").arg(attachment.filePath);
            return result;
        }
    }

    Easy easy;
    if (!easy.handle) {
        result.errorText = QStringLiteral("Netværksbiblioteket kunne ikke startes");
        return result;
    }
    CURL* curl = easy.handle;
    const QString server = hostAndPort(account.server, 25);
    const QByteArray url = ("smtp://" + server).toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, easy.error);
    // STARTTLS whenever the server offers it, with verified certificates.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    setTimeouts(curl, timeouts);
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    if (account.login) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    const QByteArray from = "<" + message.fromAddress.trimmed().toUtf8() + ">";
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    Slist rcpt;
    for (const QString& address : recipients)
        rcpt.append(QLatin1Char('<') + address + QLatin1Char('>'));
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt.list);

    Slist headers;
    const QDateTime now = QDateTime::currentDateTime();
    headers.append(QStringLiteral("Date: ") + QString::fromLatin1(rfc2822Date(now)));
    headers.append(QStringLiteral("From: ")
                   + QString::fromLatin1(addressHeader(message.fromName, message.fromAddress.trimmed())));
    const auto joined = [](const QStringList& list) {
        QStringList kept;
        for (const QString& a : list)
            if (!a.trimmed().isEmpty())
                kept.append(a.trimmed());
        return kept.join(QStringLiteral(", "));
    };
    if (!joined(message.to).isEmpty())
        headers.append(QStringLiteral("To: ") + joined(message.to));
    if (!joined(message.cc).isEmpty())
        headers.append(QStringLiteral("Cc: ") + joined(message.cc));
    headers.append(QStringLiteral("Subject: ") + QString::fromLatin1(encodedWords(message.subject)));
    const QString domain = message.fromAddress.section(QLatin1Char('@'), 1).trimmed();
    headers.append(QStringLiteral("Message-ID: <%1@%2>")
                       .arg(QUuid::createUuid().toString(QUuid::WithoutBraces),
                            domain.isEmpty() ? QStringLiteral("vardolin") : domain));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);

    curl_mime* mime = curl_mime_init(curl);
    const QByteArray body = message.body.toUtf8();
    curl_mimepart* text = curl_mime_addpart(mime);
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    QList<QByteArray> keep; // the texts libcurl reads while sending
    for (const MailAttachment& attachment : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime);
        keep.append(QFile::encodeName(attachment.filePath));
        curl_mime_filedata(part, keep.last().constData());
        const QString name = attachment.fileName.isEmpty() ? QFileInfo(attachment.filePath).fileName()
                                                           : attachment.fileName;
        keep.append(name.toUtf8());
        curl_mime_filename(part, keep.last().constData());
        keep.append(attachmentType(attachment).toLatin1());
        curl_mime_type(part, keep.last().constData());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);

    MailProgress progress{&status};
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, reportServerLines);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &progress);
    if (status)
        status(QStringLiteral("Forbinder til %1").arg(server));

    const CURLcode code = curl_easy_perform(curl);
    curl_mime_free(mime);
    if (code != CURLE_OK) {
        result.errorText = curlReason(code, easy.error);
        return result;
    }
    result.ok = true;
    return result;
}

// ---- FTP ----

struct FtpSession::Impl {
    FtpAccount account;
    QString server;
    QStringList folders; // below the log-in folder
    std::unique_ptr<Easy> easy = std::make_unique<Easy>();
    bool connected = false;
    QString error;

    QByteArray url(const QString& name = {}) const
    {
        QString path;
        for (const QString& folder : folders)
            path += QString::fromLatin1(QUrl::toPercentEncoding(folder)) + QLatin1Char('/');
        if (!name.isEmpty())
            path += QString::fromLatin1(QUrl::toPercentEncoding(name));
        return ("ftp://" + server + "/" + path).toUtf8();
    }

    void prepare(const QByteArray& address)
    {
        CURL* curl = easy->handle;
        curl_easy_reset(curl);
        easy->error[0] = 0;
        curl_easy_setopt(curl, CURLOPT_URL, address.constData());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, easy->error);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
        // Passive mode (PASV), the data connection to the control connection's host.
        curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
        curl_easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
        userName = account.user.toUtf8();
        password = account.password.toUtf8();
        curl_easy_setopt(curl, CURLOPT_USERNAME, userName.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        setTimeouts(curl, account.timeouts);
    }

    bool perform(const QString& what)
    {
        const CURLcode code = curl_easy_perform(easy->handle);
        if (code == CURLE_OK)
            return true;
        if (code == CURLE_LOGIN_DENIED)
            error = QStringLiteral("FTP-serveren %1 afviste log-ind for %2").arg(server, account.user);
        else
            error = QStringLiteral("%1: %2").arg(what, curlReason(code, easy->error));
        return false;
    }

    std::optional<QStringList> listing()
    {
        QByteArray buffer;
        prepare(url());
        curl_easy_setopt(easy->handle, CURLOPT_DIRLISTONLY, 1L);
        curl_easy_setopt(easy->handle, CURLOPT_WRITEFUNCTION, appendToBuffer);
        curl_easy_setopt(easy->handle, CURLOPT_WRITEDATA, &buffer);
        const QString folder = folders.isEmpty() ? QStringLiteral("/") : folders.join(QLatin1Char('/'));
        if (!perform(QStringLiteral("Mappen %1 på FTP-serveren kunne ikke læses").arg(folder)))
            return std::nullopt;
        QStringList names;
        for (const QByteArray& line : buffer.split('\n')) {
            const QString name = QString::fromUtf8(line).trimmed();
            if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
                names.append(name);
        }
        names.sort();
        return names;
    }

    QByteArray userName;
    QByteArray password;
};

FtpSession::FtpSession(FtpAccount account) : impl_(std::make_unique<Impl>())
{
    initialiseCurl();
    impl_->account = std::move(account);
    impl_->server = hostAndPort(impl_->account.host, 21);
}

FtpSession::~FtpSession() = default;

bool FtpSession::connect()
{
    if (!impl_->easy->handle) {
        impl_->error = QStringLiteral("Netværksbiblioteket kunne ikke startes");
        return false;
    }
    if (impl_->account.host.trimmed().isEmpty()) {
        impl_->error = QStringLiteral("Der er ingen FTP-server angivet");
        return false;
    }
    impl_->folders.clear();
    impl_->connected = impl_->listing().has_value();
    return impl_->connected;
}

bool FtpSession::changeFolder(const QString& folder)
{
    if (!impl_->connected && !connect())
        return false;
    QStringList folders = impl_->folders;
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')))
        folders.clear();
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..") || part.compare(QLatin1String("up"), Qt::CaseInsensitive) == 0) {
            if (!folders.isEmpty())
                folders.removeLast();
        } else if (part != QLatin1String(".")) {
            folders.append(part);
        }
    }
    const QStringList before = impl_->folders;
    impl_->folders = folders;
    if (!impl_->listing()) {
        impl_->folders = before;
        return false;
    }
    return true;
}

QString FtpSession::currentFolder() const
{
    return QLatin1Char('/') + impl_->folders.join(QLatin1Char('/'));
}

bool FtpSession::upload(const QString& localPath, const QString& remoteName)
{
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        impl_->error = QStringLiteral("Filen %1 kunne ikke læses: %2").arg(localPath, file.errorString());
        return false;
    }
    if (!impl_->connected && !connect())
        return false;
    impl_->prepare(impl_->url(remoteName));
    CURL* curl = impl_->easy->handle;
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFromDevice);
    curl_easy_setopt(curl, CURLOPT_READDATA, static_cast<QIODevice*>(&file));
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    return impl_->perform(QStringLiteral("%1 kunne ikke sendes").arg(remoteName));
}

bool FtpSession::upload(const QByteArray& bytes, const QString& remoteName)
{
    if (!impl_->connected && !connect())
        return false;
    const QByteArray copy = bytes;
    impl_->prepare(impl_->url(remoteName));
    CURL* curl = impl_->easy->handle;
    struct Reader {
        const QByteArray* data;
        qsizetype offset = 0;
        static size_t read(char* out, size_t size, size_t count, void* self)
        {
            auto* r = static_cast<Reader*>(self);
            const qsizetype n = std::min<qsizetype>(qsizetype(size * count), r->data->size() - r->offset);
            memcpy(out, r->data->constData() + r->offset, size_t(n));
            r->offset += n;
            return size_t(n);
        }
    } reader{&copy};
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, Reader::read);
    curl_easy_setopt(curl, CURLOPT_READDATA, &reader);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(copy.size()));
    return impl_->perform(QStringLiteral("%1 kunne ikke sendes").arg(remoteName));
}

bool FtpSession::download(const QString& remoteName, const QString& localPath)
{
    if (!impl_->connected && !connect())
        return false;
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly)) {
        impl_->error = QStringLiteral("Filen %1 kunne ikke skrives: %2").arg(localPath, file.errorString());
        return false;
    }
    impl_->prepare(impl_->url(remoteName));
    CURL* curl = impl_->easy->handle;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToDevice);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<QIODevice*>(&file));
    if (!impl_->perform(QStringLiteral("%1 kunne ikke hentes").arg(remoteName))) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        impl_->error = QStringLiteral("Filen %1 kunne ikke gemmes: %2").arg(localPath, file.errorString());
        return false;
    }
    return true;
}

std::optional<QStringList> FtpSession::list()
{
    if (!impl_->connected && !connect())
        return std::nullopt;
    return impl_->listing();
}

QString FtpSession::errorText() const
{
    return impl_->error;
}

void FtpSession::disconnect()
{
    // A fresh handle closes the cached control connection (QUIT).
    impl_->easy = std::make_unique<Easy>();
    impl_->connected = false;
    impl_->folders.clear();
}

QString percentEncoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace vardolin
