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
    const std::optional<EmployeePick> picked = dialog.selected();
    if (picked)
        state.employeePickOpen = false;
    return picked;
}

} // namespace vardolin
