// The pick list: what the item grid lists for a group (free counts, package
// counts, prices, messages) and what a picked row puts into the add-item
// dialog.

#include "OrderTestSupport.h"

#include "orders/Availability.h"
#include "orders/PickList.h"
#include "support/Fixtures.h"

#include <QSqlQuery>

#include <ostream>
#include <vector>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Base 1 March 2024: the 11th is day 10 of the forecast.
class PickListTest : public OrderEditorTest {
protected:
    // Delivery on day 10; free counts are taken over forecast days 10 to 12, and prices come from
    // price list 1.
    PickListTest()
    {
        setForecastBase(base);
        addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Stole"));
        state.orderEditMode = OrderEditMode::NewOrder;
        entry.head.useDate = QStringLiteral("11-03-2024");
        entry.dates.delivery = QDate(2024, 3, 11);
        state.forecastFromDay = 10;
        state.forecastToDay = 12;
        entry.head.customer.priceList = QStringLiteral("1");
    }

    // Type defaults to "0"; the cases use 19 for package member lines, 30 for text lines, 1 for a
    // sale line and 8 for a package head.
    void onOrder(const QString& vnr, const QString& antal, const QString& type = QStringLiteral("0"))
    {
        addWorkLine(db(), {.pcnr = state.workstationId, .vnr = vnr, .antal = antal, .varetype = type});
    }

    // Goes through pickGroup with the same second argument every time (only GroupPickMessages
    // passes false), and returns the rows listed; any messages go to the scripted prompter.
    QList<PickRow> listGroup(PickPath path = PickPath::Mouse)
    {
        pickList.pickGroup(QStringLiteral("10"), true, path);
        return pickList.rows();
    }

    // nr -> antal of the rows listed, in order.
    static QList<QPair<QString, QString>> counts(const QList<PickRow>& rows)
    {
        QList<QPair<QString, QString>> result;
        for (const PickRow& row : rows)
            result.append({row.nr, row.antal});
        return result;
    }

    // Counts how often one text was shown, so a test can check a single message among others.
    int messages(const QString& text) const
    {
        int n = 0;
        for (const auto& shown : prompter.shown())
            n += shown.text == text ? 1 : 0;
        return n;
    }

    // The message shown when the pick list gives stock totals instead of forecast counts.
    const QString outsideMessage = QStringLiteral("Dato ligger IKKE inde for Forcast, der vises total lager værdier");
    QDateTime base{QDate(2024, 3, 1), QTime(0, 0)};
    // Built after the base fixture's editor, prompter and texts, which it takes.
    PickList pickList{db(), editor, prompter, texts};
};

// ---- Items ---------------------------------------------------------------

struct Line {
    const char* vnr;
    const char* antal;
    const char* type = "0";
};

// One free-count case for item 10-S1, stock 20: its counts on days 10 to 12, the lines on screen,
// the edit mode, the day range, and optionally a saved document.
struct ItemCase {
    const char* name;
    std::vector<Line> lines;
    const char* expected;
    OrderEditMode mode = OrderEditMode::NewOrder;
    int from = 10;
    int to = 12;
    double days[3] = {7, 3, 5}; // a10, a11, a12
    // A saved document opened for editing: its delivery and return days
    // after the base (0: none), its status and its line of the item.
    int savedDelivery = 0;
    int savedReturn = 0;
    const char* savedStatus = "0";
    const char* savedQuantity = "1";
    const char* savedType = "0";
    // 1 March is the base day itself, which counts as outside the forecast.
    QDate delivery{2024, 3, 11};
    // Whether the outside message must be shown exactly once.
    bool outside = false;
};

// A case reads by its name in the test output.
void PrintTo(const ItemCase& c, std::ostream* out)
{
    *out << c.name;
}

