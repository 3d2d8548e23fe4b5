/*
 * Maps each QuantityEntry value to the text stored in a line's status, and reads stored text back
 * by trimming it and comparing it with each value's text in turn.
 */
#include "ordermodel/QuantityEntry.h"

namespace vardolin {

QLatin1String storedText(QuantityEntry entry)
{
    switch (entry) {
    case QuantityEntry::FollowsTally: return QLatin1String("0");
    case QuantityEntry::Typed: return QLatin1String("1");
    }
    return {};
}

std::optional<QuantityEntry> storedQuantityEntry(QStringView stored)
{
    const QStringView text = stored.trimmed();
    for (const QuantityEntry entry : {QuantityEntry::FollowsTally, QuantityEntry::Typed}) {
        if (text == storedText(entry))
            return entry;
    }
    return std::nullopt;
}

} // namespace vardolin
