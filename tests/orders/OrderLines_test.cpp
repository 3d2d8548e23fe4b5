/*
 * Checks the order's work lines at two levels. The first is the builders that turn WorkLine values
 * into list rows and package membership. The second is OrderLines, which reads and writes this
 * workstation's rows in gemvare and keeps state.referenceTally in step: the tally of a reference
 * item moves by each change in the quantity of a line pointing at it. A reference line shows that
 * tally unless its own quantity was typed. Editing goes through a LineEditSession from openLine,
 * whose form is changed and then saved with the OK button or Enter, the two keys differing in what
 * they write. The last tests make one SQL statement fail and expect the whole action to be rolled
 * back.
 */
#include "OrderTestSupport.h"

#include "orders/OrderLines.h"

#include <QDateTime>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// A work line as a test writes it.
struct LineSpec {
    // The fields carry the gemvare column names and default to what a plain line of type 0 stores.
    // addLine writes them under those columns, and workLine maps them onto a WorkLine.
    QString vnr;
    QString antal = QStringLiteral("1");
    QString type = QStringLiteral("0");
    QString price;
    QString rt = QStringLiteral("0");
    QString status = QStringLiteral("0");
    QString kuvert = QStringLiteral("0");
    QString refnr;
    QString name;
    QString chang = QStringLiteral("0");
    QString otekst;
    QString ftekst;
};

// Only the first price is set. The status goes through storedQuantityEntry, so "1" reads as a
// typed quantity, as the "M" prefix tests show.
WorkLine workLine(const LineSpec& spec, qint64 id = 1)
{
    WorkLine line;
    line.id = id;
    line.itemNumber = spec.vnr;
    line.text = spec.name;
    line.quantity = spec.antal;
    line.type = spec.type;
    line.prices[0] = spec.price;
    line.discount = spec.rt;
    line.quantityEntry = storedQuantityEntry(spec.status);
    line.covers = spec.kuvert;
    line.reference = spec.refnr;
    line.change = spec.chang;
    line.showOrderText = spec.otekst;
    line.showFollowText = spec.ftekst;
    return line;
}

// ---------------------------------------------------------------------------
// The list builder.

TEST(LineListBuilder, ShowsEachTypeAsTheListDoes)
{
    struct Case {
        const char* type;
        const char* otekst;
        const char* ftekst;
        bool listed;
        bool numberShown;
    };
    // Types 7, 9 and 19 are hidden, and type 10 is a heading shown by name only. Type 30 is listed
    // only when otekst is "1" and type 31 only when ftekst is "1", whatever the other flag holds.
    // Any other type, even 1234, lists as an item with its number and quantity.
    const Case cases[] = {
        {"0", "", "", true, true},      {"1", "", "", true, true},      {"3", "", "", true, true},
        {"8", "", "", true, true},      {"1234", "", "", true, true},   {"7", "", "", false, false},
        {"9", "", "", false, false},    {"19", "", "", false, false},   {"10", "", "", true, false},
        {"30", "1", "", true, false},   {"30", "0", "1", false, false}, {"31", "", "1", true, false},
        {"31", "1", "0", false, false},
    };
    for (const Case& c : cases) {
        const LineSpec spec{.vnr = "10-1", .antal = "2", .type = c.type, .price = "5", .name = "Stol",
                            .otekst = c.otekst, .ftekst = c.ftekst};
        const LineList list = buildLineList({workLine(spec, 7)}, {});
        ASSERT_EQ(list.rows.size(), c.listed ? 1 : 0) << c.type << " " << c.otekst << c.ftekst;
        if (!c.listed)
            continue;
        const LineListRow& row = list.rows.first();
        EXPECT_EQ(row.lineId, 7);
        EXPECT_EQ(row.name, "Stol");
        EXPECT_EQ(row.number, c.numberShown ? "10-1" : "") << c.type;
        // Headings and text lines show their text alone.
        EXPECT_EQ(row.quantity.isEmpty(), !c.numberShown) << c.type;
    }
}

TEST(LineListBuilder, QuantityPrefixTypedBeforeCovers)
{
    struct Case {
        const char* status;
        const char* kuvert;
        const char* shown;
    };
    // A typed quantity (status 1) takes "M" even on a cover line. A cover line whose quantity was
    // not typed takes "K", and a plain line shows the number alone.
    for (const Case& c : {Case{"1", "1", "M   4"}, Case{"0", "1", "K   4"}, Case{"1", "0", "M   4"},
                          Case{"0", "0", "4"}}) {
        const LineSpec spec{.vnr = "10-1", .antal = "4", .status = c.status, .kuvert = c.kuvert};
        EXPECT_EQ(buildLineList({workLine(spec)}, {}).rows.first().quantity, c.shown) << c.status << c.kuvert;
    }
}

