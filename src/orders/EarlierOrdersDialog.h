#pragma once

#include "orders/EarlierOrders.h"

#include <QAbstractTableModel>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextEdit;
class QTreeWidget;

namespace vardolin {

class LanguageTexts;

// The customer's earlier documents for a view: "Kunde Nr.", "Kunde Navn",
// "Brugs Dato", "Modt. Dato", "Status", "Faktura".
class EarlierOrdersModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Customer, Name, UseFrom, Made, Status, Invoice, ColumnCount };

    explicit EarlierOrdersModel(QObject* parent = nullptr);

    void setRows(QList<EarlierOrderRow> rows);
    const EarlierOrderRow& rowAt(int row) const { return rows_.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<EarlierOrderRow> rows_;
};

// "Vælg en ordre": the customer's earlier documents, shown without waiting.
// A double-click (or Enter) on a row asks for its preview.
class EarlierOrdersDialog final : public QDialog {
    Q_OBJECT
public:
    explicit EarlierOrdersDialog(QWidget* parent = nullptr);

    // Captioned "Tidligere ordrer for " + the customer's name.
    void showList(const EarlierOrders& list);

    QTableView* view() const { return view_; }
    EarlierOrdersModel* model() const { return model_; }

Q_SIGNALS:
    void previewRequested(qint64 id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* view_;
    EarlierOrdersModel* model_;
};

// The preview of an earlier document: its head as the order screen shows
// it and its lines in the line list. "Flyt" takes the lines over into the
// order on the order screen; "Luk" closes the preview and changes nothing.
class OrderPreviewDialog final : public QDialog {
    Q_OBJECT
public:
    OrderPreviewDialog(const LanguageTexts& texts, QWidget* parent = nullptr);

    // Fills the fields and the line list from the preview; a preview without
    // a payment term leaves "Betaling" as it was.
    void showPreview(const OrderPreview& preview);

    QTreeWidget* lineList() const { return lineList_; }
    QLineEdit* customerNumberField() const { return customerNumber_; }
    QComboBox* paymentBox() const { return payment_; }
    QPushButton* takeOverButton() const { return takeOver_; }
    QPushButton* closeButton() const { return close_; }

Q_SIGNALS:
    // "Flyt".
    void takeOverClicked();

private:
    QLabel* history_;
    QLineEdit* customerNumber_;
    QLineEdit* contact_;
    QComboBox* payment_;
    QLineEdit* priceList_;
    QLineEdit* useDate_;
    QLineEdit* discount_;
    QLineEdit* occasion_;
    QLineEdit* covers_;
    QPushButton* deliveryToggle_;
    QLineEdit* drivingCharge_;
    QTextEdit* orderText_;
    QTreeWidget* lineList_;
    QPushButton* takeOver_;
    QPushButton* close_;
};

} // namespace vardolin
