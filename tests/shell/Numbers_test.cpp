/*
 * Tests the Danish-style text helpers. formatTwoDecimals writes two decimals with a comma and
 * rounds halves away from zero. formatAmount adds points every three digits from 1.000,00 up on
 * positive values, and appendTwoDecimals appends the plain digits to a byte line with a chosen
 * decimal character. parseAmount reads either separator style, formatQuantity drops needless
 * decimals, and the date helpers write and read dd-MM-yyyy. The field-check helpers return a
 * Danish message for input that is out of range, a minus zero or too long.
 */
#include "shell/Numbers.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

// Points go in every three digits to the left of the comma; the minus sign is not counted as a
// digit.
TEST(Numbers, InsertThousandSeparators)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // "999,99" has only three digits before the comma, so it is left as it is.
    const Case cases[] = {
        {"1234567,89", "1.234.567,89"},
        {"1000,00", "1.000,00"},
        {"999,99", "999,99"},
        {"12345,00", "12.345,00"},
        {"123456,00", "123.456,00"},
        {"1234567890,12", "1.234.567.890,12"},
        {"-1234,00", "-1.234,00"},
        {"0,50", "0,50"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(insertThousandSeparators(QString::fromLatin1(c.text), QLatin1Char('.')),
                  QString::fromLatin1(c.expected))
            << c.text;
    }
}

