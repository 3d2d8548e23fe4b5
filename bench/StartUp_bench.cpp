// The program's start-up on the bench database (10,000 items, 50,000
// customers, 100,000 orders, 1,000,000 order lines, a built forecast), from
// the main window's creation to its first screen on display: settings file,
// language file, connection, schema upgrade, settings row, forecast check,
// translation, the web shop with its categories and waiting web orders,
// departments, this workstation's row and the status bar.
//
// The web shop is a database "vardolin_bench_webshop" on the bench server,
// made from sql/webshop.sql with 200 waiting web orders the first time and
// reused afterwards.
//
// The main window needs a QApplication, so this program has its own main
// instead of the bench programs' shared one.

#include "masterdata/ForecastStartUp.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/Prompter.h"
#include "shell/StartUp.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "webshop/WebShopStartUp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>

using namespace vardolin;

namespace {

const QString shopDbName = QStringLiteral("vardolin_bench_webshop");

QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("VARDOLIN_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VARDOLIN_SOURCE_DIR) : fromEnv;
}

void loadSqlFile(const DbConfig& config, const QString& path)
{
    QProcess client;
    client.setStandardInputFile(path);
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=tcp"),
                  QStringLiteral("--host=%1").arg(config.host), QStringLiteral("--port=%1").arg(config.port),
                  QStringLiteral("--user=%1").arg(config.user),
                  QStringLiteral("--password=%1").arg(config.password),
                  QStringLiteral("--default-character-set=utf8mb4"), config.database});
    if (!client.waitForFinished(120000) || client.exitStatus() != QProcess::NormalExit
        || client.exitCode() != 0)
        throw std::runtime_error("could not load " + path.toStdString() + ": "
                                 + client.readAllStandardError().toStdString());
}

// The bench's web-shop database, made once.
DbConfig benchShop()
{
    DbConfig config = bench::benchServerConfig();
    {
        Database server(config);
        server.open();
        const bool exists = server.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                                         "WHERE table_schema = ? AND table_name = 'ordre'"),
                                          {shopDbName})
                                .toInt()
            > 0;
        if (!exists) {
            server.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(shopDbName));
            server.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_swedish_ci")
                            .arg(shopDbName));
            config.database = shopDbName;
            loadSqlFile(config, sourceDir() + QStringLiteral("/sql/webshop.sql"));
            Database shop(config);
            shop.open();
            for (int i = 1; i <= 40; ++i)
                shop.exec(QStringLiteral("INSERT INTO produktkategorier (katnavn, vis_menu, gr_id) "
                                         "VALUES (?, 'j', ?)"),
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
    }
    config.database = shopDbName;
    return config;
}

// The web shop of the settings row, but on the bench server.
class BenchWebShop final : public StartUpWebShop {
public:
    explicit BenchWebShop(DbConfig shop) : shop_(std::move(shop)) {}

    std::unique_ptr<Database> connect(const SetupRow& setup) override
    {
        SetupRow here = setup;
        here.setValue(QStringLiteral("shopserver"), QStringLiteral("%1:%2").arg(shop_.host).arg(shop_.port));
        here.setValue(QStringLiteral("shopdb"), shop_.database);
        here.setValue(QStringLiteral("shopnavn"), shop_.user);
        here.setValue(QStringLiteral("shoppass"), shop_.password);
        return inner_.connect(here);
    }
    void fillCategories(Database& shop) override { inner_.fillCategories(shop); }
    void fillWebOrderList(Database& shop, const SetupRow& setup) override
    {
        inner_.fillWebOrderList(shop, setup);
    }

    WebShopStartUp inner_;

private:
    DbConfig shop_;
};

// Any message means the start did not go as it should.
class BenchPrompter final : public Prompter {
public:
    bool askYesNo(const QString&, const QString& text) override { return shown(text), false; }
    void information(const QString&, const QString& text) override { shown(text); }
    void warning(const QString&, const QString& text) override { shown(text); }
    void error(const QString&, const QString& text) override { shown(text); }
    QString firstMessage;

private:
    void shown(const QString& text)
    {
        if (firstMessage.isEmpty())
            firstMessage = text;
    }
};

void StartUpToFirstScreen(benchmark::State& state)
{
    const DbConfig& main = bench::benchDatabase();
    BenchWebShop webShop(benchShop());
    int waitingOrders = 0;
    webShop.inner_.webOrdersSink = [&](const QList<WebOrder>& orders) { waitingOrders = int(orders.size()); };

    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("data"));
    QFile::copy(sourceDir() + QStringLiteral("/data/Dansk.lng"), home.filePath(QStringLiteral("data/Dansk.lng")));
    {
        QFile ini(home.filePath(QStringLiteral("data/setings.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[IPAD]\r\nip=%1\r\nport=%2\r\nserver=%3\r\n[SPROG]\r\nfil=Dansk.lng\r\n")
                      .arg(main.host)
                      .arg(main.port)
                      .arg(main.database)
                      .toLatin1());
    }

    ForecastStartUp forecast;
    for (auto _ : state) {
        AppState appState;
        BenchPrompter prompter;
        LanguageTexts texts;
        Connections connections;
        std::optional<MainWindow> window(std::in_place, appState, prompter);
        StartUp startUp(*window, appState, texts, prompter, connections, forecast, webShop);
        StartUpEnvironment environment;
        environment.programFolder = home.path() + QLatin1Char('/');
        environment.arguments = {QStringLiteral("vardolin")};
        environment.workstationId = [] { return QStringLiteral("0BE7C4A110.0.0.7"); };
        const StartUp::Result result = startUp.run(environment);
        window->show();
        QCoreApplication::processEvents();

        state.PauseTiming();
        if (result != StartUp::Result::Started || !prompter.firstMessage.isEmpty()
            || window->visibleScreen() != Screen::WebOrderList || waitingOrders != 200) {
            state.SkipWithError(("the start-up did not reach the web-order list: "
                                 + prompter.firstMessage.toStdString())
                                    .c_str());
            state.ResumeTiming();
            break;
        }
        window.reset();
        connections = {};
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpToFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
