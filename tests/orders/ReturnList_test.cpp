// The return list: invoiced orders returned in a range and not yet recorded,
// and recording a return by key or double-click after the question.

#include "WidgetTestSupport.h"

#include "orders/DrivingListRange.h"
#include "orders/ReturnList.h"
#include "orders/ReturnListScreen.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/Texts.h"
#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QKeyEvent>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Sends one key press with the given key and text synchronously through QApplication::sendEvent,
// so the grid has handled it before the next line runs; no key release follows.
void press(QWidget* widget, int key, const QString& text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

// A fixed day for the module's clock, so the range is stable: 30 days back is 2024-04-06, which
// the first test expects inside the list, and 31 days back, 2024-04-05, outside it.
const QDate today{2024, 5, 6};

class ReturnListTest : public DatabaseTest {
protected:
    ReturnListTest()
    {
        // The captions and question texts the tests compare against come from this Danish language
        // file.
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        // The module asks this lambda for today instead of the system clock.
        module.setToday([] { return today; });
    }

    // Customer number is "20" followed by the order number, so order "1" gets "201". Delivery is
    // two days before the return at 08:00, the return is at 14:00, and the invoice date equals the
    // return day. An empty kreditnr leaves the order uncredited.
    qint64 addOrder(const QString& ordrenr, const QString& status, const QDate& returned, const QString& name,
                    const QString& kreditnr = {})
    {
        return addOrderHead(db(), {.ordrenr = ordrenr, .custnr = QStringLiteral("20") + ordrenr, .name = name,
                                   .status = status, .delivery = QDateTime(returned.addDays(-2), QTime(8, 0)),
                                   .returned = QDateTime(returned, QTime(14, 0)), .faknr = ordrenr + "0",
                                   .fakdate = returned, .kreditnr = kreditnr});
    }

    // The names in the order the module holds its rows, which is also the order the tests expect
    // on screen.
    QStringList names() const
    {
        QStringList result;
        for (const ReturnListRow& row : module.rows())
            result.append(row.name);
        return result;
    }

    // COALESCE makes a retur column that was never set read as 0.
    int returned(qint64 id) { return db().scalar("SELECT COALESCE(retur, 0) FROM mainordre WHERE ID = ?", {id}).toInt(); }

    LanguageTexts texts;
    AppState state;
    ScriptedPrompter prompter;
    // Members are built in declaration order: the window needs state and prompter first, and the
    // module needs the window and its command set.
    MainWindow window{state, prompter};
    ReturnListModule module{db(), state, prompter, texts, window, window.commands()};
};

TEST_F(ReturnListTest, HoldsInvoicedOrdersReturnedInTheLastThirtyDays)
{
    addOrder("1", "3", today.addDays(-30), "Bent");
    addOrder("2", "3", today.addDays(-31), "Anna");
    addOrder("3", "3", today, "Carl", "77");
    addOrder("4", "1", today.addDays(-3), "Dorte");  // returned but not invoiced
    addOrder("5", "0", today.addDays(-3), "Erik");
    const qint64 done = addOrder("6", "3", today.addDays(-3), "Finn");
    db().exec("UPDATE mainordre SET retur = 1 WHERE ID = ?", {done});

    ASSERT_TRUE(window.commands().run(Command::ReturnList));
    EXPECT_EQ(window.visibleScreen(), Screen::ReturnList);
    EXPECT_EQ(names(), (QStringList{"Bent", "Carl"}));
    // Carl's order has a kreditnr, so its status reads as both invoiced and credited.
    EXPECT_EQ(module.rows()[1].status, "Faktureret/Krediteret");
    EXPECT_EQ(module.screen()->grid()->item(0, 0)->text(), "201-1");

    // "Find" with a wider range shows the order returned 31 days ago.
    module.screen()->rangeBar()->fromField()->setText("01-01-2024");
    module.screen()->rangeBar()->findButton()->click();
    EXPECT_EQ(names(), (QStringList{"Anna", "Bent", "Carl"}));
}

TEST_F(ReturnListTest, RecordsAReturnByKeyOrDoubleClickAfterTheQuestion)
{
    const qint64 anna = addOrder("1", "3", today.addDays(-1), "Anna");
    const qint64 bent = addOrder("2", "3", today.addDays(-1), "Bent");
    const qint64 carl = addOrder("3", "3", today.addDays(-1), "Carl");
    module.open();
    QTableWidget* grid = module.screen()->grid();
    ASSERT_EQ(grid->rowCount(), 3);

    // x does nothing.
    grid->setCurrentCell(0, 0);
    // A lowercase x is no shortcut, so no question may be shown.
    press(grid, Qt::Key_X, "x");
    EXPECT_TRUE(prompter.shown().isEmpty());

    // R asks, with "Ok" as the default; "Afbryd" changes nothing but the list
    // is filled again (a return recorded elsewhere meanwhile leaves it).
    db().exec("UPDATE mainordre SET retur = 1 WHERE ID = ?", {carl});
    // The scripted answer false stands for "Afbryd".
    prompter.answer({false});
    press(grid, Qt::Key_R, "R");
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].kind, ScriptedPrompter::Kind::Confirmation);
    EXPECT_EQ(prompter.shown()[0].caption, "Varene er retur");
    EXPECT_TRUE(prompter.shown()[0].text.startsWith("Er varene kommet retur?"));
    EXPECT_TRUE(prompter.shown()[0].defaultOk);
    EXPECT_EQ(returned(anna), 0);
    EXPECT_EQ(names(), (QStringList{"Anna", "Bent"}));
    // After the question the shared default-Ok flag is expected to be reset.
    EXPECT_FALSE(state.confirmDefaultOk);

    // r and "Ok": recorded, and the order leaves the list.
    prompter.answer({true});
    // Row 0 is Anna again, because Carl has left the list.
    grid->setCurrentCell(0, 0);
    press(grid, Qt::Key_R, "r");
    EXPECT_EQ(returned(anna), 1);
    EXPECT_EQ(returned(bent), 0);
    EXPECT_EQ(names(), (QStringList{"Bent"}));

    // A double-click does the same.
    prompter.answer({true});
    // Emitting the signal directly stands in for a mouse double-click; after Anna left, row 0 is
    // Bent.
    Q_EMIT grid->cellDoubleClicked(0, 1);
    EXPECT_EQ(returned(bent), 1);
    EXPECT_TRUE(names().isEmpty());
    // Every scripted answer was used, so each R and the double-click asked exactly once.
    EXPECT_FALSE(prompter.unusedAnswers());
}

} // namespace
