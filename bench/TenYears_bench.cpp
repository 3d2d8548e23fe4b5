// Ten years of a busy business: the daily actions on a history of one year
// (100,000 orders, 1,000,000 lines) and of ten years (1,000,000 orders,
// 10,000,000 lines), both with 20,000 items, 200,000 customers and 500
// packages. Orders come in at the same pace in both (about 270 a day, one
// in twenty from the web shop), numbered as they come, so the orders that
// are open now, the last year's invoices and the forecast's window are
// alike: what differs is the history behind them. Each action is timed beside its floor, measured in the
// same run, and at ten years also against its own time at one year
// ("growth").
//
// The two databases ("vardolin_bench_1y", "vardolin_bench_10y") are made
// once on the bench server and kept; VARDOLIN_BENCH_REGENERATE=1 makes them
// again. Making the ten-year one takes minutes (7.5 on a loaded machine) and
// about 4 GB of disk.
#include "documents/AccountingExport.h"
#include "documents/InvoiceExport.h"
#include "documents/RentalStatistics.h"
#include "masterdata/Forecast.h"
#include "masterdata/ForecastBuild.h"
#include "masterdata/NativeStatement.h"
#include "orders/OrderEditor.h"
#include "orders/OrderList.h"
#include "orders/OrderSave.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchPrompter.h"
#include "support/BenchShared.h"
#include "support/ClientFloor.h"
#include "support/FloorRatio.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

using namespace vardolin;

