#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;

// The planning calendar: the events of table kalender in a week view with
// one column per employee. An event belongs to the employee whose ID its
// ResourceID holds as text. Rows with recurrence data, or whose ResourceID
// is in the earlier calendar component's binary encoding, are shown at their
// own time but are read-only: nothing here rewrites them.

// The most characters the event fields take.
namespace calendarLength {
inline constexpr int caption = 255;  // kalender.Caption
inline constexpr int location = 255; // kalender.Location
} // namespace calendarLength

struct CalendarEmployee {
    qint64 id = 0;
    QString name;
};

// Every employee, in the order they were created: the calendar's columns.
QList<CalendarEmployee> calendarEmployees(Database& db);

// Whose event a ResourceID is.
struct CalendarOwner {
    enum class Kind {
        Nobody,   // empty: the event is shown for every employee
        Employee, // the ID of an employee, as text
        Encoded,  // anything else: the earlier component's encoding
    };
    Kind kind = Kind::Nobody;
    qint64 employeeId = 0;
};
CalendarOwner calendarOwner(const QByteArray& resourceId);

struct CalendarEvent {
    qint64 id = 0;
    QString caption;   // "Emne"
    QDateTime start;
    QDateTime finish;
    QString location;  // "Sted"
    QString message;   // "Besked"
    CalendarOwner owner;
    // Recurring or encoded: shown, never written.
    bool readOnly = false;
};

// The Monday of the week a date lies in.
QDate calendarWeekStart(const QDate& date);

// The events that lie in the week from `monday` (seven days), by start.
QList<CalendarEvent> calendarWeek(Database& db, const QDate& monday);

// What a new event, or the new values of an event, hold.
struct CalendarEventDraft {
    QString caption;
    QDateTime start;
    QDateTime finish;
    QString location;
    QString message;
    std::optional<qint64> employeeId; // nothing: every employee
};

// A Danish message when the draft can't be written (finish before start, no
// start); empty when it can.
QString calendarDraftError(const CalendarEventDraft& draft);

// A new single event; its ID. Writes Caption, Start, Finish, Location,
// Message, ResourceID and EventType 0. Throws DbError.
qint64 addCalendarEvent(Database& db, const CalendarEventDraft& draft);

// How an action on an event ended.
enum class CalendarWrite {
    Written,
    ReadOnly, // a recurring or encoded row: left as it is
    Gone,     // deleted meanwhile
};

// The event dragged to another day or employee: Start, Finish and
// ResourceID only.
CalendarWrite moveCalendarEvent(Database& db, qint64 id, const QDateTime& start, const QDateTime& finish,
                                std::optional<qint64> employeeId);
// The event's end moved: Finish only.
CalendarWrite resizeCalendarEvent(Database& db, qint64 id, const QDateTime& finish);
// The fields that differ between `before` and `after`, and those alone.
CalendarWrite changeCalendarEvent(Database& db, qint64 id, const CalendarEventDraft& before,
                                  const CalendarEventDraft& after);
CalendarWrite deleteCalendarEvent(Database& db, qint64 id);

// The draft of an event as it stands.
CalendarEventDraft calendarDraftOf(const CalendarEvent& event);

} // namespace vardolin
