#include "orders/WorkLines.h"

#include "shell/AppState.h"
#include "shell/Database.h"

#include <QSqlQuery>

namespace vardolin {

QList<WorkLine> loadWorkLines(Database& db, const QString& workstationId, bool byLineNumber)
{
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT ID, linienr, vnr, vnavn, antal, rt, chang, status, price1, price2, price3, "
                       "price4, price5, varetype, gruppe, refnr1, moms, norabat, kuvert, ordrenr, dato, idid, "
                       "varelok, finansnr, otekstshow, ftekstshow "
                       "FROM gemvare WHERE pcnr = ? ORDER BY %1")
            .arg(byLineNumber ? QStringLiteral("linienr ASC, ID") : QStringLiteral("vnr, ID")),
        {workstationId});
    QList<WorkLine> lines;
    while (query.next()) {
        WorkLine line;
        int i = 0;
        line.id = query.value(i++).toLongLong();
        line.lineNo = query.value(i++).toInt();
        line.itemNumber = query.value(i++).toString();
        line.text = query.value(i++).toString();
        line.quantity = query.value(i++).toString();
        line.discount = query.value(i++).toString();
        line.change = query.value(i++).toString();
        line.status = query.value(i++).toString();
        for (QString& price : line.prices)
            price = query.value(i++).toString();
        line.type = query.value(i++).toString();
        line.group = query.value(i++).toString();
        line.reference = query.value(i++).toString();
        line.vat = query.value(i++).toString();
        line.noDiscount = query.value(i++).toString();
        line.covers = query.value(i++).toString();
        line.orderNumber = query.value(i++).toString();
        line.date = query.value(i++).toDateTime();
        line.orderLineId = query.value(i++).toLongLong();
        line.location = query.value(i++).toString();
        line.accountNumber = query.value(i++).toString();
        line.showOrderText = query.value(i++).toString();
        line.showFollowText = query.value(i++).toString();
        lines.append(line);
    }
    return lines;
}

void rememberShownWorkLines(AppState& state, const QList<WorkLine>& lines)
{
    QList<qint64> ids;
    ids.reserve(lines.size());
    for (const WorkLine& line : lines)
        ids << line.id;
    state.shownWorkLineIds = ids;
}

void deleteWorkLines(Database& db, const QString& workstationId)
{
    db.exec(QStringLiteral("DELETE FROM gemvare WHERE pcnr = ?"), {workstationId});
}

} // namespace vardolin
