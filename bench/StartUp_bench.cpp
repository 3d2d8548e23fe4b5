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

#include "masterdata/ForecastStartUp.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/Prompter.h"
#include "shell/StartUp.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchPrompter.h"
#include "webshop/WebShopStartUp.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

void StartUpToFirstScreen(benchmark::State& state)
{
    const DbConfig& main = bench::benchDatabase();
    BenchWebShop webShop(bench::benchDatabaseMadeOnce(shopDbName, QStringLiteral("sql/webshop.sql"),
                                                      QStringLiteral("shop-1"), fillShop));
    int waitingOrders = 0;
    webShop.inner_.webOrdersSink = [&](const QList<WebOrder>& orders) { waitingOrders = int(orders.size()); };

    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("data"));
    QFile::copy(test::sourceDir() + QStringLiteral("/data/Dansk.lng"), home.filePath(QStringLiteral("data/Dansk.lng")));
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
        bench::BenchPrompter prompter;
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

const bench::NeedsWidgets needsWidgets;

} // namespace
