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
#include "masterdata/ForecastLines.h"
#include "masterdata/NativeStatement.h"
#include "ordermodel/LineType.h"
#include "ordermodel/OrderColumns.h"
#include "ordermodel/OrderStatus.h"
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
#include "support/ExportFloors.h"
#include "support/FloorRatio.h"
#include "support/ForecastFloors.h"
#include "support/OrderFloors.h"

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

// Times `action` beside its floor, `floorSql` streamed side by side on as
// many client-library connections of the floor's own (logged in
// beforehand), one statement each: the floor reads with the action's
// parallelism.
template <typename Action>
void besideStatementsSideBySide(benchmark::State& state, const DbConfig& config, const QList<QByteArray>& floorSql,
                                const std::string& key, const std::string& name, Action action)
{
    bench::ClientConnections connections(config, int(floorSql.size()));
    if (!connections.error().isEmpty()) {
        state.SkipWithError(connections.error().toStdString().c_str());
        return;
    }
    bench::FloorRatio figures;
    for (auto _ : state) {
        figures.timeAction(action);
        bool read = true;
        figures.timeFloor([&] { read = connections.streamSideBySide(floorSql) >= 0; });
        if (!read) {
            state.SkipWithError("gulvet kunne ikke måles");
            break;
        }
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

// Opening an order from the list (a double-click) against its same-result
// floor (see OrderFloors.h), which opens it into the work lines of a
// workstation of its own; after the first run both sets of work lines are
// compared.
void OpenOrder(benchmark::State& state)
{
    ComingOrders orders(state);
    if (orders.empty())
        return;
    const QString floorStation = QStringLiteral("BENCH-FLOOR");
    bench::FloorRatio figures;
    bool compared = false;
    for (auto _ : state) {
        const auto [id, number] = orders.next();
        bool opened = false;
        figures.timeAction([&] { opened = orders.station.editor.openSavedDocument(id); });
        if (!opened) {
            state.SkipWithError(qPrintable(QStringLiteral("ikke åbnet: ") + orders.station.prompter.firstMessage));
            break;
        }
        bench::OpenFloor floor(*orders.station.db, id, number, floorStation);
        bool floorRan = false;
        figures.timeFloor([&] { floorRan = floor.run(); });
        if (!floorRan) {
            state.SkipWithError("gulvet fejlede");
            break;
        }
        if (!compared) {
            compared = true;
            if (!bench::sameWorkLines(*orders.station.db, orders.station.state.workstationId, floorStation)) {
                state.SkipWithError("gulvets arbejdslinjer er ikke åbningens");
                break;
            }
        }
    }
    bench::runStatement(orders.connection, QByteArrayLiteral("DELETE FROM gemvare WHERE pcnr = 'BENCH-FLOOR'"));
    report(state, figures, "OpenOrder", "open");
}

// The edit as its floor makes it (see OrderFloors.h) from the work lines of
// workstation `workstation`: what the screen holds, here read from what the
// save of the same screen just wrote (untimed), so that the floor writes it
// again over the saved order, in the same period.
bench::EditedOrder savedEdit(Database& db, qint64 id, const QString& number, const OrderEntry& entry,
                             const QString& workstation)
{
    static const QStringList headNames{
        "custnr", "handellast", "rt", "Price1", "betaling", "anledning", "CoverNo", "navn", "Opostnr", "Opostby",
        "Otlf", "Oadresse", "Oean", "Orek", "fakmail", "pcnr", "UsefromDate", "UseTillDate", "DeliveryDate",
        "ReturnDate", "folge", "webordertekst", "levering", "att", "attmail", "atttlf", "postnr", "postby", "navn2",
        "tlf", "mobil", "adresse", "email", "co", "afdeling", "total"};
    static const QStringList customerNames{"info", "custnr", "postnr", "postby", "navn", "fax", "tlf", "mobil",
                                           "email", "adresse", "ean", "fakmail", "co", "betaling", "rt", "Price1"};
    bench::EditedOrder order;
    order.number = number;
    order.workstation = workstation;
    QSqlQuery head = db.exec(
        QStringLiteral("SELECT %1 FROM mainordre WHERE ID = ?").arg(headNames.join(QStringLiteral(", "))), {id});
    if (head.next()) {
        for (int i = 0; i < headNames.size(); ++i)
            order.headColumns.append({headNames[i], head.value(i)});
    }
    const auto column = [&](const QString& name) {
        for (const auto& [n, v] : order.headColumns)
            if (n == name)
                return v;
        return QVariant();
    };
    const auto day = [](const QVariant& v) { return v.isNull() ? QDate() : v.toDateTime().date(); };
    order.useFrom = day(column(QStringLiteral("UsefromDate")));
    order.useTill = day(column(QStringLiteral("UseTillDate")));
    order.delivery = day(column(QStringLiteral("DeliveryDate")));
    order.returnDate = day(column(QStringLiteral("ReturnDate")));
    // The same period before and after: the edit changes a quantity.
    if (const std::optional<QDateTime> base = loadForecastBase(db); base && order.delivery.isValid()) {
        order.after = reservedPeriod(*base, QDateTime(order.delivery, QTime(0, 0)),
                                     QDateTime(order.returnDate, QTime(0, 0)));
        order.before = order.after;
    }
    order.customerNumber = entry.head.customer.number.trimmed();
    bool known = false;
    order.customerId = entry.head.customer.rowId.trimmed().toLongLong(&known);
    if (!known && entry.card.loadedId)
        order.customerId = *entry.card.loadedId;
    QSqlQuery customer = db.exec(QStringLiteral("SELECT %1 FROM cust WHERE id = ?")
                                     .arg(customerNames.join(QStringLiteral(", "))),
                                 {order.customerId});
    if (customer.next()) {
        for (int i = 0; i < customerNames.size(); ++i)
            order.customerColumns.append({customerNames[i], customer.value(i)});
    }
    QSqlQuery driving = db.exec(
        QStringLiteral("SELECT vnavn, Price1 FROM ordre WHERE ordrenr = ? AND TRIM(varetype) = '9' LIMIT 1"),
        {number});
    if (driving.next()) {
        order.delivers = true;
        order.drivingText = driving.value(0).toString();
        order.drivingCharge = driving.value(1).toString();
    }
    return order;
}

// "Gem" of an opened order with one quantity changed, against its
// same-result floor (see OrderFloors.h): the same order opened into the
// floor's own work lines and changed alike beforehand, then after the save
// written again by the floor over the saved order, which it leaves as the
// save left it (but for the lines' keys and the save time). In the first
// run the floor's head and lines are compared with the save's.
void SaveOrder(benchmark::State& state)
{
    ComingOrders orders(state);
    if (orders.empty())
        return;
    const QString floorStation = QStringLiteral("BENCH-FLOOR");
    Database& db = *orders.station.db;
    bench::EditFloor floor(db);
    bench::FloorRatio figures;
    bool compared = false;
    const QString changeOne = QStringLiteral("UPDATE gemvare SET antal = antal + 1 WHERE pcnr = ? AND varetype = '0' "
                                             "ORDER BY linienr LIMIT 1");
    for (auto _ : state) {
        state.PauseTiming();
        const auto [id, number] = orders.next();
        if (!orders.station.editor.openSavedDocument(id)) {
            state.SkipWithError("ikke åbnet");
            break;
        }
        db.exec(changeOne, {orders.station.state.workstationId});
        if (!bench::OpenFloor(db, id, number, floorStation).run()) {
            state.SkipWithError("gulvet kunne ikke åbne ordren");
            break;
        }
        db.exec(changeOne, {floorStation});
        state.ResumeTiming();
        OrderSaveOutcome outcome = OrderSaveOutcome::Saved;
        figures.timeAction([&] { outcome = orders.station.save.save(); });
        state.PauseTiming();
        if (outcome != OrderSaveOutcome::Saved) {
            state.SkipWithError(qPrintable(QStringLiteral("ikke gemt: ") + orders.station.prompter.firstMessage));
            break;
        }
        const bench::EditedOrder edit = savedEdit(db, id, number, orders.station.entry, floorStation);
        QStringList savedHead, savedLines;
        if (!compared)
            bench::savedRows(db, number, savedHead, savedLines);
        const double floorMs = floor.run(edit);
        bool same = true;
        if (!compared && floorMs >= 0) {
            compared = true;
            QStringList floorHead, floorLines;
            bench::savedRows(db, number, floorHead, floorLines);
            same = floorHead == savedHead && floorLines == savedLines;
        }
        db.exec(QStringLiteral("DELETE FROM gemvare WHERE pcnr = ?"), {floorStation});
        if (floorMs < 0) {
            state.SkipWithError("gulvet fejlede");
            break;
        }
        if (!same) {
            state.SkipWithError("gulvets ordre er ikke den gemtes");
            break;
        }
        figures.addFloor(floorMs);
        state.ResumeTiming();
    }
    report(state, figures, "SaveOrder", "save");
}

// The forecast's full rebuild on the base of the settings row, beside the
// same result by the fastest plain means: reading what it reads, with the
// same parallelism, and loading its rows (LOAD DATA) into a scratch table
// of the forecast's shape.
void Rebuild(benchmark::State& state)
{
    const DbConfig& config = historyDatabase(int(state.range(0)));
    auto db = bench::connectTo(config);
    const std::optional<QDateTime> base = loadForecastBase(*db);
    if (!base) {
        state.SkipWithError("ingen basisdato");
        return;
    }
    bench::ForecastWriteFloor write(*db, *base);
    bench::ForecastReadFloor read(config, *base);
    bench::FloorRatio figures;
    for (auto _ : state) {
        figures.timeAction([&] {
            Database::LongJob longJob(*db);
            rebuildForecastTable(*db, *base);
        });
        state.PauseTiming();
        figures.addFloor((read.run() + write.run()) * 1000);
        state.ResumeTiming();
    }
    report(state, figures, "Rebuild", "rebuild");
}

// The rental statistics of every item over the last year's invoiced orders;
// the floor streams the lines they read, split among as many connections
// as the statistics read on.
void Statistics(benchmark::State& state)
{
    const DbConfig& config = historyDatabase(int(state.range(0)));
    auto db = bench::connectTo(config);
    const QDate to = QDate::currentDate();
    const QDate from = to.addYears(-1);
    QList<QByteArray> floorSql;
    for (int part = 0; part < rentalStatisticsConnections; ++part)
        floorSql << QString::fromUtf8(betweenDays("SELECT ordre.vnr, ordre.antal, ordre.Price1 FROM mainordre INNER "
                                                  "JOIN ordre ON mainordre.ordrenr = ordre.ordrenr WHERE ordre.vnr "
                                                  "IN (SELECT vnr FROM vare) AND mainordre.status = '3' AND "
                                                  "mainordre.DeliveryDate >= %1 AND mainordre.DeliveryDate < %2 "
                                                  "AND MOD(mainordre.ID, %3) = %4",
                                                  from, to))
                        .arg(rentalStatisticsConnections)
                        .arg(part)
                        .toUtf8();
    qsizetype items = 0;
    besideStatementsSideBySide(state, config, floorSql, "Statistics", "statistics",
                               [&] { items = computeRentalStatistics(*db, from, to, {}).rows.size(); });
    state.counters["items"] = double(items);
}

// The invoice export of the last month, both files written; the floor
// streams the heads with their lines and writes the same files' bytes.
void InvoiceExport(benchmark::State& state)
{
    auto db = bench::connectTo(historyDatabase(int(state.range(0))));
    MYSQL* connection = nativeOf(*db, state);
    const QDate to = QDate::currentDate();
    const QDate from = to.addMonths(-1);
    // The heads with their lines, in one statement.
    const QByteArray floorSql =
        QStringLiteral("SELECT %1, %2 FROM mainordre m JOIN ordre o ON o.ordrenr = m.ordrenr "
                       "WHERE m.status IN ('3', '8') AND m.fakdate >= %3 AND m.fakdate < %4 "
                       "ORDER BY m.fakdate, m.ID, o.linienr")
            .arg(columnList(issuedHeadColumns, QStringLiteral("m")), columnList(issuedLineColumns, QStringLiteral("o")),
                 dayValue(from), dayValue(to.addDays(1)))
            .toUtf8();
    QTemporaryDir folder;
    QTemporaryDir floorFolder;
    bench::FloorRatio figures;
    int invoices = 0;
    for (auto _ : state) {
        figures.timeAction([&] {
            const InvoiceExportFiles files = readInvoiceExport(*db, from, to);
            invoices = files.invoiceCount;
            QString error;
            if (!writeInvoiceExport(folder.path(), files, &error))
                state.SkipWithError(qPrintable(error));
        });
        state.PauseTiming();
        const auto written = bench::filesIn(folder.path());
        state.ResumeTiming();
        figures.timeFloor([&] {
            bench::streamRows(connection, floorSql);
            bench::writeFiles(floorFolder.path(), written);
        });
    }
    state.counters["invoices"] = invoices;
    report(state, figures, "InvoiceExport", "export");
}

// The bookkeeping export of the last month's invoices and credit notes
// (their flags taken back between runs). The floor makes the same result
// by plain SQL in one transaction, rolled back: the heads selected and
// locked and the lines streamed, the block of voucher numbers taken, the
// same files' bytes written and the documents flagged.
void AccountingExport(benchmark::State& state)
{
    auto db = bench::connectTo(historyDatabase(int(state.range(0))));
    MYSQL* connection = nativeOf(*db, state);
    const QDate to = QDate::currentDate();
    const QDate from = to.addMonths(-1);
    const bench::AccountingExportStatements sql = bench::accountingExportStatements(
        bench::accountingExportSelection(dayValue(from), dayValue(to.addDays(1))));
    const QString& heads = sql.heads;
    const QString& lines = sql.lines;
    const QString& flags = sql.flags;
    QTemporaryDir folder;
    QTemporaryDir floorFolder;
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
        const auto written = bench::filesIn(folder.path());
        const QString vouchers = QStringLiteral("UPDATE setup SET bilagsnr = bilagsnr + %1").arg(invoices);
        state.ResumeTiming();
        qsizetype streamed = 0;
        figures.timeFloor([&] {
            bench::runStatement(connection, QByteArrayLiteral("START TRANSACTION"));
            streamed = bench::streamRows(connection, heads);
            bench::streamRows(connection, lines);
            bench::runStatement(connection, vouchers);
            bench::writeFiles(floorFolder.path(), written);
            bench::runStatement(connection, flags);
        });
        bench::runStatement(connection, QByteArrayLiteral("ROLLBACK"));
        if (streamed != invoices) {
            state.SkipWithError("gulvet læste ikke de samme dokumenter");
            break;
        }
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
