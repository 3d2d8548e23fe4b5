/*
 * Brings the database's tables, columns, unique keys and indexes up to what the program expects,
 * by running a fixed list of sections, one per program version, in order. Each step first checks
 * whether its target exists and adds only what is missing, so the upgrade can run on every start
 * and on several workstations at once. A lease taken before any step keeps concurrent upgrades
 * apart, and a one-time read of the server's catalogue answers most existence checks. UpgradeLog
 * gathers every step's outcome under version headings, and the result records whether any column
 * or table could not be made. The public entry points build on each other: run the steps, then
 * write the log file, then warn if the file could not be saved.
 */
#include "shell/SchemaUpgrade.h"

#include "shell/Database.h"
#include "shell/Lease.h"
#include "shell/Prompter.h"
#include "shell/TextFile.h"

#include <QDir>
#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace vardolin {

namespace {

// Frames the table-creation titles and the closing messages in the log.
const QString starLine = QStringLiteral("-*******************************-");

// The braced initialisers follow SchemaStep's field order: kind, table, column, type, create
// statement, title, existed message, index name and index columns. Each helper fills only the
// fields its kind uses.
SchemaStep column(const char* table, const char* name, const char* type)
{
    return {SchemaStep::Kind::Column, QString::fromLatin1(table), QString::fromLatin1(name),
            QString::fromLatin1(type), {}, {}, {}, {}, {}};
}

// A table step carries its full CREATE statement, the title logged before it runs, and the line
// logged when the table was already there.
SchemaStep table(const char* name, const char* create, const char* title, const char* existed)
{
    return {SchemaStep::Kind::Table, QString::fromLatin1(name), {}, {}, QString::fromLatin1(create),
            QString::fromLatin1(title), QString::fromLatin1(existed), {}, {}};
}

// The column is the one the unique key covers. The key's name is derived later, in
// ensureUniqueKey.
SchemaStep uniqueKey(const char* table, const char* name)
{
    return {SchemaStep::Kind::UniqueKey, QString::fromLatin1(table), QString::fromLatin1(name), {}, {}, {}, {}, {}, {}};
}

// The columns keep the given order, because hasIndexOver compares an existing index against them
// as a prefix, in that order.
SchemaStep index(const char* table, const char* name, std::initializer_list<const char*> columns)
{
    QStringList names;
    for (const char* c : columns)
        names.append(QString::fromLatin1(c));
    return {SchemaStep::Kind::Index, QString::fromLatin1(table), {}, {}, {}, {}, {}, QString::fromLatin1(name), names};
}

// Sections run in this list order, and each one's version becomes a log heading. A section may be
// empty or share its version string with the next. A step may name a column that an earlier
// section already added; it is then just logged as existing. Column steps only ever add a missing
// column: a column that is already there keeps its type, whatever type the step names.
std::vector<SchemaSection> buildSections()
{
    std::vector<SchemaSection> s;
    s.push_back({QStringLiteral("2.0.62.9"),
                 {column("setup", "folanled", "int(1)"), column("setup", "email_fol", "varchar(250)"),
                  column("setup", "email_fol_em", "varchar(250)")}});
    s.push_back({QStringLiteral("2.0.64.10"), {column("cust", "export", "varchar(1)")}});
    s.push_back({QStringLiteral("2.1.0.19"),
                 {column("setup", "returdage", "int(4)"), column("setup", "shopserver", "varchar(250)"),
                  column("mainordre", "printsti", "varchar(200)")}});
    s.push_back({QStringLiteral("2.1.13.xxxx"),
                 {column("setup", "bt", "int(4)"), column("setup", "ftpnavn", "varchar(200)"),
                  column("setup", "ftppass", "varchar(200)"),
                  column("setup", "ftpserver", "varchar(200)")}});
    s.push_back({QStringLiteral("2.1.15.xxx"),
                 {column("vare", "kdato", "date"), column("setup", "exmoms", "varchar(1)")}});
    s.push_back({QStringLiteral("2.2.6.xxxx"),
                 {table("mail",
                        "create table mail (ID int primary key auto_increment,dato date,tid time,"
                        "modtagernavn varchar(250),navn varchar(250),pcnavn varchar(250),"
                        "konto varchar(250),til varchar(250),cc varchar(250),emne text,body text,"
                        "atc text,index (ID))",
                        " Opretter Mail Tabel", "Mail tabel var oprettet"),
                  column("mail", "modtagernavn", "varchar(250)"),
                  column("mail", "ordrenr", "varchar(25)"), column("mail", "faknr", "varchar(25)")}});
    s.push_back({QStringLiteral("2.3.3.xxxx"),
                 {column("setup", "levcus", "varchar(50)"), column("setup", "hidevnr", "varchar(1)"),
                  column("setup", "hidefod", "varchar(1)")}});
    s.push_back({QStringLiteral("2.8.3.xxxx"),
                 {column("vare", "stort_billede", "varchar(50)"),
                  column("vare", "lager_optalt", "date"), column("setup", "fra_postnr", "varchar(10)"),
                  column("setup", "til_postnr", "varchar(10)"),
                  column("setup", "nywebshop", "varchar(3)")}});
    s.push_back({QStringLiteral("2.9.2.xxxx"),
                 {column("setup", "fakmonth", "varchar(3)"), column("ordre", "varelok", "varchar(200)"),
                  column("gemvare", "varelok", "varchar(200)")}});
    s.push_back({QStringLiteral("2.9.4.xxxx"), {column("setup", "printlok", "varchar(3)")}});
    s.push_back({QStringLiteral("2.9.5.xxxx"),
                 {column("ordre", "export", "int(2)"), column("setup", "bilagsnr", "int(9)")}});
    s.push_back({QStringLiteral("2.9.8.xxxx"),
                 {column("pakkegruppe", "varelok", "varchar(200)"),
                  column("pakkevare", "varelok", "varchar(200)"),
                  column("pakkegruppe", "finansnr", "varchar(200)"),
                  column("pakkevare", "finansnr", "varchar(200)")}});
    s.push_back({QStringLiteral("2.10.1.xxxx"),
                 {column("setup", "autovask", "int(2)"), column("mainordre", "retur", "int(2)"),
                  column("akivmain", "retur", "int(2)")}});
    s.push_back({QStringLiteral("2.11.3.xxxx"),
                 {column("mainordre", "ver", "varchar(29)"), column("setup", "opvask", "varchar(30)")}});
    s.push_back({QStringLiteral("2.12.10.xxxx"),
                 {column("pakkevare", "fragt", "varchar(29)"), column("gemvare", "fragt", "varchar(29)"),
                  column("vare", "fragt", "varchar(29)")}});
    s.push_back({QStringLiteral("2.13.1.xxxx"),
                 {column("mainordre", "bokreturdag", "varchar(2)"),
                  column("akivmain", "bokreturdag", "varchar(2)"), column("vare", "plasnr", "int(3)"),
                  column("gruppe", "plasnr", "int(3)"), column("ordre", "erstat", "varchar(2)"),
                  column("akivordre", "erstat", "varchar(2)"), column("gemvare", "erstat", "varchar(2)"),
                  column("vare", "addgroup1", "varchar(15)"), column("vare", "addgroup2", "varchar(15)"),
                  column("vare", "addgroup3", "varchar(15)"), column("vare", "addgroup4", "varchar(15)"),
                  column("vare", "addgroup5", "varchar(15)"), column("vare", "webkat1", "varchar(15)"),
                  column("vare", "webkat2", "varchar(15)"), column("vare", "webkat3", "varchar(15)"),
                  column("vare", "webkat4", "varchar(15)"), column("vare", "webkat5", "varchar(15)"),
                  column("vare", "ren", "varchar(15)"), column("setup", "gpsadr", "varchar(250)"),
                  column("setup", "gpskm", "varchar(10)"), column("setup", "useplasnr", "varchar(2)"),
                  column("cust", "info", "text"),
                  // The order total is money: double precision, since a single-
                  // precision float loses the cents above about 100,000.
                  column("mainordre", "total", "double"),
                  table("laasvare",
                        "create table laasvare (ID int primary key auto_increment,vare int(1),"
                        "varenr int(1),varenavn int(1),antal int(1),web int(1),pris1 int(1),"
                        "pris2 int(1),pris3 int(1),pris4 int(1),pris5 int(1),indkpris int(1),"
                        "erstat int(1),moms  int(1),finans int(1),vaegt int(1),webg int(1),"
                        "varetil int(1),varetype int(1),lev int(1),levlink int(1),enhed int(1),"
                        "koeb int(1),optalt int(1),levvare int(1),varelok int(1),billed int(1),"
                        "index (ID))",
                        "-  Opretter laas vare Tabel", "- laas vare tabel var oprettet")}});
    s.push_back({QStringLiteral("2.14.4.xxxx"), {column("setup", "gpsadr", "varchar(250)")}});
    s.push_back({QStringLiteral("2.18.1.xxxx"),
                 {column("setup", "afdeling", "int(1)"), column("mainordre", "afdeling", "varchar(200)"),
                  column("setup", "defafdeling", "int(1)"),
                  table("afdelinger",
                        "create table afdelinger (ID int primary key auto_increment,"
                        "afdeling varchar(200),afhent text,index (ID))",
                        "-  Opretter Afdelinger Tabel", "- Afdelinger tabel var oprettet")}});
    // An empty section logs nothing, but its version becomes the "from" version in the next
    // section's heading.
    s.push_back({QStringLiteral("2.18.2.xxxx"), {}});
    s.push_back({QStringLiteral("2.19.1.xxxx"),
                 {column("cust", "ktype", "varchar(20)"), column("cust", "kat", "varchar(20)"),
                  column("cust", "cvr", "varchar(20)"), column("mainordre", "fakaf", "varchar(20)")}});
    s.push_back({QStringLiteral("2.19.1.xxxx"),
                 {column("mainordre", "handellast", "varchar(20)"),
                  column("mainordre", "ikpak", "varchar(1)"), column("mainordre", "pak", "varchar(1)"),
                  column("mainordre", "fak", "varchar(1)")}});
    s.push_back({QStringLiteral("2.19.15.xxxx"),
                 {column("setup", "folge2", "varchar(200)"), column("setup", "pak2", "varchar(200)")}});
    s.push_back({QStringLiteral("2.19.16.xxxx"),
                 {column("ordre", "UseTillDate", "Date"), column("ordre", "UsefromDate", "Date"),
                  column("ordre", "DeliveryDate", "Date"), column("ordre", "ReturnDate", "Date"),
                  column("ordre", "UseTil", "Date"), column("ordre", "Usefrom", "Date"),
                  column("ordre", "DeliveryD", "Date"), column("ordre", "ReturnD", "Date"),
                  // Two orders never share a number.
                  uniqueKey("mainordre", "ordrenr"),
                  // The lists, the opened order, the forecast, the statistics
                  // and the exports read a few rows of years of orders.
                  index("mainordre", "mainordre_custnr", {"custnr"}),
                  index("mainordre", "mainordre_status_return", {"status", "ReturnDate"}),
                  index("mainordre", "mainordre_status_dato", {"status", "dato"}),
                  index("mainordre", "mainordre_status_fakdate", {"status", "fakdate"}),
                  index("mainordre", "mainordre_delivery", {"DeliveryDate"}),
                  index("ordre", "ordre_ordrenr", {"ordrenr", "linienr"}),
                  index("ordre", "ordre_vnr", {"vnr"}),
                  // The program's locks, which hold across the nodes of a cluster.
                  {SchemaStep::Kind::Table, QString::fromLatin1(leaseTableName), {}, {}, leaseTableCreate(),
                   QStringLiteral("-  Opretter programlås Tabel"),
                   QStringLiteral("- programlås tabel var oprettet"), {}, {}},
                  // The numbers items had before a renumber: invoiced lines keep
                  // them and still count for their item.
                  table("varenrskift",
                        "create table varenrskift (ID int primary key auto_increment,"
                        "gammelnr varchar(100) not null,vareid int not null,dato datetime,"
                        "unique key varenrskift_gammelnr (gammelnr),key varenrskift_vareid (vareid)) "
                        "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_swedish_ci",
                        "-  Opretter varenummerskift Tabel", "- varenummerskift tabel var oprettet")}});
    return s;
}

// The double quotes only mark the name in the log text. Names that go into SQL pass through
// identifier instead.
QString quoteColumn(const QString& table, const QString& column)
{
    return QLatin1Char('"') + table + QLatin1Char('.') + column + QLatin1Char('"');
}

// A quoted name: the upgrade's names come from the fixed list above, and a
// backtick in any other name is doubled, so a name can never end the quote.
QString identifier(QString name)
{
    name.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + name + QLatin1Char('`');
}

enum class ColumnStatus { Added = 0, Existed = 2, Failed = 4 };

// The tables and columns the database had when the upgrade began, read in
// one look at the server's catalogue (names compared without case, as the
// server does). What it does not list is probed on its own, so a column that
// another workstation added meanwhile is still found.
class KnownColumns {
public:
    // Only the tables and columns the steps name are read, and each such
    // table's first column so that the table is seen even when none of its
    // columns is named: the forecast's day columns alone are hundreds, and
    // the server looks only into the tables named.
    explicit KnownColumns(Database& db)
    {
        // Collected without repeats: the table of every step, and the column of column steps only,
        // since the other kinds name no column to look for.
        QVariantList tables;
        QVariantList names;
        for (const SchemaSection& section : schemaSections()) {
            for (const SchemaStep& step : section.steps) {
                if (!tables.contains(step.table))
                    tables.append(step.table);
                if (step.kind == SchemaStep::Kind::Column && !names.contains(step.column))
                    names.append(step.column);
            }
        }
        // One placeholder per value. The bound list is the tables followed by the names, matching
        // the order of the two IN lists in the statement.
        const QStringList tableMarks(tables.size(), QStringLiteral("?"));
        const QStringList nameMarks(names.size(), QStringLiteral("?"));
        try {
            // DATABASE() limits the lookup to the connection's current schema.
            QSqlQuery query = db.exec(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS "
                                                     "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN (%1) "
                                                     "AND (ORDINAL_POSITION = 1 OR COLUMN_NAME IN (%2))")
                                          .arg(tableMarks.join(QStringLiteral(", ")), nameMarks.join(QStringLiteral(", "))),
                                      tables + names);
            while (query.next()) {
                // Lowered, so that lookups, which lower their arguments too, ignore case.
                const QString table = query.value(0).toString().toLower();
                tables_.insert(table);
                columns_.insert(table + QLatin1Char('.') + query.value(1).toString().toLower());
            }
        } catch (const DbError&) {
            // Every step probes on its own.
        }
    }
    // Answers from the snapshot only. False means not listed, not absent, which is why the callers
    // probe as well.
    bool hasTable(const QString& table) const { return tables_.contains(table.toLower()); }
    bool hasColumn(const QString& table, const QString& column) const
    {
        return columns_.contains(table.toLower() + QLatin1Char('.') + column.toLower());
    }

private:
    QSet<QString> tables_;
    QSet<QString> columns_;
};

