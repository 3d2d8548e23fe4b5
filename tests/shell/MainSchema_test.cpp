/*
 * Checks the freshly set-up test database against what the program uses. It covers every listed
 * table and column with the right kind of data type, the forecast day columns, engine and
 * collation, leading index columns, pick-number widths and the single starting row of setup.
 * dataTypes reads information_schema into a map keyed by lower-case table and column. formOf
 * reduces each SQL type to the one-letter forms used in mainTables. Each test reads only the
 * schema, so the tests do not depend on one another.
 */
#include "support/TestDatabase.h"

#include <QMap>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <iterator>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// What sql/main.sql must hold: every table the program reads and writes, with
// every column it uses, each in the value form the program relies on. A
// column missing here would have to be added by an ALTER at every customer's
// database later.
//
// Forms: t text, i whole number, d decimal, D date, T date-time, h time,
// * any type (the planning calendar's own storage).
struct TableColumns {
    // The name is matched in any letter case, since keys are lower-cased before comparing.
    const char* table;
    // Each entry splits at its ':' into column and form. A form of '*' checks only that the column
    // exists.
    const char* columns; // "name:form" separated by blanks
};

// Only presence and form are checked, so columns in the database that are not listed here pass.
// akivmain keeps its date-like columns other than dato as text.
const TableColumns mainTables[] = {
    {"setup",
     "navn:t email:t ordrenr:i faknr:i kreditnr:i bilagsnr:i returdage:i fakmonth:t bt:i ebt:i "
     "pbt:i forcast:T autovask:i opvask:t exmoms:t printlok:t useplasnr:t afdeling:i "
     "defafdeling:i afhent:t levcus:t gpsadr:t gpskm:t shopserver:t shopnavn:t shoppass:t "
     "shopdb:t ftpnavn:t ftppass:t ftpserver:t billedsti:t fra_postnr:t til_postnr:t "
     "nywebshop:t ordud:i fakud:i folud:i tilud:i kredud:i email_ord:t email_fak:t email_til:t "
     "email_kre:t email_ord_em:t email_fak_em:t email_til_em:t email_kre_em:t ordreanled:t "
     "fakanled:t tilbudanled:t kredanled:t email_fol:t email_fol_em:t folanled:i hidevnr:t "
     "hidefod:t folge2:t pak2:t"},
    {"msetup", "ID:i pcid:t hoj:t bred:t fullsc:i"},
    {"mainordre",
     "ID:i ordrenr:t status:t weborder:t custnr:t unr:i navn:t Opostnr:t Opostby:t Otlf:t "
     "Omobil:t Ofax:t Oemail:t Oadresse:t Oean:t Orek:t navn2:t co:t adresse:t postnr:t "
     "postby:t tlf:t mobil:t email:t fakmail:t att:t attmail:t atttlf:t attnr:t anledning:t "
     "afdeling:t medarb:t handellast:t handel:t Price1:t rt:t betaling:t CoverNo:t total:d "
     "dato:T UsefromDate:T UseTillDate:T DeliveryDate:T ReturnDate:T levering:t folge:t "
     "webordertekst:t pcnr:t printsti:t faknr:t fakdate:D fakaf:t kreditnr:t ver:t ikpak:t "
     "pak:t fak:t retur:i bokreturdag:t export:t art:t gruppe:t indpris:t price2:t price3:t "
     "price4:t price5:t levnr:t arb:t bidrag:t slettet:t"},
    {"ordre",
     "ID:i ordrenr:t linienr:i vnr:t vnavn:t antal:t varetype:t Price1:t Price2:t Price3:t "
     "Price4:t Price5:t rt:t norabat:t kuvert:t moms:t gruppe:t refnr1:t status:t finansnr:t "
     "varelok:t otekstshow:t ftekstshow:t dato:T custnr:t navn:t indpris:t levnr:t slettet:t "
     "export:i erstat:t UseTil:D Usefrom:D DeliveryD:D ReturnD:D UseTillDate:D UsefromDate:D "
     "DeliveryDate:D ReturnDate:D"},
    {"gemvare",
     "ID:i pcnr:t linienr:i vnr:t vnavn:t antal:t rt:t chang:t status:t price1:t price2:t "
     "price3:t price4:t price5:t varetype:t gruppe:t refnr1:t moms:t norabat:t kuvert:t "
     "ordrenr:t dato:T idid:i varelok:t finansnr:t otekstshow:t ftekstshow:t fragt:t erstat:t"},
    // The archive head: the order number, the 52 head columns the delete
    // copies (all text but the date), slettet and the upgrade's two columns.
    {"akivmain",
     "ordrenr:t navn:t navn2:t custnr:t art:t dato:T gruppe:t indpris:t price1:t price2:t "
     "price3:t price4:t price5:t levnr:t arb:t medarb:t bidrag:t pcnr:t UseTillDate:t "
     "UseFromDate:t DeliveryDate:t ReturnDate:t attmail:t atttlf:t att:t faknr:t kreditnr:t "
     "coverno:t weborder:t webordertekst:t betaling:t fakdate:t rt:t Anledning:t status:t "
     "unr:t postnr:t postby:t tlf:t mobil:t email:t fakmail:t adresse:t Oadresse:t Otlf:t "
     "Omobil:t Ofax:t Oemail:t Oean:t Orek:t attnr:t Opostnr:t Opostby:t slettet:t retur:i "
     "bokreturdag:t"},
    {"akivordre",
     "ordrenr:t vnr:t vnavn:t antal:t navn:t custnr:t gruppe:t indpris:t dato:T price1:t "
     "price2:t price3:t price4:t price5:t kuvert:t slettet:t levnr:t linienr:t varetype:t "
     "refnr1:t moms:t rt:t erstat:t"},
    {"mail",
     "ID:i dato:D tid:h modtagernavn:t navn:t pcnavn:t konto:t til:t cc:t emne:t body:t atc:t "
     "ordrenr:t faknr:t"},
    {"log", "time:T dato:T ordrenr:t tlfnr:t pc:t hvad:t"},
    {"kalender",
     "ID:i Caption:* Start:T Finish:T EventType:* GroupID:* LabelColor:* Location:* Message:* "
     "Options:* ParentID:* RecurrenceIndex:* RecurrenceInfo:* ReminderDate:* "
     "ReminderMinutesBeforeStart:* ReminderResourcesData:* ResourceID:* State:* ActualStart:* "
     "ActualFinish:* TaskCompleteField:* TaskIndexField:* TaskLinksField:* TaskStatusField:* "
     "Comments:*"},
    {"Timer", "num:* dato:D"},
    {"vare",
     "ID:i vnr:t vnavn:t antal:i gruppe:t varetype:i price1:t price2:t price3:t price4:t "
     "price5:t indpris:t erstat:t moms:t norabat:t refnr1:t levnr:t levvarenr:t varelok:t "
     "plasnr:i fragt:t ren:t skaf:t webantal:t webkat:t webvis:t foto:t stort_billede:t "
     "picnavn:t forhandlerlink:t ordretekst:t folgetekst:t otekstshow:t ftekstshow:t tekst:t "
     "finansnr:t vaegt:t unit:t kdato:D lager_optalt:D slettet:t addgroup1:t addgroup2:t "
     "addgroup3:t addgroup4:t addgroup5:t webkat1:t webkat2:t webkat3:t webkat4:t webkat5:t"},
    {"gruppe", "ID:i nr:t navn:t plasnr:i"},
    {"pakkegruppe",
     "ID:i nr:t navn:t vgruppe:t varetype:t slettet:t price1:t price2:t price3:t price4:t "
     "price5:t moms:t tekst:t finans:t erstat:t norabat:t ordretekst:t folgetekst:t "
     "otekstshow:t ftekstshow:t varelok:t finansnr:t"},
    {"pakkevare",
     "gruppe:t nr:t navn:t pris:t antal:t moms:t total:t varetype:t slettet:t varelok:t "
     "finansnr:t fragt:t"},
    {"cust",
     "id:i custnr:t cvr:t ktype:t kat:t navn:t co:t adresse:t postnr:t postby:t tlf:t mobil:t "
     "fax:t email:t fakmail:t ean:t attnr:t rt:t procent:i Price1:t betaling:t unr:i info:t "
     "export:t"},
    {"att", "ID:i custnr:t navn:t email:t tlf:t"},
    {"lev", "ID:i levnr:t navn:t co:t Adresse:t postnr:t postby:t tlf:t fax:t mobil:t email:t"},
    {"postnr", "postnr:t Byen:t pris:d"},
    {"medarb",
     "ID:i num:t pass:t navn:t initi:t Adresse:t postnr:t postby:t tlf:t mobil:t ansat:t "
     "takeorder:t afdeling:t"},
    {"afdelinger", "ID:i afdeling:t afhent:t"},
    {"programlaas", "navn:t ejer:t indehaver:t udloeber:T"},
    {"viewvare", "nr:t navn:t"},
    {"varenrskift", "ID:i gammelnr:t vareid:i dato:T"},
    {"laasvare",
     "ID:i vare:i varenr:i varenavn:i antal:i web:i pris1:i pris2:i pris3:i pris4:i pris5:i "
     "indkpris:i erstat:i moms:i finans:i vaegt:i webg:i varetil:i varetype:i lev:i levlink:i "
     "enhed:i koeb:i optalt:i levvare:i varelok:i billed:i"},
};

