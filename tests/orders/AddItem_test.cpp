// The add-item dialog's rules: the lines "OK (ENTER)" and "Erstat pris" add
// to the work lines, the package editor's row, the tally and the messages.

#include "OrderTestSupport.h"

#include "orders/AddItem.h"
#include "support/Fixtures.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Adds work-line reading and fixed items and forms on top of OrderEditorTest, whose state,
// prompter and texts the service shares.
class AddItemTest : public OrderEditorTest {
protected:
    // NewOrder is the starting mode, and the chang test below shows it writes "0".
    AddItemTest() { state.orderEditMode = OrderEditMode::NewOrder; }

    // This workstation's work lines as written, in the order written.
    QList<QVariantMap> lines()
    {
        // Only this workstation's rows are read, ordered by ID, which is the order they were
        // written.
        QSqlQuery query = db().exec(QStringLiteral("SELECT * FROM gemvare WHERE pcnr = ? ORDER BY ID"),
                                    {state.workstationId});
        QList<QVariantMap> result;
        while (query.next()) {
            QVariantMap row;
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i), query.value(i));
            result.append(row);
        }
        return result;
    }

    // A rental item with both texts, a -10 % discount and covers ticked. The add-order-text and
    // add-follow-text ticks are left as the form starts them, and the first test shows that both
    // text lines are then written.
    static AddItemForm stol()
    {
        AddItemForm form;
        form.number = QStringLiteral("10-S1");
        form.name = QStringLiteral("Stol");
        form.quantity = QStringLiteral("4");
        form.discount = QStringLiteral("-10%");
        form.price = QStringLiteral("25,00");
        form.orderText = QStringLiteral("Stables");
        form.followText = QStringLiteral("Tørres af");
        form.covers = true;
        return form;
    }

    // Its reference 90-100 is what the reference tally counts.
    static PickedItem stolItem()
    {
        PickedItem item;
        item.kind = PickRowKind::Item;
        item.rowNumber = QStringLiteral("10-S1");
        item.currentGroup = QStringLiteral("10");
        item.reference = QStringLiteral("90-100");
        item.lineType = QStringLiteral("0");
        item.location = QStringLiteral("A3");
        item.noDiscount = QStringLiteral("0");
        item.accountNumber = QStringLiteral("1010");
        item.vat = QStringLiteral("25");
        item.showOrderText = QStringLiteral("1");
        item.showFollowText = QStringLiteral("0");
        // The replacement price used by replacementPrice, not by ok.
        item.replacementPrice = QStringLiteral("150");
        return item;
    }

    // Package 7 of group 10 with three members: 2, 1 and 3 per package.
    PickedItem kaffeselskab()
    {
        // Each member's quantity is per package, so ordering n packages writes n times that
        // figure.
        addPackageMember(db(), QStringLiteral("7"), QStringLiteral("10-K"), QStringLiteral("2"),
                         QStringLiteral("Kop"));
        addPackageMember(db(), QStringLiteral("7"), QStringLiteral("10-L"), QStringLiteral("1"),
                         QStringLiteral("Kande"));
        addPackageMember(db(), QStringLiteral("7"), QStringLiteral("10-M"), QStringLiteral("3"),
                         QStringLiteral("Ske"));
        PickedItem item;
        item.kind = PickRowKind::Package;
        item.rowNumber = QStringLiteral("10-P*7");
        item.rowGroup = QStringLiteral("10");
        item.currentGroup = QStringLiteral("10");
        item.reference = QStringLiteral("90-100"); // a package has none; never tallied
        item.lineType = QStringLiteral("8");
        item.vat = QStringLiteral("25");
        item.replacementPrice = QStringLiteral("200");
        return item;
    }

    // A package form with a price and an order text; the quantity is the parameter because the
    // tests vary it.
    static AddItemForm kaffeselskabForm(const QString& quantity)
    {
        AddItemForm form;
        form.number = QStringLiteral("10-P*7");
        form.name = QStringLiteral("Kaffeselskab");
        form.quantity = quantity;
        form.price = QStringLiteral("250,00");
        form.orderText = QStringLiteral("Til 10 personer");
        return form;
    }

    // Numbers 1 to 3 are taken, so the next line written is numbered 4.
    void threeLinesOnScreen()
    {
        for (int n = 1; n <= 3; ++n)
            addWorkLine(db(), {.pcnr = state.workstationId, .linienr = n, .vnr = QStringLiteral("80-%1").arg(n)});
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto& shown : prompter.shown())
            texts << shown.text;
        return texts;
    }

    // Declared last so that the fixture's state, prompter and texts exist before the service uses
    // them.
    AddItemService service{db(), state, prompter, texts};
};

