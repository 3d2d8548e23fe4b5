/*
 * Checks three date helpers on fixed 2024 calendars: the delivery and return dates derived from a
 * use date's weekday, the completion of a partly typed day-month-year text against a given today,
 * and Danish weekday names. The table-driven tests loop under SCOPED_TRACE, so a failure names its
 * input.
 */
#include "orders/UseDate.h"

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

TEST(DefaultPeriodByWeekday, EveryWeekdayHasItsDeliveryAndReturn)
{
    struct Case {
        QDate use;
        QDate delivery;
        QDate returnDate;
    };
    // 2024-03-11 is a Monday.
    const Case cases[] = {
        {{2024, 3, 11}, {2024, 3, 8}, {2024, 3, 12}},  // Monday: Friday before .. Tuesday
        {{2024, 3, 12}, {2024, 3, 11}, {2024, 3, 13}}, // Tuesday
        {{2024, 3, 13}, {2024, 3, 12}, {2024, 3, 14}}, // Wednesday
        {{2024, 3, 14}, {2024, 3, 13}, {2024, 3, 15}}, // Thursday
        {{2024, 3, 15}, {2024, 3, 14}, {2024, 3, 18}}, // Friday: Thursday .. Monday
        {{2024, 3, 16}, {2024, 3, 15}, {2024, 3, 18}}, // Saturday
        {{2024, 3, 17}, {2024, 3, 15}, {2024, 3, 18}}, // Sunday: Friday .. Monday
        {{2024, 3, 1}, {2024, 2, 29}, {2024, 3, 4}},   // across a leap day
    };
    // Delivery is the working day before use and return is the working day after, with weekends
    // skipped; the 1 March 2024 row, a Friday, reaches back to the leap day.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use.toString(Qt::ISODate).toStdString());
        const RentalDates period = defaultPeriodByWeekday(c.use);
        EXPECT_EQ(period.delivery, c.delivery);
        EXPECT_EQ(period.returnDate, c.returnDate);
    }
}

TEST(CompleteDateText, CompletesWhatTheUserTyped)
{
    const QDate today(2024, 3, 14);
    struct Case {
        const char* typed;
        QDate expected; // null: not a date
    };
    // A comma or hyphen separates the parts, a missing month or year comes from today, and 24
    // becomes 2024. Dots, trailing separators, four parts, or impossible dates such as 31-2 and
    // 29-2-2023 give no date.
    const Case cases[] = {
        {"12", {2024, 3, 12}},      {"12,3", {2024, 3, 12}},     {"12-3", {2024, 3, 12}},
        {"12-3-24", {2024, 3, 12}}, {"12-03-2025", {2025, 3, 12}}, {" 1-12 ", {2024, 12, 1}},
        {"31-2", {}},               {"31", {2024, 3, 31}},       {"32", {}},
        {"29-2-2023", {}},          {"29-2", {2024, 2, 29}},     {"abc", {}},
        {"", {}},                   {"12-3-", {}},               {"1-2-3-4", {}},
        {"12.3", {}},               {"-", {}},                   {"12-13", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<QDate> got = completeDateText(QString::fromUtf8(c.typed), today);
        // value_or turns an empty result into a null QDate, so it matches the {} rows.
        EXPECT_EQ(got.value_or(QDate()), c.expected);
    }
    // A bare day is a day of the current month.
    EXPECT_EQ(completeDateText(QStringLiteral("31"), QDate(2024, 4, 10)), std::nullopt);
}

TEST(WeekdayName, MondayFirstInDanish)
{
    EXPECT_EQ(weekdayName(QDate(2024, 3, 11)), "Mandag");
    EXPECT_EQ(weekdayName(QDate(2024, 3, 16)), "Lørdag");
    EXPECT_EQ(weekdayName(QDate(2024, 3, 17)), "Søndag");
    EXPECT_EQ(weekdayName(QDate()), "");
}

} // namespace
