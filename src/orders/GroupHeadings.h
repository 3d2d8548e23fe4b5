#pragma once

#include <QString>

namespace vardolin {

class Database;

// The group headings of a saved order: one heading line (type 10) per
// distinct, non-blank item group among the order's lines that are not
// driving lines, named after the group, in the groups' text order ("100"
// before "20"). Each heading and then its group's lines, in item-number
// order, are numbered on from 2, one number left free between two groups
// (groups of three and two lines: 2 to 5 and 7 to 9). The driving line and
// lines without a group keep their numbers. Earlier headings of the order
// go first, so running it again gives the same lines. Nothing happens for an
// empty order number. Run inside the save's transaction.
void insertGroupHeaderLines(Database& db, const QString& orderNumber);

// The same numbers given as the lines are written, so that the headings need
// no renumbering afterwards: an SQL expression over a window of rows with the
// columns gruppe, varetype and vnr, giving a grouped line the number
// insertGroupHeaderLines gives it and any other line `ungroupedNumber`.
// `tieOrder` orders the lines of one item number as their IDs will.
QString groupedLineNumberSql(const QString& tieOrder, const QString& ungroupedNumber);

// The headings of an order whose lines were all written with
// groupedLineNumberSql's numbers from the work lines (`gemvare`) with the keys
// in `workLineKeys` (a JSON list, "[12,13]"), read before those work lines
// go, and that has no headings yet: each is inserted with the number before
// its group's first line; no line changes. Gives the lines
// insertGroupHeaderLines would. Run inside the save's transaction.
void insertGroupHeadings(Database& db, const QString& orderNumber, const QString& workLineKeys);

} // namespace vardolin