TEST_F(AddItemTest, AnItemWithBothTextsGetsThreeLinesAfterThoseOnScreen)
{
    threeLinesOnScreen();
    AddItemForm form = stol();

    ASSERT_EQ(service.ok(form, stolItem()), AddItemResult::Added);

    const QList<QVariantMap> rows = lines();
    ASSERT_EQ(rows.size(), 6);
    const QVariantMap main = rows[3];
    const QVariantMap a = rows[4];
    const QVariantMap b = rows[5];
    const QVariantMap expectedMain{
        {"linienr", 4}, {"vnr", "10-S1"}, {"vnavn", "Stol"}, {"antal", "4"}, {"rt", "-10%"}, {"chang", "0"},
        {"status", "0"}, {"price1", "25,00"}, {"refnr1", "90-100"}, {"varetype", "0"}, {"varelok", "A3"},
        {"norabat", "0"}, {"finansnr", "1010"}, {"moms", "25"}, {"gruppe", "10"}, {"kuvert", "1"}};
    for (auto it = expectedMain.begin(); it != expectedMain.end(); ++it)
        EXPECT_EQ(main.value(it.key()).toString(), it.value().toString()) << qPrintable(it.key());
    // otekstshow is set only on the text line, and the main line leaves it NULL.
    EXPECT_TRUE(main.value("otekstshow").isNull());

    const QVariantMap expectedA{{"linienr", 5}, {"vnr", "10-S1-a"}, {"vnavn", "Stables"}, {"antal", "0"},
                                {"rt", "0"}, {"price1", ""}, {"refnr1", ""}, {"varetype", "30"},
                                {"norabat", "0"}, {"gruppe", "10"}, {"kuvert", "0"}, {"otekstshow", "1"}};
    for (auto it = expectedA.begin(); it != expectedA.end(); ++it)
        EXPECT_EQ(a.value(it.key()).toString(), it.value().toString()) << "-a " << qPrintable(it.key());
    // The text line leaves chang and status NULL, while the main line sets both to "0".
    EXPECT_TRUE(a.value("chang").isNull());
    EXPECT_TRUE(a.value("status").isNull());

    EXPECT_EQ(b.value("linienr").toInt(), 6);
    EXPECT_EQ(b.value("vnr").toString(), QStringLiteral("10-S1-b"));
    EXPECT_EQ(b.value("vnavn").toString(), QStringLiteral("Tørres af"));
    EXPECT_EQ(b.value("varetype").toString(), QStringLiteral("31"));
    EXPECT_EQ(b.value("ftekstshow").toString(), QStringLiteral("0"));

    // The reference is tallied at the typed quantity, 4.
    ASSERT_EQ(state.referenceTally.size(), 1);
    EXPECT_EQ(state.referenceTally[0].itemNumber, QStringLiteral("90-100"));
    EXPECT_EQ(state.referenceTally[0].quantity, 4);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(AddItemTest, TextLinesOnlyWhenTickedAndNotBlank)
{
    // A text line is written only when its tick is set and its text is not blank. The number after
    // the main line goes to whichever text line comes first, so a lone follow text line is
    // numbered 2, not 3.
    const struct {
        bool orderTicked;
        const char* orderText;
        bool followTicked;
        QStringList numbers;
        QList<int> lineNumbers;
    } cases[] = {
        {true, "Stables", false, {"10-S1", "10-S1-a"}, {1, 2}},
        {false, "Stables", true, {"10-S1", "10-S1-b"}, {1, 2}},
        {true, "  ", true, {"10-S1", "10-S1-b"}, {1, 2}},
        {false, "Stables", false, {"10-S1"}, {1}},
    };
    for (const auto& c : cases) {
        deleteWorkLines(db(), state.workstationId);
        AddItemForm form = stol();
        form.addOrderText = c.orderTicked;
        form.orderText = QString::fromUtf8(c.orderText);
        form.addFollowText = c.followTicked;
        ASSERT_EQ(service.ok(form, stolItem()), AddItemResult::Added);
        QStringList numbers;
        QList<int> lineNumbers;
        for (const QVariantMap& row : lines()) {
            numbers << row.value("vnr").toString();
            lineNumbers << row.value("linienr").toInt();
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(lineNumbers, c.lineNumbers);
    }
}

// 5 packages of 2, 1 and 3 members write member quantities 10, 5 and 15.
TEST_F(AddItemTest, APackageGetsOneMemberLinePerMemberWithWhatThePackagesOrderedHold)
{
    threeLinesOnScreen();
    AddItemForm form = kaffeselskabForm(QStringLiteral("5"));

    ASSERT_EQ(service.ok(form, kaffeselskab()), AddItemResult::Added);

    const QList<QVariantMap> rows = lines().mid(3);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].value("vnr").toString(), QStringLiteral("10-P*7"));
    EXPECT_EQ(rows[0].value("linienr").toInt(), 4);
    EXPECT_EQ(rows[0].value("antal").toString(), QStringLiteral("5"));
    EXPECT_EQ(rows[0].value("varetype").toString(), QStringLiteral("8"));
    EXPECT_EQ(rows[0].value("refnr1").toString(), QString());
    const struct {
        const char* vnr;
        const char* name;
        const char* antal;
    } members[] = {{"10-K", "Kop", "10"}, {"10-L", "Kande", "5"}, {"10-M", "Ske", "15"}};
    for (int i = 0; i < 3; ++i) {
        const QVariantMap& member = rows[1 + i];
        EXPECT_EQ(member.value("vnr").toString(), QString::fromUtf8(members[i].vnr));
        EXPECT_EQ(member.value("vnavn").toString(), QString::fromUtf8(members[i].name));
        EXPECT_EQ(member.value("antal").toString(), QString::fromUtf8(members[i].antal));
        EXPECT_EQ(member.value("varetype").toString(), QStringLiteral("19"));
        EXPECT_EQ(member.value("status").toString(), QStringLiteral("0"));
        EXPECT_EQ(member.value("moms").toString(), QStringLiteral("25"));
        // Member lines take no line number and no group, so they don't use up numbers.
        EXPECT_TRUE(member.value("linienr").isNull());
        EXPECT_TRUE(member.value("gruppe").isNull());
    }
    EXPECT_EQ(rows[4].value("vnr").toString(), QStringLiteral("10-P*7-a"));
    // The order text line takes number 5, one after the package head, because the members between
    // them are unnumbered.
    EXPECT_EQ(rows[4].value("linienr").toInt(), 5);
    // The package's reference is never tallied.
    EXPECT_TRUE(state.referenceTally.isEmpty());
}

