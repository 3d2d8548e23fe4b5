/*
 * Adds test rows to the schema's tables. Each add function binds its fields into a fixed INSERT
 * through the local insert helper and returns the new row's id, read from the connection's
 * lastInsertId. Optional texts pass through text(), so a null QString binds the same value as an
 * empty one. An empty group falls back to groupOf of the item number. Columns the fixtures do not
 * carry are written as fixed literals.
 */
#include "support/Fixtures.h"

#include <QStringList>

namespace vardolin::test {

// Builds the column list and one "?" per value, in the order given; only the values are bound,
// while the table and column names go into the SQL as they stand. For example, {{"a", 1}, {"b",
// "x"}} on table t gives "INSERT INTO t (a, b) VALUES (?, ?)".
qint64 insertRow(Database& db, const QString& table, std::initializer_list<std::pair<QString, QVariant>> values)
{
    QStringList columns;
    QStringList marks;
    QVariantList bound;
    for (const auto& [column, value] : values) {
        columns << column;
        marks << QStringLiteral("?");
        bound << value;
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            bound);
    return db.lastInsertId();
}

namespace {

// The group of an item number: the part before "-", else its leading digits.
QString groupOf(const QString& vnr)
{
    // A dash counts only past the first character: "10-100" gives "10". "-5" skips this case and
    // scans digits, giving "". "123AB" gives "123", and "AB" gives "".
    const qsizetype dash = vnr.indexOf(QLatin1Char('-'));
    if (dash > 0)
        return vnr.left(dash);
    qsizetype digits = 0;
    while (digits < vnr.size() && vnr.at(digits).isDigit())
        ++digits;
    return vnr.left(digits);
}

// A null QString is swapped for a non-null empty one, so callers that leave a text unset and
// callers that pass "" bind the same value.
QVariant text(const QString& value)
{
    // Texts are written as they are, the empty text included.
    return value.isNull() ? QVariant(QString::fromLatin1("")) : QVariant(value);
}

// The id is read right after exec on the same connection, so nothing else may run on db in
// between.
qint64 insert(Database& db, const QString& sql, const QVariantList& values)
{
    db.exec(sql, values);
    return db.lastInsertId();
}

} // namespace

qint64 addItemGroup(Database& db, const QString& nr, const QString& name, int plasnr)
{
    return insert(db, QStringLiteral("INSERT INTO gruppe (nr, navn, plasnr) VALUES (?, ?, ?)"),
                  {nr, name, plasnr});
}

// The placeholders take the bound list in column order, prices[0..4] going to price1..price5.
// slettet, otekstshow and ftekstshow are always '0'. An empty group becomes groupOf(vnr), so
// "10-100" lands in group "10".
qint64 addItem(Database& db, const ItemFixture& item)
{
    return insert(db,
                  QStringLiteral("INSERT INTO vare (vnr, vnavn, antal, gruppe, varetype, price1, price2, "
                                 "price3, price4, price5, moms, refnr1, norabat, plasnr, slettet, "
                                 "otekstshow, ftekstshow) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', '0', '0')"),
                  {item.vnr, item.name, item.stock,
                   item.group.isEmpty() ? groupOf(item.vnr) : item.group, item.type,
                   text(item.prices[0]), text(item.prices[1]), text(item.prices[2]), text(item.prices[3]),
                   text(item.prices[4]), text(item.moms), text(item.refnr1), text(item.norabat),
                   item.plasnr});
}

// rt is 1 only when the discount ends in "%": "10%" gives 1 and "50" gives 0. orderCounter goes to
// unr, and attnr is always the empty text.
qint64 addCustomer(Database& db, const CustomerFixture& c)
{
    return insert(db,
                  QStringLiteral("INSERT INTO cust (custnr, navn, adresse, postnr, postby, tlf, email, "
                                 "ktype, cvr, ean, Price1, betaling, rt, procent, unr, attnr) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                  {c.custnr, c.name, text(c.address), text(c.postnr), text(c.town), text(c.phone),
                   text(c.email), text(c.type), text(c.cvr), text(c.ean), text(c.priceList),
                   text(c.payment), text(c.discount), c.discount.endsWith(QLatin1Char('%')) ? 1 : 0,
                   c.orderCounter});
}

qint64 addContact(Database& db, const QString& custnr, const QString& name, const QString& email,
                  const QString& phone)
{
    return insert(db, QStringLiteral("INSERT INTO att (custnr, navn, email, tlf) VALUES (?, ?, ?, ?)"),
                  {custnr, name, text(email), text(phone)});
}

qint64 addPostCode(Database& db, const QString& postnr, const QString& town, double price)
{
    return insert(db, QStringLiteral("INSERT INTO postnr (postnr, Byen, pris) VALUES (?, ?, ?)"),
                  {postnr, town, price});
}

// Unset use dates follow the delivery and return dates, and an unset made time becomes the current
// time; betaling, rt and export are always '0'.
qint64 addOrderHead(Database& db, const OrderHeadFixture& h)
{
    const QDateTime useFrom = h.useFrom.isValid() ? h.useFrom : h.delivery;
    const QDateTime useTill = h.useTill.isValid() ? h.useTill : h.returned;
    return insert(
        db,
        QStringLiteral("INSERT INTO mainordre (ordrenr, custnr, navn, status, DeliveryDate, ReturnDate, "
                       "UsefromDate, UseTillDate, dato, Price1, levering, unr, faknr, fakdate, kreditnr, "
                       "total, weborder, betaling, rt, export) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', '0', '0')"),
        {h.ordrenr, text(h.custnr), text(h.name), h.status, dateTimeOrNull(h.delivery),
         dateTimeOrNull(h.returned), dateTimeOrNull(useFrom), dateTimeOrNull(useTill),
         h.made.isValid() ? h.made : QDateTime::currentDateTime(), text(h.priceList), text(h.delivers),
         h.unr, text(h.faknr), dateOrNull(h.fakdate), text(h.kreditnr), h.total, text(h.weborder)});
}

// Price2 to Price5 and status are always '0', export is 0 and dato is the current time. The
// delivery and return dates are each written twice: to DeliveryD/ReturnD and again to
// Usefrom/UseTil.
qint64 addOrderLine(Database& db, const OrderLineFixture& l)
{
    return insert(
        db,
        QStringLiteral("INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, Price1, Price2, Price3, "
                       "Price4, Price5, varetype, gruppe, custnr, moms, rt, kuvert, refnr1, norabat, "
                       "status, export, dato, DeliveryD, ReturnD, Usefrom, UseTil) "
                       "VALUES (?, ?, ?, ?, ?, ?, '0', '0', '0', '0', ?, ?, ?, ?, ?, ?, ?, ?, '0', 0, ?, "
                       "?, ?, ?, ?)"),
        {l.ordrenr, l.linienr, l.vnr, text(l.name), text(l.antal), text(l.price1), text(l.varetype),
         l.group.isEmpty() ? groupOf(l.vnr) : l.group, text(l.custnr), text(l.moms), text(l.rt),
         text(l.kuvert), text(l.refnr1), text(l.norabat), QDateTime::currentDateTime(),
         dateOrNull(l.delivery), dateOrNull(l.returned), dateOrNull(l.delivery), dateOrNull(l.returned)});
}

qint64 addForecastRow(Database& db, const QString& vnr, double everyDay,
                      std::initializer_list<std::pair<int, double>> days)
{
    // The row is made with only vnr, then a single UPDATE sets all 365 day columns a1..a365.
    const qint64 id = insert(db, QStringLiteral("INSERT INTO forcast (vnr) VALUES (?)"), {vnr});
    QStringList all;
    QVariantList values;
    for (int day = 1; day <= 365; ++day) {
        all << QStringLiteral("a%1 = ?").arg(day);
        values << everyDay;
    }
    // Day d overrides values[d - 1], which is column a<d>; for example {{10, 5.0}} with everyDay 0
    // sets a10 to 5 and the rest to 0.
    for (const auto& [day, value] : days)
        values[day - 1] = value;
    // The id goes last because it binds to the WHERE placeholder after the 365 SET values.
    values << id;
    db.exec(QStringLiteral("UPDATE forcast SET %1 WHERE ID = ?").arg(all.join(QStringLiteral(", "))), values);
    return id;
}

// varetype is always '8', and norabat, otekstshow and ftekstshow are always '0'.
qint64 addPackage(Database& db, const PackageFixture& p)
{
    return insert(db,
                  QStringLiteral("INSERT INTO pakkegruppe (nr, navn, vgruppe, price1, price2, price3, price4, "
                                 "price5, erstat, moms, varetype, norabat, otekstshow, ftekstshow) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '8', '0', '0', '0')"),
                  {p.nr, p.name, p.group, text(p.prices[0]), text(p.prices[1]), text(p.prices[2]),
                   text(p.prices[3]), text(p.prices[4]), text(p.erstat), text(p.moms)});
}

qint64 addPackageMember(Database& db, const QString& package, const QString& vnr, const QString& antal,
                        const QString& name)
{
    // An empty name falls back to the item number, and moms is always '25'.
    return insert(db,
                  QStringLiteral("INSERT INTO pakkevare (gruppe, nr, navn, antal, moms) VALUES (?, ?, ?, ?, '25')"),
                  {package, vnr, name.isEmpty() ? vnr : name, text(antal)});
}

qint64 addWorkLine(Database& db, const WorkLineFixture& line)
{
    // An empty name falls back to vnr; rt, status and kuvert are always '0'.
    return insert(db,
                  QStringLiteral("INSERT INTO gemvare (pcnr, linienr, vnr, vnavn, antal, rt, chang, status, "
                                 "price1, varetype, kuvert) VALUES (?, ?, ?, ?, ?, '0', ?, '0', ?, ?, '0')"),
                  {line.pcnr, line.linienr, line.vnr, line.name.isEmpty() ? line.vnr : line.name, line.antal,
                   line.chang, text(line.price1), line.varetype});
}

} // namespace vardolin::test