namespace {

const bench::NeedsWidgets needsWidgets;

// Orders a year, taken up to this many days ahead, each delivered up to
// bookedAhead days after it was taken.
constexpr int ordersPerYear = 100'000;
constexpr int daysAhead = 30;
constexpr int bookedAhead = 30;

bench::BenchShape historyShape(int years)
{
    bench::BenchShape shape;
    shape.items = 20'000;
    shape.customers = 200'000;
    shape.orders = ordersPerYear * years;
    // The same pace (orders a day) for every length.
    shape.daysSpread = 371 * years;
    shape.daysBack = shape.daysSpread - daysAhead;
    shape.bookedAhead = bookedAhead;
    shape.quoteDays = daysAhead + bookedAhead;
    shape.packages = 500;
    return shape;
}

const DbConfig& historyDatabase(int years)
{
    static std::map<int, DbConfig> made;
    if (const auto found = made.find(years); found != made.end())
        return found->second;
    const QString name = QStringLiteral("vardolin_bench_%1y").arg(years);
    if (qEnvironmentVariableIntValue("VARDOLIN_BENCH_REGENERATE") == 1) {
        Database server(bench::benchServerConfig());
        server.open();
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    }
    const bench::BenchShape shape = historyShape(years);
    QElapsedTimer timer;
    timer.start();
    DbConfig config = bench::benchDatabaseMadeOnce(name, QStringLiteral("sql/main.sql"), QStringLiteral("tenyear-2"),
                                                   [&](Database& db) {
                                                       Database::LongJob longJob(db);
                                                       bench::fillBenchData(db, shape);
                                                   });
    std::fprintf(stderr, "%s: %d ordrer, %d linjer, klar efter %.1f s\n", qPrintable(name), shape.orders,
                 shape.orders * shape.linesPerOrder, timer.elapsed() / 1000.0);
    return made.emplace(years, config).first->second;
}

// Each action's median at one year, for the growth at ten.
std::map<std::string, double>& mediansAtOneYear()
{
    static std::map<std::string, double> medians;
    return medians;
}

// The action's figures beside its floor, and at ten years its growth since
// one year: "growth" (the action), "floor_growth" (its floor). `key` names
// the action.
void report(benchmark::State& state, const bench::FloorRatio& figures, const std::string& key,
            const std::string& name)
{
    figures.report(state, name);
    const double action = figures.actionMedian();
    const double floor = figures.floorMedian();
    std::map<std::string, double>& atOne = mediansAtOneYear();
    if (state.range(0) == 1) {
        atOne[key] = action;
        atOne[key + "/floor"] = floor;
    } else if (atOne.count(key)) {
        state.counters["growth"] = atOne[key] > 0 ? action / atOne[key] : 0;
        state.counters["floor_growth"] = atOne[key + "/floor"] > 0 ? floor / atOne[key + "/floor"] : 0;
    }
}

MYSQL* nativeOf(Database& db, benchmark::State& state)
{
    MYSQL* connection = forecastdetail::nativeConnection(db);
    if (!connection)
        state.SkipWithError("no client-library connection");
    return connection;
}

QString dayValue(const QDate& date)
{
    return date.toString(QStringLiteral("''yyyy-MM-dd 00:00:00''"));
}

// `sql` with the start of `from` and of the day after `to` written in for
// its %1 and %2.
QByteArray betweenDays(const char* sql, const QDate& from, const QDate& to)
{
    return QString::fromLatin1(sql).arg(dayValue(from), dayValue(to.addDays(1))).toUtf8();
}

// Times `action` beside its floor, `floorSql` streamed through the client
// library with every row fetched, in each iteration.
template <typename Action>
void besideStatement(benchmark::State& state, MYSQL* connection, const QByteArray& floorSql, const std::string& key,
                     const std::string& name, Action action)
{
    bench::FloorRatio figures;
    for (auto _ : state) {
        figures.timeAction(action);
        figures.timeFloor([&] { bench::streamRows(connection, floorSql); });
    }
    report(state, figures, key, name);
}

// A list as its command reads it; the floor is the same statement streamed
// through the client library, every row fetched. The dated invoice list
// takes the last three months.
template <typename List>
void listBesideItsStatement(benchmark::State& state, OrderListKind kind, const std::string& key, List list)
{
    auto db = bench::connectTo(historyDatabase(int(state.range(0))));
    MYSQL* connection = nativeOf(*db, state);
    db->exec(QStringLiteral("UPDATE setup SET fakmonth = '3'"));
    bench::BenchPrompter prompter;
    OrderLists lists(*db, prompter, bench::danishTexts());
    const auto [sql, values] = lists.listStatement(kind);
    qsizetype rows = 0;
    besideStatement(state, connection, bench::withDateTimeWrittenIn(sql, values), key, "list",
                    [&] { rows = list(lists).size(); });
    state.counters["rows"] = double(rows);
}

void OrderList(benchmark::State& state)
{
    listBesideItsStatement(state, OrderListKind::Orders, "OrderList",
                           [](OrderLists& lists) { return lists.orderList(); });
}

// The order list on both histories in turn, each beside its statement, so
// that the machine's load weighs on both alike: "growth" is the ten years'
// median over the one year's, "floor_growth" the same of the floors.
void OrderListGrowth(benchmark::State& state)
{
    struct History {
        std::unique_ptr<Database> db;
        MYSQL* connection = nullptr;
        std::unique_ptr<OrderLists> lists;
        QByteArray statement;
        bench::FloorRatio figures;
    };
    bench::BenchPrompter prompter;
    History histories[2];
    const int years[2] = {1, 10};
    for (int i = 0; i < 2; ++i) {
        History& h = histories[i];
        h.db = bench::connectTo(historyDatabase(years[i]));
        h.connection = nativeOf(*h.db, state);
        h.lists = std::make_unique<OrderLists>(*h.db, prompter, bench::danishTexts());
        const auto [sql, values] = h.lists->orderListStatement();
        h.statement = bench::withDateTimeWrittenIn(sql, values);
    }
    for (auto _ : state) {
        for (History& h : histories) {
            h.figures.timeAction([&] { h.lists->orderList(); });
            h.figures.timeFloor([&] { bench::streamRows(h.connection, h.statement); });
        }
    }
    const bench::FloorRatio& one = histories[0].figures;
    const bench::FloorRatio& ten = histories[1].figures;
    state.counters["list_1y_ms"] = one.actionMedian();
    state.counters["list_10y_ms"] = ten.actionMedian();
    state.counters["floor_1y_ms"] = one.floorMedian();
    state.counters["floor_10y_ms"] = ten.floorMedian();
    state.counters["growth"] = ten.actionMedian() / one.actionMedian();
    state.counters["floor_growth"] = ten.floorMedian() / one.floorMedian();
}

void QuoteList(benchmark::State& state)
{
    listBesideItsStatement(state, OrderListKind::Quotes, "QuoteList",
                           [](OrderLists& lists) { return lists.quoteList(); });
}

void CreditNoteList(benchmark::State& state)
{
    listBesideItsStatement(state, OrderListKind::CreditNotes, "CreditNoteList",
                           [](OrderLists& lists) { return lists.creditNoteList(); });
}

void DatedInvoiceList(benchmark::State& state)
{
    listBesideItsStatement(state, OrderListKind::Invoices, "DatedInvoiceList",
                           [](OrderLists& lists) { return lists.datedInvoiceList(); });
}

class NoDialogs final : public OrderDialogs {
public:
    void showCustomerCard() override {}
    void showDatesDialog() override {}
    void showDeliveryAddress() override {}
};

// One workstation's order screen: open a saved order, save it again.
struct Workstation {
    explicit Workstation(const DbConfig& config)
        : db(bench::connectTo(config))
        , editor(*db, state, prompter, bench::danishTexts(), entry)
        , save(*db, state, prompter, bench::danishTexts(), entry,
               [] { return std::optional<EmployeePick>({1, QStringLiteral("AB")}); })
    {
        state.workstationId = QStringLiteral("BENCH-TENYEAR");
        editor.setDialogs(&dialogs);
        db->exec(QStringLiteral("DELETE FROM gemvare WHERE pcnr = ?"), {state.workstationId});
    }

