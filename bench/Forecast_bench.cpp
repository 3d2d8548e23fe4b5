// The forecast: the full rebuild on the bench database beside its floor, the
// rebuild against the old row-by-row method on a small database, and the
// reservation of one order.
//
// The full rebuild runs on the generated bench database (10,000 items,
// 100,000 orders, 1,000,000 order lines) with the base 14 days before the day
// the data was generated, so that about a fifth of the orders lie inside the
// window whatever day the benchmark runs. Each run is rolled back afterwards
// (outside the timing), so the bench database keeps its forecast.
//
// The floor is what writing the rebuild's 10,000 x 365 values costs at the
// least: the same values, already formatted as a LOAD DATA file in memory,
// loaded with LOAD DATA LOCAL INFILE into an empty scratch table of the
// forecast table's shape, also rolled back outside the timing. Each run of
// the rebuild measures the floor right after it and reports both
// ("floor_ms") and the ratio ("ratio_to_floor"); the floor also runs as a
// benchmark of its own. A second floor adds reading what the rebuild reads
// (its order lines and heads, streamed through the client library) to that
// write: "read_write_floor_ms" and "ratio_to_read_write_floor"; it reads on
// as many connections side by side as the rebuild does.
//
// The side-by-side comparison uses a database of its own on the same server,
// "vardolin_bench_forecast_small": 1,000 items, 2,000 orders of ten lines
// (eight rentals, a text line and a driving line), every order inside the
// window around a fixed base. It is made once and reused.

#include "masterdata/Forecast.h"
#include "masterdata/ForecastBuild.h"
#include "masterdata/ForecastLines.h"
#include "masterdata/NativeStatement.h"
#include "shell/Database.h"
#include "support/BenchDatabase.h"
#include "support/ClientFloor.h"
#include "support/FloorRatio.h"
#include "support/ForecastFloors.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <stdexcept>
#include <tuple>
#include <vector>

using namespace vardolin;