TEST(LineListBuilder, PriceDiscountAndTotalColumns)
{
    struct Case {
        const char* antal;
        const char* price;
        const char* rt;
        const char* shownPrice;
        const char* shownDiscount;
        const char* total;
    };
    // A discount with % scales the total: 4 × 100 less 10% is 360, and 10% on 2 × 1000 gives 2200.
    // Without %, the discount is an amount taken off: 400 − 50 = 350. A zero discount shows empty,
    // and an empty price shows "0" and totals 0,00 even with a discount. A decimal comma works in
    // the quantity: 2,5 × 10 = 25,00.
    const Case cases[] = {
        {"4", "100", "-10%", "100,00", "-10%", "360,00"},
        {"4", "100", "-50", "100,00", "-50", "350,00"},
        {"4", "", "0", "0", "", "0,00"},
        {"4", "", "-50", "0", "-50", "0,00"},
        {"4", "25,5", "0", "25,50", "", "102,00"},
        {"2", "1000", "10%", "1000,00", "10%", "2200,00"},
        {"2,5", "10", "", "10,00", "", "25,00"},
    };
    for (const Case& c : cases) {
        const LineSpec spec{.vnr = "10-1", .antal = c.antal, .price = c.price, .rt = c.rt};
        const LineListRow row = buildLineList({workLine(spec)}, {}).rows.first();
        EXPECT_EQ(row.price, c.shownPrice) << c.antal << " " << c.price << " " << c.rt;
        EXPECT_EQ(row.discount, c.shownDiscount) << c.rt;
        EXPECT_EQ(row.total, c.total) << c.antal << " " << c.price << " " << c.rt;
    }
}

TEST(LineListBuilder, AReferenceItemShowsItsTallyUntilItsQuantityWasTyped)
{
    const QList<AppState::ReferenceTally> tally{{"90-100", 35}};
    const QList<WorkLine> lines{
        workLine({.vnr = "10-1", .antal = "10", .refnr = "90-100"}, 1),
        workLine({.vnr = "10-2", .antal = "20", .refnr = "90-100"}, 2),
        workLine({.vnr = "10-3", .antal = "5", .refnr = "90-100"}, 3),
        workLine({.vnr = "90-100", .antal = "0", .type = "3", .price = "2"}, 4),
    };
    LineList list = buildLineList(lines, tally);
    ASSERT_EQ(list.rows.size(), 4);
    EXPECT_EQ(list.rows[3].quantity, "35");
    EXPECT_EQ(list.rows[3].total, "70,00");
    ASSERT_EQ(list.referenceSums.size(), 1);
    EXPECT_EQ(list.referenceSums.first().lineId, 4);
    EXPECT_EQ(list.referenceSums.first().quantity, "35");

    // Once its quantity is typed, the line shows its own 12 with the typed prefix, and nothing is
    // left to write.
    QList<WorkLine> typed = lines;
    typed[3].quantityEntry = QuantityEntry::Typed;
    typed[3].quantity = QStringLiteral("12");
    list = buildLineList(typed, tally);
    EXPECT_EQ(list.rows[3].quantity, "M   12");
    EXPECT_TRUE(list.referenceSums.isEmpty());

    // Already showing the sum: nothing to write.
    typed[3].quantityEntry = QuantityEntry::FollowsTally;
    typed[3].quantity = QStringLiteral("35");
    EXPECT_TRUE(buildLineList(typed, tally).referenceSums.isEmpty());
}

TEST(PackageMemberLines, EachHeadTakesTheMemberLineOfItsOwnQuantity)
{
    // Packages 5 (2 glasses, 1 plate) and 6 (3 glasses), two of each ordered.
    const PackageDefinitions packages{{"5", {{"30-1", 2}, {"40-1", 1}}}, {"6", {{"30-1", 3}}}};
    // Each head of type 8 is followed by its type-19 members. Both heads have a 30-1 member: 6 for
    // head 6 (2 × 3) and 4 for head 5 (2 × 2). The type-0 30-1 line belongs to no package.
    const QList<WorkLine> lines{
        workLine({.vnr = "30-P*6", .antal = "2", .type = "8"}, 1),
        workLine({.vnr = "30-1", .antal = "6", .type = "19"}, 2),
        workLine({.vnr = "30-P*5", .antal = "2", .type = "8"}, 3),
        workLine({.vnr = "30-1", .antal = "4", .type = "19"}, 4),
        workLine({.vnr = "40-1", .antal = "2", .type = "19"}, 5),
        workLine({.vnr = "30-1", .antal = "4", .type = "0"}, 6),
    };
    // Members come back keyed by the head's line id, each with its per-package count from the
    // package definition.
    const QHash<qint64, QList<MemberLine>> members = packageMemberLines(lines, packages);
    ASSERT_EQ(members.value(1).size(), 1);
    EXPECT_EQ(members.value(1)[0].lineId, 2);
    ASSERT_EQ(members.value(3).size(), 2);
    EXPECT_EQ(members.value(3)[0].lineId, 4);
    EXPECT_EQ(members.value(3)[0].perPackage, 2);
    EXPECT_EQ(members.value(3)[1].lineId, 5);

    // A member whose quantity no longer matches the package is still found.
    QList<WorkLine> changed = lines;
    changed[4].quantity = QStringLiteral("7");
    EXPECT_EQ(packageMemberLines(changed, packages).value(3).size(), 2);
}

