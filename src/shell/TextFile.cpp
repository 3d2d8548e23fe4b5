/*
 * Converts between Qt strings and file bytes, and writes files so that they replace or extend
 * their target only when complete. Reading tries strict UTF-8 first and falls back to Windows-1252
 * through byte tables built once from iconv. Encoding to Windows-1252 uses the same tables and
 * gives a character without a byte its nearest text; writeTextLines instead switches the whole
 * file to UTF-8 with a byte-order mark when any line would lose a character. Both writers go
 * through StagedFile: its constructor opens a temporary file (Replace) or the target itself
 * (Append), write() pushes and syncs the bytes, commit() renames or keeps them, and cancel() or
 * the destructor undoes anything not committed.
 */
#include "shell/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vardolin {

namespace {

// Windows-1252 to Unicode, one entry per byte, taken from glibc's iconv once.
// The five bytes Windows-1252 leaves undefined map to the control character of
// the same number, as Windows itself reads them.
struct Cp1252Tables {
    // Indexed by byte value; each byte maps to a single UTF-16 unit.
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;
    // fromUnicode for the units below 256 (ASCII and most of Latin-1), read
    // without a look-up: the byte, or -1 where the unit has none.
    std::array<short, 256> fromLatin1{};

    Cp1252Tables()
    {
        // When iconv_open fails, every byte keeps the unit of its own number, so the tables become
        // plain Latin-1.
        iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
        for (int b = 0; b < 256; ++b) {
            char16_t unit = char16_t(b);
            if (cd != iconv_t(-1)) {
                char in = char(b);
                char out[4] = {};
                char* inp = &in;
                char* outp = out;
                size_t inLeft = 1;
                size_t outLeft = sizeof out;
                // Resets the conversion state so each byte is converted on its own.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // outLeft of 2 means exactly one UTF-16 unit (two of the four bytes) came out; a
                // byte iconv rejects keeps its own number as its unit.
                if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && outLeft == 2)
                    unit = char16_t(uchar(out[0]) | (uchar(out[1]) << 8));
            }
            toUnicode[b] = unit;
            fromUnicode.insert(unit, char(b));
        }
        if (cd != iconv_t(-1))
            iconv_close(cd);
        // For example 'é' (U+00E9) gets byte 0xE9, while U+0080, whose byte 0x80 holds the euro
        // sign instead, gets -1 and goes through the hash.
        for (int u = 0; u < 256; ++u) {
            const auto it = fromUnicode.constFind(char16_t(u));
            fromLatin1[u] = it == fromUnicode.cend() ? short(-1) : short(uchar(*it));
        }
    }
};

// Function-local static: built on first use, with initialization that C++ makes thread-safe.
const Cp1252Tables& tables()
{
    static const Cp1252Tables t;
    return t;
}

} // namespace

QString decodeWindows1252(const QByteArray& bytes)
{
    const auto& map = tables().toUnicode;
    // One QChar per byte, since every byte maps to one unit, so the sizes match.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(map[uchar(bytes[i])]);
    return text;
}

