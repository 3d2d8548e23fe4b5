// The planning calendar: whose an event is, which events a week holds, and
// that writes touch only the columns they change and never a recurring or
// earlier-encoded row; the module's actions through the week view.

#include "WidgetTestSupport.h"

#include "orders/Calendar.h"
#include "orders/CalendarEventDialog.h"
#include "orders/CalendarScreen.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// A fixed Monday that anchors every test's week. The module fixture pins "today" two days after
// it, so an opened week starts here.
const QDate monday{2024, 5, 6};

// Every column of a calendar row as stored, for byte-for-byte comparison.
QVariantList storedRow(Database& db, qint64 id)
{
    // SELECT * returns the columns in table order, so two reads of one row compare index by index.
    // A missing row gives an empty list, which the delete checks rely on.
    QSqlQuery query = db.exec("SELECT * FROM kalender WHERE ID = ?", {id});
    QVariantList values;
    if (!query.next())
        return values;
    for (int i = 0; i < query.record().count(); ++i)
        values.append(query.value(i));
    return values;
}

// Adds helpers on DatabaseTest's db() that insert employees into medarb and events into kalender,
// each returning the new row's id.
class CalendarTest : public DatabaseTest {
protected:
    qint64 addEmployee(const QString& name)
    {
        // initi takes the name's first two characters, e.g. "Anna" gives "An".
        return insertRow(db(), "medarb", {{"num", "1"}, {"navn", name}, {"initi", name.left(2)}});
    }
    // A row with every column the earlier component wrote.
    qint64 addFullRow(const QByteArray& resource, int eventType = 0, const QByteArray& recurrence = {})
    {
        // The event runs 08:00–12:00 on the day after monday. With no recurrence given,
        // RecurrenceInfo is stored as a typed null byte array, so the column is NULL rather than
        // an empty blob.
        return insertRow(db(), "kalender",
                         {{"Caption", "Opstilling"}, {"Start", QDateTime(monday.addDays(1), QTime(8, 0))},
                          {"Finish", QDateTime(monday.addDays(1), QTime(12, 0))}, {"EventType", eventType},
                          {"GroupID", 3}, {"LabelColor", 536870912}, {"Location", "Lager"}, {"Message", "Husk telt"},
                          {"Options", 2}, {"ParentID", 0}, {"RecurrenceIndex", -1},
                          {"RecurrenceInfo", recurrence.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(recurrence)},
                          {"ReminderDate", QDateTime(monday, QTime(7, 45))}, {"ReminderMinutesBeforeStart", 15},
                          {"ReminderResourcesData", QByteArray("\x01\x02\x00\x7f", 4)}, {"ResourceID", resource},
                          {"State", 2}, {"ActualStart", 0}, {"ActualFinish", 0}, {"TaskCompleteField", 0},
                          {"TaskIndexField", 0}, {"TaskLinksField", QByteArray("\x00\x10", 2)},
                          {"TaskStatusField", 0}, {"Comments", "Fra det gamle system"}});
    }
};

// ResourceID text that trims to digits is an Employee owner with that id. Empty or blank text is
// Nobody, and any other bytes, binary or tag-like, are Encoded. Both Nobody and Encoded report id
// 0.
TEST(CalendarOwnerTest, ReadsTheEmployeeIdAsText)
{
    struct Case {
        QByteArray resource;
        CalendarOwner::Kind kind;
        qint64 id;
    };
    const QList<Case> cases{{"", CalendarOwner::Kind::Nobody, 0},
                            {" ", CalendarOwner::Kind::Nobody, 0},
                            {"12", CalendarOwner::Kind::Employee, 12},
                            {" 7 ", CalendarOwner::Kind::Employee, 7},
                            {QByteArray("\x03\x00\x0c\x00\x00\x00", 6), CalendarOwner::Kind::Encoded, 0},
                            {"<ResourceIDs>", CalendarOwner::Kind::Encoded, 0}};
    for (const Case& c : cases) {
        const CalendarOwner owner = calendarOwner(c.resource);
        // The hex dump names the failing case, since some inputs are not printable.
        EXPECT_EQ(owner.kind, c.kind) << c.resource.toHex().constData();
        EXPECT_EQ(owner.employeeId, c.id) << c.resource.toHex().constData();
    }
    // The Sunday six days on maps back to its Monday, and a Monday maps to itself.
    EXPECT_EQ(calendarWeekStart(QDate(2024, 5, 12)), monday);
    EXPECT_EQ(calendarWeekStart(monday), monday);
}