// ---------------------------------------------------------------------------
// The rules on the work lines.

class OrderLinesTest : public OrderEditorTest {
protected:
    OrderLinesTest()
    {
        state.orderEditMode = OrderEditMode::NewOrder;
        state.programTitle = QStringLiteral("Vardolin 2.19");
    }

    // Writes straight into gemvare under this workstation's pcnr and returns the new id, so
    // OrderLines sees the row as one of the order's lines.
    qint64 addLine(const LineSpec& spec)
    {
        return insertRow(db(), QStringLiteral("gemvare"),
                         {{"pcnr", state.workstationId}, {"vnr", spec.vnr}, {"vnavn", spec.name},
                          {"antal", spec.antal}, {"varetype", spec.type}, {"price1", spec.price}, {"rt", spec.rt},
                          {"status", spec.status}, {"kuvert", spec.kuvert}, {"refnr1", spec.refnr},
                          {"chang", spec.chang}, {"otekstshow", spec.otekst}, {"ftekstshow", spec.ftekst}});
    }

    // A column of a work line; "gone" when the line is not there.
    QString column(qint64 id, const QString& name)
    {
        // The column name is pasted into the SQL. A missing row yields an invalid value, which is
        // reported as "gone".
        const QVariant value = db().scalar(QStringLiteral("SELECT %1 FROM gemvare WHERE ID = ?").arg(name), {id});
        return value.isValid() ? value.toString() : QStringLiteral("gone");
    }

    int lineCount()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM gemvare WHERE pcnr = ?"), {state.workstationId})
            .toInt();
    }

    // -1 marks an item with no tally entry.
    double tally(const QString& item)
    {
        const AppState::ReferenceTally* row = tallyRow(state.referenceTally, item);
        return row ? row->quantity : -1;
    }

    LineEditSession open(qint64 id)
    {
        // openLine gives nothing for a line that cannot be edited, so the helper throws rather
        // than let a test go on without a session.
        std::optional<LineEditSession> session = lines.openLine(id, entry);
        if (!session)
            throw std::runtime_error("the line did not open");
        return std::move(*session);
    }

    void addPackage(const QString& number, std::initializer_list<std::pair<const char*, const char*>> members)
    {
        // Each pair becomes one pakkevare row holding the package number, a member item and its
        // count per package.
        for (const auto& [item, perPackage] : members)
            insertRow(db(), QStringLiteral("pakkevare"), {{"gruppe", number}, {"nr", item}, {"antal", perPackage}});
    }

    // Declared in the derived fixture, so db(), state, prompter and texts from the base already
    // exist when OrderLines is built.
    OrderLines lines{db(), state, prompter, texts};
};

TEST_F(OrderLinesTest, RebuildingWritesTheTalliedQuantityIntoTheReferenceLine)
{
    state.referenceTally = {{"90-100", 35}};
    const qint64 washing = addLine({.vnr = "90-100", .antal = "0", .type = "3"});
    const qint64 typed = addLine({.vnr = "90-100", .antal = "8", .type = "3", .status = "1"});
    // Listing is what writes: building the rows stores the tally into the untyped reference line,
    // while the typed one (status 1) keeps its 8.
    const QList<LineListRow> rows = lines.listRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(column(washing, "antal"), "35");
    EXPECT_EQ(column(typed, "antal"), "8");
}

TEST_F(OrderLinesTest, EditRefusedInAWebOrderAndWithoutAUseDate)
{
    state.webOrderOnScreen = true;
    // A web order is refused even with a valid date, and a blank use date is refused too. Each
    // refusal shows one prompt, and Allowed shows none.
    EXPECT_EQ(lines.mayEdit(QStringLiteral("15-08-2030")), OrderLines::EditCheck::WebOrder);
    state.webOrderOnScreen = false;
    EXPECT_EQ(lines.mayEdit(QStringLiteral("  ")), OrderLines::EditCheck::NoUseDate);
    EXPECT_EQ(lines.mayEdit(QStringLiteral("15-08-2030")), OrderLines::EditCheck::Allowed);
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[0].text, "Du kan ikke rette i en webordre, før det er en ordre");
    EXPECT_EQ(prompter.shown()[1].text, "Mangler dato");
}

