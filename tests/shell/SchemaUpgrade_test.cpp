/*
 * Tests the start-up schema upgrade: the log it builds and saves, the column and table probes, how
 * it adds missing columns, tables, a unique key and indexes, and how it behaves on a failure, on
 * an unwritable folder, with two workstations at once and while another holds its lock. Most tests
 * first change the test database with removeUpgradeColumns or plain ALTER and DROP statements,
 * then call runSchemaUpgrade through the fixture's run and compare the returned log with
 * expectedUpToDateLog, errorBlock or single expected lines. upgradeColumns lists each ensured
 * column with its type, and columnTypes and indexColumns read the schema back from
 * information_schema. Many tests end by running again and expecting the up-to-date log, so a
 * second start must find nothing left to do.
 */
#include "shell/SchemaUpgrade.h"

#include "shell/Lease.h"
#include "shell/TextFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <latch>
#include <thread>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// The whole log of a run on a database that has every column and table.
const char* const upToDateLog = R"LOG(
Opdatere fra version  til version 2.0.62.9
    "setup.folanled"  Var Oprettet
    "setup.email_fol"  Var Oprettet
    "setup.email_fol_em"  Var Oprettet
    

Opdatere fra version 2.0.62.9 til version 2.0.64.10
    "cust.export"  Var Oprettet
    

Opdatere fra version 2.0.64.10 til version 2.1.0.19
    "setup.returdage"  Var Oprettet
    "setup.shopserver"  Var Oprettet
    "mainordre.printsti"  Var Oprettet
    

Opdatere fra version 2.1.0.19 til version 2.1.13.xxxx
    "setup.bt"  Var Oprettet
    "setup.ftpnavn"  Var Oprettet
    "setup.ftppass"  Var Oprettet
    "setup.ftpserver"  Var Oprettet
    

Opdatere fra version 2.1.13.xxxx til version 2.1.15.xxx
    "vare.kdato"  Var Oprettet
    "setup.exmoms"  Var Oprettet
    

Opdatere fra version 2.1.15.xxx til version 2.2.6.xxxx
    
    -*******************************-
    Opretter Mail Tabel
    -*******************************-
    Mail tabel var oprettet
    "mail.modtagernavn"  Var Oprettet
    "mail.ordrenr"  Var Oprettet
    "mail.faknr"  Var Oprettet
    

Opdatere fra version 2.2.6.xxxx til version 2.3.3.xxxx
    "setup.levcus"  Var Oprettet
    "setup.hidevnr"  Var Oprettet
    "setup.hidefod"  Var Oprettet
    

Opdatere fra version 2.3.3.xxxx til version 2.8.3.xxxx
    "vare.stort_billede"  Var Oprettet
    "vare.lager_optalt"  Var Oprettet
    "setup.fra_postnr"  Var Oprettet
    "setup.til_postnr"  Var Oprettet
    "setup.nywebshop"  Var Oprettet
    

Opdatere fra version 2.8.3.xxxx til version 2.9.2.xxxx
    "setup.fakmonth"  Var Oprettet
    "ordre.varelok"  Var Oprettet
    "gemvare.varelok"  Var Oprettet
    

Opdatere fra version 2.9.2.xxxx til version 2.9.4.xxxx
    "setup.printlok"  Var Oprettet
    

Opdatere fra version 2.9.4.xxxx til version 2.9.5.xxxx
    "ordre.export"  Var Oprettet
    "setup.bilagsnr"  Var Oprettet
    

Opdatere fra version 2.9.5.xxxx til version 2.9.8.xxxx
    "pakkegruppe.varelok"  Var Oprettet
    "pakkevare.varelok"  Var Oprettet
    "pakkegruppe.finansnr"  Var Oprettet
    "pakkevare.finansnr"  Var Oprettet
    

Opdatere fra version 2.9.8.xxxx til version 2.10.1.xxxx
    "setup.autovask"  Var Oprettet
    "mainordre.retur"  Var Oprettet
    "akivmain.retur"  Var Oprettet
    

Opdatere fra version 2.10.1.xxxx til version 2.11.3.xxxx
    "mainordre.ver"  Var Oprettet
    "setup.opvask"  Var Oprettet
    

Opdatere fra version 2.11.3.xxxx til version 2.12.10.xxxx
    "pakkevare.fragt"  Var Oprettet
    "gemvare.fragt"  Var Oprettet
    "vare.fragt"  Var Oprettet
    

Opdatere fra version 2.12.10.xxxx til version 2.13.1.xxxx
    "mainordre.bokreturdag"  Var Oprettet
    "akivmain.bokreturdag"  Var Oprettet
    "vare.plasnr"  Var Oprettet
    "gruppe.plasnr"  Var Oprettet
    "ordre.erstat"  Var Oprettet
    "akivordre.erstat"  Var Oprettet
    "gemvare.erstat"  Var Oprettet
    "vare.addgroup1"  Var Oprettet
    "vare.addgroup2"  Var Oprettet
    "vare.addgroup3"  Var Oprettet
    "vare.addgroup4"  Var Oprettet
    "vare.addgroup5"  Var Oprettet
    "vare.webkat1"  Var Oprettet
    "vare.webkat2"  Var Oprettet
    "vare.webkat3"  Var Oprettet
    "vare.webkat4"  Var Oprettet
    "vare.webkat5"  Var Oprettet
    "vare.ren"  Var Oprettet
    "setup.gpsadr"  Var Oprettet
    "setup.gpskm"  Var Oprettet
    "setup.useplasnr"  Var Oprettet
    "cust.info"  Var Oprettet
    "mainordre.total"  Var Oprettet
    
    -*******************************-
    -  Opretter laas vare Tabel
    -*******************************-
    - laas vare tabel var oprettet
    

