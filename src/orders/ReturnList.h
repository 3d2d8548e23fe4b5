#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace vardolin {

class Database;
class LanguageTexts;

// One invoiced order on the return list ("Retur Liste").
struct ReturnListRow {
    qint64 id = 0;            // the order's ID
    QString customerNumber;   // custnr
    QString customer;         // "Kunde Nr.": custnr + "-" + unr
    QString name;             // "Kunde Navn"
    QString occasion;         // anledning
    QDate useFrom;            // "Brugs Dato"
    QDate returnDate;         // "Returdato"
    QString status;           // the order list's status text ("Faktureret", "Faktureret/Krediteret", "Web ...")
    QString invoiceNumber;    // "Faktura Nr"
    QDate invoiceDate;        // "Fak. Dato"
    QString department;       // "Afdeling"
    bool returned = false;    // "Retur": always false on the list
};

// The invoiced orders (status 3) whose return date lies from `from` through
// `to` (whole days) and whose return is not recorded (retur not 1), by name,
// customer number and the customer's order counter. One statement; throws
// DbError.
QList<ReturnListRow> returnList(Database& db, const LanguageTexts& texts, const QDate& from, const QDate& to);

// The range "Retur Liste" opens with: the last 30 days, today included.
std::pair<QDate, QDate> returnListOpeningRange(const QDate& today);

// Records that the goods of the order have come back: retur := 1 of that
// row only. Throws DbError.
void recordReturn(Database& db, qint64 orderId);

} // namespace vardolin
