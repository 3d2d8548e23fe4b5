/*
 * Reads and writes the planning calendar's rows in table kalender. calendarWeek selects the events
 * that overlap a week and sorts each row's ResourceID through calendarOwner. Rows that are
 * recurring or encoded are marked read-only. Every change to an existing row goes through
 * writeEvent, which opens one transaction, locks the row with lockForWrite and runs the write only
 * when that row may be written. Its CalendarWrite result tells the caller whether the row was
 * written, left alone or gone. addCalendarEvent inserts directly, without that check.
 */
#include "orders/Calendar.h"

#include "masterdata/Employees.h"
#include "shell/Database.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace vardolin {

namespace {

const QString eventColumns = QStringLiteral(
    "ID, Caption, Start, Finish, Location, Message, ResourceID, EventType, RecurrenceInfo");

bool isRecurring(const QVariant& eventType, const QVariant& recurrenceInfo)
{
    // A null EventType with empty RecurrenceInfo counts as a single event, as does EventType 0.
    return (!eventType.isNull() && eventType.toInt() != 0) || !recurrenceInfo.toByteArray().isEmpty();
}

QVariant resourceValue(std::optional<qint64> employeeId)
{
    // Employee 42 is stored as the bytes "42". No employee gives a null value of byte-array type.
    return employeeId ? QVariant(QString::number(*employeeId).toUtf8()) : QVariant(QMetaType(QMetaType::QByteArray));
}

// Locks the row and tells whether it may be written.
CalendarWrite lockForWrite(Database& db, qint64 id)
{
    // FOR UPDATE holds the row until the transaction ends, so the check below and the write that
    // follows see the same row.
    QSqlQuery query = db.exec(QStringLiteral("SELECT ResourceID, EventType, RecurrenceInfo FROM kalender "
                                             "WHERE ID = ? FOR UPDATE"),
                              {id});
    if (!query.next())
        return CalendarWrite::Gone;
    if (isRecurring(query.value(1), query.value(2))
        || calendarOwner(query.value(0).toByteArray()).kind == CalendarOwner::Kind::Encoded)
        return CalendarWrite::ReadOnly;
    return CalendarWrite::Written;
}

// Runs `write` on the row inside one transaction, when the row may be written.
template <typename Write>
CalendarWrite writeEvent(Database& db, qint64 id, Write write)
{
    // Set on each run of the lambda, so after a rerun it holds the last run's verdict.
    CalendarWrite outcome = CalendarWrite::Written;
    runTransaction(db, [&] {
        outcome = lockForWrite(db, id);
        if (outcome == CalendarWrite::Written)
            write();
    });
    return outcome;
}

} // namespace

QList<CalendarEmployee> calendarEmployees(Database& db)
{
    QList<CalendarEmployee> employees;
    for (const Employee& employee : loadEmployees(db))
        employees.append({employee.id, employee.name});
    return employees;
}

CalendarOwner calendarOwner(const QByteArray& resourceId)
{
    const QByteArray text = resourceId.trimmed();
    // A blank ResourceID means nobody, with employeeId 0.
    if (text.isEmpty())
        return {};
    bool digits = true;
    for (char c : text)
        digits = digits && c >= '0' && c <= '9';
    // " 42 " gives employee 42 and "4a" is encoded. At most 18 digits always fit in a qint64; a
    // 19-digit value could overflow, so it is counted as encoded.
    if (digits && text.size() <= 18)
        return {CalendarOwner::Kind::Employee, text.toLongLong()};
    return {CalendarOwner::Kind::Encoded, 0};
}

QDate calendarWeekStart(const QDate& date)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday). A Wednesday moves back 2 days and a Sunday
    // moves back 6.
    return date.addDays(1 - date.dayOfWeek());
}

