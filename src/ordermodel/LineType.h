#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <optional>

namespace vardolin {

// The type of an order line, a work line, an item and a package row
// (`varetype`). The texts stored for each value live in LineType.cpp alone;
// every value no type stores is an item line.
enum class LineType {
    Rental,           // "0"
    Sale,             // "1"
    Service,          // "2"
    Fee,              // "3"
    Hidden,           // "7": never shown nor printed
    PackageHead,      // "8"
    Driving,          // "9"
    GroupHeading,     // "10"
    PackageMember,    // "19"
    OrderText,        // "30"
    FollowText,       // "31"
    ReplacementPrice, // "1234"
};

// The text stored in `varetype` for the value.
QLatin1String storedText(LineType type);
// The same as the number a statement compares `varetype` with.
int lineTypeNumber(LineType type);

// The one reading of a stored `varetype`: as a statement compares it
// (`varetype = 9`), a whole number with blanks dropped, so "09" and " 9 "
// are the driving line. Nothing for a text that is no whole number or a
// number no type has: an item line.
std::optional<LineType> storedLineType(QStringView stored);
// The value whose number this is.
std::optional<LineType> lineTypeOfNumber(int number);

// The stored text reads as the type (see storedLineType).
bool isLineType(QStringView stored, LineType type);

// The stored texts of the types as a list for SQL's IN: "'10', '30', '31'".
QString lineTypeListSql(std::initializer_list<LineType> types);
QString lineTypeListSql(const QList<LineType>& types);

// The rules on line types. Each takes the reading of a stored type
// (storedLineType); nothing stands for a text no type stores, an item line.

// A line of text alone: a group heading, an item's order text or follow
// text. It names no item and has no quantity or amount.
bool isTextOnly(std::optional<LineType> type);

// Shows an amount of its own, which counts in the order's total: every line
// but text lines and package members (their package's head carries the
// price).
bool countsInTotal(std::optional<LineType> type);

// Takes its quantity from the item's stock (`vare.antal`): a sale line.
bool takesFromStock(std::optional<LineType> type);

// Holds its item over the rental period: every type but sale lines, package
// heads, driving lines and text lines. A sale line takes its quantity from
// the stock instead, and the stock change moves the item's whole forecast
// row: counting it over the period as well would count it twice. A package
// head holds nothing itself: its member lines carry what the packages
// ordered hold of each item.
bool reservesOverRentalPeriod(std::optional<LineType> type);

// Listed on a priced document (a confirmation, quote, invoice or credit
// note): every line but package members and follow texts.
bool printsOnPricedDocument(std::optional<LineType> type);
// Listed on a delivery note: every line but package members, hidden lines
// and order texts.
bool printsOnDeliveryNote(std::optional<LineType> type);

// What an order can run short of: what is rented or sold from the stock,
// a package's member items, and a line of no type (an item line, rented). A
// service or a fee has no stock by nature, a heading or a text line no item.
bool canRunShort(std::optional<LineType> type);

// The types a rule holds for, and those it fails, in the order of the enum:
// what a statement's IN list of the rule holds.
using LineTypeRule = bool (*)(std::optional<LineType>);
QList<LineType> lineTypesWhere(LineTypeRule rule);
QList<LineType> lineTypesWhereNot(LineTypeRule rule);

} // namespace vardolin
