#pragma once

#include "shell/Database.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace vardolin::test {

struct LeaseRace {
    // How many programs took each round's lease.
    std::vector<int> winners;
    // Tries that failed with an error.
    QStringList failures;
};

// Programs taking one lease at once, round after round: each of `programs`
// threads logs in as config(program) (programs counted from 1) and, all
// together, tries to take the lease "runde <round>", which it keeps to the
// end.
LeaseRace raceForLeases(int programs, int rounds, const std::function<DbConfig(int program)>& config);

} // namespace vardolin::test
