#pragma once

#include "shell/Database.h"

#include <memory>

namespace vardolin::bench {

// The sizes of the generated bench database.
struct BenchSizes {
    static constexpr int groups = 100;
    static constexpr int items = 10'000;
    static constexpr int customers = 50'000;
    static constexpr int contactsPerCustomer = 2;  // 100,000 contacts
    static constexpr int orders = 100'000;
    static constexpr int linesPerOrder = 10;       // 1,000,000 order lines
    static constexpr int firstOrderNumber = 1001;
};

// The bench server, from VARDOLIN_BENCH_DB_HOST, VARDOLIN_BENCH_DB_PORT,
// VARDOLIN_BENCH_DB_USER and VARDOLIN_BENCH_DB_PASSWORD (scripts/bench sets
// them); no database selected. Throws when the port is not set.
DbConfig benchServerConfig();

// The bench database "vardolin_bench": made from sql/main.sql and filled with
// generated data the first time (a few minutes), then reused. A marker table
// records a complete generation together with the schema it was made from; a
// database without it, or made from another sql/main.sql, is made again.
// Returns its connection settings.
const DbConfig& benchDatabase();

// A new open connection to the bench database (made first when needed).
std::unique_ptr<Database> connectBench();

} // namespace vardolin::bench