    std::unique_ptr<Database> db;
    AppState state;
    bench::BenchPrompter prompter;
    OrderEntry entry;
    NoDialogs dialogs;
    OrderEditor editor;
    OrderSave save;
};

// A workstation and the confirmed orders delivered in the coming weeks,
// which it opens and saves again in turn.
class ComingOrders {
public:
    ComingOrders(benchmark::State& state)
        : station(historyDatabase(int(state.range(0))))
        , connection(nativeOf(*station.db, state))
    {
        QSqlQuery query = station.db->exec(
            QStringLiteral("SELECT ID, ordrenr FROM mainordre WHERE status = '1' AND weborder = '0' "
                           "AND DeliveryDate > CURDATE() + INTERVAL 7 DAY "
                           "AND DeliveryDate < CURDATE() + INTERVAL 40 DAY ORDER BY ID LIMIT 50"));
        while (query.next())
            orders_.append({query.value(0).toLongLong(), query.value(1).toString()});
        if (orders_.isEmpty())
            state.SkipWithError("ingen kommende ordrer");
    }
    bool empty() const { return orders_.isEmpty(); }
    // The next order's ID and number.
    std::pair<qint64, QString> next() { return orders_[next_++ % orders_.size()]; }

    Workstation station;
    MYSQL* connection;

private:
    QList<std::pair<qint64, QString>> orders_;
    qsizetype next_ = 0;
};

// Opening an order from the list (a double-click): the floor reads its head
// and copies its lines into the workstation's work lines in one transaction.
void OpenOrder(benchmark::State& state)
{
    ComingOrders orders(state);
    if (orders.empty())
        return;
    bench::FloorRatio figures;
    for (auto _ : state) {
        const auto [id, number] = orders.next();
        bool opened = false;
        figures.timeAction([&] { opened = orders.station.editor.openSavedDocument(id); });
        if (!opened)
            state.SkipWithError(qPrintable(QStringLiteral("ikke åbnet: ") + orders.station.prompter.firstMessage));
        figures.timeFloor([&] {
            bench::streamRows(orders.connection, QStringLiteral("SELECT * FROM mainordre WHERE ID = %1").arg(id));
            bench::runTransaction(orders.connection,
                                  {QByteArrayLiteral("DELETE FROM gemvare WHERE pcnr = 'BENCH-FLOOR'"),
                                   QStringLiteral("INSERT INTO gemvare (pcnr, linienr, vnr, vnavn, antal, status, "
                                                  "price1, varetype, gruppe, refnr1, moms, norabat, kuvert, rt) "
                                                  "SELECT 'BENCH-FLOOR', linienr, vnr, vnavn, antal, status, "
                                                  "Price1, varetype, gruppe, refnr1, moms, norabat, kuvert, rt "
                                                  "FROM ordre WHERE ordrenr = '%1' ORDER BY linienr")
                                       .arg(number)
                                       .toUtf8()});
        });
    }
    bench::runStatement(orders.connection, QByteArrayLiteral("DELETE FROM gemvare WHERE pcnr = 'BENCH-FLOOR'"));
    report(state, figures, "OpenOrder", "open");
}

// "Gem" of an opened order with one quantity changed: the floor writes its
// head and its lines anew in one transaction (rolled back).
void SaveOrder(benchmark::State& state)
{
    ComingOrders orders(state);
    if (orders.empty())
        return;
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        const auto [id, number] = orders.next();
        if (!orders.station.editor.openSavedDocument(id))
            state.SkipWithError("ikke åbnet");
        orders.station.db->exec(QStringLiteral("UPDATE gemvare SET antal = antal + 1 WHERE pcnr = ? AND varetype = '0' "
                                        "ORDER BY linienr LIMIT 1"),
                         {orders.station.state.workstationId});
        state.ResumeTiming();
        OrderSaveOutcome outcome = OrderSaveOutcome::Saved;
        figures.timeAction([&] { outcome = orders.station.save.save(); });
        if (outcome != OrderSaveOutcome::Saved)
            state.SkipWithError(qPrintable(QStringLiteral("ikke gemt: ") + orders.station.prompter.firstMessage));
        state.PauseTiming();
        figures.timeFloor([&] {
            bench::runStatement(orders.connection, QByteArrayLiteral("START TRANSACTION"));
            bench::runStatement(orders.connection,
                                QStringLiteral("UPDATE mainordre SET handellast = 'AB', total = total WHERE ID = %1")
                                    .arg(id));
            bench::runStatement(orders.connection, QStringLiteral("DELETE FROM ordre WHERE ordrenr = '%1'").arg(number));
            bench::runStatement(orders.connection,
                                QStringLiteral("INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, status, "
                                               "Price1, varetype, gruppe, refnr1, moms, norabat, kuvert, rt) "
                                               "SELECT '%1', linienr, vnr, vnavn, antal, status, price1, varetype, "
                                               "gruppe, refnr1, moms, norabat, kuvert, rt FROM gemvare "
                                               "WHERE pcnr = 'BENCH-TENYEAR'")
                                    .arg(number));
        });
        bench::runStatement(orders.connection, QByteArrayLiteral("ROLLBACK"));
        state.ResumeTiming();
    }
    report(state, figures, "SaveOrder", "save");
}

