#include "shell/TextFile.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>
#include <iconv.h>

namespace vardolin {

namespace {

// Windows-1252 to Unicode, one entry per byte, taken from glibc's iconv once.
// The five bytes Windows-1252 leaves undefined map to the control character of
// the same number, as Windows itself reads them.
struct Cp1252Tables {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    Cp1252Tables()
    {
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
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && outLeft == 2)
                    unit = char16_t(uchar(out[0]) | (uchar(out[1]) << 8));
            }
            toUnicode[b] = unit;
            fromUnicode.insert(unit, char(b));
        }
        if (cd != iconv_t(-1))
            iconv_close(cd);
    }
};

const Cp1252Tables& tables()
{
    static const Cp1252Tables t;
    return t;
}

} // namespace

QString decodeWindows1252(const QByteArray& bytes)
{
    const auto& map = tables().toUnicode;
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(map[uchar(bytes[i])]);
    return text;
}

QByteArray encodeWindows1252(const QString& text, bool* lossless)
{
    const auto& map = tables().fromUnicode;
    QByteArray bytes;
    bytes.reserve(text.size());
    bool allMapped = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const auto it = map.constFind(unit);
        if (it != map.cend()) {
            bytes.append(*it);
        } else {
            bytes.append('?');
            allMapped = false;
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        }
    }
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
    if (view.startsWith(utf8Bom))
        view = view.sliced(utf8Bom.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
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
    if (!decodeUtf8(bytes))
        return TextEncoding::Windows1252;
    if (bytes.startsWith(utf8Bom))
        return TextEncoding::Utf8WithBom;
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
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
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
        bytes.clear();
        if (encoding == TextEncoding::Utf8WithBom)
            bytes.append(utf8Bom);
        for (const QString& line : lines) {
            bytes += line.toUtf8();
            bytes += "\r\n";
        }
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    file.write(bytes);
    if (!file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    if (written)
        *written = encoding;
    return true;
}

} // namespace vardolin
