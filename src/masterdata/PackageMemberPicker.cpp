/*
 * Turns an item chosen in the package editor's pick list into the contents of the add-item dialog.
 * startsPackageMember filters the typed keys. packageMemberRequest applies that filter, turns away
 * items that have no first price, takes the price of the chosen price list, and sets the quantity
 * and the cover flag from the typed key or from the cover count.
 */
#include "masterdata/PackageMemberPicker.h"

#include "shell/Numbers.h"

#include <algorithm>

namespace vardolin {

bool startsPackageMember(QChar typed)
{
    return (typed >= QLatin1Char('1') && typed <= QLatin1Char('9')) || typed == QLatin1Char(',');
}

std::optional<PackageMemberRequest> packageMemberRequest(const PackageItem& item, int priceList, QChar typed,
                                                         const QString& coverCount, const QString& group)
{
    // A null `typed` means Enter, so it passes this filter and the cover count decides the
    // quantity further down.
    if (!typed.isNull() && !startsPackageMember(typed))
        return std::nullopt;
    // An item without a first price cannot be a member.
    if (item.prices[0].trimmed().isEmpty())
        return std::nullopt;

    PackageMemberRequest request;
    request.number = item.vnr;
    request.name = item.vnavn;
    request.description = item.tekst;
    request.vat = item.moms;
    request.replacementPrice = item.erstat;
    request.group = group;
    // The price list is clamped to 1..5 before indexing, so 0 reads prices[0] and 7 reads
    // prices[4].
    const QString& price = item.prices[std::clamp(priceList, 1, 5) - 1];
    if (price.trimmed().isEmpty()) {
        request.price = QStringLiteral("0,00");
    } else {
        const std::optional<double> value = parseAmount(price);
        // A price that does not parse is passed on as it was typed.
        request.price = value ? formatTwoDecimals(*value) : price;
    }
    if (!typed.isNull()) {
        request.quantity = QString(typed);
        request.covers = false;
        return request;
    }
    // A blank count becomes "0", which takes the below-1 branch and gives quantity "1"; "3" gives
    // quantity "3" with covers set.
    const QString count = coverCount.trimmed().isEmpty() ? QStringLiteral("0") : coverCount.trimmed();
    const std::optional<double> covers = parseAmount(count);
    if (!covers || *covers < 1) {
        request.quantity = QStringLiteral("1");
        request.covers = false;
    } else {
        request.quantity = count;
        request.covers = true;
    }
    return request;
}

} // namespace vardolin
