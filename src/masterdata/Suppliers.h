#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;

// A row of the supplier table `lev`. Supplier numbers and names are not
// unique: the row is known by its id.
struct Supplier {
    qint64 id = 0;
    QString number;   // levnr
    QString phone;    // tlf
    QString fax;
    QString email;
    QString mobile;   // mobil
    QString name;     // navn; the item editor stores it in vare.levnr
    QString co;
    QString address;  // Adresse
    QString postCode; // postnr
    QString town;     // postby
};

// The most characters each supplier field takes: the narrowest column it is
// written to.
namespace supplierLength {
inline constexpr int number = 50;    // lev.levnr
inline constexpr int phone = 30;     // lev.tlf
inline constexpr int fax = 30;       // lev.fax
inline constexpr int email = 150;    // lev.email
inline constexpr int mobile = 30;    // lev.mobil
inline constexpr int name = 150;     // lev.navn, vare.levnr
inline constexpr int co = 150;       // lev.co
inline constexpr int address = 150;  // lev.Adresse
inline constexpr int postCode = 10;  // lev.postnr
inline constexpr int town = 100;     // lev.postby
} // namespace supplierLength

// Every supplier, in the order they were created.
QList<Supplier> loadSuppliers(Database& db);
std::optional<Supplier> supplierById(Database& db, qint64 id);

// What keeps a supplier from being saved.
enum class SupplierRefusal {
    NoNumber, // "Lev Nr." empty after trimming
    NoName,   // "Navn" empty
};
std::optional<SupplierRefusal> checkSupplier(const Supplier& supplier);

// Adds a supplier; its new id.
qint64 insertSupplier(Database& db, const Supplier& supplier);
// Writes the supplier's fields into the row with its id.
void updateSupplier(Database& db, const Supplier& supplier);

} // namespace vardolin
