// Items on the bench database (10,000 items in 100 groups, 1,000,000 order
// lines): browsing a group of 100 items into the browser, opening an item in
// the editor's terms ("Dækning" over the order lines included, the
// thumbnail left out), saving a stock change (with the statements it sends,
// as the server counts them) and laying out the stock list of every item.
//
// The save works on an item of its own, added before and removed after.
// Each is measured against its floor in the same run.
#include "documents/ReportLayout.h"
#include "documents/StockListReport.h"
#include "masterdata/ItemBrowserScreen.h"
#include "masterdata/ItemEditor.h"
#include "masterdata/ItemGroups.h"
#include "masterdata/Forecast.h"
#include "masterdata/Items.h"
#include "shell/Database.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchShared.h"
#include "support/ClientFloor.h"
#include "support/FloorRatio.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>

#include <algorithm>
#include <memory>
#include <vector>

using namespace vardolin;

namespace {

const bench::NeedsWidgets needsWidgets;

// The group with the most items.
QString biggestGroup(Database& db)
{
    return db.scalar(QStringLiteral("SELECT gruppe FROM vare GROUP BY gruppe ORDER BY COUNT(*) DESC LIMIT 1"))
        .toString();
}

MYSQL* clientConnection(benchmark::State& state, Database& db)
{
    MYSQL* connection = forecastdetail::nativeConnection(db);
    if (!connection)
        state.SkipWithError("no client-library connection");
    return connection;
}

const QByteArray placeNumberSetting = "SELECT useplasnr FROM setup ORDER BY ID LIMIT 1";

// A group's items as the browser reads them, in the order the setting gives.
QByteArray groupItemsSql(MYSQL* connection, const QString& group, bool byPlaceNumber)
{
    return "SELECT ID, vnr, vnavn, price1, antal, moms, levnr, webvis, foto, picnavn, indpris, plasnr, fragt "
           "FROM vare WHERE gruppe = "
        + bench::sqlLiteral(connection, group)
        + (byPlaceNumber ? QByteArrayLiteral(" ORDER BY plasnr, vnr, ID") : QByteArrayLiteral(" ORDER BY vnr, ID"));
}

// The floor: the setting and the group's items read with the same SELECTs,
// streamed through the client library, every row fetched.
void BrowseGroupOf100Items(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    MYSQL* connection = clientConnection(state, *db);
    if (!connection)
        return;
    const QString group = biggestGroup(*db);
    const QByteArray itemsSql = groupItemsSql(connection, group, itemsByPlaceNumber(*db));
    ItemBrowserScreen browser;
    bench::FloorRatio figures;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qsizetype streamed = 0;
        figures.timeFloor([&] {
            bench::streamRows(connection, placeNumberSetting);
            streamed = bench::streamRows(connection, itemsSql);
        });
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const QList<ItemListRow> items = loadGroupItems(*db, group, itemsByPlaceNumber(*db));
        browser.showItems(items, QStringLiteral("Varer i gruppen"), QStringLiteral("Ingen pris"));
        figures.addAction(timer.nsecsElapsed() / 1e6);
        rows = int(items.size());
        if (streamed != rows)
            state.SkipWithError("gulvet læste ikke de samme varer");
    }
    state.counters["items"] = rows;
    figures.report(state, "browse");
}
BENCHMARK(BrowseGroupOf100Items)->Unit(benchmark::kMillisecond);