class ItemAvailability : public PickListTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemAvailability, FreeCountLessWhatTheOrderHolds)
{
    const ItemCase& c = GetParam();
    addItem(db(), {.vnr = QStringLiteral("10-S1"), .name = QStringLiteral("Stol"), .stock = 20});
    // The forecast row has 20 as its count, with the case's counts on days 10, 11 and 12 put in
    // its place.
    addForecastRow(db(), QStringLiteral("10-S1"), 20, {{10, c.days[0]}, {11, c.days[1]}, {12, c.days[2]}});
    for (const Line& line : c.lines)
        onOrder(QString::fromUtf8(line.vnr), QString::fromUtf8(line.antal), QString::fromUtf8(line.type));
    state.orderEditMode = c.mode;
    state.forecastFromDay = c.from;
    state.forecastToDay = c.to;
    entry.dates.delivery = c.delivery;
    // A saved document exists only when savedDelivery is non-zero. Its dates are the base plus the
    // given days, and it holds one line of 10-S1. In edit mode its line counts back on its days:
    // days 7, 3, 5 become 8, 4, 6, less 2 on screen gives 2. Saved over days 11 to 12 with 2, 3,
    // 5, day 10 stays 2 and 2 - 2 = 0. A saved sale of 3 adds 3 on every day: 6 - 3 = 3.
    if (c.savedDelivery) {
        state.documentNumberOnScreen = QStringLiteral("1001");
        addOrderHead(db(), {.ordrenr = QStringLiteral("1001"), .custnr = QStringLiteral("1"),
                            .status = QString::fromUtf8(c.savedStatus), .delivery = base.addDays(c.savedDelivery),
                            .returned = base.addDays(c.savedReturn)});
        addOrderLine(db(), {.ordrenr = QStringLiteral("1001"), .vnr = QStringLiteral("10-S1"),
                            .antal = QString::fromUtf8(c.savedQuantity),
                            .varetype = QString::fromUtf8(c.savedType)});
    }

    const QList<PickRow> rows = listGroup();

    ASSERT_EQ(rows.size(), 1);
    // Counts are written with a comma and two decimals, e.g. 3 free reads "3,00".
    EXPECT_EQ(rows[0].antal, QString::fromUtf8(c.expected));
    EXPECT_EQ(rows[0].status, PickRowKind::Item);
    EXPECT_EQ(messages(outsideMessage), c.outside ? 1 : 0);
}

