/*
 * Tests the order-total arithmetic: how order lines, an order discount and a driving charge
 * combine into a shown total, a plain total and VAT figures. Each test builds TotalLine rows with
 * the local line helper and compares the results of calcOrderTotal, calcOrderTotalPlain,
 * orderTotal, orderAmounts, lineAmount and readDiscount. A line's type decides whether it counts.
 * A norabat mark keeps a line out of the order discount's base. Any unreadable number makes every
 * entry point give no total, and readOrderAmounts says which value failed and where. Shown parts
 * are rounded to øre before they are summed, so the total always matches the figures shown.
 */
#include "ordermodel/OrderTotal.h"

#include "shell/Numbers.h"

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

// Builds a line from UTF-8 texts, taking quantity and price first because every case sets them;
// the rest default to no discount, no norabat mark, type "0" and VAT "25".
TotalLine line(const char* quantity, const char* price, const char* discount = "0", const char* noDiscount = "0",
               const char* type = "0", const char* vat = "25")
{
    // The braces follow TotalLine's own member order (type, quantity, price, discount, norabat,
    // VAT), which is not the parameter order, so a change here must keep the two orders matched.
    return {QString::fromUtf8(type), QString::fromUtf8(quantity), QString::fromUtf8(price),
            QString::fromUtf8(discount), QString::fromUtf8(noDiscount), QString::fromUtf8(vat)};
}

TEST(OrderTotal, ScreenTotals)
{
    struct Case {
        const char* what;
        QList<TotalLine> lines;
        QString orderDiscount;
        QString drivingCharge;
        QString total;
    };
    // Worked cases: 2 × 100 + 1 × 50 with -10 % gives 230, because the 50 line is marked norabat
    // and only 200 is reduced by 20; 4 × 100 with -10 % and a driving charge of 350 gives 360 +
    // 350 = 710; 123,45 with -10 % takes off 12,345, rounded to 12,35, leaving 111,10.
    const Case cases[] = {
        {"a percentage of the lines without norabat",
         {line("2", "100,00"), line("1", "50,00", "0", "1")}, "-10%", "", "230,00"},
        {"a line's percentage discount", {line("4", "25,00", "-10%")}, "", "", "90,00"},
        {"a line's amount discount", {line("4", "25,00", "-15")}, "", "", "85,00"},
        {"a line's surcharge", {line("4", "25,00", "15")}, "", "", "115,00"},
        {"no line discount", {line("4", "25,00", "0")}, "", "", "100,00"},
        {"a blank line discount is none", {line("4", "25,00", " ")}, "", "", "100,00"},
        {"an order discount amount, whatever norabat", {line("4", "25,00", "0", "1")}, "-100", "", "0,00"},
        {"the driving charge after the discount, not reduced",
         {line("4", "100,00")}, "-10%", "350", "710,00"},
        {"a blank price counts nothing, not even its discount", {line("3", " ", "-50"), line("1", "10")}, "", "",
         "10,00"},
        {"the driving line is left out: the field counts",
         {line("1", "500", "0", "0", "9"), line("1", "10")}, "", "200", "210,00"},
        {"a driving line stored as \"09\" is the driving line, as a statement reads it",
         {line("1", "500", "0", "0", "09"), line("1", "10")}, "", "200", "210,00"},
        {"a heading stored as \" 010\" shows no amount", {line("1", "10", "0", "0", " 010"), line("1", "10")}, "",
         "", "10,00"},
        {"999,99 without separator", {line("1", "999,99")}, "", "", "999,99"},
        {"1000 with separator", {line("1", "1000")}, "", "", "1.000,00"},
        {"a negative total without separators", {line("-3", "500")}, "", "", "-1500,00"},
        {"millions", {line("1", "1.234.567")}, "", "", "1.234.567,00"},
        {"decimal quantities", {line("2,5", "10")}, "", "", "25,00"},
        {"nothing on the order", {}, "", "", "0,00"},
        {"the order's percentage rounds to øre, never cut: -12,345 is -12,35", {line("1", "123,45")}, "-10%", "",
         "111,10"},
        {"a package head counts its price times the packages", {line("2", "500,00", "0", "0", "8")}, "", "",
         "1.000,00"},
        {"headings, package members and texts show no amount",
         {line("1", "10", "0", "0", "10"), line("2", "10", "0", "0", "19"), line("1", "10", "0", "0", "30"),
          line("1", "10", "0", "0", "31"), line("1", "10")},
         "", "", "10,00"},
    };
    // SCOPED_TRACE attaches each case's description to any failure, because the cases share one
    // EXPECT_EQ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(calcOrderTotal(c.lines, c.orderDiscount, c.drivingCharge), c.total);
    }
}

