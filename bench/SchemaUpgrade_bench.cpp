// The start-up's schema upgrade on an up-to-date database whose order lines
// hold a realistic 1,000,000 rows. Every column probe must cost the same
// whatever the table's size.
//
// The bench database is found like the tests' server: VARDOLIN_BENCH_DB_HOST,
// VARDOLIN_BENCH_DB_PORT, VARDOLIN_BENCH_DB_USER, VARDOLIN_BENCH_DB_PASSWORD
// (defaults: the private server of scripts/db, 127.0.0.1:3307, the program's
// user). The database "vardolin_bench_upgrade" is made from sql/main.sql and
// filled once; later runs reuse it.

#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/SchemaUpgrade.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace vardolin;

namespace {

constexpr qint64 orderLines = 1'000'000;
const QString benchDatabase = QStringLiteral("vardolin_bench_upgrade");

QString env(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

DbConfig serverConfig()
{
    DbConfig config;
    config.host = env("VARDOLIN_BENCH_DB_HOST", QStringLiteral("127.0.0.1"));
    config.port = env("VARDOLIN_BENCH_DB_PORT", QStringLiteral("3307")).toInt();
    config.user = env("VARDOLIN_BENCH_DB_USER", QStringLiteral("kvix"));
    config.password = env("VARDOLIN_BENCH_DB_PASSWORD", QStringLiteral("wube"));
    config.database.clear();
    return config;
}

QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("VARDOLIN_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VARDOLIN_SOURCE_DIR) : fromEnv;
}

void loadSqlFile(const DbConfig& config, const QString& path)
{
    QProcess client;
    client.setStandardInputFile(path);
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=tcp"),
                  QStringLiteral("--host=%1").arg(config.host), QStringLiteral("--port=%1").arg(config.port),
                  QStringLiteral("--user=%1").arg(config.user),
                  QStringLiteral("--password=%1").arg(config.password),
                  QStringLiteral("--default-character-set=utf8mb4"), config.database});
    if (!client.waitForFinished(300000) || client.exitStatus() != QProcess::NormalExit
        || client.exitCode() != 0)
        throw std::runtime_error("could not load " + path.toStdString() + ": "
                                 + client.readAllStandardError().toStdString());
}

// 100,000 orders of ten lines each: rentals, a package member, a driving line.
void fillOrderLines(Database& db)
{
    std::fprintf(stderr, "Filling %lld order lines into %s ...\n", static_cast<long long>(orderLines),
                 qPrintable(benchDatabase));
    db.exec(QStringLiteral("CREATE TEMPORARY TABLE digits (d INT NOT NULL)"));
    db.exec(QStringLiteral("INSERT INTO digits VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"));
    db.exec(QStringLiteral("CREATE TEMPORARY TABLE thousand (n INT NOT NULL)"));
    db.exec(QStringLiteral("INSERT INTO thousand SELECT a.d * 100 + b.d * 10 + c.d "
                           "FROM digits a, digits b, digits c"));
    db.exec(QStringLiteral("CREATE TEMPORARY TABLE thousand2 LIKE thousand"));
    db.exec(QStringLiteral("INSERT INTO thousand2 SELECT n FROM thousand"));
    // One block of 100,000 lines per statement keeps the transactions small.
    for (int block = 0; block < 10; ++block) {
        db.exec(QStringLiteral(
                    "INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, varetype, Price1, Price2, "
                    "Price3, Price4, Price5, rt, norabat, kuvert, moms, gruppe, refnr1, status, custnr, "
                    "export, dato, DeliveryD, ReturnD, Usefrom, UseTil) "
                    "SELECT CAST(1000 + x.k DIV 10 AS CHAR), x.k MOD 10 + 1, "
                    "  IF(x.k MOD 10 = 9, '99999999', CONCAT(10 + x.k MOD 7 * 10, '-', 100 + x.k MOD 13)), "
                    "  IF(x.k MOD 10 = 9, 'Kørsel til og fra Aarhus C', CONCAT('Vare ', x.k MOD 91)), "
                    "  CAST(1 + x.k MOD 60 AS CHAR), IF(x.k MOD 10 = 9, '9', IF(x.k MOD 10 = 8, '19', '0')), "
                    "  '3,50', '3,00', '2,75', '3,25', '2,50', '0', '0', IF(x.k MOD 10 < 3, '1', '0'), '25', "
                    "  CAST(10 + x.k MOD 7 * 10 AS CHAR), '', '0', CAST(20000000 + x.k DIV 20 AS CHAR), 0, "
                    "  '2024-01-01' + INTERVAL x.k DIV 300 DAY, "
                    "  '2024-01-01' + INTERVAL x.k DIV 300 DAY, '2024-01-03' + INTERVAL x.k DIV 300 DAY, "
                    "  '2024-01-01' + INTERVAL x.k DIV 300 DAY, '2024-01-03' + INTERVAL x.k DIV 300 DAY "
                    "FROM (SELECT ? * 100000 + a.n * 1000 + b.n AS k "
                    "      FROM thousand a CROSS JOIN thousand2 b WHERE a.n < 100) x"),
                {block});
    }
}

Database& benchDb()
{
    static std::unique_ptr<Database> db = [] {
        DbConfig config = serverConfig();
        {
            Database server(config);
            server.open();
            const bool exists = server.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata "
                                                             "WHERE schema_name = ?"),
                                              {benchDatabase})
                                    .toInt()
                                > 0;
            if (!exists) {
                server.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 "
                                           "COLLATE utf8mb4_swedish_ci")
                                .arg(benchDatabase));
                config.database = benchDatabase;
                loadSqlFile(config, sourceDir() + QStringLiteral("/sql/main.sql"));
            }
        }
        config.database = benchDatabase;
        auto database = std::make_unique<Database>(config);
        database->open();
        if (database->scalar(QStringLiteral("SELECT COUNT(*) FROM ordre")).toLongLong() < orderLines) {
            database->exec(QStringLiteral("TRUNCATE TABLE ordre"));
            fillOrderLines(*database);
        }
        return database;
    }();
    return *db;
}

class QuietPrompter final : public Prompter {
public:
    bool askYesNo(const QString&, const QString&) override { return false; }
    void information(const QString&, const QString&) override {}
    void warning(const QString&, const QString&) override {}
    void error(const QString&, const QString&) override {}
};

void BM_SchemaUpgradeUpToDate(benchmark::State& state)
{
    Database& db = benchDb();
    QTemporaryDir folder;
    QuietPrompter prompter;
    for (auto _ : state) {
        const SchemaUpgradeResult result = runSchemaUpgrade(db, folder.path(), prompter);
        if (!result.succeeded || !result.logSaved) {
            state.SkipWithError("the upgrade did not succeed on the bench database");
            break;
        }
        benchmark::DoNotOptimize(result.log.size());
    }
    state.counters["ordre_rows"] = static_cast<double>(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM ordre")).toLongLong());
}
BENCHMARK(BM_SchemaUpgradeUpToDate)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
