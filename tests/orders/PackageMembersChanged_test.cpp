// A package changed in the package editor while an order holds it: the
// order keeps the lines it was given, and deleting its package head takes
// every member line with it, the one the package has lost since included.

#include "OrderTestSupport.h"

#include "masterdata/Packages.h"
#include "orders/OrderLines.h"

using namespace vardolin;
using namespace vardolin::test;

namespace {

class PackageMembersChangedTest : public OrderEditorTest {
protected:
    PackageMembersChangedTest()
    {
        state.orderEditMode = OrderEditMode::NewOrder;
        state.programTitle = QStringLiteral("Vardolin 2.19");
    }

    qint64 addLine(const char* vnr, const char* antal, const char* type)
    {
        return insertRow(db(), QStringLiteral("gemvare"),
                         {{"pcnr", state.workstationId}, {"vnr", vnr}, {"antal", antal}, {"varetype", type}});
    }

    QStringList lineNumbers()
    {
        QStringList numbers;
        QSqlQuery query = db().exec(QStringLiteral("SELECT vnr, antal FROM gemvare WHERE pcnr = ? ORDER BY ID"),
                                    {state.workstationId});
        while (query.next())
            numbers << query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
        return numbers;
    }

    static PackageMemberLine member(const char* nr, const char* antal)
    {
        PackageMemberLine m;
        m.nr = QString::fromUtf8(nr);
        m.antal = QString::fromUtf8(antal);
        m.pris = QStringLiteral("1");
        return m;
    }
};

TEST_F(PackageMembersChangedTest, AHeadDeletedAfterItsPackageLostAMember)
{
    PackageDraft package;
    package.nr = QStringLiteral("5");
    package.navn = QStringLiteral("Festpakke");
    package.group = QStringLiteral("30");
    package.members = {member("30-1", "2"), member("40-1", "1"), member("50-1", "3")};
    ASSERT_FALSE(savePackage(db(), package));

    // The order took the package twice, with the three members it had then.
    const qint64 head = addLine("30-P*5", "2", "8");
    addLine("30-1", "4", "19");
    addLine("40-1", "2", "19");
    addLine("50-1", "6", "19");
    addLine("70-1", "1", "0");

    // The package loses "40-1"; the order's lines stay as they are.
    std::optional<PackageDraft> changed = loadPackage(db(), db().scalar("SELECT ID FROM pakkegruppe").toLongLong());
    ASSERT_TRUE(changed);
    changed->members.removeAt(1);
    ASSERT_FALSE(savePackage(db(), *changed));
    EXPECT_EQ(lineNumbers(), (QStringList{"30-P*5 2", "30-1 4", "40-1 2", "50-1 6", "70-1 1"}));

    // Deleting the head takes the members the package has now, and the one
    // it lost, which no other head could claim.
    OrderLines lines(db(), state, prompter, texts);
    prompter.answer({true});
    ASSERT_TRUE(lines.deleteLine(head));
    EXPECT_EQ(lineNumbers(), (QStringList{"70-1 1"}));
}

TEST_F(PackageMembersChangedTest, ALostMemberStaysWhileAnotherHeadRemains)
{
    PackageDraft package;
    package.nr = QStringLiteral("5");
    package.navn = QStringLiteral("Festpakke");
    package.group = QStringLiteral("30");
    package.members = {member("30-1", "2"), member("40-1", "1")};
    ASSERT_FALSE(savePackage(db(), package));

    // The package twice on the order, each head with its members.
    const qint64 first = addLine("30-P*5", "1", "8");
    addLine("30-1", "2", "19");
    addLine("40-1", "1", "19");
    const qint64 second = addLine("30-P*5", "3", "8");
    addLine("30-1", "6", "19");
    addLine("40-1", "3", "19");

    std::optional<PackageDraft> changed = loadPackage(db(), db().scalar("SELECT ID FROM pakkegruppe").toLongLong());
    ASSERT_TRUE(changed);
    changed->members.removeAt(1);
    ASSERT_FALSE(savePackage(db(), *changed));

    OrderLines lines(db(), state, prompter, texts);
    prompter.answer({true, true});
    // Which head a lost member belonged to can't be told: it stays while a head remains.
    ASSERT_TRUE(lines.deleteLine(first));
    EXPECT_EQ(lineNumbers(), (QStringList{"40-1 1", "30-P*5 3", "30-1 6", "40-1 3"}));
    ASSERT_TRUE(lines.deleteLine(second));
    EXPECT_TRUE(lineNumbers().isEmpty());
}

} // namespace
