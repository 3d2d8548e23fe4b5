#pragma once

#include "orders/DrivingList.h"
#include "shell/ScreenStack.h"

#include <QList>
#include <QStringList>

#include <functional>

class QTableWidget;

namespace vardolin {

class CommandRegistry;
class DateRangeBar;
class Database;
class Prompter;

// Fills a read-only grid: one row per text list, the row's key under
// Qt::UserRole of its first cell; columns listed in `rightAligned` are
// right-aligned and grow to their widest text (amounts and numbers are
// never cut). The grid stands on its first row.
void fillKeyedGrid(QTableWidget* grid, const QList<QStringList>& rows, const QList<qint64>& keys,
                   const QList<int>& rightAligned = {});
// The key of a grid row; 0 when there is none.
qint64 keyOfGridRow(const QTableWidget* grid, int row);

// The driving list screen ("Køre Liste"): the range bar with "Find" and
// "Print køresel" over the orders to deliver.
class DrivingListScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit DrivingListScreen(QWidget* parent = nullptr);

    void showRows(const QList<DrivingListRow>& rows);

    DateRangeBar* rangeBar() const { return bar_; }
    QTableWidget* grid() const { return grid_; }

private:
    DateRangeBar* bar_;
    QTableWidget* grid_;
};

// The driving list as the main window uses it: the screen in the stack and
// the ribbon's "Køre Liste". Made once by the program's start.
class DrivingListModule final : public QObject {
    Q_OBJECT
public:
    DrivingListModule(Database& db, Prompter& prompter, ScreenHost& host, CommandRegistry& commands);

    // "Køre Liste": today to today + 7, on screen.
    void open();
    // "Find": the range typed; a date that can't be read is refused.
    void find();

    // The rows on screen and their range, for the print.
    const QList<DrivingListRow>& rows() const { return rows_; }
    DateRange range() const { return range_; }
    // What "Print køresel" does with them.
    void setPrintHandler(std::function<void()> print) { print_ = std::move(print); }

    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    // Owned by the screen stack.
    DrivingListScreen* screen() const { return screen_; }

private:
    void list(const DateRange& range);

    Database& db_;
    Prompter& prompter_;
    ScreenHost& host_;
    DrivingListScreen* screen_;
    QList<DrivingListRow> rows_;
    DateRange range_;
    std::function<void()> print_;
    std::function<QDate()> today_;
};

} // namespace vardolin
