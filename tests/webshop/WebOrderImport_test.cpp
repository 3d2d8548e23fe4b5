/*
 * Tests the web shop order import against fresh databases. One group of tests covers the tidying
 * of an order's lines in the shop: group headings, dish-wash lines, fee items and a second run.
 * Others cover refusing orders already taken over or removed, what the order screen receives on
 * import, and the shortage check over the forecast period. Each test builds its rows with the
 * WebOrderTest helpers, runs tidy, import.import or checkWebOrderShortage, and compares the shop's
 * lines, the entry, the state and the prompter's messages. The fixture adds groups 10, 20 and 90
 * first, so headings get names.
 */
#include "WebOrderTestSupport.h"

#include "webshop/WebOrderImport.h"

#include <cstdlib>
#include <ctime>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class WebOrderImportTest : public WebOrderTest {
protected:
    WebOrderImportTest()
    {
        addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Stole"));
        addItemGroup(db(), QStringLiteral("20"), QStringLiteral("Borde"));
        addItemGroup(db(), QStringLiteral("90"), QStringLiteral("Opvask"));
    }

    // The line sources are read from the program's database and the order is tidied in the shop;
    // every test here expects Tidied.
    WebOrderTidying tidy(int ordrenr)
    {
        return tidyWebOrderLines(shop(), ordrenr, readWebOrderLineSources(db()));
    }

    // import works on the fixture's database, editor and prompter; the tests read its messages
    // from prompter and the rest of its effects from entry, state and dialogs.
    WebOrderImport import{db(), editor, prompter};
};

TEST_F(WebOrderImportTest, DishWashLineGoesWithoutQuantityAndJoinsGroup90WithOne)
{
    struct Case {
        int stk;
        QStringList lines;
    };
    const Case cases[] = {
        {0, {"1 10 10  0", "2 10-1 0 10 8"}},
        {2, {"1 10 10  0", "2 10-1 0 10 8", "3 90 10  0", "4 90-100 0 90 2"}},
    };
    // Each case raises ordrenr before using it, giving orders 101 and 102, so the cases never
    // share lines.
    int ordrenr = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stk);
        addWebOrder({.ordrenr = ++ordrenr});
        addWebLine({.ordrenr = ordrenr, .linienr = 1, .varenr = "90-100", .varenavn = "Opvask", .stk = c.stk,
                    .gruppe = "80"});
        addWebLine({.ordrenr = ordrenr, .linienr = 2, .varenr = "10-1", .varenavn = "Klapstol", .stk = 8,
                    .gruppe = "10"});
        ASSERT_EQ(tidy(ordrenr), WebOrderTidying::Tidied);
        EXPECT_EQ(webLines(ordrenr), c.lines);
    }
}

TEST_F(WebOrderImportTest, EachGroupGetsItsHeadingJustBeforeItsLines)
{
    struct Case {
        const char* name;
        QList<WebLineFixture> lines;
        QStringList expected;
    };
    // A heading goes in just before each group's lines and every line is renumbered. In the
    // interleaved case the two group-20 lines are brought together under one heading, A-1 before
    // C-1, ahead of group 10.
    const Case cases[] = {
        // Lines 1 to 3 in group 10 and 4 and 5 in group 20.
        {"two groups in turn",
         {{.linienr = 1, .varenr = "10-1", .gruppe = "10"},
          {.linienr = 2, .varenr = "10-2", .gruppe = "10"},
          {.linienr = 3, .varenr = "10-3", .gruppe = "10"},
          {.linienr = 4, .varenr = "20-1", .gruppe = "20"},
          {.linienr = 5, .varenr = "20-2", .gruppe = "20"}},
         {"1 10 10  0", "2 10-1 0 10 1", "3 10-2 0 10 1", "4 10-3 0 10 1", "5 20 10  0", "6 20-1 0 20 1",
          "7 20-2 0 20 1"}},
        // By item number the groups alternate: 20, 10, 20.
        {"interleaved",
         {{.linienr = 1, .varenr = "C-1", .gruppe = "20"},
          {.linienr = 2, .varenr = "B-1", .gruppe = "10"},
          {.linienr = 3, .varenr = "A-1", .gruppe = "20"}},
         {"1 20 10  0", "2 A-1 0 20 1", "3 C-1 0 20 1", "4 10 10  0", "5 B-1 0 10 1"}},
    };
    int ordrenr = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addWebOrder({.ordrenr = ++ordrenr});
        for (WebLineFixture line : c.lines) {
            line.ordrenr = ordrenr;
            addWebLine(line);
        }
        ASSERT_EQ(tidy(ordrenr), WebOrderTidying::Tidied);
        EXPECT_EQ(webLines(ordrenr), c.expected);
    }
    const QList<WebOrderLine> lines = readWebOrderLines(shop(), 201);
    EXPECT_EQ(lines[0].name, QStringLiteral("Stole"));
    EXPECT_EQ(lines[4].name, QStringLiteral("Borde"));
}

