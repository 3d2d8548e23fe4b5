/*
 * Reads the forecast table into maps from item number to day values, so a test can compare the
 * stored forecast rows with what a rebuild on the stored base produces now. rebuiltRows runs the
 * rebuild inside a transaction and reads the rows before that transaction ends, which leaves the
 * stored table as it was. forecastDifferences lists at most one day per item, plus any rows that
 * exist on only one side.
 */
#pragma once

#include "masterdata/Forecast.h"
#include "masterdata/ForecastBuild.h"
#include "shell/Database.h"

#include <QDateTime>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <cmath>
#include <vector>

namespace vardolin::test {

// Every forecast row by item number: day values a1 ... a365.
inline QMap<QString, std::vector<double>> forecastRows(Database& db)
{
    QMap<QString, std::vector<double>> rows;
    QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM forcast ORDER BY vnr, ID"));
    const QSqlRecord record = query.record();
    const int vnr = record.indexOf(QStringLiteral("vnr"));
    // The day columns are read as ForecastDays consecutive columns starting at a1, so a1 ... must
    // stay adjacent and in order in the table.
    const int first = record.indexOf(QStringLiteral("a1"));
    while (query.next()) {
        std::vector<double> days;
        days.reserve(ForecastDays);
        for (int day = 0; day < ForecastDays; ++day)
            days.push_back(query.value(first + day).toDouble());
        // insert replaces an existing key, so with two rows for one vnr the row with the higher
        // ID, read last, is kept.
        rows.insert(query.value(vnr).toString(), days);
    }
    return rows;
}

// The rows a rebuild on the stored base computes now (the rebuild is rolled
// back again).
inline QMap<QString, std::vector<double>> rebuiltRows(Database& db)
{
    const std::optional<QDateTime> base = loadForecastBase(db);
    Transaction keep(db);
    rebuildForecastTable(db, *base);
    // These rows are read while `keep` is still alive, so they are the rebuilt ones.
    return forecastRows(db);
}

// Row by row: the item numbers and days that differ, empty when none.
inline QStringList forecastDifferences(const QMap<QString, std::vector<double>>& actual,
                                       const QMap<QString, std::vector<double>>& expected)
{
    QStringList differences;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (!actual.contains(it.key())) {
            differences << it.key() + QStringLiteral(": no row");
            continue;
        }
        const std::vector<double>& days = actual.value(it.key());
        for (int day = 0; day < ForecastDays; ++day) {
            // The 1e-9 tolerance absorbs rounding. Only the first differing day of an item is
            // listed, for example "10-100 a3: 2, rebuild 1.5".
            if (std::abs(days[day] - it.value()[day]) > 1e-9) {
                differences << QStringLiteral("%1 a%2: %3, rebuild %4")
                                   .arg(it.key())
                                   .arg(day + 1)
                                   .arg(days[day])
                                   .arg(it.value()[day]);
                break;
            }
        }
    }
    for (auto it = actual.begin(); it != actual.end(); ++it) {
        if (!expected.contains(it.key()))
            differences << it.key() + QStringLiteral(": row the rebuild has not");
    }
    return differences;
}

} // namespace vardolin::test
