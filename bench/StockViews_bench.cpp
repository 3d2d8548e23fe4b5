// The stock views on the bench database (10,000 items, 1,000,000 order
// lines): the stock status of a group of 100 items, the six-week view of 200
// chosen items (one statement), and the item information window of an item
// filled (its documents, the strip and the day list).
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

#include <benchmark/benchmark.h>

#include <QTableWidget>

using namespace vardolin;

namespace {

const bench::NeedsWidgets needsWidgets;

void StockStatusOfAGroup(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    const QString group = db->scalar(QStringLiteral("SELECT gruppe FROM vare GROUP BY gruppe "
                                                    "ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    const std::optional<QDateTime> base = loadForecastBase(*db);
    const std::optional<int> day = base ? stockStatusDay(*base, QDate::currentDate()) : std::nullopt;
    if (!day) {
        state.SkipWithError("ingen forcast");
        return;
    }
    qsizetype items = 0;
    for (auto _ : state)
        items = stockStatus(*db, group, *day).size();
    state.counters["items"] = double(items);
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
    qsizetype rows = 0;
    qint64 statements = 0;
    for (auto _ : state) {
        const qint64 before = bench::questionsAsked(*db);
        rows = sixWeekRows(*db, ranges).size();
        state.PauseTiming();
        statements = bench::questionsAsked(*db) - before - 1;
        state.ResumeTiming();
    }
    db->exec(QStringLiteral("DELETE FROM viewvare"));
    state.counters["items"] = double(rows);
    state.counters["statements"] = double(statements);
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
    if (!item) {
        state.SkipWithError("ingen vare");
        return;
    }
    ItemInfoDialog dialog(*db, prompter);
    const QDate useDate = QDate::currentDate().addDays(20);
    for (auto _ : state)
        dialog.load(*item, useDate, useDate.addDays(-1));
    state.counters["documents"] = double(dialog.orderList()->rowCount());
    state.counters["out_on_day"] = double(dialog.dayList()->rowCount());
    if (!prompter.firstMessage.isEmpty())
        state.SkipWithError(qPrintable(prompter.firstMessage));
}
BENCHMARK(ItemInformationWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
