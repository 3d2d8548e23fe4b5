// The pick list on the order screen: the group and item grids driven by keys
// and mouse, and the add-item dialog they open.

#include "OrderTestSupport.h"
#include "WidgetTestSupport.h"

#include "masterdata/ItemGroups.h"
#include "orders/AddItemDialog.h"
#include "orders/OrderScreen.h"
#include "orders/PickListPanel.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Sends the press to the widget synchronously, with no release and no need for focus; text carries
// the typed character for keys that produce one.
void press(QWidget* widget, int key, const QString& text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

// Calls the widget's focus handlers directly with the given event type, without moving real
// keyboard focus.
void focus(QWidget* widget, QEvent::Type type)
{
    QFocusEvent event(type, Qt::OtherFocusReason);
    QApplication::sendEvent(widget, &event);
}

// Base 1 March 2024; the order runs over days 10 to 12. Group 10 holds two
// chairs.
class PickListPanelTest : public OrderEditorTest {
protected:
    PickListPanelTest()
    {
        setForecastBase(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Stole"));
        addItemGroup(db(), QStringLiteral("20"), QStringLiteral("Borde"));
        addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Stol"), .stock = 20,
                       .prices = {"25", "", "", "", ""}});
        addItem(db(), {.vnr = QStringLiteral("10-2"), .name = QStringLiteral("Taburet"), .stock = 8,
                       .prices = {"15", "", "", "", ""}});
        // 10-1 has 12 on day 11 and its stock of 20 on the other days, so it lists 12 free; 10-2
        // has no day counts and lists its 8.
        addForecastRow(db(), QStringLiteral("10-1"), 20, {{11, 12}});
        addForecastRow(db(), QStringLiteral("10-2"), 8);
        state.programTitle = QStringLiteral("Vardolin");
        state.orderEditMode = OrderEditMode::NewOrder;
        state.forecastFromDay = 10;
        state.forecastToDay = 12;
        entry.dates.delivery = QDate(2024, 3, 11);
        entry.head.useDate = QStringLiteral("11-03-2024");
        // The group list is loaded after both groups exist, so group grid rows 0 and 1 are groups
        // 10 and 20, which the tests pick by row.
        entry.head.groups = loadItemGroups(db());
        screen.refresh();
        screen.resize(1100, 700);
        screen.show();
    }

    QTableWidget* groups() { return screen.groupGrid(); }
    QTableWidget* items() { return screen.itemGrid(); }
    PickListPanel* panel() { return screen.pickList(); }
    AddItemDialog* dialog() { return panel()->addItemDialog(); }

    // An ASSERT in a helper returns only from the helper, so the calling test goes on after
    // recording the failure.
    void openGroup10()
    {
        groups()->setCurrentCell(0, 0);
        press(groups(), Qt::Key_Return);
        ASSERT_FALSE(items()->isHidden());
    }

    // item() returns null for a cell without an item, so this expects every row of the column to
    // be filled.
    QStringList column(int c)
    {
        QStringList texts;
        for (int r = 0; r < items()->rowCount(); ++r)
            texts << items()->item(r, c)->text();
        return texts;
    }

    // Both checks test all three signs, which must agree: exactly one grid visible, with
    // groupGridShown saying which one.
    bool itemsShown() { return !items()->isHidden() && groups()->isHidden() && !entry.head.groupGridShown; }
    bool groupsShown() { return items()->isHidden() && !groups()->isHidden() && entry.head.groupGridShown; }

    // Built after the base fixture's members, so the editor, prompter and texts it takes already
    // exist.
    OrderScreen screen{db(), prompter, texts, editor};
};

