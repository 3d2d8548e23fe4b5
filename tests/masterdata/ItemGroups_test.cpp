/*
 * Checks that loadItemGroups orders groups by their number read as a number, not as text, that it
 * carries each group's name and id, and that it returns an empty list once the gruppe table is
 * emptied.
 */
#include "masterdata/ItemGroups.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

using namespace vardolin;
using namespace vardolin::test;

namespace {

class ItemGroupsTest : public DatabaseTest {};

TEST_F(ItemGroupsTest, GroupsComeInNumberOrder)
{
    const qint64 hundred = addItemGroup(db(), QStringLiteral("100"), QStringLiteral("Telte"));
    addItemGroup(db(), QStringLiteral("20"), QStringLiteral("Glas"));
    addItemGroup(db(), QStringLiteral("3"), QStringLiteral("Borde"));
    const QList<ItemGroup> groups = loadItemGroups(db());
    ASSERT_EQ(groups.size(), 3);
    // The groups go in as "100", "20" and "3". Text order would put "100" first, but number order
    // gives 3, 20, 100.
    EXPECT_EQ(groups[0].nr, 3);
    EXPECT_EQ(groups[1].name, "Glas");
    EXPECT_EQ(groups[2].nr, 100);
    EXPECT_EQ(groups[2].id, hundred);
    db().exec(QStringLiteral("DELETE FROM gruppe"));
    EXPECT_TRUE(loadItemGroups(db()).isEmpty());
}

} // namespace
