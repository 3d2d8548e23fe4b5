#include "orders/GroupHeadings.h"

#include "shell/Database.h"

namespace vardolin {

void insertGroupHeaderLines(Database& db, const QString& orderNumber)
{
    if (orderNumber.trimmed().isEmpty())
        return;

    // A line belongs to a group when it is no driving line, no heading and
    // its group is not blank.
    const QString grouped = QStringLiteral(
        "ordrenr = ? AND TRIM(COALESCE(varetype, '')) <> '9' AND TRIM(COALESCE(gruppe, '')) <> ''");

    db.exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ? AND TRIM(COALESCE(varetype, '')) = '10'"),
            {orderNumber});
    db.exec(QStringLiteral("INSERT INTO ordre (ordrenr, linienr, varetype, vnr, gruppe, vnavn, kuvert, "
                           "Price1, Price2, Price3, Price4, Price5, moms, antal, refnr1, rt, norabat) "
                           "SELECT g.ordrenr, 0, '10', g.gruppe, g.gruppe, "
                           "COALESCE((SELECT navn FROM gruppe WHERE nr = g.gruppe ORDER BY ID LIMIT 1), ''), "
                           "'0', '0', '0', '0', '0', '0', '0', '0', '', '0', '1' "
                           "FROM (SELECT MIN(ordrenr) AS ordrenr, MIN(gruppe) AS gruppe FROM ordre "
                           "WHERE %1 GROUP BY gruppe) g")
                .arg(grouped),
            {orderNumber});
    // Group k's heading is the first of its rows: with P rows before it in
    // the earlier groups, it gets P + 1 + k, its lines the numbers after.
    db.exec(QStringLiteral("UPDATE ordre o JOIN ("
                           "SELECT ID, ROW_NUMBER() OVER (ORDER BY gruppe, TRIM(COALESCE(varetype, '')) = '10' DESC, "
                           "vnr, ID) + DENSE_RANK() OVER (ORDER BY gruppe) AS nr "
                           "FROM ordre WHERE %1) n ON n.ID = o.ID SET o.linienr = n.nr")
                .arg(grouped),
            {orderNumber});
}

} // namespace vardolin