// From days 7, 3, 5 the smallest, 3, is taken. A line of 2 leaves 1, and lines of 2 and 0,5 leave
// 0,50. 10-s1 matches regardless of case, but 10-S12 does not. Member lines count and text lines
// don't. A credit note and a saved order under a new document give nothing back (3 - 2 = 1).
// Outside the forecast, stock less the order shows: 20 - 2 = 18, or 20 with no lines. A last day
// before the first gives 9999999 - 2.
INSTANTIATE_TEST_SUITE_P(
    PickList, ItemAvailability,
    ::testing::Values(
        ItemCase{.name = "SmallestDay", .lines = {}, .expected = "3,00"},
        ItemCase{.name = "LessANewOrdersLine", .lines = {{"10-S1", "2"}}, .expected = "1,00"},
        ItemCase{.name = "LinesOfTheItemAdded", .lines = {{"10-S1", "2"}, {"10-S1", "0,5"}}, .expected = "0,50"},
        ItemCase{.name = "CaseIgnored", .lines = {{"10-s1", "2"}}, .expected = "1,00"},
        ItemCase{.name = "LongerNumberIsAnotherItem", .lines = {{"10-S12", "2"}}, .expected = "3,00"},
        ItemCase{.name = "PackageMembersCount", .lines = {{"10-S1", "2", "19"}}, .expected = "1,00"},
        ItemCase{.name = "TextLinesDoNotCount", .lines = {{"10-S1", "2", "30"}}, .expected = "3,00"},
        // The saved document reserved 1 over the same days: 4 free to it, 2 on screen.
        ItemCase{.name = "EditCountsTheSavedReservationBack", .lines = {{"10-S1", "2"}}, .expected = "2,00",
                 .mode = OrderEditMode::EditOrder, .savedDelivery = 10, .savedReturn = 13},
        // Saved over days 11 and 12 only: day 10 keeps 2.
        ItemCase{.name = "SavedReservationOnlyOnItsDays", .lines = {{"10-S1", "2"}}, .expected = "0,00",
                 .mode = OrderEditMode::EditOrder, .days = {2, 3, 5}, .savedDelivery = 11, .savedReturn = 13},
        // A saved sale of 3 lowered the stock, and with it every day; the
        // opened sale line holds it again: it counts back on every day, also
        // outside the saved rental period.
        ItemCase{.name = "SavedSaleCountsBackOnEveryDay", .lines = {{"10-S1", "3", "1"}}, .expected = "3,00",
                 .mode = OrderEditMode::EditOrder, .savedDelivery = 20, .savedReturn = 23, .savedQuantity = "3",
                 .savedType = "1"},
        ItemCase{.name = "SavedCreditNoteReservesNothing", .lines = {{"10-S1", "2"}}, .expected = "1,00",
                 .mode = OrderEditMode::EditCredit, .savedDelivery = 10, .savedReturn = 13, .savedStatus = "6"},
        ItemCase{.name = "NewDocumentIgnoresSavedOrders", .lines = {{"10-S1", "2"}}, .expected = "1,00",
                 .savedDelivery = 10, .savedReturn = 13},
        ItemCase{.name = "PastDay365ShowsStock", .lines = {{"10-S1", "2"}}, .expected = "18,00", .to = 366,
                 .outside = true},
        ItemCase{.name = "FirstDay0ShowsStock", .lines = {{"10-S1", "2"}}, .expected = "18,00", .from = 0,
                 .outside = true},
        ItemCase{.name = "DeliveryOnTheBaseDayShowsStock", .lines = {}, .expected = "20,00",
                 .delivery = QDate(2024, 3, 1), .outside = true},
        ItemCase{.name = "LastDayBeforeFirst", .lines = {{"10-S1", "2"}}, .expected = "9999997,00", .from = 12,
                 .to = 11}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

// Inside the forecast an item without a forecast row is left out; with the last day at 400 it is
// listed with its stock of 5.
TEST_F(PickListTest, ItemWithoutForecastRowIsListedOnlyOutsideTheForecast)
{
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Stol"), .stock = 5});
    EXPECT_TRUE(listGroup().isEmpty());

    state.forecastToDay = 400;
    EXPECT_EQ(counts(listGroup()), (QList<QPair<QString, QString>>{{"10-1", "5,00"}}));
}

TEST_F(PickListTest, OutsideTheForecastItemsByLocationNumberWhenSetUpSo)
{
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Stol"), .stock = 5, .plasnr = 2});
    addItem(db(), {.vnr = QStringLiteral("10-2"), .name = QStringLiteral("Bord"), .stock = 5, .plasnr = 1});
    state.forecastToDay = 400;
    QStringList order;
    for (const PickRow& row : listGroup())
        order << row.nr;
    EXPECT_EQ(order, (QStringList{"10-1", "10-2"}));

    // With useplasnr set, the outside listing sorts by location number, so 10-2 (plasnr 1) comes
    // before 10-1 (plasnr 2).
    db().exec(QStringLiteral("UPDATE setup SET useplasnr = '1'"));
    order.clear();
    for (const PickRow& row : listGroup())
        order << row.nr;
    EXPECT_EQ(order, (QStringList{"10-2", "10-1"}));
}

TEST_F(PickListTest, AvailableForLineLeavesTheEditedLineOut)
{
    addItem(db(), {.vnr = QStringLiteral("10-S1"), .name = QStringLiteral("Stol"), .stock = 20});
    addForecastRow(db(), QStringLiteral("10-S1"), 20, {{10, 7}, {11, 3}, {12, 5}});
    const qint64 edited = addWorkLine(db(), {.pcnr = state.workstationId, .vnr = "10-S1", .antal = "2"});
    onOrder(QStringLiteral("10-S1"), QStringLiteral("1"));
    const AvailabilityContext context = availabilityContext(state, entry);

    // The smallest day is 3. Leaving the edited line of 2 out, only the other line of 1 counts: 3
    // - 1 = 2. With id 0 nothing is left out: 3 - 2 - 1 = 0.
    EXPECT_EQ(availableForLine(db(), context, QStringLiteral("10-S1"), editor.workLines(), edited), 2.0);
    EXPECT_EQ(availableForLine(db(), context, QStringLiteral("10-S1"), editor.workLines(), 0), 0.0);
    // An unknown item, and a range outside the forecast, both give no value.
    EXPECT_EQ(availableForLine(db(), context, QStringLiteral("10-NO"), editor.workLines(), 0), std::nullopt);
    AvailabilityContext outside = context;
    outside.toDay = 366;
    EXPECT_EQ(availableForLine(db(), outside, QStringLiteral("10-S1"), editor.workLines(), 0), std::nullopt);
}

// ---- Packages ------------------------------------------------------------

class PackageRows : public PickListTest {
protected:
    PackageRows()
    {
        addItem(db(), {.vnr = QStringLiteral("10-A"), .name = QStringLiteral("Kop"), .stock = 10});
        addItem(db(), {.vnr = QStringLiteral("10-B"), .name = QStringLiteral("Kande"), .stock = 3});
        // 10-A has 12 on each day but 10 on day 11, so 10 free; 10-B has 6 but 4 on day 12, so 4
        // free.
        addForecastRow(db(), QStringLiteral("10-A"), 12, {{11, 10}});
        addForecastRow(db(), QStringLiteral("10-B"), 6, {{12, 4}});
        // 1: A (2 per package) and B (1); 2: no members; 3: a member
        // without a forecast row; 4: a member quantity of 0; 5: A alone,
        // no price.
        addPackage(db(), {.nr = "1", .name = "Kaffe", .group = "10", .prices = {"250", "", "", "", ""}});
        addPackageMember(db(), QStringLiteral("1"), QStringLiteral("10-A"), QStringLiteral("2"));
        addPackageMember(db(), QStringLiteral("1"), QStringLiteral("10-B"), QStringLiteral("1"));
        addPackage(db(), {.nr = "2", .name = "Tom", .group = "10"});
        addPackage(db(), {.nr = "3", .name = "Uden forcast", .group = "10"});
        addPackageMember(db(), QStringLiteral("3"), QStringLiteral("10-X"), QStringLiteral("1"));
        addPackage(db(), {.nr = "4", .name = "Nul", .group = "10"});
        addPackageMember(db(), QStringLiteral("4"), QStringLiteral("10-A"), QStringLiteral("0"));
        addPackageMember(db(), QStringLiteral("4"), QStringLiteral("10-B"), QStringLiteral("1"));
        addPackage(db(), {.nr = "5", .name = "Kopper", .group = "10", .prices = {" ", "", "", "", ""}});
        addPackageMember(db(), QStringLiteral("5"), QStringLiteral("10-A"), QStringLiteral("1"));
    }
};

TEST_F(PackageRows, ScarcestMemberInWholePackagesFirstThenItems)
{
    const QList<PickRow> rows = listGroup();

    // Package 1 has A at 10 / 2 = 5 and B at 4 / 1 = 4, so 4 whole packages; package 5 has A
    // alone, so 10. Packages 2, 3 and 4 get no row, and package rows come before the items.
    EXPECT_EQ(counts(rows), (QList<QPair<QString, QString>>{
                                {"10-P*1", "4,00"}, {"10-P*5", "10,00"}, {"10-A", "10,00"}, {"10-B", "4,00"}}));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].id, QStringLiteral("99001"));
    EXPECT_EQ(rows[0].status, PickRowKind::Package);
    EXPECT_EQ(rows[0].gruppe, QStringLiteral("10"));
    EXPECT_EQ(rows[0].navn, QStringLiteral("Kaffe"));
    EXPECT_EQ(rows[0].pris, QStringLiteral("250,00"));
    EXPECT_EQ(rows[1].id, QStringLiteral("99005")); // the packages without a row still count
    EXPECT_EQ(rows[1].pris, QString());              // a blank package price shows nothing
    // Item rows leave gruppe empty; only package rows carry the group.
    EXPECT_EQ(rows[2].gruppe, QString());
}

