/*
 * Shows an order's lines in a tree list and turns the list's Enter, Delete and double-click into
 * editing and deleting through OrderLines. The free functions set up the columns, fill the rows
 * with each line's ID kept in a zero-width first column, and read that ID back by row. For an edit
 * or delete, the panel first refuses if the order head is amount-locked, then lets OrderLines
 * decide. After a change it refills the list, emits linesChanged and selects the old position
 * again. Changes to the covers field, while the parent is visible, go to OrderLines and refill the
 * list the same way.
 */
#include "orders/LineListPanel.h"

#include "masterdata/LabelledField.h"
#include "orders/LineEditDialog.h"
#include "orders/OrderEditor.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Prompter.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>

namespace vardolin {

namespace {

// Same order as the header labels and the strings of each row; Caption is the hidden column
// holding the line ID.
enum Column { Caption, Number, Name, Quantity, Price, Discount, Total, ColumnCount };

constexpr Qt::Alignment rightAligned = Qt::AlignRight | Qt::AlignVCenter;

const QString amountLockedLinesMessage =
    QStringLiteral("Dokumentet har sit faktura- eller kreditnotanummer: linjer, antal, priser og rabatter kan "
                   "ikke ændres. Skal beløbet ændres, så lav en kreditnota.");

} // namespace

void setUpLineList(QTreeWidget* list)
{
    list->setColumnCount(ColumnCount);
    list->setHeaderLabels({QStringLiteral(" "), QStringLiteral("Nr"), QStringLiteral("Navn"), QStringLiteral("antal"),
                           QStringLiteral("pris"), QStringLiteral("R/T"), QStringLiteral("total")});
    // Quantity through Total are right-aligned; Caption, Number and Name stay left.
    for (int column = Quantity; column < ColumnCount; ++column)
        list->headerItem()->setTextAlignment(column, rightAligned);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    // A minimum of 0 lets the Caption section really be 0 pixels wide.
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(Caption, QHeaderView::Fixed);
    header->resizeSection(Caption, 0);
    header->setSectionResizeMode(Name, QHeaderView::Stretch);
    // An item number is up to 12 characters and is shown whole.
    const int textMargin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    header->resizeSection(Number, list->fontMetrics().horizontalAdvance(QString(12, QLatin1Char('M'))) + textMargin);
    header->resizeSection(Quantity, 70);
    header->resizeSection(Price, 80);
    header->resizeSection(Discount, 60);
    header->resizeSection(Total, 90);
}

void fillLineList(QTreeWidget* list, const QList<LineListRow>& rows)
{
    // Repainting is off while clearing and adding all items at once, then on again.
    list->setUpdatesEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const LineListRow& row : rows) {
        auto* item = new QTreeWidgetItem(QStringList{QStringLiteral(" "), row.number, row.name, row.quantity,
                                                     row.price, row.discount, row.total});
        for (int column = Quantity; column < ColumnCount; ++column)
            item->setTextAlignment(column, rightAligned);
        // lineIdOfRow reads this back; the row's position alone does not identify the line.
        item->setData(Caption, Qt::UserRole, row.lineId);
        items.append(item);
    }
    list->addTopLevelItems(items);
    list->setUpdatesEnabled(true);
}

qint64 lineIdOfRow(const QTreeWidget* list, int row)
{
    const QTreeWidgetItem* item = list->topLevelItem(row);
    // A row outside the list gives 0.
    return item ? item->data(Caption, Qt::UserRole).toLongLong() : 0;
}

