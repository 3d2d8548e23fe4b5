#include "documents/StockListReport.h"

namespace vardolin {

namespace {

const char stockList[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<vardolin-report version="1">
  <page size="A4" orientation="portrait" left="15" top="12" right="12" bottom="12"/>
  <font family="DejaVu Sans" size="8"/>
  <band type="pageheader" height="20">
    <label name="StockListTitle" x="0" y="0" w="90" h="8" size="14" bold="1">Lager Liste</label>
    <variable kind="date" x="110" y="2" w="35" h="4.5"/>
    <label x="148" y="2" w="10" h="4.5">Side</label>
    <variable kind="pageofpages" x="158" y="2" w="25" h="4.5" align="right"/>
    <label x="0" y="12" w="22" h="4.5" bold="1">Vare Nr.</label>
    <label x="23" y="12" w="53" h="4.5" bold="1">Varenavn</label>
    <label x="77" y="12" w="12" h="4.5" bold="1" align="right">Antal</label>
    <label x="90" y="12" w="16" h="4.5" bold="1" align="right">Pris1</label>
    <label x="107" y="12" w="16" h="4.5" bold="1" align="right">Ind.pris</label>
    <label x="124" y="12" w="16" h="4.5" bold="1" align="right">Pris2</label>
    <label x="141" y="12" w="14" h="4.5" bold="1" align="right">Erstat</label>
    <label x="156" y="12" w="12" h="4.5" bold="1">Tillæg</label>
    <label x="169" y="12" w="7" h="4.5" bold="1">Type</label>
    <label x="177" y="12" w="6" h="4.5" bold="1">Web</label>
    <line x="0" y="17.5" w="183" h="0" width="0.3"/>
  </band>
  <band type="detail" height="4.5">
    <field name="StockVnr" field="vnr" x="0" y="0.2" w="22" h="4"/>
    <field name="StockName" field="vnavn" x="23" y="0.2" w="53" h="4"/>
    <field name="StockCount" field="antal" x="77" y="0.2" w="12" h="4" align="right"/>
    <field name="StockPrice1" field="price1" x="90" y="0.2" w="16" h="4" align="right"/>
    <field name="StockCost" field="indpris" x="107" y="0.2" w="16" h="4" align="right"/>
    <field name="StockPrice2" field="price2" x="124" y="0.2" w="16" h="4" align="right"/>
    <field name="StockReplacement" field="erstat" x="141" y="0.2" w="14" h="4" align="right"/>
    <field name="StockReference" field="refnr1" x="156" y="0.2" w="12" h="4"/>
    <field name="StockType" field="varetype" x="169" y="0.2" w="7" h="4"/>
    <field name="StockWeb" field="web" x="177" y="0.2" w="6" h="4"/>
  </band>
</vardolin-report>
)";

} // namespace

std::shared_ptr<const ReportTemplate> stockListLayout()
{
    static const std::shared_ptr<const ReportTemplate> layout =
        parseReportTemplate(QByteArray(stockList), QStringLiteral(":lagerliste"));
    Q_ASSERT(layout);
    return layout;
}

BoundDocument bindStockList(const QList<StockListLine>& lines)
{
    BoundDocument document;
    document.lines.reserve(lines.size());
    for (const StockListLine& line : lines) {
        BoundLine bound;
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
    document.summaryVisible = false;
    document.title = QStringLiteral("Lager Liste");
    return document;
}

LaidOutDocument layoutStockList(const QList<StockListLine>& lines, const QDate& printDate)
{
    return layoutDocument(*stockListLayout(), bindStockList(lines), QStringLiteral("Lager Liste"), printDate);
}

} // namespace vardolin