TEST_F(PackageRows, WhatTheOrderHoldsOfAMemberIsTakenOffBeforeDividing)
{
    onOrder(QStringLiteral("10-B"), QStringLiteral("3"));
    // A: 10 / 2 = 5; B: (4 - 3) / 1 = 1.
    EXPECT_EQ(listGroup().value(0).antal, QStringLiteral("1,00"));

    onOrder(QStringLiteral("10-A"), QStringLiteral("9"));
    // A: (10 - 9) / 2 rounds down to 0.
    EXPECT_EQ(listGroup().value(0).antal, QStringLiteral("0,00"));
}

TEST_F(PackageRows, AMemberWhoseItemIsGoneReadsNoRowLeftBehind)
{
    // The item is deleted; its forecast row was left behind (older data).
    db().exec(QStringLiteral("DELETE FROM vare WHERE vnr = '10-B'"));
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM forcast WHERE vnr = '10-B'")).toInt(), 1);
    // Its row no longer counts: package 1 is counted by its other member
    // (10 / 2), as a member without a row is.
    EXPECT_EQ(counts(listGroup()),
              (QList<QPair<QString, QString>>{{"10-P*1", "5,00"}, {"10-P*5", "10,00"}, {"10-A", "10,00"}}));
    const AvailabilityContext context = availabilityContext(state, entry);
    // 10-B gives no value although its forecast row remains, and 10-A still gives its 10.
    EXPECT_EQ(availableForLine(db(), context, QStringLiteral("10-B"), {}, 0), std::nullopt);
    EXPECT_EQ(availableForLine(db(), context, QStringLiteral("10-A"), {}, 0), 10.0);
}

