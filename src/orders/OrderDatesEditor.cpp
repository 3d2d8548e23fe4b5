/*
 * Keeps the three order dates in an OrderDates it does not own and runs the dialog's rules on
 * them. Each setter ignores a date equal to the stored one. Otherwise it stores the date and
 * refreshes the weekday labels, the delivery week and the forecast period, and marks the dates as
 * set in AppState. shown, ok and closedWithoutOk must be called in that order around one showing
 * of the dialog, so a cancel can restore the dates it started with.
 */
#include "orders/OrderDatesEditor.h"

#include "orders/UseDate.h"
#include "shell/AppState.h"

namespace vardolin {

OrderDatesEditor::OrderDatesEditor(AppState& state, OrderDates& dates, ForecastPeriodFn period)
    : state_(state)
    , dates_(dates)
    , period_(std::move(period))
{
}

void OrderDatesEditor::setDelivery(const QDate& date)
{
    // An equal date returns before the change handling, so setting a date to its current value
    // never marks the dates as changed.
    if (date == dates_.delivery)
        return;
    dates_.delivery = date;
    deliveryOrUseChanged();
}

void OrderDatesEditor::setUse(const QDate& date)
{
    if (date == dates_.use)
        return;
    dates_.use = date;
    deliveryOrUseChanged();
}

void OrderDatesEditor::setReturn(const QDate& date)
{
    if (date == dates_.returnDate)
        return;
    dates_.returnDate = date;
    returnChanged();
}

void OrderDatesEditor::set(OrderDateField field, const QDate& date)
{
    switch (field) {
    case OrderDateField::Delivery:
        setDelivery(date);
        break;
    case OrderDateField::Use:
        setUse(date);
        break;
    case OrderDateField::Return:
        setReturn(date);
        break;
    }
}

QDate OrderDatesEditor::date(OrderDateField field) const
{
    switch (field) {
    case OrderDateField::Delivery:
        return dates_.delivery;
    case OrderDateField::Use:
        return dates_.use;
    case OrderDateField::Return:
        return dates_.returnDate;
    }
    // Reached only for a field value outside the three cases: a null date.
    return {};
}

std::optional<QDate> OrderDatesEditor::readTyped(const QString& text, const QDate& today)
{
    // An empty or whitespace-only text is a null date, which clears the field. Any other text must
    // complete to a date, or nothing is returned.
    if (text.trimmed().isEmpty())
        return QDate();
    return completeDateText(text, today);
}

void OrderDatesEditor::deliveryOrUseChanged()
{
    // A delivery or use change refreshes all three weekday labels; a return change refreshes only
    // the return label.
    dates_.deliveryWeekday = weekdayName(dates_.delivery);
    // A null delivery gives week 0, which the dialog shows as an empty week.
    dates_.deliveryWeek = dates_.delivery.isValid() ? dates_.delivery.weekNumber() : 0;
    dates_.useWeekday = weekdayName(dates_.use);
    dates_.returnWeekday = weekdayName(dates_.returnDate);
    updatePeriod();
    state_.orderDatesChanged = true;
}

void OrderDatesEditor::returnChanged()
{
    dates_.returnWeekday = weekdayName(dates_.returnDate);
    updatePeriod();
    state_.orderDatesChanged = true;
}

void OrderDatesEditor::updatePeriod()
{
    // While the delivery or return date is null, or no period function was given, the previous
    // forecast days stay in AppState.
    if (!dates_.delivery.isValid() || !dates_.returnDate.isValid() || !period_)
        return;
    const auto [from, to] = period_(dates_.delivery, dates_.returnDate);
    state_.forecastFromDay = from;
    state_.forecastToDay = to;
}

void OrderDatesEditor::shown()
{
    shownDelivery_ = dates_.delivery;
    shownUse_ = dates_.use;
    shownReturn_ = dates_.returnDate;
    okClosed_ = false;
}

std::optional<QString> OrderDatesEditor::ok()
{
    // All three dates are required. A return on the same day as the use or delivery date passes,
    // because only an earlier return is refused.
    if (!dates_.delivery.isValid() || !dates_.use.isValid() || !dates_.returnDate.isValid())
        return QStringLiteral("Datofejl");
    if (dates_.returnDate < dates_.use)
        return QStringLiteral("Returdato ligger før brugsdato");
    if (dates_.returnDate < dates_.delivery)
        return QStringLiteral("Returdato ligger før leveringsdato");
    // This mark stops closedWithoutOk from restoring the dates once OK has passed.
    okClosed_ = true;
    return std::nullopt;
}

void OrderDatesEditor::closedWithoutOk()
{
    // The restore goes through the setters, so the period and labels follow the restored dates.
    // Dates the user never changed run no handling.
    if (okClosed_)
        return;
    setDelivery(shownDelivery_);
    setUse(shownUse_);
    setReturn(shownReturn_);
}

} // namespace vardolin