TEST_F(AddItemTest, TwoPackagesEachWithItsOwnMembers)
{
    const PickedItem first = kaffeselskab();
    // Package 8 has one member at 1,5 per package, so three packages write 4,5, keeping the
    // decimal comma.
    addPackageMember(db(), QStringLiteral("8"), QStringLiteral("20-T"), QStringLiteral("1,5"), QStringLiteral("Dug"));
    PickedItem second = first;
    second.rowNumber = QStringLiteral("20-P*8");
    second.rowGroup = QStringLiteral("20");
    AddItemForm one = kaffeselskabForm(QStringLiteral("2"));
    one.orderText.clear();
    AddItemForm two = one;
    two.number = QStringLiteral("20-P*8");
    two.quantity = QStringLiteral("3");

    ASSERT_EQ(service.ok(one, first), AddItemResult::Added);
    ASSERT_EQ(service.ok(two, second), AddItemResult::Added);

    QStringList written;
    for (const QVariantMap& row : lines())
        written << QStringLiteral("%1 %2 %3").arg(row.value("vnr").toString(), row.value("antal").toString(),
                                                  row.value("linienr").isNull() ? QStringLiteral("-")
                                                                                : row.value("linienr").toString());
    // The second head counts every row before it, members included.
    EXPECT_EQ(written.join(QLatin1Char('|')),
              QStringLiteral("10-P*7 2 1|10-K 4 -|10-L 2 -|10-M 6 -|20-P*8 3 5|20-T 4,5 -"));
}

