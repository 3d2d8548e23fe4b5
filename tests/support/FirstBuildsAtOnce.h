#pragma once

#include "masterdata/ForecastBuild.h"
#include "shell/Database.h"
#include "support/ScriptedPrompter.h"

#include <QDate>

#include <array>
#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

namespace vardolin::test {

// Two workstations starting on an empty forecast at once, both answering
// Yes: the first logs in as `first` and is building when the second, logged
// in as `second`, starts. Their outcomes, first and second.
inline std::array<FirstForecastBuild, 2> firstBuildsAtOnce(const DbConfig& first, const DbConfig& second,
                                                           const QDate& today)
{
    std::latch firstIsBuilding(1);
    std::atomic<FirstForecastBuild> results[2];
    auto workstation = [&](int which) {
        Database own(which == 0 ? first : second);
        own.open();
        ScriptedPrompter prompter;
        prompter.answer({true});
        if (which == 1)
            firstIsBuilding.wait();
        results[which] = firstForecastBuild(
            own, prompter,
            [&](int done, int) {
                if (which == 0 && done == 0) {
                    firstIsBuilding.count_down();
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                }
            },
            today);
    };
    std::thread one(workstation, 0);
    std::thread two(workstation, 1);
    one.join();
    two.join();
    return {results[0].load(), results[1].load()};
}

} // namespace vardolin::test
