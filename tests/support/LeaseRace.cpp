/*
 * Runs several threads that each try, in lockstep, to take a named lease per round through their
 * own database connection. The race counts the winners of each round and collects error messages.
 * A barrier holds every thread until all have built that round's lease, so their tries start
 * together. The leases stay in a list until after the final barrier.
 */
#include "support/LeaseRace.h"

#include "shell/Lease.h"

#include <atomic>
#include <barrier>
#include <memory>
#include <mutex>
#include <thread>

namespace vardolin::test {

LeaseRace raceForLeases(int programs, int rounds, const std::function<DbConfig(int program)>& config)
{
    // These are atomic counters because every thread may increment the same round's counter.
    std::vector<std::atomic<int>> winners(static_cast<size_t>(rounds));
    LeaseRace race;
    std::mutex failuresMutex;
    std::barrier together(programs);
    std::vector<std::thread> threads;
    for (int program = 1; program <= programs; ++program) {
        threads.emplace_back([&, program] {
            Database own(config(program));
            std::vector<std::unique_ptr<Lease>> held;
            for (int round = 0; round < rounds; ++round) {
                auto lease = std::make_unique<Lease>(config(program), QStringLiteral("runde %1").arg(round));
                // The barrier expects `programs` arrivals, so every thread must reach it in each
                // round, including one whose try threw.
                together.arrive_and_wait();
                try {
                    if (!own.isOpen())
                        own.open();
                    if (lease->tryTake(own))
                        ++winners[static_cast<size_t>(round)];
                } catch (const DbError& error) {
                    std::lock_guard lock(failuresMutex);
                    race.failures << QStringLiteral("program %1: %2").arg(program).arg(error.userMessage());
                }
                held.push_back(std::move(lease));
            }
            // Every round is over before anyone lets go.
            together.arrive_and_wait();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& count : winners)
        race.winners.push_back(count);
    return race;
}

} // namespace vardolin::test
