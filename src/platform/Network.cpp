/*
 * Runs the program's network transfers through libcurl, which is loaded at run time: web fetches
 * with httpGet, mail over SMTP with sendMail, and file transfers with an FtpSession. Every
 * transfer uses an Easy handle whose functions come from the shared LibCurl table, and
 * initialiseCurl must succeed before any handle exists, so a missing library becomes a Danish
 * error text instead of a call. httpGet follows redirects itself under one time budget shared by
 * every hop. sendMail checks every address and attachment before it connects, builds the headers
 * and MIME parts itself, and reads the server's replies through a debug callback to explain
 * failures. An FtpSession keeps one easy handle and one multi handle so the logged-in control
 * connection is reused across calls, resetting and setting up the easy handle again for each
 * operation.
 */
#include "platform/Network.h"

#include "platform/IpAddress.h"
#include "platform/SharedLibrary.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace vardolin {

namespace {

// libcurl's functions, taken from the library when the first transfer
// needs it.
struct LibCurl {
    // Loaded by this file name. networkLibraryProblem reports its errorText when loading fails.
    SharedLibrary library{"libcurl.so.4"};
    // Each entry is called as a member named after the prefix, as in libcurl().easy_init().
    // initialiseCurl refuses the table unless library.isComplete() holds, and Easy and Multi call
    // no function until that check has passed.
    VARDOLIN_LIBRARY_FUNCTION(curl_, global_init);
    VARDOLIN_LIBRARY_FUNCTION(curl_, easy_init);
    VARDOLIN_LIBRARY_FUNCTION(curl_, easy_cleanup);
    VARDOLIN_LIBRARY_FUNCTION(curl_, easy_reset);
    VARDOLIN_LIBRARY_FUNCTION(curl_, easy_setopt);
    VARDOLIN_LIBRARY_FUNCTION(curl_, easy_perform);
    VARDOLIN_LIBRARY_FUNCTION(curl_, easy_getinfo);
    VARDOLIN_LIBRARY_FUNCTION(curl_, easy_strerror);
    VARDOLIN_LIBRARY_FUNCTION(curl_, slist_append);
    VARDOLIN_LIBRARY_FUNCTION(curl_, slist_free_all);
    VARDOLIN_LIBRARY_FUNCTION(curl_, mime_init);
    VARDOLIN_LIBRARY_FUNCTION(curl_, mime_free);
    VARDOLIN_LIBRARY_FUNCTION(curl_, mime_addpart);
    VARDOLIN_LIBRARY_FUNCTION(curl_, mime_data);
    VARDOLIN_LIBRARY_FUNCTION(curl_, mime_filedata);
    VARDOLIN_LIBRARY_FUNCTION(curl_, mime_filename);
    VARDOLIN_LIBRARY_FUNCTION(curl_, mime_type);
    VARDOLIN_LIBRARY_FUNCTION(curl_, mime_encoder);
    VARDOLIN_LIBRARY_FUNCTION(curl_, mime_headers);
    VARDOLIN_LIBRARY_FUNCTION(curl_, multi_init);
    VARDOLIN_LIBRARY_FUNCTION(curl_, multi_cleanup);
    VARDOLIN_LIBRARY_FUNCTION(curl_, multi_add_handle);
    VARDOLIN_LIBRARY_FUNCTION(curl_, multi_remove_handle);
    VARDOLIN_LIBRARY_FUNCTION(curl_, multi_perform);
    VARDOLIN_LIBRARY_FUNCTION(curl_, multi_poll);
    VARDOLIN_LIBRARY_FUNCTION(curl_, multi_info_read);
    VARDOLIN_LIBRARY_FUNCTION(curl_, multi_strerror);
};

// A function-local static is built on the first call, and the language makes that construction
// happen once even when threads race. The library is therefore opened only when a transfer first
// asks for it.
LibCurl& libcurl()
{
    static LibCurl functions;
    return functions;
}

// Opens libcurl and initialises it once; whether it can be used.
bool initialiseCurl()
{
    LibCurl& curl = libcurl();
    // An incomplete library returns false before global_init runs. Callers then get a null handle,
    // never a call into a missing function.
    if (!curl.library.isComplete())
        return false;
    static std::once_flag once;
    // call_once lets the first caller run curl_global_init and makes every later caller, on any
    // thread, skip it.
    std::call_once(once, [&curl] { curl.global_init(CURL_GLOBAL_DEFAULT); });
    return true;
}

// Why a transfer could not begin.
QString networkLibraryProblem()
{
    // The loader's own reason is appended after ": " only when it has one. Otherwise the Danish
    // sentence stands alone.
    const QString reason = libcurl().library.errorText();
    return QStringLiteral("Netværksbiblioteket kunne ikke startes")
        + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
}

// An easy handle freed with its scope.
struct Easy {
    // The handle is null when libcurl cannot be used. Every user checks handle before setting
    // options.
    Easy() : handle(initialiseCurl() ? libcurl().easy_init() : nullptr) {}
    ~Easy()
    {
        if (handle)
            libcurl().easy_cleanup(handle);
    }
    // Copying is deleted so each handle is cleaned up exactly once, by the Easy that created it.
    Easy(const Easy&) = delete;
    Easy& operator=(const Easy&) = delete;
    CURL* handle;
    // Handed to libcurl as CURLOPT_ERRORBUFFER. It lives in the same object as the handle, so it
    // lasts as long as any transfer on that handle, and curlReason reads it afterwards.
    char error[CURL_ERROR_SIZE] = {};
};

// A multi handle freed with its scope: it keeps the connections of the
// transfers it drives, a logged-in FTP control connection among them, until
// it goes (which closes them).
struct Multi {
    // The same pattern as Easy: a null handle when libcurl is unavailable. FtpSession::connect
    // checks it before any transfer.
    Multi() : handle(initialiseCurl() ? libcurl().multi_init() : nullptr) {}
    ~Multi()
    {
        if (handle)
            libcurl().multi_cleanup(handle);
    }
    Multi(const Multi&) = delete;
    Multi& operator=(const Multi&) = delete;
    CURLM* handle;
};

// Runs one transfer of `easy` through `multi` to its end. libcurl's own
// blocking loop may sleep up to a second on its internal wake-up socket
// after an FTP server's passive-mode reply, once every few dozen files;
// here no wait lasts longer than pollCapMs, so a transfer whose socket is
// ready goes on at once. The transfer's own time limits still apply.
CURLcode performThrough(CURLM* multi, CURL* easy, char* error)
{
    // With a 5 ms cap, a ready socket is noticed within about 5 ms instead of after libcurl's
    // longer internal sleep.
    constexpr int pollCapMs = 5;
    const CURLMcode added = libcurl().multi_add_handle(multi, easy);
    // When the easy handle cannot be attached, nothing has run, so the multi error text goes into
    // the same buffer curlReason reads and the failure is reported as CURLE_FAILED_INIT.
    if (added != CURLM_OK) {
        qstrncpy(error, libcurl().multi_strerror(added), CURL_ERROR_SIZE);
        return CURLE_FAILED_INIT;
    }
    CURLcode result = CURLE_OK;
    for (bool done = false; !done;) {
        int running = 0;
        const CURLMcode step = libcurl().multi_perform(multi, &running);
        if (step != CURLM_OK) {
            qstrncpy(error, libcurl().multi_strerror(step), CURL_ERROR_SIZE);
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        // Messages for other handles are drained and ignored. Only a DONE message for this easy
        // handle ends the loop and supplies the transfer's own result code.
        while (CURLMsg* message = libcurl().multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                result = message->data.result;
                done = true;
            }
        }
        // No running transfers and no DONE message means the outcome is unknown, so a receive
        // error is reported instead of success.
        if (!done && running == 0) {
            // Ended without telling how: never seen, but never a success.
            result = CURLE_RECV_ERROR;
            break;
        }
        if (!done)
            libcurl().multi_poll(multi, nullptr, 0, pollCapMs, nullptr);
    }
    // The handle is always detached, on success and on failure, so the next FTP operation can add
    // the same easy handle again. The multi handle keeps the connection.
    libcurl().multi_remove_handle(multi, easy);
    return result;
}

// The list grows through append and is freed with its scope. Its list pointer stays null until the
// first append.
struct Slist {
    ~Slist() { libcurl().slist_free_all(list); }
    // slist_append returns the new head, which must replace the old one. The text is converted to
    // UTF-8 before libcurl copies it.
    void append(const QString& text) { list = libcurl().slist_append(list, text.toUtf8().constData()); }
    curl_slist* list = nullptr;
};

size_t appendToBuffer(char* data, size_t size, size_t count, void* buffer)
{
    // size * count bytes arrive per call. Returning the full count tells libcurl everything was
    // taken, so the transfer goes on without a cap.
    static_cast<QByteArray*>(buffer)->append(data, qsizetype(size * count));
    return size * count;
}

// A body kept in memory up to a limit; more ends the transfer.
struct CappedBuffer {
    // The body is owned by the caller: httpGet points it at its result's body.
    QByteArray* body;
    qint64 maxBytes;
    bool exceeded = false;
};

// Example: with maxBytes 1000, a body of 900 bytes and a chunk of 200, 1100 > 1000, so the chunk
// is dropped, exceeded is set and the transfer stops. httpGet then reports the size limit instead
// of the write error.
size_t appendCapped(char* data, size_t size, size_t count, void* context)
{
    auto* buffer = static_cast<CappedBuffer*>(context);
    const qint64 bytes = qint64(size * count);
    if (buffer->body->size() + bytes > buffer->maxBytes) {
        buffer->exceeded = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    buffer->body->append(data, qsizetype(bytes));
    return size * count;
}

// Integer division rounds down: 1536 bytes gives "1 kB" and 1,572,864 bytes gives "1 MB". These
// are binary units.
QString byteCountText(qint64 bytes)
{
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024)
        return QStringLiteral("%1 kB").arg(bytes / 1024);
    return QStringLiteral("%1 byte").arg(bytes);
}

// The host of a server setting, "[::1]" included, is this machine.
bool isLoopbackServerHost(const QString& host)
{
    // "[::1]" becomes "::1" before the check, while an unbracketed host is passed on as it is.
    QString name = host.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    return isLoopbackHost(name);
}

// The host of "host", "host:port", "[v6]:port" or a bare IPv6 address.
QString hostOf(const QString& server)
{
    // Examples: "[::1]:25" gives "[::1]" with its brackets, "smtp.local:587" gives "smtp.local",
    // and a bare "::1" has two colons, so it is returned whole.
    const QString text = server.trimmed();
    if (text.startsWith(QLatin1Char('['))) {
        const int close = text.indexOf(QLatin1Char(']'));
        // Without a closing bracket the text is returned unchanged.
        return close > 0 ? text.left(close + 1) : text;
    }
    if (text.count(QLatin1Char(':')) == 1)
        return text.section(QLatin1Char(':'), 0, 0);
    return text;
}

size_t writeToDevice(char* data, size_t size, size_t count, void* device)
{
    // A write error returns 0, which is short of the count and makes libcurl end the transfer.
    // FtpSession::download then cancels its QSaveFile.
    const qint64 written = static_cast<QIODevice*>(device)->write(data, qint64(size * count));
    return written < 0 ? 0 : size_t(written);
}

size_t readFromDevice(char* data, size_t size, size_t count, void* device)
{
    const qint64 read = static_cast<QIODevice*>(device)->read(data, qint64(size * count));
    // A read error aborts the upload instead of sending a truncated file. A return of 0 at the end
    // of the file ends the upload normally.
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// libcurl's own text for a failure: the detailed buffer when it has one.
QString curlReason(CURLcode code, const char* buffer)
{
    // The error buffer is filled only when libcurl has a detailed message. An empty or blank
    // buffer falls back to the generic text for the code.
    const QString detail = QString::fromLocal8Bit(buffer).trimmed();
    return detail.isEmpty() ? QString::fromLocal8Bit(libcurl().easy_strerror(code)) : detail;
}

// "1,5", "2": seconds with a decimal comma, as the messages show them.
QString secondsText(qint64 milliseconds)
{
    // Examples: 2000 gives "2", 1500 gives "1,5" (one decimal because 1500 % 100 == 0), and 1250
    // gives "1,25".
    if (milliseconds % 1000 == 0)
        return QString::number(milliseconds / 1000);
    return QString::number(double(milliseconds) / 1000.0, 'f', milliseconds % 100 == 0 ? 1 : 2)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

// Why a web request failed at libcurl, in Danish. `connectMs` and `totalMs`
// are the limits that applied when it failed.
QString httpFailureText(CURL* curl, CURLcode code, const QByteArray& address, qint64 connectMs, qint64 totalMs)
{
    switch (code) {
    // A connect time of 0 means no connection was ever completed, so the connect limit is named.
    // Otherwise the server was reached but too slow, and the total limit is named.
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connected = 0;
        libcurl().easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
        if (connected == 0)
            return QStringLiteral("serveren kunne ikke nås inden for %1 sekunder.").arg(secondsText(connectMs));
        return QStringLiteral("serveren svarede ikke inden for %1 sekunder.").arg(secondsText(totalMs));
    }
    case CURLE_COULDNT_RESOLVE_HOST:
        // The host is taken from the address being fetched when the failure happened, which may be
        // a redirect target rather than the address first asked for.
        return QStringLiteral("serveren %1 findes ikke.").arg(QUrl::fromEncoded(address).host());
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("serveren tager ikke imod forbindelser.");
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("kun http- og https-adresser bruges.");
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("adressen kan ikke læses.");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("serverens certifikat kunne ikke godkendes.");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("der kunne ikke skabes en sikker forbindelse.");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("serveren lukkede forbindelsen uden at svare.");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("forbindelsen blev afbrudt undervejs.");
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("serveren svarede ikke som en webserver.");
    // Any other code is shown by its number, for example "netværksfejl nr. 6.".
    default:
        return QStringLiteral("netværksfejl nr. %1.").arg(int(code));
    }
}

void setTimeouts(CURL* curl, const NetworkTimeouts& timeouts)
{
    // NOSIGNAL keeps libcurl from raising signals to enforce its timeouts, which matters when
    // transfers run outside the main thread.
    libcurl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    libcurl().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.connectMs));
    libcurl().easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeouts.totalMs));
}

