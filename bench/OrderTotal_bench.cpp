// The order screen's "Total", computed after every change of a line, of the
// order discount or of the driving charge: the sum over an order of 300
// lines, alone and with the read of the workstation's work lines it needs.
#include "orders/OrderEditor.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/OrderTotal.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchPrompter.h"

#include <benchmark/benchmark.h>

using namespace vardolin;

namespace {

constexpr int Lines = 300;

// A line as an order of this size has them: prices with decimals, a
// discount on every third line, every fifth kept out of the order discount.
TotalLine benchLine(int i)
{
    return {QStringLiteral("0"), QString::number(1 + i % 40), QStringLiteral("%1,50").arg(10 + i % 90),
            i % 3 == 0 ? QStringLiteral("-10%") : i % 3 == 1 ? QStringLiteral("-5") : QStringLiteral("0"),
            i % 5 == 0 ? QStringLiteral("1") : QStringLiteral("0")};
}

void OrderTotalOf300Lines(benchmark::State& state)
{
    QList<TotalLine> lines;
    for (int i = 0; i < Lines; ++i)
        lines.append(benchLine(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(calcOrderTotal(lines, QStringLiteral("-10%"), QStringLiteral("350")));
}
BENCHMARK(OrderTotalOf300Lines)->Unit(benchmark::kMicrosecond);

// The editor's total: this workstation's 300 work lines read, then summed.
void OrderTotalWithWorkLinesRead(benchmark::State& state)
{
    const DbConfig config = bench::benchDatabaseMadeOnce(
        QStringLiteral("vardolin_bench_total"), QStringLiteral("sql/main.sql"), QStringLiteral("1"),
        [](Database& db) {
            Transaction transaction(db);
            for (int i = 0; i < Lines; ++i) {
                const TotalLine line = benchLine(i);
                db.exec(QStringLiteral("INSERT INTO gemvare (pcnr, linienr, vnr, vnavn, antal, price1, rt, norabat, "
                                       "varetype) VALUES ('BENCH', ?, ?, 'Vare', ?, ?, ?, ?, '0')"),
                        {i + 1, QStringLiteral("10-%1").arg(i), line.quantity, line.price, line.discount,
                         line.noDiscount});
            }
            transaction.commit();
        });
    const std::unique_ptr<Database> db = bench::connectTo(config);
    AppState app;
    app.workstationId = QStringLiteral("BENCH");
    bench::BenchPrompter prompter;
    LanguageTexts texts;
    OrderEntry entry;
    entry.head.customer.discount = QStringLiteral("-10%");
    OrderEditor editor(*db, app, prompter, texts, entry);
    for (auto _ : state) {
        if (!editor.updateTotal() || entry.head.total.isEmpty())
            state.SkipWithError("ingen total");
    }
}
BENCHMARK(OrderTotalWithWorkLinesRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