QList<CalendarEvent> calendarWeek(Database& db, const QDate& monday)
{
    const QDateTime from(monday, QTime(0, 0));
    const QDateTime to(monday.addDays(7), QTime(0, 0));
    // An event without an end lies at its start.
    QSqlQuery query = db.exec(QStringLiteral("SELECT %1 FROM kalender WHERE Start < ? "
                                             "AND (Finish > ? OR Start >= ?) "
                                             "ORDER BY Start, ID")
                                  .arg(eventColumns),
                              {to, from, from});
    QList<CalendarEvent> events;
    while (query.next()) {
        CalendarEvent event;
        event.id = query.value(0).toLongLong();
        event.caption = query.value(1).toString();
        event.start = query.value(2).toDateTime();
        event.finish = query.value(3).toDateTime();
        if (!event.finish.isValid())
            event.finish = event.start;
        event.location = query.value(4).toString();
        event.message = query.value(5).toString();
        event.owner = calendarOwner(query.value(6).toByteArray());
        event.readOnly = event.owner.kind == CalendarOwner::Kind::Encoded
            || isRecurring(query.value(7), query.value(8));
        events.append(std::move(event));
    }
    return events;
}

QString calendarDraftError(const CalendarEventDraft& draft)
{
    if (!draft.start.isValid())
        return QStringLiteral("Aftalen mangler et starttidspunkt.");
    // A finish equal to the start passes.
    if (!draft.finish.isValid() || draft.finish < draft.start)
        return QStringLiteral("Aftalen kan ikke slutte før den begynder.");
    return {};
}

qint64 addCalendarEvent(Database& db, const CalendarEventDraft& draft)
{
    // RecurrenceInfo is not written, so the new row reads as a single, writable event.
    db.exec(QStringLiteral("INSERT INTO kalender (Caption, Start, Finish, Location, Message, ResourceID, EventType) "
                           "VALUES (?, ?, ?, ?, ?, ?, 0)"),
            {draft.caption, draft.start, draft.finish, draft.location, draft.message,
             resourceValue(draft.employeeId)});
    return db.lastInsertId();
}

CalendarWrite moveCalendarEvent(Database& db, qint64 id, const QDateTime& start, const QDateTime& finish,
                                std::optional<qint64> employeeId)
{
    return writeEvent(db, id, [&] {
        db.exec(QStringLiteral("UPDATE kalender SET Start = ?, Finish = ?, ResourceID = ? WHERE ID = ?"),
                {start, finish, resourceValue(employeeId), id});
    });
}

CalendarWrite resizeCalendarEvent(Database& db, qint64 id, const QDateTime& finish)
{
    return writeEvent(db, id, [&] {
        db.exec(QStringLiteral("UPDATE kalender SET Finish = ? WHERE ID = ?"), {finish, id});
    });
}

CalendarWrite changeCalendarEvent(Database& db, qint64 id, const CalendarEventDraft& before,
                                  const CalendarEventDraft& after)
{
    // Only changed columns go into SET, so unchanged columns keep whatever the row holds at write
    // time.
    QStringList sets;
    QVariantList values;
    auto change = [&](bool changed, const char* column, const QVariant& value) {
        if (!changed)
            return;
        sets.append(QString::fromLatin1(column) + QStringLiteral(" = ?"));
        values.append(value);
    };
    change(before.caption != after.caption, "Caption", after.caption);
    change(before.start != after.start, "Start", after.start);
    change(before.finish != after.finish, "Finish", after.finish);
    change(before.location != after.location, "Location", after.location);
    change(before.message != after.message, "Message", after.message);
    change(before.employeeId != after.employeeId, "ResourceID", resourceValue(after.employeeId));
    return writeEvent(db, id, [&] {
        // With nothing changed, the row is still locked and checked, so the outcome is still
        // reported.
        if (sets.isEmpty())
            return;
        // A copy: the write may run again after a deadlock.
        QVariantList bound = values;
        bound.append(id);
        db.exec(QStringLiteral("UPDATE kalender SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))), bound);
    });
}

CalendarWrite deleteCalendarEvent(Database& db, qint64 id)
{
    return writeEvent(db, id, [&] { db.exec(QStringLiteral("DELETE FROM kalender WHERE ID = ?"), {id}); });
}

CalendarEventDraft calendarDraftOf(const CalendarEvent& event)
{
    CalendarEventDraft draft;
    draft.caption = event.caption;
    draft.start = event.start;
    draft.finish = event.finish;
    draft.location = event.location;
    draft.message = event.message;
    // Nobody and Encoded owners both leave employeeId empty, which reads as every employee.
    if (event.owner.kind == CalendarOwner::Kind::Employee)
        draft.employeeId = event.owner.employeeId;
    return draft;
}

} // namespace vardolin
