/*
 * Maps LineType values to the number and text stored in varetype through a single table indexed by
 * the enum value. Reading goes from text to whole number to a search of that table, while writing
 * indexes the table directly. The rules are plain functions over the optional reading, where
 * nothing means an item line. lineTypesWhere and lineTypesWhereNot run a rule over the table's
 * types to build lists for lineTypeListSql.
 */
#include "ordermodel/LineType.h"

#include <QStringList>

#include <array>
#include <utility>

namespace vardolin {

namespace {

struct StoredType {
    LineType type;
    int number;
    const char* text;
};

// Entry i must be enumerator i, which the static_assert below checks at compile time so that
// entry() can index without searching. A new type needs its row at its enum position.
constexpr std::array<StoredType, 12> storedTypes{{
    {LineType::Rental, 0, "0"},
    {LineType::Sale, 1, "1"},
    {LineType::Service, 2, "2"},
    {LineType::Fee, 3, "3"},
    {LineType::Hidden, 7, "7"},
    {LineType::PackageHead, 8, "8"},
    {LineType::Driving, 9, "9"},
    {LineType::GroupHeading, 10, "10"},
    {LineType::PackageMember, 19, "19"},
    {LineType::OrderText, 30, "30"},
    {LineType::FollowText, 31, "31"},
    {LineType::ReplacementPrice, 1234, "1234"},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < storedTypes.size(); ++i) {
            if (static_cast<std::size_t>(storedTypes[i].type) != i)
                return false;
        }
        return true;
    }(),
    "the stored types are listed in the order of the enum");

constexpr const StoredType& entry(LineType type)
{
    return storedTypes[static_cast<std::size_t>(type)];
}

} // namespace

QLatin1String storedText(LineType type)
{
    return QLatin1String(entry(type).text);
}

int lineTypeNumber(LineType type)
{
    return entry(type).number;
}

std::optional<LineType> storedLineType(QStringView stored)
{
    bool whole = false;
    // The text is trimmed before conversion. For example, " 09 " gives 9, which is Driving. "9a"
    // is not whole and gives nothing, and "5" is whole but no type has it, so it also gives
    // nothing.
    const int number = stored.trimmed().toInt(&whole);
    return whole ? lineTypeOfNumber(number) : std::nullopt;
}

std::optional<LineType> lineTypeOfNumber(int number)
{
    // The table's numbers are distinct, so the first match is the only one.
    for (const StoredType& candidate : storedTypes) {
        if (candidate.number == number)
            return candidate.type;
    }
    return std::nullopt;
}

bool isLineType(QStringView stored, LineType type)
{
    return storedLineType(stored) == type;
}

QString lineTypeListSql(std::initializer_list<LineType> types)
{
    return lineTypeListSql(QList<LineType>(types));
}

QString lineTypeListSql(const QList<LineType>& types)
{
    QStringList texts;
    for (const LineType type : types)
        texts << QLatin1Char('\'') + storedText(type) + QLatin1Char('\'');
    return texts.join(QStringLiteral(", "));
}

bool isTextOnly(std::optional<LineType> type)
{
    return type == LineType::GroupHeading || type == LineType::OrderText || type == LineType::FollowText;
}

bool countsInTotal(std::optional<LineType> type)
{
    // For nothing (an item line), isTextOnly is false and the comparison fails, so item lines
    // count in the total.
    return !isTextOnly(type) && type != LineType::PackageMember;
}

bool takesFromStock(std::optional<LineType> type)
{
    return type == LineType::Sale;
}

bool reservesOverRentalPeriod(std::optional<LineType> type)
{
    // For nothing, every test here is false, so an item line reserves over the rental period.
    return !takesFromStock(type) && !isTextOnly(type) && type != LineType::PackageHead
        && type != LineType::Driving;
}

bool printsOnPricedDocument(std::optional<LineType> type)
{
    return type != LineType::PackageMember && type != LineType::FollowText;
}

bool printsOnDeliveryNote(std::optional<LineType> type)
{
    return type != LineType::PackageMember && type != LineType::Hidden && type != LineType::OrderText;
}

bool canRunShort(std::optional<LineType> type)
{
    // The !type test makes a line of no type (an item line) one that can run short.
    return !type || type == LineType::Rental || type == LineType::Sale || type == LineType::PackageMember;
}

QList<LineType> lineTypesWhere(LineTypeRule rule)
{
    QList<LineType> types;
    for (const StoredType& candidate : storedTypes) {
        // Rules are only asked about table types, never nothing, so item lines never appear in
        // these lists.
        if (rule(candidate.type))
            types << candidate.type;
    }
    return types;
}

QList<LineType> lineTypesWhereNot(LineTypeRule rule)
{
    QList<LineType> types;
    for (const StoredType& candidate : storedTypes) {
        if (!rule(candidate.type))
            types << candidate.type;
    }
    return types;
}

} // namespace vardolin