TEST_F(WebOrderImportTest, FeeLinesOnceAndASecondImportLeavesTheLinesAsTheFirst)
{
    // Fee items whose numbers sort before and after the order's own.
    addItem(db(), {.vnr = "05-1", .name = "Ekspeditionsgebyr", .prices = {"75,00"}, .type = 3, .group = "5"});
    // Both fee items have type 3; they land after the order's groups 10, 20 and 90, each with
    // quantity 1 under a heading of its own group, whatever their item numbers sort as.
    addItem(db(), {.vnr = "95-1", .name = "Miljøgebyr", .prices = {"25,50"}, .type = 3, .group = "95"});
    addWebOrder({.ordrenr = 300});
    addWebLine({.ordrenr = 300, .linienr = 1, .varenr = "20-1", .stk = 2, .gruppe = "20"});
    addWebLine({.ordrenr = 300, .linienr = 2, .varenr = "10-1", .stk = 8, .gruppe = "10"});
    addWebLine({.ordrenr = 300, .linienr = 3, .varenr = "90-100", .stk = 3, .gruppe = "90"});

    ASSERT_EQ(tidy(300), WebOrderTidying::Tidied);
    const QStringList first = webLines(300);
    EXPECT_EQ(first, (QStringList{"1 10 10  0", "2 10-1 0 10 8", "3 20 10  0", "4 20-1 0 20 2",
                                  "5 90 10  0", "6 90-100 0 90 3", "7 5 10  0", "8 05-1 3 5 1",
                                  "9 95 10  0", "10 95-1 3 95 1"}));
    // A second tidy must give exactly the first result: no fee is added twice and no extra heading
    // appears.
    ASSERT_EQ(tidy(300), WebOrderTidying::Tidied);
    EXPECT_EQ(webLines(300), first);

    QSqlQuery fee = shop().exec(QStringLiteral("SELECT varepris, kundeid, tilbud FROM bestilt WHERE varenr = '95-1'"));
    ASSERT_TRUE(fee.next());
    // The added fee line's price comes from the item's price text 25,50, which uses a decimal
    // comma.
    EXPECT_DOUBLE_EQ(fee.value(0).toDouble(), 25.5);
    EXPECT_EQ(fee.value(1).toString(), QStringLiteral("4711"));
    EXPECT_EQ(fee.value(2).toString(), QString());
}

TEST_F(WebOrderImportTest, AnOrderWithAFeeLineOfItsOwnGetsNoFeeItems)
{
    addItem(db(), {.vnr = "05-1", .name = "Ekspeditionsgebyr", .type = 3, .group = "5"});
    addWebOrder({.ordrenr = 301});
    addWebLine({.ordrenr = 301, .linienr = 1, .varenr = "10-1", .gruppe = "10"});
    // A type-3 line already on the order is enough: the fee item 05-1 is then not added.
    addWebLine({.ordrenr = 301, .linienr = 2, .varenr = "80-1", .gruppe = "80", .varetype = 3});

    ASSERT_EQ(tidy(301), WebOrderTidying::Tidied);

    EXPECT_EQ(webLines(301), (QStringList{"1 10 10  0", "2 10-1 0 10 1", "3 80 10  0", "4 80-1 3 80 1"}));
}

