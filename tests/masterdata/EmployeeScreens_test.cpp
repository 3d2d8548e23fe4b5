/*
 * Drives the employee list and editor screens through the RegistersTest window. Rows are seeded in
 * medarb and the list is opened with Command::EmployeeList. A line is opened for editing by
 * double-click, or a new employee is started with Ny. The editor's Gem checks the number and
 * initials, writes by row id, ends the edit mode in AppState and returns to the list. Deleting
 * asks through the prompter by name, and leaving the editor by another command ends its mode, so a
 * later save does nothing.
 */
#include "RegistersTestSupport.h"

#include "masterdata/EmployeeScreens.h"
#include "shell/LabelledField.h"

using namespace vardolin;
using namespace vardolin::test;

namespace {

class EmployeeScreensTest : public RegistersTest {
protected:
    EmployeeScreens& employees() { return module->employees(); }
    EmployeeEditorScreen* editor() { return employees().editor(); }
    QTreeWidget* list() { return employees().list()->list(); }
    // Both text and type go through the editor field found under the given name.
    QString text(const QString& name) { return field(editor(), name)->text(); }
    void type(const QString& name, const QString& text) { field(editor(), name)->setText(text); }
    // Every seeded employee gets the same phone number, which shows in the fourth cell of each
    // list line.
    qint64 addEmployee(const QString& number, const QString& name, const QString& initials, const QString& takeorder)
    {
        return insertRow(db(), QStringLiteral("medarb"),
                                 {{"num", number}, {"navn", name}, {"initi", initials}, {"tlf", "70203040"},
                                  {"takeorder", takeorder}});
    }
    void openFromList(qint64 id)
    {
        window->runCommand(Command::EmployeeList);
        // Finds the list line by row id, so rows with equal number and name can be told apart.
        QTreeWidgetItem* line = lineWithId(list(), id);
        ASSERT_NE(line, nullptr);
        // A double-click on a line opens that row in the editor in Edit mode.
        Q_EMIT list()->itemDoubleClicked(line, 1);
    }
};

TEST_F(EmployeeScreensTest, TheListSaysJaForEmployeesWhoTakeOrders)
{
    addEmployee(QStringLiteral("1"), QStringLiteral("Anne Hansen"), QStringLiteral("AH"), QStringLiteral("1"));
    addEmployee(QStringLiteral("2"), QStringLiteral("Bo Jensen"), QStringLiteral("BJ"), QStringLiteral("0"));
    addEmployee(QStringLiteral("3"), QStringLiteral("Carl Holm"), QStringLiteral("CH"), QString());
    window->runCommand(Command::EmployeeList);
    EXPECT_EQ(window->visibleScreen(), Screen::EmployeeList);
    // takeorder "1" shows as Ja; both "0" and an empty value show as Nej.
    EXPECT_EQ(lineTexts(list()), QStringList({"1|Anne Hansen|AH|70203040|Ja|", "2|Bo Jensen|BJ|70203040|Nej|",
                                              "3|Carl Holm|CH|70203040|Nej|"}));
}

TEST_F(EmployeeScreensTest, SavingAnOpenedEmployeeChangesThatRowOnlyWhenNumbersAndNamesAreShared)
{
    const qint64 first = addEmployee(QStringLiteral("7"), QStringLiteral("Anne Hansen"), QStringLiteral("AH"),
                                     QStringLiteral("1"));
    // Same number, name and initials as the first row, so only the row id can steer the save.
    const qint64 second = addEmployee(QStringLiteral("7"), QStringLiteral("Anne Hansen"), QStringLiteral("AH"),
                                      QStringLiteral("1"));
    openFromList(second);
    EXPECT_EQ(window->visibleScreen(), Screen::EmployeeEditor);
    EXPECT_EQ(state.employeeEditMode, EmployeeEditMode::Edit);
    EXPECT_TRUE(editor()->takesOrdersToggle()->isChecked());
    EXPECT_EQ(editor()->takesOrdersToggle()->text(), "Modtager ordre");
    type(QStringLiteral("Initialer"), QStringLiteral("AHS"));
    // Clicking the toggle unchecks it and switches its text to the not-taking-orders wording.
    editor()->takesOrdersToggle()->click();
    EXPECT_EQ(editor()->takesOrdersToggle()->text(), "Modtager IKKE ordre");

    // After Gem the edit mode is None and the list is shown again, with the changed row as its
    // last line.
    button(editor(), QStringLiteral("Gem"))->click();

    EXPECT_EQ(columnOf(db(), "medarb", "initi", second).toString(), "AHS");
    EXPECT_EQ(columnOf(db(), "medarb", "takeorder", second).toString(), "0");
    EXPECT_EQ(columnOf(db(), "medarb", "initi", first).toString(), "AH");
    EXPECT_EQ(columnOf(db(), "medarb", "takeorder", first).toString(), "1");
    EXPECT_EQ(rowCount(db(), "medarb"), 2);
    EXPECT_EQ(state.employeeEditMode, EmployeeEditMode::None);
    EXPECT_EQ(window->visibleScreen(), Screen::EmployeeList);
    EXPECT_EQ(lineTexts(list()).last(), "7|Anne Hansen|AHS|70203040|Nej|");
}

TEST_F(EmployeeScreensTest, ANewEmployeeNeedsANumberAndInitialsAndKeepsTheToggle)
{
    window->runCommand(Command::EmployeeList);
    // The toggle is set before Ny, and a new employee keeps that state instead of resetting it.
    editor()->takesOrdersToggle()->setChecked(true);
    button(employees().list(), QStringLiteral("Ny"))->click();
    EXPECT_EQ(window->visibleScreen(), Screen::EmployeeEditor);
    EXPECT_EQ(state.employeeEditMode, EmployeeEditMode::New);
    EXPECT_TRUE(editor()->takesOrdersToggle()->isChecked());

    // Nothing typed, then only a number: told, nothing saved, the editor stays.
    button(editor(), QStringLiteral("Gem"))->click();
    // " 12 " counts as a number, but initials of only spaces count as none, so the second Gem
    // reports only the initials.
    type(QStringLiteral("Medarbejdre Nummer"), QStringLiteral(" 12 "));
    type(QStringLiteral("Initialer"), QStringLiteral("  "));
    button(editor(), QStringLiteral("Gem"))->click();
    // Each failed Gem shows one prompt: first the missing number, then the missing initials.
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[0].text, "Der skal være et medarbejdernummer (\"Medarbejdre Nummer\").");
    EXPECT_EQ(prompter.shown()[1].text, "Der skal være initialer (\"Initialer\").");
    EXPECT_EQ(rowCount(db(), "medarb"), 0);
    EXPECT_EQ(window->visibleScreen(), Screen::EmployeeEditor);
    EXPECT_EQ(state.employeeEditMode, EmployeeEditMode::New);