namespace {

// Letters whose nearest Windows-1252 letter no decomposition gives.
char nearestPlainLetter(char32_t c)
{
    // 0 means no letter; the caller then falls back to "?".
    switch (c) {
    case U'Ł': return 'L';
    case U'ł': return 'l';
    case U'Đ': return 'D';
    case U'đ': return 'd';
    case U'Ħ': return 'H';
    case U'ħ': return 'h';
    case U'ı': return 'i';
    case U'Ŧ': return 'T';
    case U'ŧ': return 't';
    case U'Ŋ': return 'N';
    case U'ŋ': return 'n';
    case U'ĸ': return 'k';
    case U'\u2010': // hyphen
    case U'\u2011': // non-breaking hyphen
    case U'\u2212': // minus sign
        return '-';
    default: return 0;
    }
}

// The character's nearest Windows-1252 text: its compatibility decomposition
// without the accents, where every remaining character has a byte ("ő" is
// "o", "ﬁ" is "fi", "①" is "1"); else a letter of the table above; else "?".
QByteArray nearestWindows1252(char32_t c, const QHash<char16_t, char>& map)
{
    // NFKD splits "ő" into "o" plus a combining mark, which the loop below skips.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QByteArray bytes;
    for (QChar part : decomposed) {
        const QChar::Category category = part.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        const auto it = map.constFind(part.unicode());
        // One part without a byte discards the whole decomposition rather than keeping a partial
        // one.
        if (it == map.cend()) {
            bytes.clear();
            break;
        }
        bytes.append(*it);
    }
    if (!bytes.isEmpty())
        return bytes;
    // "ł" has no decomposition, so NFKD leaves it unchanged, it has no byte, and this table gives
    // "l".
    if (const char letter = nearestPlainLetter(c))
        return QByteArray(1, letter);
    // For example a CJK ideograph: no decomposition and no table letter.
    return QByteArrayLiteral("?");
}

} // namespace

namespace {

// Appends the text's Windows-1252 bytes; false when a character had none and
// took its nearest text.
bool appendWindows1252(QByteArray& bytes, QStringView text)
{
    const Cp1252Tables& t = tables();
    bool allMapped = true;
    const qsizetype size = text.size();
    const char16_t* units = text.utf16();
    qsizetype i = 0;
    while (i < size) {
        // A run of units below 256 with a byte each, in one go.
        qsizetype end = i;
        // A unit below 256 whose fromLatin1 entry is -1 (such as U+0080) ends the run and goes
        // through the slower path below.
        while (end < size && units[end] < 256 && t.fromLatin1[units[end]] >= 0)
            ++end;
        if (end > i) {
            const qsizetype at = bytes.size();
            // Grows the array once for the whole run, then fills it by pointer.
            bytes.resize(at + (end - i));
            char* out = bytes.data() + at;
            for (; i < end; ++i)
                *out++ = char(t.fromLatin1[units[i]]);
            continue;
        }
        const char16_t unit = units[i];
        // Units of 256 and above that have a byte, such as '€' (U+20AC, byte 0x80), are found
        // here.
        const auto it = t.fromUnicode.constFind(unit);
        if (it != t.fromUnicode.cend()) {
            bytes.append(*it);
            ++i;
            continue;
        }
        allMapped = false;
        char32_t c = unit;
        // A surrogate pair is joined into one code point so the whole character gets one
        // replacement; a lone surrogate is replaced on its own.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            c = QChar::surrogateToUcs4(unit, units[i + 1]);
            ++i;
        }
        ++i;
        bytes.append(nearestWindows1252(c, t.fromUnicode));
    }
    return allMapped;
}

} // namespace

QByteArray encodeWindows1252(const QString& text, bool* lossless)
{
    QByteArray bytes;
    // One byte per unit is only an estimate: a nearest text such as "fi" for "ﬁ" is longer.
    bytes.reserve(text.size());
    const bool allMapped = appendWindows1252(bytes, text);
    if (lossless)
        *lossless = allMapped;
    return bytes;
}

namespace {

const QByteArrayView utf8Bom("\xEF\xBB\xBF");

// The text of valid UTF-8 without its byte-order mark; nothing when the bytes
// are not UTF-8.
std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    // The mark is dropped before decoding so it does not become a U+FEFF character in the text.
    if (view.startsWith(utf8Bom))
        view = view.sliced(utf8Bom.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    // hasError reports any invalid sequence in the bytes; empty input decodes without error to an
    // empty string.
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes) {
        if (uchar(c) > 0x7F)
            return false;
    }
    return true;
}

} // namespace

QString decodeText(const QByteArray& bytes)
{
    if (auto text = decodeUtf8(bytes))
        return *std::move(text);
    return decodeWindows1252(bytes);
}

