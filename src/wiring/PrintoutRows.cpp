/*
 * Copies a package draft's head fields into a printable sheet, with groupName as its group and
 * tekst as its text. Each member becomes a line of nr, navn, pris, antal and total.
 */
#include "wiring/PrintoutRows.h"

namespace vardolin {

PackageSheet packageSheetOf(const PackageDraft& package)
{
    PackageSheet sheet;
    sheet.nr = package.nr;
    sheet.navn = package.navn;
    sheet.finans = package.finans;
    sheet.moms = package.moms;
    sheet.erstat = package.erstat;
    sheet.prices = package.prices;
    sheet.group = package.groupName;
    sheet.text = package.tekst;
    for (const PackageMemberLine& member : package.members)
        sheet.lines.append({member.nr, member.navn, member.pris, member.antal, member.total});
    return sheet;
}

} // namespace vardolin
