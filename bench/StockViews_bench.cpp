// The stock views on the bench database (10,000 items, 1,000,000 order
// lines): the stock status of a group of 100 items, the six-week view of 200
// chosen items (one statement), and the item information window of an item
// filled (its documents, the strip and the day list); each against its
// floor measured in the same run: the same SELECTs streamed through the
// client library, every row fetched.
#include "masterdata/Forecast.h"
#include "masterdata/ItemInfo.h"
#include "masterdata/ItemInfoDialog.h"
#include "masterdata/SixWeekView.h"
#include "masterdata/StockStatus.h"
#include "shell/Database.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchShared.h"
#include "support/BenchPrompter.h"
#include "support/FloorRatio.h"
#include "support/ClientFloor.h"

#include <benchmark/benchmark.h>

#include <QTableWidget>

using namespace vardolin;

namespace {

// Constructed at namespace scope, so it exists before any benchmark in this file runs and lasts
// until the program ends; the item information benchmark below builds a dialog.
const bench::NeedsWidgets needsWidgets;

void StockStatusOfAGroup(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    // The group with the most items, so the status covers as many rows as the data allows.
    const QString group = db->scalar(QStringLiteral("SELECT gruppe FROM vare GROUP BY gruppe "
                                                    "ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    const std::optional<QDateTime> base = loadForecastBase(*db);
    // The day comes from the forecast base and today; without a base there is no day, and the
    // benchmark stops before its loop.
    const std::optional<int> day = base ? stockStatusDay(*base, QDate::currentDate()) : std::nullopt;
    if (!day) {
        state.SkipWithError("ingen forcast");
        return;
    }
    // The floor: the same SELECT, the group written into it.
    const QString floorSql = QStringLiteral("SELECT v.ID, v.vnr, v.vnavn, f.%1 FROM vare v "
                                            "INNER JOIN forcast f ON v.vnr = f.vnr "
                                            "WHERE v.gruppe = '%2' ORDER BY v.vnr")
                                 .arg(forecastDayColumn(*day), group);
    // The floor reads through the client-library connection of the same Database, so both sides
    // use one server session.
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    bench::FloorRatio figures;
    qsizetype items = 0;
    qsizetype streamed = 0;
    for (auto _ : state) {
        figures.timeAction([&] { items = stockStatus(*db, group, *day).size(); });
        // Timing is paused around the floor so that the library's own figure counts only the
        // action; FloorRatio keeps both times apart.
        state.PauseTiming();
        figures.timeFloor([&] { streamed = bench::streamRows(connection, floorSql); });
        state.ResumeTiming();
    }
    state.counters["items"] = double(items);
    figures.report(state, "status");
    // Both counts come from the last iteration; when the floor read a different number of items,
    // the ratio compares unlike work and the run is marked failed.
    if (streamed != items)
        state.SkipWithError("gulvet læste ikke de samme varer");
}
BENCHMARK(StockStatusOfAGroup)->Unit(benchmark::kMillisecond)->UseRealTime();

void SixWeekViewOf200Items(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    // The chosen items, for this run only.
    db->exec(QStringLiteral("DELETE FROM viewvare"));
    db->exec(QStringLiteral("INSERT INTO viewvare (nr, navn) SELECT vnr, vnavn FROM vare ORDER BY ID LIMIT 200"));
    const std::optional<QDateTime> base = loadForecastBase(*db);
    const auto ranges = sixWeekRanges(*base, QDate::currentDate());
    // The floor: the same SELECT (the day columns of the six weeks inside
    // the forecast) streamed.
    QStringList columns;
    for (const SixWeekRange& range : ranges) {
        // Each range is clipped to the forecast's days 1 to ForecastDays, so days outside the
        // forecast add no column; a range from 0 to 6 gives six columns, days 1 to 6.
        for (int day = std::max(1, range.first); day <= std::min(ForecastDays, range.last); ++day)
            columns.append(QStringLiteral(", f.") + forecastDayColumn(day));
    }
    const QString floorSql =
        QStringLiteral("SELECT f.vnr, (SELECT v.vnavn FROM vare v WHERE v.vnr = f.vnr ORDER BY v.ID LIMIT 1), "
                       "(SELECT v.antal FROM vare v WHERE v.vnr = f.vnr ORDER BY v.ID LIMIT 1)%1 "
                       "FROM forcast f WHERE f.vnr IN (SELECT nr FROM viewvare) AND f.vnr IN (SELECT vnr FROM vare) "
                       "ORDER BY f.vnr, f.ID")
            .arg(columns.join(QString()));
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    bench::FloorRatio figures;
    qsizetype rows = 0;
    qint64 statements = 0;
    for (auto _ : state) {
        const qint64 before = bench::questionsAsked(*db);
        figures.timeAction([&] { rows = sixWeekRows(*db, ranges).size(); });
        state.PauseTiming();
        // The count is taken from the server's question counter around the action; less one, it
        // must come to exactly one for the run to pass the check after the loop.
        statements = bench::questionsAsked(*db) - before - 1;
        figures.timeFloor([&] { bench::streamRows(connection, floorSql); });
        state.ResumeTiming();
    }
    figures.report(state, "view");
    db->exec(QStringLiteral("DELETE FROM viewvare"));
    state.counters["items"] = double(rows);
    state.counters["statements"] = double(statements);
    // The rows and statements are those of the last iteration.
    if (rows != 200 || statements != 1)
        state.SkipWithError("ikke 200 varer i én sætning");
}
BENCHMARK(SixWeekViewOf200Items)->Unit(benchmark::kMillisecond)->UseRealTime();

void ItemInformationWindow(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    bench::BenchPrompter prompter;
    // The item on most order lines.
    const QString number = db->scalar(QStringLiteral("SELECT vnr FROM ordre WHERE vnr IN "
                                                     "(SELECT vnr FROM vare WHERE ID BETWEEN 1 AND 50) "
                                                     "GROUP BY vnr ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    const std::optional<ItemInfoItem> item = itemInfoItemByNumber(*db, number);
    // An item number with no item stops the benchmark before its loop.
    if (!item) {
        state.SkipWithError("ingen vare");
        return;
    }
    ItemInfoDialog dialog(*db, prompter);
    const QDate useDate = QDate::currentDate().addDays(20);
    // If today is day 0, the use date is day 20 and the listed day is day 19.
    const QDate day = useDate.addDays(-1);
    // The floor: the window's three SELECTs (its documents from 180 days
    // back, its strip's forecast days, the documents out on the day)
    // streamed, the values written into them.
    const std::optional<QDateTime> base = loadForecastBase(*db);
    QStringList stripColumns;
    for (int stripDay : itemStripDayNumbers(*base, useDate)) {
        // Strip days outside 1 to ForecastDays have no forecast column and are left out of the
        // floor's SELECT.
        if (stripDay >= 1 && stripDay <= ForecastDays)
            stripColumns.append(forecastDayColumn(stripDay));
    }
    // In QDate::toString a doubled single quote gives one literal quote, so each date is written
    // in as a quoted SQL value at the start of its day.
    const QString format = QStringLiteral("''yyyy-MM-dd 00:00:00''");
    const QString documents = QStringLiteral(
        "SELECT m.ID, m.custnr, m.unr, m.navn, m.DeliveryDate, m.ReturnDate, o.antal, m.status "
        "FROM mainordre m INNER JOIN ordre o ON m.ordrenr = o.ordrenr WHERE o.vnr = '%1' "
        "AND m.status IN ('0', '1', '2', '3', '4', '5') ");
    const QStringList floorSql{
        documents.arg(number)
            + QStringLiteral("AND m.DeliveryDate > %1 ORDER BY m.DeliveryDate, m.ID")
                  .arg(QDate::currentDate().addDays(-180).toString(format)),
        QStringLiteral("SELECT %1 FROM forcast WHERE vnr = '%2' AND vnr IN (SELECT vnr FROM vare) "
                       "ORDER BY ID LIMIT 1")
            .arg(stripColumns.join(QStringLiteral(", ")), number),
        documents.arg(number)
            + QStringLiteral("AND m.DeliveryDate < %1 AND m.ReturnDate >= %2 ORDER BY m.DeliveryDate, m.ID")
                  .arg(day.addDays(1).toString(format), day.toString(format))};
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    bench::FloorRatio figures;
    qsizetype streamed = 0;
    for (auto _ : state) {
        // The same dialog is loaded again in each iteration, so every load replaces the previous
        // one's lists.
        figures.timeAction([&] { dialog.load(*item, useDate, day); });
        state.PauseTiming();
        figures.timeFloor([&] {
            streamed = 0;
            for (const QString& sql : floorSql)
                streamed += bench::streamRows(connection, sql);
        });
        state.ResumeTiming();
    }
    figures.report(state, "window");
    // The counters read the dialog as its last load left it.
    state.counters["documents"] = double(dialog.orderList()->rowCount());
    state.counters["out_on_day"] = double(dialog.dayList()->rowCount());
    // Any message shown to the prompter during the run marks it failed, with the first message as
    // the reason.
    if (!prompter.firstMessage.isEmpty())
        state.SkipWithError(qPrintable(prompter.firstMessage));
}
BENCHMARK(ItemInformationWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
