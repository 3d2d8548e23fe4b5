/*
 * Tests the order editor's line list panel and its line edit dialog against the gemvare work lines
 * of the test workstation. The panel fills a QTreeWidget from those lines and opens the dialog
 * through a replaceable runner, which lets a test drive the dialog. It deletes a line only after a
 * yes answer and updates lines that follow the cover count field. It reports back through the
 * linesChanged, groupGridWanted and useDateWanted signals, which the fixture counts. The dialog
 * tests start LineEditDialog directly, from a session that OrderLines::openLine builds.
 */
#include "OrderTestSupport.h"
#include "WidgetTestSupport.h"

#include "orders/LineEditDialog.h"
#include "orders/LineListPanel.h"
#include "orders/OrderLines.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Sends a single key press with no release, handled synchronously by the widget.
void pressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

class LineListPanelTest : public OrderEditorTest {
protected:
    LineListPanelTest()
    {
        state.orderEditMode = OrderEditMode::NewOrder;
        state.programTitle = QStringLiteral("Vardolin 2.19");
        // A use date is set because editing a line needs one; the no-use-date test clears it.
        entry.head.useDate = QStringLiteral("15-08-2030");
        // Each signal only bumps a counter, so a test can check how often the panel asked for
        // something.
        QObject::connect(&panel, &LineListPanel::linesChanged, [this] { ++linesChanged; });
        QObject::connect(&panel, &LineListPanel::groupGridWanted, [this] { ++groupGridWanted; });
        QObject::connect(&panel, &LineListPanel::useDateWanted, [this] { ++useDateWanted; });
    }

    // Inserts a work line for this workstation named "Vare " + vnr. kuvert "1" marks a line whose
    // quantity follows the cover count.
    qint64 addLine(const QString& vnr, const QString& antal, const QString& price = QString(),
                   const QString& kuvert = QStringLiteral("0"))
    {
        return insertRow(db(), QStringLiteral("gemvare"),
                         {{"pcnr", state.workstationId}, {"vnr", vnr}, {"vnavn", QStringLiteral("Vare ") + vnr},
                          {"antal", antal}, {"varetype", "0"}, {"price1", price}, {"rt", "0"}, {"status", "0"},
                          {"kuvert", kuvert}});
    }

    QString quantityOf(qint64 id)
    {
        const QVariant value = db().scalar(QStringLiteral("SELECT antal FROM gemvare WHERE ID = ?"), {id});
        // A missing row reads as "gone", so a test can check that a line was deleted.
        return value.isValid() ? value.toString() : QStringLiteral("gone");
    }

    // Gives -1 when no item is current.
    int currentRow() const { return list->indexOfTopLevelItem(list->currentItem()); }

    void select(int row)
    {
        list->setCurrentItem(list->topLevelItem(row));
    }

    // host owns the list and the cover field. All three are declared before panel because the
    // panel is built with pointers to them.
    QWidget host;
    QTreeWidget* list = new QTreeWidget(&host);
    QLineEdit* covers = new QLineEdit(&host);
    LineListPanel panel{db(), prompter, texts, editor, list, covers, &host};
    int linesChanged = 0;
    int groupGridWanted = 0;
    int useDateWanted = 0;
};

TEST_F(LineListPanelTest, TheListShowsItsColumnsAndCarriesEachLinesId)
{
    const qint64 chair = addLine(QStringLiteral("10-1"), QStringLiteral("4"), QStringLiteral("100"));
    addLine(QStringLiteral("10-2"), QStringLiteral("40"), QString(), QStringLiteral("1"));
    panel.fill();

    QTreeWidgetItem* header = list->headerItem();
    QStringList captions;
    for (int column = 0; column < header->columnCount(); ++column)
        captions << header->text(column);
    // The first column has a single space as its caption and a width of 0.
    EXPECT_EQ(captions, QStringList({" ", "Nr", "Navn", "antal", "pris", "R/T", "total"}));
    EXPECT_EQ(list->header()->sectionSize(0), 0);

    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QTreeWidgetItem* row = list->topLevelItem(0);
    EXPECT_EQ(row->text(1), "10-1");
    EXPECT_EQ(row->text(3), "4");
    // A price of 100 is shown with two decimals, and the total is 4 × 100 = 400,00.
    EXPECT_EQ(row->text(4), "100,00");
    EXPECT_EQ(row->text(6), "400,00");
    // The quantity, price, R/T and total columns are right-aligned.
    for (int column = 3; column <= 6; ++column)
        EXPECT_EQ(row->textAlignment(column), int(Qt::AlignRight | Qt::AlignVCenter)) << column;
    EXPECT_EQ(lineIdOfRow(list, 0), chair);
    // A line that follows the cover count shows "K" before its quantity.
    EXPECT_EQ(list->topLevelItem(1)->text(3), "K   40");
}