// "host" or "host:port" with a default port; an IPv6 address in brackets.
QString hostAndPort(const QString& server, int defaultPort)
{
    // Examples with default port 25: "host" gives "host:25", "host:587" is kept, "host:abc" gives
    // "host:25", "[::1]" gives "[::1]:25" because its last colon lies before the bracket, and
    // "[::1]:2525" is kept.
    const QString text = server.trimmed();
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    const int bracket = text.lastIndexOf(QLatin1Char(']'));
    if (colon > 0 && colon > bracket) {
        bool ok = false;
        const int port = text.mid(colon + 1).toInt(&ok);
        // Only ports 1 to 65535 are kept. Any other number after the colon is replaced by the
        // default port.
        if (ok && port > 0 && port < 65536)
            return text;
        return text.left(colon) + QLatin1Char(':') + QString::number(defaultPort);
    }
    return text + QLatin1Char(':') + QString::number(defaultPort);
}

// ---- mail headers ----

// Printable US-ASCII that cannot be taken for an encoded word: a header
// may carry it as it is.
bool isPlainHeaderText(const QString& text)
{
    // Any character outside 32 to 126, including tab and every non-ASCII letter, sends the text to
    // encoded words.
    for (const QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    // A literal "=?" is refused so that a reader cannot decode plain text as if it were an encoded
    // word.
    return !text.contains(QLatin1String("=?"));
}

// RFC 2047 encoded words, split between characters, never inside one, so
// that every header line stays within 76 characters, the first one with its
// header name ("Subject: ") too.
QByteArray encodedWords(const QString& text)
{
    QByteArray result;
    QByteArray chunk;
    // 39 bytes of UTF-8 give 52 base64 characters: 64 with "=?UTF-8?B?" and
    // "?=", 73 on the first line after "Subject: ".
    const auto flush = [&] {
        // A chunk is closed before it would exceed 39 bytes. Continuation lines start with a
        // space, so each one stays within 65 characters.
        if (chunk.isEmpty())
            return;
        if (!result.isEmpty())
            result += "\r\n ";
        result += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString character(text[i]);
        // A surrogate pair is kept together so that the 4 UTF-8 bytes of a character outside the
        // BMP never end up in two words.
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            character += text[++i];
        const QByteArray bytes = character.toUtf8();
        if (chunk.size() + bytes.size() > 39)
            flush();
        chunk += bytes;
    }
    // The last partial chunk is written here. An empty text gives an empty result.
    flush();
    return result;
}

// Plain header text folded as RFC 5322 asks: a line break before a blank,
// so that no line is longer than 78 characters, the first counted from
// `taken` (the header's name). Nothing when a word is too long to fold.
std::optional<QByteArray> foldedPlainText(const QString& text, int taken)
{
    // Example: with taken 9 ("Subject: ") and words of 30, 30 and 20 characters, the line reaches
    // 39, then 70, and the third word would make it 91 > 78, so a fold is placed before it and the
    // new line is 21 long.
    constexpr int lineLimit = 78;
    const QList<QByteArray> words = text.toLatin1().split(' ');
    QByteArray result;
    qsizetype line = taken;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QByteArray& word = words[i];
        // The first word is never folded. If it alone pushes the line past 78, the check below
        // gives up and headerText falls back to encoded words.
        if (i == 0) {
            result += word;
            line += word.size();
        } else if (!word.isEmpty() && line + 1 + word.size() > lineLimit && line > 1) {
            result += "\r\n " + word;
            line = 1 + word.size();
        } else {
            result += ' ' + word;
            line += 1 + word.size();
        }
        if (line > lineLimit)
            return std::nullopt;
    }
    return result;
}

