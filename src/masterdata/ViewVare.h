#pragma once

#include <QList>
#include <QString>

namespace vardolin {

class Database;

// The items chosen for the six-week view, kept in table viewvare.
struct ViewVareItem {
    QString number; // nr
    QString name;   // navn
};

// The chosen items, by item number without regard to case.
QList<ViewVareItem> loadViewVare(Database& db);

// Replaces the chosen items as a whole, in one transaction (DELETE and
// INSERTs): another workstation reads the old list or the new one, never an
// empty one. Throws DbError; nothing is changed then.
void saveViewVare(Database& db, const QList<ViewVareItem>& items);

// An item of a group as the "ViewVare" screen offers it.
struct ViewVareChoice {
    qint64 id = 0;
    QString number;
    QString name;
    QString stock;
    QString price; // price1, two decimals ("0,00" when blank)
};
// The items of a group (by number), by shelf number when the business sorts
// by it (setup useplasnr "1"), else by item number.
QList<ViewVareChoice> viewVareChoices(Database& db, const QString& groupNr);

// Inserts an item into a list kept sorted by item number without regard to
// case (after items of the same number).
void insertViewVareItem(QList<ViewVareItem>& items, const ViewVareItem& item);

} // namespace vardolin
