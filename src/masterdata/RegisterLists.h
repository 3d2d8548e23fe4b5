#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QFormLayout;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace vardolin {

// What the list screens of the small registers (suppliers, employees, post
// codes) share: a first column of zero width, then the columns named; each
// line keeps its row's id.

// A read-only list that selects one whole line. Without `headers` the
// header is hidden.
QTreeWidget* makeKeyedList(QWidget* parent, int columns, const QStringList& headers, const QString& accessibleName);
// A line with the caption " " in the first column, then `texts`, keeping `id`.
QTreeWidgetItem* addKeyedLine(QTreeWidget* list, const QStringList& texts, qint64 id);
// The id of a line; of the selected line; nothing when no line is selected.
qint64 lineId(const QTreeWidgetItem* item);
std::optional<qint64> selectedLineId(const QTreeWidget* list);

// A field of an editor: a line edit of `parent` taking at most `maxLength`
// characters, added to `form` under its label, which names it.
QLineEdit* addField(QWidget* parent, QFormLayout* form, const QString& label, int maxLength);

} // namespace vardolin
