#pragma once

#include "masterdata/PostagePrices.h"

#include <QAbstractTableModel>
#include <QList>

namespace vardolin {

class Database;
class Prompter;

// The post codes of "Ret Postpriser", edited in place: each change is
// written at once into its one column of the row with its id. A price is
// read as a Danish amount and bound as a number; what can't be read is
// refused with "Forkert indtastning" and nothing is written.
class PostagePricesModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { PostCodeColumn, TownColumn, PriceColumn, ColumnCount };

    PostagePricesModel(Database& db, Prompter& prompter, QObject* parent = nullptr);

    // Every post code, read again.
    void reload();
    const QList<PostagePrice>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The most characters a column's editor takes.
    static int maxLength(int column);

private:
    void refuse(PostageRefusal refusal);

    Database& db_;
    Prompter& prompter_;
    QList<PostagePrice> rows_;
};

} // namespace vardolin