TEST_F(OrderLinesTest, OpeningALineFillsTheFormAndAGroupHeadingDoesNotOpen)
{
    const qint64 id = addLine({.vnr = "10-1", .antal = "3", .price = "45,00", .rt = "", .kuvert = "1",
                               .name = "Stol"});
    addLine({.vnr = "10-1-A", .antal = "0", .type = "30", .name = "Hvide betræk"});
    addLine({.vnr = "10-1-b", .antal = "0", .type = "31", .name = "Stables"});
    const qint64 heading = addLine({.vnr = "10", .antal = "0", .type = "10", .name = "Stole"});

    const LineEditSession session = open(id);
    const LineEditForm& form = session.form();
    EXPECT_EQ(form.itemNumber, "10-1");
    EXPECT_EQ(form.text, "Stol");
    EXPECT_EQ(form.quantity, "3");
    EXPECT_EQ(form.price, "45,00");
    EXPECT_EQ(form.discount, "0");
    EXPECT_TRUE(form.covers);
    EXPECT_EQ(form.orderText, "Hvide betræk");
    EXPECT_EQ(form.followText, "Stables");
    EXPECT_EQ(form.forecast, "???");
    EXPECT_FALSE(state.referenceItemPicked);

    // A heading line (type 10) and an id with no row both give no session.
    EXPECT_FALSE(lines.openLine(heading, entry).has_value());
    EXPECT_FALSE(lines.openLine(id + 100, entry).has_value());
}

TEST_F(OrderLinesTest, ChangingTheQuantityWritesTheChangeAndMovesTheTallyOnce)
{
    struct Case {
        LineEditKey key;
        OrderEditMode mode;
        const char* chang;
    };
    // OK in a new order writes chang 2, Enter in a new order keeps the stored 7, and Enter in an
    // edited order writes 2.
    for (const Case& c : {Case{LineEditKey::OkButton, OrderEditMode::NewOrder, "2"},
                          Case{LineEditKey::Enter, OrderEditMode::NewOrder, "7"},
                          Case{LineEditKey::Enter, OrderEditMode::EditOrder, "2"}}) {
        state.orderEditMode = c.mode;
        state.referenceTally = {{"90-100", 3}};
        const qint64 id = addLine({.vnr = "10-1", .antal = "3", .refnr = "90-100", .chang = "7"});
        LineEditSession session = open(id);
        // Surrounding spaces are dropped before the quantity is checked and stored.
        session.form().quantity = QStringLiteral(" 5 ");
        ASSERT_EQ(session.save(c.key), LineEditResult::Saved);
        EXPECT_EQ(column(id, "antal"), "5");
        EXPECT_EQ(column(id, "chang"), c.chang) << int(c.key) << " " << int(c.mode);
        // The tally moves by the line's change from 3 to 5: 3 + 2 = 5.
        EXPECT_EQ(tally("90-100"), 5);
        // Once per showing.
        session.form().quantity = QStringLiteral("6");
        ASSERT_EQ(session.save(c.key), LineEditResult::Saved);
        // The second save in the same session leaves the tally at 5.
        EXPECT_EQ(tally("90-100"), 5);
        // Emptying gemvare lets the next case start from a bare order with its own tally.
        db().exec(QStringLiteral("DELETE FROM gemvare"));
    }
}

TEST_F(OrderLinesTest, AnEditedLineWritesItsFieldsAndAFirstReferenceLineStartsTheTally)
{
    const qint64 id = addLine({.vnr = "10-1", .antal = "3", .price = "45", .kuvert = "1", .refnr = "90-200",
                               .name = "Stol"});
    LineEditSession session = open(id);
    LineEditForm& form = session.form();
    form.text = QStringLiteral("Stol, hvid");
    // Spaces inside the quantity are removed, so "1 2" stores 12. The price loses its spaces and %
    // sign and is stored with a decimal comma and two decimals. The discount keeps its % but loses
    // the spaces.
    form.quantity = QStringLiteral("1 2");
    form.price = QStringLiteral(" 47.50% ");
    form.discount = QStringLiteral(" -10 % ");
    form.covers = false;
    ASSERT_EQ(session.save(LineEditKey::OkButton), LineEditResult::Saved);
    EXPECT_EQ(column(id, "vnavn"), "Stol, hvid");
    EXPECT_EQ(column(id, "antal"), "12");
    EXPECT_EQ(column(id, "price1"), "47,50");
    EXPECT_EQ(column(id, "rt"), "-10%");
    EXPECT_EQ(column(id, "kuvert"), "0");
    EXPECT_EQ(column(id, "status"), "0");
    // 90-200 had no tally entry, so the save starts one at the line's new quantity.
    EXPECT_EQ(tally("90-200"), 12);
}

