#include "masterdata/Customers.h"

#include "masterdata/SqlText.h"
#include "shell/Database.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

const QString customerColumns = QStringLiteral(
    "id, custnr, cvr, ktype, kat, navn, co, adresse, postnr, postby, tlf, fax, mobil, email, "
    "fakmail, ean, attnr, rt, Price1, betaling, info");

CustomerRow readCustomer(const QSqlQuery& q)
{
    CustomerRow row;
    int i = 0;
    row.id = q.value(i++).toLongLong();
    row.number = q.value(i++).toString();
    row.cvr = q.value(i++).toString();
    row.type = q.value(i++).toString();
    row.category = q.value(i++).toString();
    row.name = q.value(i++).toString();
    row.co = q.value(i++).toString();
    row.address = q.value(i++).toString();
    row.postCode = q.value(i++).toString();
    row.town = q.value(i++).toString();
    row.phone = q.value(i++).toString();
    row.fax = q.value(i++).toString();
    row.mobile = q.value(i++).toString();
    row.email = q.value(i++).toString();
    row.invoiceEmail = q.value(i++).toString();
    row.ean = q.value(i++).toString();
    row.contactId = q.value(i++).toString();
    row.discount = q.value(i++).toString();
    row.priceList = q.value(i++).toString();
    row.paymentTerm = q.value(i++).toString();
    row.info = q.value(i++).toString();
    return row;
}

QList<CustomerRow> readCustomers(QSqlQuery query)
{
    QList<CustomerRow> rows;
    while (query.next())
        rows.append(readCustomer(query));
    return rows;
}

ContactRow readContact(const QSqlQuery& q)
{
    ContactRow row;
    row.id = q.value(0).toLongLong();
    row.customerNumber = q.value(1).toString();
    row.name = q.value(2).toString();
    row.email = q.value(3).toString();
    row.phone = q.value(4).toString();
    return row;
}

QList<ContactRow> readContacts(QSqlQuery query)
{
    QList<ContactRow> rows;
    while (query.next())
        rows.append(readContact(query));
    return rows;
}

} // namespace

QList<CustomerRow> customersByNumber(Database& db, const QString& number)
{
    return readCustomers(db.exec(
        QStringLiteral("SELECT %1 FROM cust WHERE custnr = ? ORDER BY id").arg(customerColumns), {textValue(number)}));
}

std::optional<CustomerRow> customerById(Database& db, qint64 id)
{
    QSqlQuery query = db.exec(QStringLiteral("SELECT %1 FROM cust WHERE id = ?").arg(customerColumns), {id});
    if (!query.next())
        return std::nullopt;
    return readCustomer(query);
}

QList<CustomerRow> customersByNamePattern(Database& db, const QString& pattern)
{
    return readCustomers(db.exec(
        QStringLiteral("SELECT %1 FROM cust WHERE navn LIKE ? ORDER BY id").arg(customerColumns), {textValue(pattern)}));
}

QList<ContactRow> contactsOf(Database& db, const QString& customerNumber)
{
    return readContacts(db.exec(QStringLiteral("SELECT ID, custnr, navn, email, tlf FROM att "
                                               "WHERE custnr = ? ORDER BY ID"),
                                {textValue(customerNumber)}));
}

QList<ContactRow> contactsNamed(Database& db, const QString& customerNumber, const QString& name)
{
    return readContacts(db.exec(QStringLiteral("SELECT ID, custnr, navn, email, tlf FROM att "
                                               "WHERE custnr = ? AND navn = ? ORDER BY ID"),
                                {textValue(customerNumber), textValue(name)}));
}

std::optional<ContactRow> contactById(Database& db, const QString& id)
{
    bool ok = false;
    const qint64 key = id.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    QSqlQuery query =
        db.exec(QStringLiteral("SELECT ID, custnr, navn, email, tlf FROM att WHERE ID = ?"), {key});
    if (!query.next())
        return std::nullopt;
    return readContact(query);
}

} // namespace vardolin