Opdatere fra version 2.13.1.xxxx til version 2.14.4.xxxx
    "setup.gpsadr"  Var Oprettet
    

Opdatere fra version 2.14.4.xxxx til version 2.18.1.xxxx
    "setup.afdeling"  Var Oprettet
    "mainordre.afdeling"  Var Oprettet
    "setup.defafdeling"  Var Oprettet
    
    -*******************************-
    -  Opretter Afdelinger Tabel
    -*******************************-
    - Afdelinger tabel var oprettet
    

Opdatere fra version 2.18.2.xxxx til version 2.19.1.xxxx
    "cust.ktype"  Var Oprettet
    "cust.kat"  Var Oprettet
    "cust.cvr"  Var Oprettet
    "mainordre.fakaf"  Var Oprettet
    

Opdatere fra version 2.19.1.xxxx til version 2.19.1.xxxx
    "mainordre.handellast"  Var Oprettet
    "mainordre.ikpak"  Var Oprettet
    "mainordre.pak"  Var Oprettet
    "mainordre.fak"  Var Oprettet
    

Opdatere fra version 2.19.1.xxxx til version 2.19.15.xxxx
    "setup.folge2"  Var Oprettet
    "setup.pak2"  Var Oprettet
    

Opdatere fra version 2.19.15.xxxx til version 2.19.16.xxxx
    "ordre.UseTillDate"  Var Oprettet
    "ordre.UsefromDate"  Var Oprettet
    "ordre.DeliveryDate"  Var Oprettet
    "ordre.ReturnDate"  Var Oprettet
    "ordre.UseTil"  Var Oprettet
    "ordre.Usefrom"  Var Oprettet
    "ordre.DeliveryD"  Var Oprettet
    "ordre.ReturnD"  Var Oprettet
    "mainordre.ordrenr"  Unik nøgle findes
    "mainordre (custnr)"  Indeks findes
    "mainordre (status, ReturnDate)"  Indeks findes
    "mainordre (status, dato)"  Indeks findes
    "mainordre (status, fakdate)"  Indeks findes
    "mainordre (DeliveryDate)"  Indeks findes
    "ordre (ordrenr, linienr)"  Indeks findes
    "ordre (vnr)"  Indeks findes
    
    -*******************************-
    -  Opretter programlås Tabel
    -*******************************-
    - programlås tabel var oprettet
    
    -*******************************-
    -  Opretter varenummerskift Tabel
    -*******************************-
    - varenummerskift tabel var oprettet
    
    ------------------------------
    Programmet er opdateret til 2.19.16.xxxx
    -*******************************-
    Opdateringen er vellykket.
    
    Den nye version af
    Vardolin 2.19 kan nu bruges
    -*******************************-
    )LOG";

// The closing lines a run appends when any step failed; tests compare the log's tail with it line
// by line, so the four-space indents and the blank lines count.
const QStringList errorBlock{
    QStringLiteral("    "),
    QStringLiteral("    -*******************************-"),
    QStringLiteral("    Der opstod fejl under opdateringen."),
    QStringLiteral("    "),
    QStringLiteral("    Programmet vil ikke kunne bruges"),
    QStringLiteral("    før opdateringen er foretaget !"),
    QStringLiteral("    "),
    QStringLiteral("    Tag kontakt til Quellmark for at"),
    QStringLiteral("    få problemet udbedret."),
    QStringLiteral("    -*******************************-"),
    QStringLiteral("    "),
};

// Plain C strings let the list be a constant array; they are wrapped in QLatin1String where used,
// which holds because every name here is ASCII.
struct UpgradeColumn {
    const char* table;
    const char* column;
    const char* type; // as information_schema reports it
};

