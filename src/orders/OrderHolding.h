#pragma once

#include "masterdata/Forecast.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QSqlQuery;

namespace vardolin {

class Database;

// What a saved document holds of the items: the units its lines reserve in
// the forecast over its rental period, and the units its sale lines (type 1)
// have taken from stock. A sale reserves no period: the stock it took is
// missing from every day of the forecast already. Credit notes hold nothing.
struct OrderHolding {
    // Nothing: the lines reserve no days (no forecast yet, or a period
    // outside the window).
    std::optional<ForecastPeriod> period;
    QList<ForecastQuantity> reserved;
    QList<ForecastQuantity> sold;

    bool isEmpty() const { return reserved.isEmpty() && sold.isEmpty(); }
};

// Whether a line of this type (varetype as text) is a sale line: it takes
// its quantity from the stock.
bool isSaleLineType(const QString& type);
// The whole units a sale line of this quantity takes from the stock (the
// stock `vare.antal` holds whole units); the forecast moves by the same.
// The dialogs let only whole quantities onto sale lines; a fraction stored
// earlier counts as its nearest whole number, half away from zero, in every
// direction alike.
double soldUnits(double quantity);
// Whether a quantity is a whole number of units.
bool isWholeQuantity(double quantity);
// What the add-item and line edit dialogs say of a fraction on a sale line.
inline const QString saleQuantityNotWholeText = QStringLiteral("Salgsvarer sælges kun i hele antal");

// A line as the holding reads it: item number, quantity and type, as texts
// the way order lines keep them.
struct HoldingLine {
    QString itemNumber;
    QString quantity;
    QString type;
};

// The lines of the rows of a query that selects holdingLineColumns first,
// in their order.
QList<HoldingLine> readHoldingLines(QSqlQuery& query);

// What lines hold in a document of `status` delivered and returned at these
// dates, against the forecast base `base` (nothing: no forecast yet). The
// forecast module's rules decide which statuses and line types occupy items
// and which period is reserved.
OrderHolding orderHolding(const std::optional<QDateTime>& base, const QString& status,
                          const QDateTime& delivery, const QDateTime& returnDate,
                          const QList<HoldingLine>& lines);

// Moves stock and forecast from what a document held to what it holds now:
// each item's stock `vare.antal` changes by the sales held before less those
// held now, and its forecast row by the same amount on every day a1 ... a365;
// the old reservation is given back over the old period and the new one made
// over the new period. Items without a stock or forecast row are skipped.
// Stock rows are changed first, then forecast rows, each in item-number
// order. Run inside the action's transaction, holding the settings row's
// lock (ForecastBaseLock) and the document's head row.
void moveOrderHolding(Database& db, const OrderHolding& before, const OrderHolding& after);

// The holding of the saved document `orderNumber` as it is stored now: its
// head row is locked (FOR UPDATE) and its lines read under lock. Nothing when
// there is no such document. Call it inside a transaction, after the
// settings row's lock was taken and the base read with it.
struct SavedOrderHead {
    qint64 id = 0;
    QString status;
    QDateTime delivery;
    QDateTime returnDate;
};
std::optional<SavedOrderHead> lockSavedOrderHead(Database& db, const QString& orderNumber);
OrderHolding savedOrderHolding(Database& db, const std::optional<QDateTime>& base,
                               const SavedOrderHead& head, const QString& orderNumber);

// Gives back what the saved document `orderNumber` holds, as deleting it
// must: its reservations return to the forecast, its sales to the stock and
// the forecast. Joins the caller's transaction (else runs in its own); the
// caller deletes the document's rows in the same transaction. Returns false
// when there is no such document.
bool releaseSavedOrder(Database& db, const QString& orderNumber);

} // namespace vardolin
