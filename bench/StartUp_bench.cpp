// The program's start-up on the bench database (10,000 items, 50,000
// customers, 100,000 orders, 1,000,000 order lines, a built forecast), from
// the main window's creation to its first screen on display: settings file,
// language file, connection, schema upgrade, settings row, forecast check,
// translation, the web shop with its categories and waiting web orders,
// departments, this workstation's row and the status bar.
//
// The web shop is a database "vardolin_bench_webshop" on the bench server,
// made from sql/webshop.sql with 200 waiting web orders the first time and
// reused afterwards. The program's screens are made as the program makes
// them, so the first screen is the real web-order list, or, without a web
// shop, the real order list.

#include "masterdata/ForecastStartUp.h"
#include "masterdata/RegistersModule.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderListModule.h"
#include "orders/OrderListScreen.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/Prompter.h"
#include "shell/StartUp.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchPrompter.h"
#include "webshop/WebOrderModule.h"
#include "webshop/WebShopStartUp.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QTableView>

#include <memory>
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

// No web shop: the start goes on without one, without a word.
class NoWebShop final : public StartUpWebShop {
public:
    std::unique_ptr<Database> connect(const SetupRow&) override { return nullptr; }
    void fillCategories(Database&) override {}
    void fillWebOrderList(Database&, const SetupRow&) override {}
};

// The program's screens, made by the start-up as app/main.cpp makes them.
struct ProgramScreens {
    ProgramScreens(Database& db, Connections& connections, AppState& state, Prompter& prompter,
                   const LanguageTexts& texts, MainWindow& window)
        : orders(db, state, prompter, texts, window, window.commands())
        , orderLists(db, state, prompter, texts, window, window.commands(), orders)
        , webOrders(db, connections, state, prompter, texts, window, window.commands(), orders)
        , registers(db, state, prompter, texts, window, window.commands())
    {
    }
    OrderEditorModule orders;
    OrderListModule orderLists;
    WebOrderModule webOrders;
    RegistersModule registers;
};

// A program folder with the language file and a settings file naming the bench database.
void writeProgramFolder(const QTemporaryDir& home, const DbConfig& main)
{
    QDir(home.path()).mkpath(QStringLiteral("data"));
    QFile::copy(test::sourceDir() + QStringLiteral("/data/Dansk.lng"), home.filePath(QStringLiteral("data/Dansk.lng")));
    QFile ini(home.filePath(QStringLiteral("data/setings.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[IPAD]\r\nip=%1\r\nport=%2\r\nserver=%3\r\n[SPROG]\r\nfil=Dansk.lng\r\n")
                  .arg(main.host)
                  .arg(main.port)
                  .arg(main.database)
                  .toLatin1());
}

// One start after another, each with a new window, state and connections,
// until the first screen is on display; `reached` checks it is the right one.
// `lister`, when the shop is there, lists its waiting orders into the
// web-order list as the program's start does.
void startRepeatedly(benchmark::State& state, StartUpWebShop& webShop, WebShopStartUp* lister, Screen firstScreen,
                     const std::function<QString(ProgramScreens&)>& wrong)
{
    QTemporaryDir home;
    writeProgramFolder(home, bench::benchDatabase());
    ForecastStartUp forecast;
    for (auto _ : state) {
        AppState appState;
        bench::BenchPrompter prompter;
        LanguageTexts texts;
        Connections connections;
        std::optional<MainWindow> window(std::in_place, appState, prompter);
        std::unique_ptr<ProgramScreens> screens;
        if (lister) {
            lister->webOrdersSink = [&screens](const QList<WebOrder>& orders) {
                if (screens)
                    screens->webOrders.showWaitingOrders(orders);
            };
        }
        StartUpScreenHooks hooks;
        hooks.makeScreens = [&](Database& db) {
            screens = std::make_unique<ProgramScreens>(db, connections, appState, prompter, texts, *window);
        };
        StartUp startUp(*window, appState, texts, prompter, connections, forecast, webShop, hooks);
        StartUpEnvironment environment;
        environment.programFolder = home.path() + QLatin1Char('/');
        environment.arguments = {QStringLiteral("vardolin")};
        environment.workstationId = [] { return QStringLiteral("0BE7C4A110.0.0.7"); };
        const StartUp::Result result = startUp.run(environment);
        window->show();
        QCoreApplication::processEvents();

        state.PauseTiming();
        QString problem = prompter.firstMessage;
        if (result != StartUp::Result::Started || window->visibleScreen() != firstScreen)
            problem += QStringLiteral(" the start-up did not reach its first screen");
        else if (problem.isEmpty())
            problem = wrong(*screens);
        if (!problem.isEmpty()) {
            state.SkipWithError(problem.toStdString().c_str());
            state.ResumeTiming();
            break;
        }
        screens.reset();
        window.reset();
        connections = {};
        state.ResumeTiming();
    }
}

// With the web shop: the web-order list with its 200 waiting orders.
void StartUpToFirstScreen(benchmark::State& state)
{
    BenchWebShop webShop(bench::benchDatabaseMadeOnce(shopDbName, QStringLiteral("sql/webshop.sql"),
                                                      QStringLiteral("shop-1"), fillShop));
    startRepeatedly(state, webShop, &webShop.inner_, Screen::WebOrderList, [](ProgramScreens& screens) {
        const int rows = screens.webOrders.model().rowCount();
        return rows == 200 ? QString() : QStringLiteral("%1 web orders listed, not 200").arg(rows);
    });
}
BENCHMARK(StartUpToFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A business without a web shop: the order list of the bench database's
// 100,000 orders.
void StartUpToOrderList(benchmark::State& state)
{
    NoWebShop webShop;
    startRepeatedly(state, webShop, nullptr, Screen::OrderList, [](ProgramScreens& screens) {
        const int rows = screens.orderLists.screen()->view()->model()->rowCount();
        return rows > 0 ? QString() : QStringLiteral("the order list is empty");
    });
}
BENCHMARK(StartUpToOrderList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

const bench::NeedsWidgets needsWidgets;

} // namespace