// Every column the upgrade ensures, with the type it must have.
const UpgradeColumn upgradeColumns[] = {
    {"setup", "folanled", "int(1)"}, {"setup", "email_fol", "varchar(250)"},
    {"setup", "email_fol_em", "varchar(250)"}, {"cust", "export", "varchar(1)"},
    {"setup", "returdage", "int(4)"}, {"setup", "shopserver", "varchar(250)"},
    {"mainordre", "printsti", "varchar(200)"}, {"setup", "bt", "int(4)"},
    {"setup", "ftpnavn", "varchar(200)"}, {"setup", "ftppass", "varchar(200)"},
    {"setup", "ftpserver", "varchar(200)"}, {"vare", "kdato", "date"},
    {"setup", "exmoms", "varchar(1)"}, {"mail", "modtagernavn", "varchar(250)"},
    {"mail", "ordrenr", "varchar(25)"}, {"mail", "faknr", "varchar(25)"},
    {"setup", "levcus", "varchar(50)"}, {"setup", "hidevnr", "varchar(1)"},
    {"setup", "hidefod", "varchar(1)"}, {"vare", "stort_billede", "varchar(50)"},
    {"vare", "lager_optalt", "date"}, {"setup", "fra_postnr", "varchar(10)"},
    {"setup", "til_postnr", "varchar(10)"}, {"setup", "nywebshop", "varchar(3)"},
    {"setup", "fakmonth", "varchar(3)"}, {"ordre", "varelok", "varchar(200)"},
    {"gemvare", "varelok", "varchar(200)"}, {"setup", "printlok", "varchar(3)"},
    {"ordre", "export", "int(2)"}, {"setup", "bilagsnr", "int(9)"},
    {"pakkegruppe", "varelok", "varchar(200)"}, {"pakkevare", "varelok", "varchar(200)"},
    {"pakkegruppe", "finansnr", "varchar(200)"}, {"pakkevare", "finansnr", "varchar(200)"},
    {"setup", "autovask", "int(2)"}, {"mainordre", "retur", "int(2)"},
    {"akivmain", "retur", "int(2)"}, {"mainordre", "ver", "varchar(29)"},
    {"setup", "opvask", "varchar(30)"}, {"pakkevare", "fragt", "varchar(29)"},
    {"gemvare", "fragt", "varchar(29)"}, {"vare", "fragt", "varchar(29)"},
    {"mainordre", "bokreturdag", "varchar(2)"}, {"akivmain", "bokreturdag", "varchar(2)"},
    {"vare", "plasnr", "int(3)"}, {"gruppe", "plasnr", "int(3)"},
    {"ordre", "erstat", "varchar(2)"}, {"akivordre", "erstat", "varchar(2)"},
    {"gemvare", "erstat", "varchar(2)"}, {"vare", "addgroup1", "varchar(15)"},
    {"vare", "addgroup2", "varchar(15)"}, {"vare", "addgroup3", "varchar(15)"},
    {"vare", "addgroup4", "varchar(15)"}, {"vare", "addgroup5", "varchar(15)"},
    {"vare", "webkat1", "varchar(15)"}, {"vare", "webkat2", "varchar(15)"},
    {"vare", "webkat3", "varchar(15)"}, {"vare", "webkat4", "varchar(15)"},
    {"vare", "webkat5", "varchar(15)"}, {"vare", "ren", "varchar(15)"},
    {"setup", "gpsadr", "varchar(250)"}, {"setup", "gpskm", "varchar(10)"},
    {"setup", "useplasnr", "varchar(2)"}, {"cust", "info", "text"},
    // Money is double precision, not the single-precision float of old.
    {"mainordre", "total", "double"},
    {"setup", "afdeling", "int(1)"}, {"mainordre", "afdeling", "varchar(200)"},
    {"setup", "defafdeling", "int(1)"}, {"cust", "ktype", "varchar(20)"},
    {"cust", "kat", "varchar(20)"}, {"cust", "cvr", "varchar(20)"},
    {"mainordre", "fakaf", "varchar(20)"}, {"mainordre", "handellast", "varchar(20)"},
    {"mainordre", "ikpak", "varchar(1)"}, {"mainordre", "pak", "varchar(1)"},
    {"mainordre", "fak", "varchar(1)"}, {"setup", "folge2", "varchar(200)"},
    {"setup", "pak2", "varchar(200)"}, {"ordre", "UseTillDate", "date"},
    {"ordre", "UsefromDate", "date"}, {"ordre", "DeliveryDate", "date"},
    {"ordre", "ReturnDate", "date"}, {"ordre", "UseTil", "date"}, {"ordre", "Usefrom", "date"},
    {"ordre", "DeliveryD", "date"}, {"ordre", "ReturnD", "date"},
};

QStringList expectedUpToDateLog()
{
    // Splitting on newlines gives an empty first line, from the break right after the raw-string
    // opener, and a last line of four spaces, from the indent before its closer, so the expected
    // log starts and ends with those.
    return QString::fromUtf8(upToDateLog).split(QLatin1Char('\n'));
}

// The types of the database's columns, keyed "table.column" in lower case.
QMap<QString, QString> columnTypes(Database& db)
{
    // Keys and types are lowercased so comparisons do not depend on how the server cases names:
    // ordre.UseTillDate is looked up as ordre.usetilldate.
    QMap<QString, QString> types;
    // DATABASE() limits the rows to this connection's schema, so other databases on the same
    // server do not mix in.
    QSqlQuery query = db.exec(QStringLiteral(
        "SELECT table_name, column_name, column_type FROM information_schema.columns "
        "WHERE table_schema = DATABASE()"));
    while (query.next())
        types.insert((query.value(0).toString() + QLatin1Char('.') + query.value(1).toString()).toLower(),
                     query.value(2).toString().toLower());
    return types;
}

