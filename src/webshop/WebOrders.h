#pragma once

#include "webshop/WebShopDatabase.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;

// One row of the web-order list ("WebOrdre Liste").
struct WebOrderListRow {
    qint64 orderNumber = 0;  // the shop's ordrenr (not shown)
    QString customerNumber;  // "Kunde Nr.": the customer's phone
    QString customerName;    // "Kunde Navn"
    QDateTime received;      // "Modtaget", local time; invalid when the shop has none
    QDate useDate;           // "Brugs Dato"
    double price = 0;        // "Pris": the shop's total
    QString message;         // "besked"
    bool approved = false;   // "godkendt": 'j'
};

WebOrderListRow webOrderListRow(const WebOrder& order);

// The web-order list: one row per waiting web order, in the shop's order.
class WebOrderListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CustomerNumber, CustomerName, Received, UseDate, Price, Message, Approved, ColumnCount };

    explicit WebOrderListModel(QObject* parent = nullptr);

    void setOrders(const QList<WebOrder>& orders);
    const QList<WebOrderListRow>& rows() const { return rows_; }
    // The shop's order number of a row; nothing for a row that has none.
    std::optional<qint64> orderNumberAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<WebOrderListRow> rows_;
};

// Removes a web order from the list: its `slettet` becomes 'j'. Its rows stay
// in the shop. False when the shop has no such order.
bool removeWebOrder(Database& shop, qint64 orderNumber);

} // namespace vardolin