TEST_F(CalendarTest, AWeekHoldsTheEventsThatTouchIt)
{
    // Each row needs only the columns the week query reads. ResourceID "1" gives every row an
    // Employee owner.
    auto add = [&](const char* caption, QDateTime start, QDateTime finish) {
        return insertRow(db(), "kalender", {{"Caption", caption}, {"Start", start}, {"Finish", finish},
                                            {"EventType", 0}, {"ResourceID", QByteArray("1")}});
    };
    add("før", QDateTime(monday.addDays(-2), QTime(8, 0)), QDateTime(monday.addDays(-2), QTime(9, 0)));
    add("over", QDateTime(monday.addDays(-1), QTime(20, 0)), QDateTime(monday, QTime(2, 0)));
    add("søndag", QDateTime(monday.addDays(6), QTime(23, 0)), QDateTime(monday.addDays(6), QTime(23, 30)));
    add("efter", QDateTime(monday.addDays(7), QTime(0, 0)), QDateTime(monday.addDays(7), QTime(1, 0)));
    add("punkt", QDateTime(monday, QTime(0, 0)), QDateTime(monday, QTime(0, 0)));
    QStringList captions;
    for (const CalendarEvent& event : calendarWeek(db(), monday))
        captions.append(event.caption);
    // The week is half-open: "over" (Sunday 20:00 to Monday 02:00) overlaps its start, and "punkt"
    // is zero-length at the very first instant. "søndag" ends before the next Monday. "efter",
    // starting exactly at the next Monday 00:00, is left out, as is "før".
    EXPECT_EQ(captions, (QStringList{"over", "punkt", "søndag"}));
}

TEST_F(CalendarTest, WritesKeepEveryOtherColumn)
{
    const qint64 anna = addEmployee("Anna");
    const qint64 bo = addEmployee("Bo");
    // ResourceID is the employee id as decimal text, which calendarOwner reads back as an Employee
    // owner.
    const qint64 id = addFullRow(QByteArray::number(anna));
    // Snapshot of every column. Each write below may change only its own columns, and then the
    // whole row must still match.
    QVariantList expected = storedRow(db(), id);
    // Read again only for the column names, so the expected list can be indexed by name.
    QSqlQuery names = db().exec("SELECT * FROM kalender WHERE ID = ?", {id});
    const QSqlRecord record = names.record();
    auto column = [&](const char* name) { return record.indexOf(QString::fromLatin1(name)); };

    const QList<CalendarEvent> week = calendarWeek(db(), monday);
    ASSERT_EQ(week.size(), 1);
    // A plain row owned by an employee is writable.
    EXPECT_FALSE(week[0].readOnly);
    EXPECT_EQ(week[0].owner.employeeId, anna);

    // Moved to Bo a day later: Start, Finish and ResourceID only.
    const QDateTime start(monday.addDays(2), QTime(8, 0)), finish(monday.addDays(2), QTime(12, 0));
    // A move rewrites ResourceID as the decimal text of the new employee's id.
    EXPECT_EQ(moveCalendarEvent(db(), id, start, finish, bo), CalendarWrite::Written);
    expected[column("Start")] = start;
    expected[column("Finish")] = finish;
    expected[column("ResourceID")] = QByteArray::number(bo);
    EXPECT_EQ(storedRow(db(), id), expected);

    // Its end moved: Finish only.
    const QDateTime later(monday.addDays(3), QTime(12, 0));
    // A resize takes only the new finish; the start stays on Wednesday.
    EXPECT_EQ(resizeCalendarEvent(db(), id, later), CalendarWrite::Written);
    expected[column("Finish")] = later;
    EXPECT_EQ(storedRow(db(), id), expected);

    // The subject changed in the dialog: Caption only.
    const CalendarEventDraft before = calendarDraftOf(calendarWeek(db(), monday).first());
    CalendarEventDraft after = before;
    after.caption = "Nedtagning";
    EXPECT_EQ(changeCalendarEvent(db(), id, before, after), CalendarWrite::Written);
    expected[column("Caption")] = QStringLiteral("Nedtagning");
    EXPECT_EQ(storedRow(db(), id), expected);

    // The first delete removes the row. A second delete finds nothing and returns Gone rather than
    // Written.
    EXPECT_EQ(deleteCalendarEvent(db(), id), CalendarWrite::Written);
    EXPECT_TRUE(storedRow(db(), id).isEmpty());
    EXPECT_EQ(deleteCalendarEvent(db(), id), CalendarWrite::Gone);
}

