// The customer register on the bench database's 50,000 customers: "Kunde
// liste" read and put on its screen; and the phone look-up's reading of a
// directory page of realistic size.
#include "masterdata/CustomerEditor.h"
#include "masterdata/CustomerList.h"
#include "masterdata/PhoneLookup.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"

#include <QTableView>

#include <benchmark/benchmark.h>

using namespace vardolin;

namespace {

const bench::NeedsWidgets needsWidgets;

void CustomerList50000(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    CustomerListScreen screen;
    screen.resize(1100, 700);
    for (auto _ : state) {
        screen.setLines(customerListLines(*db));
        screen.view()->viewport()->repaint();
        if (screen.model()->rowCount() < bench::BenchSizes::customers)
            state.SkipWithError("for få kunder i listen");
    }
    state.counters["customers"] = screen.model()->rowCount();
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

void ReadPersonPage(benchmark::State& state)
{
    const QByteArray page = directoryPage(25);
    for (auto _ : state) {
        const QStringList lines = readPersonPage(page);
        if (lines.size() != 28)
            state.SkipWithError("siden blev ikke læst");
        benchmark::DoNotOptimize(lines);
    }
    state.counters["page_kB"] = double(page.size()) / 1024;
}
BENCHMARK(ReadPersonPage)->Unit(benchmark::kMillisecond);

void ReadCompanyPageWithoutHits(benchmark::State& state)
{
    // The person page's worst case: no company search text anywhere.
    const QByteArray page = directoryPage(25);
    for (auto _ : state)
        benchmark::DoNotOptimize(readCompanyPage(page));
}
BENCHMARK(ReadCompanyPageWithoutHits)->Unit(benchmark::kMillisecond);

} // namespace
