/*
 * Tests pickOrderEmployee, which offers the employees who take orders in an EmployeePickDialog and
 * returns the chosen one's id and initials, or nothing. The fixture's pick helper queues a handler
 * for the next modal dialog. That handler records the offered lines and whether one was
 * preselected, then acts as the user, while the pick runs on the fixture's AppState and prompter.
 * The tests pin down which ways of closing the dialog count as a pick and that employeePickOpen is
 * lowered only by a pick. They also check that the window below is repainted before the call
 * returns.
 */
#include "RegistersTestSupport.h"

#include "masterdata/EmployeePick.h"
#include "masterdata/EmployeePickDialog.h"
#include "orders/WidgetTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class EmployeePickTest : public DatabaseTest {
protected:
    // Inserts straight into medarb; takeorder "1" marks an employee who is offered in the dialog,
    // "0" one who is left out.
    qint64 addEmployee(const QString& name, const QString& initials, const QString& takeorder)
    {
        return insertRow(db(), QStringLiteral("medarb"),
                                 {{"navn", name}, {"initi", initials}, {"takeorder", takeorder}});
    }
    // The lines the dialog offers, and acts on it as the user.
    std::optional<EmployeePick> pick(std::function<void(EmployeePickDialog*)> act)
    {
        // Queued before the call because the dialog runs modally inside pickOrderEmployee; the
        // lines and selection are read before act runs, so they show the dialog as first opened.
        onNextModal([this, act](QWidget* modal) {
            auto* dialog = qobject_cast<EmployeePickDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            offered = lineTexts(dialog->list());
            hadSelection = !dialog->list()->selectedItems().isEmpty();
            act(dialog);
        });
        // No parent widget is given here; the repaint test passes its own window instead.
        return pickOrderEmployee(db(), state, prompter, nullptr);
    }
    static void chooseLine(EmployeePickDialog* dialog, int line)
    {
        // Making a line current is how these tests choose it.
        dialog->list()->setCurrentItem(dialog->list()->topLevelItem(line));
    }

    AppState state;
    ScriptedPrompter prompter;
    QStringList offered;
    // Starts true, so a handler that never runs cannot pass the no-selection check.
    bool hadSelection = true;
};

TEST_F(EmployeePickTest, OnlyEmployeesWhoTakeOrdersAreOfferedWithNoLineChosen)
{
    addEmployee(QStringLiteral("Anne Hansen"), QStringLiteral("AH"), QStringLiteral("1"));
    addEmployee(QStringLiteral("Bo Jensen"), QStringLiteral("BJ"), QStringLiteral("0"));
    addEmployee(QStringLiteral("Carl Holm"), QStringLiteral("CH"), QStringLiteral("1"));
    pick([](EmployeePickDialog* dialog) { dialog->reject(); });
    // Bo Jensen has takeorder "0" and is left out; each expected string joins a line's cells with
    // '|'.
    EXPECT_EQ(offered, QStringList({"AH|Anne Hansen", "CH|Carl Holm"}));
    EXPECT_FALSE(hadSelection);
}

TEST_F(EmployeePickTest, ACancelledPickGivesNothingWritesNothingAndLeavesTheFlagUp)
{
    addEmployee(QStringLiteral("Anne Hansen"), QStringLiteral("AH"), QStringLiteral("1"));
    const QString before = db().scalar(QStringLiteral("SELECT CONCAT_WS('|', ID, navn, initi, takeorder) FROM medarb"))
                               .toString();
    // The medarb row is captured before and compared after, to show that a cancelled pick writes
    // nothing.
    const std::optional<EmployeePick> picked = pick([](EmployeePickDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(picked.has_value());
    // The flag is up after a cancel; only a pick lowers it.
    EXPECT_TRUE(state.employeePickOpen);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CONCAT_WS('|', ID, navn, initi, takeorder) FROM medarb")).toString(),
              before);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(EmployeePickTest, ThePickedEmployeeComesBackWithIdAndInitialsAndTheFlagDown)
{
    addEmployee(QStringLiteral("Anne Hansen"), QStringLiteral("AH"), QStringLiteral("1"));
    const qint64 carl = addEmployee(QStringLiteral("Carl Holm"), QStringLiteral("CH"), QStringLiteral("1"));
    // Raised beforehand so the check below shows that the pick itself lowers it.
    state.employeePickOpen = true;
    const std::optional<EmployeePick> picked = pick([](EmployeePickDialog* dialog) {
        QTreeWidgetItem* line = dialog->list()->topLevelItem(1);
        Q_EMIT dialog->list()->itemActivated(line, 1);
    });
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->id, carl);
    EXPECT_EQ(picked->initials, "CH");
    EXPECT_FALSE(state.employeePickOpen);
}

TEST_F(EmployeePickTest, ALineChosenCountsHoweverTheDialogIsClosed)
{
    const qint64 anne = addEmployee(QStringLiteral("Anne Hansen"), QStringLiteral("AH"), QStringLiteral("1"));
    const std::optional<EmployeePick> picked = pick([](EmployeePickDialog* dialog) {
        chooseLine(dialog, 0);
        // A plain close, not Ok, still returns the line that was current.
        dialog->close();
    });
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->id, anne);
    EXPECT_FALSE(state.employeePickOpen);
}

