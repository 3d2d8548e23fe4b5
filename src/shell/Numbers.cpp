#include "shell/Numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace vardolin {

QString insertThousandSeparators(const QString& text, QChar separator)
{
    QString result = text;
    // p: 1-based position of the decimal mark.
    qsizetype p = result.size() - 2;
    for (p -= 3; p >= 2; p -= 3)
        result.insert(p - 1, separator);
    return result;
}

namespace {

// The amount with two decimals and `mark` before them; with
// `groupThousands` a "." before each group of three whole digits. Written
// into `out` when it has room for it (`room` characters), and its length
// returned; else (nan, inf and the very largest amounts) put in *text, and
// -1 returned.
qsizetype writeTwoDecimals(char16_t* out, qsizetype room, double value, bool groupThousands, char16_t mark,
                           QString* text)
{
    if (std::isnan(value)) {
        *text = QStringLiteral("nan");
        return -1;
    }
    if (std::isinf(value)) {
        *text = value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
        return -1;
    }

    // The whole number of hundredths, at least three digits, as the text
    // (a minus before it where it is not 0).
    const auto write = [&](std::string_view hundredths, bool negative) -> qsizetype {
        const bool zero = hundredths.find_first_not_of('0') == std::string_view::npos;
        // The thousands, "." before each group of three whole digits.
        const size_t wholeDigits = hundredths.size() - 2;
        const size_t separators = groupThousands ? (wholeDigits - 1) / 3 : 0;
        const bool minus = negative && !zero;
        const qsizetype length = qsizetype(hundredths.size() + 1 + separators + (minus ? 1 : 0));
        QString large;
        char16_t* next = out;
        if (length > room) {
            large.resize(length);
            next = reinterpret_cast<char16_t*>(large.data());
        }
        if (minus)
            *next++ = u'-';
        for (size_t i = 0; i < wholeDigits; ++i) {
            if (separators > 0 && i > 0 && (wholeDigits - i) % 3 == 0)
                *next++ = u'.';
            *next++ = char16_t(hundredths[i]);
        }
        *next++ = mark;
        *next++ = char16_t(hundredths[wholeDigits]);
        *next = char16_t(hundredths[wholeDigits + 1]);
        if (length > room) {
            *text = std::move(large);
            return -1;
        }
        return length;
    };

    // Most amounts are whole hundredths already (prices as typed, amounts
    // rounded to øre): the double nearest to a number of hundredths below
    // 10^15 reads in fifteen digits as exactly that number, so its text is
    // its hundredths.
    if (std::fabs(value) < 1e13) {
        const long long hundredths = std::llround(value * 100);
        if (double(hundredths) / 100 == value) {
            char digits[24] = {'0', '0'};
            const unsigned long long whole = hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths)
                                                            : static_cast<unsigned long long>(hundredths);
            char* end = std::to_chars(digits + 2, std::end(digits), whole).ptr;
            // At least three digits: "0,05" is 005 hundredths.
            const size_t length = size_t(end - (digits + 2));
            const char* begin = length >= 3 ? digits + 2 : end - 3;
            return write(std::string_view(begin, size_t(end - begin)), value < 0);
        }
    }

    // The amount as it reads in decimals: fifteen significant digits, which a
    // double always holds, so that 2.675 (stored as 2.67499999...) is 2.675.
    // Lists format thousands of amounts: the digits are worked on in place.
    char buffer[40];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                                                       std::chars_format::scientific, 14);
    *written.ptr = '\0';
    // buffer: d.dddddddddddddde[+-]x, as printf's "%.14e" writes it
    char digits[15];
    digits[0] = buffer[0];
    std::memcpy(digits + 1, buffer + 2, 14);
    const int exponent = std::atoi(buffer + 17);

    // Integer digits and the first three decimals of digits x 10^(exponent - 14).
    const int pointAt = exponent + 1; // digits before the decimal mark
    std::string hundredths;
    char decimals[3] = {'0', '0', '0'};
    if (pointAt <= 0) {
        hundredths = "0";
        for (int i = 0; i < 3; ++i) {
            const int at = i + pointAt; // place in digits
            if (at >= 0 && at < 15)
                decimals[i] = digits[at];
        }
    } else if (pointAt >= 15) {
        hundredths.assign(digits, 15);
        hundredths.append(size_t(pointAt - 15), '0');
    } else {
        hundredths.assign(digits, size_t(pointAt));
        for (int i = 0; i < 3 && pointAt + i < 15; ++i)
            decimals[i] = digits[pointAt + i];
    }

    // Whole number of hundredths, rounded half away from zero on the decimal text.
    hundredths.push_back(decimals[0]);
    hundredths.push_back(decimals[1]);
    if (decimals[2] >= '5') {
        std::ptrdiff_t i = std::ptrdiff_t(hundredths.size()) - 1;
        while (i >= 0 && hundredths[size_t(i)] == '9') {
            hundredths[size_t(i)] = '0';
            --i;
        }
        if (i >= 0)
            hundredths[size_t(i)] = char(hundredths[size_t(i)] + 1);
        else
            hundredths.insert(hundredths.begin(), '1');
    }
    const size_t firstKept = std::min(hundredths.find_first_not_of('0'), hundredths.size());
    if (hundredths.size() > 3)
        hundredths.erase(0, std::min(firstKept, hundredths.size() - 3));
    while (hundredths.size() < 3)
        hundredths.insert(hundredths.begin(), '0');
    return write(hundredths, value < 0);
}

