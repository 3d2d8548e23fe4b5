#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace vardolin {

class Database;

// One order on the driving list ("Køre Liste").
struct DrivingListRow {
    qint64 id = 0;          // the order's ID
    QString orderNumber;    // ordrenr
    QString customer;       // "kunde Nr": custnr + "-" + unr
    QString name;           // "Kunde Navn"
    QString address;        // "Adresse": the delivery address
    QString postCode;       // "Post Nr"
    QString town;           // "By"
    QDate delivery;         // "Lev. Dato"
    QDate made;             // the order's date (not shown)
    QString department;     // "Afdeling"
    QString total;          // "Total": the order's own total, "1.234,50"
};

// The orders delivered from `from` through `to` (whole days, whatever the
// time of the delivery), by post code: orders, confirmations and invoiced
// orders; quotes (2, 5) and credit notes (6, 8) never. Each total is the
// order's own: its saved lines, its discount `rt` and its driving line as
// the charge. Two statements, whatever the number of orders; the work lines
// of the workstation are not touched. Throws DbError.
QList<DrivingListRow> drivingList(Database& db, const QDate& from, const QDate& to);

// The range the ribbon's "Køre Liste" opens with: today to today + 7.
struct DateRange {
    QDate from;
    QDate to;
};
DateRange drivingListOpeningRange(const QDate& today);

} // namespace vardolin
