// Leaving the customer number on the order screen, on the bench database's
// 50,000 customers and 100,000 contacts: the look-up of the customer, its
// contacts, its contact person and the driving charge of its post code;
// each against its floor measured in the same run.
#include "orders/OrderEditor.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchPrompter.h"
#include "support/ClientFloor.h"
#include "support/FloorRatio.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <functional>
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

// The floor of a look-up: what the order needs of the customer, each SELECT
// streamed through the client library with every row fetched: the
// customer's row by its number, its contacts (the contact person is one of
// them) and, by the row's post code, the post code's driving charge.
class LookUpFloor {
public:
    explicit LookUpFloor(MYSQL* connection) : connection_(connection) {}

    // Whether the customer was found.
    bool run(const QString& number)
    {
        const QByteArray literal = bench::sqlLiteral(connection_, number);
        QByteArray postCode;
        const qsizetype customers = bench::streamRows(
            connection_,
            "SELECT id, custnr, cvr, ktype, kat, navn, co, adresse, postnr, postby, tlf, fax, mobil, email, "
            "fakmail, ean, attnr, rt, Price1, betaling, info, procent FROM cust WHERE custnr = "
                + literal + " ORDER BY id",
            [&](MYSQL_ROW fields, const unsigned long* lengths, unsigned int) {
                if (postCode.isEmpty() && fields[8])
                    postCode = QByteArray(fields[8], qsizetype(lengths[8]));
            });
        if (customers <= 0)
            return false;
        bench::streamRows(connection_,
                          "SELECT ID, custnr, navn, email, tlf FROM att WHERE custnr = " + literal + " ORDER BY ID");
        if (!postCode.isEmpty())
            bench::streamRows(connection_, "SELECT postnr, Byen, pris FROM postnr WHERE postnr = "
                                               + bench::sqlLiteral(connection_, QString::fromUtf8(postCode))
                                               + " ORDER BY postnr LIMIT 1");
        return true;
    }

private:
    MYSQL* connection_;
};

// Whether the numbers left are customers' (the card is filled) or not (the
// card would open for a new private customer).
enum class Numbers { Customers, Unknown };

// Times the order screen leaving its customer-number field with the next
// number, each beside the floor looking the same number up.
void timeLeavingTheNumber(benchmark::State& state, Numbers numbers, const std::function<QString()>& nextNumber)
{
    NewOrderEditor setUp;
    MYSQL* connection = forecastdetail::nativeConnection(*setUp.db);
    if (!connection) {
        state.SkipWithError("no client-library connection");
        return;
    }
    const bool customers = numbers == Numbers::Customers;
    LookUpFloor floor(connection);
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        const QString number = nextNumber();
        bool floorFound = !customers;
        figures.timeFloor([&] { floorFound = floor.run(number); });
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        setUp.entry = OrderEntry{};
        if (!customers)
            setUp.entry.card.customerType = QStringLiteral("Privatkunde");
        setUp.entry.head.customer.number = number;
        setUp.editor.customerNumberLeft();
        figures.addAction(timer.nsecsElapsed() / 1e6);
        if (floorFound != customers || (customers && setUp.entry.head.customer.name.isEmpty()))
            state.SkipWithError(customers ? "kunden blev ikke fundet" : "nummeret er en kunde");
    }
    figures.report(state, "lookup");
}

void LeaveCustomerNumber(benchmark::State& state)
{
    // Customers spread over the whole register.
    timeLeavingTheNumber(state, Numbers::Customers, [id = 1]() mutable {
        const QString number = customerNumber(id);
        id = 1 + (id + 7919) % bench::BenchSizes::customers;
        return number;
    });
}
BENCHMARK(LeaveCustomerNumber)->Unit(benchmark::kMillisecond)->UseRealTime();

// A number that is no customer yet (the card would open for a new customer).
// The floor: the customer SELECT by number streamed, finding no row.
void LeaveUnknownCustomerNumber(benchmark::State& state)
{
    timeLeavingTheNumber(state, Numbers::Unknown, [] { return QStringLiteral("99999999"); });
}
BENCHMARK(LeaveUnknownCustomerNumber)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
