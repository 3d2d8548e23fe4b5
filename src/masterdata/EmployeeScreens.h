#pragma once

#include "masterdata/Employees.h"
#include "masterdata/RegisterLists.h"

class QLineEdit;
class QPushButton;

namespace vardolin {

class Database;
class Prompter;
class ScreenHost;
struct AppState;

// "Medarbejdere liste": every employee with number, name, initials, phone
// and whether the employee takes orders; "Ny" and "slet". A double-click
// opens the employee in the editor.
class EmployeeListScreen final : public KeyedListScreen {
    Q_OBJECT
public:
    explicit EmployeeListScreen(QWidget* parent = nullptr);
    void fill(const QList<Employee>& employees);

Q_SIGNALS:
    void newClicked();
    void deleteClicked();
};

// "Medarbejdre": the ten fields of an employee, the toggle "Modtager ordre"
// and "Gem".
class EmployeeEditorScreen final : public RegisterEditorScreen {
    Q_OBJECT
public:
    explicit EmployeeEditorScreen(QWidget* parent = nullptr);

    // Shows an employee and remembers its id for the save.
    void setEmployee(const Employee& employee);
    // The fields as typed and the toggle, with the id of the employee shown
    // (0 for none).
    Employee employee() const;
    // Empties the ten fields and forgets the id; the toggle keeps its state.
    void clearFields();
    QPushButton* takesOrdersToggle() const { return takesOrders_; }

Q_SIGNALS:
    void saveClicked();

private:
    qint64 id_ = 0;
    QLineEdit* number_;
    QLineEdit* password_;
    QLineEdit* name_;
    QLineEdit* initials_;
    QLineEdit* address_;
    QLineEdit* postCode_;
    QLineEdit* town_;
    QLineEdit* phone_;
    QLineEdit* mobile_;
    QLineEdit* employedSince_;
    QPushButton* takesOrders_;
};

// The employee list and editor in the screen stack, with what their
// commands and buttons do. The editor's mode is the state's
// employeeEditMode: New adds an employee, Edit writes the opened
// employee's row by its id.
class EmployeeScreens {
public:
    EmployeeScreens(Database& db, AppState& state, Prompter& prompter, ScreenHost& host);

    // "Liste": the list of every employee.
    void showList();
    // "Ny": an empty editor for a new employee.
    void newEmployee();
    // A line of the list double-clicked: the employee in the editor.
    void open(qint64 id);
    void save();
    // "slet": deletes the selected employee when the user says Yes.
    void deleteSelected();

    EmployeeListScreen* list() const { return list_; }
    EmployeeEditorScreen* editor() const { return editor_; }

private:
    void fillList();

    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    ScreenHost& host_;
    EmployeeListScreen* list_;
    EmployeeEditorScreen* editor_;
};

} // namespace vardolin
