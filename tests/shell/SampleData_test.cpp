/*
 * Checks the test support against the main schema: the sample SQL file that seeds a demo database,
 * and the fixture builders that insert single rows. SampleData loads the sample file into the
 * per-test database in its constructor, and its count helper runs one scalar query and reads it as
 * a number. The sample test checks minimum row counts, links between tables through LEFT JOIN … IS
 * NULL probes, and the settings row. The fixture test writes rows with the builders on an empty
 * database and reads the same columns back.
 */
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class SampleData : public DatabaseTest {
protected:
    // Loading in the constructor puts the rows in place before any test body runs; the database
    // itself comes from DatabaseTest.
    SampleData() { testDb_.loadSqlFile(sourceDir() + QStringLiteral("/sql/sample.sql")); }
    // Every query passed here is plain ASCII, so fromLatin1 is enough; a NULL result reads as 0
    // through toLongLong.
    qint64 count(const char* sql) { return db().scalar(QString::fromLatin1(sql)).toLongLong(); }
};

TEST_F(SampleData, LoadsOnTheMainSchemaAndHangsTogether)
{
    EXPECT_GE(count("SELECT COUNT(*) FROM gruppe"), 5);
    EXPECT_GE(count("SELECT COUNT(*) FROM vare"), 20);
    EXPECT_GE(count("SELECT COUNT(*) FROM pakkegruppe"), 1);
    EXPECT_GE(count("SELECT COUNT(*) FROM cust"), 3);
    EXPECT_GE(count("SELECT COUNT(*) FROM att"), 1);
    EXPECT_GE(count("SELECT COUNT(*) FROM medarb WHERE takeorder = '1'"), 1);
    EXPECT_GE(count("SELECT COUNT(*) FROM afdelinger"), 1);
    // One of each kind: rental, sale, service and fee.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT varetype) FROM vare"), 4);

    // Every item belongs to a group, has five prices and names an existing
    // washing item when it names one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vare v LEFT JOIN gruppe g ON g.nr = v.gruppe WHERE g.ID IS NULL"), 0);
    // TRIM(IFNULL(x, '')) = '' catches NULL, empty and blank alike, so an item with any such price
    // at either end of the five counts.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vare WHERE TRIM(IFNULL(price1, '')) = '' OR TRIM(IFNULL(price5, '')) = ''"), 0);
    // An empty refnr1 means no washing item; only a non-empty one must name an existing vnr.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vare v LEFT JOIN vare r ON r.vnr = v.refnr1 "
                    "WHERE v.refnr1 <> '' AND r.ID IS NULL"), 0);
    // Makes sure the reference check above ran over real rows and not over an empty set.
    EXPECT_GE(count("SELECT COUNT(*) FROM vare WHERE refnr1 <> ''"), 8);
    // The washing items a new order takes when washing lines are switched on.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vare WHERE vnr IN ('90-200', '90-300', '90-400', '90-500') "
                    "OR vnr = (SELECT opvask FROM setup)"), 5);
    // Package members are items; packages are offered in existing groups.
    EXPECT_EQ(count("SELECT COUNT(*) FROM pakkevare p LEFT JOIN vare v ON v.vnr = p.nr WHERE v.ID IS NULL"), 0);
    // Same probe shape: any package group pointing at a group number that no gruppe row has would
    // count.
    EXPECT_EQ(count("SELECT COUNT(*) FROM pakkegruppe p LEFT JOIN gruppe g ON g.nr = p.vgruppe WHERE g.ID IS NULL"), 0);
    // Customers live in post codes with a postage price; contacts belong to customers.
    EXPECT_EQ(count("SELECT COUNT(*) FROM cust c LEFT JOIN postnr p ON p.postnr = c.postnr WHERE p.ID IS NULL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM att a LEFT JOIN cust c ON c.custnr = a.custnr WHERE c.id IS NULL"), 0);
    // The city must read back with its Danish letters, so the sample file loads as UTF-8.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Byen FROM postnr WHERE postnr = '8230'")).toString(),
              QStringLiteral("Åbyhøj"));

    // The settings row keeps its number series and asks for the forecast.
    EXPECT_EQ(count("SELECT ordrenr FROM setup"), 1000);
    EXPECT_EQ(count("SELECT faknr FROM setup"), 1);
    // A NULL here, not an empty string or a zero, is the value the settings row must hold.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT forcast FROM setup")).isNull());
    // Exactly one settings row, because each scalar read above takes whichever row comes first.
    EXPECT_EQ(count("SELECT COUNT(*) FROM setup"), 1);
}

