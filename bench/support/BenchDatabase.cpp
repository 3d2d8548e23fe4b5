/*
 * Builds a MariaDB database for benchmarks, fills it with generated data, and hands out
 * connections to it. benchDatabase runs benchDatabaseMadeOnce at most once per process. That
 * function compares a marker row in the database with the generator version plus a hash of the
 * schema file. If they differ, it takes a server-wide named lock, then drops and recreates the
 * database, loads the schema and calls fillBenchData through generate. fillBenchData writes each
 * table with set-based INSERT ... SELECT statements over the seq_1_to_N sequence tables, deriving
 * every column from the row number with modulo arithmetic, so one shape always gives the same rows
 * apart from dates counted from the current day. Tables are filled so each statement finds what it
 * joins: groups and items, then customers and contacts, orders joining those, lines joining orders
 * and items, then totals and forecasts computed from them.
 */
#include "support/BenchDatabase.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace vardolin::bench {

namespace {

const QString benchDbName = QStringLiteral("vardolin_bench");
// Raised whenever the generated data changes shape, so that old bench
// databases are made again.
const QString generatorVersion = QStringLiteral("data-1");

// Reports one filling step per line on standard error, with a fixed prefix.
void progress(const char* text)
{
    std::fprintf(stderr, "bench-databasen: %s\n", text);
    std::fflush(stderr);
}

// "ELT(index, 'a', 'b', ...)": picks one of a fixed list in SQL.
QString pick(const QString& index, const QStringList& words)
{
    // Words are wrapped in quotes as they stand, which the lists below allow because none holds a
    // quote. ELT is 1-based and yields NULL outside 1..count, so each caller builds its index as 1
    // + x % size. Example: pick("seq", {"A", "B"}) gives "ELT(seq, 'A', 'B')".
    QStringList quoted;
    for (const QString& w : words)
        quoted.append(QLatin1Char('\'') + w + QLatin1Char('\''));
    return QStringLiteral("ELT(%1, %2)").arg(index, quoted.join(QStringLiteral(", ")));
}

// Twenty names chosen by 1 + (seq - 1) % 20, so group 21 reuses the first name with " 2" appended.
const QStringList groupNames{
    QStringLiteral("Telte"), QStringLiteral("Borde"), QStringLiteral("Stole"), QStringLiteral("Service"),
    QStringLiteral("Glas"), QStringLiteral("Bestik"), QStringLiteral("Duge"), QStringLiteral("Lys"),
    QStringLiteral("Scener"), QStringLiteral("Varmere"), QStringLiteral("Køl"), QStringLiteral("Grill"),
    QStringLiteral("Dansegulve"), QStringLiteral("Pavilloner"), QStringLiteral("Hynder"), QStringLiteral("Lyd"),
    QStringLiteral("Dekoration"), QStringLiteral("Barer"), QStringLiteral("Toiletvogne"), QStringLiteral("Diverse")};
// Chosen by 1 + (g - 10) % 20, so every item of one group shares its noun.
const QStringList itemNouns{
    QStringLiteral("Telt"), QStringLiteral("Bord"), QStringLiteral("Stol"), QStringLiteral("Tallerken"),
    QStringLiteral("Vinglas"), QStringLiteral("Gaffel"), QStringLiteral("Dug"), QStringLiteral("Lysestage"),
    QStringLiteral("Scenemodul"), QStringLiteral("Terrassevarmer"), QStringLiteral("Køleskab"),
    QStringLiteral("Gasgrill"), QStringLiteral("Gulvplade"), QStringLiteral("Pavillon"), QStringLiteral("Hynde"),
    QStringLiteral("Højttaler"), QStringLiteral("Blomsterkumme"), QStringLiteral("Barmodul"),
    QStringLiteral("Toiletvogn"), QStringLiteral("Skilt")};
const QStringList adjectives{
    QStringLiteral("hvid"), QStringLiteral("sort"), QStringLiteral("rund"), QStringLiteral("firkantet"),
    QStringLiteral("stor"), QStringLiteral("lille"), QStringLiteral("klassisk"), QStringLiteral("moderne"),
    QStringLiteral("rustik"), QStringLiteral("elegant")};
const QStringList firstNames{
    QStringLiteral("Anne"), QStringLiteral("Mette"), QStringLiteral("Hanne"), QStringLiteral("Kirsten"),
    QStringLiteral("Susanne"), QStringLiteral("Lone"), QStringLiteral("Camilla"), QStringLiteral("Maria"),
    QStringLiteral("Louise"), QStringLiteral("Sofie"), QStringLiteral("Lars"), QStringLiteral("Jens"),
    QStringLiteral("Peter"), QStringLiteral("Michael"), QStringLiteral("Søren"), QStringLiteral("Henrik"),
    QStringLiteral("Thomas"), QStringLiteral("Niels"), QStringLiteral("Rasmus"), QStringLiteral("Mads")};
const QStringList lastNames{
    QStringLiteral("Jensen"), QStringLiteral("Nielsen"), QStringLiteral("Hansen"), QStringLiteral("Pedersen"),
    QStringLiteral("Andersen"), QStringLiteral("Christensen"), QStringLiteral("Larsen"), QStringLiteral("Sørensen"),
    QStringLiteral("Rasmussen"), QStringLiteral("Jørgensen"), QStringLiteral("Petersen"), QStringLiteral("Madsen"),
    QStringLiteral("Kristensen"), QStringLiteral("Olsen"), QStringLiteral("Thomsen"), QStringLiteral("Christiansen"),
    QStringLiteral("Poulsen"), QStringLiteral("Johansen"), QStringLiteral("Møller"), QStringLiteral("Mortensen")};
const QStringList companies{
    QStringLiteral("Tømrerfirma"), QStringLiteral("Advokatkontor"), QStringLiteral("Festforening"),
    QStringLiteral("Idrætsforening"), QStringLiteral("Skole"), QStringLiteral("Kommune"), QStringLiteral("Bageri"),
    QStringLiteral("Restaurant"), QStringLiteral("Hotel"), QStringLiteral("Konsulenthus")};
const QStringList streets{
    QStringLiteral("Hovedgaden"), QStringLiteral("Skolevej"), QStringLiteral("Kirkevej"), QStringLiteral("Stationsvej"),
    QStringLiteral("Møllevej"), QStringLiteral("Engvej"), QStringLiteral("Søndergade"), QStringLiteral("Nørregade"),
    QStringLiteral("Vestergade"), QStringLiteral("Østergade"), QStringLiteral("Åvej"), QStringLiteral("Bakkevej"),
    QStringLiteral("Strandvejen"), QStringLiteral("Skovvej"), QStringLiteral("Havnegade")};
// Must be as long as towns and in the same order. The postnr loop reads towns[i] for each i of
// postCodes, and customers pick both lists with the same index t so code and town agree.
const QStringList postCodes{
    QStringLiteral("1000"), QStringLiteral("2100"), QStringLiteral("2300"), QStringLiteral("2800"),
    QStringLiteral("3000"), QStringLiteral("4000"), QStringLiteral("4600"), QStringLiteral("5000"),
    QStringLiteral("5700"), QStringLiteral("6000"), QStringLiteral("6700"), QStringLiteral("7100"),
    QStringLiteral("7400"), QStringLiteral("8000"), QStringLiteral("8600"), QStringLiteral("8900"),
    QStringLiteral("9000"), QStringLiteral("9700"), QStringLiteral("5970"), QStringLiteral("4700")};
const QStringList towns{
    QStringLiteral("København K"), QStringLiteral("København Ø"), QStringLiteral("København S"),
    QStringLiteral("Kongens Lyngby"), QStringLiteral("Helsingør"), QStringLiteral("Roskilde"), QStringLiteral("Køge"),
    QStringLiteral("Odense C"), QStringLiteral("Svendborg"), QStringLiteral("Kolding"), QStringLiteral("Esbjerg"),
    QStringLiteral("Vejle"), QStringLiteral("Herning"), QStringLiteral("Aarhus C"), QStringLiteral("Silkeborg"),
    QStringLiteral("Randers C"), QStringLiteral("Aalborg"), QStringLiteral("Brønderslev"),
    QStringLiteral("Ærøskøbing"), QStringLiteral("Næstved")};
const QStringList occasions{
    QStringLiteral("Bryllup"), QStringLiteral("Konfirmation"), QStringLiteral("Firmafest"),
    QStringLiteral("Fødselsdag"), QStringLiteral("Sølvbryllup"), QStringLiteral("Jubilæum"),
    QStringLiteral("Studenterfest"), QStringLiteral("Reception"), QStringLiteral("Julefrokost"),
    QStringLiteral("Sommerfest")};
// Ten initials. Employee seq gets initials seq, and orders use the same list through 1 + seq % 10,
// so an order's medarb and fakaf always name an existing employee.
const QStringList initials{
    QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EF"), QStringLiteral("GH"), QStringLiteral("IJ"),
    QStringLiteral("KL"), QStringLiteral("MN"), QStringLiteral("OP"), QStringLiteral("QR"), QStringLiteral("ST")};

// A Danish amount text ("123,45") of a number of øre.
QString amountText(const QString& ore)
{
    // The expression is parenthesised so that "ore * 95 DIV 100" is computed whole before
    // dividing. Example: 12345 øre becomes 123.45, stored as "123,45"; 999 øre at 95 percent is
    // 949 DIV 100 and ends as "9,49".
    return QStringLiteral("REPLACE(CAST((%1) / 100 AS DECIMAL(12,2)), '.', ',')").arg(ore);
}

} // namespace

