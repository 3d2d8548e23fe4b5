// Leaving the customer number on the order screen, on the bench database's
// 50,000 customers and 100,000 contacts: the look-up of the customer, its
// contacts, its contact person and the driving charge of its post code.
#include "orders/OrderEditor.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchPrompter.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vardolin;

namespace {

// The order editor on the bench database, as for a new order.
struct NewOrderEditor {
    static AppState newOrderState()
    {
        AppState app;
        app.workstationId = QStringLiteral("BENCH000127.0.0.1");
        app.orderEditMode = OrderEditMode::NewOrder;
        return app;
    }

    std::unique_ptr<Database> db = bench::connectBench();
    AppState app = newOrderState();
    bench::BenchPrompter prompter;
    LanguageTexts texts;
    OrderEntry entry;
    OrderEditor editor{*db, app, prompter, texts, entry};
};

// The generated customer number of customer row `id`.
QString customerNumber(int id)
{
    return QStringLiteral("%1%2").arg(id % 5 == 0 ? '3' : '2').arg(id, 7, 10, QLatin1Char('0'));
}

void LeaveCustomerNumber(benchmark::State& state)
{
    NewOrderEditor setUp;
    OrderEntry& entry = setUp.entry;
    OrderEditor& editor = setUp.editor;
    int id = 1;
    for (auto _ : state) {
        entry = OrderEntry{};
        entry.head.customer.number = customerNumber(id);
        editor.customerNumberLeft();
        if (entry.head.customer.name.isEmpty())
            state.SkipWithError("kunden blev ikke fundet");
        id = 1 + (id + 7919) % bench::BenchSizes::customers;
    }
}
BENCHMARK(LeaveCustomerNumber)->Unit(benchmark::kMillisecond)->UseRealTime();

// A number that is no customer yet (the card would open for a new customer).
void LeaveUnknownCustomerNumber(benchmark::State& state)
{
    NewOrderEditor setUp;
    OrderEntry& entry = setUp.entry;
    OrderEditor& editor = setUp.editor;
    for (auto _ : state) {
        entry = OrderEntry{};
        entry.card.customerType = QStringLiteral("Privatkunde");
        entry.head.customer.number = QStringLiteral("99999999");
        editor.customerNumberLeft();
    }
}
BENCHMARK(LeaveUnknownCustomerNumber)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