namespace {

const QDateTime smallBase(QDate(2026, 1, 1), QTime(0, 0));
const QString smallDatabase = QStringLiteral("vardolin_bench_forecast_small");
constexpr int smallItems = 1'000;
constexpr int smallOrders = 2'000;
constexpr int smallLinesPerOrder = 10;

// Orders delivered on days 1 to 350 after the base, for one to four days;
// statuses mix orders, invoiced orders, quotes and a credit note. Line k of
// order n: k = 0 the driving line, k = 1 a text line, the rest rentals.
void fillSmall(Database& db)
{
    std::fprintf(stderr, "Filling %s: %d items, %d orders, %d lines ...\n",
                 qPrintable(smallDatabase), smallItems, smallOrders, smallOrders * smallLinesPerOrder);
    db.exec(QStringLiteral("INSERT INTO vare (vnr, vnavn, antal, gruppe, varetype) "
                           "SELECT CONCAT('V', LPAD(seq, 5, '0')), CONCAT('Vare ', seq), 20 + seq MOD 50, "
                           "'10', 0 FROM seq_0_to_%1")
                .arg(smallItems - 1));
    db.exec(QStringLiteral(
                "INSERT INTO mainordre (ordrenr, status, custnr, navn, DeliveryDate, ReturnDate) "
                "SELECT 100000 + seq, ELT(1 + seq MOD 10, '0', '1', '3', '4', '0', '1', '2', '5', '3', '6'), "
                "'1000', 'Kunde', ? + INTERVAL (1 + seq MOD 350) DAY, "
                "? + INTERVAL (1 + seq MOD 350 + 1 + seq MOD 4) DAY FROM seq_0_to_%1")
                .arg(smallOrders - 1),
            {smallBase, smallBase});
    db.exec(QStringLiteral(
                "INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, varetype, Price1) "
                "SELECT 100000 + o.seq, IF(k.seq = 0, 900, k.seq), "
                "CASE k.seq WHEN 0 THEN '99999999' "
                "  WHEN 1 THEN CONCAT('V', LPAD((o.seq * 7 + 2 * 13) MOD %2, 5, '0'), '-a') "
                "  ELSE CONCAT('V', LPAD((o.seq * 7 + k.seq * 13) MOD %2, 5, '0')) END, "
                "'Linje', IF(k.seq = 1, '0', CAST(1 + (o.seq + k.seq) MOD 5 AS CHAR)), "
                "CASE k.seq WHEN 0 THEN '9' WHEN 1 THEN '30' ELSE '0' END, '100' "
                "FROM seq_0_to_%1 o, seq_0_to_%3 k")
                .arg(smallOrders - 1)
                .arg(smallItems)
                .arg(smallLinesPerOrder - 1));
    db.exec(QStringLiteral("UPDATE setup SET forcast = ?"), {smallBase});
}

std::unique_ptr<Database> connectSmall()
{
    return bench::connectTo(bench::benchDatabaseMadeOnce(smallDatabase, QStringLiteral("sql/main.sql"),
                                                         QStringLiteral("small-1"), fillSmall));
}

// 14 days before the bench data was generated, at 00:00.
QDateTime fullBase(Database& db)
{
    const QDateTime made = db.scalar(QStringLiteral("SELECT made FROM bench_generated LIMIT 1")).toDateTime();
    return forecastBaseBefore(made.date(), 14);
}

// A rebuild's figures beside its two floors, each summed over the same runs.
void reportRebuild(benchmark::State& state, const ForecastBuildSummary& summary, double rebuildSeconds,
                   double floorSeconds, double readSeconds)
{
    bench::registerRatioCounter({"ratio_to_floor", "rebuild_ms", "floor_ms"});
    bench::registerRatioCounter({"ratio_to_read_write_floor", "rebuild_ms", "read_write_floor_ms"});
    state.counters["rows"] = summary.rows;
    state.counters["reserving_lines"] = summary.reservingLines;
    state.counters["rebuild_ms"] = benchmark::Counter(rebuildSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(floorSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio_to_floor"] = rebuildSeconds / floorSeconds;
    state.counters["read_write_floor_ms"] =
        benchmark::Counter((readSeconds + floorSeconds) * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio_to_read_write_floor"] = rebuildSeconds / (readSeconds + floorSeconds);
}

// The rebuild against two floors measured in the same run: the write alone
// (LOAD DATA of its rows) and reading its lines plus that write.
void BM_RebuildFull(benchmark::State& state)
{
    auto db = bench::connectBench();
    const QDateTime base = fullBase(*db);
    bench::ForecastWriteFloor floor(*db, base);
    bench::ForecastReadFloor read(bench::benchDatabase(), base);
    double readSeconds = 0;
    ForecastBuildSummary summary;
    double rebuildSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        auto keep = std::make_unique<Transaction>(*db);
        const auto start = std::chrono::steady_clock::now();
        summary = rebuildForecastTable(*db, base);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        keep.reset(); // rolls the rebuild back: the bench database keeps its forecast
        rebuildSeconds += elapsed.count();
        floorSeconds += floor.run();
        readSeconds += read.run();
        state.ResumeTiming();
    }
    reportRebuild(state, summary, rebuildSeconds, floorSeconds, readSeconds);
}

void BM_Floor(benchmark::State& state)
{
    auto db = bench::connectBench();
    bench::ForecastWriteFloor floor(*db, fullBase(*db));
    for (auto _ : state)
        state.SetIterationTime(floor.run());
    state.counters["rows"] = floor.rows();
}

// The small rebuild beside the same two floors as the full one, on its own
// database.
void BM_RebuildSmall(benchmark::State& state)
{
    auto db = connectSmall();
    bench::ForecastWriteFloor floor(*db, smallBase);
    bench::ForecastReadFloor read(db->config(), smallBase);
    ForecastBuildSummary summary;
    double rebuildSeconds = 0;
    double floorSeconds = 0;
    double readSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        summary = rebuildForecastTable(*db, smallBase);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        rebuildSeconds += elapsed.count();
        floorSeconds += floor.run();
        readSeconds += read.run();
        state.ResumeTiming();
    }
    reportRebuild(state, summary, rebuildSeconds, floorSeconds, readSeconds);
}

// The old way, as the original program built the table: TRUNCATE, one INSERT
// per item, then for every line of every order one read of the item's whole
// row and one write of the whole row back, each statement committed on its
// own. Statements are prepared once and executed per row, so each costs one
// round trip, as the original's text statements did.
class OldMethod {
public:
    explicit OldMethod(Database& db)
        : db_(db)
        , insertRow_(db.handle())
        , readRow_(db.handle())
        , writeRow_(db.handle())
        , lines_(db.handle())
    {
        QStringList columns{QStringLiteral("ID"), QStringLiteral("vnr")};
        QStringList assignments;
        for (int day = 1; day <= ForecastDays; ++day) {
            columns << forecastDayColumn(day);
            assignments << QStringLiteral("%1 = ?").arg(forecastDayColumn(day));
        }
        prepare(insertRow_, QStringLiteral("INSERT INTO forcast (%1) VALUES (%2)")
                                .arg(columns.join(QStringLiteral(", ")),
                                     QStringList(ForecastDays + 2, QStringLiteral("?"))
                                         .join(QStringLiteral(", "))));
        prepare(readRow_, QStringLiteral("SELECT * FROM forcast WHERE vnr = ?"));
        prepare(writeRow_, QStringLiteral("UPDATE forcast SET %1 WHERE ID = ?")
                               .arg(assignments.join(QStringLiteral(", "))));
        prepare(lines_, QStringLiteral("SELECT ID, ordrenr, vnr, varetype, antal FROM ordre "
                                       "WHERE ordrenr = ? AND varetype <> 10 AND varetype <> 9"));
    }

    void run(const QDateTime& base)
    {
        db_.exec(QStringLiteral("TRUNCATE TABLE forcast"));
        db_.exec(QStringLiteral("UPDATE setup SET forcast = ?"), {base});
        {
            QSqlQuery items = db_.exec(QStringLiteral("SELECT vnr, antal FROM vare"));
            int n = 0;
            while (items.next()) {
                insertRow_.addBindValue(++n);
                insertRow_.addBindValue(items.value(0));
                const int stock = items.value(1).toInt();
                for (int day = 1; day <= ForecastDays; ++day)
                    insertRow_.addBindValue(stock);
                exec(insertRow_);
            }
        }
        QSqlQuery orders = db_.exec(
            QStringLiteral("SELECT * FROM mainordre WHERE (1=1) AND status <> 2 AND status <> 5 "
                           "AND status <> 6 AND status <> 8 AND DeliveryDate > ?"),
            {base.date()});
        std::vector<std::tuple<QString, QDateTime, QDateTime>> heads;
        while (orders.next())
            heads.emplace_back(orders.value(QStringLiteral("ordrenr")).toString(),
                               orders.value(QStringLiteral("DeliveryDate")).toDateTime(),
                               orders.value(QStringLiteral("ReturnDate")).toDateTime());
        for (const auto& [number, delivery, returnDate] : heads) {
            lines_.addBindValue(number);
            exec(lines_);
            const int from = forecastDayIndex(base, delivery);
            const int to = delivery.date() == returnDate.date() ? forecastDayIndex(base, returnDate)
                                                                : forecastDayIndex(base, returnDate) - 1;
            if (to > ForecastDays || from < 1)
                continue;
            std::vector<std::pair<QString, double>> lines;
            while (lines_.next())
                lines.emplace_back(lines_.value(2).toString(), lines_.value(4).toString().toDouble());
            for (const auto& [item, quantity] : lines) {
                readRow_.addBindValue(item);
                exec(readRow_);
                if (!readRow_.next())
                    continue;
                const QSqlRecord record = readRow_.record();
                const int idColumn = record.indexOf(QStringLiteral("ID"));
                const int firstDay = record.indexOf(QStringLiteral("a1"));
                std::vector<double> days(ForecastDays);
                for (int day = 0; day < ForecastDays; ++day)
                    days[day] = readRow_.value(firstDay + day).toDouble();
                const QVariant id = readRow_.value(idColumn);
                readRow_.finish();
                for (int day = from; day <= to; ++day)
                    days[day - 1] -= quantity;
                for (double value : days)
                    writeRow_.addBindValue(value);
                writeRow_.addBindValue(id);
                exec(writeRow_);
            }
        }
    }

private:
    static void prepare(QSqlQuery& query, const QString& sql)
    {
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw std::runtime_error(query.lastError().text().toStdString());
    }
    static void exec(QSqlQuery& query)
    {
        if (!query.exec())
            throw std::runtime_error(query.lastError().text().toStdString());
    }

    Database& db_;
    QSqlQuery insertRow_;
    QSqlQuery readRow_;
    QSqlQuery writeRow_;
    QSqlQuery lines_;
};

void BM_OldMethodSmall(benchmark::State& state)
{
    auto db = connectSmall();
    if (db->scalar(QStringLiteral("SELECT @@innodb_flush_log_at_trx_commit")).toInt() != 1)
        state.SkipWithError("the server must run with innodb_flush_log_at_trx_commit=1");
    OldMethod old(*db);
    for (auto _ : state)
        old.run(smallBase);
}

// One order of 50 lines, each a different item, over a three-day period, in
// one transaction with the base read under its shared lock, as the save does.
// Alternate runs give the quantities back, so the table stays as it was.
void BM_ReserveOrder(benchmark::State& state)
{
    auto db = bench::connectBench();
    QList<ForecastQuantity> lines;
    {
        QSqlQuery items =
            db->exec(QStringLiteral("SELECT vnr FROM vare WHERE ID MOD 197 = 0 ORDER BY ID LIMIT 50"));
        while (items.next())
            lines.append({items.value(0).toString(), 2});
    }
    // The floor: the same quantities on the same rows and days in one
    // UPDATE ... JOIN of their values, committed, moved back and forth as
    // the reservation is.
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    const auto floorStatement = [&](const ForecastPeriod& period, int sign) {
        QStringList rows;
        for (const ForecastQuantity& line : lines)
            rows << QStringLiteral("SELECT %1 AS vnr, %2 AS antal")
                        .arg(QString::fromLatin1(bench::sqlLiteral(connection, line.itemNumber)))
                        .arg(line.quantity * sign);
        QStringList days;
        for (int day = period.first; day <= period.last; ++day)
            days << QStringLiteral("f.%1 = f.%1 - t.antal").arg(forecastDayColumn(day));
        return QStringLiteral("UPDATE forcast f JOIN (%1) t ON f.vnr = t.vnr SET %2")
            .arg(rows.join(QStringLiteral(" UNION ALL ")), days.join(QStringLiteral(", ")))
            .toUtf8();
    };
    bench::FloorRatio figures;
    bool giveBack = false;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Transaction transaction(*db);
        const auto base = loadForecastBase(*db, ForecastBaseLock::Share);
        const QDate today = QDate::currentDate();
        const auto period = reservedPeriod(*base, QDateTime(today.addDays(20), QTime(0, 0)),
                                           QDateTime(today.addDays(23), QTime(0, 0)));
        if (!period) {
            state.SkipWithError("the bench database's forecast window does not reach three weeks ahead");
            break;
        }
        if (giveBack)
            giveBackForecast(*db, *period, lines);
        else
            reserveForecast(*db, *period, lines);
        transaction.commit();
        figures.addAction(timer.nsecsElapsed() / 1e6);
        state.PauseTiming();
        const QByteArray statement = floorStatement(*period, giveBack ? -1 : 1);
        figures.timeFloor([&] { bench::runTransaction(connection, {statement}); });
        giveBack = !giveBack;
        state.ResumeTiming();
    }
    state.counters["lines"] = lines.size();
    figures.report(state, "reserve");
}

} // namespace

BENCHMARK(BM_RebuildFull)
    ->Name("Rebuild/10k_items_1m_lines")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_Floor)
    ->Name("Floor/load_data_10k_rows")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_RebuildSmall)
    ->Name("Rebuild/1k_items_20k_lines")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_OldMethodSmall)
    ->Name("OldMethod/1k_items_20k_lines")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_ReserveOrder)
    ->Name("ReserveOrder/50_lines")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50);