TEST_F(PackageRows, OutsideTheForecastFromTheMembersStock)
{
    state.forecastToDay = 400;
    // A: 10 / 2 = 5, B: 3.
    EXPECT_EQ(counts(listGroup()), (QList<QPair<QString, QString>>{
                                       {"10-P*1", "3,00"}, {"10-P*5", "10,00"}, {"10-A", "10,00"}, {"10-B", "3,00"}}));
}

TEST_F(PackageRows, NoPackageRowsWhenTheLastDayIsBeforeTheFirst)
{
    // With the last day before the first, no package rows are listed and each item shows 9999999.
    state.forecastFromDay = 12;
    state.forecastToDay = 11;
    EXPECT_EQ(counts(listGroup()),
              (QList<QPair<QString, QString>>{{"10-A", "9999999,00"}, {"10-B", "9999999,00"}}));
}

TEST_F(PackageRows, AGroupPickInANewOrderTakesAtMostFourStatements)
{
    onOrder(QStringLiteral("10-B"), QStringLiteral("3"));
    auto questions = [this] {
        // The session Questions counter counts the statements the client has sent, so its rise
        // around one listing bounds how many the listing sent.
        QSqlQuery status = db().exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
        status.next();
        return status.value(1).toLongLong();
    };
    const qint64 before = questions();
    listGroup();
    const qint64 after = questions();
    EXPECT_LE(after - before - 1, 4); // the SHOW itself counts once
}

// ---- Prices and messages -------------------------------------------------

TEST_F(PickListTest, PricesByThePriceList)
{
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Stol"), .stock = 5,
                   .prices = {"", "12.5", "1.234,5", "x", "4"}});
    addForecastRow(db(), QStringLiteral("10-1"), 5);
    const struct {
        const char* list;
        const char* price;
    } cases[] = {{"1", "0,00"}, {"2", "12,50"}, {"3", "1234,50"}, {"5", "4,00"}, {"7", ""}, {"0", ""}};
    for (const auto& c : cases) {
        entry.head.customer.priceList = QString::fromUtf8(c.list);
        EXPECT_EQ(listGroup().value(0).pris, QString::fromUtf8(c.price)) << c.list;
    }
}

TEST_F(PickListTest, GroupPickMessages)
{
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Stol"), .stock = 5});

    // A blank use date stops the pick with one message and keeps the group grid shown.
    entry.head.useDate = QStringLiteral("  ");
    EXPECT_EQ(pickList.pickGroup(QStringLiteral("10"), true, PickPath::Mouse), GroupPickOutcome::NoUseDate);
    EXPECT_EQ(messages(QStringLiteral("Mangler dato")), 1);
    EXPECT_TRUE(entry.head.groupGridShown);

    entry.head.useDate = QStringLiteral("11-03-2024");
    // With false as the second argument nothing is listed and the group grid stays shown.
    EXPECT_EQ(pickList.pickGroup(QStringLiteral("10"), false, PickPath::Mouse), GroupPickOutcome::NoGroup);
    EXPECT_TRUE(entry.head.groupGridShown);

    // Without a forecast base, a pick by key fails with a message and hides the group grid, while
    // a pick by mouse lists stock with the outside message.
    db().exec(QStringLiteral("UPDATE setup SET forcast = NULL"));
    prompter.clear();
    EXPECT_EQ(pickList.pickGroup(QStringLiteral("10"), true, PickPath::Key), GroupPickOutcome::NoForecastBase);
    EXPECT_EQ(messages(QStringLiteral("Du har et Problem med din forcast tabel, vælg Setup gruppe og tryk på "
                                      "forcast knappen")),
              1);
    EXPECT_FALSE(entry.head.groupGridShown);

    // The mouse lists the stock instead.
    prompter.clear();
    EXPECT_EQ(pickList.pickGroup(QStringLiteral("10"), true, PickPath::Mouse), GroupPickOutcome::Listed);
    EXPECT_EQ(messages(outsideMessage), 1);
    EXPECT_EQ(counts(pickList.rows()), (QList<QPair<QString, QString>>{{"10-1", "5,00"}}));
    EXPECT_EQ(entry.head.currentGroupNr, QStringLiteral("10"));
}

