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
        EXPECT_EQ(storedLineType(QString::fromLatin1(c.text)), c.type);
        EXPECT_EQ(lineTypeOfNumber(lineTypeNumber(c.type)), c.type);
        EXPECT_TRUE(isLineType(QString::fromLatin1(c.text), c.type));
    }
    EXPECT_FALSE(lineTypeOfNumber(5));
    EXPECT_FALSE(isLineType(u"10", LineType::Driving));
}

// A stored text reads as a statement compares `varetype` with a number: the
// whole number it holds, blanks and leading zeros aside; anything else is an
// item line of no listed type.
TEST(LineType, StoredTextReadsAsItsWholeNumber)
{
    const struct {
        const char* stored;
        std::optional<LineType> type;
    } cases[] = {
        {"9", LineType::Driving},
        {"09", LineType::Driving},
        {" 9 ", LineType::Driving},
        {"+9", LineType::Driving},
        {"10", LineType::GroupHeading},
        {"010", LineType::GroupHeading},
        {"1234", LineType::ReplacementPrice},
        {"0", LineType::Rental},
        {"00", LineType::Rental},
        {"9.0", std::nullopt},
        {"9,0", std::nullopt},
        {"x", std::nullopt},
        {"9x", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"4", std::nullopt},
        {"11", std::nullopt},
        {"-9", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_EQ(storedLineType(stored), c.type);
        EXPECT_EQ(isLineType(stored, LineType::Driving), c.type == LineType::Driving);
    }
}

TEST(LineType, ListsForStatements)
{
    EXPECT_EQ(lineTypeListSql({LineType::GroupHeading, LineType::OrderText, LineType::FollowText}),
              QStringLiteral("'10', '30', '31'"));
    EXPECT_EQ(lineTypeListSql({LineType::Driving}), QStringLiteral("'9'"));
}

} // namespace
