#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vardolin::test {

// What a reviewer looks for in the picture of a screen, checked on the
// widgets themselves: every caption whole and every letter drawable.

// The texts of the shown widgets below (and including) `root` that do not
// fit where they are drawn, each described for a failure message:
// - a label's text wider (or, wrapped, taller) than the label;
// - a button's or box's caption wider than its room beside the frame or
//   the tick box;
// - a list's column heading wider than its section, a section that holds
//   a heading but was squeezed to nothing, and a column that lies wholly or
//   partly beyond the list's right edge.
// Widths are measured with the widget's own font (QFontMetrics) against the
// label's or section's geometry.
// With WideLists::MayScroll a list whose columns run past its right edge
// is not counted as cut while its sideways scroll bar reaches them: the window
// is smaller than the list was made for, and the columns are reached by
// scrolling.
enum class WideLists { MustFit, MayScroll };
QStringList cutTexts(const QWidget* root, WideLists wide = WideLists::MustFit);

// Every text the shown widgets below `root` put on screen: labels, buttons,
// column headings, fields, window titles and list cells.
QStringList shownTexts(const QWidget* root);

// The letters among `texts` that the screen cannot show as Danish letters:
// text decoded the wrong way ("Ã¸" for "ø", the replacement character) and
// æ, ø or å missing from the font the widget draws with.
QStringList badLetters(const QWidget* root);

// Whether the screen needs Danish letters in what it shows.
enum class DanishLetters { Expected, NotExpected };

// The "Gem" buttons of the screen shown in a main window's screen view
// (the scroll area "screenView") that lie wholly or partly outside its
// visible part: below the window's edge, under the status bar or beside
// the window. Each is described for a failure message.
// ByScrolling first scrolls the view to each button, as a user does on a
// computer screen smaller than the screen needs; the view is scrolled back
// to where it was.
enum class SaveButtonReach { WithoutScrolling, ByScrolling };
QStringList saveButtonsOutOfSight(QWidget* window, SaveButtonReach reach);

// The checks above as test expectations, named after the picture: nothing
// cut, nothing decoded the wrong way, and (when expected) æ, ø or å among
// the texts shown.
void expectScreenWhole(const QWidget* root, const QString& name,
                       DanishLetters danish = DanishLetters::Expected, WideLists wide = WideLists::MustFit);

} // namespace vardolin::test
