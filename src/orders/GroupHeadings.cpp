#include "orders/GroupHeadings.h"

#include "ordermodel/LineType.h"
#include "ordermodel/OrderColumns.h"
#include "shell/Database.h"

namespace vardolin {

namespace {

// The stored type of a heading, as SQL text.
const QString headingType = lineTypeListSql({LineType::GroupHeading});

// A line belongs to a group when it is no driving line, no heading and its
// group is not blank.
const QString groupedLine =
    QStringLiteral("TRIM(COALESCE(varetype, '')) NOT IN (%1) AND TRIM(COALESCE(gruppe, '')) <> ''")
        .arg(lineTypeListSql({LineType::Driving, LineType::GroupHeading}));

// A heading's text: its group's name.
const QString groupName =
    QStringLiteral("COALESCE((SELECT navn FROM gruppe WHERE nr = g.gruppe ORDER BY ID LIMIT 1), '')");

// What every heading holds beside its order, number, type, group and name.
ColumnValues headingConstants()
{
    ColumnValues row;
    for (const char* column : {"kuvert", "Price1", "Price2", "Price3", "Price4", "Price5", "moms", "antal"})
        row.set(column, QStringLiteral("0"));
    row.set("refnr1", QStringLiteral(""));
    row.set("rt", QStringLiteral("0"));
    row.set("norabat", QStringLiteral("1"));
    return row;
}

// "INSERT INTO ordre (…) SELECT …": the heading's order, number, type, item
// number, group and name as `selected` gives them, then the constants' bound
// values, then `from`.
QString headingInsert(const ColumnValues& constants, const QString& selected, const QString& from)
{
    return QStringLiteral("INSERT INTO ordre (ordrenr, linienr, varetype, vnr, gruppe, vnavn, %1) SELECT %2, %3 %4")
        .arg(constants.columns.join(QStringLiteral(", ")), selected, placeholders(constants.columns.size()), from);
}

// The selected part of a heading: `order` and the group's number, type,
// item number, group and name.
QString headingSelected(const QString& order)
{
    return QStringLiteral("%1, g.nr, %2, g.gruppe, g.gruppe, %3").arg(order, headingType, groupName);
}

} // namespace

void insertGroupHeaderLines(Database& db, const QString& orderNumber)
{
    if (orderNumber.trimmed().isEmpty())
        return;

    const QString grouped =
        QStringLiteral("ordrenr = ? AND TRIM(COALESCE(varetype, '')) <> %1 AND TRIM(COALESCE(gruppe, '')) <> ''")
            .arg(lineTypeListSql({LineType::Driving}));

    db.exec(
        QStringLiteral("DELETE FROM ordre WHERE ordrenr = ? AND TRIM(COALESCE(varetype, '')) = %1").arg(headingType),
        {orderNumber});
    const ColumnValues constants = headingConstants();
    db.exec(headingInsert(constants, headingSelected(QStringLiteral("g.ordrenr")),
                          QStringLiteral("FROM (SELECT MIN(ordrenr) AS ordrenr, MIN(gruppe) AS gruppe, 0 AS nr "
                                         "FROM ordre WHERE ordrenr = ? AND %1 GROUP BY gruppe) g")
                              .arg(groupedLine)),
            constants.values + QVariantList{orderNumber});
    // Group k's heading is the first of its rows: with P rows before it in
    // the earlier groups, it gets P + 1 + k, its lines the numbers after.
    db.exec(QStringLiteral("UPDATE ordre o JOIN ("
                           "SELECT ID, ROW_NUMBER() OVER (ORDER BY gruppe, TRIM(COALESCE(varetype, '')) = %2 DESC, "
                           "vnr, ID) + DENSE_RANK() OVER (ORDER BY gruppe) AS nr "
                           "FROM ordre WHERE %1) n ON n.ID = o.ID SET o.linienr = n.nr")
                .arg(grouped, headingType),
            {orderNumber});
}

QString groupedLineNumberSql(const QString& tieOrder, const QString& ungroupedNumber)
{
    // The k-th group's heading takes one number and one is left free before
    // it: a line's number is its place among the grouped lines plus 2k.
    const QString isGrouped = QStringLiteral("(%1)").arg(groupedLine);
    return QStringLiteral("IF(%1, ROW_NUMBER() OVER (PARTITION BY %1 ORDER BY gruppe, vnr, %2) "
                          "+ 2 * DENSE_RANK() OVER (PARTITION BY %1 ORDER BY gruppe), %3)")
        .arg(isGrouped, tieOrder, ungroupedNumber);
}

void insertGroupHeadings(Database& db, const QString& orderNumber, const QString& workLineKeys)
{
    if (orderNumber.trimmed().isEmpty())
        return;
    // The heading stands right before its group's first line: with P lines
    // in the groups before the k-th, that line has P + 1 + 2k.
    const ColumnValues constants = headingConstants();
    db.execKept(headingInsert(constants, headingSelected(QStringLiteral("?")),
                              QStringLiteral("FROM (SELECT MIN(gruppe) AS gruppe, SUM(COUNT(*)) OVER (ORDER BY "
                                             "MIN(gruppe)) - COUNT(*) + 2 * ROW_NUMBER() OVER (ORDER BY MIN(gruppe)) "
                                             "AS nr FROM JSON_TABLE(?, '$[*]' COLUMNS (workLineKey INT PATH '$')) k "
                                             "STRAIGHT_JOIN gemvare ON gemvare.ID = k.workLineKey WHERE %1 "
                                             "GROUP BY gruppe) g")
                                  .arg(groupedLine)),
                QVariantList{orderNumber} + constants.values + QVariantList{workLineKeys});
}

} // namespace vardolin
