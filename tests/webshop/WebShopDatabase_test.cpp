/*
 * Tests the link to the web shop's database and the reads made through it. A table of cases pins
 * down how parseShopServer reads host and optional port. The WebShopTest fixture fills a SetupRow
 * with the test shop database's host:port, user, password and name, plus a post-code range
 * 4000–4999 that is switched off by nywebshop "0". The tests then go through webShopConfig and
 * openWebShop, read menu categories and waiting orders, and check every column the program relies
 * on against the schema's data types.
 */
#include "webshop/WebShopDatabase.h"

#include "shell/SetupRow.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QMap>
#include <QSqlQuery>
#include <QTimeZone>

#include <algorithm>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// ok says whether parsing should succeed; host and port are compared only when it does.
struct ParseCase {
    const char* text;
    bool ok;
    const char* host;
    int port;
};

TEST(ShopServer, ParsesHostAndOptionalPort)
{
    // The cases show that surrounding spaces are trimmed and that a missing port gives 3306.
    // Brackets separate an IPv6 address from its port. A port must be plain digits from 1 to
    // 65535, so "+80", "0" and "65536" are refused, as are empty and space-only text.
    const ParseCase cases[] = {
        {"127.0.0.1:3307", true, "127.0.0.1", 3307},
        {"shop.example.dk", true, "shop.example.dk", 3306}, // no port: MySQL's default as before
        {"  shop.example.dk:3310  ", true, "shop.example.dk", 3310},
        {"[::1]:3307", true, "::1", 3307},
        {"[::1]", true, "::1", 3306},
        {"::1", true, "::1", 3306}, // bare IPv6 address: no port can be told apart
        {" host:abc ", false, "", 0},
        {"host:", false, "", 0},
        {":3307", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:+80", false, "", 0},
        {"my host", false, "", 0},
        {"[::1]3307", false, "", 0},
        {"[]:3307", false, "", 0},
        {"", false, "", 0},
        {"   ", false, "", 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto server = parseShopServer(QString::fromUtf8(c.text));
        // ASSERT rather than EXPECT, so a missing optional is never dereferenced below.
        ASSERT_EQ(server.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(server->host, QString::fromUtf8(c.host));
            EXPECT_EQ(server->port, c.port);
        }
    }
}

class WebShopTest : public ::testing::Test {
protected:
    // shopserver is built as "host:port" from the test database's own settings, so openWebShop
    // reaches that database only if the port is parsed and used.
    WebShopTest() : shopDb_(TestDatabase::Schema::WebShop)
    {
        setup_.setValue(QStringLiteral("shopserver"),
                        QStringLiteral("%1:%2").arg(shopDb_.config().host).arg(shopDb_.config().port));
        setup_.setValue(QStringLiteral("shopnavn"), shopDb_.config().user);
        setup_.setValue(QStringLiteral("shoppass"), shopDb_.config().password);
        setup_.setValue(QStringLiteral("shopdb"), shopDb_.name());
        // The tests below show that only exactly "1" turns the post-code range on, so "0" starts
        // with the range off.
        setup_.setValue(QStringLiteral("nywebshop"), QStringLiteral("0"));
        setup_.setValue(QStringLiteral("fra_postnr"), QStringLiteral("4000"));
        setup_.setValue(QStringLiteral("til_postnr"), QStringLiteral("4999"));
    }

    Database& shopAdmin() { return shopDb_.db(); }

    // The phone is "2012" followed by the order number padded to four digits, so 42 gives
    // "20120042". An empty post code goes through textOrNull, and dato is a whole number that
    // grows with the order number.
    void addOrder(int number, const QString& postnrLev, const QString& overfort, const QString& slettet)
    {
        shopAdmin().exec(QStringLiteral("INSERT INTO ordre (ordrenr, tlf, navn, postnr_lev, dato, brugsdato, "
                                        "samletpris, levering, godkendt, overfort, slettet) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, 'j', 'j', ?, ?)"),
                         {number, QStringLiteral("2012%1").arg(number, 4, 10, QLatin1Char('0')),
                          QStringLiteral("Kunde %1 på Ærø").arg(number), textOrNull(postnrLev),
                          qint64(1767225600) + number, QDate(2026, 6, 20), 1234.5, overfort, slettet});
    }

    // Sorted so the comparisons do not depend on the order in which waitingWebOrders returns rows.
    static QList<qint64> numbers(const QList<WebOrder>& orders)
    {
        QList<qint64> result;
        for (const WebOrder& o : orders)
            result.append(o.ordrenr);
        std::sort(result.begin(), result.end());
        return result;
    }

    TestDatabase shopDb_;
    SetupRow setup_;
};

TEST_F(WebShopTest, ConnectsThroughHostAndPortOfShopserver)
{
    // The port comes from shopserver, the database name from shopdb, and the connect timeout is
    // the web-shop constant.
    const DbConfig config = webShopConfig(setup_);
    EXPECT_EQ(config.port, shopDb_.config().port);
    EXPECT_EQ(config.database, shopDb_.name());
    EXPECT_EQ(config.connectTimeoutSeconds, webShopConnectTimeoutSeconds);

    auto shop = openWebShop(setup_);
    // The WebShop schema holds exactly one setup_shoppen row, so a count of 1 shows that the
    // connection reached that database.
    EXPECT_EQ(shop->scalar(QStringLiteral("SELECT COUNT(*) FROM setup_shoppen")).toInt(), 1);
}

TEST_F(WebShopTest, ClosedPortGivesAConnectErrorQuickly)
{
    // Listening on port 0 gets a free port from the system. The probe closes at the end of the
    // block, so nothing listens there when the connection is tried.
    int closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    setup_.setValue(QStringLiteral("shopserver"), QStringLiteral("127.0.0.1:%1").arg(closedPort));
    // The elapsed time must stay below the connect timeout, so the failure has to come from a
    // refused connection rather than a timeout.
    QElapsedTimer timer;
    timer.start();
    try {
        openWebShop(setup_);
        FAIL() << "connected to a closed port";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::Connect);
        EXPECT_TRUE(error.userMessage().contains(QString::number(closedPort)));
    }
    EXPECT_LT(timer.elapsed(), webShopConnectTimeoutSeconds * 1000);
}

TEST_F(WebShopTest, UnreadableShopserverIsAConnectError)
{
    // The port "abc" cannot be parsed, so the failure is a Connect error before any connection is
    // tried, and the user's message quotes the setting.
    setup_.setValue(QStringLiteral("shopserver"), QStringLiteral(" host:abc "));
    try {
        openWebShop(setup_);
        FAIL() << "a server without a valid port was accepted";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::Connect);
        EXPECT_TRUE(error.userMessage().contains(QStringLiteral("host:abc")));
    }
}

