/*
 * Shows the driving list. A grid helper fills a read-only table from text rows and keeps each
 * row's database key on its first cell. The screen puts the range bar above that grid, and the
 * module wires the screen into the host and the command registry. open sets the range from today_,
 * while find reads the typed range; both end in list, which replaces the stored rows and range
 * only when the query succeeds. Print forwards to a handler set from outside and does nothing when
 * none is set.
 */
#include "orders/DrivingListScreen.h"

#include "shell/LabelledField.h"
#include "orders/DrivingListRange.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vardolin {

void fillKeyedGrid(QTableWidget* grid, const QList<QStringList>& rows, const QList<qint64>& keys,
                   const QList<int>& rightAligned)
{
    // Repainting is held off while every cell is replaced, and turned back on before the current
    // cell is chosen.
    grid->setUpdatesEnabled(false);
    grid->clearContents();
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* cell = new QTableWidgetItem(rows[r][c]);
            if (rightAligned.contains(c))
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 0)
                cell->setData(Qt::UserRole, r < keys.size() ? keys[r] : 0);
            grid->setItem(r, c, cell);
        }
    }
    // The right-aligned columns hold amounts and numbers: they are never cut,
    // a column narrower than its widest figure grows to it.
    for (int c : rightAligned) {
        // Example: a column set to 80 pixels whose widest text needs 120 grows to 120; one needing
        // only 50 keeps its 80.
        const int set = grid->columnWidth(c);
        grid->resizeColumnToContents(c);
        if (grid->columnWidth(c) < set)
            grid->setColumnWidth(c, set);
    }
    grid->setUpdatesEnabled(true);
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, 0);
}

qint64 keyOfGridRow(const QTableWidget* grid, int row)
{
    // Rows out of range and rows without a first cell give 0, which callers can't tell apart from
    // a stored key of 0.
    if (row < 0 || row >= grid->rowCount() || !grid->item(row, 0))
        return 0;
    return grid->item(row, 0)->data(Qt::UserRole).toLongLong();
}

namespace {

// The order must match both the header labels and the text list built in showRows.
enum DrivingColumn { Customer, Name, Address, PostCode, Town, Delivery, Department, Total, ColumnCount };

} // namespace

DrivingListScreen::DrivingListScreen(QWidget* parent)
    : ScreenPanel(QStringLiteral("Køre Liste"), parent)
    , bar_(new DateRangeBar(QStringLiteral("Print køresel"), body()))
    , grid_(new QTableWidget(0, ColumnCount, body()))
{
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar_);
    layout->addWidget(grid_, 1);
    grid_->setHorizontalHeaderLabels({QStringLiteral("kunde Nr"), QStringLiteral("Kunde Navn"),
                                      QStringLiteral("Adresse"), QStringLiteral("Post Nr"), QStringLiteral("By"),
                                      QStringLiteral("Lev. Dato"), QStringLiteral("Afdeling"),
                                      QStringLiteral("Total")});
    makeReadOnlyGrid(grid_, QStringLiteral("Køre Liste"));
    // Name and Address share the spare width; the other columns keep their sizes.
    grid_->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionResizeMode(Address, QHeaderView::Stretch);
}

void DrivingListScreen::showRows(const QList<DrivingListRow>& rows)
{
    QList<QStringList> texts;
    QList<qint64> keys;
    for (const DrivingListRow& row : rows) {
        texts.append({row.customer, row.name, row.address, row.postCode, row.town, formatDate(row.delivery),
                      row.department, row.total});
        keys.append(row.id);
    }
    // Only Total is right-aligned and widened to fit its figures.
    fillKeyedGrid(grid_, texts, keys, {Total});
}

DrivingListModule::DrivingListModule(Database& db, Prompter& prompter, ScreenHost& host, CommandRegistry& commands)
    : db_(db)
    , prompter_(prompter)
    , host_(host)
    , screen_(new DrivingListScreen)
    , today_([] { return QDate::currentDate(); })
{
    host.setScreenWidget(Screen::DrivingList, screen_);
    commands.set(Command::DrivingList, [this] { open(); });
    connect(screen_->rangeBar(), &DateRangeBar::findClicked, this, &DrivingListModule::find);
    connect(screen_->rangeBar(), &DateRangeBar::printClicked, this, [this] {
        // The handler is set after construction and may be absent, so a click without one does
        // nothing.
        if (print_)
            print_();
    });
}

void DrivingListModule::open()
{
    host_.hideAllPanels();
    const DateRange range = drivingListOpeningRange(today_());
    screen_->rangeBar()->setRange(range.from, range.to);
    host_.showScreen(Screen::DrivingList);
    // The query runs after the screen is shown. If it fails, the grid keeps its earlier rows while
    // the bar already shows the new range.
    list(range);
    screen_->grid()->setFocus(Qt::OtherFocusReason);
}

void DrivingListModule::find()
{
    const auto range = screen_->rangeBar()->readRange(prompter_);
    if (range)
        list({range->first, range->second});
}

void DrivingListModule::list(const DateRange& range)
{
    QList<DrivingListRow> rows;
    // runAction reports a failure through the prompter. rows_ and range_ then keep the last
    // successful listing, so the print still gets rows and a range that belong together.
    if (!runAction(prompter_, [&] { rows = drivingList(db_, range.from, range.to); }))
        return;
    range_ = range;
    rows_ = std::move(rows);
    screen_->showRows(rows_);
}

} // namespace vardolin
