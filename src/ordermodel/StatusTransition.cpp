/*
 * Moves an order head's status to `to` in one conditional UPDATE, only from the statuses
 * statusesMovingTo gives, setting any extra columns in the same statement.
 */
#include "ordermodel/StatusTransition.h"

#include "shell/Database.h"

namespace vardolin {

bool moveOrderStatus(Database& db, qint64 orderId, OrderStatus to, const QList<StatusColumnValue>& alsoSet)
{
    const QList<OrderStatus> from = statusesMovingTo(to);
    // No status can move to `to`, so nothing is written.
    if (from.isEmpty())
        return false;
    QString assignments = QStringLiteral("status = ?");
    QVariantList values{storedText(to)};
    for (const auto& [column, value] : alsoSet) {
        assignments += QStringLiteral(", %1 = ?").arg(column);
        values << value;
    }
    values << orderId;
    const int moved =
        db.execAffected(QStringLiteral("UPDATE mainordre SET %1 WHERE ID = ? AND status IN (%2)")
                            .arg(assignments, statusListSql(from)),
                        values);
    if (moved > 0)
        return true;
    // The server counts a row whose values were already so as unchanged.
    if (!from.contains(to))
        return false;
    // A source status may equal the target, in which case zero changed rows can still mean
    // success. The move counts only if the stored status now reads as `to`.
    return orderStatusOf(db.scalar(QStringLiteral("SELECT status FROM mainordre WHERE ID = ?"), {orderId}).toString())
           == to;
}

} // namespace vardolin
