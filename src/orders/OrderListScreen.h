#pragma once

#include "orders/OrderList.h"
#include "shell/ScreenStack.h"

#include <QAbstractTableModel>
#include <QList>

#include <array>
#include <vector>

class QTableView;

namespace vardolin {

class LanguageTexts;

// The rows of the order, quote, credit-note and invoice lists for a view.
// Holds every row of the last fill and shows those that pass the customer
// filter; a header click sorts the shown rows.
class OrderListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Ticked,         // the tick for batch printing
        Customer,       // "Kunde Nr."
        Name,           // "Kunde Navn"
        Occasion,       // "Anledning"
        Delivery,       // "Lev. Dato"
        UseFrom,        // "Brugs Dato"
        ReturnDate,     // "Retur Dato"
        Made,           // "Modt. Dato"
        Status,         // "Status"
        InvoiceNumber,  // "Faktura Nr"
        InvoiceDate,    // "Fak. Dato"
        Employee,       // "Opret"
        Department,     // "Afdeling"
        Total,          // "Total"
        Returned,       // "Retur" (hidden)
        Id,             // "hh" (hidden)
        NotPacked,      // "ikpak"
        Packed,         // "pak"
        InvoiceReady,   // "fak"
        ColumnCount
    };

    explicit OrderListModel(QObject* parent = nullptr);

    // The rows of a fill, in the order given, and the customer filter they
    // are shown through (see setCustomerFilter).
    void setRows(QList<OrderListRow> rows, const QString& filterColumn, const QString& filterText);
    // Takes out the document's row, if there, and puts `row` in at
    // `position` among the rest (clamped), as a fill that held it there
    // would show it; the shown rows around it stay as they are.
    void placeRow(OrderListRow row, int position);
    // Whether the rows are shown in the fill's order through this filter.
    bool showsFillOrderThrough(const QString& filterColumn, const QString& filterText) const;
    // Shows only the rows whose customer number ("custnr") or name ("navn")
    // begins with `text`; every row with an empty column.
    void setCustomerFilter(const QString& column, const QString& text);

    const OrderListRow& rowAt(int row) const;
    // The position of the document's row among the shown rows; -1 when it is
    // not shown.
    int rowOf(qint64 id) const;
    // Every row of the last fill, shown or not.
    const QList<OrderListRow>& allRows() const { return rows_; }
    // The IDs of the ticked rows among those shown, in the order shown.
    QList<qint64> tickedIds() const;
    // Ticks the rows of these documents (and no others).
    void setTicked(const QList<qint64>& ids);
    // The number column's heading ("Faktura Nr" or "KreditNota Nr").
    void setNumberCaption(const QString& caption);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    // The "fak" box of a document's row was clicked.
    void invoiceReadyClicked(qint64 id);

private:
    void applyFilter();

    QList<OrderListRow> rows_;
    std::vector<int> shown_;
    QString filterColumn_;
    QString filterText_;
    bool sorted_ = false;
    QString numberCaption_ = QStringLiteral("Faktura Nr");
};

// The list screen ("Ordre Liste"): the grid of documents under the list's
// heading. Only shows rows and reports what the user does; the list module
// decides.
class OrderListScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit OrderListScreen(QWidget* parent = nullptr);

    // Shows the rows as the list of this kind under its heading, filtered by
    // the customer filter, on its first row. The order list alone shows the
    // "ikpak", "pak" and "fak" boxes.
    void showRows(OrderListKind kind, const QString& heading, QList<OrderListRow> rows,
                  const QString& filterColumn, const QString& filterText);
    // The list as showRows would show it after a fill that differs from the
    // rows on screen only in this document's row: the row is put at
    // `position` of all rows (its old row left out) and the first row made
    // current.
    // False, with nothing changed, when the rows on screen are not those of
    // a fill through this filter (a header click sorted them).
    bool placeRow(OrderListRow row, int position, const QString& filterColumn, const QString& filterText);
    // Shows every row again (the filter is switched off, the rows stay).
    void showUnfiltered();

    // The ID of the document on the current row; 0 when there is none.
    qint64 currentId() const;
    // Makes the document's row current; false when it is not shown.
    bool selectDocument(qint64 id);

    QTableView* view() const { return view_; }
    OrderListModel* model() const { return model_; }

Q_SIGNALS:
    // Delete on the grid: the current row's document (0: no row).
    void deletePressed(qint64 id);
    // Esc on the grid.
    void escapePressed();
    // A row double-clicked: open the document.
    void openRequested(qint64 id);
    // The "fak" box of a row was clicked.
    void invoiceReadyClicked(qint64 id);
    // A column's header was clicked.
    void columnClicked(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How wide each column would like to be and how narrow it may get: a
    // text column down to its heading, then every column down to its
    // values and the longest word of its heading (the heading wraps).
    struct ColumnRoom {
        int natural = 0;
        int headingWhole = 0;
        int least = 0;
    };
    void measureColumns();
    // Gives the shown columns their widths in the list's width: every
    // column as it likes when they fit, else the wide text columns shrink
    // first; the heading row grows to two lines when a heading wraps.
    void fitColumns();

    QTableView* view_;
    OrderListModel* model_;
    std::array<ColumnRoom, OrderListModel::ColumnCount> rooms_{};
    int oneLineHeader_ = 0;
};

} // namespace vardolin
