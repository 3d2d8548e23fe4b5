/*
 * Tests order totals built from order lines, an order discount and a driving charge.
 * calcOrderTotal gives the screen text with separators and leaves driving lines of type "9" out,
 * since the driving-charge field counts instead. calcOrderTotalPlain counts every line and writes
 * no separators. orderTotal returns no value and both text forms are empty when any number cannot
 * be read.
 */
#include "shell/OrderTotal.h"

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

// Parameters are in a different order from the struct: type comes last here with default "0",
// after a discount of "0" and a norabat flag of "0".
TotalLine line(const char* quantity, const char* price, const char* discount = "0", const char* noDiscount = "0",
               const char* type = "0")
{
    return {QString::fromUtf8(type), QString::fromUtf8(quantity), QString::fromUtf8(price),
            QString::fromUtf8(discount), QString::fromUtf8(noDiscount)};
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
    // Worked examples: 2×100 minus 10% is 180, plus the norabat line's 50 gives 230. An order
    // discount of -100 on 100 gives 0 whatever norabat is. 4×100 minus 10% is 360, and the driving
    // charge of 350 is added after the discount, giving 710. A blank price counts 0 and drops its
    // own -50 as well.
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
        {"999,99 without separator", {line("1", "999,99")}, "", "", "999,99"},
        {"1000 with separator", {line("1", "1000")}, "", "", "1.000,00"},
        {"a negative total without separators", {line("-3", "500")}, "", "", "-1500,00"},
        {"millions", {line("1", "1.234.567")}, "", "", "1.234.567,00"},
        {"decimal quantities", {line("2,5", "10")}, "", "", "25,00"},
        {"nothing on the order", {}, "", "", "0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(calcOrderTotal(c.lines, c.orderDiscount, c.drivingCharge), c.total);
    }
}

TEST(OrderTotal, AnUnreadableNumberGivesNoTotal)
{
    struct Case {
        const char* what;
        QList<TotalLine> lines;
        QString orderDiscount;
        QString drivingCharge;
    };
    const Case cases[] = {
        {"quantity", {line("to", "10")}, "", ""},
        {"price", {line("1", "ti")}, "", ""},
        {"line discount", {line("1", "10", "-x%")}, "", ""},
        {"order discount", {line("1", "10")}, "-10 procent", ""},
        {"driving charge", {line("1", "10")}, "", "gratis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three entry points must agree that an unreadable number gives no total at all, not a
        // partial one.
        EXPECT_EQ(orderTotal(c.lines, c.orderDiscount, c.drivingCharge), std::nullopt);
        EXPECT_EQ(calcOrderTotal(c.lines, c.orderDiscount, c.drivingCharge), "");
        EXPECT_EQ(calcOrderTotalPlain(c.lines, c.orderDiscount, c.drivingCharge), "");
    }
}

TEST(OrderTotal, ThePlainTotalCountsEveryLineAndHasNoSeparators)
{
    const QList<TotalLine> lines{line("1", "1000"), line("1", "350", "0", "0", "9")};
    // The screen total leaves out the type-9 line: 1000 plus the 350 field gives 1.350,00. The
    // plain total counts it too: 1000 + 350 + 350 = 1700,00.
    EXPECT_EQ(calcOrderTotal(lines, "", "350"), "1.350,00");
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
    // "-10%" takes a share and "-50" an amount off 4×100, giving 360 and 350. A blank price gives
    // 0 despite its discount, and an unreadable quantity gives no value.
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

} // namespace
