/*
 * Turns the shop's web orders into the rows of a read-only table model for the list screen, and
 * marks an order as deleted in the shop. The model keeps its own list of rows, which setOrders
 * replaces wholesale inside a model reset. Each column's text is formatted only when a view asks
 * for it.
 */
#include "webshop/WebOrders.h"

#include "shell/Database.h"
#include "shell/Numbers.h"

namespace vardolin {

WebOrderListRow webOrderListRow(const WebOrder& order)
{
    WebOrderListRow row;
    row.orderNumber = order.ordrenr;
    row.customerNumber = order.tlf;
    row.customerName = order.navn;
    // The shop counts in UTC; the staff read their own clock.
    if (order.dato.isValid())
        row.received = order.dato.toLocalTime();
    row.useDate = order.brugsdato;
    row.price = order.samletpris;
    row.message = order.besked;
    // Only a lower-case "j" counts as approved; any other value, empty included, shows "Nej".
    row.approved = order.godkendt == QLatin1String("j");
    return row;
}

WebOrderListModel::WebOrderListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void WebOrderListModel::setOrders(const QList<WebOrder>& orders)
{
    beginResetModel();
    rows_.clear();
    rows_.reserve(orders.size());
    for (const WebOrder& order : orders)
        rows_.append(webOrderListRow(order));
    endResetModel();
}

std::optional<qint64> WebOrderListModel::orderNumberAt(int row) const
{
    // Order numbers of 0 or below count as no order, so the screen emits no request for them.
    if (row < 0 || row >= rows_.size() || rows_[row].orderNumber <= 0)
        return std::nullopt;
    return rows_[row].orderNumber;
}

int WebOrderListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int WebOrderListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WebOrderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const WebOrderListRow& row = rows_[index.row()];
    if (role == Qt::TextAlignmentRole && index.column() == Price)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Display and accessible text give the same string, so a screen reader reads what is shown.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case CustomerNumber:
        return row.customerNumber;
    case CustomerName:
        return row.customerName;
    case Received:
        // An order without a valid time shows an empty cell rather than a formatted invalid date.
        return row.received.isValid() ? row.received.toString(QStringLiteral("dd-MM-yyyy hh:mm")) : QString();
    case UseDate:
        return formatDate(row.useDate);
    case Price:
        return formatAmount(row.price);
    case Message:
        return row.message;
    case Approved:
        return row.approved ? QStringLiteral("Ja") : QStringLiteral("Nej");
    default:
        return {};
    }
}

QVariant WebOrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles go to the base class; the screen hides the vertical header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case CustomerNumber:
        return QStringLiteral("Kunde Nr.");
    case CustomerName:
        return QStringLiteral("Kunde Navn");
    case Received:
        return QStringLiteral("Modtaget");
    case UseDate:
        return QStringLiteral("Brugs Dato");
    case Price:
        return QStringLiteral("Pris");
    case Message:
        return QStringLiteral("besked");
    case Approved:
        return QStringLiteral("godkendt");
    default:
        return {};
    }
}

bool removeWebOrder(Database& shop, qint64 orderNumber)
{
    // The row is kept and only `slettet` becomes 'j', so the order no longer counts as waiting;
    // the result is false when no row has the number.
    return shop.execAffected(QStringLiteral("UPDATE ordre SET slettet = 'j' WHERE ordrenr = ?"), {orderNumber}) > 0;
}

} // namespace vardolin