TEST_F(EmployeePickTest, OkTakesTheChosenLineAndAfbrydTakesNone)
{
    addEmployee(QStringLiteral("Anne Hansen"), QStringLiteral("AH"), QStringLiteral("1"));
    const qint64 carl = addEmployee(QStringLiteral("Carl Holm"), QStringLiteral("CH"), QStringLiteral("1"));
    bool okWaited = false;
    std::optional<EmployeePick> picked = pick([&okWaited](EmployeePickDialog* dialog) {
        // "Ok" waits for a line.
        okWaited = !dialog->okButton()->isEnabled();
        chooseLine(dialog, 1);
        dialog->okButton()->click();
    });
    EXPECT_TRUE(okWaited);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->id, carl);
    EXPECT_FALSE(state.employeePickOpen);

    picked = pick([](EmployeePickDialog* dialog) {
        chooseLine(dialog, 0);
        // Afbryd discards the chosen line, unlike a plain close, and leaves the flag up.
        dialog->cancelButton()->click();
    });
    EXPECT_FALSE(picked.has_value());
    EXPECT_TRUE(state.employeePickOpen);
}

TEST_F(EmployeePickTest, EnterOnALinePicksItAndTheDialogSaysWhatToDo)
{
    addEmployee(QStringLiteral("Anne Hansen"), QStringLiteral("AH"), QStringLiteral("1"));
    const qint64 carl = addEmployee(QStringLiteral("Carl Holm"), QStringLiteral("CH"), QStringLiteral("1"));
    QString hint;
    QStringList buttons;
    QString firstShownHeading;
    QString firstShownCell;
    const std::optional<EmployeePick> picked = pick([&](EmployeePickDialog* dialog) {
        // The hint is the text of the label whose buddy is the list.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->buddy() == dialog->list())
                hint = label->text();
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            buttons << button->text();
        // The first column on screen holds the initials, not a blank.
        QHeaderView* header = dialog->list()->header();
        // Walks the header in on-screen order and takes the first section that is neither hidden
        // nor zero wide; that must be Initialer, showing AH for the first line.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical) && header->sectionSize(logical) > 0) {
                firstShownHeading = dialog->list()->headerItem()->text(logical);
                firstShownCell = dialog->list()->topLevelItem(0)->text(logical);
                break;
            }
        }
        chooseLine(dialog, 1);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dialog->list(), &enter);
    });
    EXPECT_FALSE(hint.trimmed().isEmpty());
    EXPECT_EQ(buttons, QStringList({"Ok", "Afbryd"}));
    EXPECT_EQ(firstShownHeading, "Initialer");
    EXPECT_EQ(firstShownCell, "AH");
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->id, carl);
}

TEST_F(EmployeePickTest, NobodyToOfferIsACancelledPick)
{
    addEmployee(QStringLiteral("Bo Jensen"), QStringLiteral("BJ"), QStringLiteral("0"));
    const std::optional<EmployeePick> picked = pick([](EmployeePickDialog* dialog) {
        // Bo does not take orders, so the dialog still opens but with an empty list, and rejecting
        // it is a cancelled pick.
        EXPECT_EQ(dialog->list()->topLevelItemCount(), 0);
        dialog->reject();
    });
    EXPECT_FALSE(picked.has_value());
    EXPECT_TRUE(state.employeePickOpen);
}

// The save goes on to the database right after the pick, where it may wait
// for a row another workstation holds: by then the window under the list has
// been painted again, without waiting for the event loop.
TEST_F(EmployeePickTest, TheWindowBelowIsPaintedAgainBeforeThePickReturns)
{
    // Counts paint events, so the test can tell whether the window was repainted after the dialog
    // closed.
    class Window : public QWidget {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent*) override { ++paints; }
    };
    const qint64 anne = addEmployee(QStringLiteral("Anne Hansen"), QStringLiteral("AH"), QStringLiteral("1"));
    // Run once with a line chosen and once without, since both outcomes must repaint before
    // returning.
    for (const bool picks : {true, false}) {
        SCOPED_TRACE(picks ? "picked" : "cancelled");
        Window window;
        window.resize(800, 600);
        window.show();
        QApplication::processEvents();
        // Starts at -1, so the ASSERT_GE below fails if the handler never ran.
        int paintsWhenClosed = -1;
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<EmployeePickDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            if (picks)
                chooseLine(dialog, 0);
            paintsWhenClosed = window.paints;
            dialog->close();
        });
        const std::optional<EmployeePick> picked = pickOrderEmployee(db(), state, prompter, &window);
        EXPECT_EQ(picked.has_value(), picks);
        if (picked)
            EXPECT_EQ(picked->id, anne);
        ASSERT_GE(paintsWhenClosed, 0);
        // More paints than at close means a repaint happened inside pickOrderEmployee, since the
        // test processes no events after the call.
        EXPECT_GT(window.paints, paintsWhenClosed);
    }
}

} // namespace
