#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace vardolin {

// Delivery and return date of a rental period.
struct RentalDates {
    QDate delivery;
    QDate returnDate;
};

// The default rental period around a use date U, by U's weekday:
// Monday U-3 .. U+1, Tuesday to Thursday U-1 .. U+1, Friday U-1 .. U+3,
// Saturday U-1 .. U+2, Sunday U-2 .. U+1.
RentalDates defaultPeriodByWeekday(const QDate& use);

// A date as typed into the use date, completed: "12" is the 12th of this
// month, "12-3" (or "12,3") the 12th of March this year, "12-3-24" and
// "12-3-2024" a full date (two-digit years are 20yy). Nothing when the text
// is not a date.
std::optional<QDate> completeDateText(const QString& text, const QDate& today);

// "Mandag" .. "Søndag"; empty for a null date.
QString weekdayName(const QDate& date);

} // namespace vardolin
