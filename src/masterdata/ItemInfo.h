#pragma once

#include "ordermodel/OrderStatus.h"
#include "shell/AppState.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;

// The item the information window ("Vare Info") is about.
struct ItemInfoItem {
    qint64 id = 0;
    QString number; // vnr
    QString name;   // vnavn
};
std::optional<ItemInfoItem> itemInfoItemById(Database& db, qint64 id);
std::optional<ItemInfoItem> itemInfoItemByNumber(Database& db, const QString& number);

// The item "Vare Info" on the order screen is about: the pick list's row
// (`pickedItemId`, the item's ID; nothing for a package or no row) when the
// pick list was left last, the selected order line's item number when the
// line list was; nothing after any other field.
std::optional<ItemInfoItem> itemInfoItemFor(Database& db, OrderField lastField, std::optional<qint64> pickedItemId,
                                            const QString& lineItemNumber);

// "Vardolin    VareInfo    " + number + "  " + name: the window's caption.
QString itemInfoCaption(const ItemInfoItem& item);
// "VareInfo for " + number + "  " + name: the printout's title.
QString itemInfoTitle(const ItemInfoItem& item);

// A document that holds the item: one per order line of the item.
struct ItemOrderRow {
    qint64 id = 0;          // the order's ID
    QString customer;       // "KundeNr.": custnr + "-" + unr
    QString name;           // "Navn"
    QDateTime delivery;     // "Dato" / "Lev. Dato"
    QDateTime returnDate;   // "R-Dato" / "Retur Dato"
    QString quantity;       // "Antal", as the line keeps it
    std::optional<OrderStatus> status;
    QString info;           // the day list's "Info"
};

// The documents that occupy availability (orders, confirmations, invoiced
// orders and quotes, e-mailed or not; never credit notes) with a line of
// the item, delivered later than `after` at 00:00, by delivery.
QList<ItemOrderRow> itemOrders(Database& db, const QString& itemNumber, const QDate& after);

// The same documents that have the item out on `day`: delivered on or before
// that day and returned on or after it, compared as dates. Each row's "Info"
// says "Tilbud" for a quote (2, 5) and "Returdato" when it comes back that day.
QList<ItemOrderRow> itemOrdersOnDay(Database& db, const QString& itemNumber, const QDate& day);

// The "Info" of a day-list row.
QString itemDayInfo(std::optional<OrderStatus> status, const QDateTime& returnDate, const QDate& day);

// The strip of 15 days around the use date.
struct StripDay {
    int day = 0;            // the forecast day
    QDate date;             // the base's date + day
    std::optional<double> free; // nothing: no forecast row, or the day lies outside 1 ... 365
};
struct ItemStrip {
    QList<StripDay> days;       // 15 days
    int chosenColumn = 6;       // the day before the use date (0-based; "column 7")
};
inline constexpr int itemStripDays = 15;

// The days the strip shows: day u - 7 ... u + 7 where u is the use date's
// day index, taken as 8 when it is lower (or the use date is missing), so
// the first column never lies before day 1.
QList<int> itemStripDayNumbers(const QDateTime& base, const QDate& useDate);
// The strip with the item's free counts; one statement.
ItemStrip itemStrip(Database& db, const QDateTime& base, const QString& itemNumber, const QDate& useDate);

} // namespace vardolin
