#pragma once

#include <QLatin1String>
#include <QStringView>

#include <optional>

namespace vardolin {

// How a line's quantity came about (`status` of an order or work line). A
// line of a reference item follows the tally of the lines that name it until
// a quantity is typed on it; the list then marks the quantity "M". The texts
// stored for each value live in QuantityEntry.cpp alone.
enum class QuantityEntry {
    FollowsTally, // "0"
    Typed,        // "1"
};

// The text stored in `status` for the value.
QLatin1String storedText(QuantityEntry entry);

// The one reading of a stored `status` of a line, blanks around it dropped;
// nothing for any other text: such a line neither follows a tally nor is
// marked typed.
std::optional<QuantityEntry> storedQuantityEntry(QStringView stored);

} // namespace vardolin
