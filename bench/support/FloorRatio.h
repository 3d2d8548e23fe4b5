#pragma once

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace vardolin::bench {

// A counter that is the ratio of two others, `action` over `floor` (an empty
// `action`: the benchmark's own real time in milliseconds). Over repetitions
// the report's median row shows the ratio of the medians it shows, its mean
// row the ratio of the means (support/BenchMain.cpp), not the median of the
// repetitions' ratios.
struct RatioCounter {
    std::string ratio;
    std::string action;
    std::string floor;
};

inline std::vector<RatioCounter>& ratioCounters()
{
    static std::vector<RatioCounter> known;
    return known;
}

inline void registerRatioCounter(const RatioCounter& counter)
{
    for (const RatioCounter& known : ratioCounters()) {
        if (known.ratio == counter.ratio && known.action == counter.action && known.floor == counter.floor)
            return;
    }
    ratioCounters().push_back(counter);
}

// A benchmark's own figure beside its floor, both measured in the same run:
// each iteration times the action and the floor, and the counters give the
// medians in milliseconds and their ratio.
class FloorRatio {
public:
    // Times `work` for the action's figures.
    template <typename Work>
    void timeAction(Work&& work)
    {
        action_.push_back(milliseconds(work));
    }
    // Times `work` for the floor's figures.
    template <typename Work>
    void timeFloor(Work&& work)
    {
        floor_.push_back(milliseconds(work));
    }
    void addAction(double ms) { action_.push_back(ms); }
    void addFloor(double ms) { floor_.push_back(ms); }
    // The medians so far, in milliseconds.
    double actionMedian() const { return median(action_); }
    double floorMedian() const { return median(floor_); }

    // "<name>_ms", "floor_ms" and "ratio" (the action's median over the floor's).
    void report(benchmark::State& state, const std::string& name = "action") const
    {
        registerRatioCounter({"ratio", name + "_ms", "floor_ms"});
        const double action = median(action_);
        const double floor = median(floor_);
        state.counters[name + "_ms"] = action;
        state.counters["floor_ms"] = floor;
        state.counters["ratio"] = floor > 0 ? action / floor : 0;
    }

    static double median(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

private:
    template <typename Work>
    static double milliseconds(Work& work)
    {
        QElapsedTimer timer;
        timer.start();
        work();
        return timer.nsecsElapsed() / 1e6;
    }

    std::vector<double> action_;
    std::vector<double> floor_;
};

} // namespace vardolin::bench
