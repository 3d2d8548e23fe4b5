/*
 * Reads and writes the afdelinger table through Database::exec with bound values. readDepartment
 * maps the three selected columns ID, afdeling and afhent, in that order, into a Department. Lists
 * are ordered by ID, so departmentNames gives the names in the same order as loadDepartments.
 * Inserting returns the new row's id. Updating changes only the pick-up text.
 */
#include "masterdata/Departments.h"

#include "shell/Database.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

Department readDepartment(const QSqlQuery& query)
{
    // The positions match both SELECTs below: ID, afdeling, afhent.
    return Department{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()};
}

} // namespace

QList<Department> loadDepartments(Database& db)
{
    QList<Department> departments;
    QSqlQuery query = db.exec(QStringLiteral("SELECT ID, afdeling, afhent FROM afdelinger ORDER BY ID"));
    while (query.next())
        departments.append(readDepartment(query));
    return departments;
}

QStringList departmentNames(Database& db)
{
    QStringList names;
    // Names follow ID order, and a box refilled from them lists departments in the order they were
    // added.
    for (const Department& department : loadDepartments(db))
        names.append(department.name);
    return names;
}

std::optional<Department> departmentById(Database& db, qint64 id)
{
    QSqlQuery query = db.exec(QStringLiteral("SELECT ID, afdeling, afhent FROM afdelinger WHERE ID = ?"), {id});
    // An unknown id gives no row and so returns nothing.
    if (!query.next())
        return std::nullopt;
    return readDepartment(query);
}

qint64 insertDepartment(Database& db, const QString& name, const QString& pickUpText)
{
    db.exec(QStringLiteral("INSERT INTO afdelinger (afdeling, afhent) VALUES (?, ?)"),
            {textValue(name), textValue(pickUpText)});
    // The id is read straight after the insert so it belongs to this row.
    return db.lastInsertId();
}

void updateDepartmentPickUpText(Database& db, qint64 id, const QString& pickUpText)
{
    // An id with no row changes nothing.
    db.exec(QStringLiteral("UPDATE afdelinger SET afhent = ? WHERE ID = ?"), {textValue(pickUpText), id});
}

} // namespace vardolin