// The text of a header such as Subject: as it is, folded, when it is plain
// and can be folded; else as encoded words.
QByteArray headerText(const QString& text, int nameLength)
{
    // Plain text that is too long to fold is also sent as encoded words, which always fit.
    if (isPlainHeaderText(text)) {
        if (const std::optional<QByteArray> folded = foldedPlainText(text, nameLength))
            return *folded;
    }
    return encodedWords(text);
}

// A display name: plain as it is, or as a quoted string when it holds a
// character that would end a name (a "," would start a second mailbox);
// anything else as encoded words.
QByteArray displayName(const QString& name)
{
    // Any non-ASCII name is encoded whole. Only printable ASCII names reach the quoting check.
    if (!isPlainHeaderText(name))
        return encodedWords(name);
    // Example: "Hansen, Ole" holds a comma, so it becomes "\"Hansen, Ole\"". Inside the quotes,
    // any double quote or backslash gets a backslash before it.
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    bool quote = false;
    for (const QChar c : name)
        quote = quote || specials.contains(c);
    if (!quote)
        return name.toLatin1();
    QByteArray quoted = "\"";
    for (const QChar c : name) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += '\\';
        quoted += char(c.unicode());
    }
    return quoted + '"';
}

QByteArray addressHeader(const QString& name, const QString& address)
{
    // With no name the header is just the bare address, with no angle brackets.
    if (name.trimmed().isEmpty())
        return address.toUtf8();
    return displayName(name.trimmed()) + " <" + address.toUtf8() + ">";
}