LineListPanel::LineListPanel(Database& db, Prompter& prompter, const LanguageTexts& texts, OrderEditor& editor,
                             QTreeWidget* lineList, QLineEdit* covers, QWidget* dialogParent)
    : QObject(dialogParent)
    , prompter_(prompter)
    , editor_(editor)
    , lines_(db, editor.state(), prompter, texts)
    , lineList_(lineList)
    , covers_(covers)
    , dialogParent_(dialogParent)
    , dialog_(new LineEditDialog(texts, prompter, dialogParent))
{
    setUpLineList(lineList_);
    lineList_->installEventFilter(this);
    connect(lineList_, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
    // Set from code too (an opened order's count): the lines follow either way.
    connect(covers_, &QLineEdit::textChanged, this, &LineListPanel::coversChanged);
}

LineListPanel::~LineListPanel() = default;

void LineListPanel::fill()
{
    QList<LineListRow> rows;
    // If the action does not assign the rows, the list is cleared and left empty.
    runAction(prompter_, [&] { rows = lines_.listRows(); });
    fillLineList(lineList_, rows);
}

void LineListPanel::fill(QList<WorkLine>& lines)
{
    QList<LineListRow> rows;
    runAction(prompter_, [&] { rows = lines_.listRows(lines); });
    fillLineList(lineList_, rows);
}

bool LineListPanel::refusedAsIssued()
{
    if (!editor_.entry().head.amountLocked)
        return false;
    prompter_.information(QStringLiteral("Ordre"), amountLockedLinesMessage);
    return true;
}

void LineListPanel::editSelected()
{
    if (refusedAsIssued())
        return;
    AppState& state = editor_.state();
    // A web order returns here with no further step; a missing use date asks the screen for one
    // and edits nothing.
    switch (lines_.mayEdit(editor_.entry().head.useDate)) {
    case OrderLines::EditCheck::WebOrder:
        return;
    case OrderLines::EditCheck::NoUseDate:
        Q_EMIT useDateWanted();
        return;
    case OrderLines::EditCheck::Allowed:
        break;
    }
    // Shown before the selection check, so even Enter on an empty list shows the group grid.
    showGroupGrid();
    const QList<QTreeWidgetItem*> selected = lineList_->selectedItems();
    if (selected.isEmpty())
        return;
    // Kept so the same position is selected again after the refill.
    const int position = lineList_->indexOfTopLevelItem(selected.first());
    const qint64 id = lineIdOfRow(lineList_, position);

    // Lives in this frame while the dialog runs modally; the dialog's done drops its pointer
    // before this returns.
    std::optional<LineEditSession> session;
    runAction(prompter_, [&] {
        if (std::optional<LineEditSession> opened = lines_.openLine(id, editor_.entry()))
            session.emplace(std::move(*opened));
    });
    if (!session)
        return;
    dialog_->start(*session, state.programTitle + QStringLiteral(": Ret vare"));
    // When runDialog_ is set it runs the dialog instead of exec.
    if (runDialog_)
        runDialog_(*dialog_);
    else
        dialog_->exec();

    // Refilled whatever the dialog's result, since the session may have saved before a cancel.
    fill();
    Q_EMIT linesChanged();
    selectRow(position);
}

void LineListPanel::deleteSelected()
{
    if (refusedAsIssued())
        return;
    const QList<QTreeWidgetItem*> selected = lineList_->selectedItems();
    // A web order is refused with its message even without a selection.
    if (selected.isEmpty() && !editor_.state().webOrderOnScreen)
        return;
    // With nothing selected (only for a web order on screen) ID 0 goes to deleteLine, which
    // refuses with its message.
    const int position = selected.isEmpty() ? 0 : lineList_->indexOfTopLevelItem(selected.first());
    const qint64 id = selected.isEmpty() ? 0 : lineIdOfRow(lineList_, position);
    bool deleted = false;
    runAction(prompter_, [&] { deleted = lines_.deleteLine(id); });
    if (!deleted)
        return;

    fill();
    selectRow(position);
    Q_EMIT linesChanged();
    showGroupGrid();
}

void LineListPanel::coversChanged()
{
    // A covers text set while the order screen is hidden changes no lines.
    if (!dialogParent_->isVisible())
        return;
    bool changed = false;
    runAction(prompter_, [&] { changed = lines_.coversChanged(covers_->text()); });
    if (!changed)
        return;
    fill();
    Q_EMIT linesChanged();
}

void LineListPanel::selectRow(int position)
{
    const int count = lineList_->topLevelItemCount();
    if (count == 0)
        return;
    // The position is capped at the last row: deleting row 4 of 5 leaves 4 rows and selects row 3.
    QTreeWidgetItem* item = lineList_->topLevelItem(std::min(position, count - 1));
    lineList_->setCurrentItem(item);
    lineList_->scrollToItem(item);
    lineList_->setFocus(Qt::OtherFocusReason);
}

void LineListPanel::showGroupGrid()
{
    editor_.entry().head.groupGridShown = true;
    Q_EMIT groupGridWanted();
}

bool LineListPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineList_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter and Delete are consumed here and never reach the tree's own key handling.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                editSelected();
                return true;
            }
            if (key == Qt::Key_Delete) {
                deleteSelected();
                return true;
            }
        } else if (isFieldExit(event)) {
            // Remembers the line list as the last order field when focus leaves it.
            editor_.state().lastOrderField = OrderField::LineList;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vardolin