    type(QStringLiteral("Initialer"), QStringLiteral("AH"));
    button(editor(), QStringLiteral("Gem"))->click();
    ASSERT_EQ(rowCount(db(), "medarb"), 1);
    // The untyped navn and ansat come back as empty text, and takeorder is "1" from the kept
    // toggle.
    QSqlQuery row = db().exec(QStringLiteral("SELECT num, navn, initi, ansat, takeorder FROM medarb"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(2).toString(), "AH");
    EXPECT_EQ(row.value(1).toString(), "");
    EXPECT_EQ(row.value(3).toString(), "");
    EXPECT_EQ(row.value(4).toString(), "1");
}

TEST_F(EmployeeScreensTest, LeavingTheEditorEndsItsModeSoALateSaveWritesNothing)
{
    const qint64 opened = addEmployee(QStringLiteral("7"), QStringLiteral("Anne Hansen"), QStringLiteral("AH"),
                                      QStringLiteral("1"));
    openFromList(opened);
    type(QStringLiteral("Navn"), QStringLiteral("Anne Holm"));
    // Switching to another screen resets employeeEditMode, so the direct save() below finds no
    // mode and writes nothing.
    window->runCommand(Command::SupplierList);
    EXPECT_EQ(state.employeeEditMode, EmployeeEditMode::None);
    employees().save();
    EXPECT_EQ(columnOf(db(), "medarb", "navn", opened).toString(), "Anne Hansen");
    EXPECT_EQ(rowCount(db(), "medarb"), 1);
}

TEST_F(EmployeeScreensTest, DeleteAsksByNameAndDeletesTheSelectedRow)
{
    const qint64 first = addEmployee(QStringLiteral("7"), QStringLiteral("Anne Hansen"), QStringLiteral("AH"),
                                     QStringLiteral("1"));
    const qint64 second = addEmployee(QStringLiteral("7"), QStringLiteral("Anne Hansen"), QStringLiteral("AH"),
                                      QStringLiteral("1"));
    window->runCommand(Command::EmployeeList);
    list()->setCurrentItem(lineWithId(list(), second));

    // The scripted prompter answers the confirmation with no, so both rows must remain.
    prompter.answer({false});
    button(employees().list(), QStringLiteral("slet"))->click();
    ASSERT_EQ(prompter.shown().size(), 1);
    // The caption and question name the employee on the selected line.
    EXPECT_EQ(prompter.shown()[0].caption, "SLETTE !!");
    EXPECT_EQ(prompter.shown()[0].text, "Er du sikker på at du vil slette Anne Hansen?");
    EXPECT_EQ(rowCount(db(), "medarb"), 2);

    // Answered yes, only the selected second row goes; the first, with the same name, stays and
    // the list shrinks to one line.
    prompter.answer({true});
    button(employees().list(), QStringLiteral("slet"))->click();
    EXPECT_FALSE(columnOf(db(), "medarb", "ID", second).isValid());
    EXPECT_TRUE(columnOf(db(), "medarb", "ID", first).isValid());
    EXPECT_EQ(list()->topLevelItemCount(), 1);
}

TEST_F(EmployeeScreensTest, DeleteWithNoLineSelectedDoesNothing)
{
    addEmployee(QStringLiteral("7"), QStringLiteral("Anne Hansen"), QStringLiteral("AH"), QStringLiteral("1"));
    window->runCommand(Command::EmployeeList);
    // With no line selected, slet neither asks nor deletes.
    list()->clearSelection();
    button(employees().list(), QStringLiteral("slet"))->click();
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(rowCount(db(), "medarb"), 1);
}

TEST_F(EmployeeScreensTest, EveryFieldTakesNoMoreThanItsColumn)
{
    struct Case {
        const char* label;
        int length;
    };
    // The initials also go into the order's medarb and handellast, 20 wide.
    const Case cases[] = {{"Medarbejdre Nummer", 20}, {"Password", 50}, {"Navn", 150},    {"Initialer", 20},
                          {"Adresse", 150},           {"Post Nr.", 10}, {"Post By.", 100}, {"Telefon Nr.", 30},
                          {"Mobil Nr.", 30},          {"Ansat siden", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // SCOPED_TRACE names the label in any failure, since all ten fields are checked in one
        // test.
        EXPECT_EQ(lengthLimit(field(editor(), QString::fromUtf8(c.label))), c.length);
    }
}

} // namespace
