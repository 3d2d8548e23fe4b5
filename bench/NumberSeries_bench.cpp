// Time of one number take on the bench database, as an order save or an
// invoice takes it: its own transaction, the counting UPDATE, the read-back
// and the COMMIT. The floor, measured in the same run: one counting UPDATE
// in autocommit on a scratch counter table, the number read from the
// server's reply (one round trip and one commit, the least an atomic take
// can be).
#include "shell/NumberSeries.h"
#include "support/BenchDatabase.h"
#include "support/FloorRatio.h"
#include "support/ClientFloor.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vardolin;

namespace {

// Takes numbers of `series` against the scratch counter's take.
void takeAgainstFloor(benchmark::State& state, SetupSeries series)
{
    auto db = bench::connectBench();
    const bench::ScratchCounters counters(*db);
    if (!counters.ok()) {
        state.SkipWithError("no scratch counter");
        return;
    }
    bench::FloorRatio figures;
    for (auto _ : state) {
        figures.timeAction([&] { benchmark::DoNotOptimize(takeNumber(*db, series)); });
        state.PauseTiming();
        figures.timeFloor([&] { benchmark::DoNotOptimize(counters.take(counters.connection())); });
        state.ResumeTiming();
    }
    figures.report(state, "take");
}

void TakeOrderNumber(benchmark::State& state)
{
    takeAgainstFloor(state, SetupSeries::OrderNumber);
}
BENCHMARK(TakeOrderNumber)->Unit(benchmark::kMillisecond)->UseRealTime();

void TakeInvoiceNumber(benchmark::State& state)
{
    takeAgainstFloor(state, SetupSeries::InvoiceNumber);
}
BENCHMARK(TakeInvoiceNumber)->Unit(benchmark::kMillisecond)->UseRealTime();

// A customer's order counter, among the 50,000 customers. The floor counts
// on a scratch copy of the customers' counters (id and counter only).
void TakeCustomerOrderCounter(benchmark::State& state)
{
    auto db = bench::connectBench();
    const bench::ScratchCounters counters(*db, QStringLiteral("SELECT id, COALESCE(unr, 0) FROM cust"));
    if (!counters.ok()) {
        state.SkipWithError("no scratch counters");
        return;
    }
    bench::FloorRatio figures;
    qint64 customer = 1;
    for (auto _ : state) {
        figures.timeAction([&] { benchmark::DoNotOptimize(takeCustomerOrderCounter(*db, customer)); });
        state.PauseTiming();
        figures.timeFloor([&] { benchmark::DoNotOptimize(counters.take(counters.connection(), customer)); });
        state.ResumeTiming();
        customer = (customer - 1 + 7919) % bench::BenchSizes::customers + 1;
    }
    figures.report(state, "take");
}
BENCHMARK(TakeCustomerOrderCounter)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two workstations taking order numbers at the same moment, waiting for each
// other's row lock: the figure is the wall time per number the two take
// together. The floor: the two taking numbers of one scratch counter row.
// The figures are each thread's medians, averaged over the two.
std::unique_ptr<bench::ScratchCounters> sharedCounter;

void TakeOrderNumberContended(benchmark::State& state)
{
    auto db = bench::connectBench();
    if (state.thread_index() == 0)
        sharedCounter = std::make_unique<bench::ScratchCounters>(*db);
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    bench::FloorRatio figures;
    for (auto _ : state) {
        figures.timeAction([&] { benchmark::DoNotOptimize(takeNumber(*db, SetupSeries::OrderNumber)); });
        state.PauseTiming();
        figures.timeFloor([&] { benchmark::DoNotOptimize(sharedCounter->take(connection)); });
        state.ResumeTiming();
    }
    if (state.thread_index() == 0) {
        if (!sharedCounter->ok())
            state.SkipWithError("no scratch counter");
        sharedCounter.reset();
    }
    figures.report(state, "take");
    for (const char* name : {"take_ms", "floor_ms", "ratio"})
        state.counters[name] = benchmark::Counter(state.counters[name], benchmark::Counter::kAvgThreads);
}
BENCHMARK(TakeOrderNumberContended)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(2);

} // namespace
