#pragma once

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

namespace vardolin {

// Amounts are shown with two decimals and a decimal comma, and dates as
// dd-MM-yyyy, whatever the machine's locale.

// Puts `separator` before each group of three digits left of the decimal
// mark of an amount text with two decimals ("1234567,89" -> "1.234.567,89").
// Meant for amounts above 999.99.
QString insertThousandSeparators(const QString& text, QChar separator);

// "%3.2f" with a decimal comma: "1234,50", "-0,75", "0,00". Halves round
// away from zero as the amount reads in decimals (2.675 -> "2,68").
QString formatTwoDecimals(double value);

// formatTwoDecimals with `decimalMark` for the comma, as ASCII bytes put at
// the end of `bytes`: "1234.50" with ".", as the bookkeeping files write
// amounts.
void appendTwoDecimals(QByteArray& bytes, double value, char decimalMark);

// formatTwoDecimals, with "." before each group of three digits when the
// amount is above 999.99: "1.234,50". Amounts below that, negative ones
// included, have no separators.
QString formatAmount(double value);

// A quantity as order lines keep it: a whole number without decimals ("35",
// "-3"), anything else with a decimal comma and at most two decimals, the
// trailing zeros dropped ("2,5").
QString formatQuantity(double value);

// An amount typed or stored as text: "," or "." as the decimal mark, "." as
// the thousands separator ("1.234,50", "1234.5", "1234,5", "-12,00", " 7 ").
// A single "." followed by exactly three digits after one to three leading
// digits ("1.234") is a thousands separator, as a Danish reader means it.
// Anything else gives nothing - never a silent 0.
std::optional<double> parseAmount(const QString& text);
std::optional<double> parseAmount(QStringView text);

// A whole number typed into a field: digits only, blanks around them
// allowed, from `minimum` to `maximum`. "1e9", "12,5", "12,345,6" or a
// minus zero ("-0") give nothing - a field never keeps the digits of a text
// it cannot read.
std::optional<int> parseWholeNumber(const QString& text, int minimum, int maximum);
// The Danish message for a field whose text parseWholeNumber refused.
QString wholeNumberProblemText(const QString& label, const QString& text, int minimum, int maximum);

// ---- Fields: one rule for every screen ----
// What a user typed into a number or text field is refused, never cut or
// bent: a text that is no number, a value outside the field's range, a
// minus zero ("-0", "-0,00") and more characters than the column holds.
// Each check gives the Danish message, naming the field and its limit, or
// nothing when the text may be stored.

// The largest amount a price field takes.
inline constexpr double maxFieldAmount = 9'999'999.99;

// "-0", "-00", "-0,00": a zero typed with a minus.
bool isMinusZero(const QString& text);
QString minusZeroText(const QString& label);

std::optional<QString> wholeNumberFieldProblem(const QString& label, const QString& text, qint64 minimum,
                                               qint64 maximum);
// An amount as parseAmount reads it.
std::optional<QString> amountFieldProblem(const QString& label, const QString& text, double minimum, double maximum);
std::optional<QString> textLengthProblem(const QString& label, const QString& text, int maxLength);

// "dd-MM-yyyy"; an invalid date gives the empty text.
QString formatDate(const QDate& date);

// d-M-yyyy or d-M-yy (a two-digit year is 20yy), with "-", "." or "/"
// between the parts; nothing when the text is not such a date.
std::optional<QDate> parseDate(const QString& text);

} // namespace vardolin
