// The driving list of a week with 300 orders of 40 lines each, among orders
// of other weeks, quotes and credit notes: the statements it sends (the
// server's Questions count, budget 2) and the time until the rows and their
// totals are ready, against its floor measured in the same run.
#include "orders/DrivingList.h"
#include "shell/Database.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchShared.h"
#include "support/ClientFloor.h"
#include "support/FloorRatio.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

using namespace vardolin;

namespace {

const QString databaseName = QStringLiteral("vardolin_bench_driving");
const QDate weekStart{2026, 6, 1};
constexpr int weekOrders = 300;
constexpr int linesPerOrder = 40;

// 300 orders in the week, 40 lines each with discounts and a driving line;
// 2,000 orders before and after it, and 100 quotes and credit notes in it.
void fill(Database& db)
{
    db.exec(QStringLiteral(
                "INSERT INTO mainordre (ordrenr, status, custnr, unr, navn, adresse, postnr, postby, afdeling, rt, "
                "dato, DeliveryDate, ReturnDate) "
                "SELECT CAST(seq AS CHAR), ELT(1 + seq % 4, '0', '1', '3', '4'), CAST(20000 + seq AS CHAR), 1, "
                "  CONCAT('Kunde ', seq), CONCAT('Vej ', seq), CAST(1000 + (seq * 37) % 8000 AS CHAR), 'By', 'Nord', "
                "  IF(seq % 3 = 0, '-5%', '0'), ? - INTERVAL 20 DAY, "
                "  ? + INTERVAL (seq % 7) DAY + INTERVAL (seq % 10) HOUR, ? + INTERVAL (seq % 7 + 2) DAY "
                "FROM seq_1_to_%1")
                .arg(weekOrders),
            {QDateTime(weekStart, QTime(0, 0)), QDateTime(weekStart, QTime(8, 0)), QDateTime(weekStart, QTime(8, 0))});
    // Quotes and credit notes in the week; orders of the weeks before and after.
    db.exec(QStringLiteral(
                "INSERT INTO mainordre (ordrenr, status, custnr, unr, navn, postnr, dato, DeliveryDate, ReturnDate) "
                "SELECT CAST(10000 + seq AS CHAR), IF(seq <= 100, ELT(1 + seq % 4, '2', '5', '6', '8'), '0'), "
                "  CAST(30000 + seq AS CHAR), 1, CONCAT('Andet ', seq), '8000', ?, "
                "  IF(seq <= 100, ? + INTERVAL (seq % 7) DAY, IF(seq % 2 = 0, ? + INTERVAL (8 + seq % 300) DAY, "
                "     ? - INTERVAL (1 + seq % 300) DAY)), ? + INTERVAL 400 DAY "
                "FROM seq_1_to_2100"),
            {QDateTime(weekStart, QTime(0, 0)), QDateTime(weekStart, QTime(9, 0)), QDateTime(weekStart, QTime(9, 0)),
             QDateTime(weekStart, QTime(9, 0)), QDateTime(weekStart, QTime(9, 0))});
    db.exec(QStringLiteral(
                "INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, varetype, Price1, rt, norabat) "
                "SELECT m.ordrenr, s.seq, CONCAT('10-', s.seq), CONCAT('Vare ', s.seq), CAST(1 + s.seq % 12 AS CHAR), "
                "  IF(s.seq = %1, '9', '0'), IF(s.seq = %1, '350,00', CONCAT(s.seq, ',50')), "
                "  IF(s.seq % 5 = 0, '-10%', '0'), IF(s.seq % 7 = 0, '1', '0') "
                "FROM mainordre m JOIN seq_1_to_%1 s")
                .arg(linesPerOrder));
}

std::unique_ptr<Database> connect()
{
    static const DbConfig config =
        bench::benchDatabaseMadeOnce(databaseName, QStringLiteral("sql/main.sql"), QStringLiteral("1"), fill);
    return bench::connectTo(config);
}

// The floor: the list's two SELECTs (every line of the week's orders, then
// their heads) streamed through the client library, every row fetched; the
// totals' sums over the fetched texts are left out of it.
void DrivingListOfAWeek(benchmark::State& state)
{
    std::unique_ptr<Database> db = connect();
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    if (!connection) {
        state.SkipWithError("no client-library connection");
        return;
    }
    const QByteArray where = "m.status NOT IN ('2', '5', '6', '8') AND m.DeliveryDate >= '"
        + weekStart.toString(Qt::ISODate).toLatin1() + " 00:00:00' AND m.DeliveryDate < '"
        + weekStart.addDays(8).toString(Qt::ISODate).toLatin1() + " 00:00:00'";
    const QByteArray linesSql = "SELECT o.ordrenr, o.antal, o.Price1, o.varetype, o.norabat, o.rt "
                                "FROM ordre o JOIN mainordre m ON m.ordrenr = o.ordrenr WHERE "
        + where;
    const QByteArray headsSql = "SELECT m.ID, m.ordrenr, m.custnr, m.unr, m.navn, m.adresse, m.postnr, m.postby, "
                                "m.DeliveryDate, m.dato, m.afdeling, m.rt FROM mainordre m WHERE "
        + where + " ORDER BY m.postnr, m.ID";
    bench::FloorRatio figures;
    qint64 statements = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qsizetype heads = 0;
        figures.timeFloor([&] {
            bench::streamRows(connection, linesSql);
            heads = bench::streamRows(connection, headsSql);
        });
        state.ResumeTiming();
        const qint64 before = bench::questionsAsked(*db);
        QElapsedTimer timer;
        timer.start();
        const QList<DrivingListRow> list = drivingList(*db, weekStart, weekStart.addDays(7));
        figures.addAction(timer.nsecsElapsed() / 1e6);
        state.PauseTiming();
        if (heads != weekOrders)
            state.SkipWithError("gulvet fandt ikke de 300 ordrer");
        statements = bench::questionsAsked(*db) - before - 1; // the SHOW counts once
        rows = list.size();
        if (rows != weekOrders || list.first().total.isEmpty())
            state.SkipWithError("køresedlen har ikke de 300 ordrer med totaler");
        state.ResumeTiming();
    }
    state.counters["orders"] = double(rows);
    state.counters["statements"] = double(statements);
    state.counters["budget"] = 2;
    if (statements > 2)
        state.SkipWithError("flere end 2 sætninger");
    figures.report(state, "list");
}
BENCHMARK(DrivingListOfAWeek)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
