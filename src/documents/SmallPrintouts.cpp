/*
 * Turns database rows and screen data into laid-out pages for four small printouts: the per-group
 * stock value list, the package sheet, an employee's monthly time sheet and a printed copy of an
 * on-screen grid. The first three take their page structure from built-in XML layouts. They fill
 * named components and per-line fields into a BoundDocument and pass it to layoutDocument. The
 * grid print builds its ReportTemplate in code, since its columns vary. The stock value path loads
 * the groups, then loads one group's report, which then feeds either the page layout or the CSV
 * lines and file name.
 */
#include "documents/SmallPrintouts.h"

#include "documents/BuiltInReports.h"
#include "documents/ReportTemplate.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QSqlQuery>

#include <algorithm>

namespace vardolin {

namespace {

// Layout of the stock value list: a page header with the group name in ppLabel11, a detail band
// whose fields name the StockValueLine columns, and a page footer whose ppLabel3 layoutStockValue
// rewrites per page. The ppLabel4 name on the value field is what that method counts to learn
// which lines landed on a page.
const char stockValueXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<vardolin-report version="1">
  <page size="A4" orientation="portrait" left="15" top="12" right="12" bottom="12"/>
  <font family="DejaVu Sans" size="9"/>
  <band type="pageheader" height="24">
    <label x="0" y="0" w="40" h="6" size="12" bold="1">TotalLager </label>
    <label name="ppLabel11" x="40" y="0" w="110" h="6" size="12" bold="1"/>
    <label x="150" y="0" w="14" h="4.5" align="right">Side</label>
    <variable kind="page" x="165" y="0" w="18" h="4.5" align="right"/>
    <label x="0" y="14" w="25" h="4.5" bold="1">Vare Nr.</label>
    <label x="27" y="14" w="70" h="4.5" bold="1">Vare Navn</label>
    <label x="98" y="14" w="20" h="4.5" bold="1" align="right">Antal</label>
    <label x="120" y="14" w="30" h="4.5" bold="1" align="right">Indkøbs Pris</label>
    <label x="152" y="14" w="31" h="4.5" bold="1" align="right">Total</label>
    <line x="0" y="20" w="183" h="0" width="0.3"/>
  </band>
  <band type="detail" height="5">
    <field name="ppDBText1" field="vnr" x="0" y="0.5" w="25" h="4.5"/>
    <field name="ppDBText2" field="vnavn" x="27" y="0.5" w="70" h="4.5"/>
    <field name="ppDBText3" field="antal" x="98" y="0.5" w="20" h="4.5" align="right"/>
    <field name="ppDBText4" field="indpris" x="120" y="0.5" w="30" h="4.5" align="right"/>
    <field name="ppLabel4" field="value" x="152" y="0.5" w="31" h="4.5" align="right"/>
  </band>
  <band type="pagefooter" height="10">
    <line x="0" y="1" w="183" h="0" width="0.3"/>
    <label x="98" y="3" w="52" h="4.5" bold="1" align="right">GruppeTotal</label>
    <label name="ppLabel3" x="152" y="3" w="31" h="4.5" bold="1" align="right"/>
  </band>
</vardolin-report>
)";

// Layout of the package sheet: a title band with the package's own fields as named labels and a
// stretching memo, then a detail band whose field names match the keys layoutPackageSheet binds
// for each member line.
const char packageSheetXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<vardolin-report version="1">
  <page size="A4" orientation="portrait" left="15" top="12" right="12" bottom="12"/>
  <font family="DejaVu Sans" size="9"/>
  <band type="title" height="72">
    <label x="0" y="0" w="120" h="8" size="14" bold="1">Vare Pakke</label>
    <variable kind="date" x="150" y="0" w="33" h="4.5" align="right"/>
    <label x="0" y="12" w="30" h="4.5">Pakke Nr</label>
    <label name="ppLabel79" x="30" y="12" w="60" h="4.5" bold="1"/>
    <label x="0" y="17" w="30" h="4.5">Pakkenavn</label>
    <label name="ppLabel80" x="30" y="17" w="60" h="4.5" bold="1"/>
    <label x="0" y="22" w="30" h="4.5">Vises i Gruppe</label>
    <label name="ppLabel89" x="30" y="22" w="60" h="4.5"/>
    <label x="0" y="27" w="30" h="4.5">Finans</label>
    <label name="ppLabel81" x="30" y="27" w="60" h="4.5"/>
    <label x="0" y="32" w="30" h="4.5">Moms</label>
    <label name="ppLabel82" x="30" y="32" w="60" h="4.5"/>
    <label x="0" y="37" w="30" h="4.5">Erstatning</label>
    <label name="ppLabel83" x="30" y="37" w="60" h="4.5"/>
    <label x="100" y="12" w="30" h="4.5">Salgspris1</label>
    <label name="ppLabel84" x="130" y="12" w="40" h="4.5" align="right"/>
    <label x="100" y="17" w="30" h="4.5">Salgspris2</label>
    <label name="ppLabel85" x="130" y="17" w="40" h="4.5" align="right"/>
    <label x="100" y="22" w="30" h="4.5">Salgspris3</label>
    <label name="ppLabel86" x="130" y="22" w="40" h="4.5" align="right"/>
    <label x="100" y="27" w="30" h="4.5">Salgspris4</label>
    <label name="ppLabel87" x="130" y="27" w="40" h="4.5" align="right"/>
    <label x="100" y="32" w="30" h="4.5">Salgspris5</label>
    <label name="ppLabel88" x="130" y="32" w="40" h="4.5" align="right"/>
    <memo name="ppMemo7" x="0" y="44" w="183" h="20" stretch="1"/>
  </band>
  <band type="pageheader" height="8">
    <label x="0" y="0" w="25" h="4.5" bold="1">Vare Nr.</label>
    <label x="27" y="0" w="80" h="4.5" bold="1">Vare Navn</label>
    <label x="108" y="0" w="25" h="4.5" bold="1" align="right">Pris</label>
    <label x="134" y="0" w="20" h="4.5" bold="1" align="right">Antal</label>
    <label x="155" y="0" w="28" h="4.5" bold="1" align="right">Total</label>
    <line x="0" y="6" w="183" h="0" width="0.3"/>
  </band>
  <band type="detail" height="5">
    <field name="ppDBText18" field="nr" x="0" y="0.5" w="25" h="4.5"/>
    <field name="ppDBText19" field="navn" x="27" y="0.5" w="80" h="4.5"/>
    <field name="ppDBText20" field="pris" x="108" y="0.5" w="25" h="4.5" align="right"/>
    <field name="ppDBText21" field="antal" x="134" y="0.5" w="20" h="4.5" align="right"/>
    <field name="ppDBText22" field="total" x="155" y="0.5" w="28" h="4.5" align="right"/>
  </band>
  <band type="pagefooter" height="6">
    <variable kind="pageofpages" x="150" y="1" w="33" h="4.5" align="right"/>
  </band>
</vardolin-report>
)";

