#pragma once

#include <QDate>

#include <utility>

namespace vardolin {

class Database;

// The forecast day range of the order on screen (ForecastFromDay,
// ForecastToDay) for delivery and return dates, by the forecast's rental
// period rule. Both 0 while no forecast has been built.
std::pair<int, int> orderForecastPeriod(Database& db, const QDate& delivery, const QDate& returnDate);

} // namespace vardolin
