/*
 * Draws one week of calendar events as a grid with seven day rows and one column per employee. It
 * turns mouse and key input on that grid into request signals and carries those requests out
 * against the database. CalendarWeekView holds the week's employees and events, lays each visible
 * event out as a Box in its cell, and paints and hit-tests from those boxes. CalendarScreen wraps
 * the view with week and page buttons and filters the events down to one page of employees.
 * CalendarModule keeps the loaded week and current page and reloads both after every navigation or
 * write. It answers each view signal by checking the event, running the dialog or a write through
 * runAction, reporting the outcome and refreshing.
 */
#include "orders/CalendarScreen.h"

#include "orders/CalendarEventDialog.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace vardolin {

namespace {

const QString calendarCaption = QStringLiteral("Kalender");
constexpr int dayHeaderWidth = 120;
constexpr int columnHeaderHeight = 26;
constexpr int eventHeight = 18;

const char* const weekdayNames[] = {"Mandag", "Tirsdag", "Onsdag", "Torsdag", "Fredag", "Lørdag", "Søndag"};

// A start or end that falls on another day shows as an ellipsis. For example, an event from Monday
// 22:00 to Tuesday 02:00 reads "22:00-…" on Monday and "…-02:00" on Tuesday. The caption follows,
// and the location in parentheses if there is one.
QString eventText(const CalendarEvent& event, const QDate& day)
{
    const QString from = event.start.date() < day ? QStringLiteral("…") : event.start.time().toString(QStringLiteral("HH:mm"));
    const QString to = event.finish.date() > day ? QStringLiteral("…") : event.finish.time().toString(QStringLiteral("HH:mm"));
    QString text = from + QStringLiteral("-") + to + QLatin1Char(' ') + event.caption;
    if (!event.location.isEmpty())
        text += QStringLiteral(" (") + event.location + QLatin1Char(')');
    return text;
}

// The day is the half-open range from its midnight to the next. An event lies on the day if it
// starts before the next midnight and ends after this one. A 22:00–00:00 event therefore does not
// appear on the following day. A zero-length event at exactly 00:00 is kept by the second test, so
// it shows only on the day it starts.
bool liesOn(const CalendarEvent& event, const QDate& day)
{
    const QDateTime from(day, QTime(0, 0));
    const QDateTime to(day.addDays(1), QTime(0, 0));
    if (event.start >= to)
        return false;
    return event.finish > from || (event.start >= from && event.finish == event.start);
}

} // namespace

// ---------------------------------------------------------------------------
// The week view

CalendarWeekView::CalendarWeekView(QWidget* parent) : QWidget(parent)
{
    // Strong focus lets Delete and Enter reach keyPressEvent after a click or Tab.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Kalender uge"));
    setMinimumSize(600, 400);
    setMouseTracking(false);
}

// The selection survives only if its id is among the new events; otherwise it drops to 0, which
// keyPressEvent treats as nothing chosen. Boxes are rebuilt because they depend on the events.
void CalendarWeekView::setWeek(const QDate& monday, const QList<CalendarEmployee>& employees,
                               const QList<CalendarEvent>& events)
{
    monday_ = monday;
    employees_ = employees;
    events_ = events;
    bool stillThere = false;
    for (const CalendarEvent& event : events_)
        stillThere = stillThere || event.id == selected_;
    if (!stillThere)
        selected_ = 0;
    layoutBoxes();
    update();
}

void CalendarWeekView::selectEvent(qint64 id)
{
    selected_ = id;
    update();
}

int CalendarWeekView::columnCount() const
{
    // At least one column, so cellRect never divides by zero and an empty list still draws one
    // placeholder column.
    return std::max<int>(1, int(employees_.size()));
}

std::optional<qint64> CalendarWeekView::employeeOfColumn(int column) const
{
    // The placeholder column has no employee, so new events made there get none.
    if (column < 0 || column >= employees_.size())
        return std::nullopt;
    return employees_[column].id;
}