TEST_F(WebShopTest, MenuCategoriesAreTheShownOnesByGroupNumber)
{
    // Rows are inserted out of order and one is hidden with 'n'. The expected result is 9, 20,
    // 100, which is numeric order; as text, 100 would come before 20 and 9.
    shopAdmin().exec(QStringLiteral(
        "INSERT INTO produktkategorier (gr_id, katnavn, vis_menu, under_gr) VALUES "
        "(20, 'Telte', 'j', 0), (9, 'Borde', 'j', 0), (15, 'Skjult', 'n', 0), (100, 'Ærø-stole', 'j', 0)"));
    auto shop = openWebShop(setup_);
    const QList<WebCategory> categories = menuCategories(*shop);
    ASSERT_EQ(categories.size(), 3);
    EXPECT_EQ(categories[0].gr_id, QStringLiteral("9"));
    EXPECT_EQ(categories[0].katnavn, QStringLiteral("Borde"));
    EXPECT_EQ(categories[1].gr_id, QStringLiteral("20"));
    EXPECT_EQ(categories[2].katnavn, QStringLiteral("Ærø-stole"));
    for (const WebCategory& c : categories) {
        EXPECT_EQ(c.vis_menu, QStringLiteral("j"));
        EXPECT_GT(c.id, 0);
    }
}

