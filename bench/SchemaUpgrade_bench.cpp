// The start-up's schema upgrade on the up-to-date bench database, whose order
// lines hold 1,000,000 rows: every column probe must cost the same whatever
// the size of its table. On an up-to-date database the upgrade changes
// nothing, so the shared bench database stays as it was.

#include "shell/Database.h"
#include "shell/SchemaUpgrade.h"
#include "support/BenchDatabase.h"
#include "support/BenchPrompter.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace vardolin;

namespace {

void BM_SchemaUpgradeUpToDate(benchmark::State& state)
{
    const std::unique_ptr<Database> db = bench::connectBench();
    QTemporaryDir folder;
    bench::BenchPrompter prompter;
    for (auto _ : state) {
        const SchemaUpgradeResult result = runSchemaUpgrade(*db, folder.path(), prompter);
        if (!result.succeeded || !result.logSaved) {
            state.SkipWithError("the upgrade did not succeed on the bench database");
            break;
        }
        benchmark::DoNotOptimize(result.log.size());
    }
    state.counters["ordre_rows"] = static_cast<double>(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM ordre")).toLongLong());
}
BENCHMARK(BM_SchemaUpgradeUpToDate)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
