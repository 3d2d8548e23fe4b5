/*
 * Maps the table medarb to Employee values. One column list serves every SELECT, and readEmployee
 * reads each row by position in it. fieldValues yields the eleven stored fields in the order the
 * INSERT and UPDATE placeholders expect. takeorder is kept as the text "1" or "0".
 */
#include "masterdata/Employees.h"

#include "masterdata/RegisterLists.h"
#include "shell/Database.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

// readEmployee reads these columns by position 0 to 11, so a column added or moved here needs its
// index changed there too.
const QString selectColumns = QStringLiteral(
    "SELECT ID, num, pass, navn, initi, Adresse, postnr, postby, tlf, mobil, ansat, takeorder FROM medarb");

// Whether a takeorder value means "takes orders": the program writes "1" or "0".
const QString takesOrdersValue = QStringLiteral("1");

Employee readEmployee(const QSqlQuery& query)
{
    Employee e;
    e.id = query.value(0).toLongLong();
    e.number = query.value(1).toString();
    e.password = query.value(2).toString();
    e.name = query.value(3).toString();
    e.initials = query.value(4).toString();
    e.address = query.value(5).toString();
    e.postCode = query.value(6).toString();
    e.town = query.value(7).toString();
    e.phone = query.value(8).toString();
    e.mobile = query.value(9).toString();
    e.employedSince = query.value(10).toString();
    // Only exactly "1" means yes: "0", NULL (an empty string here) or " 1" all read as not taking
    // orders.
    e.takesOrders = query.value(11).toString() == takesOrdersValue;
    return e;
}

QVariantList fieldValues(const Employee& e)
{
    // This order must match the placeholders of both the INSERT and the UPDATE: num through ansat,
    // then takeorder.
    return {textValue(e.number),   textValue(e.password), textValue(e.name),   textValue(e.initials),
            textValue(e.address),  textValue(e.postCode), textValue(e.town),   textValue(e.phone),
            textValue(e.mobile),   textValue(e.employedSince),
            e.takesOrders ? takesOrdersValue : QStringLiteral("0")};
}

} // namespace

QList<Employee> loadEmployees(Database& db)
{
    return readRows(db.exec(selectColumns + QStringLiteral(" ORDER BY ID")), readEmployee);
}

QList<Employee> loadOrderTakers(Database& db)
{
    // The "1" is bound as a text parameter, the same form the saves write.
    return readRows(db.exec(selectColumns + QStringLiteral(" WHERE takeorder = ? ORDER BY ID"), {takesOrdersValue}),
                    readEmployee);
}

std::optional<Employee> employeeById(Database& db, qint64 id)
{
    return readRowById(db, selectColumns, id, readEmployee);
}

std::optional<QString> employeeProblem(const Employee& employee)
{
    // A number of blanks only counts as empty; the number is checked first, so at most one message
    // comes back.
    if (employee.number.trimmed().isEmpty())
        return QStringLiteral("Der skal være et medarbejdernummer (\"Medarbejdre Nummer\").");
    if (employee.initials.trimmed().isEmpty())
        return QStringLiteral("Der skal være initialer (\"Initialer\").");
    return std::nullopt;
}

qint64 insertEmployee(Database& db, const Employee& employee)
{
    return insertRow(db,
                     QStringLiteral("INSERT INTO medarb (num, pass, navn, initi, Adresse, postnr, postby, tlf, mobil, "
                                    "ansat, takeorder) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     fieldValues(employee));
}

void updateEmployee(Database& db, const Employee& employee)
{
    updateById(db,
               QStringLiteral("UPDATE medarb SET num = ?, pass = ?, navn = ?, initi = ?, Adresse = ?, postnr = ?, "
                              "postby = ?, tlf = ?, mobil = ?, ansat = ?, takeorder = ? WHERE ID = ?"),
               fieldValues(employee), employee.id);
}

void deleteEmployee(Database& db, qint64 id)
{
    // Only the row with this id goes; an id already gone deletes nothing.
    db.exec(QStringLiteral("DELETE FROM medarb WHERE ID = ?"), {id});
}

QString takesOrdersText(bool takesOrders)
{
    return takesOrders ? QStringLiteral("Ja") : QStringLiteral("Nej");
}

QString takesOrdersCaption(bool takesOrders)
{
    return takesOrders ? QStringLiteral("Modtager ordre") : QStringLiteral("Modtager IKKE ordre");
}

} // namespace vardolin
