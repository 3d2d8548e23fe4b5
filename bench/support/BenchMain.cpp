#include "support/BenchMain.h"
#include "support/FloorRatio.h"

#include "shell/LocalTimeZone.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <memory>

#include <unistd.h>

namespace {

// Set before main by a program's NeedsWidgets object.
bool widgetsNeeded = false;

// The console report, with each ratio counter of an aggregate row worked out
// from the row's own figures: the median row's ratio is the printed median
// of the action over the printed median of the floor, the mean row's the
// ratio of the means. The spread rows show no ratio.
class RatioOfMediansReporter final : public benchmark::ConsoleReporter {
public:
    RatioOfMediansReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None)
    {
    }

    void ReportRuns(const std::vector<Run>& reports) override
    {
        std::vector<Run> runs = reports;
        for (Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate)
                continue;
            const bool central = run.aggregate_name == "median" || run.aggregate_name == "mean";
            for (const vardolin::bench::RatioCounter& known : vardolin::bench::ratioCounters()) {
                const auto ratio = run.counters.find(known.ratio);
                const auto floor = run.counters.find(known.floor);
                const auto action = run.counters.find(known.action);
                if (ratio == run.counters.end() || floor == run.counters.end()
                    || (!known.action.empty() && action == run.counters.end()))
                    continue;
                if (!central) {
                    run.counters.erase(ratio);
                    continue;
                }
                const double actionMs = known.action.empty()
                    ? run.GetAdjustedRealTime() * 1000.0 / benchmark::GetTimeUnitMultiplier(run.time_unit)
                    : action->second.value;
                ratio->second.value = floor->second.value > 0 ? actionMs / floor->second.value : 0;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

vardolin::bench::NeedsWidgets::NeedsWidgets()
{
    widgetsNeeded = true;
}

int main(int argc, char** argv)
{
    // As the program does: dates read from the database converted with the
    // zone read once.
    vardolin::settleLocalTimeZone();
    std::unique_ptr<QCoreApplication> app;
    if (widgetsNeeded) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        RatioOfMediansReporter console;
        benchmark::RunSpecifiedBenchmarks(&console);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
