#pragma once

#include <QLatin1String>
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

} // namespace vardolin