QByteArray rfc2822Date(const QDateTime& when)
{
    // offsetFromUtc is in seconds. Example: 7200 gives 120 minutes and "+0200", while -5400 gives
    // -90 minutes and "-0130".
    const int offset = when.offsetFromUtc() / 60;
    const int minutes = offset < 0 ? -offset : offset;
    // The C locale gives English day and month names, as the date header needs, whatever the
    // user's locale is.
    return QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1()
        + (offset < 0 ? "-" : "+")
        + QByteArray::number(minutes / 60).rightJustified(2, '0')
        + QByteArray::number(minutes % 60).rightJustified(2, '0');
}

QString attachmentType(const MailAttachment& attachment)
{
    // A type set on the attachment always wins. The suffix is only a fallback and is compared in
    // lower case, so "PDF" also matches.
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

// The attachment's Content-Disposition: a plain ASCII name for readers that
// know no more, and the exact name in RFC 2231 form beside it.
QByteArray attachmentDisposition(const QString& name)
{
    // Example: "Ærø.pdf" gives the plain name "AEroe.pdf" and beside it
    // filename*=UTF-8''%C3%86r%C3%B8.pdf.
    QByteArray plain;
    for (const QChar c : name) {
        switch (c.unicode()) {
        case 0xE6: plain += "ae"; break; // æ
        case 0xC6: plain += "AE"; break;
        case 0xF8: plain += "oe"; break; // ø
        case 0xD8: plain += "OE"; break;
        case 0xE5: plain += "aa"; break; // å
        case 0xC5: plain += "AA"; break;
        default:
            // Quotes and backslashes become "_" so the quoted filename cannot be ended early. A
            // surrogate pair becomes a single "_" because its low half is skipped.
            if (c.unicode() >= 32 && c.unicode() < 127 && c != QLatin1Char('"') && c != QLatin1Char('\\'))
                plain += char(c.unicode());
            else if (!c.isLowSurrogate())
                plain += '_';
        }
    }
    QByteArray header = "Content-Disposition: attachment; filename=\"" + plain + "\"";
    bool ascii = true;
    // The RFC 2231 form is added only when the plain name had to change something other than the
    // Danish letters. A plain ASCII name gets the filename parameter alone.
    for (const QChar c : name)
        if (c.unicode() < 32 || c.unicode() > 126 || c == QLatin1Char('"') || c == QLatin1Char('\\'))
            ascii = false;
    if (!ascii)
        header += ";\r\n filename*=UTF-8''" + name.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
    return header;
}

// A plain-text body with CR LF line ends, so that quoted-printable keeps
// them as line breaks instead of encoding them as "=0A".
QByteArray crlfLines(const QString& text)
{
    QString lines = text;
    // CR LF is collapsed first so that it does not turn into CR CR LF in the last step. Then lone
    // CRs become LF, and every LF becomes CR LF.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return lines.toUtf8();
}

// Shared with reportServerLines through CURLOPT_DEBUGDATA. It lives on sendMail's stack for the
// length of easy_perform.
struct MailProgress {
    const MailStatusSink* status;
    QString lastReply;     // the server's last reply line
    QString lastRecipient; // the address of the last RCPT TO sent
    bool quitting = false; // QUIT sent: later replies are not the failure's
};

// The debug callback. HEADER_OUT carries the commands sent and HEADER_IN the server's reply lines.
// It always returns 0 because libcurl expects 0 from a debug callback.
int reportServerLines(CURL*, curl_infotype type, char* data, size_t size, void* context)
{
    auto* progress = static_cast<MailProgress*>(context);
    if (type == CURLINFO_HEADER_OUT) {
        const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (line.compare(QLatin1String("QUIT"), Qt::CaseInsensitive) == 0)
            progress->quitting = true;
        if (line.startsWith(QLatin1String("RCPT TO:"), Qt::CaseInsensitive)) {
            // "RCPT TO:<a@b>" gives "a@b", which mailFailureText names when the server refuses a
            // recipient.
            QString address = line.mid(8).trimmed();
            if (address.startsWith(QLatin1Char('<')))
                address = address.mid(1, address.indexOf(QLatin1Char('>')) - 1);
            progress->lastRecipient = address;
        }
        return 0;
    }
    if (type != CURLINFO_HEADER_IN)
        return 0;
    const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
    if (line.isEmpty())
        return 0;
    // Replies after QUIT are still shown to the status sink but no longer count as the reply that
    // explains a failure.
    if (!progress->quitting)
        progress->lastReply = line;
    if (progress->status && *progress->status)
        (*progress->status)(line);
    return 0;
}

// The Danish reason a mail was not sent, with the server's own reply line
// after it when it gave one.
QString mailFailureText(CURLcode code, const char* buffer, const QString& server, const QString& user,
                        const MailProgress& progress)
{
    const QString detail = QString::fromLocal8Bit(buffer).trimmed();
    QString reason;
    // withReply is cleared when the server never answered, as with an unknown name or a refused
    // connection, or when its last line is unrelated to the failure.
    bool withReply = true;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        reason = QStringLiteral("Mailserveren %1 findes ikke (ukendt navn).").arg(server);
        withReply = false;
        break;
    case CURLE_COULDNT_CONNECT:
        reason = QStringLiteral("Mailserveren %1 afviste forbindelsen.").arg(server);
        withReply = false;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        reason = QStringLiteral("Mailserveren %1 svarede ikke i tide.").arg(server);
        break;
    case CURLE_LOGIN_DENIED:
        reason = QStringLiteral("Mailserveren %1 afviste log-ind for brugeren %2.").arg(server, user);
        break;
    case CURLE_USE_SSL_FAILED:
        // The last reply is the server's greeting list, which says nothing of this.
        reason = QStringLiteral("Mailserveren %1 tilbyder ikke en krypteret forbindelse (TLS); "
                                "der logges ikke ind uden.").arg(server);
        withReply = false;
        break;
    case CURLE_WEIRD_SERVER_REPLY:
        reason = QStringLiteral("Mailserveren %1 gav et svar, der ikke kunne forstås.").arg(server);
        break;
    default:
        // libcurl's detail text is used to tell a refused recipient from a refused sender. Any
        // other detail falls back to libcurl's own reason.
        if (detail.startsWith(QLatin1String("RCPT failed"), Qt::CaseInsensitive))
            reason = QStringLiteral("Mailserveren %1 afviste modtageren %2.").arg(server, progress.lastRecipient);
        else if (detail.startsWith(QLatin1String("MAIL failed"), Qt::CaseInsensitive))
            reason = QStringLiteral("Mailserveren %1 afviste afsenderen.").arg(server);
        else
            reason = QStringLiteral("Mailen kunne ikke sendes via %1: %2").arg(server, curlReason(code, buffer));
    }
    if (withReply && !progress.lastReply.isEmpty())
        reason += QStringLiteral(" Serverens svar: %1").arg(progress.lastReply);
    return reason;
}

} // namespace