QRect CalendarWeekView::cellRect(int day, int column) const
{
    // Integer division leaves the remainder pixels unused at the right and bottom. For example,
    // width 840 with 6 columns gives (840-120)/6 = 120 per column.
    const int width = (this->width() - dayHeaderWidth) / columnCount();
    const int height = (this->height() - columnHeaderHeight) / 7;
    return QRect(dayHeaderWidth + column * width, columnHeaderHeight + day * height, width, height);
}

// Events not owned by an employee, or owned by one who is not among the view's employees, go in
// every column. Any other event appears only in its employee's column.
bool CalendarWeekView::showsIn(const CalendarEvent& event, int column) const
{
    if (event.owner.kind != CalendarOwner::Kind::Employee)
        return true;
    bool known = false;
    for (const CalendarEmployee& employee : employees_)
        known = known || employee.id == event.owner.employeeId;
    if (!known)
        return true;
    return column < employees_.size() && employees_[column].id == event.owner.employeeId;
}

// Boxes stack down each cell in the order of events_. An event spanning several days, or shown in
// every column, gets one box per cell, which is why Box carries day and column. Events that do not
// fit are not laid out, so they are neither drawn nor clickable.
void CalendarWeekView::layoutBoxes()
{
    boxes_.clear();
    for (int day = 0; day < 7; ++day) {
        const QDate date = monday_.addDays(day);
        for (int column = 0; column < columnCount(); ++column) {
            const QRect cell = cellRect(day, column);
            int y = cell.top() + 2;
            for (const CalendarEvent& event : events_) {
                if (!liesOn(event, date) || !showsIn(event, column))
                    continue;
                // Example: a cell with top 26 and height 60 has bottom 85. Boxes go at 28, 46 and
                // 64; the fourth would need 82+18 = 100 > 85, so it stops.
                if (y + eventHeight > cell.bottom())
                    break;
                boxes_.append({QRect(cell.left() + 2, y, cell.width() - 4, eventHeight - 2), event.id, day, column});
                y += eventHeight;
            }
        }
    }
}

// Nothing is returned when the event is not in that cell or did not fit.
std::optional<QRect> CalendarWeekView::eventRect(qint64 id, int day, int column) const
{
    for (const Box& box : boxes_) {
        if (box.id == id && box.day == day && box.column == column)
            return box.rect;
    }
    return std::nullopt;
}

// Points on the headers or in the unused remainder pixels give nothing.
std::optional<std::pair<int, int>> CalendarWeekView::cellAt(const QPoint& point) const
{
    for (int day = 0; day < 7; ++day) {
        for (int column = 0; column < columnCount(); ++column) {
            if (cellRect(day, column).contains(point))
                return std::make_pair(day, column);
        }
    }
    return std::nullopt;
}

// The pointer points into boxes_ and lasts only until the next layoutBoxes; mousePressEvent
// therefore copies the box.
const CalendarWeekView::Box* CalendarWeekView::boxAt(const QPoint& point) const
{
    for (const Box& box : boxes_) {
        if (box.rect.contains(point))
            return &box;
    }
    return nullptr;
}

void CalendarWeekView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Box positions depend on the widget size.
    layoutBoxes();
}

