// Items on the bench database (10,000 items in 100 groups, 1,000,000 order
// lines): browsing a group of 100 items into the browser, opening an item in
// the editor's terms ("Dækning" over the order lines included, the
// thumbnail left out), saving a stock change (with the statements it sends,
// as the server counts them) and laying out the stock list of every item.
//
// The save works on an item of its own, added before and removed after.
#include "documents/StockListReport.h"
#include "masterdata/ItemBrowserScreen.h"
#include "masterdata/ItemEditor.h"
#include "masterdata/ItemGroups.h"
#include "masterdata/Items.h"
#include "shell/Database.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchShared.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace vardolin;

namespace {

const bench::NeedsWidgets needsWidgets;

// The group with the most items.
QString biggestGroup(Database& db)
{
    return db.scalar(QStringLiteral("SELECT gruppe FROM vare GROUP BY gruppe ORDER BY COUNT(*) DESC LIMIT 1"))
        .toString();
}

void BrowseGroupOf100Items(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    const QString group = biggestGroup(*db);
    ItemBrowserScreen browser;
    int rows = 0;
    for (auto _ : state) {
        const QList<ItemListRow> items = loadGroupItems(*db, group, itemsByPlaceNumber(*db));
        browser.showItems(items, QStringLiteral("Varer i gruppen"), QStringLiteral("Ingen pris"));
        rows = int(items.size());
    }
    state.counters["items"] = rows;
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
    QString coverage;
    for (auto _ : state) {
        const std::optional<ItemEditorValues> values = loadItemForEditor(*db, id);
        benchmark::DoNotOptimize(supplierNames(*db));
        benchmark::DoNotOptimize(loadItemGroupRecords(*db));
        benchmark::DoNotOptimize(loadGroupItems(*db, values->group, itemsByPlaceNumber(*db)));
        coverage = itemCoverage(*db, values->itemNumber, year);
    }
    state.SetLabel((number + QStringLiteral(" Dækning ") + coverage).toStdString());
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
    int stock = 10;
    qint64 statements = 0;
    qint64 saves = 0;
    for (auto _ : state) {
        stock = stock == 10 ? 15 : 10;
        values.stock = QString::number(stock);
        const qint64 before = bench::questionsAsked(*db);
        saveItem(*db, values);
        statements += bench::questionsAsked(*db) - before - 1; // the SHOW itself counts once
        ++saves;
    }
    state.counters["statements"] = saves ? double(statements) / double(saves) : 0;
    db->exec(QStringLiteral("DELETE FROM vare WHERE ID = ?"), {created.id});
    db->exec(QStringLiteral("DELETE FROM forcast WHERE vnr = ?"), {number});
}
BENCHMARK(SaveStockChange)->Unit(benchmark::kMillisecond);

void LayOutStockListOf10000Items(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    QList<StockListLine> lines;
    for (const StockListRow& row : loadStockList(*db))
        lines.append({row.vnr, row.vnavn, row.antal, row.price1, row.indpris, row.price2, row.erstat, row.refnr1,
                      row.varetype, row.webvis});
    qint64 pages = 0;
    for (auto _ : state) {
        const LaidOutDocument document = layoutStockList(lines, QDate::currentDate());
        pages += document.pages.size();
        state.counters["pages_per_list"] = double(document.pages.size());
    }
    state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["items"] = double(lines.size());
}
BENCHMARK(LayOutStockListOf10000Items)->Unit(benchmark::kMillisecond);

void ReadStockList(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    for (auto _ : state)
        benchmark::DoNotOptimize(loadStockList(*db));
}
BENCHMARK(ReadStockList)->Unit(benchmark::kMillisecond);

} // namespace