TEST_F(OrderLinesTest, BadInputIsRefusedWithItsMessageAndNothingIsWritten)
{
    struct Case {
        const char* quantity;
        const char* price;
        const char* discount;
        const char* message;
    };
    const Case cases[] = {
        {"  ", "10", "0", "Antal må ikke være tom"},
        {"3x", "10", "0", "Fejl i antal"},
        {"1.2.3", "10", "0", "Fejl i antal"},
        {"3", "ti", "0", "Prisen skal være et tal"},
        {"3", "10", "-ti%", "Fejl i felt"},
    };
    const qint64 id = addLine({.vnr = "10-1", .antal = "1", .price = "10"});
    for (const Case& c : cases) {
        prompter.clear();
        LineEditSession session = open(id);
        session.form().quantity = QString::fromUtf8(c.quantity);
        session.form().price = QString::fromUtf8(c.price);
        session.form().discount = QString::fromUtf8(c.discount);
        // As closes() reports, the OK button closes the dialog even after a refusal while Enter
        // keeps it open. Each key shows the message once, which makes two prompts.
        for (LineEditKey key : {LineEditKey::OkButton, LineEditKey::Enter}) {
            const LineEditResult result = session.save(key);
            EXPECT_EQ(result, LineEditResult::NotSaved) << c.message;
            EXPECT_EQ(LineEditSession::closes(result, key), key == LineEditKey::OkButton);
        }
        ASSERT_EQ(prompter.shown().size(), 2);
        EXPECT_EQ(prompter.shown().first().text, QString::fromUtf8(c.message));
        EXPECT_EQ(column(id, "antal"), "1");
        EXPECT_EQ(column(id, "price1"), "10");
    }
}

TEST_F(OrderLinesTest, AQuantityAboveTheFreeUnitsAsksMankoAndNoKeepsTheLine)
{
    const qint64 id = addLine({.vnr = "10-1", .antal = "3"});
    LineEditSession session = open(id);
    // The forecast field holds the units free for the order. A quantity above it asks the shortage
    // question before anything is written.
    session.form().forecast = QStringLiteral("4");
    session.form().quantity = QStringLiteral("5");
    // Answering No keeps the stored quantity and leaves the session open for another save.
    prompter.answer({false});
    EXPECT_EQ(session.save(LineEditKey::OkButton), LineEditResult::NotSaved);
    EXPECT_EQ(column(id, "antal"), "3");
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 1);
    EXPECT_EQ(prompter.shown().first().caption, "MANKO");
    EXPECT_EQ(prompter.shown().first().text, "Der vil opstå manko på denne vare\nÆndre antal alligevel ?");
    EXPECT_TRUE(prompter.shown().first().stopIcon);

    prompter.answer({true});
    EXPECT_EQ(session.save(LineEditKey::Enter), LineEditResult::Saved);
    EXPECT_EQ(column(id, "antal"), "5");

    // Up to the free units, and with an unknown forecast, nothing is asked.
    session.form().quantity = QStringLiteral("4");
    EXPECT_EQ(session.save(LineEditKey::Enter), LineEditResult::Saved);
    session.form().forecast = QStringLiteral("???");
    session.form().quantity = QStringLiteral("40");
    EXPECT_EQ(session.save(LineEditKey::Enter), LineEditResult::Saved);
    // Only the two saves above 4 asked. A quantity equal to the free units and one with an unknown
    // forecast pass without a question.
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 2);
}

TEST_F(OrderLinesTest, ASaleLineTakesWholeUnitsOnly)
{
    // Type 1 is a sale line and needs a whole quantity, while the default type 0 accepts a decimal
    // comma.
    const qint64 sale = addLine({.vnr = "50-1", .antal = "2", .type = "1"});
    LineEditSession session = open(sale);
    session.form().quantity = QStringLiteral("2,5");
    EXPECT_EQ(session.save(LineEditKey::OkButton), LineEditResult::NotSaved);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, "Salgsvarer sælges kun i hele antal");
    EXPECT_EQ(column(sale, "antal"), "2");
    session.form().quantity = QStringLiteral("3");
    EXPECT_EQ(session.save(LineEditKey::OkButton), LineEditResult::Saved);
    EXPECT_EQ(column(sale, "antal"), "3");

    // A rental line may take a part.
    const qint64 rental = addLine({.vnr = "10-1", .antal = "2"});
    LineEditSession other = open(rental);
    other.form().quantity = QStringLiteral("2,5");
    EXPECT_EQ(other.save(LineEditKey::OkButton), LineEditResult::Saved);
    EXPECT_EQ(column(rental, "antal"), "2,5");
}