// The forcast table's day columns a1 ... a365 are checked on their own.

QString formOf(const QString& dataType)
{
    // Both double and decimal count as 'd', and the six text types count as 't'. A type outside
    // the map comes back as '?' plus its name, and a missing column comes back as '?' alone, so
    // neither equals a form. The failure message then shows the raw type; "float" gives "?float".
    static const QMap<QString, QString> forms{
        {QStringLiteral("varchar"), QStringLiteral("t")}, {QStringLiteral("char"), QStringLiteral("t")},
        {QStringLiteral("text"), QStringLiteral("t")},    {QStringLiteral("tinytext"), QStringLiteral("t")},
        {QStringLiteral("mediumtext"), QStringLiteral("t")}, {QStringLiteral("longtext"), QStringLiteral("t")},
        {QStringLiteral("int"), QStringLiteral("i")},     {QStringLiteral("bigint"), QStringLiteral("i")},
        {QStringLiteral("smallint"), QStringLiteral("i")}, {QStringLiteral("tinyint"), QStringLiteral("i")},
        {QStringLiteral("mediumint"), QStringLiteral("i")}, {QStringLiteral("double"), QStringLiteral("d")},
        {QStringLiteral("decimal"), QStringLiteral("d")}, {QStringLiteral("date"), QStringLiteral("D")},
        {QStringLiteral("datetime"), QStringLiteral("T")}, {QStringLiteral("time"), QStringLiteral("h")},
    };
    return forms.value(dataType, QStringLiteral("?") + dataType);
}

