#pragma once

#include "masterdata/CustomerPickList.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QTreeWidget;
class QValidator;

namespace vardolin {

// "Søg Kunde": narrows the customers the card's "Søg" found by number or by
// name (the column the list is sorted by) and lets the user pick one by a
// double-click. The list keeps its lines between uses until "Søg".
class CustomerPickDialog final : public QDialog {
    Q_OBJECT
public:
    explicit CustomerPickDialog(QWidget* parent = nullptr);

    CustomerPickList& list() { return list_; }
    // The customer picked by the last double-click.
    std::optional<qint64> picked() const { return picked_; }

    int exec() override;
    // The view again from the list's lines.
    void refresh();

    QLineEdit* searchField() const { return search_; }
    QTreeWidget* view() const { return view_; }

Q_SIGNALS:
    // The filter "Søg" set, for the lists that apply it again.
    void filterChanged(const vardolin::CustomerFilter& filter);

private:
    void sortBy(int column);

    CustomerPickList list_;
    std::optional<qint64> picked_;
    QLineEdit* search_;
    // The search field's input while the list is sorted by number.
    QValidator* digitsOnly_;
    QTreeWidget* view_;
};

} // namespace vardolin