// replacementPrice adds "(Erstatning)" to every line it writes, takes the price from the item and
// writes type 1234.
TEST_F(AddItemTest, ReplacementPriceNamesEveryLineAndUsesTheItemsReplacementPrice)
{
    AddItemForm form = stol();
    ASSERT_EQ(service.replacementPrice(form, stolItem()), AddItemResult::Added);
    const QList<QVariantMap> rows = lines();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value("vnavn").toString(), QStringLiteral("Stol(Erstatning)"));
    EXPECT_EQ(rows[0].value("price1").toString(), QStringLiteral("150"));
    EXPECT_EQ(rows[0].value("varetype").toString(), QStringLiteral("1234"));
    EXPECT_EQ(rows[1].value("vnavn").toString(), QStringLiteral("Stables(Erstatning)"));
    EXPECT_EQ(rows[2].value("vnavn").toString(), QStringLiteral("Tørres af(Erstatning)"));

    deleteWorkLines(db(), state.workstationId);
    AddItemForm package = kaffeselskabForm(QStringLiteral("1"));
    ASSERT_EQ(service.replacementPrice(package, kaffeselskab()), AddItemResult::Added);
    EXPECT_EQ(lines()[1].value("vnavn").toString(), QStringLiteral("Kop(Erstatning)"));
    // A package's head line takes the item's replacement price, 200.
    EXPECT_EQ(lines()[0].value("price1").toString(), QStringLiteral("200"));

    // A long name still fits its column.
    deleteWorkLines(db(), state.workstationId);
    AddItemForm longName = stol();
    longName.name = QString(250, QLatin1Char('x'));
    ASSERT_EQ(service.replacementPrice(longName, stolItem()), AddItemResult::Added);
    // A 250-character name is cut to 238 so that it plus the 12-character suffix come to 250
    // characters.
    EXPECT_EQ(lines()[0].value("vnavn").toString(), QString(238, QLatin1Char('x')) + QStringLiteral("(Erstatning)"));
}

TEST_F(AddItemTest, RefusedWithAMessageAndNothingWritten)
{
    PickedItem noReplacement = stolItem();
    noReplacement.replacementPrice = QStringLiteral(" ");
    // The replacement-price refusal appears even when the quantity is empty, so that check runs
    // before the quantity is read. A price outside ±9.999.999,99 and a price of minus zero each
    // get their own message.
    const struct {
        const char* quantity;
        const char* price;
        bool replacement;
        QString message;
    } cases[] = {
        {"  ", "25,00", false, texts.textById(255)},
        {"abc", "25,00", false, texts.textById(900)},
        {"1-2", "25,00", false, texts.textById(900)},
        {"4", "abc", false, texts.textById(901)},
        {"4", "99999999999", false,
         QStringLiteral("\"Pris\" skal være et beløb fra -9.999.999,99 til 9.999.999,99: \"99999999999\" kan ikke bruges.")},
        {"4", "-0", false, QStringLiteral("\"Pris\" kan ikke være minus nul: skriv 0.")},
        {"4", "25,00", true, QStringLiteral("Ingen erstatnings pris på denne vare")},
        {"", "25,00", true, QStringLiteral("Ingen erstatnings pris på denne vare")},
    };
    for (const auto& c : cases) {
        prompter.clear();
        AddItemForm form = stol();
        form.quantity = QString::fromUtf8(c.quantity);
        form.price = QString::fromUtf8(c.price);
        const AddItemResult result =
            c.replacement ? service.replacementPrice(form, noReplacement) : service.ok(form, stolItem());
        EXPECT_EQ(result, AddItemResult::Refused) << c.quantity << " " << c.price;
        EXPECT_EQ(shownTexts(), QStringList{c.message}) << c.quantity << " " << c.price;
    }
    // A refusal writes no line and tallies nothing.
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(state.referenceTally.isEmpty());
}

