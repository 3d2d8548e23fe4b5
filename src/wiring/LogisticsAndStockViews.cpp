/*
 * Builds the logistics and stock modules on the main window's command registry and gives four of
 * them a print handler that lays out a printout and shows it in the preview. Each handler copies
 * the module's own rows into the print types of the document layer, so the modules don't need to
 * know the report layouts. showItemInfo reads the order screen's pick list, line list and last
 * field, then opens the item info dialog for the item found.
 */
#include "wiring/LogisticsAndStockViews.h"

#include "documents/ListReport.h"
#include "documents/LogisticsReports.h"
#include "documents/PagePreview.h"
#include "documents/SmallPrintoutsModule.h"
#include "masterdata/ItemInfoDialog.h"
#include "orders/DrivingListRange.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderScreen.h"
#include "orders/PickListPanel.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/MainWindow.h"
#include "shell/Numbers.h"

#include <QTableWidget>
#include <QTreeWidget>

namespace vardolin {

// The item info dialog is created with the main window as its Qt parent, and the modules are
// members that live as long as this object.
LogisticsAndStockViews::LogisticsAndStockViews(Database& db, AppState& state, Prompter& prompter,
                                               const LanguageTexts& texts, MainWindow& window,
                                               OrderEditorModule& orders)
    : db_(db), state_(state), prompter_(prompter), orders_(orders), window_(window)
    , drivingList_(db, prompter, window, window.commands())
    , returnList_(db, state, prompter, texts, window, window.commands())
    , calendar_(db, prompter, window, window.commands())
    , stockStatus_(db, prompter, window, window.commands())
    , sixWeeks_(db, prompter, window, window.commands(), &window)
    , itemInfo_(new ItemInfoDialog(db, prompter, &window))
{
    // Copies each driving-list row in print column order, with the delivery date formatted as
    // text, and titles the report with the list's current from and to dates.
    drivingList_.setPrintHandler([this] {
        QList<DrivingListPrintRow> rows;
        for (const DrivingListRow& row : drivingList_.rows())
            rows.append({row.customer, row.name, row.address, row.postCode, row.town, formatDate(row.delivery),
                         row.department, row.total});
        const DateRange range = drivingList_.range();
        previewDocument(layoutListReport(drivingListReport(rows, range.from, range.to, QDateTime::currentDateTime())),
                        QStringLiteral("Køre Liste"), prompter_, &window_);
    });
    // "Print ReturListe": the list as it stands on screen, titled by its range.
    returnList_.setPrintHandler([this] {
        // The range is read again from the range bar; when it gives none, nothing is printed.
        const std::optional<std::pair<QDate, QDate>> range = returnList_.screen()->rangeBar()->readRange(prompter_);
        if (!range)
            return;
        const GridPrint grid = gridAsShown(*returnList_.screen()->grid(), returnListTitle(range->first, range->second));
        previewDocument(layoutGridPrint(grid, QDate::currentDate()), grid.title, prompter_, &window_);
    });
    calendar_.setPrintHandler([this](const CalendarWeekData& week) {
        CalendarPrintWeek print;
        print.monday = week.monday;
        // The employees become the print's columns, in the week's order.
        for (const CalendarEmployee& employee : week.employees)
            print.employees.append(employee.name);
        for (const CalendarEvent& event : week.events) {
            // The column stays -1 for an event that has no employee owner or whose employee is not
            // in this week's list. Otherwise it is that employee's index, so an owner at
            // week.employees[2] prints in column 2. The loop doesn't stop at a match, so with a
            // repeated id the last index wins.
            int column = -1;
            for (int i = 0; i < week.employees.size(); ++i) {
                if (event.owner.kind == CalendarOwner::Kind::Employee && week.employees[i].id == event.owner.employeeId)
                    column = i;
            }
            print.events.append({column, event.start, event.finish, event.caption, event.location});
        }
        previewDocument(layoutCalendarWeek(print, QDateTime::currentDateTime()), QStringLiteral("Kalender"), prompter_,
                        &window_);
    });
    itemInfo_->setPrintHandler([this](const ItemInfoPrint& info) {
        QList<ItemInfoPrintRow> rows;
        for (const ItemInfoPrint::Row& row : info.rows)
            rows.append({row.name, row.delivery, row.quantity});
        // The preview is given the item info dialog as its parent rather than the main window.
        previewDocument(layoutListReport(itemInfoReport(info.title, rows, QDateTime::currentDateTime())), info.title,
                        prompter_, itemInfo_);
    });
}

void LogisticsAndStockViews::showItemInfo()
{
    OrderScreen* screen = orders_.screen();
    std::optional<qint64> pickedItemId;
    // The item grid's current row indexes the pick list's rows. It counts only when it is in
    // range, is an item row, and has an id that parses as a number: "1234" gives 1234, while a
    // non-number leaves pickedItemId empty.
    const int row = screen->itemGrid()->currentRow();
    const QList<PickRow>& rows = screen->pickList()->pickList().rows();
    if (row >= 0 && row < rows.size() && rows[row].status == PickRowKind::Item) {
        bool isNumber = false;
        const qint64 id = rows[row].id.toLongLong(&isNumber);
        if (isNumber)
            pickedItemId = id;
    }
    // A line-list row carries its work line's ID.
    QString lineItemNumber;
    const QTreeWidgetItem* current = screen->lineList()->currentItem();
    // When there is no current item, lineId is 0, which the check below treats as no line.
    const qint64 lineId = current ? current->data(0, Qt::UserRole).toLongLong() : 0;
    std::optional<ItemInfoItem> item;
    // If the action fails, item stays empty and the function returns below.
    runAction(prompter_, [&] {
        // The line's item number is looked up only when the line list was the last order field. If
        // several work lines share the id, the last one's number is used.
        if (state_.lastOrderField == OrderField::LineList && lineId > 0) {
            for (const WorkLine& line : orders_.editor().workLines()) {
                if (line.id == lineId)
                    lineItemNumber = line.itemNumber;
            }
        }
        item = itemInfoItemFor(db_, state_.lastOrderField, pickedItemId, lineItemNumber);
    });
    if (!item)
        return;
    const OrderEntry& entry = orders_.entry();
    // A use date that doesn't parse is passed on as an invalid QDate; the delivery date goes
    // through as stored.
    const std::optional<QDate> useDate = parseDate(entry.head.useDate.trimmed());
    itemInfo_->showFor(*item, useDate.value_or(QDate()), entry.dates.delivery);
}

} // namespace vardolin
