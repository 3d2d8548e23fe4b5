/*
 * Formats fields and lines for the export files, either as QString or as bytes written through
 * appendExportText, and adds number texts, invoice names, Danish messages and folder checks. The
 * quoted form wraps every value in double quotes and follows it with a comma, the last value too.
 * The plain form joins values with a chosen separator and quotes only when it must. Each writer
 * first tries a fast path that copies a value straight in when it holds nothing to change.
 * Otherwise it doubles quotes and either normalises line breaks to CR LF (quoted) or blanks them
 * out (plain).
 */
#include "documents/ExportFiles.h"

#include "shell/Numbers.h"
#include "shell/TextFile.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/OrderTotal.h"
#include "ordermodel/SavedOrder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace vardolin {

namespace {

QString withCrLf(QString value)
{
    // CR LF goes to LF first, so that it is not doubled; then each lone CR and each LF becomes CR
    // LF. For example, "a\rb\nc" becomes "a\r\nb\r\nc".
    if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    value.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return value;
}

QString doubledQuotes(QString value)
{
    return value.replace(QLatin1Char('"'), QLatin1String("\"\""));
}

// A value that the invoice export's quoting changes: one with a double
// quote or a line break.
bool holdsQuoteOrLineBreak(QStringView value)
{
    return std::any_of(value.utf16(), value.utf16() + value.size(),
                       [](char16_t c) { return c == u'"' || c == u'\n' || c == u'\r'; });
}

// The value put at the end of `bytes` as it is, when each of its
// characters is ASCII (its own byte in Windows-1252) and none is `special`,
// a double quote or a line break: most fields. False, with nothing put
// there, otherwise.
bool appendAsciiField(QByteArray& bytes, QStringView value, char16_t special)
{
    // The room is made first and filled in place; on the first refused character the array is cut
    // back to its old size, so a failed call leaves it unchanged.
    const qsizetype at = bytes.size();
    bytes.resize(at + value.size());
    char* out = bytes.data() + at;
    for (const char16_t c : std::u16string_view(value.utf16(), size_t(value.size()))) {
        if (c >= 0x80 || c == special || c == u'"' || c == u'\n' || c == u'\r') {
            bytes.truncate(at);
            return false;
        }
        *out++ = char(c);
    }
    return true;
}

} // namespace

void appendQuotedCsvField(QString& line, QStringView value)
{
    // Most values hold neither a quote nor a line break: copied as they are,
    // in one go.
    if (!holdsQuoteOrLineBreak(value)) {
        const char16_t* begin = value.utf16();
        const char16_t* end = begin + value.size();
        const qsizetype at = line.size();
        // The three extra characters are the two quotes and the trailing comma.
        line.resize(at + value.size() + 3);
        char16_t* out = reinterpret_cast<char16_t*>(line.data()) + at;
        *out++ = u'"';
        out = std::copy(begin, end, out);
        *out++ = u'"';
        *out = u',';
        return;
    }
    line += QLatin1Char('"');
    // Quotes are doubled before line breaks become CR LF; the value keeps its line breaks inside
    // the quotes.
    line += withCrLf(doubledQuotes(value.toString()));
    line += QLatin1String("\",");
}

void appendQuotedCsvField(QString& line, qint64 number)
{
    // 24 characters hold any qint64, whose longest form is 20 characters with the sign.
    char digits[24];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    // Digits and a sign: nothing to quote.
    const qsizetype at = line.size();
    line.resize(at + (end - digits) + 3);
    char16_t* out = reinterpret_cast<char16_t*>(line.data()) + at;
    *out++ = u'"';
    // Each ASCII digit byte widens to its own UTF-16 unit.
    out = std::copy(static_cast<const char*>(digits), end, out);
    *out++ = u'"';
    *out = u',';
}

void appendQuotedCsvField(QByteArray& bytes, QStringView value)
{
    appendBytes(bytes, "\"");
    // The ASCII path refuses a non-ASCII character, a quote or a line break. A value refused only
    // for non-ASCII is encoded as it is; one with a quote or line break is first doubled and given
    // CR LF.
    if (!appendAsciiField(bytes, value, u'"')) {
        if (!holdsQuoteOrLineBreak(value))
            appendExportText(bytes, value);
        else
            appendExportText(bytes, withCrLf(doubledQuotes(value.toString())));
    }
    appendBytes(bytes, "\",");
}

void appendQuotedCsvField(QByteArray& bytes, qint64 number)
{
    char digits[24];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    const qsizetype at = bytes.size();
    bytes.resize(at + (end - digits) + 3);
    char* out = bytes.data() + at;
    *out++ = '"';
    out = std::copy(static_cast<const char*>(digits), end, out);
    *out++ = '"';
    *out = ',';
}

QString quotedCsvLine(const QStringList& values)
{
    // The reservation assumes no quoting; a value that needs quoting only makes the string grow.
    qsizetype size = 0;
    for (const QString& value : values)
        size += value.size() + 3;
    QString line;
    line.reserve(size);
    for (const QString& value : values)
        appendQuotedCsvField(line, value);
    return line;
}