// Returns Existed when either the snapshot or a direct probe finds the column, so a column added
// after the snapshot is not added twice. The type string goes into the statement as written, since
// it is SQL such as varchar(250).
ColumnStatus addTableColumn(Database& db, const KnownColumns& known, const SchemaStep& step)
{
    if (known.hasColumn(step.table, step.column) || columnExists(db, step.table, step.column))
        return ColumnStatus::Existed;
    try {
        db.exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                    .arg(identifier(step.table), identifier(step.column), step.type));
        return ColumnStatus::Added;
    } catch (const DbError&) {
        // Another workstation starting at the same time may have added it.
        return columnExists(db, step.table, step.column) ? ColumnStatus::Existed
                                                         : ColumnStatus::Failed;
    }
}

// The single-column indexes over the column: whether one is unique, and
// the names of those that are not.
struct ColumnIndexes {
    bool unique = false;
    QStringList plain;
    QStringList names; // every index name of the table
};

// STATISTICS has one row per column of each index. Grouping by name with COUNT(*) = 1 therefore
// picks out single-column indexes, and for those MAX(COLUMN_NAME) is simply that column.
// NON_UNIQUE is 0 for a unique index, PRIMARY included. Every index name is collected before the
// single-column filter, so ensureUniqueKey can avoid clashing with any of them.
ColumnIndexes columnIndexes(Database& db, const SchemaStep& step)
{
    ColumnIndexes found;
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT INDEX_NAME, MAX(NON_UNIQUE), COUNT(*), MAX(COLUMN_NAME) "
                       "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                       "GROUP BY INDEX_NAME"),
        {step.table});
    while (query.next()) {
        const QString name = query.value(0).toString();
        found.names.append(name);
        if (query.value(2).toInt() != 1
            || query.value(3).toString().compare(step.column, Qt::CaseInsensitive) != 0)
            continue;
        if (query.value(1).toInt() == 0)
            found.unique = true;
        else
            found.plain.append(name);
    }
    return found;
}