// S.groups, S.customers and S.items above 3 serve as divisors and must be positive. Group numbers
// only line up with the inserted groups when items is a multiple of groups. Assumes the schema's
// tables are empty.
void fillBenchData(Database& db, const BenchShape& S)
{
    QElapsedTimer timer;
    timer.start();
    // Only this session skips unique-index checking during the bulk inserts; the generated IDs are
    // distinct by construction.
    db.exec(QStringLiteral("SET SESSION unique_checks = 0"));

    progress("varegrupper og varer");
    // ID and plasnr are the sequence number, and nr is 9 + seq as text, so group 1 has number
    // "10". The item insert derives its group as 10 + (seq - 1) DIV perGroup to match.
    db.exec(QStringLiteral("INSERT INTO gruppe (ID, nr, navn, plasnr) "
                           "SELECT seq, CAST(9 + seq AS CHAR), CONCAT(%1, IF(seq > 20, CONCAT(' ', 1 + (seq - 1) DIV 20), '')), seq "
                           "FROM seq_1_to_%2")
                .arg(pick(QStringLiteral("1 + (seq - 1) % 20"), groupNames))
                .arg(S.groups));
    // Items are dealt out perGroup to a group in ID order: with, say, 1000 items in 20 groups,
    // item 51 gets g = 11, k = 1 and vnr "11-101". The base price ore lies in 500..49999; price2
    // to price5 are 95, 90, 85 and 80 percent of it, indpris is 40 percent and erstat eight times
    // it. Stock is 10..500 for kinds 0 and 1 and 0 for kinds 2 and 3. The nine texts fill %1..%9
    // in one pass, then perGroup takes %10 and the item count %11.
    const int perGroup = S.items / S.groups;
    // The last three items are the fees every order gets; every tenth item of
    // a group is sold rather than rented, every fiftieth is a service.
    db.exec(QStringLiteral(
                "INSERT INTO vare (ID, vnr, vnavn, antal, gruppe, varetype, price1, price2, price3, price4, price5, "
                "indpris, erstat, moms, norabat, refnr1, levnr, varelok, plasnr, skaf, webvis, foto, otekstshow, "
                "ftekstshow, unit, slettet) "
                "SELECT seq, CONCAT(g, '-', 100 + k), CONCAT(%1, ' ', %2, ' ', k), "
                "  IF(kind >= 2, 0, 10 + (seq * 104729) % 491), CAST(g AS CHAR), kind, "
                "  %3, %4, %5, %6, %7, %8, %9, '25', IF(kind = 3, '1', '0'), '', '', CONCAT('Hal ', 1 + g % 4), k, "
                "  '0', IF(seq % 2 = 0, '1', '0'), '0', '0', '0', 'Stk.', '0' "
                "FROM (SELECT seq, 10 + (seq - 1) DIV %10 AS g, 1 + (seq - 1) % %10 AS k, "
                "        500 + (seq * 7919) % 49500 AS ore, "
                "        CASE WHEN seq > %11 - 3 THEN 3 WHEN (1 + (seq - 1) % %10) % 50 = 0 THEN 2 "
                "             WHEN (1 + (seq - 1) % %10) % 10 = 0 THEN 1 ELSE 0 END AS kind "
                "      FROM seq_1_to_%11) s")
                .arg(pick(QStringLiteral("1 + (g - 10) % 20"), itemNouns),
                     pick(QStringLiteral("1 + seq % 10"), adjectives), amountText(QStringLiteral("ore")),
                     amountText(QStringLiteral("ore * 95 DIV 100")), amountText(QStringLiteral("ore * 90 DIV 100")),
                     amountText(QStringLiteral("ore * 85 DIV 100")), amountText(QStringLiteral("ore * 80 DIV 100")),
                     amountText(QStringLiteral("ore * 40 DIV 100")), amountText(QStringLiteral("ore * 8")))
                .arg(perGroup)
                .arg(S.items));

    progress("postnumre og medarbejdere");
    QStringList postRows;
    // Each post code's pris grows by 25 per place in the list, so the first costs 150 and the
    // twentieth 625.
    for (int i = 0; i < postCodes.size(); ++i)
        postRows.append(QStringLiteral("('%1', '%2', %3)").arg(postCodes[i], towns[i]).arg(150 + 25 * i));
    db.exec(QStringLiteral("INSERT INTO postnr (postnr, Byen, pris) VALUES %1").arg(postRows.join(QStringLiteral(", "))));
    // Ten employees: employee seq gets first name seq, last name 11 - seq and initials seq.
    db.exec(QStringLiteral("INSERT INTO medarb (ID, num, navn, initi, takeorder) "
                           "SELECT seq, CAST(seq AS CHAR), CONCAT(%1, ' ', %2), %3, '1' FROM seq_1_to_10")
                .arg(pick(QStringLiteral("seq"), firstNames), pick(QStringLiteral("11 - seq"), lastNames),
                     pick(QStringLiteral("seq"), initials)));

    // A business custnr is '3' plus the zero-padded ID and a private one '2' plus it, e.g.
    // business 10 is "30000010" and customer 7 is "20000007". attnr is contactsPerCustomer * id -
    // (contactsPerCustomer - 1), the ID the contact insert gives a customer's first contact. Only
    // businesses whose ID is a multiple of 25 get rt '-10' and procent 1. The six picks take
    // %1..%6, then the three numbers take %7..%9.
    progress("kunder og kontaktpersoner");
    // Every fifth customer is a business (CVR number), the rest private
    // customers known by their phone number.
    db.exec(QStringLiteral(
                "INSERT INTO cust (id, custnr, cvr, ktype, kat, navn, co, adresse, postnr, postby, tlf, mobil, fax, "
                "email, fakmail, ean, attnr, rt, procent, Price1, betaling, unr, info, export) "
                "SELECT seq, IF(biz, CONCAT('3', LPAD(seq, 7, '0')), CONCAT('2', LPAD(seq, 7, '0'))), "
                "  IF(biz, CONCAT('3', LPAD(seq, 7, '0')), ''), IF(biz, 'Erhvervskunde', 'Privatkunde'), "
                "  ELT(1 + seq % 4, 'A', 'B', 'C', ''), "
                "  IF(biz, CONCAT(%1, ' ', %2), CONCAT(%3, ' ', %2)), '', CONCAT(%4, ' ', 1 + seq % 150), %5, %6, "
                "  IF(biz, CONCAT('7', LPAD(seq, 7, '0')), CONCAT('2', LPAD(seq, 7, '0'))), CONCAT('4', LPAD(seq, 7, '0')), '', "
                "  CONCAT('kunde', seq, '@example.dk'), IF(biz, CONCAT('faktura', seq, '@example.dk'), ''), '', "
                "  CAST(%7 * seq - %8 AS CHAR), IF(biz AND seq % 25 = 0, '-10', '0'), IF(biz AND seq % 25 = 0, 1, 0), "
                "  IF(biz, '2', '1'), IF(biz, '3', '0'), 0, '', '0' "
                "FROM (SELECT seq, seq % 5 = 0 AS biz, 1 + (seq * 7) % 20 AS t FROM seq_1_to_%9) s")
                .arg(pick(QStringLiteral("1 + seq % 10"), companies),
                     pick(QStringLiteral("1 + (seq * 3) % 20"), lastNames),
                     pick(QStringLiteral("1 + seq % 20"), firstNames), pick(QStringLiteral("1 + seq % 15"), streets),
                     pick(QStringLiteral("t"), postCodes), pick(QStringLiteral("t"), towns))
                .arg(S.contactsPerCustomer)
                .arg(S.contactsPerCustomer - 1)
                .arg(S.customers));
    // The join with the sequence table gives each customer contactsPerCustomer contacts, numbered
    // without gaps: with 3 per customer, customer 2 has contacts 4, 5 and 6. The count fills every
    // %1, then the name picks take %2 and %3.
    db.exec(QStringLiteral("INSERT INTO att (ID, custnr, navn, email, tlf) "
                           "SELECT %1 * (c.id - 1) + s.seq, c.custnr, CONCAT(%2, ' ', %3), "
                           "  CONCAT('kontakt', %1 * (c.id - 1) + s.seq, '@example.dk'), "
                           "  CONCAT('5', LPAD(%1 * (c.id - 1) + s.seq, 7, '0')) "
                           "FROM cust c JOIN seq_1_to_%1 s")
                .arg(S.contactsPerCustomer)
                .arg(pick(QStringLiteral("1 + (c.id + s.seq * 7) % 20"), firstNames),
                     pick(QStringLiteral("1 + (c.id * 3 + s.seq) % 20"), lastNames)));

    // Order seq gets number firstOrderNumber + seq - 1, customer 1 + (seq * 7) % customers with
    // its first contact, and unr 1 + (seq - 1) DIV customers. Delivery day d is today minus
    // daysBack plus an offset. With bookedAhead set, the offset is an even spread over daysSpread
    // plus (seq * 13) % bookedAhead: seq 500 of 1000, daysSpread 900 and bookedAhead 30 give 449 +
    // 20 = 469 days. A rental lasts seq % 4 days. The quote clause is appended right after "= 0".
    // Each .arg fills the lowest placeholder left, so their order follows %1..%9.
    progress("ordrer");
    // Deliveries spread over two years back and half a year ahead. Quotes are
    // one in ten; past orders are invoiced (one in 97 credited), coming ones
    // are orders, printed or e-mailed confirmations.
    db.exec(QStringLiteral(
                "INSERT INTO mainordre (ID, ordrenr, status, weborder, custnr, unr, navn, Opostnr, Opostby, Otlf, "
                "Omobil, Oemail, Oadresse, navn2, adresse, postnr, postby, tlf, mobil, email, fakmail, att, attmail, "
                "atttlf, attnr, anledning, afdeling, medarb, handellast, handel, Price1, rt, betaling, CoverNo, total, "
                "dato, UsefromDate, UseTillDate, DeliveryDate, ReturnDate, levering, pcnr, faknr, fakdate, fakaf, "
                "kreditnr, ver, ikpak, pak, fak, retur, export, slettet) "
                "SELECT o.seq, CAST(%1 + o.seq - 1 AS CHAR), o.st, IF(o.seq % 20 = 1, '1', '0'), c.custnr, "
                "  1 + (o.seq - 1) DIV %2, c.navn, c.postnr, c.postby, c.tlf, c.mobil, c.email, c.adresse, "
                "  c.navn, c.adresse, c.postnr, c.postby, c.tlf, c.mobil, c.email, c.fakmail, "
                "  a.navn, a.email, a.tlf, CAST(a.ID AS CHAR), %3, '', %4, '', '', c.Price1, '0', c.betaling, "
                "  CAST(o.seq % 200 AS CHAR), 0, o.d - INTERVAL 20 DAY, o.d, o.d + INTERVAL o.len DAY, o.d, "
                "  o.d + INTERVAL o.len DAY, IF(o.seq % 10 < 7, '1', '0'), 'BENCH000127.0.0.1', "
                "  IF(o.st = '3', CAST(o.seq AS CHAR), ''), IF(o.st IN ('3', '8'), o.d + INTERVAL o.len DAY, NULL), "
                "  IF(o.st IN ('3', '8'), %4, ''), IF(o.st = '8', CAST(o.seq AS CHAR), ''), "
                "  IF(o.st IN ('3', '8'), '2.19.0.1', ''), '0', '0', IF(o.st = '3', '1', '0'), "
                "  IF(o.st IN ('3', '8'), 1, NULL), '0', '0' "
                "FROM (SELECT seq, d, len, "
                "        CASE WHEN seq % 10 = 0%7 THEN IF(seq % 20 = 0, '5', '2') "
                "             WHEN d < CURDATE() - INTERVAL 14 DAY THEN IF(seq % 97 = 0, '8', '3') "
                "             ELSE ELT(1 + seq % 3, '0', '1', '4') END AS st "
                "      FROM (SELECT seq, CURDATE() - INTERVAL %8 DAY + INTERVAL %9 DAY AS d, "
                "                   seq % 4 AS len FROM seq_1_to_%5) x) o "
                "JOIN cust c ON c.id = 1 + (o.seq * 7) % %2 "
                "JOIN att a ON a.ID = %6 * (c.id - 1) + 1")
                .arg(S.firstOrderNumber)
                .arg(S.customers)
                .arg(pick(QStringLiteral("1 + o.seq % 10"), occasions), pick(QStringLiteral("1 + o.seq % 10"), initials))
                .arg(S.orders)
                .arg(S.contactsPerCustomer)
                .arg(S.quoteDays > 0 ? QStringLiteral(" AND d >= CURDATE() - INTERVAL %1 DAY").arg(S.quoteDays)
                                     : QString())
                .arg(S.daysBack)
                .arg(S.bookedAhead > 0
                         ? QStringLiteral("((seq - 1) * %1 DIV %2 + (seq * 13) % %3)")
                               .arg(S.daysSpread)
                               .arg(S.orders)
                               .arg(S.bookedAhead)
                         : QStringLiteral("((seq * 13) % %1)").arg(S.daysSpread)));
    // Each customer has two orders (7 and the customer count share no factor).
    db.exec(QStringLiteral("UPDATE cust SET unr = %1").arg(S.orders / S.customers));

    // Line IDs are (order ID - 1) * linesPerOrder + line, so order 2 with 5 lines holds 6..10. The
    // item ID is taken modulo items - 3, which keeps the three fee items out, and quantities run
    // 1..40. Prices stay the item's comma texts; dates come from the order.
    progress("ordrelinjer");
    db.exec(QStringLiteral(
                "INSERT INTO ordre (ID, ordrenr, linienr, vnr, vnavn, antal, varetype, Price1, Price2, Price3, Price4, "
                "Price5, rt, norabat, kuvert, moms, gruppe, refnr1, status, finansnr, varelok, otekstshow, ftekstshow, "
                "dato, custnr, navn, indpris, levnr, slettet, export, erstat, UseTil, Usefrom, DeliveryD, ReturnD) "
                "SELECT (m.ID - 1) * %1 + s.seq, m.ordrenr, s.seq, v.vnr, v.vnavn, "
                "  CAST(1 + (m.ID + s.seq * 3) % 40 AS CHAR), CAST(v.varetype AS CHAR), v.price1, v.price2, v.price3, "
                "  v.price4, v.price5, '0', v.norabat, '0', v.moms, v.gruppe, '', '0', '', v.varelok, '0', '0', "
                "  m.dato, m.custnr, m.navn, v.indpris, '', '0', 0, '0', m.UseTillDate, m.UsefromDate, "
                "  m.DeliveryDate, m.ReturnDate "
                "FROM mainordre m JOIN seq_1_to_%1 s JOIN vare v ON v.ID = 1 + (m.ID * 31 + s.seq * 977) % %2")
                .arg(S.linesPerOrder)
                .arg(S.items - 3));
    // Prices are Danish texts, so the comma becomes a point before casting. A line of 3 at "12,50"
    // adds 37.50 to its order's total.
    db.exec(QStringLiteral(
        "UPDATE mainordre m JOIN (SELECT ordrenr, SUM(CAST(antal AS DECIMAL(12,2)) "
        "  * CAST(REPLACE(Price1, ',', '.') AS DECIMAL(12,2))) AS t FROM ordre GROUP BY ordrenr) x "
        "ON x.ordrenr = m.ordrenr SET m.total = x.t"));

    progress("forecast");
    // Gives one forecast row per item, with each of the 365 day columns a1..a365 set to the item's
    // stock.
    QStringList dayColumns, dayValues;
    for (int day = 1; day <= 365; ++day) {
        dayColumns.append(QStringLiteral("a%1").arg(day));
        dayValues.append(QStringLiteral("antal"));
    }
    db.exec(QStringLiteral("INSERT INTO forcast (ID, vnr, %1) SELECT ID, vnr, %2 FROM vare")
                .arg(dayColumns.join(QStringLiteral(", ")), dayValues.join(QStringLiteral(", "))));

    // ordrenr becomes the last order number used. faknr and kreditnr become one past the highest
    // order seq, which the invoice and credit numbers never exceed. The values go in as bound
    // parameters.
    db.exec(QStringLiteral("UPDATE setup SET navn = 'Bench Festudlejning ApS', ordrenr = ?, faknr = ?, "
                           "kreditnr = ?, forcast = CURDATE() - INTERVAL 10 DAY"),
            {S.firstOrderNumber + S.orders - 1, S.orders + 1, S.orders + 1});

    // Package seq goes to group 10 + (seq - 1) % groups and gets number 1 + (seq - 1) DIV groups.
    // With 20 groups, package 21 is number 2 of group 10.
    if (S.packages > 0) {
        progress("pakker");
        // Packages of five items of their group, numbered per group.
        db.exec(QStringLiteral("INSERT INTO pakkegruppe (ID, nr, navn, vgruppe, price1, moms, norabat, otekstshow, "
                               "ftekstshow) "
                               "SELECT seq, CAST(1 + (seq - 1) DIV %1 AS CHAR), CONCAT('Pakke ', seq), "
                               "  CAST(10 + (seq - 1) % %1 AS CHAR), '995,00', '25', '0', '0', '0' "
                               "FROM seq_1_to_%2")
                    .arg(S.groups)
                    .arg(S.packages));
        // Five lines per package, k = 1..5, each with quantity k + 1 and an item taken modulo
        // items - 3 so no fee item appears.
        db.exec(QStringLiteral("INSERT INTO pakkevare (gruppe, nr, navn, pris, antal, moms) "
                               "SELECT p.nr, v.vnr, v.vnavn, v.price1, CAST(1 + k.seq AS CHAR), '25' "
                               "FROM pakkegruppe p JOIN seq_1_to_5 k "
                               "JOIN vare v ON v.ID = 1 + (p.ID * 37 + k.seq * 101) % %1")
                    .arg(S.items - 3));
    }

    std::fprintf(stderr, "bench-databasen: færdig efter %lld s\n", static_cast<long long>(timer.elapsed() / 1000));
}

