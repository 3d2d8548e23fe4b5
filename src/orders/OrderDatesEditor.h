#pragma once

#include "orders/OrderEntry.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace vardolin {

struct AppState;

// The first and last forecast day of the rental period delivered on the
// first date and returned on the second.
using ForecastPeriodFn = std::function<std::pair<int, int>(const QDate&, const QDate&)>;

// The rules of the dates dialog. Every change of a date - by the user, by
// the default period, by the "D" button or by the restore on cancel - runs
// the same handling: weekday labels and week, the order's forecast period,
// and the mark that the order's dates were set explicitly.
class OrderDatesEditor {
public:
    OrderDatesEditor(AppState& state, OrderDates& dates, ForecastPeriodFn period);

    // Setting a date that differs from the field runs its change handling.
    void setDelivery(const QDate& date);
    void setUse(const QDate& date);
    void setReturn(const QDate& date);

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