// Values the column holds more than once (the first ten).
QStringList repeatedValues(Database& db, const SchemaStep& step)
{
    // NULLs are left out because a unique index allows several rows to hold NULL. Each value is
    // wrapped in single quotes for the log line.
    QStringList values;
    QSqlQuery query = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL GROUP BY %1 "
                                             "HAVING COUNT(*) > 1 ORDER BY %1 LIMIT 10")
                                  .arg(identifier(step.column), identifier(step.table)));
    while (query.next())
        values.append(QLatin1Char('\'') + query.value(0).toString() + QLatin1Char('\''));
    return values;
}

// Ensures the unique key and logs the outcome. Never fails the upgrade: the
// program works without the key, as it did before it.
void ensureUniqueKey(Database& db, const SchemaStep& step, UpgradeLog& log)
{
    // Log messages name the column as table.column in double quotes, for example
    // "mainordre.ordrenr".
    const QString quoted = quoteColumn(step.table, step.column);
    auto repeated = [&](const QStringList& values) {
        log.add(QStringLiteral("! Unik nøgle ikke oprettet på %1: disse værdier står flere gange: %2")
                    .arg(quoted, values.join(QStringLiteral(", "))));
    };
    try {
        const ColumnIndexes indexes = columnIndexes(db, step);
        if (indexes.unique) {
            log.add(quoted + QStringLiteral("  Unik nøgle findes"));
            return;
        }
        // Any repeated value stops the key. The rows are left as they are, and up to ten of the
        // values are logged.
        if (const QStringList values = repeatedValues(db, step); !values.isEmpty()) {
            repeated(values);
            return;
        }
        // The unique key takes the place of a plain index over the column.
        QStringList changes;
        // The drops and the add are sent as a single ALTER statement, so the plain indexes are
        // dropped only together with adding the key.
        for (const QString& name : indexes.plain)
            changes.append(QStringLiteral("DROP INDEX %1").arg(identifier(name)));
        // Example: mainordre and ordrenr give mainordre_ordrenr. That name is reused when it
        // belongs to one of the plain indexes dropped in the same statement. When another index,
        // such as a multi-column one, already has it, the key becomes mainordre_ordrenr_unik.
        QString name = step.table + QLatin1Char('_') + step.column;
        if (indexes.names.contains(name, Qt::CaseInsensitive) && !indexes.plain.contains(name, Qt::CaseInsensitive))
            name += QStringLiteral("_unik");
        changes.append(QStringLiteral("ADD UNIQUE INDEX %1 (%2)").arg(identifier(name), identifier(step.column)));
        db.exec(QStringLiteral("ALTER TABLE %1 %2").arg(identifier(step.table), changes.join(QStringLiteral(", "))));
        log.add(QStringLiteral("  Opretter unik nøgle ") + quoted);
    } catch (const DbError&) {
        // Another workstation may have added it, or a repeat come in meanwhile.
        try {
            if (columnIndexes(db, step).unique) {
                log.add(quoted + QStringLiteral("  Unik nøgle findes"));
                return;
            }
            if (const QStringList values = repeatedValues(db, step); !values.isEmpty()) {
                repeated(values);
                return;
            }
        } catch (const DbError&) {
        }
        log.add(QStringLiteral("! Unik nøgle kunne ikke oprettes på ") + quoted);
    }
}

