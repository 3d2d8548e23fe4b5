#pragma once

#include "orders/Calendar.h"
#include "shell/ScreenStack.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace vardolin {

class CalendarEventDialog;
class CommandRegistry;
class Database;
class Prompter;

// Employees shown side by side on one page of the week view.
inline constexpr int calendarEmployeesPerPage = 6;

// The week view: one column per employee, one row per day. Each cell lists
// the events of that employee on that day (events of nobody, or whose
// employee can't be read, in every column). A double-click opens an event or
// makes one; dragging moves an event to another day or employee, dragging
// with Shift held moves its end; Delete deletes the chosen one.
class CalendarWeekView final : public QWidget {
    Q_OBJECT
public:
    explicit CalendarWeekView(QWidget* parent = nullptr);

    void setWeek(const QDate& monday, const QList<CalendarEmployee>& employees,
                 const QList<CalendarEvent>& events);
    qint64 selectedEvent() const { return selected_; }
    void selectEvent(qint64 id);

    // Where things are drawn, for tests and screen readers.
    QRect cellRect(int day, int column) const;
    // The rectangle of the event as drawn in that day's cell of that column.
    std::optional<QRect> eventRect(qint64 id, int day, int column) const;

    // The column's employee; nothing for a column of nobody.
    std::optional<qint64> employeeOfColumn(int column) const;

Q_SIGNALS:
    void openRequested(qint64 id);
    void newRequested(const QDate& day, std::optional<qint64> employeeId);
    // Dragged `days` days on, to the employee of another column (`toColumn`
    // differs from `fromColumn`).
    void moveRequested(qint64 id, int days, int fromColumn, int toColumn);
    // Its end moved `days` days.
    void resizeRequested(qint64 id, int days);
    void deleteRequested(qint64 id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Box {
        QRect rect;
        qint64 id = 0;
        int day = 0;
        int column = 0;
    };
    void layoutBoxes();
    int columnCount() const;
    std::optional<std::pair<int, int>> cellAt(const QPoint& point) const;
    const Box* boxAt(const QPoint& point) const;
    bool showsIn(const CalendarEvent& event, int column) const;

    QDate monday_;
    QList<CalendarEmployee> employees_;
    QList<CalendarEvent> events_;
    QList<Box> boxes_;
    qint64 selected_ = 0;
    std::optional<Box> pressed_;
    QPoint pressPoint_;
    bool dragging_ = false;
};

// What the calendar shows: the week, its employees and events.
struct CalendarWeekData {
    QDate monday;
    QList<CalendarEmployee> employees;
    QList<CalendarEvent> events;
};

// The calendar screen ("Kalender"): the week's caption with the buttons to
// move between weeks and pages of employees, "Ny aftale", "Udskriv", and the
// week view.
class CalendarScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit CalendarScreen(QWidget* parent = nullptr);

    // Shows the page of employees (0-based) of the week.
    void showWeek(const CalendarWeekData& week, int page);

    CalendarWeekView* view() const { return view_; }
    QPushButton* previousWeekButton() const { return previousWeek_; }
    QPushButton* thisWeekButton() const { return thisWeek_; }
    QPushButton* nextWeekButton() const { return nextWeek_; }
    QPushButton* previousPageButton() const { return previousPage_; }
    QPushButton* nextPageButton() const { return nextPage_; }
    QPushButton* newButton() const { return new_; }
    QPushButton* printButton() const { return print_; }

private:
    QLabel* week_;
    QPushButton* previousWeek_;
    QPushButton* thisWeek_;
    QPushButton* nextWeek_;
    QPushButton* previousPage_;
    QPushButton* nextPage_;
    QPushButton* new_;
    QPushButton* print_;
    CalendarWeekView* view_;
};

// The planning calendar as the main window uses it: the screen in the
// stack and the ribbon's "List Alle" and "Udskriv" of "Kontor Gruppe". Made
// once by the program's start.
class CalendarModule final : public QObject {
    Q_OBJECT
public:
    CalendarModule(Database& db, Prompter& prompter, ScreenHost& host, CommandRegistry& commands);

    // "List Alle": this week on screen.
    void open();
    void showWeekOf(const QDate& date);
    void showPage(int page);
    // The week shown, read again.
    void refresh();

    // The actions of the view.
    void openEvent(qint64 id);
    void newEvent(const QDate& day, std::optional<qint64> employeeId);
    void moveEvent(qint64 id, int days, int fromColumn, int toColumn);
    void resizeEvent(qint64 id, int days);
    void deleteEvent(qint64 id);

    const CalendarWeekData& week() const { return week_; }
    int page() const { return page_; }
    // "Udskriv": the week shown, handed to the print.
    void setPrintHandler(std::function<void(const CalendarWeekData&)> print) { print_ = std::move(print); }
    void print();
    // How the event dialog is shown; modally unless a test says otherwise.
    void setDialogRunner(std::function<int(CalendarEventDialog&)> run) { runDialog_ = std::move(run); }

    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    // Owned by the screen stack.
    CalendarScreen* screen() const { return screen_; }
    CalendarEventDialog* dialog() const { return dialog_; }

private:
    const CalendarEvent* eventById(qint64 id) const;
    // The shown event if it may be changed here; a read-only one is reported.
    const CalendarEvent* changeableEvent(qint64 id);
    void report(CalendarWrite outcome);
    // Runs one change of the calendar, reports how it went and shows the week
    // again.
    void writeAndRefresh(const std::function<CalendarWrite()>& change);

    Database& db_;
    Prompter& prompter_;
    ScreenHost& host_;
    CalendarScreen* screen_;
    CalendarEventDialog* dialog_;
    CalendarWeekData week_;
    int page_ = 0;
    std::function<void(const CalendarWeekData&)> print_;
    std::function<int(CalendarEventDialog&)> runDialog_;
    std::function<QDate()> today_;
};

} // namespace vardolin
