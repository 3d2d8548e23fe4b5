#pragma once

#include "masterdata/Departments.h"
#include "shell/ScreenStack.h"

#include <QComboBox>
#include <QDialog>
#include <QPointer>

#include <functional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace vardolin {

class Database;
class Prompter;
class ScreenHost;

// Refills a department box with `names` (every department, by id), keeping
// the department it showed by its name: the same name is chosen again
// wherever it now stands; an editable box keeps its text also when the
// name is gone.
void refillDepartmentBox(QComboBox* box, const QStringList& names);

// "Afdelinger": the departments in a grid, a new department's name and
// pick-up text with "Gem", and "Ret" for the pick-up text of the chosen one.
class DepartmentsScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit DepartmentsScreen(QWidget* parent = nullptr);

    void fill(const QList<Department>& departments);
    // The department of the grid's current row.
    std::optional<qint64> currentId() const;
    QString newName() const;
    QString newPickUpText() const;
    void clearInputs();
    QTableWidget* grid() const { return grid_; }

Q_SIGNALS:
    void saveClicked();
    void editClicked();

private:
    QTableWidget* grid_;
    QLineEdit* name_;
    QPlainTextEdit* pickUpText_;
};

// "Ret Afdeling": a department's name, read-only, and its pick-up text.
// "Gem" closes it with the text changed; closing it otherwise leaves the
// text as it was.
class DepartmentEditDialog final : public QDialog {
    Q_OBJECT
public:
    explicit DepartmentEditDialog(const Department& department, QWidget* parent = nullptr);
    QString pickUpText() const;
    // The text was typed in since the dialog opened.
    bool isChanged() const { return changed_; }

private:
    QPlainTextEdit* pickUpText_;
    bool changed_ = false;
};

// The departments screen in the screen stack with what its command and
// buttons do. A new department refills every department box.
class DepartmentScreens {
public:
    DepartmentScreens(Database& db, Prompter& prompter, ScreenHost& host);

    // A box that lists the departments: refilled when one is added.
    void addDepartmentBox(QComboBox* box);
    // Another screen's own refill, run when a department is added.
    void addDepartmentsChangedStep(std::function<void()> step);

    // "Afdelinger".
    void show();
    // "Gem": adds the typed department.
    void addDepartment();
    // "Ret": the edit dialog, modal, on the grid's current department.
    void editCurrent();

    DepartmentsScreen* screen() const { return screen_; }

private:
    void fill();
    void refillBoxes();

    Database& db_;
    Prompter& prompter_;
    ScreenHost& host_;
    DepartmentsScreen* screen_;
    std::vector<QPointer<QComboBox>> boxes_;
    std::vector<std::function<void()>> changedSteps_;
};

} // namespace vardolin
