// The pick list of the order screen on a group of 500 items with 50 packages
// of three to five members each, for a new order over 30 days of the
// forecast: listing the group (with the statements it costs, as the server
// counts them) and adding a package through "OK (ENTER)" with the pick list
// listed again. Each against its floor measured in the same run: the same
// SELECTs streamed through the client library (and for the package, its
// lines written with one INSERT).
//
// The database "vardolin_bench_picklist" is made once on the bench server and
// reused: 10,000 items in 20 groups, group 10 holding 500 of them, every item
// with a forecast row, and group 10's 50 packages.

#include "masterdata/Forecast.h"
#include "orders/AddItem.h"
#include "orders/OrderEditor.h"
#include "orders/PickList.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchPrompter.h"
#include "support/BenchShared.h"
#include "support/FloorRatio.h"
#include "support/ClientFloor.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <cstdio>
#include <memory>

using namespace vardolin;

namespace {

const QString pickListDatabase = QStringLiteral("vardolin_bench_picklist");
const QDateTime base(QDate(2026, 1, 1), QTime(0, 0));
constexpr int itemsPerGroup = 500;
constexpr int groups = 20;
constexpr int packages = 50;
// The order: delivered on day 10, 30 days.
constexpr int firstDay = 10;
constexpr int lastDay = 39;

void fillPickList(Database& db)
{
    std::fprintf(stderr, "Filling %s: %d items, %d packages ...\n", qPrintable(pickListDatabase),
                 itemsPerGroup * groups, packages);
    db.exec(QStringLiteral("INSERT INTO gruppe (nr, navn) SELECT seq * 10, CONCAT('Gruppe ', seq) "
                           "FROM seq_1_to_%1")
                .arg(groups));
    db.exec(QStringLiteral(
                "INSERT INTO vare (vnr, vnavn, antal, gruppe, varetype, price1, price2, price3, price4, price5, "
                "moms, norabat, refnr1, otekstshow, ftekstshow, ordretekst, folgetekst, plasnr) "
                "SELECT CONCAT(g.seq * 10, '-', LPAD(i.seq, 3, '0')), CONCAT('Vare ', g.seq, '/', i.seq), "
                "100 + i.seq MOD 200, g.seq * 10, 0, '12,50', '12,00', '11,50', '11,00', '', '25', '0', '', "
                "'1', '1', 'Ordretekst', 'Følgetekst', i.seq MOD 100 "
                "FROM seq_1_to_%1 g, seq_1_to_%2 i")
                .arg(groups)
                .arg(itemsPerGroup));
    db.exec(QStringLiteral("INSERT INTO forcast (vnr) SELECT vnr FROM vare ORDER BY ID"));
    QStringList days;
    for (int day = 1; day <= 365; ++day)
        days << QStringLiteral("a%1 = 80 + (ID * 7 + %1) MOD 60").arg(day);
    db.exec(QStringLiteral("UPDATE forcast SET %1").arg(days.join(QStringLiteral(", "))));
    db.exec(QStringLiteral("INSERT INTO pakkegruppe (nr, navn, vgruppe, varetype, price1, moms, norabat, "
                           "ordretekst, folgetekst, otekstshow, ftekstshow, erstat) "
                           "SELECT seq, CONCAT('Pakke ', seq), '10', '8', '95,00', '25', '0', 'Pakketekst', '', "
                           "'1', '1', '80' FROM seq_1_to_%1")
                .arg(packages));
    db.exec(QStringLiteral("INSERT INTO pakkevare (gruppe, nr, navn, antal, moms, varetype) "
                           "SELECT p.seq, CONCAT('10-', LPAD(1 + (p.seq * 7 + j.seq * 13) MOD %2, 3, '0')), "
                           "'Medlem', 1 + j.seq MOD 3, '25', '19' "
                           "FROM seq_1_to_%1 p, seq_0_to_4 j WHERE j.seq < 3 + p.seq MOD 3")
                .arg(packages)
                .arg(itemsPerGroup));
    db.exec(QStringLiteral("UPDATE setup SET forcast = ?"), {base});
}

// A new order over days 10 to 39 with a few lines of group 10 on it.
struct NewOrder {
    explicit NewOrder(const QString& workstation)
    {
        app.workstationId = workstation;
        app.orderEditMode = OrderEditMode::NewOrder;
        app.forecastFromDay = firstDay;
        app.forecastToDay = lastDay;
        entry.dates.delivery = base.date().addDays(firstDay);
        entry.head.useDate = QStringLiteral("11-01-2026");
        entry.head.customer.priceList = QStringLiteral("1");
        deleteWorkLines(*db, workstation);
        for (int i = 1; i <= 5; ++i)
            db->exec(QStringLiteral("INSERT INTO gemvare (pcnr, linienr, vnr, vnavn, antal, varetype) "
                                    "VALUES (?, ?, ?, 'Linje', '10', '0')"),
                     {workstation, i, QStringLiteral("10-%1").arg(i * 37, 3, 10, QLatin1Char('0'))});
    }
    ~NewOrder() { deleteWorkLines(*db, app.workstationId); }

