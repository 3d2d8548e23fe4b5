#include "masterdata/SixWeekView.h"

#include "masterdata/Forecast.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QSqlQuery>

#include <algorithm>

namespace vardolin {

std::array<SixWeekRange, sixWeekCount> sixWeekRanges(const QDateTime& base, const QDate& today)
{
    std::array<SixWeekRange, sixWeekCount> ranges;
    const int first = forecastDayIndex(base, today);
    // Monday is 1, Sunday 7.
    int last = first + (7 - today.dayOfWeek());
    ranges[0] = {first, last};
    for (int i = 1; i < sixWeekCount; ++i) {
        ranges[i] = {last + 1, last + 7};
        last += 7;
    }
    return ranges;
}

QStringList sixWeekCaptions(const QDate& today)
{
    QStringList captions{QStringLiteral("Vare Nr"), QStringLiteral("Vare Navn")};
    // Each column is the ISO week of a day in it: after a year's last week
    // (52 or 53) comes week 1 of the next.
    for (int k = 0; k < sixWeekCount; ++k)
        captions.append(QStringLiteral("Uge %1").arg(today.addDays(7 * k).weekNumber()));
    return captions;
}

QList<SixWeekRow> sixWeekRows(Database& db, const std::array<SixWeekRange, sixWeekCount>& ranges)
{
    // The day columns of the six weeks inside the forecast, in order; the
    // names come from checked day numbers.
    QStringList columns;
    std::array<std::pair<int, int>, sixWeekCount> spans{}; // first column, count
    for (int i = 0; i < sixWeekCount; ++i) {
        spans[i].first = int(columns.size());
        for (int day = std::max(1, ranges[i].first); day <= std::min(ForecastDays, ranges[i].last); ++day)
            columns.append(QStringLiteral("f.") + forecastDayColumn(day));
        spans[i].second = int(columns.size()) - spans[i].first;
    }
    const QString dayColumns = columns.isEmpty() ? QString() : QStringLiteral(", ") + columns.join(QStringLiteral(", "));
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT f.vnr, (SELECT v.vnavn FROM vare v WHERE v.vnr = f.vnr ORDER BY v.ID LIMIT 1), "
                       "(SELECT v.antal FROM vare v WHERE v.vnr = f.vnr ORDER BY v.ID LIMIT 1)%1 "
                       "FROM forcast f WHERE f.vnr IN (SELECT nr FROM viewvare) AND f.vnr IN (SELECT vnr FROM vare) "
                       "ORDER BY f.vnr, f.ID")
            .arg(dayColumns));
    QList<SixWeekRow> rows;
    QString previous;
    while (query.next()) {
        const QString number = query.value(0).toString();
        // One row per item, as the first forecast row of its number has it.
        if (!rows.isEmpty() && number.compare(previous, Qt::CaseInsensitive) == 0)
            continue;
        previous = number;
        SixWeekRow row;
        row.number = number;
        row.name = query.value(1).toString();
        const double stock = query.value(2).toDouble();
        for (int i = 0; i < sixWeekCount; ++i) {
            if (spans[i].second == 0)
                continue;
            double lowest = 999999;
            for (int c = 0; c < spans[i].second; ++c)
                lowest = std::min(lowest, query.value(3 + spans[i].first + c).toDouble());
            row.out[i] = stock - lowest;
        }
        rows.append(std::move(row));
    }
    return rows;
}

QString sixWeekCellText(const std::optional<double>& out)
{
    return out ? formatQuantity(*out) : QString();
}

} // namespace vardolin
