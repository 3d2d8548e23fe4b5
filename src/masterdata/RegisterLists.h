#pragma once

#include "shell/ScreenStack.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>

#include <optional>
#include <utility>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;

namespace vardolin {

class Database;

// What the list screens and editors of the small registers (suppliers,
// employees, post codes) share: a first column of zero width, then the columns named; each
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

// Empties `list` and adds a line for each row: `texts(row)` after the empty
// first column, keeping the row's id. The list is not repainted meanwhile.
template <typename Row, typename Texts>
void fillKeyedList(QTreeWidget* list, const QList<Row>& rows, Texts texts)
{
    list->setUpdatesEnabled(false);
    list->clear();
    for (const Row& row : rows)
        addKeyedLine(list, texts(row), row.id);
    list->setUpdatesEnabled(true);
}

// The list screen of a register: a keyed list in the body; a double-click
// on a line reports the line's id.
class KeyedListScreen : public ScreenPanel {
    Q_OBJECT
public:
    QTreeWidget* list() const { return list_; }

Q_SIGNALS:
    void opened(qint64 id);

protected:
    // The list fills the body's column layout; a screen adds its buttons
    // below it.
    KeyedListScreen(const QString& caption, const QString& objectName, int columns, const QStringList& headers,
                    const QString& accessibleName, QWidget* parent);
    QVBoxLayout* bodyLayout() const { return bodyLayout_; }

private:
    QTreeWidget* list_;
    QVBoxLayout* bodyLayout_;
};

// The editor screen of a register: its fields in two columns of labelled
// line edits, a row of buttons below them.
class RegisterEditorScreen : public ScreenPanel {
    Q_OBJECT

protected:
    RegisterEditorScreen(const QString& caption, const QString& objectName, QWidget* parent);
    // A field in the left or the right column.
    QLineEdit* leftField(const QString& label, int maxLength);
    QLineEdit* rightField(const QString& label, int maxLength);
    QFormLayout* rightColumn() const { return right_; }
    // Lays out the body: the fields, then `buttons` in a row from the left.
    void layOut(const QList<QPushButton*>& buttons);

private:
    QWidget* fields_;
    QFormLayout* left_;
    QFormLayout* right_;
};

// Reading and writing a register's rows. `read` takes a row of a query
// positioned on it; `selectColumns` is a SELECT of the columns `read`
// takes, without a WHERE clause.

// Every row the query returns.
template <typename Read>
auto readRows(QSqlQuery query, Read read) -> QList<decltype(read(query))>
{
    QList<decltype(read(query))> rows;
    while (query.next())
        rows.append(read(query));
    return rows;
}
// The query of `selectColumns` for the row with this id.
QSqlQuery selectById(Database& db, const QString& selectColumns, qint64 id);
// The row with this id; nothing when there is none.
template <typename Read>
auto readRowById(Database& db, const QString& selectColumns, qint64 id, Read read)
    -> std::optional<decltype(read(std::declval<const QSqlQuery&>()))>
{
    QSqlQuery query = selectById(db, selectColumns, id);
    if (!query.next())
        return std::nullopt;
    return read(query);
}
// Runs an INSERT with `values`; the new row's id.
qint64 insertRow(Database& db, const QString& insert, const QVariantList& values);
// Runs an UPDATE ending in "WHERE ID = ?" with `values`, then the id.
void updateById(Database& db, const QString& update, QVariantList values, qint64 id);

} // namespace vardolin
