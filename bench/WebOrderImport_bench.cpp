// Importing a web order of 50 lines in ten groups onto the order screen: the
// order re-checked under its row lock, its lines tidied in the shop (line
// numbers, fee lines, a heading per group), the head and lines read, the
// screen filled, and the shortage check of every line against the forecast
// of the bench database (10,000 items). The web shop is a database of its
// own on the bench server; each run starts from the order as the shop sent it.
#include "orders/OrderEditor.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchPrompter.h"
#include "webshop/WebOrderImport.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

using namespace vardolin;

namespace {

constexpr int webOrderNumber = 1;
constexpr int lineCount = 50;

struct WebOrderBench {
    WebOrderBench()
    {
        app.workstationId = QStringLiteral("BENCHWEB127.0.0.1");
        // Five items of each of ten groups, as a customer picks them.
        QSqlQuery items = main->exec(QStringLiteral("SELECT vnr, vnavn, gruppe, price1 FROM vare "
                                                    "WHERE varetype = 0 AND gruppe IN "
                                                    "('10','11','12','13','14','15','16','17','18','19') "
                                                    "ORDER BY vnr"));
        QHash<QString, int> perGroup;
        while (items.next() && lines.size() < lineCount) {
            const QString group = items.value(2).toString();
            if (perGroup[group]++ >= lineCount / 10)
                continue;
            lines.append({items.value(0), items.value(1), items.value(2)});
        }
        // Interleaved by group, as the shop's basket keeps them.
        std::sort(lines.begin(), lines.end(), [](const QVariantList& a, const QVariantList& b) {
            return a[1].toString() < b[1].toString();
        });
    }

    // The web order as the shop sent it: no headings, no fee lines.
    void resetWebOrder()
    {
        shop->exec(QStringLiteral("DELETE FROM bestilt WHERE ordrenr = ?"), {webOrderNumber});
        shop->exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {webOrderNumber});
        shop->exec(QStringLiteral("INSERT INTO ordre (ordrenr, tlf, navn, adresse, postnr, city, levering, dato, "
                                  "brugsdato, samletpris, besked, godkendt, overfort, slettet) "
                                  "VALUES (?, '40112233', 'Sofie Østergaard', 'Åboulevarden 12', '8000', "
                                  "'Aarhus C', 'j', UNIX_TIMESTAMP(), CURDATE() + INTERVAL 40 DAY, 4321.5, "
                                  "'Levering inden kl. 10', 'j', 'n', 'n')"),
                   {webOrderNumber});
        int lineNo = 0;
        for (const QVariantList& line : lines)
            shop->exec(QStringLiteral("INSERT INTO bestilt (ordrenr, linienr, varenr, varenavn, stk, varepris, "
                                      "varetype, gruppe, kundeid, tilbud) VALUES (?, ?, ?, ?, 20, 12.5, 0, ?, "
                                      "'501', '')"),
                       {webOrderNumber, ++lineNo, line[0], line[1], line[2]});
    }

    std::unique_ptr<Database> main = bench::connectBench();
    std::unique_ptr<Database> shop = bench::connectTo(bench::benchDatabaseMadeOnce(
        QStringLiteral("vardolin_bench_webshop"), QStringLiteral("sql/webshop.sql"), QStringLiteral("weborders-1"),
        [](Database&) {}));
    QList<QVariantList> lines;
    AppState app;
    bench::BenchPrompter prompter;
    LanguageTexts texts;
    OrderEntry entry;
    OrderEditor editor{*main, app, prompter, texts, entry};
    WebOrderImport import{*main, editor, prompter};
};

void ImportFiftyLineWebOrder(benchmark::State& state)
{
    WebOrderBench bench;
    if (bench.lines.size() != lineCount) {
        state.SkipWithError("the bench database has too few items");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench.resetWebOrder();
        state.ResumeTiming();
        if (!bench.import.import(*bench.shop, webOrderNumber, false)) {
            state.SkipWithError(qPrintable(bench.prompter.firstMessage));
            return;
        }
    }
    state.counters["lines"] = double(bench.entry.webLines.size());
}
BENCHMARK(ImportFiftyLineWebOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same order imported again: the headings of the first import go and
// come back, the fee lines are not added twice.
void ImportWebOrderAgain(benchmark::State& state)
{
    WebOrderBench bench;
    if (bench.lines.size() != lineCount) {
        state.SkipWithError("the bench database has too few items");
        return;
    }
    bench.resetWebOrder();
    for (auto _ : state) {
        if (!bench.import.import(*bench.shop, webOrderNumber, false)) {
            state.SkipWithError(qPrintable(bench.prompter.firstMessage));
            return;
        }
    }
    state.counters["lines"] = double(bench.entry.webLines.size());
}
BENCHMARK(ImportWebOrderAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
