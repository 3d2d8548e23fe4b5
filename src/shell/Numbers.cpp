#include "shell/Numbers.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

QString formatTwoDecimals(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");

    // The amount as it reads in decimals: fifteen significant digits, which a
    // double always holds, so that 2.675 (stored as 2.67499999...) is 2.675.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    // buffer: d.dddddddddddddde[+-]x
    QByteArray digits;
    digits.append(buffer[0]);
    digits.append(buffer + 2, 14);
    const int exponent = std::atoi(buffer + 17);

    // Integer digits and the first three decimals of digits x 10^(exponent - 14).
    const int pointAt = exponent + 1; // digits before the decimal mark
    QByteArray whole;
    QByteArray decimals;
    if (pointAt <= 0) {
        whole = "0";
        decimals = QByteArray(-pointAt, '0') + digits;
    } else if (pointAt >= digits.size()) {
        whole = digits + QByteArray(pointAt - digits.size(), '0');
    } else {
        whole = digits.left(pointAt);
        decimals = digits.mid(pointAt);
    }
    decimals = (decimals + "000").left(3);

    // Whole number of hundredths, rounded half away from zero on the decimal text.
    QByteArray hundredths = whole + decimals.left(2);
    if (decimals[2] >= '5') {
        qsizetype i = hundredths.size() - 1;
        while (i >= 0 && hundredths[i] == '9') {
            hundredths[i] = '0';
            --i;
        }
        if (i >= 0)
            hundredths[i] = char(hundredths[i] + 1);
        else
            hundredths.prepend('1');
    }
    while (hundredths.size() > 3 && hundredths.startsWith('0'))
        hundredths.remove(0, 1);
    while (hundredths.size() < 3)
        hundredths.prepend('0');

    const bool zero = hundredths.count('0') == hundredths.size();
    QString text = QString::fromLatin1(hundredths.left(hundredths.size() - 2)) + QLatin1Char(',')
        + QString::fromLatin1(hundredths.right(2));
    if (value < 0 && !zero)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString formatAmount(double value)
{
    const QString text = formatTwoDecimals(value);
    if (value > 999.99)
        return insertThousandSeparators(text, QLatin1Char('.'));
    return text;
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

std::optional<int> parseWholeNumber(const QString& text, int minimum, int maximum)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?\\d{1,10}$"));
    const QString input = text.trimmed();
    if (!digits.match(input).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = input.toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return int(value);
}

QString wholeNumberProblemText(const QString& label, const QString& text, int minimum, int maximum)
{
    return QStringLiteral("\"%1\" skal være et helt tal fra %2 til %3: \"%4\" kan ikke bruges.")
        .arg(label, QString::number(minimum), QString::number(maximum), text.trimmed());
}

std::optional<double> parseAmount(const QString& text)
{
    static const QRegularExpression commaDecimal(
        QStringLiteral("^([+-]?)(\\d{0,3}(?:\\.\\d{3})+|\\d*),(\\d+)$"));
    static const QRegularExpression grouped(
        QStringLiteral("^([+-]?)(\\d{1,3}(?:\\.\\d{3})+)$"));
    static const QRegularExpression dotDecimal(
        QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d+))?$"));

    const QString input = text.trimmed();
    QString sign;
    QString whole;
    QString decimals;
    if (auto m = commaDecimal.match(input); m.hasMatch()) {
        sign = m.captured(1);
        whole = m.captured(2);
        decimals = m.captured(3);
        if (whole.contains(QLatin1Char('.'))
            && (whole.startsWith(QLatin1Char('.')) || whole.startsWith(QLatin1Char('0'))))
            return std::nullopt;
    } else if (auto g = grouped.match(input);
               g.hasMatch() && !g.captured(2).startsWith(QLatin1Char('0'))) {
        sign = g.captured(1);
        whole = g.captured(2);
    } else if (auto d = dotDecimal.match(input); d.hasMatch()) {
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
    return date.toString(QStringLiteral("dd-MM-yyyy"));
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
