/*
 * Carries two report layouts as XML text and parses each once into a shared template. Each text
 * gives page size and margins, a font, a page-header band and a detail band. The detail band's
 * field elements name the data columns each line prints: vnr, vnavn and antal, plus varelok or
 * price1. packingSlipLayout and invoicePeriodLayout parse through builtInLayout on their first
 * call and hand the same template to every later caller.
 */
#include "documents/BuiltInReports.h"

namespace vardolin {

namespace {

// The detail columns start at x 0, 26, 118 and 143, the same as the header's headings, so each
// line sits under its heading. The header rule is 183 wide: A4's 210 less the margins 15 and 12.
const char packingSlip[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<vardolin-report version="1">
  <page size="A4" orientation="portrait" left="15" top="12" right="12" bottom="12"/>
  <font family="DejaVu Sans" size="9"/>
  <band type="pageheader" height="92">
    <memo name="ppMemo3" x="0" y="0" w="90" h="24" stretch="1" size="10"/>
    <label name="ppLabel5" x="100" y="0" w="83" h="8" size="16" bold="1">PAKKESEDDEL</label>
    <label x="100" y="10" w="28" h="4.5">Kunde nr.</label>
    <label name="ppLabel74" x="128" y="10" w="55" h="4.5"/>
    <label x="100" y="15" w="28" h="4.5">Lev. Dato</label>
    <label name="ppLabel76" x="128" y="15" w="55" h="4.5"/>
    <label x="100" y="20" w="28" h="4.5">Brugsdato</label>
    <label name="ppLabel75" x="128" y="20" w="55" h="4.5"/>
    <label x="100" y="25" w="28" h="4.5">Retur Dato</label>
    <label name="ppLabel77" x="128" y="25" w="55" h="4.5"/>
    <label x="100" y="30" w="28" h="4.5">Udskevet </label>
    <label name="ppLabel79" x="128" y="30" w="30" h="4.5"/>
    <variable kind="pageofpages" x="160" y="30" w="23" h="4.5" align="right"/>
    <label name="ppLabel623" x="100" y="35" w="28" h="4.5">Anledning</label>
    <label name="ppLabel780" x="128" y="35" w="55" h="4.5" stretch="1"/>
    <label name="ppLabel611" x="0" y="30" w="90" h="4.5" bold="1">Leveres:</label>
    <memo name="ppMemo5" x="0" y="35" w="90" h="20" stretch="1"/>
    <label x="0" y="57" w="40" h="4.5" bold="1">Aftaler</label>
    <memo name="ppMemo6" x="0" y="62" w="90" h="18" stretch="1"/>
    <label x="100" y="57" w="40" h="4.5" bold="1">Vigtigt</label>
    <memo name="ppMemo4" x="100" y="62" w="83" h="18" stretch="1"/>
    <label x="0" y="85" w="24" h="4.5" bold="1">Vare Nr.</label>
    <label x="26" y="85" w="90" h="4.5" bold="1">Vare navn</label>
    <label x="118" y="85" w="20" h="4.5" bold="1" align="right">Antal</label>
    <label name="ppLabel78" x="143" y="85" w="40" h="4.5" bold="1">Lokation</label>
    <line x="0" y="90.5" w="183" h="0" width="0.3"/>
  </band>
  <band type="detail" height="5">
    <field name="ppDBText24" field="vnr" x="0" y="0.5" w="24" h="4.5" stretch="1"/>
    <field name="ppDBText25" field="vnavn" x="26" y="0.5" w="90" h="4.5" stretch="1"/>
    <field name="ppDBText26" field="antal" x="118" y="0.5" w="20" h="4.5" align="right"/>
    <field name="ppDBText17" field="varelok" x="143" y="0.5" w="40" h="4.5" stretch="1"/>
  </band>
</vardolin-report>
)";

// Columns at x 0, 26, 128 and 150; the right-aligned price ends at 150 + 33 = 183, the printable
// width.
const char invoicePeriod[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<vardolin-report version="1">
  <page size="A4" orientation="portrait" left="15" top="12" right="12" bottom="12"/>
  <font family="DejaVu Sans" size="9"/>
  <band type="pageheader" height="40">
    <label x="0" y="0" w="30" h="4.5">Kundenr.</label>
    <label name="ppDBText31" x="30" y="0" w="60" h="4.5"/>
    <label x="100" y="0" w="30" h="4.5">Faktura nr.</label>
    <label name="ppDBText32" x="130" y="0" w="53" h="4.5"/>
    <label name="ppDBText33" x="0" y="8" w="90" h="4.5" bold="1"/>
    <label name="ppDBText34" x="0" y="13" w="90" h="4.5"/>
    <label name="ppDBText35" x="0" y="18" w="15" h="4.5"/>
    <label name="ppDBText36" x="16" y="18" w="74" h="4.5"/>
    <variable kind="pageofpages" x="160" y="8" w="23" h="4.5" align="right"/>
    <label x="0" y="30" w="24" h="4.5" bold="1">Vare Nr.</label>
    <label x="26" y="30" w="100" h="4.5" bold="1">Vare navn</label>
    <label x="128" y="30" w="20" h="4.5" bold="1" align="right">Antal</label>
    <label x="150" y="30" w="33" h="4.5" bold="1" align="right">Pris</label>
    <line x="0" y="36" w="183" h="0" width="0.3"/>
  </band>
  <band type="detail" height="5">
    <field name="ppDBText37" field="vnr" x="0" y="0.5" w="24" h="4.5" stretch="1"/>
    <field name="ppDBText38" field="vnavn" x="26" y="0.5" w="100" h="4.5" stretch="1"/>
    <field name="ppDBText39" field="antal" x="128" y="0.5" w="20" h="4.5" align="right"/>
    <field name="ppDBText40" field="price1" x="150" y="0.5" w="33" h="4.5" align="right"/>
  </band>
</vardolin-report>
)";

} // namespace

std::shared_ptr<const ReportTemplate> builtInLayout(const char* content, const char* name)
{
    auto layout = parseReportTemplate(QByteArray(content), QString::fromLatin1(name));
    // Q_ASSERT checks only in debug builds; a release build returns whatever the parse gave.
    Q_ASSERT(layout);
    return layout;
}

std::shared_ptr<const ReportTemplate> packingSlipLayout()
{
    // A function-local static is initialised once, on the first call, so the text is parsed once
    // and every caller shares the same template.
    static const auto layout = builtInLayout(packingSlip, ":pakkeseddel");
    return layout;
}

std::shared_ptr<const ReportTemplate> invoicePeriodLayout()
{
    // Same once-only parse as the packing slip.
    static const auto layout = builtInLayout(invoicePeriod, ":fakturaperiode");
    return layout;
}

} // namespace vardolin
