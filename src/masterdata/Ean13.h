#pragma once

#include <QString>

#include <optional>

namespace vardolin {

class Prompter;

// The notice for an EAN number as typed on the customer card, or nothing
// when the number is sound. Trailing blanks are ignored; an empty text is not
// checked. The number must be 13 digits whose last is the GS1 check digit of
// the first twelve (weights 1, 3, 1, 3, ... from the left).
std::optional<QString> ean13Problem(const QString& text);

// Shows ean13Problem's notice, if any. A notice only: the number stays and
// nothing is blocked.
void checkEAN13(const QString& text, Prompter& prompter);

} // namespace vardolin
