// The program's start as the user waits for it: a new process, from its
// start to its first window painted, splash included, with the program
// folder as scripts/run --sample lays it out (the shipped data/ folder, the
// settings file naming the bench database) and the web shop reachable: the
// bench database (10,000 items, 50,000 customers, 100,000 orders, 1,000,000
// order lines, a built forecast) and a web shop "vardolin_bench_webshop" on
// the bench server with 40 categories and 200 waiting web orders, made the
// first time and reused.
//
// Its floor, measured in the same run: a new process with an empty Qt window
// holding a table, painted. Both say "shown" on standard output once painted
// (the program with VARDOLIN_QUIT_WHEN_SHOWN set) and end. The bench
// database is set so that a start asks nothing (a forecast built, the shop
// reachable); should the program still show a message, it writes it on
// standard output instead of a box, and the timed start ends with it.

#include "masterdata/Forecast.h"
#include "masterdata/ForecastBuild.h"
#include "support/BenchDatabase.h"
#include "support/FloorRatio.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

using namespace vardolin;

namespace {

const QString shopDbName = QStringLiteral("vardolin_bench_webshop");

// Fills the bench's web shop: 40 categories and 200 waiting web orders.
void fillShop(Database& shop)
{
    for (int i = 1; i <= 40; ++i)
        shop.exec(QStringLiteral("INSERT INTO produktkategorier (katnavn, vis_menu, gr_id) VALUES (?, 'j', ?)"),
                  {QStringLiteral("Kategori %1").arg(i), QString::number(i)});
    for (int i = 1; i <= 200; ++i)
        shop.exec(QStringLiteral("INSERT INTO ordre (navn, adresse, postnr, city, tlf, postnr_lev, "
                                 "levering, dato, brugsdato, levdato, returdato, samletpris, "
                                 "overfort, slettet) VALUES (?, 'Strandvejen 1', '8000', "
                                 "'Aarhus C', '86000000', ?, 'j', UNIX_TIMESTAMP(), "
                                 "CURDATE() + INTERVAL 20 DAY, CURDATE() + INTERVAL 19 DAY, "
                                 "CURDATE() + INTERVAL 21 DAY, 1234.50, 'n', 'n')"),
                  {QStringLiteral("Webkunde %1").arg(i), QString::number(1000 + i * 40)});
}

// The program folder as scripts/run fills it from the repository's data/,
// its settings file naming the bench database.
void writeProgramFolder(const QTemporaryDir& home, const DbConfig& main)
{
    const QString source = test::sourceDir() + QStringLiteral("/data");
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = home.filePath(QStringLiteral("data/") + QDir(source).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
    QFile ini(home.filePath(QStringLiteral("data/setings.ini")));
    ini.open(QIODevice::ReadOnly);
    QString text = QString::fromLatin1(ini.readAll());
    ini.close();
    text.replace(QRegularExpression(QStringLiteral("(?m)^ip=.*$")), QStringLiteral("ip=") + main.host);
    text.replace(QRegularExpression(QStringLiteral("(?m)^port=.*$")), QStringLiteral("port=%1").arg(main.port));
    text.replace(QRegularExpression(QStringLiteral("(?m)^server=.*$")), QStringLiteral("server=") + main.database);
    text.replace(QRegularExpression(QStringLiteral("\r?\n")), QStringLiteral("\r\n"));
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ini.write(text.toLatin1());
}

// The milliseconds from a new process's start to its "shown"; nothing when
// it did not get there within a minute, or when it showed a message first
// (the program then writes "message: ..." instead of showing a box, which
// `output` ends with).
std::optional<double> timeToShown(const QString& program, const QProcessEnvironment& environment, QString& output)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    std::optional<double> shown;
    QByteArray read;
    QByteArray message;
    while (timer.elapsed() < 60000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        read += process.readAllStandardOutput();
        if (read.contains("shown\n")) {
            shown = timer.nsecsElapsed() / 1e6;
            break;
        }
        if (const qsizetype at = read.indexOf("message: "); at >= 0 && read.indexOf('\n', at) > at) {
            message = read.mid(at, read.indexOf('\n', at) - at);
            break;
        }
    }
    if (!process.waitForFinished(shown ? 10000 : 0)) {
        process.kill();
        process.waitForFinished();
    }
    output = message.isEmpty() ? QString::fromUtf8(read + process.readAllStandardError()).right(500)
                               : QString::fromUtf8(message);
    return shown;
}

void StartUpProcess(benchmark::State& state)
{
    const DbConfig& main = bench::benchDatabase();
    const DbConfig shop = bench::benchDatabaseMadeOnce(shopDbName, QStringLiteral("sql/webshop.sql"),
                                                       QStringLiteral("shop-1"), fillShop);
    QTemporaryDir home;
    writeProgramFolder(home, main);

    // The settings row names the shop for the run, and is given back its own
    // values afterwards.
    auto db = bench::connectTo(main);
    const QStringList shopColumns{QStringLiteral("shopserver"), QStringLiteral("shopdb"), QStringLiteral("shopnavn"),
                                  QStringLiteral("shoppass")};
    QVariantList before;
    {
        QSqlQuery row = db->exec(QStringLiteral("SELECT shopserver, shopdb, shopnavn, shoppass FROM setup LIMIT 1"));
        if (row.next()) {
            for (int i = 0; i < shopColumns.size(); ++i)
                before << row.value(i);
        }
    }
    db->exec(QStringLiteral("UPDATE setup SET shopserver = ?, shopdb = ?, shopnavn = ?, shoppass = ?"),
             {QStringLiteral("%1:%2").arg(shop.host).arg(shop.port), shop.database, shop.user, shop.password});
    // A start asks for the first forecast build when the table is empty: the
    // bench database gets one first (untimed), so that a start runs through.
    if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM forcast")).toInt() == 0)
        rebuildForecastTable(*db, forecastBaseBefore(QDate::currentDate(), 10));
    // The shop answers.
    bench::connectTo(shop);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VARDOLIN_HOME"), home.path());
    environment.insert(QStringLiteral("VARDOLIN_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    bench::FloorRatio figures;
    for (auto _ : state) {
        QString output;
        const std::optional<double> program = timeToShown(QStringLiteral(VARDOLIN_PROGRAM), environment, output);
        if (!program) {
            state.SkipWithError(qPrintable(output.startsWith(QLatin1String("message: "))
                                               ? QStringLiteral("the start stopped at a message, not timed: ") + output
                                               : QStringLiteral("the program showed no window: ") + output));
            break;
        }
        figures.addAction(*program);
        state.PauseTiming();
        const std::optional<double> floor = timeToShown(QStringLiteral(VARDOLIN_START_FLOOR), environment, output);
        if (!floor) {
            state.SkipWithError(qPrintable(QStringLiteral("the empty window showed nothing: ") + output));
            break;
        }
        figures.addFloor(*floor);
        state.ResumeTiming();
    }
    if (before.size() == shopColumns.size())
        db->exec(QStringLiteral("UPDATE setup SET shopserver = ?, shopdb = ?, shopnavn = ?, shoppass = ?"), before);
    figures.report(state, "start");
}
BENCHMARK(StartUpProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