// Layout of the time sheet: a repeated page header with company, employee and month labels, one
// detail row per Timer row whose text field may stretch, and a summary band carrying the total
// once at the end.
const char timeSheetXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<vardolin-report version="1">
  <page size="A4" orientation="portrait" left="15" top="12" right="12" bottom="12"/>
  <font family="DejaVu Sans" size="9"/>
  <band type="pageheader" height="34">
    <label name="ppLabel22" x="0" y="0" w="120" h="6" size="12" bold="1"/>
    <variable kind="pageofpages" x="150" y="0" w="33" h="4.5" align="right"/>
    <label x="0" y="8" w="120" h="7" size="14" bold="1">Timeseddel</label>
    <label x="0" y="17" w="30" h="4.5">Medarbejder</label>
    <label name="employee" x="30" y="17" w="100" h="4.5" bold="1"/>
    <label x="0" y="22" w="30" h="4.5">Måned</label>
    <label name="month" x="30" y="22" w="60" h="4.5"/>
    <label x="0" y="28" w="25" h="4.5" bold="1">Dato</label>
    <label x="27" y="28" w="25" h="4.5" bold="1" align="right">Timer</label>
    <label x="56" y="28" w="127" h="4.5" bold="1">Tekst</label>
    <line x="0" y="33" w="183" h="0" width="0.3"/>
  </band>
  <band type="detail" height="5">
    <field field="dato" x="0" y="0.5" w="25" h="4.5"/>
    <field field="timer" x="27" y="0.5" w="25" h="4.5" align="right"/>
    <field field="tekst" x="56" y="0.5" w="127" h="4.5" stretch="1"/>
  </band>
  <band type="summary" height="8">
    <line x="0" y="1" w="52" h="0" width="0.3"/>
    <label x="0" y="2.5" w="25" h="4.5" bold="1">I alt</label>
    <label name="total" x="27" y="2.5" w="25" h="4.5" bold="1" align="right"/>
  </band>
