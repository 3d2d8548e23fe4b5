// The backup of the whole bench database (10,000 items with their forecast
// rows, 50,000 customers, 100,000 orders, 1,000,000 order lines) into an SQL
// file, with the process's peak memory: the rows are read in slices, so the
// peak stays near what the program used before.
#include "shell/Backup.h"
#include "support/BenchDatabase.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace vardolin;

namespace {

double peakMemoryMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BackupWholeDatabase(benchmark::State& state)
{
    const DbConfig config = bench::benchDatabase();
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/backup.sql");
    const double before = peakMemoryMB();
    BackupResult result;
    for (auto _ : state) {
        result = backupDatabase(config, path);
        if (!result.ok)
            state.SkipWithError(result.errorText.toStdString().c_str());
    }
    state.counters["peak_MB_before"] = before;
    state.counters["peak_MB"] = peakMemoryMB();
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["rows"] = double(result.rows);
}
BENCHMARK(BackupWholeDatabase)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