namespace {

// A field of the bookkeeping files that goes in as it is: no separator, no
// double quote, no line break.
bool isPlainField(QStringView value, QChar separator)
{
    const char16_t mark = separator.unicode();
    return std::none_of(value.utf16(), value.utf16() + value.size(), [mark](char16_t c) {
        return c == mark || c == u'"' || c == u'\n' || c == u'\r';
    });
}

} // namespace

QString plainCsvField(const QString& value, QChar separator)
{
    // Most values hold nothing to blank out or quote: taken as they are.
    if (isPlainField(value, separator))
        return value;
    QString field = value;
    // Plain fields carry no line breaks: CR LF becomes one space, then each lone CR or LF becomes
    // a space. For example, "a\r\nb" becomes "a b".
    field.replace(QLatin1String("\r\n"), QLatin1String(" "));
    field.replace(QLatin1Char('\r'), QLatin1Char(' '));
    field.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // After blanking, a field quotes only when it still holds the separator or a quote. With ';',
    // "x;y" becomes "\"x;y\"" and a"b becomes "a""b" inside quotes.
    if (!field.contains(separator) && !field.contains(QLatin1Char('"')))
        return field;
    return QLatin1Char('"') + doubledQuotes(field) + QLatin1Char('"');
}

void appendPlainCsvField(QByteArray& bytes, QStringView value, QChar separator)
{
    // The separator is the special character here; quotes and line breaks are refused as well, and
    // non-ASCII text goes through appendExportText.
    if (appendAsciiField(bytes, value, separator.unicode()))
        return;
    if (isPlainField(value, separator))
        appendExportText(bytes, value);
    else
        appendExportText(bytes, plainCsvField(value.toString(), separator));
}

QString plainCsvLine(const QStringList& values, QChar separator)
{
    // The count is one separator between each pair of values; an empty list gives an empty line.
    qsizetype size = values.isEmpty() ? 0 : values.size() - 1;
    bool plain = true;
    for (const QString& value : values) {
        size += value.size();
        plain = plain && isPlainField(value, separator);
    }
    // One field needing changes sends the whole line through plainCsvField, field by field.
    if (!plain) {
        QString line;
        line.reserve(size);
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i > 0)
                line += separator;
            line += plainCsvField(values[i], separator);
        }
        return line;
    }
    // Most lines hold no field to blank out or quote: made in one go.
    QString line(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(line.data());
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            *out++ = separator.unicode();
        const QStringView value = values[i];
        out = std::copy(value.utf16(), value.utf16() + value.size(), out);
    }
    return line;
}

QString integerText(const QString& text)
{
    // Digits alone, without a leading zero, are their own text.
    if (!text.isEmpty() && text.size() <= 18 && (text.size() == 1 || text.front() != QLatin1Char('0'))
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return text;
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(number) : QString();
}

QString pointDecimals(double value)
{
    // Any comma in formatTwoDecimals's text becomes a point.
    return formatTwoDecimals(value).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString floatFieldText(double value)
{
    // The value is rounded to øre before formatQuantity writes it.
    return formatQuantity(roundToOre(value));
}

QString invoiceName(const QString& status, const QString& faknr, const QString& kreditnr, const QString& ordrenr)
{
    // Only a numbered credit note is named by its kreditnr; every other status, an unknown one
    // too, is named as an invoice by faknr, e.g. "faktura 1042 (ordre 17)".
    const bool credit = orderStatusOf(status) == OrderStatus::CreditNoteNumbered;
    const QString number = (credit ? kreditnr : faknr).trimmed();
    return QStringLiteral("%1 %2 (ordre %3)")
        .arg(credit ? QStringLiteral("kreditnota") : QStringLiteral("faktura"), number, ordrenr.trimmed());
}

QString invoiceName(const SavedOrder& document)
{
    // An order without a status passes empty text, which names it as an invoice.
    return invoiceName(document.status ? storedText(*document.status) : QString(), document.invoiceNumber,
                       document.creditNoteNumber, document.orderNumber);
}

QString unreadableInvoicesText(const QStringList& invoices)
{
    // The message lists one invoice per line and says that nothing was exported.
    return QStringLiteral("Beløbet kan ikke læses på:\n%1\n\nRet antal, pris eller rabat på dem, og eksportér igen. "
                          "Intet er eksporteret.")
        .arg(invoices.join(QLatin1Char('\n')));
}

std::optional<QString> exportFolderProblem(const QString& folder)
{
    // The folder is judged trimmed: blank asks for a folder, and a path that is missing or not a
    // directory is named as not found.
    if (folder.trimmed().isEmpty())
        return QStringLiteral("Angiv den mappe, filerne skal gemmes i.");
    const QFileInfo info(folder.trimmed());
    if (!info.exists() || !info.isDir())
        return QStringLiteral("Mappen \"%1\" findes ikke.").arg(folder.trimmed());
    return std::nullopt;
}

QString fileInFolder(const QString& folder, const QString& name)
{
    // QDir::filePath joins the trimmed folder and the name with '/'; an absolute name is returned
    // as it is.
    return QDir(folder.trimmed()).filePath(name);
}

} // namespace vardolin