// Takes the database back to before the upgrade: its five tables and every
// column it adds are gone.
void removeUpgradeColumns(Database& db)
{
    // The mail table goes whole here, which is why its columns are skipped when the drops are
    // gathered below.
    for (const char* table : {"mail", "laasvare", "afdelinger", "programlaas", "varenrskift"})
        db.exec(QStringLiteral("DROP TABLE `%1`").arg(QLatin1String(table)));
    QMap<QString, QStringList> drops;
    for (const UpgradeColumn& c : upgradeColumns) {
        const QString table = QLatin1String(c.table);
        const QString drop = QStringLiteral("DROP COLUMN `%1`").arg(QLatin1String(c.column));
        // Each drop clause is kept once per table, so a single ALTER never names the same column
        // twice.
        if (table != QLatin1String("mail") && !drops[table].contains(drop))
            drops[table].append(drop);
    }
    // One ALTER per table drops all of its listed columns together; QMap walks the tables in key
    // order.
    for (auto it = drops.cbegin(); it != drops.cend(); ++it)
        db.exec(QStringLiteral("ALTER TABLE `%1` %2").arg(it.key(), it.value().join(QStringLiteral(", "))));
}

// Fills a log past its limit to check that the oldest lines go first and that later sections still
// arrive whole.
TEST(UpgradeLog, KeepsTheNewestThousandLinesOrSo)
{
    UpgradeLog log;
    log.newVersion(QStringLiteral("2.19.16.xxxx"));
    for (int i = 0; i < 1500; ++i)
        log.add(QString::number(i));

    // Before each line is added the oldest go while more than 1000 are held:
    // the list ends at 1001 lines, the newest last.
    ASSERT_EQ(log.lines().size(), 1001);
    EXPECT_EQ(log.lines().last(), QStringLiteral("    1499"));
    EXPECT_EQ(log.lines().first(), QStringLiteral("    499"));

    // A new section's header and lines still come in after the oldest went.
    log.newSection();
    log.newVersion(QStringLiteral("2.20.0.xxxx"));
    // The two leading spaces given here come out as four in the expected line, so add sets the
    // indent instead of stacking onto it.
    log.add(QStringLiteral("  Opretter \"setup.x\""));
    EXPECT_EQ(log.lines().size(), 1003);
    EXPECT_EQ(log.lines().mid(log.lines().size() - 4),
              (QStringList{QStringLiteral("    "), QString(),
                           QStringLiteral("Opdatere fra version 2.19.16.xxxx til version 2.20.0.xxxx"),
                           QStringLiteral("    Opretter \"setup.x\"")}));
}

// Gives each test its own program folder and a ScriptedPrompter, which records the dialogs a run
// would show so tests can count and read them.
class SchemaUpgrade : public DatabaseTest {
protected:
    SchemaUpgradeResult run(Database& database)
    {
        // Taking the connection as an argument lets a test run the upgrade as a restricted user or
        // on a connection with its own timeout.
        return runSchemaUpgrade(database, folder_.path(), prompter_);
    }
    SchemaUpgradeResult run() { return run(db()); }
    // The file a successful run must write its log to, inside the per-test folder.
    QString logPath() const { return folder_.filePath(QStringLiteral("Vardolin2_Update.log")); }

    // QTemporaryDir removes the folder, and any saved log in it, when the fixture is destroyed.
    QTemporaryDir folder_;
    ScriptedPrompter prompter_;
};

TEST_F(SchemaUpgrade, UpToDateDatabaseLogsEverySectionAndSavesTheLog)
{
    // On the unchanged test schema every step finds its column, table, key or index already in
    // place.
    const SchemaUpgradeResult result = run();

    EXPECT_TRUE(result.succeeded);
    const QStringList expected = expectedUpToDateLog();
    ASSERT_EQ(result.log.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(result.log[i], expected[i]) << "line " << i + 1;
    // 87 ensure steps in all; setup.gpsadr is among them twice, in two different sections.
    EXPECT_EQ(result.log.filter(QStringLiteral("Var Oprettet")).size(), 87);
    EXPECT_EQ(result.log.filter(QRegularExpression(QStringLiteral("^Opdatere fra version "))).size(), 22);

    EXPECT_TRUE(result.logSaved);
    // cleanPath keeps doubled or trailing separators from making equal paths compare unequal.
    EXPECT_EQ(QDir::cleanPath(result.logFile), QDir::cleanPath(logPath()));
    const auto saved = readTextLines(logPath());
    ASSERT_TRUE(saved.has_value());
    // The file must hold exactly the lines returned, blank lines and indents included.
    EXPECT_EQ(*saved, expected);
    // A clean run shows no dialog at all.
    EXPECT_TRUE(prompter_.shown().isEmpty());
}

// The probes must compare names without regard to case and treat a name as data: a name carrying a
// backtick and a second statement must read as not found, and the final check shows cust was not
// dropped by it.
TEST_F(SchemaUpgrade, ProbesTellColumnsAndTablesApartAndKeepNamesQuoted)
{
    struct Case {
        const char* table;
        const char* column; // nullptr: the table alone
        bool exists;
    };
    const Case cases[] = {
        {"setup", "folanled", true},
        {"SETUP", "FolAnled", true}, // names compare without regard to case
        {"setup", "findes_ikke", false},
        {"findes_ikke", "navn", false},
        {"mainordre", nullptr, true},
        {"findes_ikke", nullptr, false},
        {"setup", "navn` FROM setup; DROP TABLE cust; -- ", false},
        {"cust`; DROP TABLE cust; -- ", nullptr, false},
    };
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        // A null column selects the table probe for that case.
        const bool found = c.column ? columnExists(db(), table, QString::fromLatin1(c.column))
                                    : tableExists(db(), table);
        EXPECT_EQ(found, c.exists) << c.table << "." << (c.column ? c.column : "");
    }
    EXPECT_TRUE(tableExists(db(), QStringLiteral("cust")));
}