// ---- Picking a row -------------------------------------------------------

class PickRowTest : public PickListTest {
protected:
    PickRowTest()
    {
        // Inserted directly so the item has the texts, reference number, VAT and replacement price
        // that the dialog form and item are filled from.
        db().exec(QStringLiteral(
                      "INSERT INTO vare (vnr, vnavn, antal, gruppe, price1, price2, tekst, ordretekst, folgetekst, "
                      "refnr1, varetype, moms, erstat) VALUES ('10-S1', 'Stol', 20, '10', '25', '', "
                      "'<p>Hvid</p>', 'Stables', 'Tørres af', '90-100', 0, '25', '150')"));
        addForecastRow(db(), QStringLiteral("10-S1"), 20);
        // Lists the group so that row 0 is 10-S1 for pickRow.
        listGroup();
    }
};

TEST_F(PickRowTest, QuantityFromTheCoverCount)
{
    const struct {
        const char* covers;
        const char* quantity;
        bool ticked;
        const char* coversAfter;
    } cases[] = {{"0", "1", false, "0"}, {"", "1", false, "0"}, {" 40 ", "40", true, " 40 "}};
    for (const auto& c : cases) {
        entry.head.covers = QString::fromUtf8(c.covers);
        const std::optional<AddItemRequest> picked = pickList.pickRow(0, RowGesture::DoubleClick);
        ASSERT_TRUE(picked) << c.covers;
        EXPECT_EQ(picked->form.quantity, QString::fromUtf8(c.quantity)) << c.covers;
        EXPECT_EQ(picked->form.covers, c.ticked) << c.covers;
        EXPECT_EQ(entry.head.covers, QString::fromUtf8(c.coversAfter)) << c.covers;
    }
}

TEST_F(PickRowTest, FillsTheDialogFromTheItem)
{
    entry.head.covers = QStringLiteral("40");
    // Quick entry takes the typed character as the quantity and leaves covers unticked, even with
    // 40 covers.
    const std::optional<AddItemRequest> picked = pickList.pickRow(0, RowGesture::QuickEntry, QLatin1Char('5'));
    ASSERT_TRUE(picked);
    const AddItemForm& form = picked->form;
    EXPECT_EQ(form.number, QStringLiteral("10-S1"));
    EXPECT_EQ(form.name, QStringLiteral("Stol"));
    EXPECT_EQ(form.quantity, QStringLiteral("5"));
    EXPECT_FALSE(form.covers);
    EXPECT_EQ(form.price, QStringLiteral("25,00"));
    EXPECT_EQ(form.orderText, QStringLiteral("Stables"));
    EXPECT_EQ(form.followText, QStringLiteral("Tørres af"));
    EXPECT_TRUE(form.addOrderText);
    EXPECT_TRUE(form.addFollowText);
    EXPECT_EQ(form.description, QStringLiteral("<p>Hvid</p>"));
    EXPECT_EQ(picked->item.reference, QStringLiteral("90-100"));
    EXPECT_EQ(picked->item.replacementPrice, QStringLiteral("150"));
    EXPECT_EQ(picked->item.currentGroup, QStringLiteral("10"));
    EXPECT_EQ(picked->id, pickList.rows()[0].id);

    // A blank price in the price list: "0,00".
    entry.head.customer.priceList = QStringLiteral("2");
    EXPECT_EQ(pickList.pickRow(0, RowGesture::DoubleClick)->form.price, QStringLiteral("0,00"));
}

