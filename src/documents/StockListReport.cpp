/*
 * Builds the stock list report from three pieces. The first is an embedded layout: an A4 landscape
 * page header with title, date, page number and column titles, and a detail band with one field
 * per column. The second turns each StockListLine into a map of values, keyed by the names that
 * the detail band's field attributes use. The third lays both out into pages. stockListLayout
 * supplies the template and bindStockList the data, and layoutStockList hands both, with the print
 * date, to layoutDocument.
 */
#include "documents/StockListReport.h"

#include "documents/BuiltInReports.h"

namespace vardolin {

namespace {

// Landscape, so that every column is as wide as the widest value it holds:
// a stock count (an INT, "-2147483648") and amounts up to "9.999.999,99";
// item numbers and names wrap inside their columns, and so does a wider
// value typed into a price.
const char stockList[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<vardolin-report version="1">
  <page size="A4" orientation="landscape" left="15" top="12" right="12" bottom="12"/>
  <font family="DejaVu Sans" size="8"/>
  <band type="pageheader" height="20">
    <label name="StockListTitle" x="0" y="0" w="120" h="8" size="14" bold="1">Lager Liste</label>
    <variable kind="date" x="200" y="2" w="30" h="4.5"/>
    <label x="235" y="2" w="10" h="4.5">Side</label>
    <variable kind="pageofpages" x="245" y="2" w="25" h="4.5"/>
    <label x="0" y="12" w="34" h="4.5" bold="1">Vare Nr.</label>
    <label x="35.5" y="12" w="64" h="4.5" bold="1">Varenavn</label>
    <label x="101" y="12" w="19.5" h="4.5" bold="1" align="right">Antal</label>
    <label x="122" y="12" w="21.5" h="4.5" bold="1" align="right">Pris1</label>
    <label x="145" y="12" w="21.5" h="4.5" bold="1" align="right">Ind.pris</label>
    <label x="168" y="12" w="21.5" h="4.5" bold="1" align="right">Pris2</label>
    <label x="191" y="12" w="21.5" h="4.5" bold="1" align="right">Erstat</label>
    <label x="215.5" y="12" w="32.5" h="4.5" bold="1">Tillæg</label>
    <label x="249.5" y="12" w="10" h="4.5" bold="1">Type</label>
    <label x="261" y="12" w="9" h="4.5" bold="1">Web</label>
    <line x="0" y="17.5" w="270" h="0" width="0.3"/>
  </band>
  <band type="detail" height="4.5">
    <field name="StockVnr" field="vnr" x="0" y="0.2" w="34" h="4" stretch="1"/>
    <field name="StockName" field="vnavn" x="35.5" y="0.2" w="64" h="4" stretch="1"/>
    <field name="StockCount" field="antal" x="101" y="0.2" w="19.5" h="4" align="right" stretch="1"/>
    <field name="StockPrice1" field="price1" x="122" y="0.2" w="21.5" h="4" align="right" stretch="1"/>
    <field name="StockCost" field="indpris" x="145" y="0.2" w="21.5" h="4" align="right" stretch="1"/>
    <field name="StockPrice2" field="price2" x="168" y="0.2" w="21.5" h="4" align="right" stretch="1"/>
    <field name="StockReplacement" field="erstat" x="191" y="0.2" w="21.5" h="4" align="right" stretch="1"/>
    <field name="StockReference" field="refnr1" x="215.5" y="0.2" w="32.5" h="4" stretch="1"/>
    <field name="StockType" field="varetype" x="249.5" y="0.2" w="10" h="4"/>
    <field name="StockWeb" field="web" x="261" y="0.2" w="9" h="4"/>
  </band>
</vardolin-report>
)";

} // namespace

std::shared_ptr<const ReportTemplate> stockListLayout()
{
    // The function-local static is built by builtInLayout on the first call only. The language
    // makes that first initialisation thread-safe, and every call returns the same shared
    // template.
    static const auto layout = builtInLayout(stockList, ":lagerliste");
    return layout;
}

BoundDocument bindStockList(const QList<StockListLine>& lines)
{
    BoundDocument document;
    // Each input line becomes exactly one bound line, so the final size is known in advance.
    document.lines.reserve(lines.size());
    for (const StockListLine& line : lines) {
        BoundLine bound;
        // Each key must equal a field attribute in the detail band's XML, for example "vnr" feeds
        // StockVnr and "antal" feeds StockCount. Renaming a key or an attribute on one side only
        // leaves that column unfed, so rename both together.
        bound.fields.insert(QStringLiteral("vnr"), line.vnr);
        bound.fields.insert(QStringLiteral("vnavn"), line.vnavn);
        bound.fields.insert(QStringLiteral("antal"), line.antal);
        bound.fields.insert(QStringLiteral("price1"), line.price1);
        bound.fields.insert(QStringLiteral("indpris"), line.indpris);
        bound.fields.insert(QStringLiteral("price2"), line.price2);
        bound.fields.insert(QStringLiteral("erstat"), line.erstat);
        bound.fields.insert(QStringLiteral("refnr1"), line.refnr1);
        bound.fields.insert(QStringLiteral("varetype"), line.varetype);
        // The box of "Web": ticked for an item shown in the shop.
        bound.fields.insert(QStringLiteral("web"), line.webvis ? QStringLiteral("☑") : QStringLiteral("☐"));
        document.lines.append(bound);
    }
    // The layout has no summary band, and the bound document marks the summary as not shown to
    // match. An empty list gives a document with no lines.
    document.summaryVisible = false;
    // This is the same text as the page header's StockListTitle label and the title passed to
    // layoutDocument.
    document.title = QStringLiteral("Lager Liste");
    return document;
}

LaidOutDocument layoutStockList(const QList<StockListLine>& lines, const QDate& printDate)
{
    // The template is dereferenced from the shared static, so it lives for the whole program and
    // outlives the call.
    return layoutDocument(*stockListLayout(), bindStockList(lines), QStringLiteral("Lager Liste"), printDate);
}

} // namespace vardolin
