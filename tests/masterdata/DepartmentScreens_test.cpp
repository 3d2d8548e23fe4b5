/*
 * Exercises the department register in two parts. refillDepartmentBox is checked on its own
 * against bare combo boxes. The departments screen is then driven through the RegistersTest
 * fixture's window and module. The screen tests seed rows in afdelinger directly, open the screen
 * with Command::Departments, type into its named fields and press its buttons. They then read back
 * both the database and the grid. Combo boxes registered with addDepartmentBox and steps added
 * with addDepartmentsChangedStep are expected to follow a save on the screen.
 */
#include "RegistersTestSupport.h"

#include "masterdata/DepartmentScreens.h"
#include "orders/WidgetTestSupport.h"
#include "shell/LabelledField.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// ---------------------------------------------------------------------------
// A department box refilled

struct RefillCase {
    // Each case gives the box's items and chosen text before a refill, the list passed to
    // refillDepartmentBox, and the index and text expected after it; for example, Øst chosen at
    // index 1 in {Vest, Øst} must end at index 2 once Nord stands in front of it.
    const char* name;
    bool editable;
    QStringList before;
    const char* chosen;
    QStringList after;
    int index;      // where the choice stands afterwards; -1: not in the list
    const char* text; // what the box shows afterwards
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const RefillCase& c, std::ostream* os)
{
    *os << c.name;
}

class DepartmentBoxRefill : public ::testing::TestWithParam<RefillCase> {};

TEST_P(DepartmentBoxRefill, KeepsTheChoiceByName)
{
    const RefillCase& c = GetParam();
    QComboBox box;
    box.setEditable(c.editable);
    box.addItems(c.before);
    // An empty chosen name is not in the list, so indexOf gives -1 and the box starts with no
    // selection, which is what NoChoiceStaysNone needs.
    box.setCurrentIndex(int(c.before.indexOf(QString::fromUtf8(c.chosen))));
    int changes = 0;
    // Connected only after the box is set up, so the count sees only signals sent during the
    // refill itself.
    QObject::connect(&box, &QComboBox::currentIndexChanged, &box, [&] { ++changes; });

    refillDepartmentBox(&box, c.after);

    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    EXPECT_EQ(items, c.after);
    EXPECT_EQ(box.currentIndex(), c.index);
    EXPECT_EQ(box.currentText(), QString::fromUtf8(c.text));
    // Refilling is not a choice of the user's.
    EXPECT_EQ(changes, 0);
}

// The last argument names each instantiation after the case's name field, so those names must stay
// valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Boxes, DepartmentBoxRefill,
    ::testing::Values(
        RefillCase{"ChoiceMovesWithItsName", false, {"Vest", "Øst"}, "Øst", {"Nord", "Vest", "Øst"}, 2, "Øst"},
        RefillCase{"NewDepartmentLast", false, {"Vest", "Øst"}, "Vest", {"Vest", "Øst", "Syd"}, 0, "Vest"},
        RefillCase{"NoChoiceStaysNone", false, {"Vest"}, "", {"Vest", "Syd"}, -1, ""},
        RefillCase{"EditableKeepsAGoneName", true, {"Vest", "Øst"}, "Øst", {"Vest", "Syd"}, -1, "Øst"}),
    [](const ::testing::TestParamInfo<RefillCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The departments screen

class DepartmentScreensTest : public RegistersTest {
protected:
    DepartmentsScreen* screen() { return module->departments().screen(); }
    QPlainTextEdit* pickUpText()
    {
        return byName<QPlainTextEdit>(screen(), QStringLiteral("Afhenter tekst"));
    }
    qint64 addDepartment(const QString& name, const QString& pickUp)
    {
        // Writes the row straight into afdelinger, bypassing the screen, and returns the new row's
        // id.
        return insertRow(db(), QStringLiteral("afdelinger"), {{"afdeling", name}, {"afhent", pickUp}});
    }
    // Collects column 0 of every grid row; each of those cells must hold an item or item() gives
    // null.
    QStringList gridNames()
    {
        QStringList names;
        for (int row = 0; row < screen()->grid()->rowCount(); ++row)
            names << screen()->grid()->item(row, 0)->text();
        return names;
    }
};

TEST_F(DepartmentScreensTest, ANewDepartmentIsStoredAndEveryBoxRefilledInIdOrder)
{
    addDepartment(QStringLiteral("Vest"), QString());
    addDepartment(QStringLiteral("Øst"), QString());
    QComboBox box;
    box.addItems({QStringLiteral("Vest"), QStringLiteral("Øst")});
    box.setCurrentIndex(1);
    // The box is registered while Øst is chosen, so the save below must append Centrum without
    // moving that choice.
    module->addDepartmentBox(&box);
    int ownRefills = 0;
    // Counts how often the module runs its own changed steps; one save must run it exactly once.
    module->addDepartmentsChangedStep([&] { ++ownRefills; });

    window->runCommand(Command::Departments);
    EXPECT_EQ(window->visibleScreen(), Screen::Departments);
    EXPECT_EQ(gridNames(), QStringList({"Vest", "Øst"}));
    field(screen(), QStringLiteral("Afdeling"))->setText(QStringLiteral("Centrum"));
    pickUpText()->setPlainText(QStringLiteral("Afhentes i lageret\nIndgang fra gården"));
    // The save must store the typed name and multi-line pick-up text, reload the grid in id order,
    // refill the registered box and empty both inputs, as the checks below expect.
    button(screen(), QStringLiteral("Gem"))->click();

    EXPECT_EQ(db().scalar(QStringLiteral("SELECT afhent FROM afdelinger WHERE afdeling = 'Centrum'")).toString(),
              "Afhentes i lageret\nIndgang fra gården");
    EXPECT_EQ(gridNames(), QStringList({"Vest", "Øst", "Centrum"}));
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(2), "Centrum");
    EXPECT_EQ(box.currentText(), "Øst");
    EXPECT_EQ(ownRefills, 1);
    EXPECT_EQ(field(screen(), QStringLiteral("Afdeling"))->text(), QString());
    EXPECT_EQ(pickUpText()->toPlainText(), QString());
}