// Read-only events are grey, the selected one gets a 2-pixel black border, and events not owned by
// an employee are italic. Text is elided to the box width.
void CalendarWeekView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QColor grid(190, 190, 190);
    // Column heads: the employees.
    for (int column = 0; column < columnCount(); ++column) {
        const QRect cell = cellRect(0, column);
        const QRect head(cell.left(), 0, cell.width(), columnHeaderHeight);
        painter.fillRect(head, QColor(225, 232, 242));
        painter.setPen(grid);
        painter.drawRect(head.adjusted(0, 0, -1, -1));
        painter.setPen(palette().text().color());
        const QString name = column < employees_.size() ? employees_[column].name : QStringLiteral("Ingen medarbejdere");
        painter.drawText(head.adjusted(4, 0, -4, 0), Qt::AlignCenter, name);
    }
    // Row heads and cells.
    for (int day = 0; day < 7; ++day) {
        const QDate date = monday_.addDays(day);
        const QRect first = cellRect(day, 0);
        const QRect head(0, first.top(), dayHeaderWidth, first.height());
        painter.fillRect(head, date == QDate::currentDate() ? QColor(255, 244, 200) : QColor(236, 236, 236));
        painter.setPen(grid);
        painter.drawRect(head.adjusted(0, 0, -1, -1));
        painter.setPen(palette().text().color());
        painter.drawText(head.adjusted(6, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromUtf8(weekdayNames[day]) + QLatin1Char('\n') + formatDate(date));
        for (int column = 0; column < columnCount(); ++column) {
            painter.setPen(grid);
            painter.drawRect(cellRect(day, column).adjusted(0, 0, -1, -1));
        }
    }
    // Events.
    for (const Box& box : boxes_) {
        const auto event = std::find_if(events_.begin(), events_.end(),
                                        [&](const CalendarEvent& e) { return e.id == box.id; });
        if (event == events_.end())
            continue;
        const QColor fill = event->readOnly ? QColor(220, 220, 220) : QColor(198, 222, 255);
        painter.fillRect(box.rect, fill);
        painter.setPen(box.id == selected_ ? QPen(Qt::black, 2) : QPen(QColor(90, 120, 170)));
        painter.drawRect(box.rect.adjusted(0, 0, -1, -1));
        painter.setPen(palette().text().color());
        QFont font = painter.font();
        font.setItalic(event->owner.kind != CalendarOwner::Kind::Employee);
        painter.setFont(font);
        // The box's own day is passed, so the ellipses match the cell it is drawn in.
        painter.drawText(box.rect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(eventText(*event, monday_.addDays(box.day)),
                                                          Qt::ElideRight, box.rect.width() - 6));
        font.setItalic(false);
        painter.setFont(font);
    }
}

// A press resets any drag and then remembers the box and the point. A press on empty space clears
// the selection.
void CalendarWeekView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    dragging_ = false;
    pressed_.reset();
    if (const Box* box = boxAt(event->position().toPoint())) {
        pressed_ = *box;
        pressPoint_ = event->position().toPoint();
        selectEvent(box->id);
    } else {
        selectEvent(0);
    }
}

void CalendarWeekView::mouseMoveEvent(QMouseEvent* event)
{
    // The drag starts only once the Manhattan distance reaches the platform's drag distance, so a
    // slightly shaky click moves nothing.
    if (pressed_ && (event->position().toPoint() - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
        dragging_ = true;
        setCursor(event->modifiers() & Qt::ShiftModifier ? Qt::SizeVerCursor : Qt::ClosedHandCursor);
    }
}

void CalendarWeekView::mouseReleaseEvent(QMouseEvent* event)
{
    unsetCursor();
    // A click without a drag ends here.
    if (!pressed_ || !dragging_) {
        pressed_.reset();
        return;
    }
    const Box from = *pressed_;
    pressed_.reset();
    dragging_ = false;
    // Dropping on a header or outside the grid does nothing.
    const auto to = cellAt(event->position().toPoint());
    if (!to)
        return;
    // Example: dragging from Tuesday (row 1) to Friday (row 4) gives 3.
    const int days = to->first - from.day;
    // Shift is read at release. With Shift the column is ignored and only a nonzero day shift is
    // sent.
    if (event->modifiers() & Qt::ShiftModifier) {
        if (days != 0)
            Q_EMIT resizeRequested(from.id, days);
        return;
    }
    if (days != 0 || to->second != from.column)
        Q_EMIT moveRequested(from.id, days, from.column, to->second);
}

// A double-click opens the box under it, or otherwise asks for a new event on that cell's day for
// its column's employee.
void CalendarWeekView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (const Box* box = boxAt(point)) {
        Q_EMIT openRequested(box->id);
        return;
    }
    if (const auto cell = cellAt(point))
        Q_EMIT newRequested(monday_.addDays(cell->first), employeeOfColumn(cell->second));
}

