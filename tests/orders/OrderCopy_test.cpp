/*
 * Tests copying a saved order into the editor with copyOrder. The fixture saves order 1001 for a
 * customer with one contact: head fields, three lines, and account, location and show flags on
 * every line. The tests check what the copy loads into the work lines, what it clears from the
 * screen and what it takes from the source head and customer. They also check the order of lines
 * of one item and that copying a deleted order changes nothing.
 */
#include "OrderTestSupport.h"

#include "support/Fixtures.h"

#include <QSqlQuery>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class OrderCopy : public OrderEditorTest {
protected:
    OrderCopy()
    {
        // Sets the forecast base in March. The source's own May dates then lie inside the forecast
        // window.
        setForecastBase(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        addCustomer(db(), {.custnr = "20456789", .name = "Hansen Catering", .postnr = "4000", .town = "Roskilde",
                           .type = "Erhvervskunde"});
        addContact(db(), QStringLiteral("20456789"), QStringLiteral("Mette Hansen"));
        source = addOrderHead(db(), {.ordrenr = "1001", .custnr = "20456789", .name = "Hansen Catering",
                                     .delivery = QDateTime(QDate(2024, 5, 10), QTime(0, 0)),
                                     .returned = QDateTime(QDate(2024, 5, 13), QTime(0, 0))});
        // The head fields the copy must carry over, including att, which the copy is expected to
        // leave out of the customer contact.
        db().exec(QStringLiteral("UPDATE mainordre SET betaling = '2', rt = '-5%', anledning = 'Bryllup', "
                                 "CoverNo = '80', att = 'Mette Hansen' WHERE ID = ?"),
                  {source});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 1, .vnr = "30-2", .name = "Vinglas", .antal = "80"});
        // The only line with refnr1. Its 80 chairs make up the one reference tally entry expected
        // after the copy.
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 2, .vnr = "10-1", .name = "Klapstol", .antal = "80",
                            .refnr1 = "90-100"});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 3, .vnr = "10-1-a", .name = "Hvide betræk",
                            .antal = "0", .varetype = "30"});
        // There is no WHERE clause, so every ordre row gets the account, the location and both
        // show flags, including lines added later in a test.
        db().exec(QStringLiteral("UPDATE ordre SET finansnr = '1010', varelok = 'Reol 4', otekstshow = '1', "
                                 "ftekstshow = '1'"));
    }

    // Passing false lists the work lines in item-number order, as the first test's expected
    // numbers show.
    QList<WorkLine> lines() { return loadWorkLines(db(), state.workstationId, false); }

    qint64 source = 0;
};

TEST_F(OrderCopy, LinesByItemNumberWithAccountAndLocationButNoShowFlags)
{
    ASSERT_TRUE(editor.copyOrder(source));

    const QList<WorkLine> work = loadWorkLines(db(), state.workstationId, true);
    ASSERT_EQ(work.size(), 3);
    QStringList numbers;
    for (const WorkLine& line : lines())
        numbers << line.itemNumber;
    EXPECT_EQ(numbers, (QStringList{"10-1", "10-1-a", "30-2"}));
    for (const WorkLine& line : work) {
        SCOPED_TRACE(line.itemNumber.toStdString());
        // Account, location and source order number are carried over to every copied line, and
        // change is set to "0". The show flags the source had set to '1' come back empty.
        EXPECT_EQ(line.change, QStringLiteral("0"));
        EXPECT_EQ(line.accountNumber, QStringLiteral("1010"));
        EXPECT_EQ(line.location, QStringLiteral("Reol 4"));
        EXPECT_TRUE(line.showOrderText.isEmpty());
        EXPECT_TRUE(line.showFollowText.isEmpty());
        EXPECT_EQ(line.orderNumber, QStringLiteral("1001"));
    }
    EXPECT_FALSE(state.workLinesByLineNumber);
    ASSERT_EQ(state.referenceTally.size(), 1);
    EXPECT_EQ(state.referenceTally[0].quantity, 80);
}

