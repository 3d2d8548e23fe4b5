#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;

// One item of the stock status list ("Lager Status").
struct StockStatusItem {
    qint64 id = 0;
    QString number; // "Nr."
    QString name;   // "Navn"
    QString free;   // "Antal": the free count on the chosen day
};

// The forecast day of a date for the stock status: nothing when the date
// lies outside days 1 ... 365 of the forecast with this base.
std::optional<int> stockStatusDay(const QDateTime& base, const QDate& date);

// The message shown when the chosen date lies outside the forecast.
QString stockStatusOutsideText(const QDateTime& base);

// The items of a group (by group number) with their free count on forecast
// day `day` (1 ... 365), by item number; items without a forecast row are
// left out. One statement; throws DbError.
QList<StockStatusItem> stockStatus(Database& db, const QString& groupNr, int day);

} // namespace vardolin