TEST(Numbers, FormatAmountRoundsHalvesAwayFromZeroWithADecimalComma)
{
    struct Case {
        double value;
        const char* plain;
        const char* amount;
    };
    // 2.675 and 1.005 are stored as doubles just below the half, yet they round up, so rounding
    // follows the written decimal. A minus zero and -0.004 both give "0,00" with no sign. 999.995
    // rounds to 1000,00 and so gains a separator, while -1234.5 keeps "-1234,50" without one.
    const Case cases[] = {
        {0, "0,00", "0,00"},
        {-0.0, "0,00", "0,00"},
        {0.004, "0,00", "0,00"},
        {-0.004, "0,00", "0,00"},
        {0.005, "0,01", "0,01"},
        {-0.005, "-0,01", "-0,01"},
        {2.675, "2,68", "2,68"},
        {1.005, "1,01", "1,01"},
        {1.015, "1,02", "1,02"},
        {0.125, "0,13", "0,13"},
        {-2.675, "-2,68", "-2,68"},
        {0.1 + 0.2, "0,30", "0,30"},
        {12.5, "12,50", "12,50"},
        {999.99, "999,99", "999,99"},
        {999.994, "999,99", "999,99"},
        {999.995, "1000,00", "1.000,00"},
        {1000, "1000,00", "1.000,00"},
        {1234567.891, "1234567,89", "1.234.567,89"},
        {-1234.5, "-1234,50", "-1234,50"},
        {99999999.995, "100000000,00", "100.000.000,00"},
        {1e15, "1000000000000000,00", "1.000.000.000.000.000,00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatTwoDecimals(c.value), QString::fromLatin1(c.plain)) << c.value;
        EXPECT_EQ(formatAmount(c.value), QString::fromLatin1(c.amount)) << c.value;
        // As the bookkeeping files write it: after what the line holds, with a point.
        QByteArray line("a,");
        appendTwoDecimals(line, c.value, '.');
        // The byte form is the plain text with a point, with no thousand separators.
        EXPECT_EQ(line, "a," + QByteArray(c.plain).replace(',', '.')) << c.value;
    }
    // Longer than any amount a field takes, and what is no amount.
    const QString large = QLatin1Char('1') + QString(50, QLatin1Char('0'));
    for (const auto& [value, text] : {std::pair{1e50, large + QStringLiteral(",00")},
                                      std::pair{-1e50, QLatin1Char('-') + large + QStringLiteral(",00")},
                                      std::pair{std::nan(""), QStringLiteral("nan")},
                                      std::pair{-HUGE_VAL, QStringLiteral("-inf")}}) {
        EXPECT_EQ(formatTwoDecimals(value), text) << value;
        QByteArray line("a,");
        appendTwoDecimals(line, value, '.');
        EXPECT_EQ(line, "a," + QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toLatin1()) << value;
    }
}

// An amount of whole hundredths, below 10^13, reads as its hundredths,
// however far its double lies from them: every one up to ±3.000,00, and
// large ones with fifteen digits.
TEST(Numbers, WholeHundredthsReadAsThemselves)
{
    // Builds the expected text from whole hundredths: sign, whole part and a two-digit remainder.
    // For example -12345 gives "-123,45" and -5 gives "-0,05".
    const auto text = [](qint64 hundredths) {
        const qint64 whole = std::abs(hundredths);
        return QStringLiteral("%1%2,%3")
            .arg(hundredths < 0 ? QStringLiteral("-") : QString())
            .arg(whole / 100)
            .arg(whole % 100, 2, 10, QLatin1Char('0'));
    };
    QList<qint64> cases;
    // Every hundredth from -3.000,00 to 3.000,00: 600001 values.
    for (qint64 hundredths = -300'000; hundredths <= 300'000; ++hundredths)
        cases.append(hundredths);
    cases << 999'999'999'999'999 << -999'999'999'999'999 << 123'456'789'012'345 << 100'000'000'000'001
          << 900'719'925'474'099;
    for (const qint64 hundredths : cases) {
        // Division and multiplication by 0.01 can give different doubles for the same hundredths;
        // both must print the same text.
        const double amount = double(hundredths) / 100;
        ASSERT_EQ(formatTwoDecimals(amount), text(hundredths)) << hundredths;
        ASSERT_EQ(formatTwoDecimals(hundredths * 0.01), text(hundredths)) << hundredths;
    }
}

TEST(Numbers, FormatAmountIgnoresTheMachineLocale)
{
    // The default locale is saved and restored at the end, so tests that run later are not
    // affected by the locales set here.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formatAmount(1234.5), QStringLiteral("1.234,50"));
    QLocale::setDefault(QLocale(QLocale::Danish, QLocale::Denmark));
    EXPECT_EQ(formatAmount(1234.5), QStringLiteral("1.234,50"));
    QLocale::setDefault(before);
}

TEST(Numbers, FormatQuantity)
{
    // Whole values have no decimals, and others get at most two with trailing zeros dropped: 2.5
    // gives "2,5", 0.125 gives "0,13", and 2.999 rounds to a whole "3". Large quantities get no
    // separators.
    const std::pair<double, const char*> cases[] = {
        {35, "35"}, {0, "0"}, {-3, "-3"}, {2.5, "2,5"}, {0.125, "0,13"}, {1.0 / 3, "0,33"}, {2.999, "3"},
        {1234567, "1234567"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatQuantity(value), text) << value;
}

TEST(Numbers, ParseAmount)
{
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // A lone comma or point is a decimal mark, yet "1.234" reads as 1234 while "1.5" and "0.125"
    // stay decimals. With a comma present, points must split the whole part into groups of three,
    // so "12.34,5" and "1234.567,00" are refused. A comma as thousands mark, an exponent, an inner
    // space, a trailing separator and a doubled sign are all refused.
    const Case cases[] = {
        {"1.234,50", 1234.5},
        {"1234.5", 1234.5},
        {"1234,5", 1234.5},
        {"-12,00", -12.0},
        {" 7 ", 7.0},
        {"+3", 3.0},
        {"0,5", 0.5},
        {",5", 0.5},
        {".5", 0.5},
        {"0.125", 0.125},
        {"1.5", 1.5},
        {"1.234", 1234.0},
        {"12.345.678", 12345678.0},
        {"1.234.567,89", 1234567.89},
        {"-1.000,00", -1000.0},
        {"0", 0.0},
        {"007", 7.0},
        {"+,5", 0.5},
        {"-0,25", -0.25},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12.34,5", std::nullopt},
        {"1234.567,00", std::nullopt},
        {"0.123,00", std::nullopt},
        {"1,234.56", std::nullopt},
        {"1e5", std::nullopt},
        {"1 234,00", std::nullopt},
        {"7.", std::nullopt},
        {"7,", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto value = parseAmount(QString::fromLatin1(c.text));
        // ASSERT on presence first, so *c.expected is never read when the case expects no value.
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.expected) << c.text;
        }
    }
}

// Plain amounts (digits, a comma and digits) are the nearest double to the
// decimal they write, as the standard library reads it, the sign of a minus zero
// kept; texts too long to read by hand as well.
TEST(Numbers, PlainAmountsReadAsTheNearestDouble)
{
    const QString longWhole = QString(45, QLatin1Char('9'));
    const QString longDecimals = QStringLiteral("0,") + QString(60, QLatin1Char('3'));
    const QStringList texts{QStringLiteral("0,1"), QStringLiteral("2,675"), QStringLiteral("-0"),
                            QStringLiteral("-0,00"), QStringLiteral("+0,30000000000000004441"),
                            QStringLiteral("123456789012345678,9"), QStringLiteral("9007199254740993"),
                            QStringLiteral("-,125"), longWhole, longDecimals, QStringLiteral(" 42,42 ")};
    for (const QString& text : texts) {
        // Turns the text into a form std::from_chars reads: trimmed, comma to point, a leading
        // plus removed, and a zero put before a leading point.
        QByteArray decimal = text.trimmed().toLatin1();
        decimal.replace(',', '.');
        if (decimal.startsWith('+'))
            decimal.remove(0, 1);
        if (decimal.startsWith("-.") || decimal.startsWith('.'))
            decimal.insert(decimal.indexOf('.'), '0');
        double expected = 0;
        ASSERT_EQ(std::from_chars(decimal.constBegin(), decimal.constEnd(), expected).ec, std::errc())
            << decimal.constData();
        const std::optional<double> value = parseAmount(text);
        ASSERT_TRUE(value.has_value()) << text.toStdString();
        // Compares the bits, because == would count -0 equal to +0 and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&*value, &expected, sizeof expected), 0)
            << text.toStdString() << ": " << *value << " != " << expected;
    }
    // A 1 followed by 400 zeros is beyond the range of a double, so it gives no value.
    EXPECT_FALSE(parseAmount(QStringLiteral("1") + QString(400, QLatin1Char('0'))).has_value());
}

TEST(Numbers, ShownAmountsParseBack)
{
    // Round trip: what formatAmount shows, points included, reads back as the same double within
    // EXPECT_DOUBLE_EQ's tolerance.
    for (double v : {0.0, 0.01, 12.5, 999.99, 1000.0, 1234567.89, -42.42, -1234.5}) {
        const auto back = parseAmount(formatAmount(v));
        ASSERT_TRUE(back.has_value()) << formatAmount(v).toStdString();
        EXPECT_DOUBLE_EQ(*back, v);
    }
}

TEST(Numbers, Dates)
{
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), QStringLiteral("05-03-2024"));
    // An invalid QDate is written as an empty string.
    EXPECT_EQ(formatDate(QDate()), QString());
    // Written as the calendar writes "dd-MM-yyyy", at the ends of its years too.
    for (const QDate& date : {QDate(1, 1, 1), QDate(999, 12, 31), QDate(1999, 10, 9), QDate(9999, 12, 31),
                              QDate(10000, 1, 2), QDate(-44, 3, 15)})
        EXPECT_EQ(formatDate(date), date.toString(QStringLiteral("dd-MM-yyyy"))) << date.year();

    struct Case {
        const char* text;
        QDate expected;
    };
    // One-digit day and month, '.' and '/' as separators, and surrounding spaces are accepted.
    // Two-digit years fall in the 2000s, so 99 gives 2099. Dates that do not exist, mixed
    // separators, year-first order and three-digit years give no date.
    const Case cases[] = {
        {"05-03-2024", QDate(2024, 3, 5)},
        {"5-3-2024", QDate(2024, 3, 5)},
        {"05.03.2024", QDate(2024, 3, 5)},
        {"05/03/2024", QDate(2024, 3, 5)},
        {"05-03-24", QDate(2024, 3, 5)},
        {"31-12-99", QDate(2099, 12, 31)},
        {" 29-02-2024 ", QDate(2024, 2, 29)},
        {"29-02-2023", QDate()},
        {"32-01-2024", QDate()},
        {"01-13-2024", QDate()},
        {"05-03/2024", QDate()},
        {"2024-03-05", QDate()},
        {"05-03-024", QDate()},
        {"", QDate()},
        {"i dag", QDate()},
    };
    for (const Case& c : cases) {
        const auto date = parseDate(QString::fromLatin1(c.text));
        ASSERT_EQ(date.has_value(), c.expected.isValid()) << c.text;
        if (date) {
            EXPECT_EQ(*date, c.expected) << c.text;
        }
    }
}

} // namespace

