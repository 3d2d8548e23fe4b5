#pragma once

#include "orders/OrderEntry.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace vardolin {

struct AppState;

// The three dates of the dates dialog the user sets.
enum class OrderDateField { Delivery, Use, Return };

// The first and last forecast day of the rental period delivered on the
// first date and returned on the second.
using ForecastPeriodFn = std::function<std::pair<int, int>(const QDate&, const QDate&)>;

// The rules of the dates dialog. Every change of a date - by the user, by
// the default period, by the "D" button or by the restore on cancel - runs
// the same handling: weekday labels and week, the order's forecast period,
// and the mark that the order's dates were set explicitly. A null date is an
// empty field; every other date, however far back, is a date.
class OrderDatesEditor {
public:
    OrderDatesEditor(AppState& state, OrderDates& dates, ForecastPeriodFn period);

    // Setting a date that differs from the field runs its change handling.
    void setDelivery(const QDate& date);
    void setUse(const QDate& date);
    void setReturn(const QDate& date);
    void set(OrderDateField field, const QDate& date);
    QDate date(OrderDateField field) const;

    // A date as typed into the dialog: a null date for an empty field,
    // nothing when the text is no date. "15" is the 15th of this month,
    // "15-6" the 15th of June this year.
    static std::optional<QDate> readTyped(const QString& text, const QDate& today);

    // The dialog is shown: its dates now are what a cancel goes back to.
    void shown();
    // "OK": nothing when the dates are accepted (the dialog closes);
    // otherwise the Danish message, and the dialog stays open.
    std::optional<QString> ok();
    // Closed without OK: the dates shown are restored.
    void closedWithoutOk();
    bool closedByOk() const { return okClosed_; }

private:
    void deliveryOrUseChanged();
    void returnChanged();
    void updatePeriod();

    AppState& state_;
    OrderDates& dates_;
    ForecastPeriodFn period_;
    QDate shownDelivery_;
    QDate shownUse_;
    QDate shownReturn_;
    bool okClosed_ = false;
};

} // namespace vardolin
