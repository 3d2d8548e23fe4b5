// The accounting's exports on realistic amounts: the invoice export of
// 10,000 invoices with 200,000 lines, the bookkeeping export of 10,000
// invoices with 100,000 lines (a database of their own), and the rental
// statistics of every item over the bench database's 1,000,000 order lines,
// cold: a new connection and one run each time, beside its floor measured in
// the same run (the invoiced lines it reads, streamed on as many connections
// side by side as it reads on).
// The two exports print their floors too: the same SELECTs streamed and the
// same files' bytes written.
#include "documents/AccountingExport.h"
#include "documents/InvoiceExport.h"
#include "documents/RentalStatistics.h"
#include "masterdata/NativeStatement.h"
#include "ordermodel/LineType.h"
#include "ordermodel/OrderColumns.h"
#include "ordermodel/OrderStatus.h"
#include "support/BenchDatabase.h"
#include "support/FloorRatio.h"
#include "support/ClientFloor.h"
#include "support/ExportFloors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vardolin;

namespace {

constexpr int Invoices = 10'000;

// Invoices "F…" dated in 2024 with 20 lines each, for the invoice export;
// invoices "K…" made in 2023 with 10 lines each, not exported yet, for the
// bookkeeping export.
void fill(Database& db)
{
    for (const auto& [prefix, year, lines] : {std::tuple{"F", 2024, 20}, std::tuple{"K", 2023, 10}}) {
        db.exec(QStringLiteral(
                    "INSERT INTO mainordre (ordrenr, status, custnr, unr, navn, adresse, postnr, postby, tlf, "
                    "Oadresse, Opostnr, Opostby, webordertekst, betaling, rt, dato, DeliveryDate, ReturnDate, "
                    "faknr, fakdate, kreditnr, export) "
                    "SELECT CONCAT('%1', seq), IF(seq % 50 = 0, '8', '3'), CONCAT('2', LPAD(seq, 7, '0')), 1, "
                    "  CONCAT('Kunde ', seq, ', Fest'), CONCAT('Vej ', seq % 90), '8000', 'Århus C', '12345678', "
                    "  'Havnen 3', '5970', 'Ærøskøbing', '', CAST(seq % 13 AS CHAR), IF(seq % 7 = 0, '-5%', '0'), "
                    "  d - INTERVAL 3 DAY, d, d + INTERVAL 2 DAY, CAST(seq AS CHAR), DATE(d), "
                    "  IF(seq % 50 = 0, CAST(seq AS CHAR), ''), '0' "
                    "FROM (SELECT seq, TIMESTAMP('%2-01-04 08:00:00') + INTERVAL (seq % 355) DAY AS d "
                    "      FROM seq_1_to_%3) s")
                    .arg(QString::fromLatin1(prefix))
                    .arg(year)
                    .arg(Invoices));
        db.exec(QStringLiteral(
                    "INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, varetype, Price1, rt, norabat, moms, "
                    "gruppe, finansnr, custnr) "
                    "SELECT m.ordrenr, s.seq, CONCAT(10 + s.seq, '-', 100 + m.ID % 50), CONCAT('Vare ', s.seq), "
                    "  CAST(1 + (m.ID + s.seq) % 9 AS CHAR), IF(s.seq = 1, '10', IF(s.seq = %1, '9', '0')), "
                    "  CONCAT(10 + (m.ID * s.seq) % 400, ',', LPAD((m.ID + s.seq) % 100, 2, '0')), "
                    "  IF(s.seq % 5 = 0, '-10%', '0'), IF(s.seq = %1, '1', '0'), '25', CAST(10 + s.seq AS CHAR), "
                    "  '1010', m.custnr "
                    "FROM mainordre m JOIN seq_1_to_%1 s WHERE m.ordrenr LIKE '%2%'")
                    .arg(lines)
                    .arg(QString::fromLatin1(prefix)));
    }
}

const DbConfig& exportsDatabase()
{
    static const DbConfig config = bench::benchDatabaseMadeOnce(
        QStringLiteral("vardolin_bench_exports"), QStringLiteral("sql/main.sql"), QStringLiteral("1"), fill);
    return config;
}

QString dateValue(const QDate& date)
{
    return date.toString(QStringLiteral("''yyyy-MM-dd 00:00:00''"));
}

// Read, totalled and written as FAKexport.csv and FAKvare.csv. The floor,
// measured in the same run after each export: its two SELECTs (the lines,
// the heads) streamed through the client library and the same two files'
// bytes written.
void InvoiceExport10000Invoices200000Lines(benchmark::State& state)
{
    const std::unique_ptr<Database> db = bench::connectTo(exportsDatabase());
    QTemporaryDir folder;
    QTemporaryDir floorFolder;
    const QString range = QStringLiteral("status IN ('3', '8') AND fakdate >= %1 AND fakdate < %2")
                              .arg(dateValue(QDate(2024, 1, 1)), dateValue(QDate(2025, 1, 1)));
    const QStringList floorSql{
        QStringLiteral("SELECT %1 FROM ordre WHERE ordrenr IN (SELECT ordrenr FROM mainordre WHERE (%2)) "
                       "ORDER BY ordrenr, linienr, ID")
            .arg(columnList(issuedLineColumns), range),
        QStringLiteral("SELECT %1 FROM mainordre WHERE (%2) ORDER BY fakdate, ID").arg(columnList(issuedHeadColumns), range)};
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    bench::FloorRatio figures;
    qsizetype streamed = 0;
    for (auto _ : state) {
        bool exported = false;
        figures.timeAction([&] {
            const InvoiceExportFiles files = readInvoiceExport(*db, QDate(2024, 1, 1), QDate(2024, 12, 31));
            QString error;
            exported = files.invoiceCount == Invoices && files.lineCount == 20 * Invoices
                && writeInvoiceExport(folder.path(), files, &error);
        });
        if (!exported)
            state.SkipWithError("eksporten gav ikke alle fakturaer");
        state.PauseTiming();
        const auto written = bench::filesIn(folder.path());
        figures.timeFloor([&] {
            streamed = 0;
            for (const QString& sql : floorSql)
                streamed += bench::streamRows(connection, sql);
            bench::writeFiles(floorFolder.path(), written);
        });
        state.ResumeTiming();
    }
    figures.report(state, "export");
    if (streamed != 21 * Invoices)
        state.SkipWithError("gulvet læste ikke de samme rækker");
}
BENCHMARK(InvoiceExport10000Invoices200000Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The invoices selected and locked, a block of voucher numbers, both files
// written and the invoices flagged; the flags are taken back between runs.
// The floor, measured in the same run after the flags are taken back: one
// transaction, rolled back, with the heads' SELECT ... FOR UPDATE and the
// lines' SELECT streamed through the client library, the voucher block
// taken with one UPDATE, the same two files' bytes written and the invoices
// flagged with one UPDATE.
void AccountingExport10000Invoices100000Lines(benchmark::State& state)
{
    const std::unique_ptr<Database> db = bench::connectTo(exportsDatabase());
    QTemporaryDir folder;
    QTemporaryDir floorFolder;
    const QString selection =
        bench::accountingExportSelection(dateValue(QDate(2023, 1, 1)), dateValue(QDate(2024, 1, 1)));
    const bench::AccountingExportStatements sql = bench::accountingExportStatements(selection);
    const QString& heads = sql.heads;
    const QString& lines = sql.lines;
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    // As between the runs: a run that was stopped half-way left the flags.
    db->exec(QStringLiteral("UPDATE mainordre SET export = '0' WHERE ordrenr LIKE 'K%'"));
    db->exec(QStringLiteral("UPDATE setup SET bilagsnr = 1"));
    // Every invoice and credit note of the year, counted as the export must.
    const int expected = db->scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE %1").arg(selection)).toInt();
    if (expected == 0) {
        state.SkipWithError("bænkens database har ingen fakturaer i året");
        return;
    }
    const QString vouchers = QStringLiteral("UPDATE setup SET bilagsnr = bilagsnr + %1").arg(expected);
    const QString& flags = sql.flags;
    bench::FloorRatio figures;
    qsizetype streamed = 0;
    for (auto _ : state) {
        AccountingExportResult result;
        figures.timeAction([&] {
            result = runAccountingExport(*db, {.folder = folder.path(), .from = QDate(2023, 1, 1),
                                               .to = QDate(2023, 12, 31), .overwrite = true});
        });
        if (!result.written || result.invoices != expected) {
            state.SkipWithError("eksporten gav ikke alle fakturaer");
            break;
        }
        state.PauseTiming();
        db->exec(QStringLiteral("UPDATE mainordre SET export = '0' WHERE ordrenr LIKE 'K%'"));
        db->exec(QStringLiteral("UPDATE setup SET bilagsnr = 1"));
        const auto written = bench::filesIn(folder.path());
        bool done = true;
        figures.timeFloor([&] {
            done = bench::runStatement(connection, QStringLiteral("START TRANSACTION"));
            streamed = bench::streamRows(connection, heads);
            done = bench::streamRows(connection, lines) >= 0 && done;
            done = bench::runStatement(connection, vouchers) && done;
            bench::writeFiles(floorFolder.path(), written);
            done = bench::runStatement(connection, flags) && done;
        });
        done = bench::runStatement(connection, QStringLiteral("ROLLBACK")) && done;
        if (!done || streamed != expected)
            state.SkipWithError("gulvet kunne ikke måles");
        state.ResumeTiming();
    }
    figures.report(state, "export");
}
BENCHMARK(AccountingExport10000Invoices100000Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Every item of the register over every invoiced order of the bench database.
// The floor reads the same lines as plain SQL, split among as many
// connections of its own as the statistics read on (logged in beforehand)
// and streamed side by side.
void StatisticsAllItemsOverAllLines(benchmark::State& state)
{
    const QDate today = QDate::currentDate();
    const QDate from = today.addDays(-800);
    const QDate to = today.addDays(200);
    const QString format = QStringLiteral("''yyyy-MM-dd 00:00:00''");
    QList<QByteArray> floorSql;
    for (int part = 0; part < rentalStatisticsConnections; ++part)
        floorSql << QStringLiteral("SELECT ordre.vnr, ordre.antal, ordre.Price1 FROM mainordre INNER JOIN ordre "
                                   "ON mainordre.ordrenr = ordre.ordrenr WHERE ordre.vnr IN (SELECT vnr FROM vare) "
                                   "AND mainordre.status IN (%1) "
                                   "AND (ordre.varetype IS NULL OR TRIM(ordre.varetype) NOT IN (%2)) "
                                   "AND mainordre.DeliveryDate >= %3 AND mainordre.DeliveryDate < %4 "
                                   "AND MOD(mainordre.ID, %5) = %6")
                        .arg(statusListSql({OrderStatus::Invoiced}),
                             lineTypeListSql({LineType::GroupHeading, LineType::OrderText, LineType::FollowText}),
                             from.startOfDay().toString(format), to.addDays(1).startOfDay().toString(format))
                        .arg(rentalStatisticsConnections)
                        .arg(part)
                        .toUtf8();
    bench::ClientConnections floorConnections(bench::benchDatabase(), rentalStatisticsConnections);
    if (!floorConnections.error().isEmpty()) {
        state.SkipWithError(qPrintable(floorConnections.error()));
        return;
    }
    bench::FloorRatio figures;
    qint64 floorRows = 0;
    for (auto _ : state) {
        // As the user asks for it: on the program's connection, made anew.
        const std::unique_ptr<Database> db = bench::connectBench();
        RentalStatistics statistics;
        figures.timeAction([&] { statistics = computeRentalStatistics(*db, from, to, {}); });
        if (statistics.rows.size() < 1000) {
            state.SkipWithError("for få varer i statistikken");
            break;
        }
        state.PauseTiming();
        figures.timeFloor([&] { floorRows = floorConnections.streamSideBySide(floorSql); });
        if (floorRows <= 0) {
            state.SkipWithError("gulvet læste ingen linjer");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["lines"] = double(floorRows);
    figures.report(state, "statistics");
}
BENCHMARK(StatisticsAllItemsOverAllLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
