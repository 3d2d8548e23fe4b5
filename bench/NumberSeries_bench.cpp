// Time of one number take on the bench database, as an order save or an
// invoice takes it: its own transaction, the counting UPDATE, the read-back
// and the COMMIT.
#include "shell/NumberSeries.h"
#include "support/BenchDatabase.h"

#include <benchmark/benchmark.h>

using namespace vardolin;

namespace {

void TakeOrderNumber(benchmark::State& state)
{
    auto db = bench::connectBench();
    for (auto _ : state)
        benchmark::DoNotOptimize(takeNumber(*db, SetupSeries::OrderNumber));
}
BENCHMARK(TakeOrderNumber)->Unit(benchmark::kMillisecond)->UseRealTime();

void TakeInvoiceNumber(benchmark::State& state)
{
    auto db = bench::connectBench();
    for (auto _ : state)
        benchmark::DoNotOptimize(takeNumber(*db, SetupSeries::InvoiceNumber));
}
BENCHMARK(TakeInvoiceNumber)->Unit(benchmark::kMillisecond)->UseRealTime();

// A customer's order counter, among the 50,000 customers.
void TakeCustomerOrderCounter(benchmark::State& state)
{
    auto db = bench::connectBench();
    qint64 customer = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(takeCustomerOrderCounter(*db, customer));
        customer = (customer - 1 + 7919) % bench::BenchSizes::customers + 1;
    }
}
BENCHMARK(TakeCustomerOrderCounter)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two workstations taking order numbers at the same moment, waiting for each
// other's row lock: the figure is the wall time per number the two take
// together.
void TakeOrderNumberContended(benchmark::State& state)
{
    auto db = bench::connectBench();
    for (auto _ : state)
        benchmark::DoNotOptimize(takeNumber(*db, SetupSeries::OrderNumber));
}
BENCHMARK(TakeOrderNumberContended)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(2);

} // namespace