// A newly built schema must already hold every upgrade column with the type the upgrade gives it,
// so new and upgraded databases end up alike.
TEST_F(SchemaUpgrade, FreshDatabaseHasEveryUpgradeColumnWithTheUpgradesType)
{
    const QMap<QString, QString> types = columnTypes(db());
    for (const UpgradeColumn& c : upgradeColumns) {
        const QString key = QStringLiteral("%1.%2").arg(QLatin1String(c.table), QLatin1String(c.column)).toLower();
        EXPECT_EQ(types.value(key), QLatin1String(c.type)) << key.toStdString();
    }
}

TEST_F(SchemaUpgrade, DatabaseWithoutUpgradeColumnsGetsThemWithTheirTypes)
{
    // Strips all five tables and every listed column, so each ensure step has something to do.
    removeUpgradeColumns(db());

    const SchemaUpgradeResult result = run();

    EXPECT_TRUE(result.succeeded);
    QStringList added;
    QStringList existed;
    for (const QString& line : result.log) {
        if (line.startsWith(QStringLiteral("    Opretter \"")))
            added.append(line.mid(13).chopped(1));
        else if (line.endsWith(QStringLiteral("  Var Oprettet")))
            existed.append(line.trimmed().section(QLatin1Char('"'), 1, 1));
    }
    // The mail table comes with modtagernavn; gpsadr is ensured twice.
    EXPECT_EQ(existed, (QStringList{QStringLiteral("mail.modtagernavn"), QStringLiteral("setup.gpsadr")}));
    // 85 is the 87 ensure steps less the two that found their column already there.
    EXPECT_EQ(added.size(), 85);
    // All five tables were missing, so none may be reported as already there.
    EXPECT_TRUE(result.log.filter(QStringLiteral("tabel var oprettet")).isEmpty());
    EXPECT_TRUE(result.log.filter(QStringLiteral("Kan ikke")).isEmpty());

    const QMap<QString, QString> types = columnTypes(db());
    for (const UpgradeColumn& c : upgradeColumns) {
        const QString key = QStringLiteral("%1.%2").arg(QLatin1String(c.table), QLatin1String(c.column)).toLower();
        EXPECT_EQ(types.value(key), QLatin1String(c.type)) << key.toStdString();
    }
    // Each of the five dropped tables exists again after the run.
    for (const char* table : {"mail", "laasvare", "afdelinger", "programlaas", "varenrskift"})
        EXPECT_TRUE(tableExists(db(), QLatin1String(table))) << table;

    // The next start finds everything in place.
    EXPECT_EQ(run().log, expectedUpToDateLog());
}

TEST_F(SchemaUpgrade, OrderNumbersBecomeUniqueUnlessTheDatabaseAlreadyRepeatsOne)
{
    Database& d = db();
    // The order number is bound as a parameter, and status '0' fills the other column the insert
    // gives.
    auto addHead = [&d](const char* ordrenr) {
        d.exec(QStringLiteral("INSERT INTO mainordre (ordrenr, status) VALUES (?, '0')"), {QString::fromLatin1(ordrenr)});
    };
    // A new database has the key.
    addHead("1001");
    // On the new schema a second 1001 is refused, which shows the unique key is present.
    EXPECT_THROW(addHead("1001"), DbError);

    // An older database: a plain index, and an order number used twice.
    d.exec(QStringLiteral("ALTER TABLE mainordre DROP INDEX mainordre_ordrenr, ADD INDEX mainordre_ordrenr (ordrenr)"));
    // With only a plain index left, 1001 now exists twice, so the unique key cannot be made.
    addHead("1001");
    addHead("1002");
    // The repeated value must not fail the run: it is logged as a warning line that names it, and
    // the log is still saved.
    const SchemaUpgradeResult repeated = run();
    EXPECT_TRUE(repeated.succeeded);
    EXPECT_TRUE(repeated.logSaved);
    EXPECT_TRUE(repeated.log.contains(QStringLiteral(
        "    ! Unik nøgle ikke oprettet på \"mainordre.ordrenr\": disse værdier står flere gange: '1001'")))
        << repeated.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(repeated.log.filter(QStringLiteral("Kan ikke")).isEmpty());
    // No key was made, so a repeated number is still accepted as before.
    addHead("1002"); // the program goes on as before

    // Once the repeats are gone, the next start makes the key in the plain index's place.
    d.exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr = '1002'"));
    // Of the two 1001 rows, LIMIT 1 deletes only the one with the lowest ID, leaving a single
    // 1001.
    d.exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr = '1001' ORDER BY ID LIMIT 1"));
    const SchemaUpgradeResult added = run();
    EXPECT_TRUE(added.succeeded);
    EXPECT_TRUE(added.log.contains(QStringLiteral("    Opretter unik nøgle \"mainordre.ordrenr\"")));
    // The key exists now, so a second 1001 is refused again.
    EXPECT_THROW(addHead("1001"), DbError);
    // Only one index row covers ordrenr, so the key took the plain index's place instead of
    // sitting beside it.
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                                      "DATABASE() AND TABLE_NAME = 'mainordre' AND COLUMN_NAME = 'ordrenr'"))
                  .toInt(),
              1);
    EXPECT_EQ(run().log, expectedUpToDateLog());
}

