#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

class Database;

// A row of `afdelinger`: a department the orders can belong to.
struct Department {
    qint64 id = 0;
    QString name;       // afdeling
    QString pickUpText; // afhent: printed on pick-up orders of the department
};

namespace departmentLength {
inline constexpr int name = 200;          // afdelinger.afdeling, mainordre.afdeling
// afdelinger.afhent is a TEXT column: 65 535 bytes, four to a character at most.
inline constexpr int pickUpText = 16383;
} // namespace departmentLength

// Every department, by id: the order of every department box.
QList<Department> loadDepartments(Database& db);
QStringList departmentNames(Database& db);
std::optional<Department> departmentById(Database& db, qint64 id);

// Adds a department (an empty name too); its new id.
qint64 insertDepartment(Database& db, const QString& name, const QString& pickUpText);
// Changes only the pick-up text of the department with this id.
void updateDepartmentPickUpText(Database& db, qint64 id, const QString& pickUpText);

} // namespace vardolin
