/*
 * Tests the postage prices register: reading a typed Danish amount and writing one back, adding
 * and saving rows of the postnr table, the panel on the settings screen, and the Ret alle grid.
 * The grid's model writes each edit straight into the database. Rows are found by id throughout,
 * and two rows with the same post code are set up to show that a save touches only the row with
 * the given id. Refusals show up through the scripted prompter, so the tests read the messages
 * from it and check that the table was left as it was.
 */
#include "RegistersTestSupport.h"

#include "masterdata/PostagePrices.h"
#include "masterdata/PostagePricesModel.h"
#include "masterdata/PostagePricesPanel.h"
#include "shell/LabelledField.h"
#include "shell/ScreenStack.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// ---------------------------------------------------------------------------
// A price typed as text

struct PriceCase {
    const char* name;
    const char* typed;
    bool readable;
    // A readable case stores either a number or, for empty or blank text, a null QVariant, which
    // becomes NULL in the price column.
    QVariant stored; // null: NULL
};

// Gives each case its name in failure output instead of a byte dump of the struct.
void PrintTo(const PriceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PriceText : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceText, IsReadAsADanishAmount)
{
    const PriceCase& c = GetParam();
    // No value means the text could not be read at all; a value holding null means no price.
    const std::optional<QVariant> value = postagePriceValue(QString::fromUtf8(c.typed));
    ASSERT_EQ(value.has_value(), c.readable);
    if (!c.readable)
        return;
    // Nullness is compared first: a null QVariant converts to 0.0, so comparing doubles alone
    // would take NULL for a price of zero.
    EXPECT_EQ(value->isNull(), c.stored.isNull());
    if (!c.stored.isNull()) {
        EXPECT_DOUBLE_EQ(value->toDouble(), c.stored.toDouble());
    }
}

