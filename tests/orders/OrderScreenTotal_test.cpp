/*
 * Tests how the order editor builds the order total from this workstation's saved work lines, the
 * customer's "R/T." order discount and the driving charge, and how leaving the discount field
 * checks it. Each test inserts gemvare rows through addLine, sets fields on entry.head, then calls
 * updateTotal, calcOrderTotal or orderDiscountLeft and reads back the formatted total and the
 * prompter's messages.
 */
#include "OrderTestSupport.h"

using namespace vardolin;
using namespace vardolin::test;

namespace {

class OrderScreenTotal : public OrderEditorTest {
protected:
    // Each call adds one gemvare row for the fixture's workstation with item number "10-1";
    // discount and type default to "0".
    void addLine(const QString& quantity, const QString& price, const QString& discount = QStringLiteral("0"),
                 const QString& type = QStringLiteral("0"))
    {
        insertRow(db(), QStringLiteral("gemvare"), {{"pcnr", state.workstationId}, {"vnr", "10-1"}, {"antal", quantity},
                                                    {"price1", price}, {"rt", discount}, {"varetype", type},
                                                    {"norabat", "0"}});
    }
};

TEST_F(OrderScreenTotal, FollowsTheWorkLinesTheOrderDiscountAndTheDrivingCharge)
{
    addLine(QStringLiteral("2"), QStringLiteral("100,00"));
    // This varetype 9 line of 500 is left out of the total: 200,00 less 10% is 180,00, plus the
    // 350 driving charge gives 530,00.
    addLine(QStringLiteral("1"), QStringLiteral("500"), QStringLiteral("0"), QStringLiteral("9"));
    // Another workstation's lines never count.
    insertRow(db(), QStringLiteral("gemvare"), {{"pcnr", "other"}, {"antal", "9"}, {"price1", "9"}});
    entry.head.customer.discount = QStringLiteral("-10%");
    entry.head.customer.drivingCharge = QStringLiteral("350");
    EXPECT_TRUE(editor.updateTotal());
    EXPECT_EQ(entry.head.total, "530,00");
}

TEST_F(OrderScreenTotal, AWebOrderKeepsItsOwnTotal)
{
    addLine(QStringLiteral("2"), QStringLiteral("100,00"));
    // With a web order on screen, calcOrderTotal gives nothing, and both updateTotal and
    // orderDiscountLeft succeed while leaving the stored total and the prompter untouched.
    state.webOrderOnScreen = true;
    entry.head.total = QStringLiteral("1.999,00");
    entry.head.customer.discount = QStringLiteral("-10%");
    EXPECT_EQ(editor.calcOrderTotal(), std::nullopt);
    EXPECT_TRUE(editor.updateTotal());
    EXPECT_TRUE(editor.orderDiscountLeft());
    EXPECT_EQ(entry.head.total, "1.999,00");
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(OrderScreenTotal, LeavingAnUnreadableOrderDiscountSaysSoAndKeepsTheTotal)
{
    addLine(QStringLiteral("2"), QStringLiteral("100,00"));
    entry.head.total = QStringLiteral("200,00");
    // Surrounding spaces are trimmed before the message quotes the value, which is why it reads
    // "-ti%".
    entry.head.customer.discount = QStringLiteral(" -ti% ");
    EXPECT_FALSE(editor.orderDiscountLeft());
    EXPECT_EQ(entry.head.total, "200,00");
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text,
              "\"R/T.\" skal være et beløb eller en procent, f.eks. \"-250\" eller \"-10%\": \"-ti%\" kan ikke "
              "bruges.");
    EXPECT_EQ(state.lastOrderField, OrderField::OrderDiscount);
    // Any other change shows the failure as an empty total, without a message.
    EXPECT_FALSE(editor.updateTotal());
    EXPECT_EQ(entry.head.total, "");

    // A readable value is stored trimmed and the total is recomputed without a second message, so
    // the count stays at one.
    entry.head.customer.discount = QStringLiteral(" -10% ");
    EXPECT_TRUE(editor.orderDiscountLeft());
    EXPECT_EQ(entry.head.customer.discount, "-10%");
    EXPECT_EQ(entry.head.total, "180,00");
    EXPECT_EQ(prompter.shown().size(), 1);
}

// "R/T." takes a percentage from -100 to 100, or an amount that takes off
// no more than the lines come to; anything else is refused, naming the
// field, and the total stays as it was.
TEST_F(OrderScreenTotal, TheOrderDiscountKeepsItsRange)
{
    addLine(QStringLiteral("2"), QStringLiteral("100,00"));
    addLine(QStringLiteral("1"), QStringLiteral("500"), QStringLiteral("0"), QStringLiteral("9"));
    // One typed "R/T." value, the exact message expected (empty when accepted), and the total
    // expected afterwards.
    struct Case {
        const char* typed;
        const char* message; // empty: taken
        const char* total;
    };
    const Case cases[] = {
        {"9999999999", "\"R/T.\" skal være et beløb fra -9.999.999,99 til 9.999.999,99: \"9999999999\" kan ikke "
                       "bruges.", "200,00"},
        {"-200%", "\"R/T.\" skal være en procent fra -100 til 100: \"-200%\" kan ikke bruges.", "200,00"},
        {"101%", "\"R/T.\" skal være en procent fra -100 til 100: \"101%\" kan ikke bruges.", "200,00"},
        {"-0", "\"R/T.\" kan ikke være minus nul: skriv 0.", "200,00"},
        {"-0%", "\"R/T.\" kan ikke være minus nul: skriv 0.", "200,00"},
        {"-216", "\"R/T.\": en rabat på 216,00 er større end ordrens beløb, 200,00.", "200,00"},
        {"-200", "", "0,00"},
        {"-100%", "", "0,00"},
        {"100%", "", "400,00"},
        {"1.000", "", "1.200,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clearing the prompter and resetting the total before each case shows that a refused
        // value leaves 200,00 in place and raises exactly one message.
        prompter.clear();
        entry.head.total = QStringLiteral("200,00");
        entry.head.customer.discount = QString::fromUtf8(c.typed);
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(editor.orderDiscountLeft(), message.isEmpty());
        EXPECT_EQ(entry.head.total, QString::fromUtf8(c.total));
        if (message.isEmpty()) {
            EXPECT_TRUE(prompter.shown().isEmpty());
        } else {
            ASSERT_EQ(prompter.shown().size(), 1);
            EXPECT_EQ(prompter.shown()[0].text, message);
        }
    }
}

} // namespace