TEST_F(OrderLinesTest, TheForecastFieldShowsTheUnitsFreeForTheOrder)
{
    setForecastBase(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Stol"), .stock = 9});
    // These forecast figures, the delivery date and the days 5 to 7 set below are what the form's
    // expected free count of 4 is read from.
    db().exec(QStringLiteral("INSERT INTO forcast (vnr, a5, a6, a7) VALUES ('10-1', 8, 6, 9)"));
    entry.dates.delivery = QDate(2030, 1, 6);
    state.forecastFromDay = 5;
    state.forecastToDay = 7;
    const qint64 id = addLine({.vnr = "10-1", .antal = "3"});
    addLine({.vnr = "10-1", .antal = "2"});
    LineEditSession session = open(id);
    EXPECT_EQ(session.form().forecast, "4");

    // 5 is above the 4 free units, so saving asks the shortage question.
    session.form().quantity = QStringLiteral("5");
    prompter.answer({false});
    EXPECT_EQ(session.save(LineEditKey::OkButton), LineEditResult::NotSaved);
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 1);
}

TEST_F(OrderLinesTest, OkRewritesTheExistingTextLinesAndEnterLeavesThem)
{
    const qint64 id = addLine({.vnr = "10-1", .antal = "3"});
    const qint64 orderText = addLine({.vnr = "10-1-a", .antal = "0", .type = "30", .name = "Gammel"});
    // Enter runs first. If OK ran first, the text line would already read "Ny tekst" and the Enter
    // pass could not show that Enter leaves it alone.
    for (LineEditKey key : {LineEditKey::Enter, LineEditKey::OkButton}) {
        LineEditSession session = open(id);
        session.form().orderText = QStringLiteral("Ny tekst");
        session.form().followText = QStringLiteral("Følger med");
        ASSERT_EQ(session.save(key), LineEditResult::Saved);
        EXPECT_EQ(column(orderText, "vnavn"), key == LineEditKey::OkButton ? "Ny tekst" : "Gammel");
    }
    // No follow-text line is made.
    EXPECT_EQ(lineCount(), 2);
}

TEST_F(OrderLinesTest, TypingAReferenceItemsQuantityKeepsIt)
{
    state.referenceTally = {{"90-100", 35}};
    // Opening a reference item sets referenceItemPicked and clears covers on the form even though
    // kuvert is 1.
    const qint64 washing = addLine({.vnr = "90-100", .antal = "35", .type = "3", .kuvert = "1"});
    LineEditSession session = open(washing);
    EXPECT_TRUE(state.referenceItemPicked);
    EXPECT_FALSE(session.form().covers);
    // quantityTyped marks the quantity as the user's own, so the save stores status 1 and the line
    // stops following the tally.
    session.quantityTyped();
    session.form().quantity = QStringLiteral("30");
    ASSERT_EQ(session.save(LineEditKey::OkButton), LineEditResult::Saved);
    EXPECT_EQ(column(washing, "status"), "1");
    EXPECT_EQ(column(washing, "kuvert"), "0");
    // closed() ends the session and clears the picked flag.
    session.closed();
    EXPECT_FALSE(state.referenceItemPicked);

    // Opened and saved without typing, it follows the tally again.
    LineEditSession again = open(washing);
    ASSERT_EQ(again.save(LineEditKey::OkButton), LineEditResult::Saved);
    EXPECT_EQ(column(washing, "status"), "0");
}

TEST_F(OrderLinesTest, ThePackageEditorsModeWritesNothing)
{
    // In the package editor's mode, saving writes nothing, returns PackageMode and closes even on
    // Enter.
    state.orderEditMode = OrderEditMode::NewPackage;
    const qint64 id = addLine({.vnr = "10-1", .antal = "3"});
    LineEditSession session = open(id);
    session.form().quantity = QStringLiteral("9");
    const LineEditResult result = session.save(LineEditKey::Enter);
    EXPECT_EQ(result, LineEditResult::PackageMode);
    EXPECT_TRUE(LineEditSession::closes(result, LineEditKey::Enter));
    EXPECT_EQ(column(id, "antal"), "3");
}