    qint64 questions()
    {
        return bench::questionsAsked(*db);
    }

    std::unique_ptr<Database> db = bench::connectTo(bench::benchDatabaseMadeOnce(
        pickListDatabase, QStringLiteral("sql/main.sql"), QStringLiteral("picklist-1"), fillPickList));
    AppState app;
    bench::BenchPrompter prompter;
    LanguageTexts texts;
    OrderEntry entry;
    OrderEditor editor{*db, app, prompter, texts, entry};
    PickList pickList{*db, editor, prompter, texts};
};

// The SELECTs any listing of group 10 for the order must send: the
// order's work lines, the group's packages with their members' forecast
// days, the group's items with theirs.
QStringList groupSelects(const QString& workstation)
{
    QStringList days;
    for (int day = firstDay; day <= lastDay; ++day)
        days << QStringLiteral(", f.") + forecastDayColumn(day);
    return {QStringLiteral("SELECT vnr, antal, varetype FROM gemvare WHERE pcnr = '%1' ORDER BY linienr, ID")
                .arg(workstation),
            QStringLiteral("SELECT p.ID, p.nr, p.navn, p.vgruppe, p.price1, p.price2, p.price3, p.price4, p.price5, "
                           "m.nr, m.antal, f.vnr%1 FROM pakkegruppe p LEFT JOIN pakkevare m ON m.gruppe = p.nr "
                           "LEFT JOIN forcast f ON f.vnr = m.nr AND f.vnr IN (SELECT vnr FROM vare) "
                           "WHERE p.vgruppe = '10' ORDER BY p.nr, p.ID, m.nr, m.ID")
                .arg(days.join(QString())),
            QStringLiteral("SELECT v.ID, v.vnr, v.vnavn, v.antal, v.price1, v.price2, v.price3, v.price4, v.price5%1 "
                           "FROM vare v INNER JOIN forcast f ON v.vnr = f.vnr WHERE v.gruppe = '10' ORDER BY v.vnr")
                .arg(days.join(QString()))};
}

qsizetype streamAll(MYSQL* connection, const QStringList& selects)
{
    qsizetype rows = 0;
    for (const QString& sql : selects)
        rows += bench::streamRows(connection, sql);
    return rows;
}

// Floor: the group's SELECTs streamed.
void GroupPick(benchmark::State& state)
{
    NewOrder order(QStringLiteral("BENCHPICK127.0.0.1"));
    const qint64 before = order.questions();
    order.pickList.pickGroup(QStringLiteral("10"), true, PickPath::Mouse);
    const qint64 statements = order.questions() - before - 1; // the SHOW itself counts once
    MYSQL* connection = forecastdetail::nativeConnection(*order.db);
    const QStringList selects = groupSelects(order.app.workstationId);
    bench::FloorRatio figures;
    for (auto _ : state) {
        figures.timeAction([&] { order.pickList.pickGroup(QStringLiteral("10"), true, PickPath::Mouse); });
        benchmark::DoNotOptimize(order.pickList.rows().size());
        state.PauseTiming();
        figures.timeFloor([&] { streamAll(connection, selects); });
        state.ResumeTiming();
    }
    if (!order.prompter.firstMessage.isEmpty())
        state.SkipWithError(qPrintable(order.prompter.firstMessage));
    state.counters["queries"] = double(statements);
    state.counters["rows"] = double(order.pickList.rows().size());
    figures.report(state, "pick");
}
BENCHMARK(GroupPick)->Unit(benchmark::kMillisecond)->UseRealTime();

// "OK (ENTER)" on a package with its order text, then the pick list listed
// again; the lines are taken off again between runs. Floor: the lines the
// add wrote, as many, written with one INSERT (removed again, untimed), the
// order's lines read back for the lines view and the group's SELECTs
// streamed.
void AddPackageAndRelist(benchmark::State& state)
{
    NewOrder order(QStringLiteral("BENCHADD127.0.0.1"));
    AddItemService service(*order.db, order.app, order.prompter, order.texts);
    order.pickList.pickGroup(QStringLiteral("10"), true, PickPath::Mouse);
    const std::optional<AddItemRequest> picked = order.pickList.pickRow(0, RowGesture::DoubleClick);
    if (!picked) {
        state.SkipWithError("no package to pick");
        return;
    }
    MYSQL* connection = forecastdetail::nativeConnection(*order.db);
    const QString floorStation = QStringLiteral("BENCHADDFLOOR");
    const QStringList selects = groupSelects(order.app.workstationId)
        << QStringLiteral("SELECT * FROM gemvare WHERE pcnr = '%1' ORDER BY linienr, ID").arg(order.app.workstationId);
    const QString takeOff = QStringLiteral("DELETE FROM gemvare WHERE pcnr = ? AND linienr IS NULL OR "
                                           "pcnr = ? AND linienr > 5");
    bench::FloorRatio figures;
    qint64 added = 0;
    for (auto _ : state) {
        figures.timeAction([&] {
            AddItemForm form = picked->form;
            form.quantity = QStringLiteral("4");
            if (service.ok(form, picked->item) != AddItemResult::Added)
                state.SkipWithError("not added");
            order.editor.refreshLinesView();
            order.pickList.relist();
        });
        state.PauseTiming();
        added = order.db->scalar(QStringLiteral("SELECT COUNT(*) FROM gemvare WHERE pcnr = ? AND "
                                                "(linienr IS NULL OR linienr > 5)"),
                                 {order.app.workstationId})
                    .toLongLong();
        order.db->exec(takeOff, {order.app.workstationId, order.app.workstationId});
        QStringList tuples;
        for (qint64 i = 0; i < added; ++i)
            tuples << QStringLiteral("('%1', %2, '10-%3', 'Medlem', '4', '19', '25')")
                          .arg(floorStation)
                          .arg(6 + i)
                          .arg(100 + i);
        const QString insert = QStringLiteral("INSERT INTO gemvare (pcnr, linienr, vnr, vnavn, antal, varetype, moms) "
                                              "VALUES %1")
                                   .arg(tuples.join(QStringLiteral(", ")));
        figures.timeFloor([&] {
            bench::runStatement(connection, insert);
            streamAll(connection, selects);
        });
        order.db->exec(QStringLiteral("DELETE FROM gemvare WHERE pcnr = ?"), {floorStation});
        state.ResumeTiming();
    }
    if (!order.prompter.firstMessage.isEmpty())
        state.SkipWithError(qPrintable(order.prompter.firstMessage));
    state.counters["lines_added"] = double(added);
    figures.report(state, "add");
}
BENCHMARK(AddPackageAndRelist)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
