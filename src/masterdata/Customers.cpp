/*
 * Reads customer rows from cust and contact rows from att through Database::exec with bound
 * values. customersWhere and contactsWhere build one SELECT each, with a condition text from the
 * public lookups, and ordered by id. readAll turns every result row into a struct through a row
 * reader. The reader's value indexes must follow the order of the selected column list. first
 * reduces a list to its first row for the lookups by id. customerNameAndAddress joins the
 * non-empty parts of an address into one line.
 */
#include "masterdata/Customers.h"

#include "shell/Database.h"

#include <QSqlQuery>
#include <QStringList>

namespace vardolin {

namespace {

// readCustomer reads these 22 columns by position, so a column added, removed or moved here must
// be matched there.
const QString customerColumns = QStringLiteral(
    "id, custnr, cvr, ktype, kat, navn, co, adresse, postnr, postby, tlf, fax, mobil, email, "
    "fakmail, ean, attnr, rt, Price1, betaling, info, procent");

CustomerRow readCustomer(const QSqlQuery& q)
{
    CustomerRow row;
    // The running index follows customerColumns: rt is 17, Price1 18, betaling 19, info 20 and
    // procent 21.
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
    row.percent = q.value(i++).toString();
    return row;
}

ContactRow readContact(const QSqlQuery& q)
{
    ContactRow row;
    // The indexes follow the column list in contactsWhere: ID, custnr, navn, email, tlf.
    row.id = q.value(0).toLongLong();
    row.customerNumber = q.value(1).toString();
    row.name = q.value(2).toString();
    row.email = q.value(3).toString();
    row.phone = q.value(4).toString();
    return row;
}

// Every row of `query`, each read by `read`.
template <typename Row>
QList<Row> readAll(QSqlQuery query, Row (*read)(const QSqlQuery&))
{
    QList<Row> rows;
    // The query arrives already executed; each next() moves to a row that read turns into a
    // struct.
    while (query.next())
        rows.append(read(query));
    return rows;
}

// The customers that meet `condition` (with its bound values), oldest first.
QList<CustomerRow> customersWhere(Database& db, const QString& condition, const QVariantList& values)
{
    // The condition is pasted into the SQL text, while the values are bound to its "?" markers in
    // order.
    return readAll(
        db.exec(QStringLiteral("SELECT %1 FROM cust WHERE %2 ORDER BY id").arg(customerColumns, condition), values),
        readCustomer);
}

// The contacts that meet `condition`, oldest first.
QList<ContactRow> contactsWhere(Database& db, const QString& condition, const QVariantList& values)
{
    return readAll(db.exec(QStringLiteral("SELECT ID, custnr, navn, email, tlf FROM att WHERE %1 ORDER BY ID")
                               .arg(condition),
                           values),
                   readContact);
}

template <typename Row>
std::optional<Row> first(const QList<Row>& rows)
{
    // An empty result gives nothing. If several rows match, the lowest id wins because of the
    // ORDER BY.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front();
}

} // namespace

QList<CustomerRow> customersByNumber(Database& db, const QString& number)
{
    return customersWhere(db, QStringLiteral("custnr = ?"), {textValue(number)});
}

std::optional<CustomerRow> customerById(Database& db, qint64 id)
{
    return first(customersWhere(db, QStringLiteral("id = ?"), {id}));
}

QList<CustomerRow> customersByNamePattern(Database& db, const QString& pattern)
{
    return customersWhere(db, QStringLiteral("navn LIKE ?"), {textValue(pattern)});
}

QList<ContactRow> contactsOf(Database& db, const QString& customerNumber)
{
    return contactsWhere(db, QStringLiteral("custnr = ?"), {textValue(customerNumber)});
}

QList<ContactRow> contactsNamed(Database& db, const QString& customerNumber, const QString& name)
{
    return contactsWhere(db, QStringLiteral("custnr = ? AND navn = ?"), {textValue(customerNumber), textValue(name)});
}

std::optional<ContactRow> contactById(Database& db, const QString& id)
{
    bool ok = false;
    // The text is trimmed before parsing, so " 42 " finds contact 42. Text such as "4a" or an
    // empty string fails to parse and returns nothing without querying.
    const qint64 key = id.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return first(contactsWhere(db, QStringLiteral("ID = ?"), {key}));
}

QString customerNameAndAddress(const QString& name, const QString& address, const QString& postCode,
                               const QString& town)
{
    QStringList parts;
    // The post code and town form one part. If either is empty the lone blank is trimmed away, and
    // if both are empty the part drops out. For example, "Hansen", "", "8000", "Aarhus" gives
    // "Hansen, 8000 Aarhus".
    for (const QString& part :
         {name.trimmed(), address.trimmed(), (postCode.trimmed() + QLatin1Char(' ') + town.trimmed()).trimmed()})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(", "));
}

} // namespace vardolin
