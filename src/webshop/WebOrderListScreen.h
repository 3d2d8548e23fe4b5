#pragma once

#include "shell/ScreenStack.h"

#include <optional>

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace vardolin {

class WebOrderListModel;

// The web-order list ("WebOrdre Liste"): the waiting web orders with a
// filter over every column. A double-click or Enter asks for the row's order
// to be imported, Delete for it to be removed.
class WebOrderListScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit WebOrderListScreen(WebOrderListModel& model, QWidget* parent = nullptr);

    QTableView* view() const { return view_; }
    QLineEdit* filterField() const { return filter_; }
    // The shop's order number of the current row; nothing when none.
    std::optional<qint64> currentOrderNumber() const;
    // Makes the first row current, as after every fill.
    void selectFirstRow();

Q_SIGNALS:
    void importRequested(qint64 orderNumber);
    void removeRequested(qint64 orderNumber);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEmptyText();

    WebOrderListModel& model_;
    QSortFilterProxyModel* proxy_;
    QLineEdit* filter_;
    QTableView* view_;
    QLabel* empty_;
};

} // namespace vardolin