// The forecast's full rebuild on the base of the settings row; the floor
// reads what it reads: the lines of the orders delivered in its window.
void Rebuild(benchmark::State& state)
{
    auto db = bench::connectTo(historyDatabase(int(state.range(0))));
    MYSQL* connection = nativeOf(*db, state);
    const std::optional<QDateTime> base = loadForecastBase(*db);
    if (!base) {
        state.SkipWithError("ingen basisdato");
        return;
    }
    const QString format = QStringLiteral("''yyyy-MM-dd hh:mm:ss''");
    const QByteArray floorSql =
        QStringLiteral("SELECT STRAIGHT_JOIN o.vnr, o.antal, o.varetype, m.status, m.DeliveryDate, m.ReturnDate, m.ID "
                       "FROM mainordre m JOIN ordre o ON o.ordrenr = m.ordrenr "
                       "WHERE m.DeliveryDate > %1 AND m.DeliveryDate <= %2")
            .arg(base->toString(format), base->addDays(ForecastDays + 2).toString(format))
            .toUtf8();
    besideStatement(state, connection, floorSql, "Rebuild", "rebuild", [&] {
        Database::LongJob longJob(*db);
        rebuildForecastTable(*db, *base);
    });
}

// The rental statistics of every item over the last year's invoiced orders;
// the floor streams the lines they read.
void Statistics(benchmark::State& state)
{
    auto db = bench::connectTo(historyDatabase(int(state.range(0))));
    MYSQL* connection = nativeOf(*db, state);
    const QDate to = QDate::currentDate();
    const QDate from = to.addYears(-1);
    const QByteArray floorSql = betweenDays("SELECT ordre.vnr, ordre.antal, ordre.Price1 FROM mainordre INNER JOIN "
                                            "ordre ON mainordre.ordrenr = ordre.ordrenr WHERE ordre.vnr IN (SELECT "
                                            "vnr FROM vare) AND mainordre.status = '3' AND "
                                            "mainordre.DeliveryDate >= %1 AND mainordre.DeliveryDate < %2",
                                            from, to);
    qsizetype items = 0;
    besideStatement(state, connection, floorSql, "Statistics", "statistics",
                    [&] { items = computeRentalStatistics(*db, from, to, {}).rows.size(); });
    state.counters["items"] = double(items);
}