TEST_F(WebOrderImportTest, AnOrderTakenOverOrRemovedMeanwhileIsLeftAlone)
{
    struct Case {
        const char* overfort;
        const char* slettet;
    };
    // One case is an order already taken over, the other an order already removed.
    const Case cases[] = {{"j", "n"}, {"n", "j"}};
    int ordrenr = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.overfort) + c.slettet);
        addWebOrder({.ordrenr = ++ordrenr, .overfort = c.overfort, .slettet = c.slettet});
        addWebLine({.ordrenr = ordrenr, .linienr = 7, .varenr = "10-1", .gruppe = "10"});
        // The prompter is cleared in each case so that the count below is that case's own.
        prompter.clear();

        // The refused import leaves the line untidied (no heading, line number 7 kept), puts
        // nothing on screen and gives one information message.
        EXPECT_FALSE(import.import(shop(), ordrenr, false));

        EXPECT_EQ(webLines(ordrenr), QStringList{"7 10-1 0 10 1"});
        EXPECT_FALSE(state.webOrderOnScreen);
        EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 1);
    }
    EXPECT_FALSE(import.import(shop(), 999, false)); // not in the shop at all
}

TEST_F(WebOrderImportTest, TheOrderScreenTakesTheWebOrder)
{
    // With Copenhagen time the stamp 1717236000 (01-06-2024 10:00 UTC) appears as 12:00 in the
    // history, summer time being UTC+2; tzset makes the C library read the new TZ.
    qputenv("TZ", "Europe/Copenhagen");
    tzset();
    setForecastBase(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    addPostCode(db(), QStringLiteral("4000"), QStringLiteral("Roskilde"), 350);
    // This work line left from before must be gone after the import.
    addWorkLine(db(), {.pcnr = state.workstationId, .vnr = "55-5", .name = "Fra før"});
    // Friday 14-06-2024, ordered 01-06-2024 10:00 UTC, delivered to a post
    // code the postage prices don't have.
    addWebOrder({.ordrenr = 500, .postnrLev = "9999", .brugsdato = QDate(2024, 6, 14), .dato = 1717236000,
                 .samletpris = 1234.5});
    // The message has spaces around it, which the import trims away.
    shop().exec(QStringLiteral("UPDATE ordre SET besked = '  Ring på  ', att = 'Jens', rekvisition = 'R-7', "
                               "navn_lev = 'Festsalen' WHERE ordrenr = 500"));
    addWebLine({.ordrenr = 500, .linienr = 1, .varenr = "10-1", .varenavn = "Klapstol", .stk = 8, .varepris = 12.5,
                .gruppe = "10"});
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Klapstol")});

    ASSERT_TRUE(import.import(shop(), 500, false));

    EXPECT_TRUE(state.webOrderOnScreen);
    EXPECT_EQ(state.orderEditMode, OrderEditMode::None);
    const OrderHead& head = entry.head;
    EXPECT_EQ(head.webOrderNumber, QStringLiteral("500"));
    // What the documents will bill: 8 chairs at 12,50 and the driving.
    EXPECT_EQ(head.total, QStringLiteral("450,00"));
    EXPECT_EQ(head.history, QStringLiteral("WebOrdre modtaget d. 01-06-2024 kl. 12:00"));
    EXPECT_EQ(head.customer.number, QStringLiteral("20456789"));
    EXPECT_EQ(head.customer.contact, QStringLiteral("Jens"));
    EXPECT_EQ(head.customer.drivingCharge, QStringLiteral("350"));
    EXPECT_TRUE(head.customer.delivers);
    // The customer's message as typed, plain text like the order screen's own.
    EXPECT_EQ(head.orderText, QStringLiteral("Ring på"));
    EXPECT_EQ(head.useDate, QStringLiteral("14-06-2024"));
    EXPECT_EQ(entry.card.requisition, QStringLiteral("R-7"));
    EXPECT_EQ(entry.deliveryAddress.name, QStringLiteral("Festsalen"));
    EXPECT_EQ(entry.deliveryAddress.postCode, QStringLiteral("9999"));
    EXPECT_TRUE(head.separateAddress);
    // The use date is Friday 14-06; delivery falls on Thursday 13-06, the day before, and the
    // return on Monday 17-06.
    EXPECT_EQ(entry.dates.delivery, QDate(2024, 6, 13));
    EXPECT_EQ(entry.dates.returnDate, QDate(2024, 6, 17));
    // The first line is the chairs' group heading (type 10), the second the chairs, with quantity
    // and price from the shop.
    ASSERT_EQ(entry.webLines.size(), 2);
    EXPECT_EQ(entry.webLines[0].type, QStringLiteral("10"));
    EXPECT_EQ(entry.webLines[1].quantity, 8);
    EXPECT_DOUBLE_EQ(entry.webLines[1].price, 12.5);
    EXPECT_TRUE(loadWorkLines(db(), state.workstationId, false).isEmpty());
    // No forecast row for the chair: it falls short. The shop's total is
    // not what the documents will bill.
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Der vil opstå manko på Klapstol"));
    EXPECT_EQ(prompter.shown()[1].text, QStringLiteral("Webshoppens total er 1.234,50, men ordrens linjer med gebyrer "
                                                       "og kørsel giver 450,00.\nOrdren gemmes og faktureres med "
                                                       "450,00."));
}

TEST_F(WebOrderImportTest, TheNewerShopsOwnDatesAreShownToCheck)
{
    setForecastBase(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Klapstol"), .stock = 100});
    addForecastRow(db(), QStringLiteral("10-1"), 100);
    addWebOrder({.ordrenr = 501, .brugsdato = QDate(2024, 6, 14)});
    shop().exec(QStringLiteral("UPDATE ordre SET levdato = '2024-06-12', returdato = '2024-06-12'"));
    addWebLine({.ordrenr = 501, .linienr = 1, .varenr = "10-1", .stk = 8, .gruppe = "10"});
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Klapstol")});

    // With the last argument true the shop's own delivery and return dates are taken and the dates
    // dialog is shown once.
    ASSERT_TRUE(import.import(shop(), 501, true));

    EXPECT_EQ(dialogs.datesDialogShown, 1);
    EXPECT_TRUE(state.orderDatesChanged);
    EXPECT_EQ(entry.dates.delivery, QDate(2024, 6, 12));
    // Delivered and returned the same day: one day, 12-06-2024 is day 163.
    EXPECT_EQ(state.forecastFromDay, 163);
    EXPECT_EQ(state.forecastToDay, 163);
    // The chair has 100 free in its forecast row, so the 8 ordered give no shortage and nothing is
    // shown.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(WebOrderImportTest, AnOrderOutsideTheForecastIsNotChecked)
{
    setForecastBase(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    addWebOrder({.ordrenr = 502, .brugsdato = QDate(2025, 6, 14)});
    addWebLine({.ordrenr = 502, .linienr = 1, .varenr = "10-1", .varenavn = "Klapstol", .stk = 8, .gruppe = "10"});
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Klapstol")});

    ASSERT_TRUE(import.import(shop(), 502, false));

    // A use date a year after the base is outside the forecast; only that message is shown and no
    // shortage is reported.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Dato ligger uden for forcast dato"));
}

TEST_F(WebOrderImportTest, ShortageOverThePeriodWithTheLimit365)
{
    const QDateTime base(QDate(2024, 1, 1), QTime(0, 0));
    setForecastBase(base);
    struct Case {
        int from;
        int to;
        int dipDay; // the one day only one chair is free
        bool outside;
        bool shortage;
    };
    // Every day has 10 chairs free except dipDay with 1, and the order wants 2. A shortage needs
    // the dip inside from..to inclusive; a period ending at day 366 is outside the forecast and is
    // not checked at all, while one ending at 365 is; a delivery on day 0 also counts as outside.
    const Case cases[] = {
        {350, 359, 359, false, true},
        {350, 360, 360, false, true},
        {350, 365, 365, false, true},
        {350, 366, 300, true, false},
        {350, 365, 349, false, false}, // the dip lies before the period
        {100, 100, 100, false, true},  // delivered and returned the same day
        {100, 100, 101, false, false},
        {0, 10, 5, true, false},       // delivered on the base date
    };
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Klapstol"), .stock = 10});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " dip " << c.dipDay);
        // The forecast is emptied in each case, so only that case's row with its single dip is
        // there.
        db().exec(QStringLiteral("DELETE FROM forcast"));
        addForecastRow(db(), QStringLiteral("10-1"), 10, {{c.dipDay, 1}});
        AvailabilityContext context;
        context.fromDay = c.from;
        context.toDay = c.to;
        context.delivery = base.date().addDays(c.from);
        // The heading line with quantity 0 must not count as an item of its own.
        const QList<WebOrderLine> lines{
            {.id = 1, .itemNumber = "10", .name = "Stole", .quantity = 0, .type = "10"},
            {.id = 2, .itemNumber = "10-1", .name = "Klapstol", .quantity = 2, .group = "10", .type = "0"},
        };
        const WebOrderShortage shortage = checkWebOrderShortage(db(), context, lines);
        EXPECT_EQ(shortage.outsideForecast, c.outside);
        EXPECT_EQ(shortage.names, c.shortage ? QStringList{"Klapstol"} : QStringList{});
    }
}

TEST_F(WebOrderImportTest, TwoLinesOfOneItemCountTogether)
{
    const QDateTime base(QDate(2024, 1, 1), QTime(0, 0));
    setForecastBase(base);
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Klapstol"), .stock = 10});
    addForecastRow(db(), QStringLiteral("10-1"), 10);
    AvailabilityContext context;
    context.fromDay = 10;
    context.toDay = 12;
    context.delivery = base.date().addDays(10);
    const QList<WebOrderLine> lines{
        {.id = 1, .itemNumber = "10-1", .name = "Klapstol", .quantity = 6, .type = "0"},
        {.id = 2, .itemNumber = "10-1", .name = "Klapstol", .quantity = 6, .type = "0"},
    };
    // 6 + 6 = 12 chairs against 10 free: only the two lines together fall short, and the item is
    // named once.
    EXPECT_EQ(checkWebOrderShortage(db(), context, lines).names, QStringList{"Klapstol"});
}

TEST_F(WebOrderImportTest, OnlyWhatComesFromTheStockCanFallShort)
{
    const QDateTime base(QDate(2024, 1, 1), QTime(0, 0));
    setForecastBase(base);
    // Nothing has a forecast row with anything free: each line that can
    // fall short does.
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Klapstol")});
    addItem(db(), {.vnr = QStringLiteral("20-1"), .name = QStringLiteral("Serviet")});
    addItem(db(), {.vnr = QStringLiteral("30-1"), .name = QStringLiteral("Bordskåner")});
    addItem(db(), {.vnr = QStringLiteral("90-100"), .name = QStringLiteral("Opvask af porcelæn")});
    addItem(db(), {.vnr = QStringLiteral("95-100"), .name = QStringLiteral("Ekspeditionsgebyr")});
    addItem(db(), {.vnr = QStringLiteral("40-1"), .name = QStringLiteral("Parasol")});
    AvailabilityContext context;
    context.fromDay = 10;
    context.toDay = 12;
    context.delivery = base.date().addDays(10);
    const QList<WebOrderLine> lines{
        {.id = 1, .itemNumber = "10", .name = "Stole", .quantity = 0, .type = "10"},
        {.id = 2, .itemNumber = "10-1", .name = "", .quantity = 2, .type = "0"},
        {.id = 3, .itemNumber = "20-1", .name = "Serviet", .quantity = 50, .type = "1"},
        {.id = 4, .itemNumber = "30-1", .name = "Bordskåner", .quantity = 4, .type = "19"},
        {.id = 5, .itemNumber = "90-100", .name = "Opvask af porcelæn", .quantity = 60, .type = "2"},
        {.id = 6, .itemNumber = "95-100", .name = "Ekspeditionsgebyr", .quantity = 1, .type = "3"},
        {.id = 7, .itemNumber = "", .name = "Husk stiger", .quantity = 1, .type = "0"},
        // No type at all: an item line, rented.
        {.id = 8, .itemNumber = "40-1", .name = "Parasol", .quantity = 3, .type = ""},
    };
    // A line without a name is named by its item number; a service, a fee, a
    // heading and a line without an item are never short.
    EXPECT_EQ(checkWebOrderShortage(db(), context, lines).names,
              (QStringList{"10-1", "Serviet", "Bordskåner", "Parasol"}));
}

TEST_F(WebOrderImportTest, TheDeliveryPostCodeIsTakenOnlyWhenTheShopSendsIt)
{
    setForecastBase(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    addWebOrder({.ordrenr = 503, .brugsdato = QDate(2024, 6, 14)});
    shop().exec(QStringLiteral("UPDATE ordre SET postnr = '8000', city = 'Aarhus C', postnr_lev = '', "
                               "navn_lev = 'Festsalen' WHERE ordrenr = 503"));

    // The shop sends an empty delivery post code, so the order's own post code 8000 and town are
    // used; the delivery name is still taken.
    ASSERT_TRUE(import.import(shop(), 503, false));

    EXPECT_EQ(entry.deliveryAddress.name, QStringLiteral("Festsalen"));
    EXPECT_EQ(entry.deliveryAddress.postCode, QStringLiteral("8000"));
    EXPECT_EQ(entry.deliveryAddress.town, QStringLiteral("Aarhus C"));
}

TEST_F(WebOrderImportTest, ItemsMissingFromTheItemsTableAreNamed)
{
    setForecastBase(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Klapstol"), .stock = 50});
    addForecastRow(db(), QStringLiteral("10-1"), 50);
    addWebOrder({.ordrenr = 501, .brugsdato = QDate(2024, 6, 14)});
    addWebLine({.ordrenr = 501, .linienr = 1, .varenr = "10-1", .varenavn = "Klapstol", .stk = 2, .gruppe = "10"});
    addWebLine({.ordrenr = 501, .linienr = 2, .varenr = "77-1", .varenavn = "Udgået", .stk = 1, .gruppe = "77"});
    // The item number with a trailing space is taken as the same missing item 77-1, so it is named
    // only once.
    addWebLine({.ordrenr = 501, .linienr = 3, .varenr = "77-1 ", .varenavn = "Udgået", .stk = 1, .gruppe = "77"});

    ASSERT_TRUE(import.import(shop(), 501, false));

    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Warning), 1);
    // Only the missing item is named, not the chair that is in the items table.
    EXPECT_EQ(prompter.shown().front().text, QStringLiteral("Disse varenumre findes ikke i varekartoteket: 77-1.\n"
                                               "De gemmes som leje med 25 % moms."));
    // Run on the entry's lines, webOrderItemsMissing gives the same single item as the warning.
    EXPECT_EQ(webOrderItemsMissing(db(), entry.webLines), QStringList{"77-1"});
}

} // namespace
