#pragma once

#include "documents/ListReport.h"
#include "documents/ReportLayout.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vardolin {

// "Print køresel": the driving list as it stands on screen.
struct DrivingListPrintRow {
    QString customer, name, address, postCode, town, delivery, department, total;
};
ListReport drivingListReport(const QList<DrivingListPrintRow>& rows, const QDate& from, const QDate& to,
                             const QDateTime& printed);

// The item information window's "Udskriv": the documents that hold the item.
struct ItemInfoPrintRow {
    QString name, delivery, quantity;
};
ListReport itemInfoReport(const QString& title, const QList<ItemInfoPrintRow>& rows, const QDateTime& printed);

// The planning calendar's week: one page per six employees, a row per day
// and the events of each employee on that day.
struct CalendarPrintEvent {
    int column = -1; // the employee's place in `employees`; -1: every employee
    QDateTime start;
    QDateTime finish;
    QString caption;
    QString location;
};
struct CalendarPrintWeek {
    QDate monday;
    QStringList employees;
    QList<CalendarPrintEvent> events;
};
LaidOutDocument layoutCalendarWeek(const CalendarPrintWeek& week, const QDateTime& printed);

} // namespace vardolin
