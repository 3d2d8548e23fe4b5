// A line's quantity entry: its stored texts and their reading.

#include "ordermodel/QuantityEntry.h"

#include <QString>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

TEST(QuantityEntry, StoredTextsAndTheirReading)
{
    EXPECT_EQ(storedText(QuantityEntry::FollowsTally), QLatin1String("0"));
    EXPECT_EQ(storedText(QuantityEntry::Typed), QLatin1String("1"));
    const struct {
        const char* stored;
        std::optional<QuantityEntry> entry;
    } cases[] = {
        {"0", QuantityEntry::FollowsTally},
        {" 0 ", QuantityEntry::FollowsTally},
        {"1", QuantityEntry::Typed},
        {"1 ", QuantityEntry::Typed},
        {"", std::nullopt},
        {"2", std::nullopt},
        {"01", std::nullopt},
        {"x", std::nullopt},
    };
    // A stored text is trimmed before it is read, but it must then be exactly "0" or "1": "01",
    // "2", an empty text and letters all read as no entry.
    for (const auto& c : cases)
        EXPECT_EQ(storedQuantityEntry(QString::fromLatin1(c.stored)), c.entry) << '"' << c.stored << '"';
}

} // namespace