// The columns of each index of the table, by index name.
QMap<QString, QStringList> indexColumns(Database& db, const char* table)
{
    QMap<QString, QStringList> indexes;
    // SEQ_IN_INDEX keeps each list in the index's own column order, so (status, ReturnDate)
    // compares as an ordered pair.
    QSqlQuery query = db.exec(QStringLiteral("SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS "
                                             "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                                             "ORDER BY INDEX_NAME, SEQ_IN_INDEX"),
                              {QString::fromLatin1(table)});
    // Multi-column indexes have one row per column; appending under the index name groups them.
    while (query.next())
        indexes[query.value(0).toString()].append(query.value(1).toString());
    return indexes;
}

TEST_F(SchemaUpgrade, OlderDatabaseGetsTheOrderTablesIndexesAndTheLogSaysSo)
{
    Database& d = db();
    // An older database: the order tables without their indexes, one of
    // them there under another name with a column more, and a name taken by
    // an index over another column.
    d.exec(QStringLiteral("ALTER TABLE mainordre DROP INDEX mainordre_custnr, DROP INDEX mainordre_status_return, "
                          "DROP INDEX mainordre_status_dato, DROP INDEX mainordre_status_fakdate, "
                          "DROP INDEX mainordre_delivery, ADD INDEX kunde (custnr, unr), "
                          "ADD INDEX mainordre_status_dato (navn)"));
    d.exec(QStringLiteral("ALTER TABLE ordre DROP INDEX ordre_ordrenr, DROP INDEX ordre_vnr"));
    // A head row gives the new indexes existing data to cover.
    d.exec(QStringLiteral("INSERT INTO mainordre (ordrenr, status, custnr) VALUES ('1001', '3', '20456789')"));

    const SchemaUpgradeResult result = run();

    EXPECT_TRUE(result.succeeded);
    EXPECT_TRUE(result.logSaved);
    // Only six indexes are made: custnr counts as covered by the existing index over (custnr,
    // unr), which the run logs as found.
    const QStringList made = result.log.filter(QStringLiteral("Opretter indeks"));
    EXPECT_EQ(made, (QStringList{QStringLiteral("    Opretter indeks \"mainordre (status, ReturnDate)\""),
                                 QStringLiteral("    Opretter indeks \"mainordre (status, dato)\""),
                                 QStringLiteral("    Opretter indeks \"mainordre (status, fakdate)\""),
                                 QStringLiteral("    Opretter indeks \"mainordre (DeliveryDate)\""),
                                 QStringLiteral("    Opretter indeks \"ordre (ordrenr, linienr)\""),
                                 QStringLiteral("    Opretter indeks \"ordre (vnr)\"")}))
        << result.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(result.log.contains(QStringLiteral("    \"mainordre (custnr)\"  Indeks findes")));

    const QMap<QString, QStringList> heads = indexColumns(d, "mainordre");
    EXPECT_EQ(heads.value(QStringLiteral("kunde")), (QStringList{QStringLiteral("custnr"), QStringLiteral("unr")}));
    // Because kunde covers custnr, no separate index under the standard name was added.
    EXPECT_FALSE(heads.contains(QStringLiteral("mainordre_custnr")));
    EXPECT_EQ(heads.value(QStringLiteral("mainordre_status_return")),
              (QStringList{QStringLiteral("status"), QStringLiteral("ReturnDate")}));
    // The standard name was taken by an index over navn, which stays untouched; the new index gets
    // the name with _2 added.
    EXPECT_EQ(heads.value(QStringLiteral("mainordre_status_dato")), QStringList{QStringLiteral("navn")});
    EXPECT_EQ(heads.value(QStringLiteral("mainordre_status_dato_2")),
              (QStringList{QStringLiteral("status"), QStringLiteral("dato")}));
    EXPECT_EQ(heads.value(QStringLiteral("mainordre_status_fakdate")),
              (QStringList{QStringLiteral("status"), QStringLiteral("fakdate")}));
    EXPECT_EQ(heads.value(QStringLiteral("mainordre_delivery")), QStringList{QStringLiteral("DeliveryDate")});
    const QMap<QString, QStringList> lines = indexColumns(d, "ordre");
    EXPECT_EQ(lines.value(QStringLiteral("ordre_ordrenr")),
              (QStringList{QStringLiteral("ordrenr"), QStringLiteral("linienr")}));
    EXPECT_EQ(lines.value(QStringLiteral("ordre_vnr")), QStringList{QStringLiteral("vnr")});
    // Making the indexes did not add, drop or repeat any order row.
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE ordrenr = '1001'")).toInt(), 1);

    // The next start finds them in place.
    EXPECT_EQ(run().log, expectedUpToDateLog());
}

// With akivordre gone, the one column step on it fails while every later step still runs.
TEST_F(SchemaUpgrade, MissingTableGivesFailureLinesAndTheErrorBlockAndNoLogFile)
{
    db().exec(QStringLiteral("DROP TABLE akivordre"));

    const SchemaUpgradeResult result = run();

    EXPECT_FALSE(result.succeeded);
    EXPECT_FALSE(result.logSaved);
    // A failed run leaves no log file in the folder.
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_EQ(result.log.filter(QStringLiteral("Kan ikke")),
              QStringList{QStringLiteral("    ! Kan ikke oprette \"akivordre.erstat\"")});
    // The rest of the sequence still ran, and the log ends in the error block.
    EXPECT_TRUE(result.log.contains(QStringLiteral("    \"ordre.ReturnD\"  Var Oprettet")));
    ASSERT_GE(result.log.size(), errorBlock.size());
    EXPECT_EQ(result.log.mid(result.log.size() - errorBlock.size()), errorBlock);
    // No success lines appear once any step failed.
    EXPECT_TRUE(result.log.filter(QStringLiteral("vellykket")).isEmpty());
}

// A file stands where the program folder should be, so writing the log fails without depending on
// file permissions.
TEST_F(SchemaUpgrade, UnwritableLogFileWarnsAndGoesOn)
{
    // A program folder that cannot hold files: its name is taken by a file.
    const QString blocked = folder_.filePath(QStringLiteral("ikke-en-mappe"));
    {
        // The inner scope closes the file before the run looks at the path.
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    const SchemaUpgradeResult result = runSchemaUpgrade(db(), blocked, prompter_);

    EXPECT_TRUE(result.succeeded);
    EXPECT_FALSE(result.logSaved);
    // The upgrade itself is unaffected: its log is the same as on a normal up-to-date run.
    EXPECT_EQ(result.log, expectedUpToDateLog());
    // Exactly one warning, and it names the log file that could not be written.
    ASSERT_EQ(prompter_.count(ScriptedPrompter::Kind::Warning), 1);
    EXPECT_TRUE(prompter_.shown().first().text.contains(QStringLiteral("Vardolin2_Update.log")));
}

// Two threads, each with its own connection and prompter, run the upgrade at once on the stripped
// database.
TEST_F(SchemaUpgrade, TwoWorkstationsStartingAtOnceBothSucceed)
{
    removeUpgradeColumns(db());

    SchemaUpgradeResult results[2];
    QTemporaryDir folders[2];
    std::thread workstations[2];
    for (int i = 0; i < 2; ++i) {
        workstations[i] = std::thread([&, i] {
            ScriptedPrompter prompter;
            std::unique_ptr<Database> connection = testDb_.connect();
            results[i] = runSchemaUpgrade(*connection, folders[i].path(), prompter);
            // The connection is released inside its own thread, before the join.
            connection.reset();
        });
    }
    for (std::thread& workstation : workstations)
        workstation.join();

    for (const SchemaUpgradeResult& result : results) {
        EXPECT_TRUE(result.succeeded);
        EXPECT_TRUE(result.log.filter(QStringLiteral("Kan ikke")).isEmpty());
        EXPECT_TRUE(result.logSaved);
    }
    // Between them every column was added exactly once.
    const qsizetype added = results[0].log.filter(QStringLiteral("    Opretter \"")).size()
                            + results[1].log.filter(QStringLiteral("    Opretter \"")).size();
    // Together 85 means each missing column was added by exactly one of the two runs.
    EXPECT_EQ(added, 85);
    // A third run afterwards finds everything in place.
    EXPECT_EQ(run().log, expectedUpToDateLog());
}

TEST_F(SchemaUpgrade, WaitsForAnotherWorkstationsUpgradeLongerThanAnInteractiveStatement)
{
    // This workstation may wait 2 seconds for an interactive answer; another
    // one holds the upgrade's lock for 3.
    DbConfig config = testDb_.config();
    // This connection's read timeout, 2 seconds, is shorter than the 3 seconds the other thread
    // will hold the lock.
    config.readTimeoutSeconds = 2;
    Database connection(config);
    connection.open();
    // The connection id is noted so the end of the test can tell whether the connection was
    // dropped and opened again.
    const qint64 id = connection.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();

    // The latch makes this thread start its run only after the other thread holds the lock, so the
    // run cannot take it first.
    std::latch holding(1);
    std::thread other([&] {
        std::unique_ptr<Database> own = testDb_.connect();
        Lease upgrading(testDb_.config(), QString::fromLatin1(upgradeLockName));
        EXPECT_TRUE(upgrading.tryTake(*own));
        holding.count_down();
        // The lease lives until this lambda returns, so the lock stays taken for about 3 seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    });
    holding.wait();
    QElapsedTimer timer;
    timer.start();
    const SchemaUpgradeResult result = run(connection);
    const qint64 waited = timer.elapsed();
    other.join();

    EXPECT_TRUE(result.succeeded);
    // It waited for the lock on its own connection, which was never cut off.
    EXPECT_GE(waited, 2500);
    // The same connection id means the wait did not drop the connection and reconnect.
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong(), id);
    // The run leaves the connection's read timeout at the value it found.
    EXPECT_EQ(connection.readTimeoutSeconds(), 2);
}

// A database login with the given rights on the test database only, dropped
// at the end.
class RestrictedUser {
public:
    // Creates a login with only the given rights on the test database, so a run can be tried
    // without some privileges.
    RestrictedUser(TestDatabase& testDb, const QString& grants) : testDb_(testDb)
    {
        // A random suffix from 0 to 99999999 keeps names apart when several runs share one server.
        name_ = QStringLiteral("begr_%1").arg(QRandomGenerator::global()->bounded(100000000));
        config_ = testDb.config();
        config_.user = name_;
        config_.password = QStringLiteral("hemmelig");
        testDb.db().exec(QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY '%3'")
                             .arg(name_, config_.host, config_.password));
        // The grant covers the test database alone, on the same host as the configured login.
        testDb.db().exec(QStringLiteral("GRANT %1 ON `%2`.* TO '%3'@'%4'")
                             .arg(grants, testDb.name(), name_, config_.host));
    }
    ~RestrictedUser()
    {
        // A destructor must not throw, so a failing DROP USER is swallowed instead.
        try {
            testDb_.db().exec(QStringLiteral("DROP USER '%1'@'%2'").arg(name_, config_.host));
        } catch (const DbError&) {
        }
    }
    const DbConfig& config() const { return config_; }

private:
    // A reference: the TestDatabase must outlive this object, because the destructor uses it to
    // drop the login.
    TestDatabase& testDb_;
    QString name_;
    DbConfig config_;
};

TEST_F(SchemaUpgrade, UserWithoutCreateRightGetsAReportedFailureNotASuccess)
{
    // Two tables are removed so the run has tables it must create.
    db().exec(QStringLiteral("DROP TABLE mail"));
    db().exec(QStringLiteral("DROP TABLE afdelinger"));
    // No CREATE right, so creating tables fails while reading and writing still work.
    RestrictedUser user(testDb_, QStringLiteral("SELECT, INSERT, UPDATE, DELETE"));
    Database restricted(user.config());
    restricted.open();

    // The run goes over the restricted connection; the test's own connection keeps full rights.
    const SchemaUpgradeResult result = run(restricted);

    EXPECT_FALSE(result.succeeded);
    EXPECT_FALSE(QFile::exists(logPath()));
    const QStringList failures = result.log.filter(QStringLiteral("Kan ikke"));
    // Each table that could not be made is reported, and so is a column step on a table that is
    // not there.
    EXPECT_TRUE(failures.contains(QStringLiteral("    ! Kan ikke oprette tabellen \"mail\"")));
    EXPECT_TRUE(failures.contains(QStringLiteral("    ! Kan ikke oprette tabellen \"afdelinger\"")));
    EXPECT_TRUE(failures.contains(QStringLiteral("    ! Kan ikke oprette \"mail.ordrenr\"")));
    EXPECT_TRUE(result.log.filter(QStringLiteral("Mail tabel var oprettet")).isEmpty());
    // A failed table must not be logged as if it existed.
    EXPECT_TRUE(result.log.filter(QStringLiteral("Afdelinger tabel var oprettet")).isEmpty());
    // The table that is there is still reported as it always was.
    EXPECT_TRUE(result.log.contains(QStringLiteral("    - laas vare tabel var oprettet")));
    // The failure ends in the error block, and no log file is written.
    EXPECT_EQ(result.log.mid(result.log.size() - errorBlock.size()), errorBlock);
}

TEST_F(SchemaUpgrade, IndexThatCannotBeMadeIsLoggedAndTheProgramGoesOn)
{
    db().exec(QStringLiteral("ALTER TABLE mainordre DROP INDEX mainordre_status_dato"));
    // CREATE without ALTER or INDEX lets the run check the schema while leaving it unable to add
    // an index.
    RestrictedUser user(testDb_, QStringLiteral("SELECT, INSERT, UPDATE, DELETE, CREATE"));
    Database restricted(user.config());
    restricted.open();

    const SchemaUpgradeResult result = run(restricted);

    // A missing index is not fatal: the run still succeeds.
    EXPECT_TRUE(result.succeeded) << result.log.join(QLatin1Char('\n')).toStdString();
    // The index that could not be made gets its own warning line.
    EXPECT_TRUE(result.log.contains(QStringLiteral("    ! Indeks kunne ikke oprettes på \"mainordre (status, dato)\"")));
    EXPECT_TRUE(result.log.contains(QStringLiteral("    \"mainordre (status, ReturnDate)\"  Indeks findes")));
    // Read through the test's full-rights connection, the schema confirms no index was made under
    // the standard name.
    EXPECT_FALSE(indexColumns(db(), "mainordre").contains(QStringLiteral("mainordre_status_dato")));
}

} // namespace
