#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vardolin {

class Database;

// What was rented out in a period: per item, the quantity of its invoiced
// order lines delivered in the period and their value.

struct StatisticsRow {
    QDate from;      // fraDato
    QDate to;        // tilDato
    QString item;    // Varenr
    double quantity = 0; // antal
    double total = 0;    // quantity × each line's own price, summed
};

struct RentalStatistics {
    QList<StatisticsRow> rows;
    // Lines whose quantity or price could not be read as a number: counted as 0.
    int unreadableLines = 0;
};

// The choice on the screen: an item, else a group, else every item of the
// item register.
struct StatisticsChoice {
    QString itemNumber;
    QString groupNumber;
};

// The lines are read on this many connections side by side, each taking the
// orders whose ID leaves its remainder (MOD(ID, count) = part).
inline constexpr int rentalStatisticsConnections = 4;

// The invoiced orders (status 3) delivered from `from` to the end of `to`:
// one row per item, by item number. Group headings (10) and text lines (30,
// 31) are left out. A blank price counts 0. Throws DbError.
RentalStatistics computeRentalStatistics(Database& db, const QDate& from, const QDate& to,
                                         const StatisticsChoice& choice);

inline constexpr const char* statisticsFileName = "FAKexport.csv";

// The statistics file's lines, the header first.
QStringList statisticsCsvLines(const QList<StatisticsRow>& rows);

} // namespace vardolin
