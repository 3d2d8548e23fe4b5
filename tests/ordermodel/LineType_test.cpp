// The line types: their stored texts and numbers, and the lists statements
// compare `varetype` with.

#include "ordermodel/LineType.h"

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

TEST(LineType, StoredTextsAndNumbers)
{
    const struct {
        LineType type;
        const char* text;
    } cases[] = {
        {LineType::Rental, "0"},         {LineType::Sale, "1"},          {LineType::Service, "2"},
        {LineType::Fee, "3"},            {LineType::Hidden, "7"},        {LineType::PackageHead, "8"},
        {LineType::Driving, "9"},        {LineType::GroupHeading, "10"}, {LineType::PackageMember, "19"},
        {LineType::OrderText, "30"},     {LineType::FollowText, "31"},   {LineType::ReplacementPrice, "1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(storedText(c.type), QLatin1String(c.text));
        EXPECT_EQ(lineTypeNumber(c.type), QString::fromLatin1(c.text).toInt());
        EXPECT_EQ(lineTypeOf(QString::fromLatin1(c.text)), c.type);
        EXPECT_EQ(lineTypeOfNumber(lineTypeNumber(c.type)), c.type);
        EXPECT_TRUE(isLineType(QString::fromLatin1(c.text), c.type));
    }
    // Every other text is an item line of no listed type; a stored text is
    // compared as it stands.
    for (const char* other : {"4", "11", "", " 9", "9 ", "09"})
        EXPECT_FALSE(lineTypeOf(QString::fromLatin1(other))) << other;
    EXPECT_FALSE(lineTypeOfNumber(5));
    EXPECT_FALSE(isLineType(u"10", LineType::Driving));
}

TEST(LineType, ListsForStatements)
{
    EXPECT_EQ(lineTypeListSql({LineType::GroupHeading, LineType::OrderText, LineType::FollowText}),
              QStringLiteral("'10', '30', '31'"));
    EXPECT_EQ(lineTypeListSql({LineType::Driving}), QStringLiteral("'9'"));
}

} // namespace
