// The order screen's "Total", computed after every change of a line, of the
// order discount or of the driving charge: the sum over an order of 300
// lines, alone and with the read of the workstation's work lines it needs;
// each against its floor measured in the same run.
#include "orders/OrderEditor.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "ordermodel/OrderTotal.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchPrompter.h"
#include "support/ClientFloor.h"
#include "support/FloorRatio.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <cmath>
#include <cstdio>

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

// The floor of a total: one pass over the lines' texts, each number read
// once where it stands, the amounts summed, rounded to øre and the total
// written as text; no total of these texts can do less. It reads the plain
// forms the lines hold here: digits, a decimal comma, a sign, a "%".
struct PlainNumber {
    double value = 0;
    bool percent = false;
};

template <typename Char>
PlainNumber plainNumber(const Char* text, qsizetype size)
{
    PlainNumber number;
    double whole = 0;
    double scale = 0;
    bool negative = false;
    for (qsizetype i = 0; i < size; ++i) {
        const int c = int(text[i]);
        if (c >= '0' && c <= '9') {
            whole = whole * 10 + (c - '0');
            if (scale > 0)
                scale *= 10;
        } else if (c == ',') {
            scale = 1;
        } else if (c == '-') {
            negative = true;
        } else if (c == '%') {
            number.percent = true;
        }
    }
    number.value = (negative ? -whole : whole) / (scale > 0 ? scale : 1);
    return number;
}

PlainNumber plainNumber(const QString& text)
{
    return plainNumber(text.utf16(), text.size());
}

double toOre(double amount)
{
    return std::round(amount * 100) / 100;
}

// The sums of the lines the total counts (price given; no heading, package
// member, text or driving line).
struct PlainSums {
    double subtotal = 0;
    double exempt = 0; // quantity × price of the lines the order discount leaves alone

    void add(PlainNumber type, PlainNumber quantity, PlainNumber price, PlainNumber discount, bool noDiscount)
    {
        if (type.value == 9 || type.value == 10 || type.value == 19 || type.value == 30 || type.value == 31)
            return;
        const double gross = quantity.value * price.value;
        subtotal += toOre(gross + (discount.percent ? gross * discount.value / 100 : discount.value));
        if (noDiscount)
            exempt += gross;
    }

    double total(PlainNumber orderDiscount, PlainNumber drivingCharge) const
    {
        const double discount =
            toOre(orderDiscount.percent ? orderDiscount.value / 100 * (subtotal - exempt) : orderDiscount.value);
        return toOre(toOre(subtotal) + discount + toOre(drivingCharge.value));
    }
};

// The total as text, decimals only (the floor leaves out the thousands dots).
double writtenTotal(double total)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", total);
    benchmark::DoNotOptimize(text);
    return total;
}

double plainTotal(const QList<TotalLine>& lines, const QString& orderDiscount, const QString& drivingCharge)
{
    PlainSums sums;
    for (const TotalLine& line : lines) {
        if (line.price.isEmpty())
            continue;
        sums.add(plainNumber(line.type), plainNumber(line.quantity), plainNumber(line.price),
                 plainNumber(line.discount), line.noDiscount == QLatin1String("1"));
    }
    return writtenTotal(sums.total(plainNumber(orderDiscount), plainNumber(drivingCharge)));
}

void OrderTotalOf300Lines(benchmark::State& state)
{
    QList<TotalLine> lines;
    for (int i = 0; i < Lines; ++i)
        lines.append(benchLine(i));
    const QString orderDiscount = QStringLiteral("-10%");
    const QString drivingCharge = QStringLiteral("350");
    if (std::abs(plainTotal(lines, orderDiscount, drivingCharge) - *orderTotal(lines, orderDiscount, drivingCharge))
        > 0.005) {
        state.SkipWithError("gulvets total er en anden");
        return;
    }
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        figures.timeFloor([&] { benchmark::DoNotOptimize(plainTotal(lines, orderDiscount, drivingCharge)); });
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(calcOrderTotal(lines, orderDiscount, drivingCharge));
        figures.addAction(timer.nsecsElapsed() / 1e6);
    }
    figures.report(state, "total");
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
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    if (!connection) {
        state.SkipWithError("no client-library connection");
        return;
    }
    // The floor: the five columns the total needs of this workstation's work
    // lines, streamed through the client library, and the plain sum of them.
    const QByteArray linesSql = "SELECT varetype, antal, price1, rt, norabat FROM gemvare WHERE pcnr = "
        + bench::sqlLiteral(connection, app.workstationId);
    const auto number = [](MYSQL_ROW fields, const unsigned long* lengths, int column) {
        return plainNumber(fields[column] ? fields[column] : "", qsizetype(lengths[column]));
    };
    const auto floorTotal = [&] {
        PlainSums sums;
        bench::streamRows(connection, linesSql, [&](MYSQL_ROW fields, const unsigned long* lengths, unsigned int) {
            if (lengths[2] == 0)
                return;
            sums.add(number(fields, lengths, 0), number(fields, lengths, 1), number(fields, lengths, 2),
                     number(fields, lengths, 3), lengths[4] == 1 && fields[4][0] == '1');
        });
        return writtenTotal(sums.total(plainNumber(entry.head.customer.discount),
                                       plainNumber(entry.head.customer.drivingCharge)));
    };
    bench::FloorRatio figures;
    double floorSum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        figures.timeFloor([&] { floorSum = floorTotal(); });
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const bool summed = editor.updateTotal();
        figures.addAction(timer.nsecsElapsed() / 1e6);
        if (!summed || entry.head.total.isEmpty())
            state.SkipWithError("ingen total");
    }
    state.SetLabel(QStringLiteral("%1 / %2").arg(entry.head.total).arg(floorSum, 0, 'f', 2).toStdString());
    figures.report(state, "total");
}
BENCHMARK(OrderTotalWithWorkLinesRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
