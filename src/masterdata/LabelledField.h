#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace vardolin {

// A label for a field: the label's buddy is the field and the field's
// accessible name is the label's text (without trailing blanks or colon).
QLabel* labelFor(const QString& text, QWidget* field);

// Sets a field's accessible name from a label text.
void nameField(QWidget* field, const QString& labelText);

} // namespace vardolin