// The invoice export of the last month, both files written; the floor
// streams the heads with their lines.
void InvoiceExport(benchmark::State& state)
{
    auto db = bench::connectTo(historyDatabase(int(state.range(0))));
    MYSQL* connection = nativeOf(*db, state);
    const QDate to = QDate::currentDate();
    const QDate from = to.addMonths(-1);
    // The heads with their lines, in one statement.
    const QByteArray floorSql = betweenDays(
        "SELECT m.ID, m.ordrenr, m.faknr, m.kreditnr, m.custnr, m.fakdate, m.navn, m.adresse, m.postnr, m.postby, "
        "m.tlf, m.betaling, m.status, m.rt, o.antal, o.Price1, o.moms, o.linienr, o.varetype, o.norabat, o.rt, "
        "o.finansnr FROM mainordre m JOIN ordre o ON o.ordrenr = m.ordrenr "
        "WHERE m.status IN ('3', '8') AND m.fakdate >= %1 AND m.fakdate < %2 ORDER BY m.fakdate, m.ID, o.linienr",
        from, to);
    QTemporaryDir folder;
    int invoices = 0;
    besideStatement(state, connection, floorSql, "InvoiceExport", "export", [&] {
        const InvoiceExportFiles files = readInvoiceExport(*db, from, to);
        invoices = files.invoiceCount;
        QString error;
        if (!writeInvoiceExport(folder.path(), files, &error))
            state.SkipWithError(qPrintable(error));
    });
    state.counters["invoices"] = invoices;
}

// The bookkeeping export of the last month's invoices (their flags taken
// back between runs); the floor selects and locks the heads and streams the
// lines in one transaction, rolled back.
void AccountingExport(benchmark::State& state)
{
    auto db = bench::connectTo(historyDatabase(int(state.range(0))));
    MYSQL* connection = nativeOf(*db, state);
    const QDate to = QDate::currentDate();
    const QDate from = to.addMonths(-1);
    // The export's own choice: invoiced in the period, or made in it when
    // the invoice date is missing.
    const QString selection = QString::fromUtf8(betweenDays("status = '3' AND (export IS NULL OR export <> '1') AND "
                                                            "(fakdate >= %1 AND fakdate < %2 OR fakdate IS NULL AND "
                                                            "dato >= %1 AND dato < %2)",
                                                            from, to));
    QTemporaryDir folder;
    bench::FloorRatio figures;
    int invoices = 0;
    for (auto _ : state) {
        figures.timeAction([&] {
            const AccountingExportResult result = runAccountingExport(
                *db, {.folder = folder.path(), .from = from, .to = to, .overwrite = true});
            invoices = result.invoices;
            if (!result.written)
                state.SkipWithError(qPrintable(result.errorText));
        });
        state.PauseTiming();
        db->exec(QStringLiteral("UPDATE mainordre SET export = '0' WHERE export = '1'"));
        state.ResumeTiming();
        figures.timeFloor([&] {
            bench::runStatement(connection, QByteArrayLiteral("START TRANSACTION"));
            bench::streamRows(connection, QStringLiteral("SELECT ID, ordrenr, custnr, navn, faknr, fakdate, betaling "
                                                         "FROM mainordre WHERE %1 ORDER BY ID FOR UPDATE")
                                              .arg(selection));
            bench::streamRows(connection,
                              QStringLiteral("SELECT ordrenr, custnr, finansnr, Price1, antal, vnavn, vnr, moms, rt, "
                                             "norabat, varetype FROM ordre WHERE ordrenr IN (SELECT ordrenr FROM "
                                             "mainordre WHERE %1) ORDER BY ordrenr, linienr, ID")
                                  .arg(selection));
            bench::runStatement(connection, QByteArrayLiteral("ROLLBACK"));
        });
    }
    state.counters["invoices"] = invoices;
    report(state, figures, "AccountingExport", "export");
}

void historyArgs(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(10)->ArgName("years")->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(OrderList)->Apply(historyArgs)->Iterations(10);
BENCHMARK(OrderListGrowth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(QuoteList)->Apply(historyArgs)->Iterations(10);
BENCHMARK(CreditNoteList)->Apply(historyArgs)->Iterations(10);
BENCHMARK(DatedInvoiceList)->Apply(historyArgs)->Iterations(10);
BENCHMARK(OpenOrder)->Apply(historyArgs)->Iterations(20);
BENCHMARK(SaveOrder)->Apply(historyArgs)->Iterations(20);
BENCHMARK(Rebuild)->Apply(historyArgs)->Iterations(3);
BENCHMARK(Statistics)->Apply(historyArgs)->Iterations(5);
BENCHMARK(InvoiceExport)->Apply(historyArgs)->Iterations(3);
BENCHMARK(AccountingExport)->Apply(historyArgs)->Iterations(3);
