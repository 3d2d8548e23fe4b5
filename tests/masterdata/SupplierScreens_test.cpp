/*
 * Drives the supplier list and editor screens through the main window and checks what ends up in
 * table lev of the test database. The fixture helpers open screens by command and find editor
 * inputs by their label text. They open a supplier by emitting the list's double-click signal for
 * the line holding its ID. Whether a save updates the opened row or inserts a new one follows
 * state.editingExistingSupplier. prompter records every message shown and supplies scripted
 * answers to questions.
 */
#include "RegistersTestSupport.h"

#include "masterdata/SupplierScreens.h"
#include "shell/LabelledField.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QToolTip>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class SupplierScreensTest : public RegistersTest {
protected:
    SupplierScreens& suppliers() { return module->suppliers(); }
    QWidget* editor() { return suppliers().editor(); }
    // The name passed to field() is the visible label, such as "Lev Nr.", not the database column.
    QString text(const QString& name) { return field(editor(), name)->text(); }
    // setText fills the field directly, past key handling; the length test further down sends key
    // events when typing itself is under test.
    void type(const QString& name, const QString& text) { field(editor(), name)->setText(text); }
    void openFromList(qint64 id)
    {
        // The list is opened by its command before searching, so it shows rows the test has just
        // inserted.
        window->runCommand(Command::SupplierList);
        QTreeWidgetItem* line = lineWithId(suppliers().list()->list(), id);
        ASSERT_NE(line, nullptr);
        // The signal is emitted directly for column 1 instead of simulating a mouse double-click.
        Q_EMIT suppliers().list()->list()->itemDoubleClicked(line, 1);
    }
    qint64 addSupplier(const QString& number, const QString& name)
    {
        // Every supplier gets the same address, so the list test can predict each line as
        // number|name|Havnevej 1; the returned value is the new row's ID.
        return insertRow(db(), QStringLiteral("lev"),
                                 {{"levnr", number}, {"navn", name}, {"Adresse", "Havnevej 1"}});
    }
};

TEST_F(SupplierScreensTest, TheListShowsNumberNameAndAddressOfEverySupplier)
{
    addSupplier(QStringLiteral("10"), QStringLiteral("Telte A/S"));
    addSupplier(QStringLiteral("20"), QStringLiteral("Glas og Stel"));
    window->runCommand(Command::SupplierList);
    EXPECT_EQ(window->visibleScreen(), Screen::SupplierList);
    EXPECT_EQ(lineTexts(suppliers().list()->list()),
              QStringList({"10|Telte A/S|Havnevej 1", "20|Glas og Stel|Havnevej 1"}));
}

// Both rows share number and name, so the save can leave the first untouched only by updating the
// opened row through its ID.
TEST_F(SupplierScreensTest, SavingAnOpenedSupplierChangesThatRowOnlyWhenNumbersAndNamesAreShared)
{
    const qint64 first = addSupplier(QStringLiteral("10"), QStringLiteral("Telte A/S"));
    const qint64 second = addSupplier(QStringLiteral("10"), QStringLiteral("Telte A/S"));
    openFromList(second);
    EXPECT_EQ(window->visibleScreen(), Screen::SupplierEditor);
    EXPECT_TRUE(state.editingExistingSupplier);
    EXPECT_EQ(text("Lev Nr."), "10");
    type(QStringLiteral("Navn"), QStringLiteral("Telte Syd A/S"));
    type(QStringLiteral("Telefon"), QStringLiteral("86123456"));

    button(editor(), QStringLiteral("Gem"))->click();

    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(columnOf(db(), "lev", "navn", second).toString(), "Telte Syd A/S");
    EXPECT_EQ(columnOf(db(), "lev", "tlf", second).toString(), "86123456");
    EXPECT_EQ(columnOf(db(), "lev", "navn", first).toString(), "Telte A/S");
    EXPECT_EQ(rowCount(db(), "lev"), 2);
    // The edit is over: an empty editor for a new supplier.
    EXPECT_FALSE(state.editingExistingSupplier);
    EXPECT_EQ(window->visibleScreen(), Screen::SupplierEditor);
    EXPECT_EQ(text("Navn"), QString());
}