TEST_F(WebShopTest, WaitingWebOrdersWithAndWithoutThePostCodeRange)
{
    addOrder(1, QStringLiteral("4000"), QStringLiteral("n"), QStringLiteral("n")); // at the range's start
    addOrder(2, QStringLiteral("4999"), QStringLiteral("n"), QStringLiteral("n")); // at its end
    addOrder(3, QStringLiteral("5000"), QStringLiteral("n"), QStringLiteral("n")); // outside
    addOrder(4, QStringLiteral("4500"), QStringLiteral("j"), QStringLiteral("n")); // taken over
    addOrder(5, QStringLiteral("4500"), QStringLiteral("n"), QStringLiteral("j")); // removed
    addOrder(6, QString(), QStringLiteral("n"), QStringLiteral("n"));              // no delivery post code
    addOrder(7, QStringLiteral("45"), QStringLiteral("n"), QStringLiteral("n"));   // compared as text: inside

    auto shop = openWebShop(setup_);

    // With the range off, only overfort 'j' (order 4) and slettet 'j' (order 5) exclude an order,
    // so 1, 2, 3, 6 and 7 remain.
    EXPECT_EQ(numbers(waitingWebOrders(*shop, webOrderFilter(setup_))), (QList<qint64>{1, 2, 3, 6, 7}));

    // None of these values turns the range on, not even "1" with a trailing space.
    for (const char* other : {"", "0", "j", "1 "}) {
        setup_.setValue(QStringLiteral("nywebshop"), QString::fromLatin1(other));
        EXPECT_FALSE(webOrderFilter(setup_).postCodeRange) << other;
    }

    setup_.setValue(QStringLiteral("nywebshop"), QStringLiteral("1"));
    // With the range on, 3 (5000) and 6 (no post code) drop out. Order 7 stays because, as text,
    // "4000" <= "45" <= "4999".
    EXPECT_EQ(numbers(waitingWebOrders(*shop, webOrderFilter(setup_))), (QList<qint64>{1, 2, 7}));

    // The range is a bound value, never SQL.
    setup_.setValue(QStringLiteral("til_postnr"), QStringLiteral("4999' OR '1'='1"));
    // As text, "4999' OR '1'='1" sorts just after "4999", so the same three orders remain.
    EXPECT_EQ(numbers(waitingWebOrders(*shop, webOrderFilter(setup_))), (QList<qint64>{1, 2, 7}));
}

TEST_F(WebShopTest, WebOrderColumnsAreRead)
{
    // Order 42 is inside the range and neither transferred nor deleted, so it is the only waiting
    // order.
    addOrder(42, QStringLiteral("4300"), QStringLiteral("n"), QStringLiteral("n"));
    auto shop = openWebShop(setup_);
    const QList<WebOrder> orders = waitingWebOrders(*shop, webOrderFilter(setup_));
    ASSERT_EQ(orders.size(), 1);
    const WebOrder& o = orders.front();
    EXPECT_EQ(o.ordrenr, 42);
    EXPECT_EQ(o.tlf, QStringLiteral("20120042"));
    EXPECT_EQ(o.navn, QStringLiteral("Kunde 42 på Ærø"));
    EXPECT_EQ(o.postnr_lev, QStringLiteral("4300"));
    // The stored whole number is read back as a UTC date-time, 42 seconds past the same base used
    // for every order.
    EXPECT_EQ(o.dato, QDateTime(QDate(2026, 1, 1), QTime(0, 0, 42), QTimeZone::utc()));
    EXPECT_EQ(o.brugsdato, QDate(2026, 6, 20));
    // addOrder never sets levdato, so it reads back as an invalid date.
    EXPECT_FALSE(o.levdato.isValid());
    EXPECT_DOUBLE_EQ(o.samletpris, 1234.5);
    EXPECT_EQ(o.levering, QStringLiteral("j"));
    EXPECT_EQ(o.godkendt, QStringLiteral("j"));
}