// The columns of each index of the table, in their order, by index name.
QMap<QString, QStringList> tableIndexes(Database& db, const QString& table)
{
    // QMap keeps the index names sorted, and SEQ_IN_INDEX puts each index's columns in the order
    // the index has them.
    QMap<QString, QStringList> indexes;
    QSqlQuery query = db.exec(QStringLiteral("SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS "
                                             "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                                             "ORDER BY INDEX_NAME, SEQ_IN_INDEX"),
                              {table});
    while (query.next())
        indexes[query.value(0).toString()].append(query.value(1).toString());
    return indexes;
}

// Whether an index of the table begins with the step's columns.
bool hasIndexOver(const QMap<QString, QStringList>& indexes, const SchemaStep& step)
{
    // A prefix match: an index over (status, ReturnDate, dato) serves a step over (status,
    // ReturnDate), while one over (ReturnDate, status) does not. PRIMARY and unique indexes count
    // too.
    for (const QStringList& columns : indexes) {
        if (columns.size() < step.columns.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < step.columns.size() && same; ++i)
            same = columns[i].compare(step.columns[i], Qt::CaseInsensitive) == 0;
        if (same)
            return true;
    }
    return false;
}

// Ensures the index and logs the outcome. Never fails the upgrade: the
// program works without it, only slower. InnoDB makes it online: the other
// workstations go on reading and writing the table meanwhile.
void ensureIndex(Database& db, const SchemaStep& step, UpgradeLog& log)
{
    // Gives, for example, "mainordre (status, ReturnDate)" in the log.
    const QString quoted = QStringLiteral("\"%1 (%2)\"").arg(step.table, step.columns.join(QStringLiteral(", ")));
    try {
        const QMap<QString, QStringList> indexes = tableIndexes(db, step.table);
        if (hasIndexOver(indexes, step)) {
            log.add(quoted + QStringLiteral("  Indeks findes"));
            return;
        }
        // When the step's name is already taken by an index over other columns, a number is
        // appended: mainordre_custnr, then mainordre_custnr_2, _3 and so on. Names are compared
        // without case.
        QString name = step.index;
        const auto taken = [&indexes](const QString& candidate) {
            const QStringList names = indexes.keys();
            return std::any_of(names.begin(), names.end(), [&candidate](const QString& n) {
                return n.compare(candidate, Qt::CaseInsensitive) == 0;
            });
        };
        for (int n = 2; taken(name); ++n)
            name = step.index + QLatin1Char('_') + QString::number(n);
        QStringList columns;
        for (const QString& column : step.columns)
            columns.append(identifier(column));
        db.exec(QStringLiteral("ALTER TABLE %1 ADD INDEX %2 (%3)")
                    .arg(identifier(step.table), identifier(name), columns.join(QStringLiteral(", "))));
        log.add(QStringLiteral("  Opretter indeks ") + quoted);
    } catch (const DbError&) {
        // Another workstation may have made it meanwhile.
        try {
            if (hasIndexOver(tableIndexes(db, step.table), step)) {
                log.add(quoted + QStringLiteral("  Indeks findes"));
                return;
            }
        } catch (const DbError&) {
        }
        log.add(QStringLiteral("! Indeks kunne ikke oprettes på ") + quoted);
    }
}

// The upgrade's lease keeps two workstations, on one server or on any nodes
// of a cluster, from altering the same database at once. It only avoids
// duplicate work: every step is checked again anyway, and a workstation that
// waited in vain goes on without it.
class UpgradeLock {
public:
    // Waits up to waitSeconds for the lease. An error while taking it is swallowed, so the upgrade
    // continues without the lock.
    UpgradeLock(Database& db, const std::function<void(const QString& message)>& waiting)
        : lease_(db.config(), QString::fromLatin1(upgradeLockName))
    {
        bool told = false;
        try {
            // Records that a wait was reported and passes each message on. The waiting function
            // may be empty, and is then skipped.
            lease_.take(db, waitSeconds, [&](const QString& message) {
                told = true;
                if (waiting)
                    waiting(message);
            });
        } catch (const DbError&) {
        }
        // An empty message after a reported wait tells the caller the wait is over. Nothing is
        // sent when there was no wait.
        if (told && waiting)
            waiting(QString());
    }
    // The lock's table was missing, and the lock made it.
    bool madeTable() const { return lease_.madeTable(); }

private:
    // 300 seconds: five minutes of waiting before going on alone.
    static constexpr int waitSeconds = 300;
    Lease lease_;
};

} // namespace

