// The item register's rows handed to the printouts: every field to its place.

#include "wiring/PrintoutRows.h"

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

TEST(PrintoutRows, ThePackageSheetShowsTheEditorAsItStands)
{
    PackageDraft package;
    package.id = 7;
    package.nr = "P-10";
    package.navn = "Bryllup 40";
    package.group = "12";
    package.groupName = "Pakker";
    package.prices = {"1.200,00", "1.100,00", "", "", "900,00"};
    package.moms = "25";
    package.tekst = "Til 40 kuverter";
    package.finans = "1010";
    package.erstat = "5.000,00";
    package.members = {{"10-100", "Tallerken", "3,50", "40", "25", "140,00", "10"},
                       {"20-200", "Gaffel", "1,25", "80", "25", "100,00", "20"}};

    // The sheet is built straight from the draft, without a database.
    const PackageSheet sheet = packageSheetOf(package);
    EXPECT_EQ(sheet.nr, "P-10");
    EXPECT_EQ(sheet.navn, "Bryllup 40");
    EXPECT_EQ(sheet.finans, "1010");
    EXPECT_EQ(sheet.moms, "25");
    EXPECT_EQ(sheet.erstat, "5.000,00");
    EXPECT_EQ(sheet.prices, package.prices);
    // The sheet shows the group's name, not its number "12".
    EXPECT_EQ(sheet.group, "Pakker");
    EXPECT_EQ(sheet.text, "Til 40 kuverter");
    ASSERT_EQ(sheet.lines.size(), 2);
    // A sheet line takes a member's first, second, third, fourth and sixth values as number, name,
    // price, count and total.
    const PackageSheetLine& line = sheet.lines[1];
    EXPECT_EQ(line.nr, "20-200");
    EXPECT_EQ(line.navn, "Gaffel");
    EXPECT_EQ(line.pris, "1,25");
    EXPECT_EQ(line.antal, "80");
    EXPECT_EQ(line.total, "100,00");
}

} // namespace
