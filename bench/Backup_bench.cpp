// The backup of the whole bench database (10,000 items with their forecast
// rows, 50,000 customers, 100,000 orders, 1,000,000 order lines) into an SQL
// file, with the process's peak memory: the rows are read in slices, so the
// peak stays near what the program used before. Beside it its floor,
// measured in the same run: in one consistent snapshot, each base table's
// structure read and every row of it streamed through the client library by
// one SELECT *, each value's bytes written once to a file (no SQL text made,
// so less than any backup that can be read back must do).
#include "shell/Backup.h"
#include "support/BenchDatabase.h"
#include "support/FloorRatio.h"
#include "support/ClientFloor.h"

#include <QFile>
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

// The floor: every table's structure and rows streamed into `path`; the
// rows, or -1 on an error.
qint64 streamWholeDatabase(MYSQL* connection, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    QByteArray buffer;
    const auto flush = [&] {
        file.write(buffer);
        buffer.clear();
    };
    if (!bench::runStatement(connection, QByteArrayLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT")))
        return -1;
    QList<QByteArray> tables;
    bench::streamRows(connection, QByteArrayLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'"),
                     [&](MYSQL_ROW row, const unsigned long* lengths, unsigned int) {
                         tables << QByteArray(row[0], qsizetype(lengths[0]));
                     });
    qint64 rows = 0;
    for (const QByteArray& table : tables) {
        bench::streamRows(connection, "SHOW CREATE TABLE `" + table + "`",
                         [&](MYSQL_ROW row, const unsigned long* lengths, unsigned int) {
                             buffer.append(row[1], qsizetype(lengths[1])).append(";\n");
                         });
        const qint64 read = bench::streamRows(connection, "SELECT * FROM `" + table + "`",
                                             [&](MYSQL_ROW row, const unsigned long* lengths, unsigned int fields) {
                                                 for (unsigned int i = 0; i < fields; ++i) {
                                                     if (row[i])
                                                         buffer.append(row[i], qsizetype(lengths[i]));
                                                     buffer.append('\t');
                                                 }
                                                 buffer.append('\n');
                                                 if (buffer.size() >= (1 << 20))
                                                     flush();
                                             });
        if (read < 0)
            return -1;
        rows += read;
    }
    flush();
    bench::runStatement(connection, QByteArrayLiteral("COMMIT"));
    return file.flush() ? rows : -1;
}

void BackupWholeDatabase(benchmark::State& state)
{
    const DbConfig config = bench::benchDatabase();
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/backup.sql");
    const double before = peakMemoryMB();
    BackupResult result;
    bench::FloorRatio figures;
    for (auto _ : state) {
        figures.timeAction([&] { result = backupDatabase(config, path); });
        if (!result.ok)
            state.SkipWithError(result.errorText.toStdString().c_str());
    }
    const double peak = peakMemoryMB();
    // The floor after the action (it runs once): on a connection of its own.
    {
        auto db = bench::connectTo(config);
        MYSQL* connection = forecastdetail::nativeConnection(*db);
        const QString floorPath = folder.path() + QStringLiteral("/floor.txt");
        qint64 floorRows = -1;
        if (connection)
            figures.timeFloor([&] { floorRows = streamWholeDatabase(connection, floorPath); });
        if (floorRows < 0)
            state.SkipWithError("floor not written");
        state.counters["floor_file_MB"] = double(QFileInfo(floorPath).size()) / (1024.0 * 1024.0);
        QFile::remove(floorPath);
    }
    figures.report(state, "backup");
    state.counters["peak_MB_before"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["rows"] = double(result.rows);
}
BENCHMARK(BackupWholeDatabase)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