void CalendarWeekView::keyPressEvent(QKeyEvent* event)
{
    // Both keys act only when something is selected; all other keys go to the base class.
    if (event->key() == Qt::Key_Delete && selected_ > 0) {
        Q_EMIT deleteRequested(selected_);
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selected_ > 0) {
        Q_EMIT openRequested(selected_);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// The screen

CalendarScreen::CalendarScreen(QWidget* parent)
    : ScreenPanel(calendarCaption, parent)
    , week_(new QLabel(body()))
    , previousWeek_(new QPushButton(QStringLiteral("< Forrige uge"), body()))
    , thisWeek_(new QPushButton(QStringLiteral("Denne uge"), body()))
    , nextWeek_(new QPushButton(QStringLiteral("Næste uge >"), body()))
    , previousPage_(new QPushButton(QStringLiteral("Forrige medarbejdere"), body()))
    , nextPage_(new QPushButton(QStringLiteral("Næste medarbejdere"), body()))
    , new_(new QPushButton(QStringLiteral("Ny aftale"), body()))
    , print_(new QPushButton(QStringLiteral("Udskriv"), body()))
    , view_(new CalendarWeekView(body()))
{
    for (QPushButton* button : {previousWeek_, thisWeek_, nextWeek_, previousPage_, nextPage_, new_, print_})
        button->setAccessibleName(button->text());
    QFont bold = week_->font();
    bold.setBold(true);
    week_->setFont(bold);
    auto* bar = new QHBoxLayout;
    bar->addWidget(previousWeek_);
    bar->addWidget(thisWeek_);
    bar->addWidget(nextWeek_);
    bar->addSpacing(12);
    // Stretch factor 1 gives the caption all the spare width of the bar.
    bar->addWidget(week_, 1);
    bar->addWidget(previousPage_);
    bar->addWidget(nextPage_);
    bar->addSpacing(12);
    bar->addWidget(new_);
    bar->addWidget(print_);
    auto* layout = new QVBoxLayout(body());
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
}

void CalendarScreen::showWeek(const CalendarWeekData& week, int page)
{
    // Example: 13 employees at 6 per page gives (13+5)/6 = 3 pages, and page 2 shows mid(12, 6),
    // one employee.
    const int pages = std::max<int>(1, int((week.employees.size() + calendarEmployeesPerPage - 1) / calendarEmployeesPerPage));
    const QList<CalendarEmployee> shown = week.employees.mid(page * calendarEmployeesPerPage, calendarEmployeesPerPage);
    // The events of the page's employees and those of nobody known.
    QSet<qint64> all;
    for (const CalendarEmployee& employee : week.employees)
        all.insert(employee.id);
    QSet<qint64> onPage;
    for (const CalendarEmployee& employee : shown)
        onPage.insert(employee.id);
    QList<CalendarEvent> events;
    // An event is left out only if its owner is a known employee on another page. Events of
    // nobody, or of an unknown employee, stay.
    for (const CalendarEvent& event : week.events) {
        const bool someoneElse = event.owner.kind == CalendarOwner::Kind::Employee
            && all.contains(event.owner.employeeId) && !onPage.contains(event.owner.employeeId);
        if (!someoneElse)
            events.append(event);
    }
    week_->setText(QStringLiteral("Uge %1: %2 - %3").arg(week.monday.weekNumber()).arg(formatDate(week.monday),
                                                                                      formatDate(week.monday.addDays(6)))
                   + (pages > 1 ? QStringLiteral("   (side %1 af %2)").arg(page + 1).arg(pages) : QString()));
    previousPage_->setEnabled(page > 0);
    nextPage_->setEnabled(page + 1 < pages);
    view_->setWeek(week.monday, shown, events);
}

// ---------------------------------------------------------------------------
// The module

CalendarModule::CalendarModule(Database& db, Prompter& prompter, ScreenHost& host, CommandRegistry& commands)
    : db_(db)
    , prompter_(prompter)
    , host_(host)
    , screen_(new CalendarScreen)
    , dialog_(new CalendarEventDialog(prompter, screen_))
    , runDialog_([](CalendarEventDialog& dialog) { return dialog.exec(); })
    , today_([] { return QDate::currentDate(); })
{
    // The screen and the two commands are registered with the host and registry, and buttons and
    // view signals are wired to the module's actions.
    host.setScreenWidget(Screen::Calendar, screen_);
    commands.set(Command::Calendar, [this] { open(); });
    commands.set(Command::PrintCalendar, [this] { print(); });
    connect(screen_->previousWeekButton(), &QPushButton::clicked, this,
            [this] { showWeekOf(week_.monday.addDays(-7)); });
    connect(screen_->thisWeekButton(), &QPushButton::clicked, this, [this] { showWeekOf(today_()); });
    connect(screen_->nextWeekButton(), &QPushButton::clicked, this, [this] { showWeekOf(week_.monday.addDays(7)); });
    connect(screen_->previousPageButton(), &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(screen_->nextPageButton(), &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(screen_->newButton(), &QPushButton::clicked, this, [this] {
        // "Ny aftale" uses today if today is in the shown week, else the week's first day, and the
        // first column's employee.
        const QDate day = today_() >= week_.monday && today_() < week_.monday.addDays(7) ? today_() : week_.monday;
        newEvent(day, screen_->view()->employeeOfColumn(0));
    });
    connect(screen_->printButton(), &QPushButton::clicked, this, &CalendarModule::print);
    CalendarWeekView* view = screen_->view();
    connect(view, &CalendarWeekView::openRequested, this, &CalendarModule::openEvent);
    connect(view, &CalendarWeekView::newRequested, this, &CalendarModule::newEvent);
    connect(view, &CalendarWeekView::moveRequested, this, &CalendarModule::moveEvent);
    connect(view, &CalendarWeekView::resizeRequested, this, &CalendarModule::resizeEvent);
    connect(view, &CalendarWeekView::deleteRequested, this, &CalendarModule::deleteEvent);
}

// The page resets to 0 and the current week loads. The view gets focus so Delete and Enter work at
// once.
void CalendarModule::open()
{
    host_.hideAllPanels();
    host_.showScreen(Screen::Calendar);
    page_ = 0;
    showWeekOf(today_());
    screen_->view()->setFocus(Qt::OtherFocusReason);
}

void CalendarModule::showWeekOf(const QDate& date)
{
    // The stored start is whatever calendarWeekStart gives for the date.
    week_.monday = calendarWeekStart(date);
    refresh();
}

// There is no minimum of 1 page here, but max(0, pages - 1) makes zero employees clamp to page 0.
// Example: with 13 employees (3 pages), showPage(5) shows page 2.
void CalendarModule::showPage(int page)
{
    const int pages = int((week_.employees.size() + calendarEmployeesPerPage - 1) / calendarEmployeesPerPage);
    page_ = std::clamp(page, 0, std::max(0, pages - 1));
    screen_->showWeek(week_, page_);
}

void CalendarModule::refresh()
{
    // With no week loaded yet, the current week is used.
    if (!week_.monday.isValid())
        week_.monday = calendarWeekStart(today_());
    runAction(prompter_, [&] {
        week_.employees = calendarEmployees(db_);
        week_.events = calendarWeek(db_, week_.monday);
    });
    // The page is clamped again because the number of employees may have changed.
    showPage(page_);
}

// The pointer points into week_.events and becomes invalid when refresh reloads it. Callers
// therefore copy what they need before writeAndRefresh.
const CalendarEvent* CalendarModule::eventById(qint64 id) const
{
    for (const CalendarEvent& event : week_.events) {
        if (event.id == id)
            return &event;
    }
    return nullptr;
}

// An unknown id gives null without a message; a read-only event gives null after the read-only
// notice.
const CalendarEvent* CalendarModule::changeableEvent(qint64 id)
{
    const CalendarEvent* event = eventById(id);
    if (event && event->readOnly) {
        report(CalendarWrite::ReadOnly);
        return nullptr;
    }
    return event;
}

void CalendarModule::report(CalendarWrite outcome)
{
    // Only ReadOnly and Gone show a message.
    if (outcome == CalendarWrite::ReadOnly)
        prompter_.information(calendarCaption,
                              QStringLiteral("Aftalen gentages eller er gemt af den tidligere kalender og kan "
                                             "ikke ændres her."));
    else if (outcome == CalendarWrite::Gone)
        prompter_.information(calendarCaption, QStringLiteral("Aftalen findes ikke længere."));
}

void CalendarModule::writeAndRefresh(const std::function<CalendarWrite()>& change)
{
    // The outcome starts as Written, which report leaves silent, and keeps that value unless
    // change returns one. The week is reloaded whatever the outcome.
    CalendarWrite outcome = CalendarWrite::Written;
    runAction(prompter_, [&] { outcome = change(); });
    report(outcome);
    refresh();
}

void CalendarModule::openEvent(qint64 id)
{
    const CalendarEvent* event = eventById(id);
    if (!event)
        return;
    // The draft and the read-only flag are copied before the dialog runs. The unchanged draft goes
    // to changeCalendarEvent together with the edited one.
    const CalendarEventDraft before = calendarDraftOf(*event);
    const bool readOnly = event->readOnly;
    dialog_->prepare(before, week_.employees, true, readOnly);
    const int result = runDialog_(*dialog_);
    // A read-only event is only viewed; nothing is written.
    if (readOnly)
        return;
    // Delete is checked before the dialog result, so it counts even without Accept. deleteEvent
    // still asks for confirmation.
    if (dialog_->deleteChosen()) {
        deleteEvent(id);
        return;
    }
    if (result != QDialog::Accepted)
        return;
    const CalendarEventDraft after = dialog_->draft();
    writeAndRefresh([&] { return changeCalendarEvent(db_, id, before, after); });
}

void CalendarModule::newEvent(const QDate& day, std::optional<qint64> employeeId)
{
    CalendarEventDraft draft;
    // A new event defaults to 08:00–09:00 on the given day.
    draft.start = QDateTime(day, QTime(8, 0));
    draft.finish = QDateTime(day, QTime(9, 0));
    draft.employeeId = employeeId;
    dialog_->prepare(draft, week_.employees, false, false);
    if (runDialog_(*dialog_) != QDialog::Accepted)
        return;
    qint64 id = 0;
    runAction(prompter_, [&] { id = addCalendarEvent(db_, dialog_->draft()); });
    refresh();
    // If the add did not set an id, it stays 0 and the selection is cleared.
    screen_->view()->selectEvent(id);
}

void CalendarModule::moveEvent(qint64 id, int days, int fromColumn, int toColumn)
{
    const CalendarEvent* event = changeableEvent(id);
    if (!event)
        return;
    CalendarEventDraft draft = calendarDraftOf(*event);
    // The employee changes only on a column change; the placeholder column gives none.
    if (toColumn != fromColumn)
        draft.employeeId = screen_->view()->employeeOfColumn(toColumn);
    writeAndRefresh([&] {
        // Start and end shift together, so the length is kept. Example: Tue 10:00–11:00 moved 3
        // days becomes Fri 10:00–11:00.
        return moveCalendarEvent(db_, id, draft.start.addDays(days), draft.finish.addDays(days), draft.employeeId);
    });
}

void CalendarModule::resizeEvent(qint64 id, int days)
{
    const CalendarEvent* event = changeableEvent(id);
    if (!event)
        return;
    const QDateTime finish = event->finish.addDays(days);
    // Only the end moves. Example: for Mon 10:00–Wed 12:00, -2 gives Mon 12:00 and is written; -3
    // gives Sun 12:00, before the start, and is silently ignored.
    if (finish < event->start)
        return;
    writeAndRefresh([&] { return resizeCalendarEvent(db_, id, finish); });
}

void CalendarModule::deleteEvent(qint64 id)
{
    const CalendarEvent* event = changeableEvent(id);
    if (!event)
        return;
    // Answering no leaves the event untouched.
    if (!prompter_.askYesNo(QStringLiteral("SLETTE !!"),
                            QStringLiteral("Er du sikker på at du vil slette ") + event->caption + QStringLiteral("?")))
        return;
    writeAndRefresh([&] { return deleteCalendarEvent(db_, id); });
}

void CalendarModule::print()
{
    // A week is loaded first if none has been, so the handler gets data. With no handler set,
    // nothing is printed.
    if (!week_.monday.isValid())
        refresh();
    if (print_)
        print_(week_);
}

} // namespace vardolin
