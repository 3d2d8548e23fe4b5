/*
 * Reads and writes rows of the supplier table lev. One column list and one row reader serve both
 * the full load and the lookup by id. One value list, in column order, feeds both the INSERT and
 * the UPDATE. checkSupplier is a separate step that neither writer calls, so a caller checks a
 * supplier before inserting or updating it.
 */
#include "masterdata/Suppliers.h"

#include "masterdata/RegisterLists.h"
#include "shell/Database.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

// The column order fixes the indices readSupplier reads, with ID at 0 and postby at 10, so adding
// or moving a column means changing both places.
const QString selectColumns = QStringLiteral(
    "SELECT ID, levnr, tlf, fax, email, mobil, navn, co, Adresse, postnr, postby FROM lev");

Supplier readSupplier(const QSqlQuery& query)
{
    Supplier s;
    s.id = query.value(0).toLongLong();
    s.number = query.value(1).toString();
    s.phone = query.value(2).toString();
    s.fax = query.value(3).toString();
    s.email = query.value(4).toString();
    s.mobile = query.value(5).toString();
    s.name = query.value(6).toString();
    s.co = query.value(7).toString();
    s.address = query.value(8).toString();
    s.postCode = query.value(9).toString();
    s.town = query.value(10).toString();
    return s;
}

QVariantList fieldValues(const Supplier& s)
{
    // The values follow the placeholder order shared by the INSERT and the UPDATE, and the id is
    // not among them. Only the number is trimmed, as checkSupplier judges it.
    return {textValue(s.number.trimmed()), textValue(s.phone), textValue(s.fax), textValue(s.email),
            textValue(s.mobile), textValue(s.name), textValue(s.co), textValue(s.address),
            textValue(s.postCode), textValue(s.town)};
}

} // namespace

QList<Supplier> loadSuppliers(Database& db)
{
    return readRows(db.exec(selectColumns + QStringLiteral(" ORDER BY ID")), readSupplier);
}

std::optional<Supplier> supplierById(Database& db, qint64 id)
{
    return readRowById(db, selectColumns, id, readSupplier);
}

std::optional<SupplierRefusal> checkSupplier(const Supplier& supplier)
{
    // The number is judged trimmed but the name is not, so a name of spaces passes. A supplier
    // missing both gets NoNumber, which is checked first.
    if (supplier.number.trimmed().isEmpty())
        return SupplierRefusal::NoNumber;
    if (supplier.name.isEmpty())
        return SupplierRefusal::NoName;
    return std::nullopt;
}

qint64 insertSupplier(Database& db, const Supplier& supplier)
{
    return insertRow(db,
                     QStringLiteral("INSERT INTO lev (levnr, tlf, fax, email, mobil, navn, co, Adresse, postnr, "
                                    "postby) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     fieldValues(supplier));
}

void updateSupplier(Database& db, const Supplier& supplier)
{
    updateById(db,
               QStringLiteral("UPDATE lev SET levnr = ?, tlf = ?, fax = ?, email = ?, mobil = ?, navn = ?, co = ?, "
                              "Adresse = ?, postnr = ?, postby = ? WHERE ID = ?"),
               fieldValues(supplier), supplier.id);
}

} // namespace vardolin