HttpResult httpGet(const QString& url, const NetworkTimeouts& timeouts, const HttpLimits& limits)
{
    HttpResult result;
    Easy easy;
    // A null handle means libcurl could not be used. The result is returned with ok left false and
    // the library's reason as text.
    if (!easy.handle) {
        result.errorText = networkLibraryProblem();
        return result;
    }
    CURL* curl = easy.handle;
    // Only http and https are allowed, on the first request and on every address fetched after a
    // redirect.
    libcurl().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one at a time, so that each new address
    // is checked before anything is asked of it.
    libcurl().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    libcurl().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    libcurl().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    libcurl().easy_setopt(curl, CURLOPT_ERRORBUFFER, easy.error);
    // Two caps apply: MAXFILESIZE refuses a declared length that is too big before any data
    // arrives, and appendCapped stops a body that grows past the limit while it streams.
    CappedBuffer buffer{&result.body, limits.maxBytes};
    libcurl().easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendCapped);
    libcurl().easy_setopt(curl, CURLOPT_WRITEDATA, &buffer);
    libcurl().easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    libcurl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // One time limit for the whole request, every redirect included.
    QElapsedTimer clock;
    clock.start();

    // Every failure clears the body, so a caller never gets a partial body together with an error.
    const auto fail = [&](const QString& why) {
        result.body.clear();
        result.errorText = QStringLiteral("%1 kunne ikke hentes: %2").arg(url, why);
        return result;
    };
    QByteArray address = url.trimmed().toUtf8();
    for (int hop = 0;; ++hop) {
        result.body.clear();
        easy.error[0] = 0;
        // Example: a 10000 ms total with 3000 ms used on a redirect leaves 7000 ms for the next
        // hop, and the connect limit becomes the smaller of connectMs and 7000.
        const qint64 left = timeouts.totalMs - clock.elapsed();
        if (left <= 0)
            return fail(QStringLiteral("serveren svarede ikke inden for %1 sekunder.").arg(secondsText(timeouts.totalMs)));
        const qint64 connectLeft = std::min<qint64>(timeouts.connectMs, left);
        libcurl().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(connectLeft));
        libcurl().easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(left));
        libcurl().easy_setopt(curl, CURLOPT_URL, address.constData());
        const CURLcode code = libcurl().easy_perform(curl);
        // The status is reset for each hop so that a failed hop cannot leave a previous hop's code
        // behind.
        result.status = 0;
        libcurl().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        if (buffer.exceeded || code == CURLE_FILESIZE_EXCEEDED)
            return fail(QStringLiteral("svaret er større end de tilladte %1.").arg(byteCountText(limits.maxBytes)));
        if (code != CURLE_OK)
            return fail(httpFailureText(curl, code, address, connectLeft, timeouts.totalMs));
        if (result.status >= 300 && result.status < 400) {
            const char* location = nullptr;
            libcurl().easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
            if (location && *location) {
                const QUrl next = QUrl::fromEncoded(QByteArray(location));
                const QString scheme = next.scheme().toLower();
                const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
                // Any non-web scheme is refused. When the caller gave a redirectAllowed check,
                // each target must also pass it before it is requested.
                if (!web || (limits.redirectAllowed && !limits.redirectAllowed(next)))
                    return fail(QStringLiteral("serveren viderestiller til %1, som ikke bruges.")
                                    .arg(next.toDisplayString()));
                // Hops 0 to 4 may follow, so at most five redirects are followed and the sixth is
                // refused.
                if (hop >= 5)
                    return fail(QStringLiteral("for mange viderestillinger."));
                address = QByteArray(location);
                continue;
            }
        }
        // A 3xx without a Location header also ends the loop here, and its status then falls below
        // the 400 check.
        break;
    }
    if (result.status >= 400) {
        result.body.clear();
        result.errorText = QStringLiteral("%1 kunne ikke hentes: serveren svarede %2")
                               .arg(url, QString::number(result.status));
        return result;
    }
    result.ok = true;
    return result;
}