TEST_F(DepartmentScreensTest, AnEmptyNameIsStoredToo)
{
    // Nothing is typed, yet the screen is expected to store a row and show no prompt.
    window->runCommand(Command::Departments);
    button(screen(), QStringLiteral("Gem"))->click();
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(rowCount(db(), "afdelinger"), 1);
}

TEST_F(DepartmentScreensTest, EditChangesOnlyThePickUpTextOfTheChosenRow)
{
    const qint64 first = addDepartment(QStringLiteral("Vest"), QStringLiteral("Gammel"));
    // Two rows with the same name and text, so the edit can reach the second one only by its id;
    // grid row 1 is that second row because the grid lists rows in id order.
    const qint64 second = addDepartment(QStringLiteral("Vest"), QStringLiteral("Gammel"));
    window->runCommand(Command::Departments);
    screen()->grid()->setCurrentCell(1, 0);
    // The handler must be queued before Ret is clicked, because the dialog runs modally inside
    // that click.
    onNextModal([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), "Ret Afdeling");
        auto* name = byName<QLineEdit>(modal, QStringLiteral("Afdeling"));
        ASSERT_NE(name, nullptr);
        // Only the pick-up text may change in the dialog; the name is shown read-only.
        EXPECT_TRUE(name->isReadOnly());
        byName<QPlainTextEdit>(modal, QStringLiteral("Afhent tekst"))->setPlainText(QStringLiteral("Ny tekst"));
        for (QPushButton* b : modal->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("Gem"))
                b->click();
        }
    });
    button(screen(), QStringLiteral("Ret"))->click();
    EXPECT_EQ(columnOf(db(), "afdelinger", "afhent", second).toString(), "Ny tekst");
    EXPECT_EQ(columnOf(db(), "afdelinger", "afhent", first).toString(), "Gammel");
    EXPECT_EQ(screen()->grid()->item(1, 1)->text(), "Ny tekst");
}

TEST_F(DepartmentScreensTest, ClosingTheEditDialogAfterTypingLeavesTheTextAsItWas)
{
    const qint64 vest = addDepartment(QStringLiteral("Vest"), QStringLiteral("Gammel"));
    window->runCommand(Command::Departments);
    onNextModal([](QWidget* modal) {
        byName<QPlainTextEdit>(modal, QStringLiteral("Afhent tekst"))->setPlainText(QStringLiteral("Ny tekst"));
        // Closing the dialog instead of pressing Gem must throw the typed text away.
        modal->close();
    });
    button(screen(), QStringLiteral("Ret"))->click();
    EXPECT_EQ(columnOf(db(), "afdelinger", "afhent", vest).toString(), "Gammel");
}

TEST_F(DepartmentScreensTest, TheNameTakesNoMoreThanItsColumn)
{
    // 200 is the expected input limit of the Afdeling field, matching the width of the name
    // column.
    EXPECT_EQ(lengthLimit(field(screen(), QStringLiteral("Afdeling"))), 200);
}

} // namespace
