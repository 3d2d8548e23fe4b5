#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;

namespace vardolin {

class OrderEditor;

// "Datoer": delivery, use and return date of the order with their weekdays
// and the delivery's week. "OK" refuses a return before the use or the
// delivery date; closing it any other way puts the dates back as they were.
class OrderDatesDialog final : public QDialog {
    Q_OBJECT
public:
    explicit OrderDatesDialog(OrderEditor& editor, QWidget* parent = nullptr);

    // Runs the dialog over the order's dates.
    int exec() override;
    void done(int result) override;
    // The fields again from the order's dates.
    void refresh();

    QDateEdit* deliveryEdit() const { return delivery_; }
    QDateEdit* useEdit() const { return use_; }
    QDateEdit* returnEdit() const { return return_; }

private:
    QDateEdit* makeDateEdit();
    static QDate dateOf(const QDateEdit* edit);
    static void setDateOf(QDateEdit* edit, const QDate& date);

    OrderEditor& editor_;
    QDateEdit* delivery_;
    QDateEdit* use_;
    QDateEdit* return_;
    QDateEdit* useTill_;
    QLabel* deliveryDay_;
    QLabel* useDay_;
    QLabel* returnDay_;
    QLabel* week_;
    QCheckBox* wholeDay_;
    bool refreshing_ = false;
};

} // namespace vardolin
