// The start-up's schema upgrade on the up-to-date bench database, whose order
// lines hold 1,000,000 rows: every column probe must cost the same whatever
// the size of its table. On an up-to-date database the upgrade changes
// nothing, so the shared bench database stays as it was. Its floor, measured
// in the same run: the catalogue's columns the steps name read with one
// SELECT streamed through the client library, and the log's lines written
// to a file.

#include "shell/Database.h"
#include "shell/SchemaUpgrade.h"
#include "support/BenchDatabase.h"
#include "support/BenchPrompter.h"
#include "support/FloorRatio.h"
#include "support/ClientFloor.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace vardolin;

namespace {

void BM_SchemaUpgradeUpToDate(benchmark::State& state)
{
    const std::unique_ptr<Database> db = bench::connectBench();
    QTemporaryDir folder;
    bench::BenchPrompter prompter;
    QStringList names;
    for (const SchemaSection& section : schemaSections()) {
        for (const SchemaStep& step : section.steps) {
            if (step.kind == SchemaStep::Kind::Column && !names.contains(step.column))
                names.append(QLatin1Char('\'') + step.column + QLatin1Char('\''));
        }
    }
    const QString catalogue = QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS "
                                             "WHERE TABLE_SCHEMA = DATABASE() "
                                             "AND (ORDINAL_POSITION = 1 OR COLUMN_NAME IN (%1))")
                                  .arg(names.join(QStringLiteral(", ")));
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    const QString floorLog = folder.filePath(QStringLiteral("floor.log"));
    bench::FloorRatio figures;
    for (auto _ : state) {
        SchemaUpgradeResult result;
        figures.timeAction([&] { result = runSchemaUpgrade(*db, folder.path(), prompter); });
        if (!result.succeeded || !result.logSaved) {
            state.SkipWithError("the upgrade did not succeed on the bench database");
            break;
        }
        benchmark::DoNotOptimize(result.log.size());
        state.PauseTiming();
        const QByteArray log = result.log.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
        figures.timeFloor([&] {
            bench::streamRows(connection, catalogue);
            QFile file(floorLog);
            if (file.open(QIODevice::WriteOnly))
                file.write(log);
        });
        state.ResumeTiming();
    }
    figures.report(state, "upgrade");
    state.counters["ordre_rows"] = static_cast<double>(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM ordre")).toLongLong());
}
BENCHMARK(BM_SchemaUpgradeUpToDate)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
