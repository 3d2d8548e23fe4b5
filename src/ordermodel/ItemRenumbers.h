#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace vardolin {

class Database;

// Item numbers given up by a renumber (`varenrskift`): each old number with
// the item (`vare.ID`) that had it. An invoice keeps the number its lines were
// printed with; those lines still belong to the item, whatever it is called
// now. An old number belongs to its item alone: no other item takes it.

// SQL for the item number a line's number `lineNumber` (an SQL expression)
// stands for now: the item's current number for an old one, else the number
// itself.
QString currentItemNumberSql(const QString& lineNumber);

// SQL for "the line's number `lineNumber` is one of the old numbers of the
// item whose current number is the next bound value".
QString isOldNumberOfItemSql(const QString& lineNumber);

// The old numbers of the item whose current number is `itemNumber`.
QStringList oldItemNumbers(Database& db, const QString& itemNumber);

// Every old number with its item's current number.
QList<std::pair<QString, QString>> allOldItemNumbers(Database& db);

// For each of `numbers` that is an old number: the item's current number,
// keyed by the number as given.
QHash<QString, QString> currentItemNumbers(Database& db, const QStringList& numbers);

} // namespace vardolin