// Uses the bare schema without sample data, so only the builders' rows are read back.
class Fixtures : public DatabaseTest {};

TEST_F(Fixtures, BuildRowsThatReadBackAsWritten)
{
    addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Porcelæn"));
    // The designated initialisers name only some fields; the item type left out here reads back as
    // 0 below.
    const qint64 item = addItem(db(), {.vnr = QStringLiteral("10-100"),
                                       .name = QStringLiteral("Tallerken"),
                                       .stock = 50,
                                       .prices = {QStringLiteral("3,50"), QStringLiteral("3,00"),
                                                  QStringLiteral("2,75"), QStringLiteral("3,25"),
                                                  QStringLiteral("")}});
    QSqlQuery row = db().exec(QStringLiteral("SELECT gruppe, antal, price1, price5, varetype FROM vare WHERE ID = ?"),
                              {item});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("10"));
    EXPECT_EQ(row.value(1).toInt(), 50);
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("3,50"));
    // Both checks are needed: toString gives an empty string for NULL too, so only isNull shows
    // the empty price was stored as text.
    EXPECT_EQ(row.value(3).toString(), QString());
    EXPECT_FALSE(row.value(3).isNull());
    EXPECT_EQ(row.value(4).toInt(), 0);

    const qint64 customer = addCustomer(db(), {.custnr = QStringLiteral("20456789"), .name = QStringLiteral("Mette")});
    const qint64 contact = addContact(db(), QStringLiteral("20456789"), QStringLiteral("Ole"));
    const qint64 postCode = addPostCode(db(), QStringLiteral("8000"), QStringLiteral("Aarhus C"), 350.5);
    EXPECT_GT(customer, 0);
    EXPECT_GT(contact, 0);
    // The postage price is read back as a number, so 350.5 must survive the column type.
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT pris FROM postnr WHERE ID = ?"), {postCode}).toDouble(), 350.5);

    const QDateTime delivery(QDate(2025, 6, 13), QTime(10, 0));
    // A return at midnight checks that the head's date-time column keeps a zero time instead of
    // reading as a bare date.
    const QDateTime back(QDate(2025, 6, 16), QTime(0, 0));
    const qint64 head = addOrderHead(db(), {.ordrenr = QStringLiteral("1001"), .custnr = QStringLiteral("20456789"),
                                            .status = QStringLiteral("2"), .delivery = delivery, .returned = back,
                                            .total = 123456.78});
    // No group is passed for the line; the query below expects it to read back as the item's group
    // 10.
    addOrderLine(db(), {.ordrenr = QStringLiteral("1001"), .vnr = QStringLiteral("10-100"),
                        .antal = QStringLiteral("40"), .delivery = delivery.date(), .returned = back.date()});
    QSqlQuery order = db().exec(QStringLiteral("SELECT m.status, m.DeliveryDate, m.UseTillDate, m.total, o.antal, "
                                               "o.gruppe, o.DeliveryD FROM mainordre m JOIN ordre o "
                                               "ON o.ordrenr = m.ordrenr WHERE m.ID = ?"),
                                {head});
    ASSERT_TRUE(order.next());
    EXPECT_EQ(order.value(0).toString(), QStringLiteral("2"));
    EXPECT_EQ(order.value(1).toDateTime(), delivery);
    // The head keeps full date-times: delivery at 10:00 must not lose its time.
    EXPECT_EQ(order.value(2).toDateTime(), back);
    EXPECT_DOUBLE_EQ(order.value(3).toDouble(), 123456.78); // DOUBLE keeps the cents
    EXPECT_EQ(order.value(4).toString(), QStringLiteral("40"));
    EXPECT_EQ(order.value(5).toString(), QStringLiteral("10"));
    // The line's DeliveryD holds only the date of the head's delivery time.
    EXPECT_EQ(order.value(6).toDate(), delivery.date());
}

} // namespace
