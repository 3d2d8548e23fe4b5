/*
 * Turns the delivery and return dates into midnight date-times and maps them to the forecast's
 * first and last day numbers; without a forecast base both are 0.
 */
#include "orders/OrderForecast.h"

#include "masterdata/Forecast.h"

#include <QDateTime>
#include <QTime>

namespace vardolin {

std::pair<int, int> orderForecastPeriod(Database& db, const QDate& delivery, const QDate& returnDate)
{
    const std::optional<QDateTime> base = loadForecastBase(db);
    if (!base)
        return {0, 0};
    const ForecastPeriod period =
        rentalPeriod(*base, QDateTime(delivery, QTime(0, 0)), QDateTime(returnDate, QTime(0, 0)));
    return {period.first, period.last};
}

} // namespace vardolin