namespace {

// Adapts fillBenchData to the one-argument fill callback, using BenchShape's default values.
void generate(Database& db)
{
    fillBenchData(db, BenchShape{});
}

} // namespace

DbConfig benchServerConfig()
{
    // The one-hour timeout set below matches the 3600-second GET_LOCK wait in
    // benchDatabaseMadeOnce.
    DbConfig config = test::serverFromEnvironment("VARDOLIN_BENCH_DB", "kør benchmarks med scripts/bench");
    // Making a bench database waits for another maker and copies millions of
    // rows: minutes, not the seconds an interactive statement is given.
    config.readTimeoutSeconds = 3600;
    return config;
}

// Returns a config naming database name and builds the database only when its marker is missing or
// differs. An unreadable schema file throws runtime_error before the server is contacted.
DbConfig benchDatabaseMadeOnce(const QString& name, const QString& schema, const QString& version,
                               const std::function<void(Database&)>& fill)
{
    const QString schemaPath = test::sourceDir() + QLatin1Char('/') + schema;
    QFile schemaFile(schemaPath);
    if (!schemaFile.open(QIODevice::ReadOnly))
        throw std::runtime_error(schema.toStdString() + " findes ikke: " + schemaPath.toStdString());
    // The marker joins the version with the first 16 hex digits of the schema file's SHA-1.
    // Editing the schema or raising the version therefore forces a rebuild.
    const QByteArray schemaHash = QCryptographicHash::hash(schemaFile.readAll(), QCryptographicHash::Sha1);
    const QString marker = version + QLatin1Char(' ') + QString::fromLatin1(schemaHash.toHex().left(16));

    DbConfig config = benchServerConfig();
    Database server(config);
    server.open();

    // information_schema is asked first, so a missing database or bench_generated table gives
    // false instead of a failing SELECT.
    auto isComplete = [&] {
        const bool hasMarker =
            server.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? "
                                         "AND TABLE_NAME = 'bench_generated' AND COLUMN_NAME = 'version'"),
                          {name})
                .toInt()
            > 0;
        return hasMarker
            && server.scalar(QStringLiteral("SELECT version FROM `%1`.bench_generated").arg(name)).toString()
            == marker;
    };

    // Set here so that runSqlFile, connectTo and the caller reach the bench database; server keeps
    // the connection made from the earlier config.
    config.database = name;
    if (isComplete())
        return config;

    // Only one program makes it at a time; the others wait and look again.
    const QString lock = QStringLiteral("make_") + name;
    // The lock waits up to 3600 seconds for a builder on another connection. The check is repeated
    // after it because that builder may have finished meanwhile, and then nothing is rebuilt.
    server.scalar(QStringLiteral("SELECT GET_LOCK(?, 3600)"), {lock});
    if (!isComplete()) {
        std::fprintf(stderr, "%s: laves fra %s og fyldes med data (kun første gang)\n", qPrintable(name),
                     qPrintable(schema));
        std::fflush(stderr);
        // A half-built database from an interrupted run is dropped here. It never has the marker,
        // because bench_generated is created only after fill returns.
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
        test::createDatabase(server, name);
        test::runSqlFile(config, schemaPath, 600000);
        auto db = connectTo(config);
        fill(*db);
        db->exec(QStringLiteral("CREATE TABLE bench_generated (version VARCHAR(100) NOT NULL, made DATETIME NOT NULL)"));
        db->exec(QStringLiteral("INSERT INTO bench_generated (version, made) VALUES (?, NOW())"), {marker});
    }
    server.scalar(QStringLiteral("SELECT RELEASE_LOCK(?)"), {lock});
    return config;
}

const DbConfig& benchDatabase()
{
    // call_once runs the check or build once per process even across threads, and every caller
    // gets the same static config. If the build throws, the flag stays unset and the next call
    // tries again.
    static std::once_flag once;
    static DbConfig config;
    std::call_once(once, [] {
        config = benchDatabaseMadeOnce(benchDbName, QStringLiteral("sql/main.sql"), generatorVersion, generate);
    });
    return config;
}

// Each call opens a new connection, owned by the caller.
std::unique_ptr<Database> connectTo(const DbConfig& config)
{
    auto db = std::make_unique<Database>(config);
    db->open();
    return db;
}

// The first call in a process may take minutes, since benchDatabase may build and fill the
// database.
std::unique_ptr<Database> connectBench()
{
    return connectTo(benchDatabase());
}

} // namespace vardolin::bench
