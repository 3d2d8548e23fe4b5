#pragma once

#include "ordermodel/LineType.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;

// The availability forecast: table `forcast`, one row per item (`vnr`) and one
// column per day, a1 ... a365, counted from the base date-time kept in
// `forcast` of `setup`. A value is how many units of the item are free that
// day. Every screen that reads or changes availability goes through these
// rules, so that a row always equals what a rebuild computes.

// The last day of the window; day 0 is the base date itself.
inline constexpr int ForecastDays = 365;

// The day index of a date: the signed number of whole days from the base
// date-time to the date, a part day dropped (towards zero), counted on the
// wall-clock values (no time zone, no daylight-saving shifts). Day N is
// column "a<N>".
int forecastDayIndex(const QDateTime& base, const QDateTime& date);
int forecastDayIndex(const QDateTime& base, const QDate& date);

// A range of forecast days, both ends included. Empty when last < first.
struct ForecastPeriod {
    int first = 1;
    int last = 0;

    bool isEmpty() const { return last < first; }
    int days() const { return isEmpty() ? 0 : last - first + 1; }
    // Both ends lie on columns a1 ... a365.
    bool insideWindow() const { return !isEmpty() && first >= 1 && last <= ForecastDays; }
    friend bool operator==(const ForecastPeriod&, const ForecastPeriod&) = default;
};

// The days an order delivered at `delivery` and returned at `returnDate`
// occupies: index(delivery) ... index(returnDate) - 1, the return day being
// free again; index(delivery) alone when both fall on the same day. An order
// returned on a later day always occupies at least its delivery day. A return
// before the delivery gives an empty period.
ForecastPeriod rentalPeriod(const QDateTime& base, const QDateTime& delivery,
                            const QDateTime& returnDate);

// The period an order reserves in the forecast, or nothing when it reserves
// nothing: the delivery must lie after the base date-time, the first day be at
// least 1 and the last at most 365. A period that runs past day 365 is not cut
// at the window's end: it reserves nothing at all. The same limit holds for
// every kind of order, web orders included.
std::optional<ForecastPeriod> reservedPeriod(const QDateTime& base, const QDateTime& delivery,
                                             const QDateTime& returnDate);

// The column name of a day: "a1" ... "a365". Throws std::out_of_range for any
// other day, so that no other text ever becomes part of a statement.
QString forecastDayColumn(int day);

// Whether a document of this status occupies availability: orders and quotes
// do, credit notes (6 entered, 8 numbered) never do.
bool statusOccupiesForecast(const QString& status);

// A line's quantity as stored ("2", "2,5", "1.000"); an empty or unreadable
// quantity reserves nothing.
double forecastLineQuantity(const QString& text);

// Whether an order line of this type occupies its item over the rental
// period, as the order model's rule says (reservesOverRentalPeriod): every
// type but sale lines (1), package heads (8), driving lines (9), group
// headings (10) and text lines (30, 31). A sale line's stock change moves
// the whole forecast row (shiftForecastStock). A package member line (19)
// occupies its item with the quantity it carries, which is the per-package
// quantity times the packages ordered.
bool lineTypeOccupiesForecast(LineType lineType);
bool lineTypeOccupiesForecast(int lineType);
bool lineTypeOccupiesForecast(const QString& lineType);

// The base date-time of the forecast, `forcast` of `setup`.
//
// Every action that changes forecast rows (save, edit, delete, item stock)
// must hold a lock on the settings row from before it reads the base until it
// commits, so that a rebuild, which locks that row first and moves the base,
// either waits for the action or the action for the rebuild; then the action
// is counted exactly once and always against the base its rows belong to. An
// action that takes a number from `setup` (an order number) already holds
// that row's lock: it takes the number first and reads the base after it
// (taking the shared lock first and then the number's exclusive one can
// deadlock against another save). An action that takes no number reads the
// base with ForecastBaseLock::Share.
enum class ForecastBaseLock {
    None,
    // A shared lock on the settings row until the transaction ends. Only
    // meaningful inside a Transaction.
    Share,
};
// Nothing when no forecast has been built yet (NULL) or there is no settings row.
std::optional<QDateTime> loadForecastBase(Database& db,
                                          ForecastBaseLock lock = ForecastBaseLock::None);

// The base a new build writes: `daysBack` days before `today`, at 00:00.
QDateTime forecastBaseBefore(const QDate& today, int daysBack);

// The units of one item that a change moves.
struct ForecastQuantity {
    QString itemNumber;
    double quantity = 0;
};

// Reserves: subtracts each quantity from its item's row on every day of the
// period. Gives back: adds it. The quantities of lines with the same number
// are summed first; all items change in one statement (moveForecast), which
// takes the rows' locks in item-number order, so that two saves touching the
// same items take them in the same order. An item number without a row
// changes nothing and creates none. An empty period changes nothing; a period
// outside a1 ... a365 is a caller's error (std::invalid_argument): test it
// with reservedPeriod first. Run inside the action's transaction, holding the
// settings row's lock (see ForecastBaseLock).
void reserveForecast(Database& db, const ForecastPeriod& period,
                     const QList<ForecastQuantity>& quantities);
void giveBackForecast(Database& db, const ForecastPeriod& period,
                      const QList<ForecastQuantity>& quantities);

enum class ForecastDirection { Reserve, GiveBack };

// One change of the forecast: the quantities reserved (subtracted) or given
// back (added) on every day of the period.
struct ForecastMove {
    ForecastPeriod period;
    QList<ForecastQuantity> quantities;
    ForecastDirection direction = ForecastDirection::Reserve;
};

// Several changes at once: one statement for the moves over a period and one
// for the moves over the whole year (a very large number of items takes one
// statement per few thousand): each forecast row changes on each day by what
// every move covering that day gives it, the period's moves in their order
// first, then the whole year's. The rules of reserveForecast hold for each
// move.
void moveForecast(Database& db, const QList<ForecastMove>& moves);

// An item's stock (`vare.antal`) changed by `delta` (new stock less old):
// its forecast row moves by delta on every day a1 ... a365, in one
// statement. An item without a row is skipped. Stock and forecast move
// together: run it inside the transaction that changes the stock (the item
// editor, a sale line saved, edited or deleted), holding the settings row's
// lock as every forecast change does (taken before this call; see
// ForecastBaseLock), so that a rebuild counts the change exactly once.
void shiftForecastStock(Database& db, const QString& itemNumber, double delta);

// The row of a newly created item with stock `stock`: every day holds the
// stock less what saved orders already reserve of that item number over
// their periods (normally nothing; sale lines reserve nothing). A row left by
// an earlier item with the same number is replaced, so the number never gets
// a second row. Run inside the item save's transaction, after the item row is
// written.
void addForecastItemRow(Database& db, const QString& itemNumber, double stock);

} // namespace vardolin
