#pragma once

#include "orders/OrderDatesEditor.h"

#include <QDialog>

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace vardolin {

class OrderEditor;

// "Datoer": delivery, use and return date of the order with their weekdays
// and the delivery's week. A date is typed (dd-mm-åååå) or picked in a
// calendar; an empty field is no date. A typed text that is no date is
// refused when the field is left. "OK" refuses a return before the use or
// the delivery date; closing it any other way puts the dates back as they
// were.
class OrderDatesDialog final : public QDialog {
    Q_OBJECT
public:
    explicit OrderDatesDialog(OrderEditor& editor, QWidget* parent = nullptr);

    // Runs the dialog over the order's dates.
    int exec() override;
    void done(int result) override;
    // The fields again from the order's dates.
    void refresh();

    QLineEdit* deliveryEdit() const { return fields_[0].edit; }
    QLineEdit* useEdit() const { return fields_[1].edit; }
    QLineEdit* returnEdit() const { return fields_[2].edit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct DateField {
        OrderDateField field;
        QLineEdit* edit = nullptr;
        QToolButton* calendarButton = nullptr;
    };

    QLineEdit* makeDateEdit(const QString& label);
    // The field's text read into the order's dates, unless it shows that
    // date already. False (after the message) when it is no date.
    bool readField(const DateField& field);
    // Every field read; false at the first that is no date, which keeps the
    // focus.
    bool readFields();
    void openCalendar(const DateField& field);

    OrderEditor& editor_;
    DateField fields_[3];
    QLineEdit* useTill_;
    QLabel* deliveryDay_;
    QLabel* useDay_;
    QLabel* returnDay_;
    QLabel* week_;
    QCheckBox* wholeDay_;
    QMenu* calendarMenu_;
    QCalendarWidget* calendar_;
    // The field the calendar drops down from.
    const DateField* calendarField_ = nullptr;
    bool refreshing_ = false;
};

} // namespace vardolin
