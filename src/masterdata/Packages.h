#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace vardolin {

class Database;

// Packages: a head in `pakkegruppe` (line type 8) with its own prices, and
// its member items in `pakkevare` (line type 19), found by the head's number.

// The most characters each package field takes: the narrowest column it is
// written to.
namespace packageLength {
inline constexpr int number = 50;    // pakkegruppe.nr, pakkevare.gruppe
inline constexpr int name = 250;     // pakkegruppe.navn
inline constexpr int price = 20;     // pakkegruppe.price1 ... price5
inline constexpr int vat = 10;       // pakkegruppe.moms
inline constexpr int account = 50;   // pakkegruppe.finans
inline constexpr int replacement = 20; // pakkegruppe.erstat
inline constexpr int memberNumber = 50; // pakkevare.nr
inline constexpr int memberName = 250;  // pakkevare.navn
inline constexpr int memberAmount = 20; // pakkevare.pris, antal, total
} // namespace packageLength

// A line of the package list.
struct PackageListRow {
    qint64 id = 0;
    QString nr;
    QString navn;
    QString pris; // price1 as stored, "0,00" when it is empty
    QString tekst;
};

// A member of the package in the editor.
struct PackageMemberLine {
    QString nr;     // the item number
    QString navn;
    QString pris;   // unit price, as chosen
    QString antal;  // quantity per package
    QString moms;   // the item's VAT
    QString total;  // antal × pris, two decimals
    QString gruppe; // the item group it was picked from
};

// The package in the editor, as typed.
struct PackageDraft {
    qint64 id = 0;          // the head opened; 0 for a new package
    QString originalNr;     // the number it was opened with (its members are found by it)
    QString nr;             // "Pakke Nr"
    QString navn;           // "Pakkenavn"
    QString group;          // the number of the group chosen in "Vises i Gruppe"; empty for none
    QString groupName;      // its name, as the box shows it
    std::array<QString, 5> prices; // "Salgspris1" ... "Salgspris5"
    QString moms;           // "Moms"
    QString tekst;          // "Tekst"
    QString finans;         // "Finans"
    QString erstat;         // "Erstatning"
    bool noDiscount = false; // "Ingen rabat"
    QList<PackageMemberLine> members;
};

// An item group as the editor's group grid and "Vises i Gruppe" show it: its
// number as stored, so the package keeps it exactly.
struct PackageGroup {
    QString nr;
    QString navn;
    qint64 id = 0;
};

// Every item group, by group number as a number.
QList<PackageGroup> loadPackageGroups(Database& db);

// Every package head not marked deleted, by number.
QList<PackageListRow> loadPackageList(Database& db);

// The package with this id, with its stored members sorted by item number;
// nothing when it is gone.
std::optional<PackageDraft> loadPackage(Database& db, qint64 id);

// Removes the head and its members (not marked: removed) in one transaction.
// Members shared with another head of the same number (old data) stay.
void deletePackage(Database& db, qint64 id);

// A member's total: quantity × price with two decimals; nothing when either
// is not a number.
std::optional<QString> memberTotal(const QString& antal, const QString& pris);

// Why a package is not saved; the message is Danish, for the user.
struct PackageRefusal {
    QString message;
};

// Checks the draft and writes it: blank prices, VAT, account and
// replacement price become "0"; a new package gets a head and its members,
// an opened one has its head written by id and its members replaced as a
// whole (under its new number, when it was renumbered). One transaction,
// with the number checked against the other heads under a locking read.
// Gives the refusal when nothing was written; throws DbError when a
// statement fails (nothing is then written).
std::optional<PackageRefusal> savePackage(Database& db, PackageDraft& draft);

// An item of the editor's pick list.
struct PackagePickRow {
    qint64 id = 0;
    QString nr;    // vnr
    QString navn;  // vnavn
    QString antal; // the stock
    QString pris;  // the chosen price list's price, two decimals; "0,00" when blank
};

// The items of a group with the price of price list `priceList` (1 to 5):
// by location number when `byLocation`, else by item number.
QList<PackagePickRow> loadPackagePickList(Database& db, const QString& groupNr, int priceList, bool byLocation);

// An item as the add-item dialog needs it to become a member.
struct PackageItem {
    QString vnr;
    QString vnavn;
    QString tekst;  // its description (HTML)
    QString moms;
    QString erstat;
    std::array<QString, 5> prices;
};
std::optional<PackageItem> loadPackageItem(Database& db, qint64 id);

} // namespace vardolin