void OpenItemWithCoverage(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    // The item with the most order lines.
    const QString number = db->scalar(QStringLiteral("SELECT vnr FROM ordre WHERE vnr LIKE '1%' GROUP BY vnr "
                                                     "ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    const qint64 id = db->scalar(QStringLiteral("SELECT ID FROM vare WHERE vnr = ?"), {number}).toLongLong();
    const int year = QDate::currentDate().year();
    MYSQL* connection = clientConnection(state, *db);
    if (!connection)
        return;
    // The floor: the same SELECTs (the item, the suppliers, the groups, the
    // setting, the item's group and its order lines of the year) streamed
    // through the client library, every row fetched.
    const QString group = db->scalar(QStringLiteral("SELECT gruppe FROM vare WHERE ID = ?"), {id}).toString();
    const QList<QByteArray> floorSql{
        "SELECT * FROM vare WHERE ID = " + QByteArray::number(id),
        "SELECT navn FROM lev ORDER BY levnr, ID",
        "SELECT ID, nr, navn FROM gruppe ORDER BY nr, ID",
        placeNumberSetting,
        groupItemsSql(connection, group, itemsByPlaceNumber(*db)),
        "SELECT antal FROM ordre WHERE vnr = " + bench::sqlLiteral(connection, number.trimmed()) + " AND dato >= '"
            + QByteArray::number(year) + "-01-01 00:00:00' AND dato < '" + QByteArray::number(year + 1)
            + "-01-01 00:00:00'",
    };
    bench::FloorRatio figures;
    QString coverage;
    for (auto _ : state) {
        state.PauseTiming();
        figures.timeFloor([&] {
            for (const QByteArray& sql : floorSql)
                bench::streamRows(connection, sql);
        });
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const std::optional<ItemEditorValues> values = loadItemForEditor(*db, id);
        benchmark::DoNotOptimize(supplierNames(*db));
        benchmark::DoNotOptimize(loadItemGroupRecords(*db));
        benchmark::DoNotOptimize(loadGroupItems(*db, values->group, itemsByPlaceNumber(*db)));
        coverage = itemCoverage(*db, values->itemNumber, year);
        figures.addAction(timer.nsecsElapsed() / 1e6);
    }
    state.SetLabel((number + QStringLiteral(" Dækning ") + coverage).toStdString());
    figures.report(state, "open");
}
BENCHMARK(OpenItemWithCoverage)->Unit(benchmark::kMillisecond);

void SaveStockChange(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    const QString number = QStringLiteral("BENCH-ITEMS-%1").arg(QCoreApplication::applicationPid());
    ItemEditorValues values;
    values.itemNumber = number;
    values.name = QStringLiteral("Lagerændring");
    values.group = biggestGroup(*db);
    values.kind = QStringLiteral("L - Leje");
    values.vat = QStringLiteral("25");
    values.stock = QStringLiteral("10");
    const ItemSaveResult created = saveItem(*db, values);
    if (created.refusal) {
        state.SkipWithError("varen kunne ikke oprettes");
        return;
    }
    values.id = created.id;
    const auto removeItem = [&] {
        db->exec(QStringLiteral("DELETE FROM vare WHERE ID = ?"), {created.id});
        db->exec(QStringLiteral("DELETE FROM forcast WHERE vnr = ?"), {number});
    };
    MYSQL* connection = clientConnection(state, *db);
    if (!connection) {
        removeItem();
        return;
    }
    // The floor of a stock change: one transaction that moves the item's
    // stock and its forecast row on every day by the change, two UPDATEs
    // prepared once on the server, run through the client library and
    // committed. It moves this item of the benchmark's own up and down by 5
    // in turn, so it changes nothing else.
    const auto prepareMove = [&](const QByteArray& name, int delta) {
        QByteArray days;
        for (int day = 1; day <= ForecastDays; ++day) {
            const QByteArray column = forecastDayColumn(day).toLatin1();
            days += (day > 1 ? ", " : "") + column + " = " + column + " + " + QByteArray::number(delta);
        }
        const QByteArray item = "UPDATE vare SET antal = antal + " + QByteArray::number(delta)
            + " WHERE ID = " + QByteArray::number(created.id);
        const QByteArray forecast =
            "UPDATE forcast SET " + days + " WHERE vnr = " + bench::sqlLiteral(connection, number);
        const auto prepare = [&](const QByteArray& statement, const QByteArray& sql) {
            return bench::runStatement(connection, "PREPARE " + statement + " FROM "
                                                       + bench::sqlLiteral(connection, QString::fromUtf8(sql)));
        };
        return prepare(name + "_item", item) && prepare(name + "_forecast", forecast);
    };
    if (!prepareMove("floor_up", 5) || !prepareMove("floor_down", -5)) {
        state.SkipWithError("gulvets sætninger kunne ikke forberedes");
        removeItem();
        return;
    }
    const std::pair<QByteArray, QByteArray> floorMoves[2] = {
        {"EXECUTE floor_up_item", "EXECUTE floor_up_forecast"},
        {"EXECUTE floor_down_item", "EXECUTE floor_down_forecast"}};
    bench::FloorRatio figures;
    int stock = 10;
    qint64 statements = 0;
    qint64 saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto& [itemMove, forecastMove] = floorMoves[saves % 2];
        bool floorDone = false;
        figures.timeFloor([&] {
            floorDone = bench::runStatement(connection, "START TRANSACTION")
                && bench::runStatement(connection, itemMove) && bench::runStatement(connection, forecastMove)
                && bench::runStatement(connection, "COMMIT");
        });
        if (!floorDone) {
            bench::runStatement(connection, "ROLLBACK");
            state.SkipWithError("gulvets lagerændring mislykkedes");
        }
        state.ResumeTiming();
        stock = stock == 10 ? 15 : 10;
        values.stock = QString::number(stock);
        const qint64 before = bench::questionsAsked(*db);
        QElapsedTimer timer;
        timer.start();
        saveItem(*db, values);
        figures.addAction(timer.nsecsElapsed() / 1e6);
        statements += bench::questionsAsked(*db) - before - 1; // the SHOW itself counts once
        ++saves;
    }
    state.counters["statements"] = saves ? double(statements) / double(saves) : 0;
    for (const char* name : {"floor_up_item", "floor_up_forecast", "floor_down_item", "floor_down_forecast"})
        bench::runStatement(connection, QByteArray("DEALLOCATE PREPARE ") + name);
    figures.report(state, "save");
    removeItem();
}
BENCHMARK(SaveStockChange)->Unit(benchmark::kMillisecond);

// A text the layout placed, for the floor: where, what, and the metrics of
// its font.
struct PlacedText {
    QRectF rect;
    QString text;
    const QFontMetricsF* metrics = nullptr;
    double width = 0;
};

// The floor of the layout: the same pages' texts, each measured once with
// its font and placed on its page; a layout that puts these texts on these
// pages cannot do less.
void LayOutStockListOf10000Items(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    const QList<StockListLine> lines = loadStockList(*db);
    const LaidOutDocument laidOut = layoutStockList(lines, QDate::currentDate());
    std::vector<std::unique_ptr<QFontMetricsF>> metrics;
    std::vector<QFont> fonts;
    std::vector<std::vector<PlacedText>> texts;
    for (const LaidOutPage& page : laidOut.pages) {
        std::vector<PlacedText>& placed = texts.emplace_back();
        for (const DrawOperation& op : page.operations) {
            if (op.kind != DrawOperation::Kind::Text)
                continue;
            auto font = std::find(fonts.begin(), fonts.end(), op.font);
            if (font == fonts.end()) {
                fonts.push_back(op.font);
                metrics.push_back(std::make_unique<QFontMetricsF>(op.font));
                font = fonts.end() - 1;
            }
            placed.push_back({op.rect, op.text, metrics[size_t(font - fonts.begin())].get()});
        }
    }
    bench::FloorRatio figures;
    qint64 pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        figures.timeFloor([&] {
            std::vector<std::vector<PlacedText>> floorPages;
            floorPages.reserve(texts.size());
            for (const std::vector<PlacedText>& page : texts) {
                std::vector<PlacedText>& placed = floorPages.emplace_back();
                placed.reserve(page.size());
                for (const PlacedText& text : page)
                    placed.push_back({text.rect, text.text, text.metrics, text.metrics->horizontalAdvance(text.text)});
            }
            benchmark::DoNotOptimize(floorPages);
        });
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const LaidOutDocument document = layoutStockList(lines, QDate::currentDate());
        figures.addAction(timer.nsecsElapsed() / 1e6);
        pages += document.pages.size();
        state.counters["pages_per_list"] = double(document.pages.size());
    }
    figures.report(state, "layout");
    state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["items"] = double(lines.size());
}
BENCHMARK(LayOutStockListOf10000Items)->Unit(benchmark::kMillisecond);

// The floor: the same SELECT streamed through the client library, every row
// fetched.
void ReadStockList(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    MYSQL* connection = clientConnection(state, *db);
    if (!connection)
        return;
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        qsizetype streamed = 0;
        figures.timeFloor([&] {
            streamed = bench::streamRows(connection, "SELECT vnr, vnavn, antal, price1, indpris, price2, erstat, "
                                                     "refnr1, varetype, webvis FROM vare "
                                                     "ORDER BY gruppe, plasnr, vnr, ID");
        });
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const QList<StockListLine> rows = loadStockList(*db);
        figures.addAction(timer.nsecsElapsed() / 1e6);
        if (rows.size() != streamed)
            state.SkipWithError("gulvet læste ikke de samme varer");
    }
    figures.report(state, "read");
}
BENCHMARK(ReadStockList)->Unit(benchmark::kMillisecond);

} // namespace