TEST_F(PickListPanelTest, EnterOnAGroupListsItsItems)
{
    openGroup10();

    EXPECT_TRUE(itemsShown());
    EXPECT_EQ(column(0), (QStringList{"10-1", "10-2"}));
    // 10-1 shows 12 (day 11, its lowest over days 10 to 12) and 10-2 its 8; counts and prices are
    // written with a comma and two decimals.
    EXPECT_EQ(column(2), (QStringList{"12,00", "8,00"}));
    EXPECT_EQ(column(3), (QStringList{"25,00", "15,00"}));
    EXPECT_EQ(column(4), (QStringList{"1", "2"})); // the items' keys
    EXPECT_TRUE(items()->isColumnHidden(4));
    EXPECT_EQ(items()->item(0, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(items()->item(0, 3)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(items()->currentRow(), 0);
    EXPECT_EQ(entry.head.currentGroupNr, QStringLiteral("10"));

    // A group without items says so.
    auto* none = items()->viewport()->findChild<QLabel*>();
    // The empty-group label sits on the item grid's viewport and stays hidden while the grid has
    // rows.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("<Ingen vare>"));
    EXPECT_TRUE(none->isHidden());
    panel()->backToGroups();
    groups()->setCurrentCell(1, 0);
    // Right arrow opens a group as Enter does; group 20 has no items, so the grid is empty and the
    // label shows.
    press(groups(), Qt::Key_Right);
    EXPECT_EQ(items()->rowCount(), 0);
    EXPECT_FALSE(none->isHidden());
}

TEST_F(PickListPanelTest, EveryWayBackShowsTheGroups)
{
    // Each way back starts from a freshly opened group 10; the index streamed into a failure names
    // the way that failed.
    const std::function<void()> ways[] = {
        [this] { press(items(), Qt::Key_Left); },
        [this] { press(items(), Qt::Key_Escape); },
        [this] { press(items(), Qt::Key_Back); },
        [this] {
            // The back button is pressed on the viewport, which takes the grid's mouse input.
            QMouseEvent back(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::BackButton,
                             Qt::BackButton, Qt::NoModifier);
            QApplication::sendEvent(items()->viewport(), &back);
        },
    };
    int way = 0;
    for (const auto& goBack : ways) {
        openGroup10();
        ASSERT_TRUE(itemsShown()) << way;
        goBack();
        EXPECT_TRUE(groupsShown()) << way;
        ++way;
    }
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(PickListPanelTest, NoUseDateNoGroup)
{
    // With the use date gone, Enter on a group leaves the group grid shown and gives exactly one
    // message.
    entry.head.useDate.clear();
    press(groups(), Qt::Key_Return);
    EXPECT_TRUE(groupsShown());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Mangler dato"));
}

TEST_F(PickListPanelTest, AGridEnteredWithoutPriceListGetsPriceList1)
{
    QComboBox* priceList = nullptr;
    // If several boxes share the accessible name, the last one found is used.
    for (QComboBox* box : screen.findChildren<QComboBox*>()) {
        if (box->accessibleName() == QStringLiteral("Prisliste"))
            priceList = box;
    }
    ASSERT_NE(priceList, nullptr);
    entry.head.customer.priceList = QStringLiteral("0");
    screen.refresh();
    EXPECT_EQ(priceList->currentText(), QString());

    // Focus entering the group grid with price list "0" sets it to "1", and the box shows the new
    // value.
    focus(groups(), QEvent::FocusIn);
    EXPECT_EQ(entry.head.customer.priceList, QStringLiteral("1"));
    EXPECT_EQ(priceList->currentText(), QStringLiteral("1"));

    // Leaving the item grid records the pick list as the last order field, and leaving the group
    // grid clears it to None.
    focus(items(), QEvent::FocusOut);
    EXPECT_EQ(state.lastOrderField, OrderField::PickList);
    focus(groups(), QEvent::FocusOut);
    EXPECT_EQ(state.lastOrderField, OrderField::None);
}

TEST_F(PickListPanelTest, QuickEntryOpensTheDialogWithTheTypedQuantity)
{
    openGroup10();
    // A typed 0 opens no dialog.
    press(items(), Qt::Key_0, QStringLiteral("0"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QString quantity;
    bool covers = true;
    QString title;
    // The callback reads the dialog while it is open, then closes it with Escape so the test goes
    // on with it shut.
    onNextModal([&](QWidget* modal) {
        quantity = dialog()->quantityField()->text();
        covers = dialog()->coversBox()->isChecked();
        title = modal->windowTitle();
        press(dialog()->quantityField(), Qt::Key_Escape);
    });
    press(items(), Qt::Key_5, QStringLiteral("5"));

    EXPECT_EQ(quantity, QStringLiteral("5"));
    EXPECT_FALSE(covers);
    EXPECT_EQ(title, QStringLiteral("Vardolin: Bestil vare"));
    EXPECT_FALSE(dialog()->isVisible());
    // Escape adds no line.
    EXPECT_TRUE(editor.workLines().isEmpty());
}

TEST_F(PickListPanelTest, TheOkButtonStaysOpenAfterAMessageAndAddsOnTheNextPress)
{
    openGroup10();
    int changed = 0;
    QObject::connect(panel(), &PickListPanel::linesChanged, [&changed] { ++changed; });
    bool openAfterMessage = false;
    onNextModal([&](QWidget*) {
        // An empty quantity makes OK show text 255 and keeps the dialog open; the second press,
        // with 3, adds the line.
        dialog()->quantityField()->clear();
        dialog()->okButton()->click();
        openAfterMessage = dialog()->isVisible();
        dialog()->quantityField()->setText(QStringLiteral("3"));
        dialog()->okButton()->click();
    });
    items()->setCurrentCell(1, 0);
    // Emitting the signal runs the panel's double-click handling without synthesizing mouse
    // events.
    Q_EMIT items()->cellDoubleClicked(1, 0);

    EXPECT_TRUE(openAfterMessage);
    EXPECT_EQ(prompter.shown().value(0).text, texts.textById(255));
    ASSERT_EQ(editor.workLines().size(), 1);
    EXPECT_EQ(editor.workLines()[0].itemNumber, QStringLiteral("10-2"));
    EXPECT_EQ(editor.workLines()[0].quantity, QStringLiteral("3"));
    // Listed again with the new line taken off, and back on the row picked.
    EXPECT_EQ(column(2), (QStringList{"12,00", "5,00"}));
    EXPECT_EQ(items()->currentRow(), 1);
    // The refused first press does not emit linesChanged; only the added line does.
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(itemsShown());
}

TEST_F(PickListPanelTest, EnterClosesTheDialogAlsoAfterAMessage)
{
    openGroup10();
    const struct {
        const char* quantity;
        int key;
        int linesAfter;
        int messages;
    } cases[] = {{"", Qt::Key_Return, 0, 1}, {"2", Qt::Key_Escape, 0, 0}, {"2", Qt::Key_Enter, 1, 0}};
    for (const auto& c : cases) {
        // Only the prompter is cleared each round, not the work lines, so linesAfter counts lines
        // added so far; the last case is the only one that adds.
        prompter.clear();
        bool closed = false;
        onNextModal([&](QWidget*) {
            dialog()->quantityField()->setText(QString::fromUtf8(c.quantity));
            press(dialog()->priceField(), c.key);
            closed = !dialog()->isVisible();
        });
        press(items(), Qt::Key_Return);
        EXPECT_TRUE(closed) << c.key;
        EXPECT_EQ(editor.workLines().size(), c.linesAfter) << c.key;
        EXPECT_EQ(prompter.shown().size(), c.messages) << c.key;
    }
}

TEST_F(PickListPanelTest, ThePriceFieldIsReadWhenLeft)
{
    openGroup10();
    QString price;
    onNextModal([&](QWidget*) {
        // A dot decimal is rewritten with a comma and two decimals when the field loses focus, and
        // no message is shown.
        dialog()->priceField()->setText(QStringLiteral("12.5"));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(dialog()->priceField(), &out);
        price = dialog()->priceField()->text();
        dialog()->cancelButton()->click();
    });
    press(items(), Qt::Key_Return);
    EXPECT_EQ(price, QStringLiteral("12,50"));
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(PickListPanelTest, AReferenceQuantityTypedAfterEnterStays)
{
    const struct {
        bool byEnter;
        const char* shown;
        QuantityEntry entry;
    } cases[] = {{true, "35", QuantityEntry::Typed}, {false, "1", QuantityEntry::FollowsTally}};
    for (const auto& c : cases) {
        // The work lines are cleared so each round ends with exactly one line.
        deleteWorkLines(db(), state.workstationId);
        state.referenceTally = {{QStringLiteral("10-1"), 35}};
        openGroup10();
        QString shown;
        onNextModal([&](QWidget*) {
            shown = dialog()->quantityField()->text();
            dialog()->quantityField()->setText(QStringLiteral("30"));
            dialog()->okButton()->click();
        });
        if (c.byEnter)
            press(items(), Qt::Key_Return);
        else
            Q_EMIT items()->cellDoubleClicked(0, 0);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        ASSERT_EQ(editor.workLines().size(), 1);
        EXPECT_EQ(editor.workLines()[0].quantityEntry, c.entry);
        // Enter marks the reference item picked (see PickList_test), but once OK adds the line the
        // mark is false again.
        EXPECT_FALSE(state.referenceItemPicked);
        // Back to the groups so openGroup10 starts from the group grid in the next round.
        panel()->backToGroups();
    }
}

} // namespace
