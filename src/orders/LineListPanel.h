#pragma once

#include "orders/OrderLines.h"

#include <QList>
#include <QObject>

#include <functional>

class QLineEdit;
class QTreeWidget;
class QWidget;

namespace vardolin {

class Database;
class LanguageTexts;
class LineEditDialog;
class OrderEditor;
class Prompter;

// Gives a list view the line list's columns: a zero-width first column,
// "Nr", "Navn", and the right-aligned "antal", "pris", "R/T", "total";
// read-only, whole rows selected one at a time.
void setUpLineList(QTreeWidget* list);

// Shows the rows in the list (without repainting while it fills); each row
// carries its line's ID under Qt::UserRole of the first column.
void fillLineList(QTreeWidget* list, const QList<LineListRow>& rows);

// The work line ID a list row carries.
qint64 lineIdOfRow(const QTreeWidget* list, int row);

// The order screen's line list: the work lines with quantity, price,
// discount and line total, the edit dialog (double-click or Enter), the
// Delete key, and the lines that follow the cover count.
class LineListPanel final : public QObject {
    Q_OBJECT
public:
    LineListPanel(Database& db, Prompter& prompter, const LanguageTexts& texts, OrderEditor& editor,
                  QTreeWidget* lineList, QLineEdit* covers, QWidget* dialogParent);
    ~LineListPanel() override;

    // Rebuilds the list from this workstation's work lines.
    void fill();
    // The same from the work lines just read (see OrderLines::listRows).
    void fill(QList<WorkLine>& lines);
    // Edits the selected line in "Ret vare".
    void editSelected();
    // Deletes the selected line after the confirmation.
    void deleteSelected();

    LineEditDialog* editDialog() const { return dialog_; }
    // How the edit dialog is shown; modally unless a test says otherwise.
    void setDialogRunner(std::function<void(LineEditDialog&)> run) { runDialog_ = std::move(run); }

Q_SIGNALS:
    // Lines were edited or deleted: the screen shows the total again.
    void linesChanged();
    // The pick list goes back to the group grid (the entry's groupGridShown
    // says so too).
    void groupGridWanted();
    // A line cannot be edited before the order has a use date: the focus
    // goes to the use date.
    void useDateWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void coversChanged();
    // Selects, focuses and shows the row at `position` (the last row when
    // the list is shorter).
    void selectRow(int position);
    void showGroupGrid();
    // An issued document's lines are not changed: true, with the message
    // shown, when the document on screen is one.
    bool refusedAsIssued();

    Prompter& prompter_;
    OrderEditor& editor_;
    OrderLines lines_;
    QTreeWidget* lineList_;
    QLineEdit* covers_;
    QWidget* dialogParent_;
    LineEditDialog* dialog_;
    std::function<void(LineEditDialog&)> runDialog_;
};

} // namespace vardolin
