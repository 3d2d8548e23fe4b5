/*
 * Connects the order screen's group grid and item grid to PickList. A group picked by
 * double-click, Right or Enter is listed through PickList::pickGroup, copied into the item grid,
 * and the item grid then takes the group grid's place. A row picked by double-click, Enter or a
 * typed digit or comma goes through PickList::pickRow to the add-item dialog, after which the
 * counts are listed again. One event filter on both grids and the item grid's viewport routes
 * keys, the mouse back button and focus changes, and the head's groupGridShown flag follows which
 * grid is shown.
 */
#include "orders/PickListPanel.h"

#include "orders/AddItemDialog.h"
#include "orders/OrderEditor.h"
#include "shell/Database.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>
#include <QWidget>

namespace vardolin {

namespace {

// The item grid's column order, used by the header labels and every setItem call; ItemColumnCount
// sizes the grid and must stay last.
enum ItemColumn { NrColumn, NameColumn, CountColumn, PriceColumn, IdColumn, ItemColumnCount };

// Gives an empty text when the cell has no item, so blank cells need no null check.
QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

PickListPanel::PickListPanel(Database& db, Prompter& prompter, const LanguageTexts& texts, OrderEditor& editor,
                             QTableWidget* groupGrid, QTableWidget* itemGrid, QWidget* dialogParent)
    : QObject(dialogParent)
    , db_(db)
    , prompter_(prompter)
    , texts_(texts)
    , editor_(editor)
    , groupGrid_(groupGrid)
    , itemGrid_(itemGrid)
    , pickList_(std::make_unique<PickList>(db, editor, prompter, texts))
    , addItemService_(std::make_unique<AddItemService>(db, editor.state(), prompter, texts))
{
    // The dialog is parented to dialogParent rather than held by a unique_ptr, so it is deleted
    // with that widget.
    dialog_ = new AddItemDialog(*addItemService_, texts, dialogParent);

    itemGrid_->setColumnCount(ItemColumnCount);
    itemGrid_->setHorizontalHeaderLabels({QStringLiteral("nr"), QStringLiteral("navn"), QStringLiteral("antal"),
                                          QStringLiteral("pris"), QStringLiteral("id")});
    // The id column is hidden: it keeps each row's id in the grid without showing it.
    itemGrid_->setColumnHidden(IdColumn, true);
    itemGrid_->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    // The label sits at the viewport's top left, over the empty grid; fillItemGrid shows it only
    // when the group has no rows.
    noItems_ = new QLabel(QStringLiteral("<Ingen vare>"), itemGrid_->viewport());
    noItems_->setTextFormat(Qt::PlainText);
    noItems_->move(8, 8);
    noItems_->adjustSize();

    connect(groupGrid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { pickGroupAt(row, PickPath::Mouse); });
    connect(itemGrid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { pickRowAt(row, RowGesture::DoubleClick); });
    // Key and focus events arrive at the table widgets, but mouse presses over the cells arrive at
    // the item grid's viewport, so that viewport is filtered too.
    groupGrid_->installEventFilter(this);
    itemGrid_->installEventFilter(this);
    itemGrid_->viewport()->installEventFilter(this);
}

PickListPanel::~PickListPanel() = default;

void PickListPanel::pickGroupAt(int row, PickPath path)
{
    // currentRow() is -1 when no row is current, so a key pick with no row does nothing.
    if (row < 0)
        return;
    const QString nr = cellText(groupGrid_, row, 0);
    const bool hasId = !cellText(groupGrid_, row, 2).trimmed().isEmpty();
    // outcome starts as NoGroup. If runAction returns false before pickGroup has answered, the
    // NoGroup branch sets the group grid's visibility back from the head's groupGridShown flag.
    GroupPickOutcome outcome = GroupPickOutcome::NoGroup;
    const bool ran = runAction(prompter_, [&] { outcome = pickList_->pickGroup(nr, hasId, path); });
    switch (outcome) {
    case GroupPickOutcome::NoUseDate:
        Q_EMIT useDateWanted();
        return;
    case GroupPickOutcome::NoGroup:
        if (!ran)
            groupGrid_->setVisible(editor_.entry().head.groupGridShown);
        return;
    case GroupPickOutcome::NoForecastBase:
        // The group grid stays hidden; the item grid is not filled.
        groupGrid_->hide();
        return;
    case GroupPickOutcome::Listed:
        fillItemGrid();
        showItemGrid();
        return;
    }
}

void PickListPanel::fillItemGrid()
{
    const QList<PickRow>& rows = pickList_->rows();
    // Repaints are off while the rows are rebuilt, so the grid draws once. clearContents drops the
    // old items, and setRowCount then sizes the grid to the new rows.
    itemGrid_->setUpdatesEnabled(false);
    itemGrid_->clearContents();
    itemGrid_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const PickRow& row = rows[r];
        itemGrid_->setItem(r, NrColumn, new QTableWidgetItem(row.nr));
        itemGrid_->setItem(r, NameColumn, new QTableWidgetItem(row.navn));
        // Only the count and price cells are right-aligned.
        for (const auto& [column, text] : {std::pair{int(CountColumn), row.antal}, std::pair{int(PriceColumn), row.pris}}) {
            auto* cell = new QTableWidgetItem(text);
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            itemGrid_->setItem(r, column, cell);
        }
        itemGrid_->setItem(r, IdColumn, new QTableWidgetItem(row.id));
    }
    itemGrid_->setUpdatesEnabled(true);
    noItems_->setVisible(rows.isEmpty());
}

void PickListPanel::showItemGrid()
{
    // groupGridShown is cleared here and set in backToGroups, so the head always records which
    // grid is on screen.
    editor_.entry().head.groupGridShown = false;
    groupGrid_->hide();
    itemGrid_->show();
    // The first row becomes current only when there is one; focus moves so that the following keys
    // reach the item grid's filter.
    if (itemGrid_->rowCount() > 0)
        itemGrid_->setCurrentCell(0, NrColumn);
    itemGrid_->setFocus(Qt::OtherFocusReason);
}

void PickListPanel::backToGroups()
{
    editor_.entry().head.groupGridShown = true;
    itemGrid_->hide();
    groupGrid_->show();
    groupGrid_->setFocus(Qt::OtherFocusReason);
}

void PickListPanel::pickRowAt(int row, RowGesture gesture, QChar typed)
{
    std::optional<AddItemRequest> request;
    // Stops when runAction fails or pickRow gives nothing, for example when there is no price
    // list, no key or no price.
    if (!runAction(prompter_, [&] { request = pickList_->pickRow(row, gesture, typed); }) || !request)
        return;
    dialog_->setRequest(request->form, request->item);
    // exec is modal: the code below runs only after the dialog is closed.
    dialog_->exec();
    if (dialog_->added()) {
        // The line list, and the counts with the new lines taken off.
        runAction(prompter_, [this] {
            editor_.refreshLinesView();
            pickList_->relist();
        });
        fillItemGrid();
    }
    // The row is found again by its id prefix, because relisting can move or drop rows; -1 leaves
    // the current cell as it is.
    const int again = pickList_->rowOfId(request->id);
    if (again >= 0)
        itemGrid_->setCurrentCell(again, NrColumn);
    // Emitted after every dialog, whether lines were added or not.
    Q_EMIT linesChanged();
}

void PickListPanel::ensurePriceList()
{
    // A reference, so the assignment below writes into the order's head.
    QString& priceList = editor_.entry().head.customer.priceList;
    const QString list = priceList.trimmed();
    // For example, " 0 " trims to "0" and becomes "1" with priceListChanged emitted, while "2" is
    // left unchanged.
    if (!list.isEmpty() && list != QStringLiteral("0"))
        return;
    priceList = QStringLiteral("1");
    Q_EMIT priceListChanged();
}

bool PickListPanel::groupGridKey(int key)
{
    // Other keys return false and go on to the grid's own handling.
    if (key != Qt::Key_Right && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    pickGroupAt(groupGrid_->currentRow(), PickPath::Key);
    return true;
}

bool PickListPanel::itemGridKey(int key, const QString& text)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Back:
        backToGroups();
        return true;
    case Qt::Key_Escape:
        // Escape goes back only when a price list is set. Otherwise priceListChosen shows its
        // message and the item grid stays; the key is consumed either way.
        if (pickList_->priceListChosen(RowGesture::Enter))
            backToGroups();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pickRowAt(itemGrid_->currentRow(), RowGesture::Enter);
        return true;
    default:
        break;
    }
    // A quick entry is one typed character from 1 to 9, or a comma, which is passed on to pickRow.
    // "0" and other characters fall through to the grid.
    if (text.size() == 1) {
        const QChar c = text.at(0);
        if ((c >= QLatin1Char('1') && c <= QLatin1Char('9')) || c == QLatin1Char(',')) {
            pickRowAt(itemGrid_->currentRow(), RowGesture::QuickEntry, c);
            return true;
        }
    }
    return false;
}

bool PickListPanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool onItemGrid = watched == itemGrid_ || watched == itemGrid_->viewport();
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys are handled only on the grids themselves, not on the viewport.
        if (watched == groupGrid_ && groupGridKey(key->key()))
            return true;
        if (watched == itemGrid_ && itemGridKey(key->key(), key->text()))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
        // The mouse's "back" button over the item grid: back to the groups.
        if (onItemGrid && static_cast<QMouseEvent*>(event)->button() == Qt::BackButton) {
            backToGroups();
            return true;
        }
        break;
    case QEvent::FocusIn:
        // Focus entering either grid fixes a blank price list before any pick can need it.
        if (watched == groupGrid_ || watched == itemGrid_)
            ensurePriceList();
        break;
    case QEvent::FocusOut:
        // Leaving the item grid records the pick list as the last order field; leaving the group
        // grid clears it.
        if (watched == itemGrid_)
            editor_.state().lastOrderField = OrderField::PickList;
        else if (watched == groupGrid_)
            editor_.state().lastOrderField = OrderField::None;
        break;
    default:
        break;
    }
    // Every event still reaches the base filter; only an earlier return true stops one.
    return QObject::eventFilter(watched, event);
}

} // namespace vardolin