</vardolin-report>
)";

// Indexes the component map by name, so a component is created on first use; a name only reaches
// the page if it matches a name attribute in the XML layout.
void setText(BoundDocument& document, const char* name, const QString& text)
{
    document.components[QString::fromLatin1(name)].text = text;
}

} // namespace

// ---------------------------------------------------------------------------

QList<StockValueGroup> loadStockValueGroups(Database& db)
{
    QList<StockValueGroup> groups;
    // The SQL order by nr is textual; the stable sort below makes it numeric while keeping this
    // order, and so ID, as the tie-break among equal numbers.
    QSqlQuery query = db.exec(QStringLiteral("SELECT ID, nr, navn FROM gruppe ORDER BY nr, ID"));
    while (query.next())
        groups.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()});
    std::stable_sort(groups.begin(), groups.end(), [](const StockValueGroup& a, const StockValueGroup& b) {
        // toInt yields 0 for blank or non-numeric numbers, so those sort ahead of positive group
        // numbers; nr values "10", "2", "9" end up as 2, 9, 10.
        return a.nr.trimmed().toInt() < b.nr.trimmed().toInt();
    });
    return groups;
}

StockValueLine stockValueLine(const QString& vnr, const QString& vnavn, const QString& antal, const QString& indpris)
{
    // Starts from a zero amount and "0,00", so the early return leaves a line that shows a value
    // and adds nothing to the total.
    StockValueLine line{vnr, vnavn, antal, indpris, QStringLiteral("0,00"), 0};
    // A blank stock or price counts as 0 rather than as a parse failure; a non-blank value that
    // parseAmount rejects comes back empty and takes the early return below.
    const std::optional<double> stock = antal.trimmed().isEmpty() ? std::optional<double>(0) : parseAmount(antal);
    const std::optional<double> price
        = indpris.trimmed().isEmpty() ? std::optional<double>(0) : parseAmount(indpris);
    if (!stock || !price)
        return line;
    // For example, stock parsed as 3 and price as 12.5 give an amount of 37.5, which
    // formatTwoDecimals then renders for the value column.
    line.amount = *stock * *price;
    line.value = formatTwoDecimals(line.amount);
    return line;
}

std::optional<StockValueReport> loadStockValue(Database& db, qint64 groupId)
{
    // An unknown ID leaves the query without rows, which is the only case reported as nullopt.
    QSqlQuery group = db.exec(QStringLiteral("SELECT nr, navn FROM gruppe WHERE ID = ?"), {groupId});
    if (!group.next())
        return std::nullopt;
    StockValueReport report;
    report.groupNr = group.value(0).toString();
    report.groupName = group.value(1).toString();
    // Items link to their group by the group's nr text, not by its ID, so the group row is read
    // first to get that number.
    QSqlQuery items = db.exec(QStringLiteral("SELECT vnr, vnavn, indpris, antal FROM vare WHERE gruppe = ? "
                                             "ORDER BY vnr, ID"),
                              {report.groupNr});
    while (items.next()) {
        // The query selects indpris before antal, so columns 3 and 2 are passed in swapped order
        // to match stockValueLine's stock-then-price parameters.
        const StockValueLine line = stockValueLine(items.value(0).toString(), items.value(1).toString(),
                                                   items.value(3).toString(), items.value(2).toString());
        // The total adds each line's amount, so lines whose value could not be computed contribute
        // 0.
        report.total += line.amount;
        report.lines.append(line);
    }
    return report;
}