TEST_F(PickRowTest, EnterOnAReferenceItemTakesTheTally)
{
    state.referenceTally = {{QStringLiteral("10-S1"), 35}};
    entry.head.covers = QStringLiteral("40");

    // A double click ignores the tally and takes the 40 covers; Enter takes the tally of 35,
    // unticked, and marks the reference item picked.
    const std::optional<AddItemRequest> byMouse = pickList.pickRow(0, RowGesture::DoubleClick);
    EXPECT_EQ(byMouse->form.quantity, QStringLiteral("40"));
    EXPECT_FALSE(state.referenceItemPicked);

    const std::optional<AddItemRequest> byEnter = pickList.pickRow(0, RowGesture::Enter);
    EXPECT_EQ(byEnter->form.quantity, QStringLiteral("35"));
    EXPECT_FALSE(byEnter->form.covers);
    EXPECT_TRUE(state.referenceItemPicked);
}

TEST_F(PickRowTest, AnItemWhoseNumberBeginsALineOnTheOrderAsksFirst)
{
    // Ignoring case, 10-s12 begins with 10-S1, which raises the question; no gives nothing back,
    // and yes gives the request.
    onOrder(QStringLiteral("10-s12"), QStringLiteral("2"));
    // The setting reaches the question as its default-OK flag.
    state.confirmDefaultOk = true;
    prompter.answer({false, true});

    EXPECT_FALSE(pickList.pickRow(0, RowGesture::DoubleClick));
    EXPECT_TRUE(pickList.pickRow(0, RowGesture::DoubleClick));
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Confirmation), 2);
    const auto& asked = prompter.shown().first();
    EXPECT_EQ(asked.caption, QStringLiteral("Varen findes"));
    EXPECT_EQ(asked.text, texts.textById(3152) + QLatin1Char('\n') + texts.textById(3153));
    EXPECT_TRUE(asked.defaultOk);
    // The count is not reduced by the other item's line.
    EXPECT_EQ(pickList.rows()[0].antal, QStringLiteral("20,00"));
}

TEST_F(PickRowTest, NothingWithoutPriceListOrPrice)
{
    // A blank price list refuses both gestures, with a different message text for each; a blank
    // price refuses with no message.
    entry.head.customer.priceList = QStringLiteral(" ");
    EXPECT_FALSE(pickList.pickRow(0, RowGesture::DoubleClick));
    EXPECT_FALSE(pickList.pickRow(0, RowGesture::QuickEntry, QLatin1Char('5')));
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Der er ikke valgt nogen prisliste"));
    EXPECT_EQ(prompter.shown()[1].text, QStringLiteral("Der er ikke valgt prisliste"));

    entry.head.customer.priceList = QStringLiteral("1");
    db().exec(QStringLiteral("UPDATE vare SET price1 = ' '"));
    prompter.clear();
    EXPECT_FALSE(pickList.pickRow(0, RowGesture::Enter));
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(PickRowTest, APackageRowIsNumberedAndNamedFromTheRow)
{
    // The package's erstat becomes the replacement price, a package row carries line type 8, and
    // packageNumber gives the number after "P*".
    addPackage(db(), {.nr = "7", .name = "Kaffeselskab", .group = "10", .prices = {"250", "", "", "", ""},
                      .erstat = "200"});
    addPackageMember(db(), QStringLiteral("7"), QStringLiteral("10-S1"), QStringLiteral("2"));
    listGroup();
    ASSERT_EQ(pickList.rows()[0].nr, QStringLiteral("10-P*7"));

    const std::optional<AddItemRequest> picked = pickList.pickRow(0, RowGesture::Enter);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->form.number, QStringLiteral("10-P*7"));
    EXPECT_EQ(picked->form.name, QStringLiteral("Kaffeselskab"));
    EXPECT_EQ(picked->form.price, QStringLiteral("250,00"));
    EXPECT_EQ(picked->item.kind, PickRowKind::Package);
    EXPECT_EQ(picked->item.packageNumber(), QStringLiteral("7"));
    EXPECT_EQ(picked->item.lineType, QStringLiteral("8"));
    EXPECT_EQ(picked->item.replacementPrice, QStringLiteral("200"));
}

} // namespace