TEST_F(AddItemTest, ASaleItemTakesWholeUnitsOnly)
{
    PickedItem sale = stolItem();
    // Type 1 takes whole quantities only; the reference is cleared so the sale line tallies
    // nothing.
    sale.lineType = QStringLiteral("1");
    sale.reference.clear();
    AddItemForm form = stol();
    form.quantity = QStringLiteral("2,5");
    EXPECT_EQ(service.ok(form, sale), AddItemResult::Refused);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Salgsvarer sælges kun i hele antal")});
    EXPECT_TRUE(lines().isEmpty());

    prompter.clear();
    form = stol();
    form.quantity = QStringLiteral("3");
    EXPECT_EQ(service.ok(form, sale), AddItemResult::Added);
    // A rental item may take a part.
    form = stol();
    form.quantity = QStringLiteral("2,5");
    // A rental item accepts 2,5.
    EXPECT_EQ(service.ok(form, stolItem()), AddItemResult::Added);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(AddItemTest, BlanksAreTakenOutAndThePriceReadsTheDanishWay)
{
    AddItemForm form = stol();
    // Blanks inside the quantity are removed as well as at its ends, so " 1 2 " becomes 12, and
    // "10% " is stored as price 10.
    form.quantity = QStringLiteral(" 1 2 ");
    form.price = QStringLiteral("10% ");
    ASSERT_EQ(service.ok(form, stolItem()), AddItemResult::Added);
    EXPECT_EQ(lines()[0].value("antal").toString(), QStringLiteral("12"));
    EXPECT_EQ(lines()[0].value("price1").toString(), QStringLiteral("10"));
    EXPECT_EQ(state.referenceTally.value(0).quantity, 12);

    // priceLeft writes the shown form back into the form even when the price can't be read: dots
    // are turned into commas, so "1.5." becomes "1,5,", and a readable price gets two decimals.
    const struct {
        const char* typed;
        const char* shown;
        bool read;
    } prices[] = {{"12.5", "12,50", true}, {"1234", "1234,00", true}, {"abc", "abc", false}, {"1.5.", "1,5,", false}};
    for (const auto& p : prices) {
        prompter.clear();
        AddItemForm left;
        left.price = QString::fromUtf8(p.typed);
        EXPECT_EQ(service.priceLeft(left), p.read) << p.typed;
        EXPECT_EQ(left.price, QString::fromUtf8(p.shown)) << p.typed;
        EXPECT_EQ(shownTexts(), p.read ? QStringList() : QStringList{texts.textById(901)}) << p.typed;
    }
}

TEST_F(AddItemTest, OnlyAnEditedOrderReservesTheNewLinesChange)
{
    const struct {
        OrderEditMode mode;
        const char* chang;
    } cases[] = {{OrderEditMode::EditOrder, "4"}, {OrderEditMode::NewOrder, "0"},
                 {OrderEditMode::EditQuote, "0"}, {OrderEditMode::CopyOrder, "0"}};
    for (const auto& c : cases) {
        deleteWorkLines(db(), state.workstationId);
        state.orderEditMode = c.mode;
        AddItemForm form = stol();
        ASSERT_EQ(service.ok(form, stolItem()), AddItemResult::Added);
        EXPECT_EQ(lines()[0].value("chang").toString(), QString::fromUtf8(c.chang)) << orderEditModeText(c.mode).toStdString();
    }
}

TEST_F(AddItemTest, ATypedReferenceQuantityStaysAndTheTallyGrows)
{
    state.referenceTally = {{QStringLiteral("90-100"), 10}};
    AddItemForm form = stol();
    // A picked reference item plus a quantity change marks the quantity as typed and clears
    // covers.
    state.referenceItemPicked = true;
    service.quantityChanged(form);
    EXPECT_FALSE(form.covers);
    EXPECT_TRUE(form.referenceQuantityTyped);

    ASSERT_EQ(service.ok(form, stolItem()), AddItemResult::Added);
    // A typed reference quantity writes status "1", and ok then clears the typed mark.
    EXPECT_EQ(lines()[0].value("status").toString(), QStringLiteral("1"));
    EXPECT_FALSE(form.referenceQuantityTyped);
    ASSERT_EQ(state.referenceTally.size(), 1);
    // The tally grows by the quantity: 10 + 4 = 14.
    EXPECT_EQ(state.referenceTally[0].quantity, 14);

    // closed clears the picked flag, so a later quantity change is not counted as typed.
    service.closed();
    EXPECT_FALSE(state.referenceItemPicked);
    AddItemForm byMouse = stol();
    service.quantityChanged(byMouse);
    EXPECT_FALSE(byMouse.referenceQuantityTyped);
}

TEST_F(AddItemTest, AFailedStatementTakesBackTheWholeStep)
{
    threeLinesOnScreen();
    state.referenceTally = {{QStringLiteral("90-100"), 10}};
    AddItemForm form = stol();
    // A 300-character follow text is too wide for its column, so the third statement fails after
    // the first two have run.
    form.followText = QString(300, QLatin1Char('y')); // wider than the line's text

    EXPECT_EQ(service.ok(form, stolItem()), AddItemResult::Failed);

    // The main line and the order text line are taken back too, and only the three lines already
    // on screen remain.
    EXPECT_EQ(lines().size(), 3);
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
    // The tally keeps 10, so it is only raised once every statement has succeeded.
    EXPECT_EQ(state.referenceTally[0].quantity, 10);
}

TEST_F(AddItemTest, ThePackageEditorGetsARowInsteadOfLines)
{
    QList<PackageMemberRow> rows;
    // In the package modes the sink receives a row instead of work lines being written.
    service.setPackageMemberSink([&rows](const PackageMemberRow& row) { rows.append(row); });
    state.referenceTally = {{QStringLiteral("90-100"), 10}};
    for (OrderEditMode mode : {OrderEditMode::NewPackage, OrderEditMode::EditPackage}) {
        state.orderEditMode = mode;
        AddItemForm form = stol();
        form.quantity = QStringLiteral("3");
        form.price = QStringLiteral("12.5");
        ASSERT_EQ(service.ok(form, stolItem()), AddItemResult::Added);
    }
    AddItemForm replaced = stol();
    ASSERT_EQ(service.replacementPrice(replaced, stolItem()), AddItemResult::Added);

    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].nr, QStringLiteral("10-S1"));
    EXPECT_EQ(rows[0].navn, QStringLiteral("Stol"));
    EXPECT_EQ(rows[0].antal, QStringLiteral("3"));
    // The price is shown with a comma but not padded to two decimals: "12.5" becomes "12,5".
    EXPECT_EQ(rows[0].pris, QStringLiteral("12,5"));
    EXPECT_EQ(rows[0].gruppe, QStringLiteral("10"));
    EXPECT_EQ(rows[0].moms, QStringLiteral("25"));
    // The total is quantity times price, 3 × 12,5 = 37,50, and the form's -10 % is not applied.
    EXPECT_EQ(rows[0].total, QStringLiteral("37,50"));
    EXPECT_EQ(rows[2].navn, QStringLiteral("Stol(Erstatning)"));
    EXPECT_EQ(rows[2].pris, QStringLiteral("25,00")); // the price field, not the replacement price
    // The replacement row gets the suffixed name but keeps the form's price, so its total is 4 ×
    // 25,00 = 100,00.
    EXPECT_EQ(rows[2].total, QStringLiteral("100,00"));

    // Quantity and price are read before a row is made.
    for (const auto& [quantity, price, message] :
         {std::tuple{"x", "10", 900}, std::tuple{"2", "10%", 901}, std::tuple{"2", "", 901}}) {
        // In the package editor an empty price is refused with the same message as an unreadable
        // one.
        prompter.clear();
        AddItemForm form = stol();
        form.quantity = QString::fromUtf8(quantity);
        form.price = QString::fromUtf8(price);
        EXPECT_EQ(service.ok(form, stolItem()), AddItemResult::Refused);
        EXPECT_EQ(shownTexts(), QStringList{texts.textById(message)});
    }
    EXPECT_EQ(rows.size(), 3);
    EXPECT_TRUE(lines().isEmpty());
    // Package editor rows leave the work lines and the tally untouched.
    EXPECT_EQ(state.referenceTally[0].quantity, 10);
}

} // namespace
