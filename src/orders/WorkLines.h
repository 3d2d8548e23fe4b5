#pragma once

#include "ordermodel/LineType.h"
#include "ordermodel/QuantityEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QSqlQuery;

namespace vardolin {

class Database;
struct AppState;

// A line of the document on screen, kept in gemvare under this
// workstation's id until the save moves it to the order. Values are texts as
// the order lines keep them.
struct WorkLine {
    qint64 id = 0;
    int lineNo = 0;          // linienr
    QString itemNumber;      // vnr
    QString text;            // vnavn
    QString quantity;        // antal
    QString discount;        // rt
    QString change;          // chang: quantity still to reserve or release on save
    std::optional<QuantityEntry> quantityEntry; // status
    QString prices[5];       // price1 .. price5; price1 is the line's price
    QString type;            // varetype
    QString group;           // gruppe
    QString reference;       // refnr1
    QString vat;             // moms
    QString noDiscount;      // norabat
    QString covers;          // kuvert
    QString orderNumber;     // ordrenr (copied and opened lines)
    QDateTime date;          // dato (copied and opened lines)
    qint64 orderLineId = 0;  // idid: the order line an opened line came from
    QString location;        // varelok
    QString accountNumber;   // finansnr
    QString showOrderText;   // otekstshow: "1" lists the item's order-text line
    QString showFollowText;  // ftekstshow: "1" lists the item's follow-text line
};

// The VAT rate, in percent, of lines that have no item to take it from: the
// driving line, and a web order's line whose item is missing.
inline const QString standardVatRate = QStringLiteral("25");

// This workstation's work lines: by item number (a new or copied document)
// or by line number (a document opened from the list).
QList<WorkLine> loadWorkLines(Database& db, const QString& workstationId, bool byLineNumber);

// The lines of a query's rows, each column read by its name: work lines, or
// order lines (what only a work line has stays empty).
QList<WorkLine> readWorkLines(QSqlQuery& query);

// Notes the keys of the work lines the order screen is about to show.
void rememberShownWorkLines(AppState& state, const QList<WorkLine>& lines);

// Deletes this workstation's work lines; other workstations' stay.
void deleteWorkLines(Database& db, const QString& workstationId);
// The same for the program's workstation id, inside the caller's
// transaction: when another program has taken the id over (the lines under
// it are that program's now), nothing is deleted and a DbError says so in
// Danish.
void deleteWorkLines(Database& db, const AppState& state);

} // namespace vardolin
