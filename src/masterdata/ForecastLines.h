#pragma once

// Internal to the forecast module: reading the saved order lines that reserve
// days, shared by the rebuild and the row of a new item.

#include "masterdata/Forecast.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vardolin {

class Database;

namespace forecastdetail {

struct ReservingLine {
    qint64 itemId = 0; // vare.ID of the item the line names (rebuild only)
    double quantity = 0;
    ForecastPeriod period;
};

// The lines of saved orders and quotes (not credit notes) whose reserved
// period lies in the window of `base`, without driving lines, group headings,
// package heads and text lines. With `itemNumber`, only that item number's
// lines (matched as the server compares item numbers); without it, every
// line whose item number has an item row, once per such row.
std::vector<ReservingLine> readReservingLines(Database& db, const QDateTime& base,
                                              const std::optional<QString>& itemNumber = {});

} // namespace forecastdetail
} // namespace vardolin
