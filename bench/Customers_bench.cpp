// The customer register on the bench database's 50,000 customers: "Kunde
// liste" read and put on its screen; and the phone look-up's reading of a
// directory page of realistic size; each against its floor measured in the
// same run.
#include "masterdata/CustomerEditor.h"
#include "masterdata/CustomerList.h"
#include "masterdata/PhoneLookup.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/ClientFloor.h"
#include "support/FloorRatio.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QTableView>

#include <benchmark/benchmark.h>

using namespace vardolin;

namespace {

const bench::NeedsWidgets needsWidgets;

// The floor: the list's SELECT streamed through the client library, every
// row fetched.
void CustomerList50000(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    if (!connection) {
        state.SkipWithError("no client-library connection");
        return;
    }
    CustomerListScreen screen;
    screen.resize(1100, 700);
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        qsizetype streamed = 0;
        figures.timeFloor([&] {
            streamed = bench::streamRows(connection, "SELECT id, custnr, navn, adresse FROM cust ORDER BY navn, id");
        });
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        screen.setLines(customerListLines(*db));
        screen.view()->viewport()->repaint();
        figures.addAction(timer.nsecsElapsed() / 1e6);
        const int listed = screen.model()->rowCount();
        if (listed < bench::BenchSizes::customers || streamed != listed)
            state.SkipWithError("for få kunder i listen");
    }
    state.counters["customers"] = screen.model()->rowCount();
    figures.report(state, "list");
}
BENCHMARK(CustomerList50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A result page as the directory writes it: a long head of scripts and
// styles, then `hits` entries.
QByteArray directoryPage(int hits)
{
    QByteArray page = "<!DOCTYPE html>\n<html lang=\"da\">\n<head>\n";
    for (int i = 0; i < 1500; ++i)
        page += "  <script type=\"text/javascript\">window.dataLayer.push({'event': 'view', 'n': " + QByteArray::number(i)
            + "});</script>\n";
    page += "</head>\n<body>\n<div class=\"hits\">\n";
    for (int i = 0; i < hits; ++i) {
        page += "        <h2 class=\"hit-name\">\n          <a href=\"/p/" + QByteArray::number(i)
            + "\">\n            <span>\n        Søren Ærbø Østergård " + QByteArray::number(i)
            + "</span>\n          </a>\n        <div class=\"hit-address\">\n"
              "          <span class=\"hit-street-address\">\n          Åvej "
            + QByteArray::number(i)
            + ", 1. tv</span>\n          <span class=\"hit-postal-code\">8000<span "
              "class=\"adr-section-break\">,</span></span>\n"
              "          <span class=\"hit-address-locality\">Aarhus C</span>\n        </div>\n";
    }
    page += "</div>\n</body>\n</html>\n";
    return page;
}

// The floor of reading a page: every byte of it looked at once, as a search
// for `marker` through the whole page does; no reader can do less.
qsizetype markersIn(const QByteArray& page, QByteArrayView marker)
{
    qsizetype count = 0;
    for (qsizetype at = page.indexOf(marker); at >= 0; at = page.indexOf(marker, at + marker.size()))
        ++count;
    return count;
}

void ReadPersonPage(benchmark::State& state)
{
    const QByteArray page = directoryPage(25);
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        qsizetype hits = 0;
        figures.timeFloor([&] { hits = markersIn(page, "class=\"hit-"); });
        benchmark::DoNotOptimize(hits);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const QStringList lines = readPersonPage(page);
        figures.addAction(timer.nsecsElapsed() / 1e6);
        if (lines.size() != 28)
            state.SkipWithError("siden blev ikke læst");
        benchmark::DoNotOptimize(lines);
    }
    state.counters["page_kB"] = double(page.size()) / 1024;
    figures.report(state, "read");
}
BENCHMARK(ReadPersonPage)->Unit(benchmark::kMillisecond);

void ReadCompanyPageWithoutHits(benchmark::State& state)
{
    // The person page's worst case: no company search text anywhere.
    const QByteArray page = directoryPage(25);
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        qsizetype hits = 0;
        figures.timeFloor([&] { hits = markersIn(page, "<img class=\"hit-logotype\" alt=\""); });
        benchmark::DoNotOptimize(hits);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(readCompanyPage(page));
        figures.addAction(timer.nsecsElapsed() / 1e6);
    }
    figures.report(state, "read");
}
BENCHMARK(ReadCompanyPageWithoutHits)->Unit(benchmark::kMillisecond);

} // namespace