TEST_F(OrderLinesTest, DeleteAnsweredAfbrydChangesNothing)
{
    state.referenceTally = {{"90-100", 3}};
    const qint64 id = addLine({.vnr = "10-1", .antal = "3", .refnr = "90-100"});
    addLine({.vnr = "10-1-a", .antal = "0", .type = "30"});
    // false answers the delete confirmation, whose default button is not OK.
    prompter.answer({false});
    EXPECT_FALSE(lines.deleteLine(id));
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(tally("90-100"), 3);
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Confirmation), 1);
    EXPECT_EQ(prompter.shown().first().caption, "Slet ordrelinje");
    EXPECT_EQ(prompter.shown().first().text, "Vil du slette den valgte ordrelinje?\n");
    EXPECT_FALSE(prompter.shown().first().defaultOk);
}

TEST_F(OrderLinesTest, DeleteTakesTheTextLinesAndTheTally)
{
    state.referenceTally = {{"90-100", 10}};
    const qint64 id = addLine({.vnr = "10-1", .antal = "3", .refnr = "90-100"});
    addLine({.vnr = "10-1-a", .antal = "0", .type = "30"});
    addLine({.vnr = "10-1-B", .antal = "0", .type = "31"});
    // 10-12 shares the characters 10-1 but not the dash after them, so neither it nor its text
    // line may be taken.
    const qint64 other = addLine({.vnr = "10-12", .antal = "1"});
    const qint64 othersText = addLine({.vnr = "10-12-a", .antal = "0", .type = "30"});
    prompter.answer({true});
    EXPECT_TRUE(lines.deleteLine(id));
    EXPECT_EQ(lineCount(), 2);
    EXPECT_NE(column(other, "vnr"), "gone");
    EXPECT_NE(column(othersText, "vnr"), "gone");
    // The tally loses the deleted line's 3: 10 − 3 = 7.
    EXPECT_EQ(tally("90-100"), 7);
}

TEST_F(OrderLinesTest, DeleteIsRefusedInAWebOrder)
{
    state.webOrderOnScreen = true;
    const qint64 id = addLine({.vnr = "10-1", .antal = "3"});
    EXPECT_FALSE(lines.deleteLine(id));
    EXPECT_EQ(lineCount(), 1);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, "Du kan ikke rette i en webordre, før det er en ordre");
}

TEST_F(OrderLinesTest, DeletingAPackageHeadTakesItsOwnMembers)
{
    // Both packages hold 30-1. Deleting head 5 must take only its own glasses (4), its plates and
    // its text line, leaving head 6 and its 6 glasses.
    addPackage("5", {{"30-1", "2"}, {"40-1", "1"}});
    addPackage("6", {{"30-1", "3"}});
    const qint64 head5 = addLine({.vnr = "30-P*5", .antal = "2", .type = "8"});
    const qint64 glasses5 = addLine({.vnr = "30-1", .antal = "4", .type = "19"});
    const qint64 plates5 = addLine({.vnr = "40-1", .antal = "2", .type = "19"});
    addLine({.vnr = "30-P*5-a", .antal = "0", .type = "30"});
    const qint64 head6 = addLine({.vnr = "30-P*6", .antal = "2", .type = "8"});
    const qint64 glasses6 = addLine({.vnr = "30-1", .antal = "6", .type = "19"});

    prompter.answer({true});
    ASSERT_TRUE(lines.deleteLine(head5));
    for (qint64 id : {head5, glasses5, plates5})
        EXPECT_EQ(column(id, "vnr"), "gone");
    EXPECT_EQ(column(head6, "antal"), "2");
    EXPECT_EQ(column(glasses6, "antal"), "6");
    EXPECT_EQ(lineCount(), 2);
}

TEST_F(OrderLinesTest, ChangingAHeadsQuantityRescalesItsMembers)
{
    addPackage("5", {{"30-1", "2"}, {"40-1", "1"}});
    addPackage("6", {{"30-1", "3"}});
    // A member's quantity is the head's quantity times its per-package count, so raising head 5 to
    // 5 gives 5 × 2 = 10 glasses and 5 × 1 = 5 plates.
    const qint64 head5 = addLine({.vnr = "30-P*5", .antal = "2", .type = "8"});
    const qint64 glasses5 = addLine({.vnr = "30-1", .antal = "4", .type = "19"});
    const qint64 plates5 = addLine({.vnr = "40-1", .antal = "2", .type = "19"});
    addLine({.vnr = "30-P*6", .antal = "2", .type = "8"});
    const qint64 glasses6 = addLine({.vnr = "30-1", .antal = "6", .type = "19"});

    LineEditSession session = open(head5);
    session.form().quantity = QStringLiteral("5");
    ASSERT_EQ(session.save(LineEditKey::OkButton), LineEditResult::Saved);
    EXPECT_EQ(column(head5, "antal"), "5");
    EXPECT_EQ(column(glasses5, "antal"), "10");
    EXPECT_EQ(column(plates5, "antal"), "5");
    EXPECT_EQ(column(glasses6, "antal"), "6");
}