TEST_F(OrderCopy, ANewOrderOfTheCustomerWithoutDatesOrPeriod)
{
    // What was on screen: a web order with a period of its own.
    state.webOrderOnScreen = true;
    entry.head.webOrderNumber = QStringLiteral("77");
    entry.dates.delivery = QDate(2024, 6, 1);
    entry.dates.returnDate = QDate(2024, 6, 3);
    entry.head.useDate = QStringLiteral("02-06-2024");
    state.forecastFromDay = 92;
    state.forecastToDay = 93;
    state.orderDatesChanged = true;

    ASSERT_TRUE(editor.copyOrder(source));

    EXPECT_EQ(state.orderEditMode, OrderEditMode::CopyOrder);
    // The caption is looked up by text id in the loaded texts, not compared with a literal.
    EXPECT_EQ(entry.head.caption, texts.textById(1197));
    EXPECT_FALSE(state.webOrderOnScreen);
    EXPECT_TRUE(entry.head.webOrderNumber.isEmpty());
    EXPECT_EQ(state.forecastFromDay, 0);
    EXPECT_EQ(state.forecastToDay, 0);
    EXPECT_FALSE(state.orderDatesChanged);
    EXPECT_FALSE(entry.dates.delivery.isValid());
    EXPECT_FALSE(entry.dates.returnDate.isValid());
    EXPECT_TRUE(entry.head.useDate.isEmpty());

    EXPECT_EQ(entry.head.customer.number, QStringLiteral("20456789"));
    EXPECT_EQ(entry.head.customer.paymentTerm, 2);
    EXPECT_EQ(entry.head.customer.discount, QStringLiteral("-5%"));
    EXPECT_EQ(entry.head.occasion, QStringLiteral("Bryllup"));
    EXPECT_EQ(entry.head.covers, QStringLiteral("80"));
    EXPECT_TRUE(entry.head.customer.contact.isEmpty());
    // The contact names come from the customer's contacts and the town from the customer row, not
    // from the order head.
    EXPECT_EQ(entry.card.contactNames, QStringList{QStringLiteral("Mette Hansen")});
    EXPECT_EQ(entry.card.town, QStringLiteral("Roskilde"));
    EXPECT_EQ(entry.head.copiedOrderNumber, QStringLiteral("1001"));
}

// Two lines of one item, the later line number saved first: the copy lists
// them in the order they were saved, as the saved order does, each taken
// from its own line.
TEST_F(OrderCopy, LinesOfOneItemKeepTheOrderTheyWereSavedIn)
{
    const qint64 first = addOrderLine(db(), {.ordrenr = "1001", .linienr = 5, .vnr = "40-4", .name = "Dug hvid",
                                             .antal = "10"});
    // addOrderLine returns the row id. The second line gets the lower line number but the higher
    // id, which ASSERT_LT checks before the copy.
    const qint64 second = addOrderLine(db(), {.ordrenr = "1001", .linienr = 4, .vnr = "40-4", .name = "Dug rød",
                                              .antal = "20"});
    ASSERT_LT(first, second);

    ASSERT_TRUE(editor.copyOrder(source));

    // This local list hides the fixture's texts inside this test.
    QStringList texts;
    QList<qint64> from;
    for (const WorkLine& line : lines()) {
        if (line.itemNumber != QLatin1String("40-4"))
            continue;
        texts << line.text;
        from << line.orderLineId;
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Dug hvid"), QStringLiteral("Dug rød")}));
    // The copied lines follow the saved order's ids (first, then second), not their line numbers 4
    // and 5. Each keeps its own text.
    EXPECT_EQ(from, (QList<qint64>{first, second}));
}

TEST_F(OrderCopy, AnOrderThatIsGoneLeavesModeAndLinesAsTheyWere)
{
    // A work line already on screen, which a failed copy must not replace.
    addWorkLine(db(), {.pcnr = state.workstationId, .vnr = "55-5", .name = "Fra før"});
    state.orderEditMode = OrderEditMode::NewQuote;
    db().exec(QStringLiteral("DELETE FROM mainordre WHERE ID = ?"), {source});

    // With the head deleted, copyOrder returns false after one information prompt. Mode and work
    // lines stay as they were.
    EXPECT_FALSE(editor.copyOrder(source));

    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 1);
    EXPECT_EQ(state.orderEditMode, OrderEditMode::NewQuote);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0].itemNumber, QStringLiteral("55-5"));
}

} // namespace