// Every column the program uses in the shop's tables, with the value form it
// relies on: t text, i whole number, d decimal, D date.
TEST(WebShopSchema, EveryTableHasEveryColumnTheProgramUses)
{
    // Each entry names a table and a space-separated list of "column:form" pairs.
    struct TableColumns {
        const char* table;
        const char* columns;
    };
    const TableColumns tables[] = {
        {"ordre",
         "ordrenr:i tlf:t navn:t att:t adresse:t postnr:t city:t email:t ean:t rekvisition:t "
         "tlf_lev:t navn_lev:t adresse_lev:t postnr_lev:t city_lev:t levering:t dato:i "
         "brugsdato:D levdato:D returdato:D samletpris:d besked:t godkendt:t overfort:t slettet:t"},
        {"bestilt",
         "ID:i ordrenr:i linienr:i varenr:t varenavn:t stk:i varepris:d varetype:i gruppe:t "
         "kundeid:t tilbud:t"},
        {"produkter",
         "varenr:t varenavn:t korttekst:t varebeskrivelse:t pris:d gruppe:t kat:t subkat1:t "
         "subkat2:t subkat3:t subkat4:t bonus_id:i billede:t gram:d lager:i skaf:t enhed:t "
         "stort_billede:t vis_vare:t refnr1:t sortnr:i"},
        {"produktkategorier",
         "ID:i gr_id:i katnavn:t gruppe_tekst:t vis_menu:t under_gr:i under_gr2:i menubillede:t "
         "sortnr:i"},
        {"setup_shoppen",
         "menu6:t nyheder:t forside_tekst:t omos:t betingelser:t ordretekst:t ordreb_bund:t "
         "godkendt_tekst:t bundtekst:t mail_Subject:t paging:i vis_lev_tid:t vare_levering:t "
         "lev_tid:t master_rabat:t bonus_id:i"},
    };
    // Maps information_schema data types to forms: varchar, char and text types end in char or
    // text, tinyint and bigint end in int. An unknown type becomes "?" plus the type, so a failed
    // comparison shows what the schema actually has.
    const auto formOf = [](const QString& type) {
        if (type.endsWith(QLatin1String("char")) || type.endsWith(QLatin1String("text")))
            return QStringLiteral("t");
        if (type.endsWith(QLatin1String("int")))
            return QStringLiteral("i");
        if (type == QLatin1String("decimal") || type == QLatin1String("double"))
            return QStringLiteral("d");
        if (type == QLatin1String("date"))
            return QStringLiteral("D");
        return QStringLiteral("?") + type;
    };

    TestDatabase shop(TestDatabase::Schema::WebShop);
    QMap<QString, QString> types;
    // Every column of the current database, keyed as "table.column" and lowercased on both sides,
    // so a column such as mail_Subject matches whatever case the server reports.
    QSqlQuery query = shop.db().exec(QStringLiteral(
        "SELECT table_name, column_name, data_type FROM information_schema.columns "
        "WHERE table_schema = DATABASE()"));
    while (query.next())
        types.insert((query.value(0).toString() + QLatin1Char('.') + query.value(1).toString()).toLower(),
                     query.value(2).toString().toLower());

    for (const TableColumns& table : tables) {
        // SkipEmptyParts ignores doubled spaces in the lists.
        for (const QString& entry : QString::fromLatin1(table.columns).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString key = (QLatin1String(table.table) + QLatin1Char('.') + entry.section(QLatin1Char(':'), 0, 0)).toLower();
            // ASSERT stops at the first missing column, so its form is never compared against an
            // empty type.
            ASSERT_TRUE(types.contains(key)) << "missing column " << key.toStdString();
            EXPECT_EQ(formOf(types.value(key)), entry.section(QLatin1Char(':'), 1, 1))
                << key.toStdString() << " is " << types.value(key).toStdString();
        }
    }
    // One row of shop settings.
    EXPECT_EQ(shop.db().scalar(QStringLiteral("SELECT COUNT(*) FROM setup_shoppen")).toInt(), 1);
}

} // namespace