TEST_F(OrderLinesTest, RaisingTheCoverCountMovesEveryFollowingLineAndTheTally)
{
    state.referenceTally = {{"90-100", 45}, {"90-200", 20}};
    const qint64 plates = addLine({.vnr = "40-1", .antal = "20", .kuvert = "1", .refnr = "90-100"});
    const qint64 glasses = addLine({.vnr = "30-1", .antal = "20", .kuvert = "1", .refnr = "90-100"});
    const qint64 cutlery = addLine({.vnr = "50-1", .antal = "20", .kuvert = "1", .refnr = "90-200",
                                    .chang = "20"});
    const qint64 tables = addLine({.vnr = "20-1", .antal = "5", .refnr = "90-100"});
    addPackage("7", {{"60-1", "2"}});
    const qint64 head = addLine({.vnr = "60-P*7", .antal = "20", .type = "8", .kuvert = "1"});
    const qint64 member = addLine({.vnr = "60-1", .antal = "40", .type = "19"});

    // A blank count and 20 both return false. 25 returns true after moving every cover line
    // (kuvert 1), including the package head, to 25.
    EXPECT_FALSE(lines.coversChanged(QStringLiteral(" ")));
    EXPECT_FALSE(lines.coversChanged(QStringLiteral("20")));
    EXPECT_TRUE(lines.coversChanged(QStringLiteral("25")));
    for (qint64 id : {plates, glasses, cutlery, head})
        EXPECT_EQ(column(id, "antal"), "25");
    EXPECT_EQ(column(tables, "antal"), "5");
    // The package member follows its cover head: 25 × 2 = 50.
    EXPECT_EQ(column(member, "antal"), "50");
    // Moving the quantity through covers leaves chang as stored.
    EXPECT_EQ(column(cutlery, "chang"), "20");
    // Each cover line moves its tally by 5. 90-100 gains the plates and glasses, 45 + 10 = 55;
    // 90-200 gains the cutlery, 20 + 5 = 25. The tables line has no covers, so it adds nothing.
    EXPECT_EQ(tally("90-100"), 55);
    EXPECT_EQ(tally("90-200"), 25);
}

TEST_F(OrderLinesTest, AFailingStatementRollsTheDeleteBack)
{
    state.referenceTally = {{"90-100", 3}};
    const qint64 id = addLine({.vnr = "10-1", .antal = "3", .refnr = "90-100"});
    addLine({.vnr = "10-1-a", .antal = "0", .type = "30"});
    addLine({.vnr = "10-1-b", .antal = "0", .type = "31"});
    // The trigger refuses to delete any row whose vnr ends in "-b", so removing the follow-text
    // line fails partway through the delete.
    testDb_.runSql(QStringLiteral(
        "DELIMITER //\n"
        "CREATE TRIGGER gemvare_no_follow_text BEFORE DELETE ON gemvare FOR EACH ROW\n"
        "BEGIN IF OLD.vnr LIKE '%-b' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'spærret'; END IF; END//\n"
        "DELIMITER ;\n"));

    prompter.answer({true});
    // runAction reports the failure with one Error prompt. All three lines and the tally of 3
    // being intact shows the whole delete was undone together.
    EXPECT_FALSE(runAction(prompter, [&] { lines.deleteLine(id); }));
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
    EXPECT_EQ(lineCount(), 3);
    EXPECT_EQ(tally("90-100"), 3);
}

TEST_F(OrderLinesTest, AFailingStatementRollsTheEditBack)
{
    state.referenceTally = {{"90-100", 2}};
    // 200 per package makes the member 2 × 200 = 400. Raising the head to 5 needs 1000, which is
    // four characters.
    addPackage("5", {{"30-1", "200"}});
    const qint64 head = addLine({.vnr = "30-P*5", .antal = "2", .type = "8", .refnr = "90-100"});
    const qint64 member = addLine({.vnr = "30-1", .antal = "400", .type = "19"});
    // A member quantity of 1000 no longer fits.
    db().exec(QStringLiteral("ALTER TABLE gemvare MODIFY antal VARCHAR(3)"));

    LineEditSession session = open(head);
    session.form().quantity = QStringLiteral("5");
    // The head's new quantity, the member rescale and the tally move all roll back together.
    EXPECT_FALSE(runAction(prompter, [&] { session.save(LineEditKey::OkButton); }));
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
    EXPECT_EQ(column(head, "antal"), "2");
    EXPECT_EQ(column(member, "antal"), "400");
    EXPECT_EQ(tally("90-100"), 2);
}

} // namespace
