// The line types: their stored texts and numbers, the rules on each type,
// and the lists statements compare `varetype` with.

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
    // A rule's list holds exactly the types the rule decides so.
    EXPECT_EQ(lineTypeListSql(lineTypesWhere(isTextOnly)), QStringLiteral("'10', '30', '31'"));
    EXPECT_EQ(lineTypeListSql(lineTypesWhereNot(printsOnPricedDocument)), QStringLiteral("'19', '31'"));
    EXPECT_EQ(lineTypeListSql(lineTypesWhereNot(printsOnDeliveryNote)), QStringLiteral("'7', '19', '30'"));
}

// What each type does: which are text alone, count in a total, take from
// the stock, reserve over the rental period, print on a priced document and
// on a delivery note, and can run short. A text no type stores is an item
// line.
TEST(LineType, RulesOfEachType)
{
    const struct {
        std::optional<LineType> type;
        bool textOnly;
        bool counts;
        bool stock;
        bool reserves;
        bool priced;
        bool deliveryNote;
        bool short_;
    } cases[] = {
        {LineType::Rental, false, true, false, true, true, true, true},
        {LineType::Sale, false, true, true, false, true, true, true},
        {LineType::Service, false, true, false, true, true, true, false},
        {LineType::Fee, false, true, false, true, true, true, false},
        {LineType::Hidden, false, true, false, true, true, false, false},
        {LineType::PackageHead, false, true, false, false, true, true, false},
        {LineType::Driving, false, true, false, false, true, true, false},
        {LineType::GroupHeading, true, false, false, false, true, true, false},
        {LineType::PackageMember, false, false, false, true, false, false, true},
        {LineType::OrderText, true, false, false, false, true, false, false},
        {LineType::FollowText, true, false, false, false, false, true, false},
        {LineType::ReplacementPrice, false, true, false, true, true, true, false},
        {std::nullopt, false, true, false, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? storedText(*c.type).data() : "no type");
        EXPECT_EQ(isTextOnly(c.type), c.textOnly);
        EXPECT_EQ(countsInTotal(c.type), c.counts);
        EXPECT_EQ(takesFromStock(c.type), c.stock);
        EXPECT_EQ(reservesOverRentalPeriod(c.type), c.reserves);
        EXPECT_EQ(printsOnPricedDocument(c.type), c.priced);
        EXPECT_EQ(printsOnDeliveryNote(c.type), c.deliveryNote);
        EXPECT_EQ(canRunShort(c.type), c.short_);
    }
}

} // namespace