LaidOutDocument layoutStockValue(const StockValueReport& report, const QDate& today)
{
    // Built from the XML on the first call and reused by every later call.
    static const auto layout = builtInLayout(stockValueXml, ":lagerliste-totaler");
    BoundDocument document;
    setText(document, "ppLabel11", report.groupName);
    // This full total is only a starting text; after layout each page's ppLabel3 is rewritten with
    // the total up to that page.
    setText(document, "ppLabel3", formatTwoDecimals(report.total));
    for (const StockValueLine& line : report.lines) {
        BoundLine bound;
        bound.fields = {{QStringLiteral("vnr"), line.vnr},         {QStringLiteral("vnavn"), line.vnavn},
                        {QStringLiteral("antal"), line.antal},     {QStringLiteral("indpris"), line.indpris},
                        {QStringLiteral("value"), line.value}};
        document.lines.append(bound);
    }
    document.title = report.groupName;
    LaidOutDocument pages = layoutDocument(*layout, document, report.groupName, today);

    // The footer of each page shows the total of the lines up to that page.
    qsizetype linesSoFar = 0;
    double runningTotal = 0;
    // Pages are visited in order and linesSoFar carries across them, so each page's total includes
    // all earlier pages.
    for (LaidOutPage& page : pages.pages) {
        for (const DrawOperation& op : page.operations) {
            // The detail band holds one ppLabel4 field per line, so counting them on a page tells
            // how many report lines it holds; the bound check keeps the index inside report.lines.
            // With amounts 10, 20, 30 and two lines on the first page, the footers read 30 and 60.
            if (op.name == QLatin1String("ppLabel4") && linesSoFar < report.lines.size())
                runningTotal += report.lines[linesSoFar++].amount;
        }
        // A second pass is needed because the page's total is only known once all its ppLabel4
        // operations are counted.
        for (DrawOperation& op : page.operations) {
            if (op.name == QLatin1String("ppLabel3"))
                setLaidOutAmount(op, formatTwoDecimals(runningTotal));
        }
    }
    return pages;
}

// The file choice wins over the screen choice: with both ticked the report goes to a file, and
// with neither ticked it goes to the printer.
StockValueOutput stockValueOutput(bool toScreen, bool toFile)
{
    if (toFile)
        return StockValueOutput::File;
    return toScreen ? StockValueOutput::Screen : StockValueOutput::Printer;
}

QStringList stockValueFileLines(const StockValueReport& report)
{
    // Quotes a field only when it holds the separator, a quote or a line break, doubling inner
    // quotes: a;b becomes "a;b" and say "hi" becomes "say ""hi""".
    const auto field = [](QString text) {
        if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
            || text.contains(QLatin1Char('\r')))
            text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        return text;
    };
    // The heading names the same five columns as the printed list; each item row carries them in
    // that order, with the value column written as computed rather than passed through field.
    QStringList lines{QStringLiteral("Vare Nr.;Vare Navn;Antal;Indkøbs Pris;Total")};
    for (const StockValueLine& line : report.lines)
        lines << QStringList{field(line.vnr), field(line.vnavn), field(line.antal), field(line.indpris), line.value}
                     .join(QLatin1Char(';'));
    // The last line puts "GruppeTotal" and the group name in the second column and the total in
    // the fifth, under the Total heading.
    lines << QStringLiteral(";GruppeTotal %1;;;%2").arg(field(report.groupName), formatTwoDecimals(report.total));
    return lines;
}