TextEncoding detectEncoding(const QByteArray& bytes)
{
    // Decides as decodeText does: bytes that are not valid UTF-8 are Windows-1252.
    if (!decodeUtf8(bytes))
        return TextEncoding::Windows1252;
    // Checked before the ASCII test because the mark's bytes are not ASCII.
    if (bytes.startsWith(utf8Bom))
        return TextEncoding::Utf8WithBom;
    // ASCII, including no bytes at all, reads the same in both encodings and is reported as the
    // one the program writes.
    return isAscii(bytes) ? TextEncoding::Windows1252 : TextEncoding::Utf8;
}

std::optional<QString> readTextFile(const QString& path, QString* errorText,
                                    TextEncoding* encoding)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (encoding)
        *encoding = detectEncoding(bytes);
    return decodeText(bytes);
}

QStringList splitLines(const QString& text)
{
    QString normal = text;
    // CR LF is folded first, so that it does not turn into two line breaks when lone CRs are
    // replaced next.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
    // Only one trailing empty piece goes: "a\r\nb\rc\n" gives a, b, c, but "a\n\n" gives "a" and
    // "", and an empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QStringList> readTextLines(const QString& path, QString* errorText,
                                         TextEncoding* encoding)
{
    const auto text = readTextFile(path, errorText, encoding);
    if (!text)
        return std::nullopt;
    return splitLines(*text);
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* errorText,
                    TextEncoding encoding, TextEncoding* written)
{
    QByteArray bytes;
    // Encodes line by line and stops at the first line that loses a character.
    if (encoding == TextEncoding::Windows1252) {
        for (const QString& line : lines) {
            bool lossless = true;
            bytes += encodeWindows1252(line, &lossless);
            if (!lossless) {
                encoding = TextEncoding::Utf8WithBom;
                break;
            }
            bytes += "\r\n";
        }
    }
    if (encoding != TextEncoding::Windows1252) {
        // Discards any Windows-1252 bytes already built, so the file is in a single encoding;
        // plain Utf8 gets no byte-order mark.
        bytes.clear();
        if (encoding == TextEncoding::Utf8WithBom)
            bytes.append(utf8Bom);
        for (const QString& line : lines) {
            bytes += line.toUtf8();
            bytes += "\r\n";
        }
    }

    StagedFile file(path, StagedFile::Mode::Replace);
    if (!file.write(bytes) || !file.commit()) {
        if (errorText)
            *errorText = file.errorText();
        return false;
    }
    // Set only on success, to the encoding actually used after any switch.
    if (written)
        *written = encoding;
    return true;
}

QByteArray exportFileBytes(const QStringList& lines)
{
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QString& line : lines)
        appendExportLine(bytes, line);
    return bytes;
}

void appendExportLine(QByteArray& bytes, QStringView line)
{
    // Whether any character was lost is ignored: export files are always Windows-1252.
    appendWindows1252(bytes, line);
    bytes += "\r\n";
}

void appendExportText(QByteArray& bytes, QStringView text)
{
    appendWindows1252(bytes, text);
}

QString diskFullText()
{
    return QStringLiteral("Disken er fuld.");
}

QString systemErrorText(int error)
{
    // A full disk, a full quota and a file too large all give the same Danish text.
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        return diskFullText();
    return qt_error_string(error);
}