TEST(NumberFields, OneRuleRefusesWhatIsOutsideItsRangeAMinusZeroAndTooManyCharacters)
{
    const QString height = QStringLiteral("Højde");
    const QString price = QStringLiteral("Pris");
    struct Case {
        std::optional<QString> problem;
        const char* message; // nullptr: accepted
    };
    // Each problem function returns no value when the text is accepted, or a message naming the
    // field. "-0" and "-00" get their own message. Out-of-range or unreadable text, including a
    // 20-digit number, gets the range message quoting the text, with maxFieldAmount shown as
    // 9.999.999,99. Ten characters fit a limit of 10, and eleven do not.
    const Case cases[] = {
        {wholeNumberFieldProblem(height, QStringLiteral("1024"), 0, 99999), nullptr},
        {wholeNumberFieldProblem(height, QStringLiteral(" 0 "), 0, 99999), nullptr},
        {wholeNumberFieldProblem(height, QStringLiteral("-0"), 0, 99999), "\"Højde\" kan ikke være minus nul: skriv 0."},
        {wholeNumberFieldProblem(height, QStringLiteral("-00"), 0, 99999), "\"Højde\" kan ikke være minus nul: skriv 0."},
        {wholeNumberFieldProblem(height, QStringLiteral("100000"), 0, 99999),
         "\"Højde\" skal være et helt tal fra 0 til 99999: \"100000\" kan ikke bruges."},
        {wholeNumberFieldProblem(height, QStringLiteral("12345678901234567890"), 0, 99999),
         "\"Højde\" skal være et helt tal fra 0 til 99999: \"12345678901234567890\" kan ikke bruges."},
        {wholeNumberFieldProblem(QStringLiteral("Bilagsnr."), QStringLiteral("999999999"), 0, 999999999), nullptr},
        {amountFieldProblem(price, QStringLiteral("12,50"), 0, maxFieldAmount), nullptr},
        {amountFieldProblem(price, QStringLiteral("9.999.999,99"), 0, maxFieldAmount), nullptr},
        {amountFieldProblem(price, QStringLiteral("-12,50"), -maxFieldAmount, maxFieldAmount), nullptr},
        {amountFieldProblem(price, QStringLiteral("99999999999999999999"), 0, maxFieldAmount),
         "\"Pris\" skal være et beløb fra 0,00 til 9.999.999,99: \"99999999999999999999\" kan ikke bruges."},
        {amountFieldProblem(price, QStringLiteral("-5"), 0, maxFieldAmount),
         "\"Pris\" skal være et beløb fra 0,00 til 9.999.999,99: \"-5\" kan ikke bruges."},
        {amountFieldProblem(price, QStringLiteral("gratis"), 0, maxFieldAmount),
         "\"Pris\" skal være et beløb fra 0,00 til 9.999.999,99: \"gratis\" kan ikke bruges."},
        {amountFieldProblem(price, QStringLiteral("-0"), 0, maxFieldAmount), "\"Pris\" kan ikke være minus nul: skriv 0."},
        {amountFieldProblem(price, QStringLiteral("-0,00"), -maxFieldAmount, maxFieldAmount),
         "\"Pris\" kan ikke være minus nul: skriv 0."},
        {textLengthProblem(QStringLiteral("KM"), QString(10, QLatin1Char('9')), 10), nullptr},
        {textLengthProblem(QStringLiteral("KM"), QString(11, QLatin1Char('9')), 10), "\"KM\" må højst være 10 tegn."},
    };
    // The cases carry no label, so the trace shows the index of the failing one.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        if (!c.message)
            EXPECT_FALSE(c.problem) << c.problem->toStdString();
        else
            EXPECT_EQ(c.problem.value_or(QStringLiteral("(intet)")), QString::fromUtf8(c.message));
    }
    // The whole-number reading every screen shares refuses a minus zero too.
    EXPECT_FALSE(parseWholeNumber(QStringLiteral("-0"), 0, 10));
    EXPECT_EQ(wholeNumberProblemText(QStringLiteral("Antal ark"), QStringLiteral("-0"), 0, 99),
              "\"Antal ark\" kan ikke være minus nul: skriv 0.");
}