TEST_F(CalendarTest, RecurringAndEncodedRowsAreNeverRewritten)
{
    const qint64 anna = addEmployee("Anna");
    // A ResourceID that is not decimal text is classified as Encoded.
    const qint64 encoded = addFullRow(QByteArray("\x03\x00\x01\x00\x00\x00", 6));
    // EventType 1 with RecurrenceInfo set gives a recurring row owned by Anna.
    const qint64 pattern = addFullRow(QByteArray::number(anna), 1, QByteArray("\x01\x00\x02\x00\xff", 5));
    const QVariantList encodedRow = storedRow(db(), encoded);
    const QVariantList patternRow = storedRow(db(), pattern);

    // The week holds exactly these two rows, one entry each, and both are marked readOnly.
    const QList<CalendarEvent> week = calendarWeek(db(), monday);
    ASSERT_EQ(week.size(), 2);
    for (const CalendarEvent& event : week) {
        EXPECT_TRUE(event.readOnly);
        // Shown at its own time.
        EXPECT_EQ(event.start, QDateTime(monday.addDays(1), QTime(8, 0)));
    }

    const QDateTime start(monday.addDays(2), QTime(8, 0));
    // The drafts come from week[0] for both ids. Each call must still return ReadOnly.
    CalendarEventDraft before = calendarDraftOf(week[0]);
    CalendarEventDraft after = before;
    after.caption = "Ændret";
    for (const qint64 id : {encoded, pattern}) {
        EXPECT_EQ(moveCalendarEvent(db(), id, start, start.addSecs(3600), anna), CalendarWrite::ReadOnly);
        EXPECT_EQ(resizeCalendarEvent(db(), id, start), CalendarWrite::ReadOnly);
        EXPECT_EQ(changeCalendarEvent(db(), id, before, after), CalendarWrite::ReadOnly);
        EXPECT_EQ(deleteCalendarEvent(db(), id), CalendarWrite::ReadOnly);
    }
    // The full-row comparison shows that refused writes changed no column.
    EXPECT_EQ(storedRow(db(), encoded), encodedRow);
    EXPECT_EQ(storedRow(db(), pattern), patternRow);
}

// Two employees, Anna in column 0 and Bo in column 1. Today is pinned to Wednesday. The dialog
// runner calls runDialog when a test sets one, otherwise it returns 0, which equals
// QDialog::Rejected.
class CalendarModuleTest : public CalendarTest {
protected:
    CalendarModuleTest()
    {
        anna = addEmployee("Anna");
        bo = addEmployee("Bo");
        module.setToday([] { return monday.addDays(2); });
        module.setDialogRunner([this](CalendarEventDialog& dialog) { return runDialog ? runDialog(dialog) : 0; });
        window.resize(1100, 700);
    }
    qint64 anna = 0, bo = 0;
    AppState state;
    ScriptedPrompter prompter;
    // Members are built in declaration order. State and prompter must exist before the window, and
    // the window before the module, which takes window.commands().
    MainWindow window{state, prompter};
    CalendarModule module{db(), prompter, window, window.commands()};
    std::function<int(CalendarEventDialog&)> runDialog;
};

TEST_F(CalendarModuleTest, PlansPerEmployee)
{
    // The Calendar command shows the screen. The week opens at the Monday of the pinned Wednesday.
    ASSERT_TRUE(window.commands().run(Command::Calendar));
    EXPECT_EQ(window.visibleScreen(), Screen::Calendar);
    EXPECT_EQ(module.week().monday, monday);
    EXPECT_EQ(module.week().employees.size(), 2);

    // A new event for Bo on Wednesday.
    runDialog = [](CalendarEventDialog& dialog) {
        EXPECT_EQ(dialog.employeeBox()->currentText(), "Bo");
        dialog.captionField()->setText("Levering Hansen");
        dialog.startTimeField()->setText("10:00");
        dialog.finishTimeField()->setText("11:30");
        return dialog.readFields() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    // The typed times combine with the given date: Wednesday 10:00–11:30, owned by Bo.
    module.newEvent(monday.addDays(2), bo);
    ASSERT_EQ(module.week().events.size(), 1);
    const CalendarEvent made = module.week().events.first();
    EXPECT_EQ(made.caption, "Levering Hansen");
    EXPECT_EQ(made.start, QDateTime(monday.addDays(2), QTime(10, 0)));
    EXPECT_EQ(made.owner.employeeId, bo);

    // Dragged to Anna's column a day later.
    module.moveEvent(made.id, 1, 1, 0);
    EXPECT_EQ(module.week().events.first().owner.employeeId, anna);
    EXPECT_EQ(module.week().events.first().start, QDateTime(monday.addDays(3), QTime(10, 0)));
    EXPECT_EQ(module.week().events.first().finish, QDateTime(monday.addDays(3), QTime(11, 30)));

    // Its end dragged a day on (Shift held): only the finish moves.
    module.resizeEvent(made.id, 1);
    EXPECT_EQ(module.week().events.first().start, QDateTime(monday.addDays(3), QTime(10, 0)));
    EXPECT_EQ(module.week().events.first().finish, QDateTime(monday.addDays(4), QTime(11, 30)));
    module.resizeEvent(made.id, -1);

    // A finish before the start is refused in the dialog.
    runDialog = [](CalendarEventDialog& dialog) {
        // A finish date before the start yields one Warning through the prompter, and the stored
        // finish stays unchanged.
        dialog.finishDateField()->setText("01-05-2024");
        return dialog.readFields() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    module.openEvent(made.id);
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Warning), 1);
    EXPECT_EQ(module.week().events.first().finish, QDateTime(monday.addDays(3), QTime(11, 30)));

    // Deleted after the question.
    prompter.answer({true});
    module.deleteEvent(made.id);
    EXPECT_TRUE(module.week().events.isEmpty());
}

