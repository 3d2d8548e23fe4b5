/*
 * Builds a report template in millimetres from a ListReport description and lays its rows out with
 * it. The page header holds an empty title label, the print time, an optional subtitle, the column
 * captions and a rule under them. The detail band has one field per column, named c0, c1 and so
 * on. The footer holds "Side" and the page number. layoutListReport binds each row's cells under
 * those same names, so a cell reaches the column of the same index.
 */
#include "documents/ListReport.h"

#include "documents/DocumentBinding.h"
#include "shell/Numbers.h"

namespace vardolin {

namespace {

// lineHeight is the vertical step of a row; textHeight is the height of the text box drawn inside
// it, leaving 0.5 mm spare.
constexpr double lineHeight = 5;
constexpr double textHeight = 4.5;

ReportItem label(const QString& name, const QString& text, double x, double y, double w, double h,
                 double size = 9, bool bold = false, Qt::Alignment align = Qt::AlignLeft)
{
    ReportItem item;
    item.kind = ReportItemKind::Label;
    item.name = name;
    item.text = text;
    item.rect = QRectF(x, y, w, h);
    item.fontSize = size;
    item.bold = bold;
    // Every label is top-aligned, whatever horizontal alignment is asked for.
    item.alignment = align | Qt::AlignTop;
    return item;
}

QString columnField(int column)
{
    return QStringLiteral("c%1").arg(column);
}

} // namespace

std::shared_ptr<const ReportTemplate> listReportLayout(const ListReport& report)
{
    auto layout = std::make_shared<ReportTemplate>();
    layout->path = QStringLiteral(":liste");
    layout->landscape = report.landscape;
    // A4 in millimetres, with width and height swapped for landscape.
    layout->pageSize = report.landscape ? QSizeF(297, 210) : QSizeF(210, 297);
    layout->marginLeft = 15;
    layout->marginTop = 12;
    layout->marginRight = 12;
    layout->marginBottom = 12;
    const double width = layout->contentWidth();

    ReportBand header;
    header.kind = ReportBandKind::PageHeader;
    // Left empty here; the title reaches the layout only as layoutDocument's title argument.
    header.items.append(label(QStringLiteral("ppLabel5"), QString(), 0, 0, width * 0.7, 8, 14, true));
    ReportItem printed = label(QStringLiteral("printed"), QStringLiteral("Udskrevet ")
                                   + formatDate(report.printed.date()) + QLatin1Char(' ')
                                   + report.printed.time().toString(QStringLiteral("hh:mm")),
                               width * 0.7, 1, width * 0.3, textHeight, 9, false, Qt::AlignRight);
    header.items.append(printed);
    // y tracks the header's running height. A subtitle adds 6 mm and the gap adds 2 mm, so the
    // captions start at 17 with a subtitle and at 11 without.
    double y = 9;
    if (!report.subtitle.isEmpty()) {
        header.items.append(label(QStringLiteral("subtitle"), report.subtitle, 0, y, width, textHeight));
        y += lineHeight + 1;
    }
    y += 2;
    double x = 0;
    ReportBand detail;
    detail.kind = ReportBandKind::Detail;
    detail.height = lineHeight;
    for (int c = 0; c < report.columns.size(); ++c) {
        const ListReportColumn& column = report.columns[c];
        const Qt::Alignment align = column.rightAligned ? Qt::AlignRight : Qt::AlignLeft;
        // Caption and field are both 1 mm narrower than the column, leaving a gap before the next
        // one, while x advances by the full width.
        header.items.append(label(QString(), column.caption, x, y, column.width - 1, textHeight, 9, true, align));
        ReportItem field;
        field.kind = ReportItemKind::Field;
        field.field = columnField(c);
        field.rect = QRectF(x, 0.5, column.width - 1, textHeight);
        field.alignment = align | Qt::AlignTop;
        detail.items.append(field);
        x += column.width;
    }
    y += lineHeight + 0.5;
    ReportItem rule;
    rule.kind = ReportItemKind::Line;
    // The rule spans the columns, cut to the content width when the columns add up to more than
    // the page holds.
    rule.rect = QRectF(0, y, std::min(x, width), 0);
    rule.lineWidth = 0.3;
    header.items.append(rule);
    // Without a subtitle, y = 11 + 5.5 = 16.5 at the rule, giving a header 18 mm high.
    header.height = y + 1.5;

    ReportBand footer;
    footer.kind = ReportBandKind::PageFooter;
    footer.height = 6;
    footer.items.append(label(QString(), QStringLiteral("Side"), width - 30, 1, 15, textHeight, 9, false,
                              Qt::AlignRight));
    ReportItem page;
    page.kind = ReportItemKind::Variable;
    page.variable = ReportVariable::Page;
    // The page number fills the last 14 mm. "Side" sits in the 15 mm before it, right-aligned,
    // ending 1 mm short of the number.
    page.rect = QRectF(width - 14, 1, 14, textHeight);
    page.alignment = Qt::AlignLeft | Qt::AlignTop;
    footer.items.append(page);

    layout->bands = {header, detail, footer};
    return layout;
}

LaidOutDocument layoutListReport(const ListReport& report)
{
    const std::shared_ptr<const ReportTemplate> layout = listReportLayout(report);
    BoundDocument bound;
    bound.title = report.title;
    for (const QStringList& row : report.rows) {
        BoundLine line;
        // Cells are keyed by position, so a cell beyond the last column gets a field that no item
        // in the detail band shows.
        for (int c = 0; c < row.size(); ++c)
            line.fields.insert(columnField(c), row[c]);
        bound.lines.append(std::move(line));
    }
    // The print date given here is the date part of `printed`.
    return layoutDocument(*layout, bound, report.title, report.printed.date());
}

} // namespace vardolin
