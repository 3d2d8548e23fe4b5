#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace vardolin::test {

// Runs the sides each on a thread of its own, as workstations whose users
// press their buttons at the same moment: a side first makes what it needs
// (its own connections: a Database belongs to the thread that made it), then
// calls `ready`, and all sides go on together from there. An exception of a
// side is thrown again here once every side has ended.
using Side = std::function<void(const std::function<void()>& ready)>;

inline void atOnce(const std::vector<Side>& sides)
{
    std::latch start(static_cast<std::ptrdiff_t>(sides.size()));
    std::vector<std::exception_ptr> failures(sides.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        threads.emplace_back([&, i] {
            bool arrived = false;
            try {
                sides[i]([&] {
                    arrived = true;
                    start.arrive_and_wait();
                });
            } catch (...) {
                failures[i] = std::current_exception();
            }
            // A side that failed before it was ready must not keep the
            // others waiting.
            if (!arrived)
                start.count_down();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace vardolin::test
