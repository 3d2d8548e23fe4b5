#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;

// A row of the employee table `medarb`. Employee numbers and names are not
// unique: the row is known by its id.
struct Employee {
    qint64 id = 0;
    QString number;        // num
    QString password;      // pass: kept and shown by the editor, used nowhere else
    QString name;          // navn
    QString initials;      // initi; the order save writes it into the order
    QString address;       // Adresse
    QString postCode;      // postnr
    QString town;          // postby
    QString phone;         // tlf
    QString mobile;        // mobil
    QString employedSince; // ansat, as typed
    bool takesOrders = false; // takeorder "1"; offered when an order is saved
};

// The most characters each employee field takes: the narrowest column it is
// written to.
namespace employeeLength {
inline constexpr int number = 20;        // medarb.num
inline constexpr int password = 50;      // medarb.pass
inline constexpr int name = 150;         // medarb.navn
inline constexpr int initials = 20;      // medarb.initi, mainordre.medarb, mainordre.handellast
inline constexpr int address = 150;      // medarb.Adresse
inline constexpr int postCode = 10;      // medarb.postnr
inline constexpr int town = 100;         // medarb.postby
inline constexpr int phone = 30;         // medarb.tlf
inline constexpr int mobile = 30;        // medarb.mobil
inline constexpr int employedSince = 50; // medarb.ansat
} // namespace employeeLength

// Every employee, in the order they were created.
QList<Employee> loadEmployees(Database& db);
// The employees who take orders, in the order they were created.
QList<Employee> loadOrderTakers(Database& db);
std::optional<Employee> employeeById(Database& db, qint64 id);

// Nothing when the employee may be saved; else the Danish message. The
// number and the initials (which orders and invoices carry) must be filled in.
std::optional<QString> employeeProblem(const Employee& employee);

// Adds an employee; its new id.
qint64 insertEmployee(Database& db, const Employee& employee);
// Writes the employee's fields into the row with its id.
void updateEmployee(Database& db, const Employee& employee);
void deleteEmployee(Database& db, qint64 id);

// "Ja" or "Nej", as the list shows whether an employee takes orders.
QString takesOrdersText(bool takesOrders);
// The editor's toggle: "Modtager ordre" while down, else "Modtager IKKE ordre".
QString takesOrdersCaption(bool takesOrders);

} // namespace vardolin
