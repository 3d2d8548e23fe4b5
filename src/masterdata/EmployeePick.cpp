#include "masterdata/EmployeePick.h"

#include "masterdata/EmployeePickDialog.h"
#include "masterdata/Employees.h"
#include "shell/AppState.h"
#include "shell/Database.h"

namespace vardolin {

std::optional<EmployeePick> pickOrderEmployee(Database& db, AppState& state, Prompter& prompter, QWidget* parent)
{
    state.employeePickOpen = true;
    QList<Employee> employees;
    if (!runAction(prompter, [&] { employees = loadOrderTakers(db); }))
        return std::nullopt;
    EmployeePickDialog dialog(parent);
    dialog.setEmployees(employees);
    dialog.exec();
    // What follows the pick may wait a long time on the database (a row
    // another workstation holds): the window below is painted again now, so
    // the closed list does not stay on screen through that wait.
    dialog.hide();
    if (parent && parent->isVisible())
        parent->window()->repaint();
    const std::optional<EmployeePick> picked = dialog.selected();
    if (picked)
        state.employeePickOpen = false;
    return picked;
}

} // namespace vardolin
