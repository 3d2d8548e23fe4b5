#include "documents/OrderDocumentData.h"

#include "shell/Database.h"
#include "ordermodel/LineType.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace vardolin {

LineSelection lineSelectionFor(DocumentKind kind)
{
    return kind == DocumentKind::DeliveryNote ? LineSelection::DeliveryNote : LineSelection::Document;
}

std::optional<OrderDocumentData> readOrderDocument(Database& db, const QString& ordrenr, LineSelection lines)
{
    OrderDocumentData data;
    {
        QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM mainordre WHERE ordrenr = ? ORDER BY ID LIMIT 1"),
                                  {ordrenr});
        if (!query.next())
            return std::nullopt;
        data.order = DataRow::fromRecord(query.record());
    }
    {
        QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM cust WHERE custnr = ? ORDER BY id LIMIT 1"),
                                  {data.order.text(QStringLiteral("custnr"))});
        if (query.next())
            data.customer = DataRow::fromRecord(query.record());
    }
    {
        QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM setup ORDER BY ID LIMIT 1"));
        if (query.next())
            data.setup = DataRow::fromRecord(query.record());
    }
    QString filter;
    switch (lines) {
    case LineSelection::Document:
        filter = QStringLiteral(" AND varetype NOT IN (%1)")
                     .arg(lineTypeListSql({LineType::FollowText, LineType::PackageMember}));
        break;
    case LineSelection::DeliveryNote:
        filter = QStringLiteral(" AND varetype NOT IN (%1)")
                     .arg(lineTypeListSql({LineType::PackageMember, LineType::Hidden, LineType::OrderText}));
        break;
    case LineSelection::PackingSlip:
        filter = QStringLiteral(" AND varetype NOT IN (%1)").arg(lineTypeListSql({LineType::Driving}));
        break;
    case LineSelection::All: break;
    }
    {
        QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM ordre WHERE ordrenr = ?") + filter
                                      + QStringLiteral(" ORDER BY linienr, ID"),
                                  {ordrenr});
        data.lines = DataRow::remainingRows(query);
    }
    data.pickupText = data.setup.text(QStringLiteral("afhent"));
    if (data.setup.text(QStringLiteral("afdeling")).trimmed() == QLatin1String("1")) {
        QSqlQuery query = db.exec(QStringLiteral("SELECT afhent FROM afdelinger WHERE afdeling = ? LIMIT 1"),
                                  {data.order.text(QStringLiteral("afdeling"))});
        if (query.next())
            data.pickupText = query.value(0).toString();
    }
    return data;
}

} // namespace vardolin