// Adds a schema reader to DatabaseTest, which supplies db().
class MainSchema : public DatabaseTest {
protected:
    // The data type of every column, keyed "table.column" in lower case.
    QMap<QString, QString> dataTypes()
    {
        QMap<QString, QString> types;
        QSqlQuery query = db().exec(QStringLiteral(
            "SELECT table_name, column_name, data_type FROM information_schema.columns "
            "WHERE table_schema = DATABASE()"));
        // Keys are lower-cased so "Price1" in mainTables and "price1" in the database meet. The
        // type is lower-cased to match the keys of formOf.
        while (query.next())
            types.insert((query.value(0).toString() + QLatin1Char('.') + query.value(1).toString()).toLower(),
                         query.value(2).toString().toLower());
        return types;
    }
};

TEST_F(MainSchema, EveryTableHasEveryColumnTheProgramUsesInItsValueForm)
{
    const QMap<QString, QString> types = dataTypes();
    for (const TableColumns& table : mainTables) {
        // Blanks separate entries, and SkipEmptyParts drops the empty pieces that runs of blanks
        // would give.
        for (const QString& entry : QString::fromLatin1(table.columns).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString column = entry.section(QLatin1Char(':'), 0, 0);
            const QString form = entry.section(QLatin1Char(':'), 1, 1);
            const QString key = (QLatin1String(table.table) + QLatin1Char('.') + column).toLower();
            // ASSERT ends the test at the first missing column, so later tables are not checked
            // until that column is added.
            ASSERT_TRUE(types.contains(key)) << "missing column " << key.toStdString();
            if (form != QLatin1String("*")) {
                EXPECT_EQ(formOf(types.value(key)), form) << key.toStdString() << " is " << types.value(key).toStdString();
            }
        }
    }
}

