#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vardolin {

class Database;

// The six-week view ("Uge Forcast"): for each chosen item the most units out
// on any day of each of six calendar weeks.

inline constexpr int sixWeekCount = 6;

// A week of the view as forecast days, both ends included.
struct SixWeekRange {
    int first = 0;
    int last = 0;
    friend bool operator==(const SixWeekRange&, const SixWeekRange&) = default;
};

// The six weeks from today: the first from today to this week's Sunday,
// each following one the next seven days. Day indexes of the forecast with
// this base; they may lie outside 1 ... 365.
std::array<SixWeekRange, sixWeekCount> sixWeekRanges(const QDateTime& base, const QDate& today);

// "Vare Nr", "Vare Navn" and "Uge " + (w + k) for k = 0 ... 5, w today's ISO
// week; the numbers go on counting past the year's last week.
QStringList sixWeekCaptions(const QDate& today);

struct SixWeekRow {
    QString number; // "Vare Nr"
    QString name;   // "Vare Navn"
    // Per week the stock less the week's lowest free count; nothing when no
    // day of the week lies inside the forecast.
    std::array<std::optional<double>, sixWeekCount> out;
};

// The chosen items (table viewvare) that have a forecast row, by item number
// (an item chosen twice is listed once), with their weekly peaks. One
// statement for all items and weeks; no chosen items give no rows.
QList<SixWeekRow> sixWeekRows(Database& db, const std::array<SixWeekRange, sixWeekCount>& ranges);

// A week's cell text: the count, empty for nothing.
QString sixWeekCellText(const std::optional<double>& out);

} // namespace vardolin
