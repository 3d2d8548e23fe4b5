// The accounting's exports on realistic amounts: the invoice export of
// 10,000 invoices with 200,000 lines, the bookkeeping export of 10,000
// invoices with 100,000 lines (a database of their own), and the rental
// statistics of every item over the bench database's 1,000,000 order lines,
// cold: a new connection and one run each time, beside its floor measured in
// the same run (the invoiced lines it reads, streamed on one connection).
#include "documents/AccountingExport.h"
#include "documents/InvoiceExport.h"
#include "documents/RentalStatistics.h"
#include "masterdata/NativeStatement.h"
#include "support/BenchDatabase.h"
#include "support/FloorRatio.h"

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

// Read, totalled and written as FAKexport.csv and FAKvare.csv.
void InvoiceExport10000Invoices200000Lines(benchmark::State& state)
{
    const std::unique_ptr<Database> db = bench::connectTo(exportsDatabase());
    QTemporaryDir folder;
    for (auto _ : state) {
        const InvoiceExportFiles files = readInvoiceExport(*db, QDate(2024, 1, 1), QDate(2024, 12, 31));
        QString error;
        if (files.invoiceCount != Invoices || files.lineCount != 20 * Invoices
            || !writeInvoiceExport(folder.path(), files, &error))
            state.SkipWithError("eksporten gav ikke alle fakturaer");
    }
}
BENCHMARK(InvoiceExport10000Invoices200000Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The invoices selected and locked, a block of voucher numbers, both files
// written and the invoices flagged; the flags are taken back between runs.
void AccountingExport10000Invoices100000Lines(benchmark::State& state)
{
    const std::unique_ptr<Database> db = bench::connectTo(exportsDatabase());
    QTemporaryDir folder;
    const int expected = Invoices - Invoices / 50; // credit notes are not exported
    for (auto _ : state) {
        const AccountingExportResult result = runAccountingExport(
            *db, {.folder = folder.path(), .from = QDate(2023, 1, 1), .to = QDate(2023, 12, 31), .overwrite = true});
        if (!result.written || result.invoices != expected)
            state.SkipWithError("eksporten gav ikke alle fakturaer");
        state.PauseTiming();
        db->exec(QStringLiteral("UPDATE mainordre SET export = '0' WHERE ordrenr LIKE 'K%'"));
        db->exec(QStringLiteral("UPDATE setup SET bilagsnr = 1"));
        state.ResumeTiming();
    }
}
BENCHMARK(AccountingExport10000Invoices100000Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Every item of the register over every invoiced order of the bench database.
void StatisticsAllItemsOverAllLines(benchmark::State& state)
{
    const QDate today = QDate::currentDate();
    const QDate from = today.addDays(-800);
    const QDate to = today.addDays(200);
    bench::FloorRatio figures;
    for (auto _ : state) {
        // As the user asks for it: on the program's connection, made anew.
        const std::unique_ptr<Database> db = bench::connectBench();
        RentalStatistics statistics;
        figures.timeAction([&] { statistics = computeRentalStatistics(*db, from, to, {}); });
        if (statistics.rows.size() < 1000)
            state.SkipWithError("for få varer i statistikken");
        state.PauseTiming();
        // The floor: the lines it reads, streamed through the client library.
        MYSQL* connection = forecastdetail::nativeConnection(*db);
        const QString format = QStringLiteral("''yyyy-MM-dd 00:00:00''");
        const QByteArray sql =
            QStringLiteral("SELECT ordre.vnr, ordre.antal, ordre.Price1 FROM mainordre INNER JOIN ordre "
                           "ON mainordre.ordrenr = ordre.ordrenr WHERE ordre.vnr IN (SELECT vnr FROM vare) "
                           "AND mainordre.status = '3' AND mainordre.DeliveryDate >= %1 "
                           "AND mainordre.DeliveryDate < %2")
                .arg(from.toString(format), to.addDays(1).toString(format))
                .toUtf8();
        figures.timeFloor([&] {
            if (!connection || mysql_real_query(connection, sql.constData(), static_cast<unsigned long>(sql.size())))
                return;
            if (MYSQL_RES* result = mysql_use_result(connection)) {
                while (mysql_fetch_row(result))
                    mysql_fetch_lengths(result);
                mysql_free_result(result);
            }
        });
        state.ResumeTiming();
    }
    figures.report(state, "statistics");
}
BENCHMARK(StatisticsAllItemsOverAllLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
