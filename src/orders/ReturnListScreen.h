#pragma once

#include "orders/ReturnList.h"
#include "shell/ScreenStack.h"

#include <QList>

class QTableWidget;

namespace vardolin {

class CommandRegistry;
class DateRangeBar;
class Database;
class LanguageTexts;
class Prompter;
struct AppState;

// The return list screen ("Retur Liste"): the range bar with "Find" and
// "Print ReturListe" over the invoiced orders not yet returned. "r", "R" or
// a double-click on a row asks whether the goods have come back.
class ReturnListScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit ReturnListScreen(QWidget* parent = nullptr);

    void showRows(const QList<ReturnListRow>& rows);

    DateRangeBar* rangeBar() const { return bar_; }
    QTableWidget* grid() const { return grid_; }

Q_SIGNALS:
    // "r", "R" or a double-click on the row of this order (0: no row).
    void returnRequested(qint64 id);
    // Any other key on the list.
    void otherKeyPressed();
    void columnClicked(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DateRangeBar* bar_;
    QTableWidget* grid_;
};

// The return list as the main window uses it: the screen in the stack and
// the ribbon's "Retur Liste". Made once by the program's start.
class ReturnListModule final : public QObject {
    Q_OBJECT
public:
    ReturnListModule(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                     ScreenHost& host, CommandRegistry& commands);

    // "Retur Liste": the last 30 days, on screen.
    void open();
    // "Find": the range typed.
    void find();
    // The return of the order recorded after the question; the list is
    // filled again whatever the answer.
    void recordReturnOf(qint64 id);

    const QList<ReturnListRow>& rows() const { return rows_; }
    // What "Print ReturListe" does; the button is disabled until it is set.
    void setPrintHandler(std::function<void()> print);

    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    // Owned by the screen stack.
    ReturnListScreen* screen() const { return screen_; }

private:
    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    ScreenHost& host_;
    ReturnListScreen* screen_;
    QList<ReturnListRow> rows_;
    std::function<void()> print_;
    std::function<QDate()> today_;
};

} // namespace vardolin
