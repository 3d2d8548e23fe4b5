/*
 * Work lines are rows of gemvare filed under a workstation id. They are loaded in item or line
 * order, read into WorkLine values by column name, their ids noted in AppState, and deleted by id.
 * readWorkLines finds each column's index once from the query's record and reads every row with
 * those indexes, so any query whose columns carry these names can use it. The AppState overload of
 * deleteWorkLines first checks through holdsWorkstationId that the id is still this program's,
 * then deletes through the string overload.
 */
#include "orders/WorkLines.h"

#include "ordermodel/OrderColumns.h"
#include "shell/AppState.h"
#include "shell/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace vardolin {

QList<WorkLine> readWorkLines(QSqlQuery& query)
{
    // indexOf gives -1 for a name the query lacks; value below turns that into an empty QVariant,
    // so the field gets 0, empty text or a null date-time.
    const QSqlRecord record = query.record();
    const auto column = [&](const char* name) { return record.indexOf(QLatin1String(name)); };
    const int id = column("ID"), lineNo = column("linienr"), itemNumber = column("vnr"), text = column("vnavn"),
              quantity = column("antal"), discount = column("rt"), change = column("chang"),
              status = column("status"), type = column("varetype"), group = column("gruppe"),
              reference = column("refnr1"), vat = column("moms"), noDiscount = column("norabat"),
              covers = column("kuvert"), orderNumber = column("ordrenr"), date = column("dato"),
              orderLineId = column("idid"), location = column("varelok"), accountNumber = column("finansnr"),
              showOrderText = column("otekstshow"), showFollowText = column("ftekstshow");
    const int prices[5] = {column("price1"), column("price2"), column("price3"), column("price4"),
                           column("price5")};
    // A column the query has not is left empty.
    const auto value = [&](int index) { return index < 0 ? QVariant() : query.value(index); };
    QList<WorkLine> lines;
    while (query.next()) {
        WorkLine line;
        line.id = value(id).toLongLong();
        line.lineNo = value(lineNo).toInt();
        line.itemNumber = value(itemNumber).toString();
        line.text = value(text).toString();
        line.quantity = value(quantity).toString();
        line.discount = value(discount).toString();
        line.change = value(change).toString();
        line.quantityEntry = storedQuantityEntry(value(status).toString());
        // The five price columns are read in order into prices[0..4].
        for (int i = 0; i < 5; ++i)
            line.prices[i] = value(prices[i]).toString();
        line.type = value(type).toString();
        line.group = value(group).toString();
        line.reference = value(reference).toString();
        line.vat = value(vat).toString();
        line.noDiscount = value(noDiscount).toString();
        line.covers = value(covers).toString();
        line.orderNumber = value(orderNumber).toString();
        line.date = value(date).toDateTime();
        line.orderLineId = value(orderLineId).toLongLong();
        line.location = value(location).toString();
        line.accountNumber = value(accountNumber).toString();
        line.showOrderText = value(showOrderText).toString();
        line.showFollowText = value(showFollowText).toString();
        lines.append(line);
    }
    return lines;
}

QList<WorkLine> loadWorkLines(Database& db, const QString& workstationId, bool byLineNumber)
{
    // ID breaks ties, so lines with the same line number or item number always come back in the
    // same order; the single placeholder is bound to workstationId.
    QSqlQuery query = db.exec(QStringLiteral("SELECT %1 FROM gemvare WHERE pcnr = ? ORDER BY %2")
                                  .arg(columnList(workLineColumns),
                                       byLineNumber ? QStringLiteral("linienr ASC, ID") : QStringLiteral("vnr, ID")),
                              {workstationId});
    return readWorkLines(query);
}

void rememberShownWorkLines(AppState& state, const QList<WorkLine>& lines)
{
    QList<qint64> ids;
    ids.reserve(lines.size());
    for (const WorkLine& line : lines)
        ids << line.id;
    // Replaces the earlier list rather than adding to it, so only the lines about to be shown are
    // noted.
    state.shownWorkLineIds = ids;
}

void deleteWorkLines(Database& db, const QString& workstationId)
{
    // By their IDs, found by a plain read: a DELETE by workstation would
    // also lock the gap after this workstation's lines, where the next
    // workstation's new lines go, and hold them up until this action ends
    // (on a Galera cluster the other node's lines abort this action instead,
    // or stall that node's applying for a lock wait's length). Only this
    // workstation writes its lines.
    QVariantList ids;
    QSqlQuery query = db.exec(QStringLiteral("SELECT ID FROM gemvare WHERE pcnr = ?"), {workstationId});
    while (query.next())
        ids << query.value(0);
    // With no lines no DELETE is sent, since an empty IN () list is not valid SQL.
    if (!ids.isEmpty())
        db.exec(QStringLiteral("DELETE FROM gemvare WHERE ID IN (%1)").arg(placeholders(ids.size())), ids);
}

void deleteWorkLines(Database& db, const AppState& state)
{
    // When holdsWorkstationId is not set, the check is skipped and the delete goes ahead. The
    // throw comes before any delete, so nothing of this workstation's lines has changed.
    if (state.holdsWorkstationId && !state.holdsWorkstationId(db))
        throw DbError(DbError::Kind::Statement,
                      QStringLiteral("Et andet program har overtaget dette programs arbejdsplads-id, og linjerne "
                                     "under det er nu det andet programs: intet er slettet. Programmet tager et nyt "
                                     "id og siger til, når det er sket; prøv så igen."),
                      {}, 0);
    deleteWorkLines(db, state.workstationId);
}

} // namespace vardolin
