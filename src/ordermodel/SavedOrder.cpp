#include "ordermodel/SavedOrder.h"

#include "ordermodel/LineType.h"
#include "ordermodel/OrderColumns.h"
#include "shell/Database.h"

#include <QSqlQuery>

#include <algorithm>

namespace vardolin {

namespace {

// The head's columns, then its customer's, in the order readHead takes them.
// The customer is the first `cust` row of the order's customer number (a
// NULL number stands for the empty one).
QString headSelect()
{
    return QStringLiteral("SELECT %1, c.navn, c.co, c.adresse, c.postnr, c.postby, c.ean "
                          "FROM mainordre m LEFT JOIN cust c "
                          "ON c.id = (SELECT MIN(id) FROM cust WHERE custnr = COALESCE(m.custnr, '')) ")
        .arg(columnList(documentHeadColumns, QStringLiteral("m")));
}

SavedOrder readHead(const QSqlQuery& query)
{
    int i = 0;
    const auto next = [&] { return query.value(i++); };
    const auto text = [&] { return next().toString(); };
    SavedOrder order;
    order.id = next().toLongLong();
    order.orderNumber = text();
    order.status = orderStatusOf(text());
    order.customerNumber = text();
    if (const QVariant unr = next(); !unr.isNull())
        order.customerSeriesNumber = unr.toLongLong();
    order.name = text();
    order.address = text();
    order.postCode = text();
    order.town = text();
    order.phone = text();
    order.mobile = text();
    order.email = text();
    order.reference = text();
    order.delivers = text() != QLatin1String("0");
    order.deliveryName = text();
    order.deliveryAddress = text();
    order.deliveryPostCode = text();
    order.deliveryTown = text();
    order.deliveryMobile = text();
    order.deliveryEmail = text();
    order.attention = text();
    order.attentionPhone = text();
    order.attentionEmail = text();
    order.invoiceEmail = text();
    order.occasion = text();
    order.department = text();
    order.employee = text();
    order.lastEditedBy = text();
    order.orderDiscount = text();
    order.paymentTerm = text();
    order.useFrom = next().toDateTime();
    order.delivery = next().toDateTime();
    order.returned = next().toDateTime();
    order.packingSlipNote = text();
    order.webOrderText = text();
    order.templatePath = text();
    order.invoiceNumber = text();
    order.invoiceDate = next().toDate();
    order.creditNoteNumber = text();
    SavedOrderCustomer& customer = order.customer;
    customer.name = text();
    customer.careOf = text();
    customer.address = text();
    customer.postCode = text();
    customer.town = text();
    customer.ean = text();
    return order;
}

QString lineFilter(LineSelection lines)
{
    switch (lines) {
    case LineSelection::Document:
        return QStringLiteral(" AND varetype NOT IN (%1)")
            .arg(lineTypeListSql({LineType::FollowText, LineType::PackageMember}));
    case LineSelection::DeliveryNote:
        return QStringLiteral(" AND varetype NOT IN (%1)")
            .arg(lineTypeListSql({LineType::PackageMember, LineType::Hidden, LineType::OrderText}));
    case LineSelection::PackingSlip:
        return QStringLiteral(" AND varetype NOT IN (%1)").arg(lineTypeListSql({LineType::Driving}));
    case LineSelection::None:
    case LineSelection::All: break;
    }
    return {};
}

QList<SavedOrderLine> readLines(Database& db, const QString& orderNumber, LineSelection selection)
{
    QSqlQuery query =
        db.exec(QStringLiteral("SELECT %1 FROM ordre WHERE ordrenr = ?").arg(columnList(documentLineColumns))
                    + lineFilter(selection) + QStringLiteral(" ORDER BY linienr, ID"),
                {orderNumber});
    QList<SavedOrderLine> lines;
    while (query.next()) {
        int i = 0;
        const auto text = [&] { return query.value(i++).toString(); };
        SavedOrderLine line;
        line.type = text();
        line.itemNumber = text();
        line.name = text();
        line.quantity = text();
        line.price = text();
        line.discount = text();
        line.noDiscount = text();
        line.vatRate = text();
        line.location = text();
        lines.append(std::move(line));
    }
    return lines;
}

std::optional<SavedOrder> readOrder(Database& db, const QString& where, const QVariant& key, LineSelection lines)
{
    std::optional<SavedOrder> order;
    {
        QSqlQuery query = db.exec(headSelect() + where, {key});
        if (!query.next())
            return std::nullopt;
        order = readHead(query);
    }
    if (lines != LineSelection::None)
        order->lines = readLines(db, order->orderNumber, lines);
    return order;
}

} // namespace

bool hasStatus(const SavedOrder& order, std::initializer_list<OrderStatus> statuses)
{
    return order.status && std::find(statuses.begin(), statuses.end(), *order.status) != statuses.end();
}

std::optional<SavedOrder> readSavedOrder(Database& db, qint64 orderId, LineSelection lines)
{
    return readOrder(db, QStringLiteral("WHERE m.ID = ?"), orderId, lines);
}

std::optional<SavedOrder> readSavedOrderByNumber(Database& db, const QString& orderNumber, LineSelection lines)
{
    return readOrder(db, QStringLiteral("WHERE m.ordrenr = ? ORDER BY m.ID LIMIT 1"), orderNumber, lines);
}

} // namespace vardolin