// Built once and shared. KnownColumns reads the same list, so its snapshot covers exactly the
// tables and columns the steps name.
const std::vector<SchemaSection>& schemaSections()
{
    static const std::vector<SchemaSection> sections = buildSections();
    return sections;
}

// Before each line is added, the oldest lines are dropped while more than 1000 are held. The first
// line after newVersion is preceded by an empty line and a heading from the previous version to
// this one. That line also sets a four-space indent for the rest of the version's lines. The text
// is trimmed, so leading spaces in callers' messages do not add to the indent.
void UpgradeLog::add(const QString& text)
{
    while (lines_.size() > 1000)
        lines_.removeFirst();
    if (!versionOut_) {
        lines_.append(QString());
        lines_.append(QStringLiteral("Opdatere fra version ") + currentVersion_
                      + QStringLiteral(" til version ") + versionStr_);
        versionOut_ = true;
        tabSize_ = 4;
    }
    lines_.append(QString(tabSize_, QLatin1Char(' ')) + text.trimmed());
}

// Called at the start of each section. The heading's "from" version is the previous section's
// version. Nothing is logged until the section's first line, so a section that logs nothing leaves
// no heading.
void UpgradeLog::newVersion(const QString& version)
{
    currentVersion_ = versionStr_;
    versionStr_ = version;
    versionOut_ = false;
    lastSectionIndex_ = -1;
    tabSize_ = 0;
}

