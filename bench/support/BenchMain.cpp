#include "support/BenchMain.h"

#include "shell/LocalTimeZone.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

// Set before main by a program's NeedsWidgets object.
bool widgetsNeeded = false;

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
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