TEST_F(MainSchema, ForecastHasADecimalColumnForEachOf365Days)
{
    const QMap<QString, QString> types = dataTypes();
    // Besides vnr and id, every day from a1 to a365 must be decimal. The absent a0 and a366 show
    // the range has no extra day at either end.
    EXPECT_EQ(formOf(types.value(QStringLiteral("forcast.vnr"))), QStringLiteral("t"));
    EXPECT_EQ(formOf(types.value(QStringLiteral("forcast.id"))), QStringLiteral("i"));
    for (int day = 1; day <= 365; ++day)
        EXPECT_EQ(formOf(types.value(QStringLiteral("forcast.a%1").arg(day))), QStringLiteral("d")) << day;
    EXPECT_FALSE(types.contains(QStringLiteral("forcast.a0")));
    EXPECT_FALSE(types.contains(QStringLiteral("forcast.a366")));
}

TEST_F(MainSchema, EveryTableIsTransactionalWithTheDanishCollation)
{
    QSqlQuery query = db().exec(QStringLiteral(
        "SELECT table_name, engine, table_collation FROM information_schema.tables "
        "WHERE table_schema = DATABASE()"));
    int tables = 0;
    // Every table in the schema is checked, including tables that are not in mainTables.
    while (query.next()) {
        ++tables;
        const std::string name = query.value(0).toString().toStdString();
        EXPECT_EQ(query.value(1).toString(), QStringLiteral("InnoDB")) << name;
        EXPECT_EQ(query.value(2).toString(), QStringLiteral("utf8mb4_swedish_ci")) << name;
    }
    // mainTables lists 25 tables and forcast is checked apart from them, so at least 26 tables
    // must exist.
    EXPECT_GE(tables, int(std::size(mainTables)) + 1);
}

TEST_F(MainSchema, ScreensFindTheirRowsThroughIndexes)
{
    // table, the columns an index starts with
    const QStringList wanted{
        QStringLiteral("forcast:vnr"),     QStringLiteral("vare:vnr"),
        QStringLiteral("vare:gruppe"),     QStringLiteral("gruppe:nr"),
        QStringLiteral("pakkegruppe:vgruppe"), QStringLiteral("pakkevare:gruppe"),
        QStringLiteral("cust:custnr"),     QStringLiteral("cust:navn"),
        QStringLiteral("att:custnr"),      QStringLiteral("postnr:postnr"),
        QStringLiteral("mainordre:ordrenr"), QStringLiteral("mainordre:custnr"),
        QStringLiteral("mainordre:status,ReturnDate"), QStringLiteral("mainordre:DeliveryDate"),
        QStringLiteral("ordre:ordrenr"),   QStringLiteral("ordre:vnr"),
        QStringLiteral("gemvare:pcnr"),    QStringLiteral("msetup:pcid"),
    };
    // The leading columns of every index, "table:col1,col2,...", in lower case.
    QStringList indexes;
    // Groups the rows of information_schema.statistics by index and joins each index's columns in
    // index order, giving for example "mainordre:status,returndate" once lower-cased.
    QSqlQuery query = db().exec(QStringLiteral(
        "SELECT table_name, GROUP_CONCAT(column_name ORDER BY seq_in_index SEPARATOR ',') "
        "FROM information_schema.statistics WHERE table_schema = DATABASE() "
        "GROUP BY table_name, index_name"));
    while (query.next())
        indexes.append((query.value(0).toString() + QLatin1Char(':') + query.value(1).toString()).toLower());
    for (const QString& want : wanted) {
        const QString prefix = want.toLower();
        const bool found = std::any_of(indexes.cbegin(), indexes.cend(), [&](const QString& index) {
            // A wanted prefix matches an index with exactly those leading columns, or one that
            // goes on after a comma. The comma keeps "ordre:vnr" from matching an index on a
            // column named "vnrx".
            return index == prefix || index.startsWith(prefix + QLatin1Char(','));
        });
        EXPECT_TRUE(found) << want.toStdString();
    }
    // One settings row per workstation.
    EXPECT_EQ(db().scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = DATABASE() "
                  "AND table_name = 'msetup' AND column_name = 'pcid' AND non_unique = 0")).toInt(),
              1);
}