// Adds an empty line after a version's lines, but only when a heading was written and no break has
// been added since. lastSectionIndex_ then equals the line count, so a second call with no new
// lines adds nothing. newVersion resets both conditions, so this must be called before it.
void UpgradeLog::newSection()
{
    if (versionOut_ && lastSectionIndex_ < lines_.size()) {
        add(QString());
        lastSectionIndex_ = lines_.size();
    }
}

// A probe with LIMIT 0 reads no rows. Any error counts as absent, whether the table or column is
// missing or the query failed for another reason.
bool columnExists(Database& db, const QString& table, const QString& column)
{
    try {
        db.exec(QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(identifier(column), identifier(table)));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// Same probe as columnExists, for the table alone; any error means false.
bool tableExists(Database& db, const QString& table)
{
    try {
        db.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(identifier(table)));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// The interactive entry point: runs the upgrade and records it, then warns only if the log file
// could not be written.
SchemaUpgradeResult runSchemaUpgrade(Database& db, const QString& programFolder, Prompter& prompter)
{
    const SchemaUpgradeResult result = runSchemaUpgradeQuietly(db, programFolder);
    warnOfUnsavedUpgradeLog(result, prompter);
    return result;
}

void warnOfUnsavedUpgradeLog(const SchemaUpgradeResult& result, Prompter& prompter)
{
    // A failed upgrade is reported through its log, not through this warning, and its logFile is
    // never set.
    if (!result.succeeded || result.logSaved)
        return;
    // The database is up to date; only the record of it is missing.
    prompter.warning(QStringLiteral("Opdatering"),
                     QStringLiteral("Opdateringsloggen kunne ikke gemmes i %1.\n%2\n\n"
                                    "Databasen er opdateret, og programmet kan bruges.")
                         .arg(QDir::toNativeSeparators(result.logFile), result.logError));
}

// Runs the steps, then writes the log file, showing nothing to the user.
SchemaUpgradeResult runSchemaUpgradeQuietly(Database& db, const QString& programFolder)
{
    SchemaUpgradeResult result = runSchemaUpgradeWithoutLogFile(db);
    writeUpgradeLogFile(result, programFolder);
    return result;
}

void writeUpgradeLogFile(SchemaUpgradeResult& result, const QString& programFolder)
{
    // Only a successful upgrade is recorded in the file.
    if (!result.succeeded)
        return;
    // The file goes in the program folder, and logError is passed for writeTextLines to report
    // into.
    result.logFile = QDir(programFolder).filePath(QString::fromLatin1(upgradeLogFileName));
    result.logSaved = writeTextLines(result.logFile, result.log, &result.logError);
}

// The steps of all sections run in order inside one block that holds the long-job setting and the
// upgrade lease. The snapshot is read after the lease is taken, so an upgrade that held the lease
// meanwhile has finished its changes before they are looked at. Only a column or table that could
// not be made sets failed; unique key and index outcomes are logged but never fail the upgrade.
SchemaUpgradeResult runSchemaUpgradeWithoutLogFile(Database& db,
                                                   const std::function<void(const QString& message)>& waiting)
{
    UpgradeLog log;
    bool failed = false;
    {
        // Waiting for another workstation's upgrade, and an ALTER of a large
        // table, take longer than an interactive statement may.
        Database::LongJob longJob(db);
        UpgradeLock lock(db, waiting);
        const KnownColumns known(db);
        for (const SchemaSection& section : schemaSections()) {
            // newSection closes the previous version's lines before newVersion starts the next
            // heading. In the other order the blank line would be skipped, because newVersion
            // clears the heading flag that newSection checks.
            log.newSection();
            log.newVersion(section.version);
            for (const SchemaStep& step : section.steps) {
                if (step.kind == SchemaStep::Kind::UniqueKey) {
                    ensureUniqueKey(db, step, log);
                    continue;
                }
                if (step.kind == SchemaStep::Kind::Index) {
                    ensureIndex(db, step, log);
                    continue;
                }
                if (step.kind == SchemaStep::Kind::Column) {
                    // Of the three outcomes, only Failed marks the whole upgrade as failed.
                    switch (addTableColumn(db, known, step)) {
                    case ColumnStatus::Added:
                        log.add(QStringLiteral("  Opretter ") + quoteColumn(step.table, step.column));
                        break;
                    case ColumnStatus::Existed:
                        log.add(quoteColumn(step.table, step.column) + QStringLiteral("  Var Oprettet "));
                        break;
                    case ColumnStatus::Failed:
                        log.add(QStringLiteral("! Kan ikke oprette ")
                                + quoteColumn(step.table, step.column));
                        failed = true;
                        break;
                    }
                    continue;
                }
                // Any other kind is a table step. Its title block is logged before the check, so a
                // table that already exists shows both its title and the existed line.
                log.add(QString());
                log.add(starLine);
                log.add(step.title);
                log.add(starLine);
                // The upgrade's own lock makes its table before the step.
                const bool madeByLock = lock.madeTable() && step.table == QLatin1String(leaseTableName);
                if (known.hasTable(step.table) && !madeByLock) {
                    log.add(step.existed);
                    continue;
                }
                try {
                    // The CREATE statement runs as given. An error is resolved by checking whether
                    // the table now exists.
                    db.exec(step.create);
                } catch (const DbError&) {
                    // Normally the table is there already; anything else is a failure.
                    if (tableExists(db, step.table)) {
                        log.add(step.existed);
                    } else {
                        log.add(QStringLiteral("! Kan ikke oprette tabellen \"%1\"").arg(step.table));
                        failed = true;
                    }
                }
            }
        }
    }

    // The block above has ended here, so the long job and the lock are out of scope before the
    // closing lines are logged.
    SchemaUpgradeResult result;
    result.succeeded = !failed;
    // A failed upgrade returns its log with the closing error lines. logFile and logSaved are left
    // as they are, and writeUpgradeLogFile also leaves them.
    if (failed) {
        for (const QString& line :
             {QString(), starLine, QStringLiteral("Der opstod fejl under opdateringen."), QString(),
              QStringLiteral("Programmet vil ikke kunne bruges"),
              QStringLiteral("før opdateringen er foretaget !"), QString(),
              QStringLiteral("Tag kontakt til Quellmark for at"),
              QStringLiteral("få problemet udbedret."), starLine, QString()})
            log.add(line);
        result.log = log.lines();
        return result;
    }

    // The closing lines go through add like every other line, so they are indented under the last
    // version's heading.
    for (const QString& line :
         {QString(), QStringLiteral("------------------------------"),
          QStringLiteral("Programmet er opdateret til ") + log.version(), starLine,
          QStringLiteral("Opdateringen er vellykket."), QString(), QStringLiteral("Den nye version af"),
          QStringLiteral("Vardolin 2.19 kan nu bruges"), starLine, QString()})
        log.add(line);
    result.log = log.lines();
    return result;
}

} // namespace vardolin
