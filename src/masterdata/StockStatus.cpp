/*
 * Turns a date into a forecast day number, words the message for dates out of range, and reads one
 * group's free counts for a day. Callers check the day with stockStatusDay first. Only a day it
 * returns should reach stockStatus, whose column name is built from that number.
 */
#include "masterdata/StockStatus.h"

#include "masterdata/Forecast.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QSqlQuery>

namespace vardolin {

std::optional<int> stockStatusDay(const QDateTime& base, const QDate& date)
{
    const int day = forecastDayIndex(base, date);
    // Days before 1 or after ForecastDays have no forecast column, so they give nothing.
    if (day < 1 || day > ForecastDays)
        return std::nullopt;
    return day;
}

QString stockStatusOutsideText(const QDateTime& base)
{
    return QStringLiteral("Datoen ligger uden for lagerprognosen. Vælg en dato fra %1 til %2.")
        .arg(formatDate(base.date().addDays(1)), formatDate(base.date().addDays(ForecastDays)));
}

QList<StockStatusItem> stockStatus(Database& db, const QString& groupNr, int day)
{
    // The column name comes from a checked day number, never from text.
    const QString column = forecastDayColumn(day);
    // The group number is bound as a parameter, and only the column name is put into the text. The
    // inner join drops items without a forecast row.
    QSqlQuery query = db.exec(QStringLiteral("SELECT v.ID, v.vnr, v.vnavn, f.%1 FROM vare v "
                                             "INNER JOIN forcast f ON v.vnr = f.vnr "
                                             "WHERE v.gruppe = ? ORDER BY v.vnr")
                                  .arg(column),
                              {groupNr});
    QList<StockStatusItem> items;
    while (query.next()) {
        StockStatusItem item;
        item.id = query.value(0).toLongLong();
        item.number = query.value(1).toString();
        item.name = query.value(2).toString();
        item.free = formatQuantity(query.value(3).toDouble());
        items.append(std::move(item));
    }
    return items;
}

} // namespace vardolin
