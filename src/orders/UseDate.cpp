/*
 * Date helpers for a rental's use date: a default delivery and return date around it by weekday,
 * completion of a short typed date against today, and the Danish weekday name. The functions keep
 * no state.
 */
#include "orders/UseDate.h"

#include "shell/Numbers.h"

#include <QRegularExpression>

namespace vardolin {

RentalDates defaultPeriodByWeekday(const QDate& use)
{
    switch (use.dayOfWeek()) {
    case Qt::Monday:
        return {use.addDays(-3), use.addDays(1)};
    case Qt::Tuesday:
    case Qt::Wednesday:
    case Qt::Thursday:
        return {use.addDays(-1), use.addDays(1)};
    case Qt::Friday:
        return {use.addDays(-1), use.addDays(3)};
    case Qt::Saturday:
        return {use.addDays(-1), use.addDays(2)};
    case Qt::Sunday:
        return {use.addDays(-2), use.addDays(1)};
    // dayOfWeek gives 0 for an invalid date, which lands here and returns two null dates.
    default:
        return {};
    }
}

std::optional<QDate> completeDateText(const QString& text, const QDate& today)
{
    QString typed = text.trimmed();
    // The comma is replaced first so that "12,3" is treated like "12-3". A lone "12", with today
    // in March, becomes "12-03" and matches dayMonth below.
    typed.replace(QLatin1Char(','), QLatin1Char('-'));
    if (!typed.contains(QLatin1Char('-')))
        typed += QStringLiteral("-%1").arg(today.month(), 2, 10, QLatin1Char('0'));
    static const QRegularExpression dayMonth(QStringLiteral("^(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = dayMonth.match(typed);
    if (m.hasMatch()) {
        // An impossible day such as "31-2" gives an invalid QDate, and so nothing rather than a
        // date in the next month.
        const QDate date(today.year(), m.captured(2).toInt(), m.captured(1).toInt());
        if (!date.isValid())
            return std::nullopt;
        return date;
    }
    static const QRegularExpression full(QStringLiteral("^\\d{1,2}-\\d{1,2}-(\\d{2}|\\d{4})$"));
    // Only two- or four-digit years reach parseDate; "12-3-024" is refused here.
    if (!full.match(typed).hasMatch())
        return std::nullopt;
    return parseDate(typed);
}

QString weekdayName(const QDate& date)
{
    static const QString names[] = {QStringLiteral("Mandag"),  QStringLiteral("Tirsdag"),
                                    QStringLiteral("Onsdag"),  QStringLiteral("Torsdag"),
                                    QStringLiteral("Fredag"),  QStringLiteral("Lørdag"),
                                    QStringLiteral("Søndag")};
    if (!date.isValid())
        return {};
    // dayOfWeek runs 1 for Monday to 7 for Sunday, indexing names 0..6; the validity check above
    // keeps index -1 out.
    return names[date.dayOfWeek() - 1];
}

} // namespace vardolin