StagedFile::StagedFile(const QString& path, Mode mode)
    : path_(path)
    , mode_(mode)
{
    const QFileInfo target(path);
    // A directory fails before anything is opened or created.
    if (target.isDir()) {
        fail(path + QStringLiteral(" er en mappe"));
        return;
    }
    if (mode == Mode::Append) {
        // O_APPEND writes at the end; the size from fstat becomes oldSize_, the length cancel()
        // cuts the file back to.
        fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        struct stat info {};
        if (fd_ >= 0 && ::fstat(fd_, &info) != 0) {
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            // Restores the fstat error, which close could have overwritten, for the message below.
            errno = error;
        }
        if (fd_ < 0) {
            fail(systemErrorText(errno));
            return;
        }
        oldSize_ = info.st_size;
    } else {
        // A link is followed: the file it names is the one replaced.
        if (target.isSymLink()) {
            const QString linked = target.canonicalFilePath();
            // The canonical path follows a chain of links but is empty when the final target is
            // missing; symLinkTarget then names it.
            path_ = linked.isEmpty() ? target.symLinkTarget() : linked;
        }
        // O_EXCL with a random hex suffix avoids reusing an existing file; only EEXIST leads to
        // another try, at most 100.
        for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
            temporary_ = path_ + QLatin1Char('.')
                + QString::number(QRandomGenerator::global()->generate(), 16) + QStringLiteral(".tmp");
            fd_ = ::open(QFile::encodeName(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
        if (fd_ < 0) {
            const int error = errno;
            temporary_.clear();
            fail(systemErrorText(error));
            return;
        }
        // A file replaced keeps its permissions.
        struct stat info {};
        // A new file keeps 0666 as the umask leaves it.
        if (::stat(QFile::encodeName(path_).constData(), &info) == 0)
            ::fchmod(fd_, info.st_mode & 07777);
    }
    // Set only when every step succeeded, so write() and commit() refuse after a failed start.
    open_ = true;
}

StagedFile::~StagedFile()
{
    // Anything not committed is undone, whether the caller forgot or returned early.
    if (!committed_)
        cancel();
}

bool StagedFile::fail(const QString& text)
{
    errorText_ = text;
    // Cancels at once, so a failed file never stays half written; returns false so callers can
    // return its result.
    cancel();
    return false;
}

bool StagedFile::write(const QByteArray& bytes)
{
    if (!open_)
        return false;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // Loops because write may take fewer bytes than asked; EINTR retries the same bytes.
        const ssize_t count = ::write(fd_, data, size_t(left));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return fail(systemErrorText(errno));
        // A write that takes nothing is counted as a full disk.
        if (count == 0)
            return fail(diskFullText());
        data += count;
        left -= count;
    }
    // A file system may find out only now that it has no room.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        return fail(systemErrorText(errno));
    return true;
}

bool StagedFile::commit()
{
    if (!open_)
        return false;
    const int fd = fd_;
    // Cleared before close so cancel() will not close the descriptor a second time.
    fd_ = -1;
    open_ = false;
    if (::close(fd) != 0 && errno != EINTR) {
        errorText_ = systemErrorText(errno);
        // With fd_ at -1 and open_ true, cancel() truncates an appended file by path, or removes
        // the temporary file.
        open_ = true; // cancel below takes it back
        cancel();
        return false;
    }
    // Replace puts the temporary file over the target in one rename; Append has nothing more to
    // do.
    if (mode_ == Mode::Replace
        && ::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(path_).constData()) != 0) {
        errorText_ = systemErrorText(errno);
        ::unlink(QFile::encodeName(temporary_).constData());
        return false;
    }
    committed_ = true;
    return true;
}

void StagedFile::cancel()
{
    // Once committed, the file belongs to the caller and is never undone.
    if (committed_)
        return;
    if (mode_ == Mode::Append) {
        if (fd_ >= 0) {
            // Only the bytes written here go: what was handed over before stays.
            if (::ftruncate(fd_, oldSize_) == 0)
                ::fsync(fd_);
        } else if (open_) {
            ::truncate(QFile::encodeName(path_).constData(), oldSize_);
        }
    } else if (!temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
    }
    // Reached in both modes, also after a Replace cancel.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    open_ = false;
}

bool writeExportLines(const QString& path, const QStringList& lines, QString* errorText, StagedFile::Mode mode)
{
    StagedFile file(path, mode);
    // On failure the StagedFile's destructor cancels, so the target stays as it was.
    if (file.write(exportFileBytes(lines)) && file.commit())
        return true;
    if (errorText)
        *errorText = file.errorText();
    return false;
}

} // namespace vardolin
