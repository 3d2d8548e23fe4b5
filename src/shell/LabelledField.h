#pragma once

#include <QString>

class QEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QWidget;

namespace vardolin {

class LanguageTexts;

// Helpers shared by the program's forms.

// A label for a field: the label's buddy is the field and the field's
// accessible name is the label's text (without trailing blanks or colon).
QLabel* labelFor(const QString& text, QWidget* field);

// Sets a field's accessible name from a label text.
void nameField(QWidget* field, const QString& labelText);

// A numbered text of the language file, or `fallback` when there is no
// language file or it lacks the number.
QString numberedText(const LanguageTexts* texts, int number, const QString& fallback);

// A field really entered or left by the user: not a switch to another window
// or a popup.
bool isFieldEntry(const QEvent* event);
bool isFieldExit(const QEvent* event);

// Puts the focus back into a field whose exit was refused (its text can't
// be read). Neither the return nor the move it cuts short counts as the
// user's entry or exit of a field (isFieldEntry, isFieldExit).
void keepFocus(QWidget* field);

// Every change of the edit's text, by the user or from code, is written to
// `target`, except while `*quiet` is true (the form is filling itself from
// `target`).
void trackText(QLineEdit* edit, QString* target, const bool* quiet);

// Gives the edit this text unless it already holds it (so that an unchanged
// text runs no change handling and keeps the caret).
void setTextIfChanged(QLineEdit* edit, const QString& text);

// Keeps a field within the characters its column holds. A text that would
// make it longer, typed or pasted, is refused whole - never cut - and the
// field says so in Danish, naming itself (its accessible name) and the
// limit. A validator the field already has still judges what fits; one set
// later takes the limit's place.
void limitLength(QLineEdit* field, int maxLength);
// The limit limitLength gave the field, else the field's own maximum.
int lengthLimit(const QLineEdit* field);

// A field that only shows a value: read-only, drawn on the window's
// background instead of a field's, and passed over by Tab (a click still
// selects its text to copy).
void showReadOnly(QLineEdit* field);
void showReadOnly(QPlainTextEdit* field);

// A grid that is only read: whole rows selected one at a time, no row
// numbers.
void makeReadOnlyGrid(QTableWidget* grid, const QString& accessibleName);

} // namespace vardolin
