#pragma once

#include "masterdata/Packages.h"

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

// What the add-item dialog is opened with when an item of the package
// editor's pick list is chosen.
struct PackageMemberRequest {
    QString number;        // the item number
    QString name;          // its name
    QString quantity;      // the typed digit, or the cover count
    QString price;         // the chosen price list's price, two decimals; "0,00" when blank
    bool covers = false;   // "Kuvert"
    QString description;   // the item's description (HTML)
    QString vat;           // the item's VAT
    QString replacementPrice; // erstat
    QString group;         // the item group it is picked from
};

// The add-item dialog in its package mode, and the order screen's cover
// count, as the package editor reaches them (the order screen wires them in
// at the program's start).
class PackageMemberDialogLink {
public:
    virtual ~PackageMemberDialogLink() = default;
    // The order screen's cover count ("kuvert"); a blank count is written
    // back to the order screen as "0".
    virtual QString takeCoverCount() = 0;
    // Shows the add-item dialog for the request; the member rows its OK
    // handed over (none when it was cancelled or refused).
    virtual QList<PackageMemberLine> pickMember(const PackageMemberRequest& request) = 0;
};

// The dialog's contents for an item chosen in the pick list, by a typed
// digit "1" ... "9" or "," (`typed`), or by Enter (`typed` null) with the
// order screen's cover count: below 1 gives quantity "1" without "Kuvert".
// Nothing when the item cannot be a member (no first price) or the key
// picks nothing ("0", letters).
std::optional<PackageMemberRequest> packageMemberRequest(const PackageItem& item, int priceList, QChar typed,
                                                         const QString& coverCount, const QString& group);

// Whether a key typed in the pick list starts a member ("1" ... "9", ",").
bool startsPackageMember(QChar typed);

} // namespace vardolin