// Every entry point must refuse a total when any counted number can't be read, and
// readOrderAmounts must name the failing value, its line index and the text as typed.
TEST(OrderTotal, AnUnreadableNumberGivesNoTotal)
{
    using Value = UnreadableAmount::Value;
    struct Case {
        const char* what;
        QList<TotalLine> lines;
        QString orderDiscount;
        QString drivingCharge;
        // What readOrderAmounts names: the value, the line, the text.
        Value value;
        qsizetype line;
        QString text;
    };
    const Case cases[] = {
        {"quantity", {line("to", "10")}, "", "", Value::Quantity, 0, "to"},
        {"price", {line("1", "10"), line("1", "ti")}, "", "", Value::Price, 1, "ti"},
        {"line discount", {line("1", "10", "-x%")}, "", "", Value::Discount, 0, "-x%"},
        {"VAT rate", {line("1", "10"), line("1", "10", "0", "0", "0", "25 %")}, "", "", Value::VatRate, 1, "25 %"},
        // A line that counts nothing is not read; the next one is.
        {"after a heading", {line("x", "y", "z", "0", "10", "w"), line("en", "10")}, "", "", Value::Quantity, 1,
         "en"},
        {"order discount", {line("1", "10")}, "-10 procent", "", Value::OrderDiscount, -1, "-10 procent"},
        {"driving charge", {line("1", "10")}, "", "gratis", Value::DrivingCharge, -1, "gratis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // orderTotal gives nullopt, while both formatted totals give an empty string rather than
        // "0,00", so a failed order never looks free.
        EXPECT_EQ(orderTotal(c.lines, c.orderDiscount, c.drivingCharge), std::nullopt);
        EXPECT_EQ(calcOrderTotal(c.lines, c.orderDiscount, c.drivingCharge), "");
        EXPECT_EQ(calcOrderTotalPlain(c.lines, c.orderDiscount, c.drivingCharge), "");
        // readOrderAmounts returns a variant that holds either the amounts or an UnreadableAmount;
        // get_if picks out the failure so its fields can be checked.
        const auto read = readOrderAmounts(c.lines, c.orderDiscount, c.drivingCharge);
        const UnreadableAmount* unreadable = std::get_if<UnreadableAmount>(&read);
        ASSERT_NE(unreadable, nullptr);
        EXPECT_EQ(unreadable->value, c.value);
        EXPECT_EQ(unreadable->line, c.line);
        EXPECT_EQ(unreadable->text, c.text);
    }
}

// The one reading of a typed discount, for lines, the order and the
// customer's stored discount; what it reads the order total counts.
TEST(OrderTotal, DiscountsAsTyped)
{
    struct Case {
        const char* typed;
        bool readable;
        bool none;
        bool percent;
        double figure;
        // The total of one line 1 x 1000,00 with the text as the order's "R/T. ".
        const char* total;
    };
    // "1.000" reads the dot as a thousands separator, so the discount is +1000 and the total is
    // 1000 + 1000 = 2000,00. Blanks around the figure and around "%" are allowed. A trailing
    // comma, a doubled "%" and trailing text each make the discount unreadable, and the total is
    // then "".
    const Case cases[] = {
        {"-10%", true, false, true, -10, "900,00"},
        {"-50", true, false, false, -50, "950,00"},
        {"+5", true, false, false, 5, "1.005,00"},
        {"1.000", true, false, false, 1000, "2.000,00"},
        {" -12,5 % ", true, false, true, -12.5, "875,00"},
        {"0", true, true, false, 0, "1.000,00"},
        {"", true, true, false, 0, "1.000,00"},
        {"5,", false, false, false, 0, ""},
        {"-10%%", false, false, false, 0, ""},
        {"%", false, false, false, 0, ""},
        {"ti", false, false, false, 0, ""},
        {"10%x", false, false, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<Discount> read = readDiscount(QString::fromUtf8(c.typed));
        ASSERT_EQ(read.has_value(), c.readable);
        // The same text is fed in as the order discount, so the parser and the total it drives are
        // tested together.
        EXPECT_EQ(calcOrderTotal({line("1", "1000,00")}, QString::fromUtf8(c.typed), ""), c.total);
        // An unreadable discount has no fields to compare, so the loop moves on once the empty
        // total has been checked.
        if (!read)
            continue;
        EXPECT_EQ(read->none, c.none);
        EXPECT_EQ(read->percent, c.percent);
        EXPECT_DOUBLE_EQ(read->figure, c.figure);
    }
}

TEST(OrderTotal, ThePlainTotalCountsEveryLineAndHasNoSeparators)
{
    // The second line is type 9, the driving line.
    const QList<TotalLine> lines{line("1", "1000"), line("1", "350", "0", "0", "9")};
    // The screen total leaves out the type-9 line and adds the field instead: 1000 + 350 =
    // 1.350,00.
    EXPECT_EQ(calcOrderTotal(lines, "", "350"), "1.350,00");
    // The plain total counts the type-9 line and the field as well, so it gives 1000 + 350 + 350 =
    // 1700,00, written without thousands separators.
    EXPECT_EQ(calcOrderTotalPlain(lines, "", "350"), "1700,00");
}

TEST(OrderTotal, LineAmounts)
{
    struct Case {
        const char* quantity;
        const char* price;
        const char* discount;
        std::optional<double> amount;
    };
    // Worked amounts: 4 × 100 with -10 % is 360, and with -50 it is 350. A blank price gives 0,
    // not a failure. A blank discount means none. Only an unreadable quantity gives nullopt.
    const Case cases[] = {
        {"4", "100", "-10%", 360.0}, {"4", "100", "-50", 350.0}, {"4", "", "-50", 0.0},
        {"4", "100", "0", 400.0},    {"4", "100", "", 400.0},    {"x", "100", "0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " x " + c.price + " " + c.discount);
        EXPECT_EQ(lineAmount(QString::fromUtf8(c.quantity), QString::fromUtf8(c.price), QString::fromUtf8(c.discount)),
                  c.amount);
    }
}

TEST(OrderTotal, ShownPartsAreRoundedToOreAndTheTotalIsTheirSum)
{
    // 2,5 × 495,69 = 1239,225 shows as 1239,23; 5 % of that is 61,9615,
    // shown as 61,96; the total is what the two shown amounts make.
    const QList<TotalLine> lines{line("2,5", "495,69")};
    // TotalLines::All makes orderAmounts count every line type.
    const std::optional<OrderAmounts> amounts = orderAmounts(lines, "-5%", "", TotalLines::All);
    ASSERT_TRUE(amounts);
    EXPECT_EQ(formatTwoDecimals(amounts->subtotal), "1239,23");
    EXPECT_EQ(formatTwoDecimals(amounts->discount), "-61,96");
    EXPECT_EQ(formatAmount(amounts->total), "1.177,27");
    EXPECT_EQ(calcOrderTotal(lines, "-5%", ""), "1.177,27");
    EXPECT_EQ(calcOrderTotalPlain(lines, "-5%", ""), "1177,27");

    // Three lines of 0,333 × 10: each shows 3,33, and so the total is 9,99.
    EXPECT_EQ(calcOrderTotal({line("0,333", "10"), line("0,333", "10"), line("0,333", "10")}, "", ""), "9,99");
    // An exact double comparison holds because lineAmount rounds to øre itself; 0,333 × 10 would
    // otherwise be 3,33 with more digits after it.
    EXPECT_EQ(*lineAmount("0,333", "10", "0"), 3.33);
}

TEST(OrderTotal, RoundsAsTheAmountIsShown)
{
    // roundToOre must agree with the two-decimal formatter, including on halves such as 2.675 and
    // 1.005. Their binary doubles lie just below the half, yet both must round outwards, so the
    // stored and the shown amount never differ by one øre.
    for (double amount : {2.675, 1.005, -2.675, 0.125, 1239.225, 1000000.005, -0.004, 0.0, 12345.675})
        EXPECT_EQ(formatTwoDecimals(roundToOre(amount)), formatTwoDecimals(amount)) << amount;
    EXPECT_EQ(roundToOre(2.675), 2.68);
    EXPECT_EQ(roundToOre(-2.675), -2.68);
}

TEST(OrderTotal, TheScreenAndTheSavedOrderGiveOneTotal)
{
    // On screen the driving charge comes from its field; saved, it is the
    // driving line. Either way it is neither discounted nor in the base.
    const QList<TotalLine> screen{line("2,5", "495,69"), line("1", "80,00", "0", "1")};
    QList<TotalLine> saved = screen;
    saved.append(line("1", "350", "0", "1", "9"));
    // The worked sum is 2,5 × 495,69 = 1239,23, less 5 % (61,96) gives 1177,27; the norabat line
    // adds 80 to make 1257,27, and the driving charge adds 350 to make 1.607,27.
    EXPECT_EQ(calcOrderTotal(screen, "-5%", "350"), "1.607,27");
    // The saved form puts the 350 on a type-9 line marked norabat, and counting all lines must
    // give the same total as the screen form.
    EXPECT_EQ(formatAmount(*orderTotal(saved, "-5%", "", TotalLines::All)), "1.607,27");
}

TEST(OrderTotal, VatIsEachLinesOwnAndTheDiscountTakesItsShare)
{
    // VAT is read as part of the price: a 100,00 line at 25 % holds 100 × 25 / 125 = 20, and the
    // 200,00 line holds 40.
    const QList<TotalLine> lines{line("1", "100,00", "0", "0", "0", "25"), line("1", "200,00", "0", "1", "9", "25"),
                                 line("1", "50,00", "0", "0", "3", "0")};
    // 20 + 40 before the discount; -10 % takes 2 off the 20 and leaves the
    // VAT-free line without VAT.
    EXPECT_DOUBLE_EQ(orderAmounts(lines, "-10%", "", TotalLines::All)->vat, 58.0);
    EXPECT_DOUBLE_EQ(orderAmounts(lines, "0", "", TotalLines::All)->vat, 60.0);
    // An amount takes VAT off in the lines' own proportion: 60 / 350 of 35.
    EXPECT_DOUBLE_EQ(orderAmounts(lines, "-35", "", TotalLines::All)->vat, 54.0);
    // An unreadable order discount makes orderAmounts give nothing at all, not amounts without a
    // discount.
    EXPECT_EQ(orderAmounts(lines, "ti", "", TotalLines::All), std::nullopt);
    // The part of the discount taken from lines with VAT: -10 % of 100
    // (the driving line is left alone, the VAT-free line holds none).
    EXPECT_DOUBLE_EQ(orderAmounts(lines, "-10%", "", TotalLines::All)->discount, -15.0);
    EXPECT_DOUBLE_EQ(orderAmounts(lines, "-10%", "", TotalLines::All)->discountOnVatLines, -10.0);
    // An amount in proportion to the lines: 300 of 350 hold VAT.
    EXPECT_DOUBLE_EQ(orderAmounts(lines, "-35", "", TotalLines::All)->discountOnVatLines, -30.0);
    // A line whose VAT field is blank or 0 holds no VAT.
    for (const char* none : {"", " ", "0"})
        EXPECT_DOUBLE_EQ(orderAmounts({line("1", "100,00", "0", "0", "0", none)}, "", "", TotalLines::All)->vat, 0.0)
            << '"' << none << '"';
    // An unreadable VAT rate also gives no amounts.
    EXPECT_EQ(orderAmounts({line("1", "10", "0", "0", "0", "femogtyve")}, "", "", TotalLines::All), std::nullopt);
}

} // namespace
