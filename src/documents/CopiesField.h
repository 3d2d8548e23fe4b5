#pragma once

#include <QString>

#include <optional>

class QLineEdit;
class QWidget;

namespace vardolin {

// The most sheets one document may be printed on in one go.
inline constexpr int maxCopies = 99;

// A field for a number of sheets ("Antal ark"). It keeps whatever is typed,
// so that a text it cannot read ("1e9", "2,5") is refused with a message
// instead of losing characters on the way.
QLineEdit* newCopiesField(QWidget* parent);

void setCopies(QLineEdit* field, int copies);

// The number of sheets the field holds, 0 to maxCopies; nothing when its
// text is no such whole number.
std::optional<int> copiesIn(const QLineEdit* field);

// The Danish message for a field copiesIn refused; nothing when it reads.
std::optional<QString> copiesProblem(const QLineEdit* field, const QString& label);

} // namespace vardolin