TEST_F(SupplierScreensTest, ANewSupplierIsAddedWithTheNumberTrimmed)
{
    // NewSupplier starts the editor in add mode, so the save below inserts rather than updates.
    window->runCommand(Command::NewSupplier);
    EXPECT_FALSE(state.editingExistingSupplier);
    type(QStringLiteral("Lev Nr."), QStringLiteral(" 30 "));
    type(QStringLiteral("Navn"), QStringLiteral("Borde ApS"));
    type(QStringLiteral("E-mail"), QStringLiteral("salg@borde.dk"));
    button(editor(), QStringLiteral("Gem"))->click();
    ASSERT_EQ(rowCount(db(), "lev"), 1);
    QSqlQuery row = db().exec(QStringLiteral("SELECT levnr, navn, email, fax FROM lev"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "30");
    EXPECT_EQ(row.value(1).toString(), "Borde ApS");
    EXPECT_EQ(row.value(2).toString(), "salg@borde.dk");
    EXPECT_EQ(row.value(3).toString(), "");
    // After a successful insert the editor is emptied for the next supplier.
    EXPECT_EQ(text("Lev Nr."), QString());
}

TEST_F(SupplierScreensTest, ASupplierNeedsANumberAndAName)
{
    struct Case {
        const char* number;
        const char* name;
        QString message;
    };
    // A number of only blanks is refused, so the number is trimmed before it is checked; one
    // expected text comes from the program's text table by ID.
    const Case cases[] = {
        {"   ", "Borde ApS", texts.textById(273)},
        {"30", "", QStringLiteral("Der skal være et Leverandør navn")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // prompter keeps every prompt shown, so it is cleared for each case and the size check
        // counts only this save's message.
        prompter.clear();
        window->runCommand(Command::NewSupplier);
        type(QStringLiteral("Lev Nr."), QString::fromUtf8(c.number));
        type(QStringLiteral("Navn"), QString::fromUtf8(c.name));
        button(editor(), QStringLiteral("Gem"))->click();
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, c.message);
        EXPECT_EQ(rowCount(db(), "lev"), 0);
        // A refused save leaves the typed name in place so the entry can be corrected.
        EXPECT_EQ(text("Navn"), QString::fromUtf8(c.name));
    }
}

TEST_F(SupplierScreensTest, CancelAnsweredNoEndsTheEditSoTheNextSaveAddsASupplier)
{
    const qint64 opened = addSupplier(QStringLiteral("10"), QStringLiteral("Telte A/S"));
    openFromList(opened);
    type(QStringLiteral("Navn"), QStringLiteral("Telte Nord"));
    // The queued answer false goes to the cancel question: the edit ends, yet the typed text stays
    // in the fields.
    prompter.answer({false});
    button(editor(), QStringLiteral("Anullere"))->click();
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].caption, texts.textById(154));
    EXPECT_EQ(prompter.shown()[0].text, texts.textById(1099));
    EXPECT_FALSE(state.editingExistingSupplier);
    EXPECT_EQ(text("Navn"), "Telte Nord");

    // With the edit ended, the save inserts a second supplier and the opened row keeps its name.
    button(editor(), QStringLiteral("Gem"))->click();
    EXPECT_EQ(rowCount(db(), "lev"), 2);
    EXPECT_EQ(columnOf(db(), "lev", "navn", opened).toString(), "Telte A/S");
}

TEST_F(SupplierScreensTest, CancelAnsweredYesEmptiesTheFields)
{
    window->runCommand(Command::NewSupplier);
    type(QStringLiteral("Navn"), QStringLiteral("Telte Nord"));
    // Answering true to the same question empties the fields; cancelling writes nothing to lev.
    prompter.answer({true});
    button(editor(), QStringLiteral("Anullere"))->click();
    EXPECT_EQ(text("Navn"), QString());
    EXPECT_EQ(rowCount(db(), "lev"), 0);
}

TEST_F(SupplierScreensTest, EveryFieldTakesNoMoreThanItsColumn)
{
    struct Case {
        const char* label;
        const char* column;
    };
    const Case cases[] = {{"Lev Nr.", "levnr"}, {"Telefon", "tlf"},    {"Fax", "fax"},     {"E-mail", "email"},
                          {"Mobil", "mobil"},   {"Navn", "navn"},      {"c/o", "co"},      {"Adresse", "Adresse"},
                          {"Post Nr.", "postnr"}, {"By", "postby"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The width comes from the server's schema for lev in the current database, so the editor
        // limits are held to the table definition rather than to numbers written into the test.
        const int width = db().scalar(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                                                     "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'lev' "
                                                     "AND COLUMN_NAME = ?"),
                                      {QString::fromUtf8(c.column)})
                              .toInt();
        EXPECT_EQ(lengthLimit(field(editor(), QString::fromUtf8(c.label))), width);
    }
}

// A text longer than its column, typed or pasted, is refused whole with a
// Danish word naming the field and its limit: nothing is cut unseen.
TEST_F(SupplierScreensTest, ATextLongerThanItsColumnIsRefusedWholeAndSaidWhy)
{
    window->runCommand(Command::NewSupplier);
    QLineEdit* name = field(editor(), QStringLiteral("Navn"));
    const int width = lengthLimit(name);
    ASSERT_GT(width, 5);
    const QString fits(width, QLatin1Char('a'));

    // Each character is sent as a key press event, so it passes through the widget's own input
    // handling and any length check hooked to it, which setText would bypass.
    const auto typeKeys = [name](const QString& keys) {
        for (const QChar key : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QCoreApplication::sendEvent(name, &press);
        }
    };
    typeKeys(fits);
    EXPECT_EQ(name->text(), fits);
    // With the field full, one more key is dropped, and the tooltip read back through
    // QToolTip::text carries the field label and the width.
    typeKeys(QStringLiteral("b"));
    EXPECT_EQ(name->text(), fits);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("\"Navn\" må højst være %1 tegn.").arg(width));

    name->clear();
    // A paste seven characters too long leaves the cleared field empty rather than cut to width,
    // while a paste of exactly width characters is accepted.
    QGuiApplication::clipboard()->setText(QString(width + 7, QLatin1Char('x')));
    name->paste();
    EXPECT_EQ(name->text(), QString());
    QGuiApplication::clipboard()->setText(QString(width, QLatin1Char('x')));
    name->paste();
    EXPECT_EQ(name->text(), QString(width, QLatin1Char('x')));
}

} // namespace