// Dots group thousands and the comma marks decimals, so 1.234,50 reads as 1234.5; trailing
// letters, as in 35kr, make the whole text unreadable rather than being cut off.
INSTANTIATE_TEST_SUITE_P(
    Prices, PriceText,
    ::testing::Values(PriceCase{"ThousandsAndDecimalComma", "1.234,50", true, 1234.5},
                      PriceCase{"WholeNumber", "350", true, 350.0},
                      PriceCase{"DecimalComma", "12,5", true, 12.5},
                      PriceCase{"Empty", "", true, QVariant()},
                      PriceCase{"Blanks", "  ", true, QVariant()},
                      PriceCase{"Letters", "abc", false, QVariant()},
                      PriceCase{"NumberThenLetters", "35kr", false, QVariant()}),
    [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

TEST(PostagePriceText, TwoDecimalsWithACommaAndNoneAsZero)
{
    // The list shows a missing price as 0,00 while the field shows it empty; field text has no
    // thousands dot, so 1234.5 shows as 1234,50.
    EXPECT_EQ(postagePriceText(12.5), "12,50");
    EXPECT_EQ(postagePriceText(std::nullopt), "0,00");
    EXPECT_EQ(postagePriceFieldText(std::nullopt), "");
    EXPECT_EQ(postagePriceFieldText(1234.5), "1234,50");
}

// ---------------------------------------------------------------------------
// "Ny Postpris" and the save of an opened line

class PostagePricesTest : public DatabaseTest {
protected:
    qint64 addCode(const QString& code, const QString& town, const QVariant& price)
    {
        // insertRow returns the new row's id, which later checks use to find exactly this row.
        return insertRow(db(), QStringLiteral("postnr"), {{"postnr", code}, {"Byen", town}, {"pris", price}});
    }
};

TEST_F(PostagePricesTest, NewPostCodeChecksInOrderAndTheDuplicateCheckIsExact)
{
    addCode(QStringLiteral("8000"), QStringLiteral("Aarhus C"), 350.0);
    struct Case {
        const char* code;
        const char* town;
        const char* price;
        std::optional<PostageRefusal> refusal;
    };
    // The refusals come in this order: blank code, then blank town, then an existing code, then
    // unreadable text, then a price out of range. The code is trimmed before the duplicate check,
    // so ' 8000 ' matches 8000, and a letter O makes 82OO unreadable.
    const Case cases[] = {
        {"  ", "Aarhus", "350", PostageRefusal::NoPostCode},
        {"8200", " ", "350", PostageRefusal::NoTown},
        {"8000", "Aarhus C", "350", PostageRefusal::PostCodeExists},
        {" 8000 ", "Aarhus C", "350", PostageRefusal::PostCodeExists},
        {"8200", "Aarhus N", "tre hundrede", PostageRefusal::BadEntry},
        {"82OO", "Aarhus N", "350", PostageRefusal::BadEntry},
        {"8200", "Aarhus N", "99999999999999999999", PostageRefusal::BadPrice},
        {"8200", "Aarhus N", "-5", PostageRefusal::BadPrice},
        {"8200", "Aarhus N", "-0", PostageRefusal::BadPrice},
        // A code that begins another, or that another begins, is a code of its own.
        {"800", "Aarhus", "350", std::nullopt},
        {"80001", "Aarhus", "", std::nullopt},
    };
    // Rows are counted before and after each case: a refusal must add none and an accepted code
    // exactly one, stored trimmed under the returned id.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const int before = rowCount(db(), "postnr");
        qint64 id = 0;
        const std::optional<PostageRefusal> refusal = addPostagePrice(
            db(), {QString::fromUtf8(c.code), QString::fromUtf8(c.town), QString::fromUtf8(c.price)}, &id);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(rowCount(db(), "postnr"), before + (c.refusal ? 0 : 1));
        if (!c.refusal) {
            EXPECT_EQ(columnOf(db(), "postnr", "postnr", id).toString(), QString::fromUtf8(c.code).trimmed());
        }
    }
    // An empty price on a new code is stored as NULL, not as zero.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT pris FROM postnr WHERE postnr = '80001'")).isNull());
}

TEST_F(PostagePricesTest, ASavedPriceIsStoredAsANumberInTheRowWithItsId)
{
    // Two rows with one post code, as an old database may hold them.
    const qint64 first = addCode(QStringLiteral("5000"), QStringLiteral("Odense C"), 300.0);
    const qint64 second = addCode(QStringLiteral("5000"), QStringLiteral("Odense C"), 300.0);
    // Both rows share 5000, so only the id passed picks the row; the first row must keep its town
    // and price.
    EXPECT_EQ(savePostagePrice(db(), second, {QStringLiteral("5000"), QStringLiteral("Odense"), QStringLiteral("1.234,50")}),
              std::nullopt);
    EXPECT_DOUBLE_EQ(columnOf(db(), "postnr", "pris", second).toDouble(), 1234.5);
    EXPECT_EQ(columnOf(db(), "postnr", "Byen", second).toString(), "Odense");
    EXPECT_DOUBLE_EQ(columnOf(db(), "postnr", "pris", first).toDouble(), 300.0);
    EXPECT_EQ(columnOf(db(), "postnr", "Byen", first).toString(), "Odense C");

    // An empty price text clears the stored price to NULL.
    EXPECT_EQ(savePostagePrice(db(), second, {QStringLiteral("5000"), QStringLiteral("Odense"), QString()}),
              std::nullopt);
    EXPECT_TRUE(columnOf(db(), "postnr", "pris", second).isNull());
}

// ---------------------------------------------------------------------------
// The panel of the settings screen

class PostagePricesPanelTest : public RegistersTest {
protected:
    PostagePricesPanel* panel() { return module->postagePrices(); }
    qint64 addCode(const QString& code, const QString& town, const QVariant& price)
    {
        return insertRow(db(), QStringLiteral("postnr"), {{"postnr", code}, {"Byen", town}, {"pris", price}});
    }
    void openLine(qint64 id)
    {
        QTreeWidgetItem* line = lineWithId(panel()->list(), id);
        ASSERT_NE(line, nullptr);
        // Emitting the signal opens the line as a double click on column 1 would, without the tree
        // being on screen.
        Q_EMIT panel()->list()->itemDoubleClicked(line, 1);
    }
};

TEST_F(PostagePricesPanelTest, TheSettingsScreenIsMadeOnceWhenFirstShownWithWhatGoesAboveThePrices)
{
    int made = 0;
    // The step gets the built screen; here it inserts a label at the top of the screen's body
    // layout, which is cast to a QVBoxLayout.
    module->setSettingsScreenMadeStep([&](ScreenPanel& screen) {
        ++made;
        auto* above = new QLabel(QStringLiteral("Indstillinger"));
        above->setObjectName(QStringLiteral("above"));
        qobject_cast<QVBoxLayout*>(screen.body()->layout())->insertWidget(0, above);
    });
    // Setting the step builds nothing; only the first ProgramSettings command makes the screen and
    // runs the step.
    EXPECT_EQ(made, 0);
    ASSERT_TRUE(window->runCommand(Command::ProgramSettings));
    EXPECT_EQ(window->visibleScreen(), Screen::ProgramSettings);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(window->screenWidget(Screen::ProgramSettings), module->settingsScreen());
    EXPECT_NE(module->settingsScreen()->findChild<QLabel*>(QStringLiteral("above")), nullptr);
    EXPECT_NE(module->settingsScreen()->findChild<PostagePricesPanel*>(), nullptr);

    // Shown again, and a step set once it is made, run on the screen there is.
    window->hideAllPanels();
    // Showing the screen again makes nothing new, so the count stays at 1. A step set after the
    // screen exists runs at once on that screen, which gives 2.
    ASSERT_TRUE(window->runCommand(Command::ProgramSettings));
    module->setSettingsScreenMadeStep([&](ScreenPanel&) { ++made; });
    EXPECT_EQ(made, 2);
}

TEST_F(PostagePricesPanelTest, TheSettingsScreenListsTheCodesWithTwoDecimals)
{
    addCode(QStringLiteral("8200"), QStringLiteral("Aarhus N"), 12.5);
    addCode(QStringLiteral("8000"), QStringLiteral("Aarhus C"), QVariant());
    window->runCommand(Command::ProgramSettings);
    EXPECT_EQ(window->visibleScreen(), Screen::ProgramSettings);
    // Lines come in post code order with two decimals, and the NULL price shows as 0,00.
    EXPECT_EQ(lineTexts(panel()->list()), QStringList({"8000|Aarhus C|0,00", "8200|Aarhus N|12,50"}));
    // With no line open, Save is disabled while New and Ret alle are enabled.
    EXPECT_FALSE(panel()->saveButton()->isEnabled());
    EXPECT_TRUE(panel()->newButton()->isEnabled());
    EXPECT_TRUE(panel()->editAllButton()->isEnabled());
    // The Save label is taken from the text table by id.
    EXPECT_EQ(panel()->saveButton()->text(), texts.textById(104));
}

TEST_F(PostagePricesPanelTest, AnOpenedLineIsSavedByIdWithItsPriceParsed)
{
    const qint64 first = addCode(QStringLiteral("5000"), QStringLiteral("Odense C"), 300.0);
    const qint64 second = addCode(QStringLiteral("5000"), QStringLiteral("Odense C"), 300.0);
    window->runCommand(Command::ProgramSettings);
    // Opening a line fills the fields, enables Save and disables New and Ret alle until the save
    // ends the edit.
    openLine(second);
    EXPECT_EQ(panel()->priceField()->text(), "300,00");
    EXPECT_TRUE(panel()->saveButton()->isEnabled());
    EXPECT_FALSE(panel()->newButton()->isEnabled());
    EXPECT_FALSE(panel()->editAllButton()->isEnabled());

    panel()->priceField()->setText(QStringLiteral("12,5"));
    panel()->saveButton()->click();

    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_DOUBLE_EQ(columnOf(db(), "postnr", "pris", second).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(columnOf(db(), "postnr", "pris", first).toDouble(), 300.0);
    // Column 3 of the saved line shows the new price; after a good save the fields are emptied and
    // the buttons return to their idle state.
    EXPECT_EQ(lineWithId(panel()->list(), second)->text(3), "12,50");
    EXPECT_EQ(panel()->postCodeField()->text(), QString());
    EXPECT_FALSE(panel()->saveButton()->isEnabled());
    EXPECT_TRUE(panel()->newButton()->isEnabled());
}

TEST_F(PostagePricesPanelTest, LettersForAPriceAreRefusedAndNothingIsStored)
{
    const qint64 odense = addCode(QStringLiteral("5000"), QStringLiteral("Odense C"), 300.0);
    window->runCommand(Command::ProgramSettings);
    openLine(odense);
    panel()->priceField()->setText(QStringLiteral("gratis"));
    panel()->saveButton()->click();
    // A bad price gives one message and leaves both the stored price and the open line as they
    // were, so the text can be corrected.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, "Forkert indtastning");
    EXPECT_DOUBLE_EQ(columnOf(db(), "postnr", "pris", odense).toDouble(), 300.0);
    // The line stays open for a correction.
    EXPECT_TRUE(panel()->saveButton()->isEnabled());
    EXPECT_EQ(panel()->priceField()->text(), "gratis");

    // Reopening refills the fields, and saving them unchanged closes the line. New with a bad
    // price is then refused too, and the table keeps its single row.
    prompter.clear();
    openLine(odense);
    panel()->saveButton()->click();
    panel()->postCodeField()->setText(QStringLiteral("8000"));
    panel()->townField()->setText(QStringLiteral("Aarhus C"));
    panel()->priceField()->setText(QStringLiteral("gratis"));
    panel()->newButton()->click();
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, "Forkert indtastning");
    EXPECT_EQ(rowCount(db(), "postnr"), 1);
}

TEST_F(PostagePricesPanelTest, SavingWithAnEmptyPostCodeDoesNothing)
{
    const qint64 odense = addCode(QStringLiteral("5000"), QStringLiteral("Odense C"), 300.0);
    window->runCommand(Command::ProgramSettings);
    openLine(odense);
    // A blank post code makes Save do nothing: no message, no write, and the line stays open.
    panel()->postCodeField()->setText(QStringLiteral("  "));
    panel()->saveButton()->click();
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(columnOf(db(), "postnr", "postnr", odense).toString(), "5000");
    EXPECT_TRUE(panel()->saveButton()->isEnabled());
}

TEST_F(PostagePricesPanelTest, NewPostCodeShowsItsRefusalsAndAddsTheCode)
{
    addCode(QStringLiteral("8000"), QStringLiteral("Aarhus C"), 350.0);
    window->runCommand(Command::ProgramSettings);
    struct Case {
        const char* code;
        const char* town;
        const char* message;
    };
    // New shows one message for each refusal: no code, no town, then an existing code.
    const Case cases[] = {
        {"", "Aarhus", "Ingen Post Nr indtastet"},
        {"8200", "", "Ingen By indtastet"},
        {"8000", "Aarhus C", "postnr findes i tabellen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompter.clear();
        panel()->postCodeField()->setText(QString::fromUtf8(c.code));
        panel()->townField()->setText(QString::fromUtf8(c.town));
        panel()->priceField()->setText(QStringLiteral("350"));
        panel()->newButton()->click();
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(rowCount(db(), "postnr"), 1);

    prompter.clear();
    // 800 is not taken as matching 8000, so it is added, with its price read from 1.234,50, and
    // the fields are emptied afterwards.
    panel()->postCodeField()->setText(QStringLiteral("800"));
    panel()->townField()->setText(QStringLiteral("Aarhus"));
    panel()->priceField()->setText(QStringLiteral("1.234,50"));
    panel()->newButton()->click();
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT pris FROM postnr WHERE postnr = '800'")).toDouble(), 1234.5);
    EXPECT_EQ(panel()->postCodeField()->text(), QString());
    EXPECT_EQ(panel()->priceField()->text(), QString());
}

TEST_F(PostagePricesPanelTest, FieldsTakeNoMoreThanTheirColumns)
{
    // lengthLimit reads each field's maximum length, which must fit the postnr and Byen columns:
    // 10 and 100 characters.
    EXPECT_EQ(lengthLimit(panel()->postCodeField()), 10);
    EXPECT_EQ(lengthLimit(panel()->townField()), 100);
    EXPECT_EQ(panel()->postCodeField()->accessibleName(), "Postnr.");
    EXPECT_EQ(panel()->townField()->accessibleName(), "Post navn");
    EXPECT_EQ(panel()->priceField()->accessibleName(), "Post Pris");
}

// ---------------------------------------------------------------------------
// "Ret alle"

class EditAllTest : public PostagePricesPanelTest {
protected:
    // Clicks Ret alle, so each call shows the grid, and returns the grid's model.
    PostagePricesModel* model()
    {
        panel()->editAllButton()->click();
        return panel()->editAllDialog()->model();
    }
    QModelIndex cell(PostagePricesModel* m, qint64 id, int column)
    {
        // The row is picked by its stored id rather than its post code, which two rows can share.
        for (int row = 0; row < m->rowCount(); ++row) {
            if (m->rows()[row].id == id)
                return m->index(row, column);
        }
        // A missing id fails the test, and an invalid index is returned.
        ADD_FAILURE() << "no row " << id;
        return {};
    }
};

TEST_F(EditAllTest, EachChangeIsWrittenIntoItsRowByIdWithPricesParsed)
{
    const qint64 first = addCode(QStringLiteral("5000"), QStringLiteral("Odense C"), 300.0);
    const qint64 second = addCode(QStringLiteral("5000"), QStringLiteral("Odense C"), 300.0);
    window->runCommand(Command::ProgramSettings);
    PostagePricesModel* m = model();
    EXPECT_TRUE(panel()->editAllDialog()->isVisible());
    // The grid is not modal, so the panel stays usable while it is open.
    EXPECT_FALSE(panel()->editAllDialog()->isModal());

    // Each successful setData writes into the database at once, with no separate save step.
    EXPECT_TRUE(m->setData(cell(m, second, PostagePricesModel::PriceColumn), QStringLiteral("1.234,50")));
    EXPECT_TRUE(m->setData(cell(m, second, PostagePricesModel::TownColumn), QStringLiteral("Odense")));
    EXPECT_DOUBLE_EQ(columnOf(db(), "postnr", "pris", second).toDouble(), 1234.5);
    EXPECT_EQ(columnOf(db(), "postnr", "Byen", second).toString(), "Odense");
    EXPECT_DOUBLE_EQ(columnOf(db(), "postnr", "pris", first).toDouble(), 300.0);
    EXPECT_EQ(columnOf(db(), "postnr", "Byen", first).toString(), "Odense C");
    // The cell then shows the price as field text: two decimals and no thousands dot.
    EXPECT_EQ(cell(m, second, PostagePricesModel::PriceColumn).data().toString(), "1234,50");

    EXPECT_TRUE(m->setData(cell(m, first, PostagePricesModel::PriceColumn), QStringLiteral("350")));
    EXPECT_DOUBLE_EQ(columnOf(db(), "postnr", "pris", first).toDouble(), 350.0);
    EXPECT_TRUE(m->setData(cell(m, first, PostagePricesModel::PriceColumn), QString()));
    EXPECT_TRUE(columnOf(db(), "postnr", "pris", first).isNull());
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(EditAllTest, WhatCannotBeReadIsRefusedAndNothingIsWritten)
{
    const qint64 odense = addCode(QStringLiteral("5000"), QStringLiteral("Odense C"), 300.0);
    window->runCommand(Command::ProgramSettings);
    PostagePricesModel* m = model();
    struct Case {
        int column;
        const char* typed;
        const char* message;
    };
    // Prices above 9.999.999,99 or below zero get a message naming the allowed range and the typed
    // text, and -0 gets its own message. A letter O in a post code and a blank code are refused as
    // they are in New.
    const Case cases[] = {
        {PostagePricesModel::PriceColumn, "gratis", "Forkert indtastning"},
        {PostagePricesModel::PriceColumn, "10000000",
         "\"Pris\" skal være et beløb fra 0,00 til 9.999.999,99: \"10000000\" kan ikke bruges."},
        {PostagePricesModel::PriceColumn, "-5", "\"Pris\" skal være et beløb fra 0,00 til 9.999.999,99: \"-5\" kan ikke bruges."},
        {PostagePricesModel::PriceColumn, "-0", "\"Pris\" kan ikke være minus nul: skriv 0."},
        {PostagePricesModel::PostCodeColumn, "50OO", "Forkert indtastning"},
        {PostagePricesModel::PostCodeColumn, " ", "Ingen Post Nr indtastet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.clear();
        // Each refusal makes setData return false and shows exactly one message; the row's values
        // are checked once after all cases.
        EXPECT_FALSE(m->setData(cell(m, odense, c.column), QString::fromUtf8(c.typed)));
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(columnOf(db(), "postnr", "postnr", odense).toString(), "5000");
    EXPECT_DOUBLE_EQ(columnOf(db(), "postnr", "pris", odense).toDouble(), 300.0);
}

TEST_F(EditAllTest, ThePanelListShowsTheChangesWhenTheGridIsClosed)
{
    const qint64 odense = addCode(QStringLiteral("5000"), QStringLiteral("Odense C"), 300.0);
    window->runCommand(Command::ProgramSettings);
    PostagePricesModel* m = model();
    EXPECT_TRUE(m->setData(cell(m, odense, PostagePricesModel::PriceColumn), QStringLiteral("12,5")));
    // Closing the grid brings the panel list up to date with the edited price.
    panel()->editAllDialog()->close();
    EXPECT_EQ(lineTexts(panel()->list()), QStringList({"5000|Odense C|12,50"}));
}

} // namespace