// Controls include C0, DEL, C1 and the Unicode line and paragraph separators. Each is shown as \x
// and its hex code, so "a\nb" is quoted as "a\x0ab".
std::optional<QString> mailAddressProblem(const QString& address)
{
    const QString text = address.trimmed();
    bool control = false;
    QString shown;
    for (const QChar c : address) {
        if (c.unicode() < 32 || c.unicode() == 127 || (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            || c == QChar(0x2028) || c == QChar(0x2029)) {
            control = true;
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    // A leading "-" could be read as an option and "mailto:" as a whole URL by a mail program.
    // Both are refused, checked after trimming.
    if (!control && !text.startsWith(QLatin1Char('-'))
        && !text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return std::nullopt;
    return QStringLiteral("E-mailadressen \"%1\" kan ikke bruges: en adresse må ikke begynde med \"-\" "
                          "eller \"mailto:\" og må ikke indeholde linjeskift eller andre styretegn.")
        .arg(shown.trimmed());
}

MailSendResult sendMail(const SmtpAccount& account, const MailMessage& message, const MailStatusSink& status,
                        const NetworkTimeouts& timeouts)
{
    MailSendResult result;
    QStringList recipients;
    // Empty and blank entries are dropped and the rest trimmed. The same list feeds RCPT TO below.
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
    // Nothing that could add a command or a header reaches the server.
    const QStringList addresses = QStringList(recipients) << message.fromAddress;
    for (const QString& address : addresses) {
        if (const std::optional<QString> problem = mailAddressProblem(address)) {
            result.errorText = *problem;
            return result;
        }
    }
    // Every attachment is checked before connecting, so an unreadable file fails without any
    // contact with the server.
    for (const MailAttachment& attachment : message.attachments) {
        if (!QFileInfo(attachment.filePath).isReadable()) {
            result.errorText = QStringLiteral("Den vedhæftede fil %1 kan ikke læses").arg(attachment.filePath);
            return result;
        }
    }

    Easy easy;
    if (!easy.handle) {
        result.errorText = networkLibraryProblem();
        return result;
    }
    CURL* curl = easy.handle;
    const QString server = hostAndPort(account.server, 25);
    const QByteArray url = ("smtp://" + server).toUtf8();
    libcurl().easy_setopt(curl, CURLOPT_URL, url.constData());
    libcurl().easy_setopt(curl, CURLOPT_ERRORBUFFER, easy.error);
    // STARTTLS whenever the server offers it, with verified certificates; a
    // password goes over a plain connection only to this machine.
    const bool tlsRequired = account.login && !isLoopbackServerHost(hostOf(account.server));
    libcurl().easy_setopt(curl, CURLOPT_USE_SSL, long(tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    libcurl().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    libcurl().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    setTimeouts(curl, timeouts);
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    if (account.login) {
        libcurl().easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        libcurl().easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        // AUTH=LOGIN fixes the mechanism for the whole session.
        libcurl().easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    const QByteArray from = "<" + message.fromAddress.trimmed().toUtf8() + ">";
    libcurl().easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    Slist rcpt;
    for (const QString& address : recipients)
        rcpt.append(QLatin1Char('<') + address + QLatin1Char('>'));
    libcurl().easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt.list);

    Slist headers;
    const QDateTime now = QDateTime::currentDateTime();
    headers.append(QStringLiteral("Date: ") + QString::fromLatin1(rfc2822Date(now)));
    headers.append(QStringLiteral("From: ")
                   + QString::fromLatin1(addressHeader(message.fromName, message.fromAddress.trimmed())));
    // Trims and drops blank entries exactly as the recipient list does, so the To and Cc headers
    // match the RCPT TO commands.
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
    // 9 is the length of "Subject: ", which the folding and encoding count on the first line.
    headers.append(QStringLiteral("Subject: ") + QString::fromLatin1(headerText(message.subject, 9)));
    // The Message-ID domain is the text after the first "@" of the sender, or "vardolin" when
    // there is none.
    const QString domain = message.fromAddress.section(QLatin1Char('@'), 1).trimmed();
    headers.append(QStringLiteral("Message-ID: <%1@%2>")
                       .arg(QUuid::createUuid().toString(QUuid::WithoutBraces),
                            domain.isEmpty() ? QStringLiteral("vardolin") : domain));
    // With a MIME post, this header list becomes the mail's own top-level headers, and libcurl
    // adds the MIME headers for the parts.
    libcurl().easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);

    curl_mime* mime = libcurl().mime_init(curl);
    const QByteArray body = crlfLines(message.body);
    curl_mimepart* text = libcurl().mime_addpart(mime);
    libcurl().mime_data(text, body.constData(), size_t(body.size()));
    libcurl().mime_type(text, "text/plain; charset=UTF-8");
    // Quoted-printable keeps the CR LF line ends from crlfLines as real line breaks.
    libcurl().mime_encoder(text, "quoted-printable");
    QList<QByteArray> keep; // the texts libcurl reads while sending
    for (const MailAttachment& attachment : message.attachments) {
        curl_mimepart* part = libcurl().mime_addpart(mime);
        // keep holds the file name and type texts that the part is pointed at, so they last until
        // easy_perform has read them.
        keep.append(QFile::encodeName(attachment.filePath));
        libcurl().mime_filedata(part, keep.last().constData());
        libcurl().mime_filename(part, nullptr); // the part's own header below names it
        const QString name = attachment.fileName.isEmpty() ? QFileInfo(attachment.filePath).fileName()
                                                           : attachment.fileName;
        curl_slist* partHeaders = libcurl().slist_append(nullptr, attachmentDisposition(name).constData());
        // The last argument 1 hands partHeaders to libcurl, which frees them with the MIME tree.
        libcurl().mime_headers(part, partHeaders, 1);
        keep.append(attachmentType(attachment).toLatin1());
        libcurl().mime_type(part, keep.last().constData());
        libcurl().mime_encoder(part, "base64");
    }
    libcurl().easy_setopt(curl, CURLOPT_MIMEPOST, mime);

    MailProgress progress{&status, {}, {}, false};
    // VERBOSE must be on for libcurl to call the debug function at all, and that function is the
    // only source of lastReply and lastRecipient.
    libcurl().easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    libcurl().easy_setopt(curl, CURLOPT_DEBUGFUNCTION, reportServerLines);
    libcurl().easy_setopt(curl, CURLOPT_DEBUGDATA, &progress);
    if (status)
        status(QStringLiteral("Forbinder til %1").arg(server));

    const CURLcode code = libcurl().easy_perform(curl);
    // The MIME tree is freed only after the transfer has ended, whatever the outcome.
    libcurl().mime_free(mime);
    if (code != CURLE_OK) {
        result.errorText = mailFailureText(code, easy.error, server, account.user, progress);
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
    // Declared after the easy handle: it goes first, closing the
    // connections (QUIT) while the handle that used them still exists.
    std::unique_ptr<Multi> multi = std::make_unique<Multi>();
    // Set only by connect after the root listing succeeds. Every operation calls connect first
    // while this is false.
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
        // easy_reset clears every option of the previous operation, such as UPLOAD or DIRLISTONLY,
        // so each call starts from the same setup. The connection stays cached in the multi
        // handle.
        libcurl().easy_reset(curl);
        easy->error[0] = 0;
        libcurl().easy_setopt(curl, CURLOPT_URL, address.constData());
        libcurl().easy_setopt(curl, CURLOPT_ERRORBUFFER, easy->error);
        libcurl().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        libcurl().easy_setopt(curl, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
        // Passive mode (PASV), the data connection to the control connection's host.
        libcurl().easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
        libcurl().easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
        // MULTICWD sends one CWD for each folder in the URL, walking down step by step.
        libcurl().easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
        // The credentials are stored as members of Impl, so the byte arrays handed to libcurl
        // outlive this function.
        userName = account.user.toUtf8();
        password = account.password.toUtf8();
        libcurl().easy_setopt(curl, CURLOPT_USERNAME, userName.constData());
        libcurl().easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        setTimeouts(curl, account.timeouts);
    }

    bool perform(const QString& what)
    {
        const CURLcode code = performThrough(multi->handle, easy->handle, easy->error);
        if (code == CURLE_OK)
            return true;
        // A refused log-in gets its own message naming the user. Every other failure is the
        // caller's text plus libcurl's reason.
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
        libcurl().easy_setopt(easy->handle, CURLOPT_DIRLISTONLY, 1L);
        libcurl().easy_setopt(easy->handle, CURLOPT_WRITEFUNCTION, appendToBuffer);
        libcurl().easy_setopt(easy->handle, CURLOPT_WRITEDATA, &buffer);
        const QString folder = folders.isEmpty() ? QStringLiteral("/") : folders.join(QLatin1Char('/'));
        if (!perform(QStringLiteral("Mappen %1 på FTP-serveren kunne ikke læses").arg(folder)))
            return std::nullopt;
        QStringList names;
        // Lines are split at LF and trimmed, which also removes a CR. Blank lines, "." and ".."
        // are skipped, and the names are sorted.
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

// The server is fixed once, with port 21 when the host has none. Every URL that url() builds uses
// it.
FtpSession::FtpSession(FtpAccount account) : impl_(std::make_unique<Impl>())
{
    impl_->account = std::move(account);
    impl_->server = hostAndPort(impl_->account.host, 21);
}

FtpSession::~FtpSession() = default;

bool FtpSession::connect()
{
    if (!impl_->easy->handle || !impl_->multi->handle) {
        impl_->error = networkLibraryProblem();
        return false;
    }
    if (impl_->account.host.trimmed().isEmpty()) {
        impl_->error = QStringLiteral("Der er ingen FTP-server angivet");
        return false;
    }
    // Connecting always starts at the log-in folder. A root listing proves both the log-in and the
    // connection.
    impl_->folders.clear();
    impl_->connected = impl_->listing().has_value();
    return impl_->connected;
}

bool FtpSession::changeFolder(const QString& folder)
{
    if (!impl_->connected && !connect())
        return false;
    // The new path is worked out on a copy and applied only after a listing of it succeeds.
    QStringList folders = impl_->folders;
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')))
        folders.clear();
    // Examples: from {a, b}, "../c" gives {a, c}, "/x\\y" gives {x, y}, and "up" in any case drops
    // one level, while ".." at the root stays at the root.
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
        // A folder that cannot be listed leaves the session where it was. error then holds the
        // listing's reason.
        impl_->folders = before;
        return false;
    }
    return true;
}

QString FtpSession::currentFolder() const
{
    // The root gives "/" and {a, b} gives "/a/b".
    return QLatin1Char('/') + impl_->folders.join(QLatin1Char('/'));
}

bool FtpSession::upload(const QString& localPath, const QString& remoteName)
{
    // The local file is opened before connecting, so a missing file fails without any network
    // traffic.
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        impl_->error = QStringLiteral("Filen %1 kunne ikke læses: %2").arg(localPath, file.errorString());
        return false;
    }
    if (!impl_->connected && !connect())
        return false;
    impl_->prepare(impl_->url(remoteName));
    CURL* curl = impl_->easy->handle;
    libcurl().easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    libcurl().easy_setopt(curl, CURLOPT_READFUNCTION, readFromDevice);
    libcurl().easy_setopt(curl, CURLOPT_READDATA, static_cast<QIODevice*>(&file));
    // The file's size is given in advance, so the server knows how much to expect.
    libcurl().easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    return impl_->perform(QStringLiteral("%1 kunne ikke sendes").arg(remoteName));
}

bool FtpSession::upload(const QByteArray& bytes, const QString& remoteName)
{
    if (!impl_->connected && !connect())
        return false;
    // reader points at this local copy, which lives until perform returns.
    const QByteArray copy = bytes;
    impl_->prepare(impl_->url(remoteName));
    CURL* curl = impl_->easy->handle;
    struct Reader {
        const QByteArray* data;
        qsizetype offset = 0;
        static size_t read(char* out, size_t size, size_t count, void* self)
        {
            auto* r = static_cast<Reader*>(self);
            // Each call copies at most the space libcurl offers and at most what is left. At the
            // end it returns 0, which ends the upload.
            const qsizetype n = std::min<qsizetype>(qsizetype(size * count), r->data->size() - r->offset);
            memcpy(out, r->data->constData() + r->offset, size_t(n));
            r->offset += n;
            return size_t(n);
        }
    } reader{&copy};
    libcurl().easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    libcurl().easy_setopt(curl, CURLOPT_READFUNCTION, Reader::read);
    libcurl().easy_setopt(curl, CURLOPT_READDATA, &reader);
    libcurl().easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(copy.size()));
    return impl_->perform(QStringLiteral("%1 kunne ikke sendes").arg(remoteName));
}

bool FtpSession::download(const QString& remoteName, const QString& localPath)
{
    if (!impl_->connected && !connect())
        return false;
    // QSaveFile writes to a temporary file and replaces localPath only on commit. A failed
    // download leaves any existing file as it was.
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly)) {
        impl_->error = QStringLiteral("Filen %1 kunne ikke skrives: %2").arg(localPath, file.errorString());
        return false;
    }
    impl_->prepare(impl_->url(remoteName));
    CURL* curl = impl_->easy->handle;
    libcurl().easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToDevice);
    libcurl().easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<QIODevice*>(&file));
    if (!impl_->perform(QStringLiteral("%1 kunne ikke hentes").arg(remoteName))) {
        file.cancelWriting();
        return false;
    }
    // The temporary file becomes localPath only here. A commit that fails is reported with the
    // file error.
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

// Holds the text of the last failure. A later success leaves it as it is.
QString FtpSession::errorText() const
{
    return impl_->error;
}

void FtpSession::disconnect()
{
    // A fresh multi handle closes the cached control connection (QUIT).
    impl_->multi = std::make_unique<Multi>();
    // The easy handle is replaced after the multi handle, the same order as destruction. connected
    // is cleared, so the next operation logs in again at the root.
    impl_->easy = std::make_unique<Easy>();
    impl_->connected = false;
    impl_->folders.clear();
}

// Example: "a b/c" gives "a%20b%2Fc". Slashes are encoded too.
QString percentEncoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace vardolin