QString stockValueFileName(const StockValueReport& report)
{
    QString nr = report.groupNr.trimmed();
    for (QChar& c : nr) {
        // Every character other than a letter, digit, '-' or '_' becomes '_', so a group number "
        // 12/A " yields lagerliste_12_A.csv.
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    return QStringLiteral("lagerliste_%1.csv").arg(nr);
}

// ---------------------------------------------------------------------------

LaidOutDocument layoutPackageSheet(const PackageSheet& sheet, const QDate& today)
{
    // Built once from the XML, like the stock list's layout.
    static const auto layout = builtInLayout(packageSheetXml, ":varepakke");
    BoundDocument document;
    setText(document, "ppLabel79", sheet.nr);
    setText(document, "ppLabel80", sheet.navn);
    setText(document, "ppLabel81", sheet.finans);
    setText(document, "ppLabel82", sheet.moms);
    setText(document, "ppLabel83", sheet.erstat);
    // The five prices map by index to ppLabel84 through ppLabel88, top to bottom in the title
    // band.
    const char* prices[] = {"ppLabel84", "ppLabel85", "ppLabel86", "ppLabel87", "ppLabel88"};
    for (int i = 0; i < 5; ++i)
        setText(document, prices[i], sheet.prices[i]);
    setText(document, "ppLabel89", sheet.group);
    // ppMemo7 is the memo marked stretch in the layout.
    setText(document, "ppMemo7", sheet.text);
    for (const PackageSheetLine& line : sheet.lines) {
        BoundLine bound;
        // These keys are the field attributes of the detail band in packageSheetXml.
        bound.fields = {{QStringLiteral("nr"), line.nr},       {QStringLiteral("navn"), line.navn},
                        {QStringLiteral("pris"), line.pris},   {QStringLiteral("antal"), line.antal},
                        {QStringLiteral("total"), line.total}};
        document.lines.append(bound);
    }
    document.title = sheet.navn;
    return layoutDocument(*layout, document, sheet.navn, today);
}

// ---------------------------------------------------------------------------

QList<TimeSheetRow> loadTimeSheet(Database& db, const QString& employeeNumber, const QDate& month)
{
    // Reduces any day to the first of its month and queries the half-open range up to the first of
    // the next month, so the month's last day is included and addMonths carries December into the
    // next year.
    const QDate first(month.year(), month.month(), 1);
    // Entries of the same day come out in ID order.
    QSqlQuery query = db.exec(QStringLiteral("SELECT dato, timer, tekst FROM Timer WHERE num = ? AND dato >= ? "
                                             "AND dato < ? ORDER BY dato, ID"),
                              {employeeNumber, first, first.addMonths(1)});
    QList<TimeSheetRow> rows;
    while (query.next())
        rows.append({query.value(0).toDate(), query.value(1).toDouble(), query.value(2).toString()});
    return rows;
}

LaidOutDocument layoutTimeSheet(const TimeSheet& sheet, const QDate& today)
{
    static const auto layout = builtInLayout(timeSheetXml, ":timeseddel");
    BoundDocument document;
    setText(document, "ppLabel22", sheet.company);
    // Trimming drops the joining space when the number or the name is blank.
    setText(document, "employee", (sheet.employeeNumber + QLatin1Char(' ') + sheet.employeeName).trimmed());
    // Only the month and year of sheet.month are printed.
    setText(document, "month", sheet.month.toString(QStringLiteral("MM-yyyy")));
    double total = 0;
    for (const TimeSheetRow& row : sheet.rows) {
        BoundLine bound;
        bound.fields = {{QStringLiteral("dato"), formatDate(row.dato)},
                        {QStringLiteral("timer"), formatTwoDecimals(row.timer)},
                        {QStringLiteral("tekst"), row.tekst}};
        document.lines.append(bound);
        // The total sums the raw hours, not the two-decimal strings, so per-row rounding does not
        // build up in it.
        total += row.timer;
    }
    setText(document, "total", formatTwoDecimals(total));
    return layoutDocument(*layout, document, QStringLiteral("Timeseddel"), today);
}

// ---------------------------------------------------------------------------

QString returnListTitle(const QDate& from, const QDate& to)
{
    return QStringLiteral("ReturListe for : ") + formatDate(from) + QStringLiteral(" - ") + formatDate(to);
}

// Builds its template on every call, unlike the other printouts, because the columns come from the
// grid.
LaidOutDocument layoutGridPrint(const GridPrint& grid, const QDate& today)
{
    ReportTemplate layout;
    layout.path = QStringLiteral(":liste");
    layout.pageSize = QSizeF(297, 210);
    layout.landscape = true;
    // A4 landscape with equal 12.7 mm margins on all sides; the columns share out whatever
    // contentWidth reports.
    layout.marginLeft = layout.marginTop = layout.marginRight = layout.marginBottom = 12.7;
    const double width = layout.contentWidth();
    const int columns = int(grid.headers.size());
    double weights = 0;
    QList<double> weight;
    for (int c = 0; c < columns; ++c) {
        // A missing or non-positive width counts as 1, so widths {100, 50} over a content width W
        // give columns of W·2/3 and W/3, and an empty widths list gives equal columns.
        const double w = c < grid.widths.size() && grid.widths[c] > 0 ? grid.widths[c] : 1.0;
        weight << w;
        weights += w;
    }

    ReportBand header;
    header.kind = ReportBandKind::PageHeader;
    header.height = 16;
    ReportItem title;
    title.kind = ReportItemKind::Label;
    // The title takes all but the rightmost 40 mm, which hold the page-of-pages counter.
    title.rect = QRectF(0, 0, width - 40, 6);
    title.text = grid.title;
    title.fontSize = 12;
    title.bold = true;
    header.items << title;
    ReportItem pages;
    pages.kind = ReportItemKind::Variable;
    pages.variable = ReportVariable::PageOfPages;
    pages.rect = QRectF(width - 40, 0, 40, 4.5);
    pages.alignment = Qt::AlignRight | Qt::AlignTop;
    header.items << pages;
    ReportBand detail;
    detail.kind = ReportBandKind::Detail;
    detail.height = 5;
    double x = 0;
    for (int c = 0; c < columns; ++c) {
        const double w = weights > 0 ? width * weight[c] / weights : 0;
        ReportItem caption;
        caption.kind = ReportItemKind::Label;
        // Captions sit at y 9 under the title, and each item is 1 mm narrower than its column,
        // leaving a gap between neighbours.
        caption.rect = QRectF(x, 9, w - 1, 4.5);
        caption.text = grid.headers[c];
        caption.bold = true;
        header.items << caption;
        ReportItem cell;
        cell.kind = ReportItemKind::Field;
        // Columns are bound by position as c0, c1 and so on, the same keys the row loop below
        // fills.
        cell.field = QStringLiteral("c%1").arg(c);
        cell.rect = QRectF(x, 0.5, w - 1, 4.5);
        cell.stretch = true;
        detail.items << cell;
        x += w;
    }
    ReportItem rule;
    rule.kind = ReportItemKind::Line;
    // The rule at 14.5 lies between the captions, which end at 13.5, and the band's 16 mm bottom.
    rule.rect = QRectF(0, 14.5, width, 0);
    rule.lineWidth = 0.3;
    header.items << rule;
    layout.bands << header << detail;

    BoundDocument document;
    for (const QStringList& row : grid.rows) {
        BoundLine line;
        // Cells beyond the header count are dropped, and a short row simply lacks the later keys.
        for (int c = 0; c < columns && c < row.size(); ++c)
            line.fields.insert(QStringLiteral("c%1").arg(c), row[c]);
        document.lines.append(line);
    }
    document.title = grid.title;
    return layoutDocument(layout, document, grid.title, today);
}

} // namespace vardolin