TEST(LineList, AnItemNumberOfTwelveCharactersIsShownWhole)
{
    QTreeWidget list;
    setUpLineList(&list);
    LineListRow row;
    row.number = QStringLiteral("PAVILLON-3X6");
    row.name = QStringLiteral("Pavillon 3 x 6 m");
    fillLineList(&list, {row});
    list.resize(700, 300);
    list.show();
    QCoreApplication::processEvents();

    // The text margin is the focus frame margin plus one pixel, taken on both sides of the cell.
    const int textMargin = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    const int room = list.header()->sectionSize(1) - textMargin;
    EXPECT_GE(room, list.fontMetrics().horizontalAdvance(row.number));
    // Twelve digits serve as a wide twelve-character item number.
    EXPECT_GE(room, list.fontMetrics().horizontalAdvance(QStringLiteral("123456789012")));
}

TEST_F(LineListPanelTest, EditingALineSavesItAndKeepsItsPosition)
{
    addLine(QStringLiteral("10-1"), QStringLiteral("1"));
    const qint64 chair = addLine(QStringLiteral("10-2"), QStringLiteral("3"), QStringLiteral("50"),
                                 QStringLiteral("1"));
    addLine(QStringLiteral("10-3"), QStringLiteral("1"));
    panel.fill();
    select(1);
    // Cleared so the test can see that saving shows the group grid again.
    entry.head.groupGridShown = false;

    QString caption;
    // The runner replaces the dialog's normal run and is called synchronously inside the key
    // press. It checks the fields and then clicks OK.
    panel.setDialogRunner([&](LineEditDialog& dialog) {
        dialog.show();
        caption = dialog.windowTitle();
        for (const char* name : {"Navn", "Antal", "Pris", "Rabat", "Forcast", "OrdreTekst", "FølgeTekst"})
            EXPECT_NE(byName<QLineEdit>(&dialog, QString::fromUtf8(name)), nullptr) << name;
        EXPECT_EQ(byName<QLabel>(&dialog, QStringLiteral("Vnr"))->text(), "10-2");
        EXPECT_TRUE(byName<QLineEdit>(&dialog, QStringLiteral("Forcast"))->isReadOnly());
        auto* coversBox = dialog.findChild<QCheckBox*>();
        EXPECT_TRUE(coversBox->isChecked());
        // Typing the quantity: the line stops following the cover count.
        dialog.quantityField()->setText(QStringLiteral("5"));
        EXPECT_FALSE(coversBox->isChecked());
        dialog.okButton()->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    // Return on the list edits the current line.
    pressKey(list, Qt::Key_Return);

    EXPECT_EQ(caption, "Vardolin 2.19: Ret vare");
    EXPECT_EQ(quantityOf(chair), "5");
    EXPECT_EQ(list->topLevelItem(1)->text(3), "5");
    // 5 × 50 = 250,00, and the row stays at position 1.
    EXPECT_EQ(list->topLevelItem(1)->text(6), "250,00");
    EXPECT_EQ(currentRow(), 1);
    EXPECT_EQ(linesChanged, 1);
    EXPECT_TRUE(entry.head.groupGridShown);
    EXPECT_EQ(groupGridWanted, 1);
}

TEST_F(LineListPanelTest, WithoutAUseDateTheFocusGoesToTheUseDate)
{
    addLine(QStringLiteral("10-1"), QStringLiteral("1"));
    panel.fill();
    select(0);
    entry.head.useDate.clear();
    bool shown = false;
    // The runner must not be reached when the use date is missing.
    panel.setDialogRunner([&](LineEditDialog&) { shown = true; });
    panel.editSelected();
    EXPECT_FALSE(shown);
    EXPECT_EQ(useDateWanted, 1);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, "Mangler dato");
}

TEST_F(LineListPanelTest, NoToMankoClosesAfterOkAndStaysOpenAfterEnter)
{
    const qint64 id = addLine(QStringLiteral("10-1"), QStringLiteral("3"));
    OrderLines lines(db(), state, prompter, texts);
    std::optional<LineEditSession> session = lines.openLine(id, entry);
    ASSERT_TRUE(session);
    // A forecast of 4 against a quantity of 5 makes the dialog ask a question before saving.
    session->form().forecast = QStringLiteral("4");
    LineEditDialog dialog(texts, prompter);
    dialog.start(*session, QStringLiteral("Vardolin 2.19: Ret vare"));
    dialog.show();
    dialog.quantityField()->setText(QStringLiteral("5"));

    // Answering no after Return keeps the dialog open and saves nothing.
    prompter.answer({false});
    pressKey(dialog.quantityField(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(quantityOf(id), "3");

    // Answering no after OK accepts and closes the dialog, yet the stored quantity stays 3.
    prompter.answer({false});
    dialog.okButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(quantityOf(id), "3");
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 2);
}

TEST_F(LineListPanelTest, TheQuantityTakesTheCharactersOfTheAddItemDialog)
{
    const qint64 id = addLine(QStringLiteral("10-1"), QStringLiteral("3"));
    OrderLines lines(db(), state, prompter, texts);
    std::optional<LineEditSession> session = lines.openLine(id, entry);
    ASSERT_TRUE(session);
    LineEditDialog dialog(texts, prompter);
    dialog.start(*session, QString());
    dialog.show();
    dialog.quantityField()->selectAll();
    // Each character is typed separately over the selected text.
    for (const QChar c : QStringLiteral("1a2,b5 x-")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(dialog.quantityField(), &press);
    }
    // Letters are dropped; digits, the comma, the space and the minus are kept.
    EXPECT_EQ(dialog.quantityField()->text(), "12,5 -");
    dialog.reject();
}

TEST_F(LineListPanelTest, EscapeClosesWithoutSaving)
{
    const qint64 id = addLine(QStringLiteral("10-1"), QStringLiteral("3"));
    OrderLines lines(db(), state, prompter, texts);
    std::optional<LineEditSession> session = lines.openLine(id, entry);
    ASSERT_TRUE(session);
    // Set so the test can see Escape clear it.
    state.referenceItemPicked = true;
    LineEditDialog dialog(texts, prompter);
    dialog.start(*session, QString());
    dialog.show();
    dialog.quantityField()->setText(QStringLiteral("9"));
    pressKey(dialog.quantityField(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(quantityOf(id), "3");
    EXPECT_FALSE(state.referenceItemPicked);
}

TEST_F(LineListPanelTest, DeletingTheLastRowSelectsTheNewLast)
{
    addLine(QStringLiteral("10-1"), QStringLiteral("1"));
    const qint64 second = addLine(QStringLiteral("10-2"), QStringLiteral("1"));
    const qint64 last = addLine(QStringLiteral("10-3"), QStringLiteral("1"));
    panel.fill();
    select(2);
    entry.head.groupGridShown = false;
    // Answers yes to the delete question.
    prompter.answer({true});
    pressKey(list, Qt::Key_Delete);

    EXPECT_EQ(quantityOf(last), "gone");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The former middle row becomes the new last row and is both current and selected.
    EXPECT_EQ(currentRow(), 1);
    EXPECT_EQ(lineIdOfRow(list, currentRow()), second);
    EXPECT_TRUE(list->topLevelItem(1)->isSelected());
    EXPECT_EQ(linesChanged, 1);
    EXPECT_TRUE(entry.head.groupGridShown);
    EXPECT_EQ(groupGridWanted, 1);

    // "Afbryd": nothing happens.
    prompter.answer({false});
    pressKey(list, Qt::Key_Delete);
    EXPECT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(linesChanged, 1);
}

TEST_F(LineListPanelTest, TheLinesFollowTheCoverCountWhileTheScreenShows)
{
    const qint64 plates = addLine(QStringLiteral("40-1"), QStringLiteral("20"), QString(), QStringLiteral("1"));
    panel.fill();
    // While the panel is hidden, a new cover count does not change the line.
    covers->setText(QStringLiteral("25"));
    EXPECT_EQ(quantityOf(plates), "20");

    host.show();
    covers->setText(QStringLiteral("30"));
    // Once shown, the cover line takes the count of 30, and the list shows "K   30".
    EXPECT_EQ(quantityOf(plates), "30");
    EXPECT_EQ(list->topLevelItem(0)->text(3), "K   30");
    EXPECT_EQ(linesChanged, 1);
    // Clearing the cover count leaves the line at its last quantity.
    covers->setText(QString());
    EXPECT_EQ(quantityOf(plates), "30");
}

} // namespace
