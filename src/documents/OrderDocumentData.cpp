/*
 * Reads everything a document of one saved order needs: the order by its number with the chosen
 * lines, the first setup row, and the pick-up text. The pick-up text comes from the order's
 * department when the setup's afdeling value is "1" and that department has a row; otherwise it
 * comes from the setup row.
 */
#include "documents/OrderDocumentData.h"

#include "shell/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace vardolin {

LineSelection lineSelectionFor(DocumentKind kind)
{
    // Only a delivery note uses its own line selection; every other document kind uses the
    // document lines.
    return kind == DocumentKind::DeliveryNote ? LineSelection::DeliveryNote : LineSelection::Document;
}

std::optional<OrderDocumentData> readOrderDocument(Database& db, const QString& ordrenr, LineSelection lines)
{
    std::optional<SavedOrder> order = readSavedOrderByNumber(db, ordrenr, lines);
    if (!order)
        return std::nullopt;
    OrderDocumentData data;
    data.order = std::move(*order);
    {
        // This is the lowest-ID setup row; when there is none, data.setup keeps its default value.
        QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM setup ORDER BY ID LIMIT 1"));
        if (query.next())
            data.setup = DataRow::fromRecord(query.record());
    }
    data.pickupText = data.setup.text(QStringLiteral("afhent"));
    // The department text replaces the setup text only when a row is found, so a missing
    // department keeps the business's text.
    if (data.setup.text(QStringLiteral("afdeling")).trimmed() == QLatin1String("1")) {
        QSqlQuery query = db.exec(QStringLiteral("SELECT afhent FROM afdelinger WHERE afdeling = ? LIMIT 1"),
                                  {data.order.department});
        if (query.next())
            data.pickupText = query.value(0).toString();
    }
    return data;
}

} // namespace vardolin
