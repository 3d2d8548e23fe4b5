#pragma once

#include "orders/WorkLines.h"
#include "shell/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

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
    QString savedOrderNumber;  // in an edit of a saved document (isEditOfSavedDocument): AppState::mainnumglobal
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

} // namespace vardolin
