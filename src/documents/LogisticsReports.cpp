/*
 * Turns on-screen rows into ListReport descriptions for the driving list (landscape, with a
 * delivery-period subtitle) and for the item information window (portrait). The calendar week is
 * instead drawn directly as draw operations, with millimetre rectangles converted to reference
 * units. Employees are split into pages of up to six columns. Each page has a title, the print
 * time, the employee heads, seven day rows with their events and "Side n af m" at the foot.
 */
#include "documents/LogisticsReports.h"

#include "shell/Numbers.h"

#include <QFontMetricsF>

#include <algorithm>

namespace vardolin {

ListReport drivingListReport(const QList<DrivingListPrintRow>& rows, const QDate& from, const QDate& to,
                             const QDateTime& printed)
{
    ListReport report;
    report.title = QStringLiteral("Køre Liste");
    report.subtitle = QStringLiteral("Levering fra %1 til %2").arg(formatDate(from), formatDate(to));
    report.landscape = true;
    report.printed = printed;
    // Column widths in mm add up to 266, which fits the landscape content width of 297 - 15 - 12 =
    // 270.
    report.columns = {{QStringLiteral("Kunde Nr"), 24},   {QStringLiteral("Kunde Navn"), 55},
                      {QStringLiteral("Adresse"), 55},    {QStringLiteral("Post Nr"), 16},
                      {QStringLiteral("By"), 36},         {QStringLiteral("Lev. Dato"), 22},
                      {QStringLiteral("Afdeling"), 30},   {QStringLiteral("Total"), 28, true}};
    for (const DrivingListPrintRow& row : rows)
        report.rows.append({row.customer, row.name, row.address, row.postCode, row.town, row.delivery,
                            row.department, row.total});
    return report;
}

ListReport itemInfoReport(const QString& title, const QList<ItemInfoPrintRow>& rows, const QDateTime& printed)
{
    ListReport report;
    report.title = title;
    report.printed = printed;
    // 100 + 30 + 25 = 155 mm, within the portrait content width of 183 mm.
    report.columns = {{QStringLiteral("Navn"), 100}, {QStringLiteral("Dato"), 30}, {QStringLiteral("Antal"), 25, true}};
    for (const ItemInfoPrintRow& row : rows)
        report.rows.append({row.name, row.delivery, row.quantity});
    return report;
}

namespace {

constexpr int employeesPerPage = 6;
// Indexed by the day's offset from week.monday, so index 0 is Monday.
const char* const weekdays[] = {"Mandag", "Tirsdag", "Onsdag", "Torsdag", "Fredag", "Lørdag", "Søndag"};

// Every edge of the millimetre rectangle is converted separately into reference units, and the
// font comes from the shared document family.
DrawOperation text(const QRectF& mmRect, const QString& value, double size, bool bold, int flags)
{
    DrawOperation op;
    op.kind = DrawOperation::Kind::Text;
    op.rect = QRectF(millimetresToReference(mmRect.left()), millimetresToReference(mmRect.top()),
                     millimetresToReference(mmRect.width()), millimetresToReference(mmRect.height()));
    op.text = value;
    op.font = referenceFont(QString::fromLatin1(documentFontFamily), size, bold, false);
    op.flags = flags;
    return op;
}

DrawOperation rect(const QRectF& mmRect)
{
    DrawOperation op;
    op.kind = DrawOperation::Kind::Rect;
    op.rect = QRectF(millimetresToReference(mmRect.left()), millimetresToReference(mmRect.top()),
                     millimetresToReference(mmRect.width()), millimetresToReference(mmRect.height()));
    // The outline pen is 0.2 mm, converted like the rectangle itself.
    op.penWidth = millimetresToReference(0.2);
    return op;
}

// An end outside the given day shows as "…". An event from 22:00 Monday to 02:00 Tuesday reads
// "22:00-…" on Monday and "…-02:00" on Tuesday.
QString eventLine(const CalendarPrintEvent& event, const QDate& day)
{
    const QString from = event.start.date() < day ? QStringLiteral("…") : event.start.time().toString(QStringLiteral("HH:mm"));
    const QString to = event.finish.date() > day ? QStringLiteral("…") : event.finish.time().toString(QStringLiteral("HH:mm"));
    QString line = from + QLatin1Char('-') + to + QLatin1Char(' ') + event.caption;
    if (!event.location.isEmpty())
        line += QStringLiteral(" (") + event.location + QLatin1Char(')');
    return line;
}

// True when the event overlaps the day's half-open interval [00:00, next 00:00). An event whose
// finish is not after its start counts only on the day it starts, so a zero-length event at 10:00
// still shows.
bool liesOn(const CalendarPrintEvent& event, const QDate& day)
{
    const QDateTime from(day, QTime(0, 0));
    const QDateTime to(day.addDays(1), QTime(0, 0));
    return event.start < to && (event.finish > from || (event.start >= from && event.finish <= event.start));
}

} // namespace

LaidOutDocument layoutCalendarWeek(const CalendarPrintWeek& week, const QDateTime& printed)
{
    LaidOutDocument document;
    document.pageSize = QSizeF(297, 210);
    document.landscape = true;
    const double left = 12, top = 12, width = 297 - 24, bottom = 210 - 12;
    const double dayColumn = 28, head = 8;
    // At least one column, so an empty employee list still gives one page with a single unnamed
    // column.
    const int employeeCount = std::max<int>(1, int(week.employees.size()));
    // Ceiling division: 7 employees give 2 pages, the second with one column.
    const int pages = (employeeCount + employeesPerPage - 1) / employeesPerPage;
    const QString title = QStringLiteral("Kalender uge %1: %2 - %3")
                              .arg(week.monday.weekNumber())
                              .arg(formatDate(week.monday), formatDate(week.monday.addDays(6)));
    // With bottom 198 and the grid starting at 34, and 8 mm kept for the footer, each day row is
    // (198 - 34 - 8) / 7 ≈ 22.3 mm.
    const double rowHeight = (bottom - (top + 14 + head) - 8) / 7;
    for (int page = 0; page < pages; ++page) {
        LaidOutPage out;
        out.operations.append(text(QRectF(left, top, width * 0.7, 8), title, 13, true,
                                   Qt::AlignLeft | Qt::AlignTop));
        out.operations.append(text(QRectF(left + width * 0.7, top + 1, width * 0.3, 5),
                                   QStringLiteral("Udskrevet ") + formatDate(printed.date()) + QLatin1Char(' ')
                                       + printed.time().toString(QStringLiteral("HH:mm")),
                                   8, false, Qt::AlignRight | Qt::AlignTop));
        const int first = page * employeesPerPage;
        const int columns = std::min(employeesPerPage, employeeCount - first);
        // The 245 mm left after the day column is split among this page's columns, so a lone
        // column on the last page gets all of it.
        const double columnWidth = (width - dayColumn) / columns;
        const double gridTop = top + 14;
        for (int c = 0; c < columns; ++c) {
            const QRectF cell(left + dayColumn + c * columnWidth, gridTop, columnWidth, head);
            out.operations.append(rect(cell));
            // The guard leaves the head blank for the placeholder column of an empty employee
            // list.
            const QString name = first + c < week.employees.size() ? week.employees[first + c] : QString();
            out.operations.append(text(cell.adjusted(1, 1, -1, -1), name, 9, true, Qt::AlignCenter));
        }
        for (int day = 0; day < 7; ++day) {
            const QDate date = week.monday.addDays(day);
            const double y = gridTop + head + day * rowHeight;
            const QRectF dayCell(left, y, dayColumn, rowHeight);
            out.operations.append(rect(dayCell));
            out.operations.append(text(dayCell.adjusted(1.5, 1, -1, -1),
                                       QString::fromUtf8(weekdays[day]) + QLatin1Char('\n') + formatDate(date), 8,
                                       true, Qt::AlignLeft | Qt::AlignTop));
            for (int c = 0; c < columns; ++c) {
                const QRectF cell(left + dayColumn + c * columnWidth, y, columnWidth, rowHeight);
                out.operations.append(rect(cell));
                QStringList lines;
                for (const CalendarPrintEvent& event : week.events) {
                    // Events with column -1 appear in every employee's cell for that day.
                    if ((event.column == -1 || event.column == first + c) && liesOn(event, date))
                        lines.append(eventLine(event, date));
                }
                // Empty cells get only their outline; filled ones get word-wrapped 7 pt lines, one
                // per event.
                if (!lines.isEmpty())
                    out.operations.append(text(cell.adjusted(1, 1, -1, -1), lines.join(QLatin1Char('\n')), 7, false,
                                               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap));
            }
        }
        // The page count is shown as the total computed above.
        out.operations.append(text(QRectF(left, bottom - 5, width, 5),
                                   QStringLiteral("Side %1 af %2").arg(page + 1).arg(pages), 8, false,
                                   Qt::AlignRight | Qt::AlignTop));
        document.pages.append(std::move(out));
    }
    return document;
}

} // namespace vardolin