// The amount with two decimals and a decimal comma; with `groupThousands`
// a "." before each group of three whole digits.
QString twoDecimals(double value, bool groupThousands)
{
    char16_t out[48];
    QString text;
    const qsizetype length = writeTwoDecimals(out, qsizetype(std::size(out)), value, groupThousands, u',', &text);
    if (length < 0)
        return text;
    return QString(reinterpret_cast<const QChar*>(out), length);
}

} // namespace

QString formatTwoDecimals(double value)
{
    return twoDecimals(value, false);
}

QString formatAmount(double value)
{
    return twoDecimals(value, value > 999.99);
}

void appendTwoDecimals(QByteArray& bytes, double value, char decimalMark)
{
    char16_t out[48];
    QString large;
    qsizetype length = writeTwoDecimals(out, qsizetype(std::size(out)), value, false, char16_t(decimalMark), &large);
    const char16_t* text = out;
    if (length < 0) {
        text = reinterpret_cast<const char16_t*>(large.constData());
        length = large.size();
    }
    const qsizetype at = bytes.size();
    bytes.resize(at + length);
    std::copy(text, text + length, bytes.data() + at);
}

QString formatQuantity(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString text = formatTwoDecimals(value);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

namespace {

std::optional<qint64> wholeNumberIn(const QString& text, qint64 minimum, qint64 maximum)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?\\d{1,18}$"));
    const QString input = text.trimmed();
    if (!digits.match(input).hasMatch() || isMinusZero(input))
        return std::nullopt;
    bool ok = false;
    const qint64 value = input.toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// A field's limit as the messages show it: "-9.999.999,99", "0,00".
QString limitText(double value)
{
    return value < 0 ? QStringLiteral("-") + formatAmount(-value) : formatAmount(value);
}

} // namespace

std::optional<int> parseWholeNumber(const QString& text, int minimum, int maximum)
{
    const std::optional<qint64> value = wholeNumberIn(text, minimum, maximum);
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

QString wholeNumberProblemText(const QString& label, const QString& text, int minimum, int maximum)
{
    return wholeNumberFieldProblem(label, text, minimum, maximum).value_or(QString());
}

bool isMinusZero(const QString& text)
{
    const QString input = text.trimmed();
    if (!input.startsWith(QLatin1Char('-')) || input.size() < 2)
        return false;
    const std::optional<double> value = parseAmount(input);
    return value && *value == 0;
}

QString minusZeroText(const QString& label)
{
    return QStringLiteral("\"%1\" kan ikke være minus nul: skriv 0.").arg(label);
}

std::optional<QString> wholeNumberFieldProblem(const QString& label, const QString& text, qint64 minimum,
                                               qint64 maximum)
{
    if (isMinusZero(text))
        return minusZeroText(label);
    if (wholeNumberIn(text, minimum, maximum))
        return std::nullopt;
    return QStringLiteral("\"%1\" skal være et helt tal fra %2 til %3: \"%4\" kan ikke bruges.")
        .arg(label, QString::number(minimum), QString::number(maximum), text.trimmed());
}

std::optional<QString> amountFieldProblem(const QString& label, const QString& text, double minimum, double maximum)
{
    if (isMinusZero(text))
        return minusZeroText(label);
    const std::optional<double> value = parseAmount(text);
    if (value && *value >= minimum && *value <= maximum)
        return std::nullopt;
    return QStringLiteral("\"%1\" skal være et beløb fra %2 til %3: \"%4\" kan ikke bruges.")
        .arg(label, limitText(minimum), limitText(maximum), text.trimmed());
}

std::optional<QString> textLengthProblem(const QString& label, const QString& text, int maxLength)
{
    if (text.size() <= maxLength)
        return std::nullopt;
    return QStringLiteral("\"%1\" må højst være %2 tegn.").arg(label).arg(maxLength);
}

std::optional<double> parseAmount(const QString& text)
{
    return parseAmount(QStringView(text));
}

std::optional<double> parseAmount(QStringView text)
{
    static const QRegularExpression commaDecimal(
        QStringLiteral("^([+-]?)(\\d{0,3}(?:\\.\\d{3})+|\\d*),(\\d+)$"));
    static const QRegularExpression grouped(
        QStringLiteral("^([+-]?)(\\d{1,3}(?:\\.\\d{3})+)$"));
    static const QRegularExpression dotDecimal(
        QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d+))?$"));

    // A view: the plain amounts below are read without a copy.
    const QStringView input = text.trimmed();
    QString sign;
    QString whole;
    QString decimals;
    // Most amounts ("12,50", "3", "-7") have no thousands separator: read by
    // hand as the patterns below read them, without their cost per call.
    // Anything else (a ".", a digit other than 0-9) takes the patterns.
    const auto plain = [&input]() -> std::optional<std::pair<qsizetype, qsizetype>> {
        qsizetype at = input.startsWith(QLatin1Char('+')) || input.startsWith(QLatin1Char('-')) ? 1 : 0;
        const qsizetype wholeFrom = at;
        const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
        while (at < input.size() && isDigit(input.at(at)))
            ++at;
        const qsizetype comma = at;
        if (at == input.size())
            return std::pair(wholeFrom, comma);
        if (input.at(at) != QLatin1Char(','))
            return std::nullopt;
        ++at;
        if (at == input.size())
            return std::nullopt;
        while (at < input.size() && isDigit(input.at(at)))
            ++at;
        if (at != input.size())
            return std::nullopt;
        return std::pair(wholeFrom, comma);
    }();
    if (plain && input.size() <= 40) {
        // Read straight from the characters: at most 40 digits can neither
        // overflow nor underflow, and the value is the nearest double as
        // the text's own reading below gives it.
        const auto [wholeFrom, comma] = *plain;
        if (wholeFrom == comma && comma == input.size())
            return std::nullopt; // no digits at all
        char buffer[48];
        char* out = buffer;
        const bool negative = wholeFrom == 1 && input.at(0) == QLatin1Char('-');
        if (wholeFrom == comma)
            *out++ = '0';
        for (qsizetype i = wholeFrom; i < comma; ++i)
            *out++ = char(input.at(i).unicode());
        if (comma < input.size()) {
            *out++ = '.';
            for (qsizetype i = comma + 1; i < input.size(); ++i)
                *out++ = char(input.at(i).unicode());
        }
        double value = 0;
        const std::from_chars_result read = std::from_chars(buffer, out, value);
        if (read.ec == std::errc() && read.ptr == out && std::isfinite(value))
            return negative ? -value : value;
    }
    if (plain) {
        const auto [wholeFrom, comma] = *plain;
        sign = input.left(wholeFrom).toString();
        whole = input.mid(wholeFrom, comma - wholeFrom).toString();
        decimals = comma < input.size() ? input.mid(comma + 1).toString() : QString();
    } else if (auto m = commaDecimal.match(input.toString()); m.hasMatch()) {
        sign = m.captured(1);
        whole = m.captured(2);
        decimals = m.captured(3);
        if (whole.contains(QLatin1Char('.'))
            && (whole.startsWith(QLatin1Char('.')) || whole.startsWith(QLatin1Char('0'))))
            return std::nullopt;
    } else if (auto g = grouped.match(input.toString());
               g.hasMatch() && !g.captured(2).startsWith(QLatin1Char('0'))) {
        sign = g.captured(1);
        whole = g.captured(2);
    } else if (auto d = dotDecimal.match(input.toString()); d.hasMatch()) {
        sign = d.captured(1);
        whole = d.captured(2);
        decimals = d.captured(3);
    } else {
        return std::nullopt;
    }
    whole.remove(QLatin1Char('.'));
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    QString canonical = sign + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!decimals.isEmpty())
        canonical += QLatin1Char('.') + decimals;
    bool ok = false;
    const double value = canonical.toLatin1().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString formatDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1 || year > 9999)
        return date.toString(QStringLiteral("dd-MM-yyyy"));
    // The exports write a date on every line: the digits are put in place
    // rather than through the calendar's formatting.
    const char16_t text[] = {char16_t(u'0' + day / 10),    char16_t(u'0' + day % 10),          u'-',
                             char16_t(u'0' + month / 10),  char16_t(u'0' + month % 10),        u'-',
                             char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
                             char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10)};
    return QString(reinterpret_cast<const QChar*>(text), std::size(text));
}

std::optional<QDate> parseDate(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})([-./])(\\d{1,2})\\2(\\d{2}|\\d{4})$"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int day = m.captured(1).toInt();
    const int month = m.captured(3).toInt();
    int year = m.captured(4).toInt();
    if (m.capturedLength(4) == 2)
        year += 2000;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace vardolin
