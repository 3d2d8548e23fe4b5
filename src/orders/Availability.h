#pragma once

#include "masterdata/Forecast.h"
#include "orders/WorkLines.h"
#include "shell/AppState.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vardolin {

class Database;
struct OrderEntry;

// What decides how many units of an item are free for the order on screen:
// its forecast day range, its delivery date, the editor's mode and, in an
// edit of a saved document, that document's number.
struct AvailabilityContext {
    int fromDay = 0;           // AppState::forecastFromDay
    int toDay = 0;             // AppState::forecastToDay
    QDate delivery;            // OrderEntry::dates.delivery (the dates dialog's delivery date)
    OrderEditMode mode = OrderEditMode::None;
    QString savedOrderNumber;  // in an edit of a saved document (isEditOfSavedDocument): AppState::documentNumberOnScreen
};

AvailabilityContext availabilityContext(const AppState& state, const OrderEntry& entry);

// What the order on screen holds of an item: the sum of the quantities of the
// work lines whose item number equals `itemNumber` exactly (case ignored),
// text lines (30, 31) left out, package members (19) included; the line
// `exceptLineId` (the line being edited) left out.
double quantityOnOrder(const QList<WorkLine>& lines, const QString& itemNumber, qint64 exceptLineId = 0);

// The units of one item free for the order on screen over its period: the
// forecast's smallest day of the period (in an edit of a saved document, that
// document's own saved reservation counted back in), less
// quantityOnOrder(lines, itemNumber, exceptLineId). Nothing when the period
// does not lie in the forecast (the edit dialog then shows "???") or the
// item has no forecast row.
std::optional<double> availableForLine(Database& db, const AvailabilityContext& context, const QString& itemNumber,
                                       const QList<WorkLine>& lines, qint64 exceptLineId);

// The pieces the free count is made of, shared by the pick list (which reads
// the forecast rows of a whole group at once) and availableForLine.

// The smallest free count before any day is read: a period whose last day
// lies before its first reads no day and keeps it.
inline constexpr double NoDayRead = 9999999;

// The three-part test: the last day at most 365, the delivery later than the
// forecast base and the first day above 0. False while no forecast is built.
bool periodLiesInForecast(const AvailabilityContext& context, const std::optional<QDateTime>& base);

// An item number as work lines and forecast rows are matched: case ignored.
QString itemKey(const QString& itemNumber);

// What the document opened for editing holds in the forecast as saved: its
// saved lines per item over the period its stored delivery and return dates
// reserve, and its sale lines on every day (a sale lowered the item's stock,
// and with it every day of its row). Empty for a new document or a credit
// note.
struct SavedReservation {
    std::optional<ForecastPeriod> period;
    QHash<QString, double> quantities; // by itemKey, over the period
    QHash<QString, double> sold;       // by itemKey, on every day

    // What the saved document holds of the item on `day`.
    double onDay(const QString& itemNumber, int day) const;
};

// The saved reservation of the context's document, when the context is an
// edit of a saved document; with `itemNumber` only that item's lines are read.
SavedReservation loadSavedReservation(Database& db, const AvailabilityContext& context, const QDateTime& base,
                                      const std::optional<QString>& itemNumber = {});

// The smallest free count of an item over the context's days: each day's
// forecast value (`dayValue`) with the saved reservation counted back in,
// starting from NoDayRead and taking only strictly smaller values.
double smallestFree(const AvailabilityContext& context, const QString& itemNumber,
                    const std::function<double(int day)>& dayValue, const SavedReservation& saved);

} // namespace vardolin
