#include "documents/StockListReport.h"

#include "documents/BuiltInReports.h"

namespace vardolin {

namespace {

const char stockList[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<vardolin-report version="1">
  <page size="A4" orientation="portrait" left="15" top="12" right="12" bottom="12"/>
  <font family="DejaVu Sans" size="8"/>
  <band type="pageheader" height="20">
    <label name="StockListTitle" x="0" y="0" w="90" h="8" size="14" bold="1">Lager Liste</label>
    <variable kind="date" x="120" y="2" w="30" h="4.5"/>
    <label x="155" y="2" w="9" h="4.5">Side</label>
    <variable kind="pageofpages" x="164" y="2" w="19" h="4.5"/>
    <label x="0" y="12" w="22" h="4.5" bold="1">Vare Nr.</label>
    <label x="23" y="12" w="47" h="4.5" bold="1">Varenavn</label>
    <label x="71" y="12" w="11" h="4.5" bold="1" align="right">Antal</label>
    <label x="83" y="12" w="15" h="4.5" bold="1" align="right">Pris1</label>
    <label x="99" y="12" w="15" h="4.5" bold="1" align="right">Ind.pris</label>
    <label x="115" y="12" w="15" h="4.5" bold="1" align="right">Pris2</label>
    <label x="131" y="12" w="12" h="4.5" bold="1" align="right">Erstat</label>
    <label x="145" y="12" w="18" h="4.5" bold="1">Tillæg</label>
    <label x="164" y="12" w="9" h="4.5" bold="1">Type</label>
    <label x="175" y="12" w="8" h="4.5" bold="1">Web</label>
    <line x="0" y="17.5" w="183" h="0" width="0.3"/>
  </band>
  <band type="detail" height="4.5">
    <field name="StockVnr" field="vnr" x="0" y="0.2" w="22" h="4"/>
    <field name="StockName" field="vnavn" x="23" y="0.2" w="47" h="4"/>
    <field name="StockCount" field="antal" x="71" y="0.2" w="11" h="4" align="right"/>
    <field name="StockPrice1" field="price1" x="83" y="0.2" w="15" h="4" align="right"/>
    <field name="StockCost" field="indpris" x="99" y="0.2" w="15" h="4" align="right"/>
    <field name="StockPrice2" field="price2" x="115" y="0.2" w="15" h="4" align="right"/>
    <field name="StockReplacement" field="erstat" x="131" y="0.2" w="12" h="4" align="right"/>
    <field name="StockReference" field="refnr1" x="145" y="0.2" w="18" h="4"/>
    <field name="StockType" field="varetype" x="164" y="0.2" w="9" h="4"/>
    <field name="StockWeb" field="web" x="175" y="0.2" w="8" h="4"/>
  </band>
</vardolin-report>
)";

} // namespace

std::shared_ptr<const ReportTemplate> stockListLayout()
{
    static const auto layout = builtInLayout(stockList, ":lagerliste");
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
