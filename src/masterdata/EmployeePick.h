#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QWidget;

namespace vardolin {

class Database;
class Prompter;
struct AppState;

struct EmployeePick { qint64 id = 0; QString initials; };
// The employee who takes the order: the employees with takeorder = 1 in a modal list over `parent`.
// state.employeePickOpen is true while it shows, false after a pick and stays true after it was
// closed without one. The picked row, or nothing when none was picked.
std::optional<EmployeePick> pickOrderEmployee(Database& db, AppState& state, Prompter& prompter, QWidget* parent);

} // namespace vardolin