TEST_F(MainSchema, LineTablesHoldTheLongestPickNumberOfAPackage)
{
    // Reads the declared length of a character column. A missing column, or one that is not text,
    // reads as 0 through toInt.
    auto width = [&](const char* table, const char* column) {
        return db().scalar(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                          "WHERE table_schema = DATABASE() AND table_name = ? AND column_name = ?"),
                           {QLatin1String(table), QLatin1String(column)})
            .toInt();
    };
    // The package's group, "-P*", the package's number and "-a", each as long
    // as its column allows.
    const int groupWidth = width("pakkegruppe", "vgruppe");
    const int numberWidth = width("pakkegruppe", "nr");
    // Both widths must be positive, so a missing or non-text column stops the test before the
    // number is built.
    ASSERT_GT(groupWidth, 0);
    ASSERT_GT(numberWidth, 0);
    // Builds the longest pick number: the group at full width, "-P*", the package number at full
    // width ending in 'Ø', and "-a". Widths 10 and 20 give 10 + 3 + 20 + 2 = 35 characters. The
    // 'Ø' also checks that a non-ASCII letter is stored and read back unchanged.
    const QString pickNumber = QString(groupWidth, QLatin1Char('G')) + QStringLiteral("-P*")
        + QString(numberWidth - 1, QLatin1Char('9')) + QStringLiteral("Ø-a");

    for (const char* table : {"ordre", "gemvare", "akivordre"}) {
        // Each line table must declare vnr at exactly 100 characters.
        EXPECT_EQ(width(table, "vnr"), 100) << table;
        // The select reads back whichever row comes first, so the check relies on each line table
        // being empty before this insert.
        db().exec(QStringLiteral("INSERT INTO `%1` (vnr) VALUES (?)").arg(QLatin1String(table)), {pickNumber});
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT vnr FROM `%1`").arg(QLatin1String(table))).toString(), pickNumber)
            << table;
    }
}

TEST_F(MainSchema, StartsWithOneSettingsRowToWorkWith)
{
    // Exactly one settings row must exist, because the checks below read only the first row.
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM setup")).toInt(), 1);
    QSqlQuery row = db().exec(QStringLiteral(
        "SELECT ordrenr, faknr, kreditnr, bilagsnr, bt, autovask, ordud, fakud, folud, tilud, "
        "kredud, forcast, shopserver, shopnavn, shoppass, shopdb FROM setup"));
    ASSERT_TRUE(row.next());
    // Order numbers go on from 1000 (the last one used); invoices, credit
    // notes and vouchers start at 1 (the next to use).
    EXPECT_EQ(row.value(0).toInt(), 1000);
    EXPECT_EQ(row.value(1).toInt(), 1);
    EXPECT_EQ(row.value(2).toInt(), 1);
    EXPECT_EQ(row.value(3).toInt(), 1);
    // Payment term 0, no washing lines, one copy of every document.
    EXPECT_EQ(row.value(4).toInt(), 0);
    EXPECT_EQ(row.value(5).toInt(), 0);
    // Columns 6 to 10 are ordud, fakud, folud, tilud and kredud, in the order of the SELECT.
    for (int copies = 6; copies <= 10; ++copies)
        EXPECT_EQ(row.value(copies).toInt(), 1) << copies;
    // No forecast yet: the first start offers to build it.
    EXPECT_TRUE(row.value(11).isNull());
    // The local web shop of the private server.
    EXPECT_EQ(row.value(12).toString(), QStringLiteral("127.0.0.1:3307"));
    EXPECT_EQ(row.value(13).toString(), QStringLiteral("kvix"));
    EXPECT_EQ(row.value(14).toString(), QStringLiteral("wube"));
    EXPECT_EQ(row.value(15).toString(), QStringLiteral("vardolin_webshop"));
}

} // namespace