TEST_F(CalendarModuleTest, DraggingMovesAnEventToAnotherDayAndEmployee)
{
    const qint64 id = insertRow(db(), "kalender", {{"Caption", "Levering"}, {"Start", QDateTime(monday, QTime(8, 0))},
                                                   {"Finish", QDateTime(monday, QTime(9, 0))}, {"EventType", 0},
                                                   {"ResourceID", QByteArray::number(anna)}});
    // The window is shown at the fixture's 1100×700 size before the view's rects are taken.
    window.show();
    module.open();
    CalendarWeekView* view = module.screen()->view();
    // eventRect takes a day index and a column index, and is empty when the event is not drawn in
    // that cell.
    const std::optional<QRect> from = view->eventRect(id, 0, 0);
    ASSERT_TRUE(from);
    const QPoint start = from->center();
    // The target cell is day 2, Wednesday, in column 1, Bo's.
    const QPoint end = view->cellRect(2, 1).center();
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // The events are sent directly to the view. The release reports no held buttons, as after
        // a real release.
        QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The press alone selects the event.
    EXPECT_EQ(view->selectedEvent(), id);
    send(QEvent::MouseMove, end, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::NoButton);
    ASSERT_EQ(module.week().events.size(), 1);
    // Dropped on Wednesday in Bo's column, it keeps its 08:00 start and is drawn in the new cell.
    EXPECT_EQ(module.week().events.first().start, QDateTime(monday.addDays(2), QTime(8, 0)));
    EXPECT_EQ(module.week().events.first().owner.employeeId, bo);
    EXPECT_TRUE(view->eventRect(id, 2, 1));
}

TEST_F(CalendarModuleTest, ShowsSixEmployeesPerPage)
{
    // With Anna and Bo this makes seven employees.
    for (int i = 0; i < 5; ++i)
        addEmployee(QStringLiteral("Medarbejder %1").arg(i));
    // The highest id belongs to the seventh employee in id order.
    const qint64 last = db().scalar("SELECT MAX(ID) FROM medarb").toLongLong();
    insertRow(db(), "kalender", {{"Caption", "Sidste"}, {"Start", QDateTime(monday, QTime(8, 0))},
                                 {"Finish", QDateTime(monday, QTime(9, 0))}, {"EventType", 0},
                                 {"ResourceID", QByteArray::number(last)}});
    module.open();
    CalendarWeekView* view = module.screen()->view();
    // Columns follow employee id order. Column 5 is the sixth employee (LIMIT 5, 1 skips five),
    // and the first page has no column 6.
    EXPECT_EQ(view->employeeOfColumn(5), db().scalar("SELECT ID FROM medarb ORDER BY ID LIMIT 5, 1").toLongLong());
    EXPECT_FALSE(view->employeeOfColumn(6));
    const qint64 event = module.week().events.first().id;
    // The seventh employee's event is not drawn on page 0.
    EXPECT_FALSE(view->eventRect(event, 0, 0));
    // On page 1 the seventh employee fills column 0, and the event is drawn there.
    module.screen()->nextPageButton()->click();
    EXPECT_EQ(module.page(), 1);
    EXPECT_EQ(view->employeeOfColumn(0), last);
    EXPECT_TRUE(view->eventRect(event, 0, 0));
}

} // namespace
