#pragma once

#include "shell/Database.h"
#include "support/MariaDb.h"

#include <QString>

#include <functional>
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

// The shape of generated bench data: how many of each, and the days the
// deliveries fall on. The defaults are the bench database's.
struct BenchShape {
    int groups = BenchSizes::groups;
    int items = BenchSizes::items;
    int customers = BenchSizes::customers;
    int contactsPerCustomer = BenchSizes::contactsPerCustomer;
    int orders = BenchSizes::orders;
    int linesPerOrder = BenchSizes::linesPerOrder;
    int firstOrderNumber = BenchSizes::firstOrderNumber;
    // Deliveries from daysBack days before today, spread over daysSpread days.
    int daysBack = 730;
    int daysSpread = 910;
    // Above 0: the orders come in day by day in the order of their IDs, each
    // delivered up to bookedAhead days after the day it came in (so that
    // deliveries reach bookedAhead days further); 0: the days in no order.
    int bookedAhead = 0;
    // Above 0: quotes only among the deliveries of the last quoteDays days
    // and later (older ones were invoiced); 0: among all of them.
    int quoteDays = 0;
    // Packages of five items each.
    int packages = 0;
};

// Fills a database made from sql/main.sql with generated data of `shape`:
// groups, items, customers and contacts, orders of every status (one in
// twenty a web order) with their lines and totals, the forecast and the
// number series, by INSERT ... SELECT from the Sequence engine's tables.
void fillBenchData(Database& db, const BenchShape& shape);

// The bench server, from VARDOLIN_BENCH_DB_HOST, VARDOLIN_BENCH_DB_PORT,
// VARDOLIN_BENCH_DB_USER and VARDOLIN_BENCH_DB_PASSWORD (scripts/bench sets
// them); no database selected. Throws when the port is not set.
DbConfig benchServerConfig();

// The database `name` on the bench server, made the first time and reused
// afterwards: created from the .sql file `schema` (a path below the source
// folder) and filled by `fill`. A marker table "bench_generated" (version,
// made) records a complete making together with `version` and the schema file
// it was made from; a database without it, or made by another version or from
// another schema file, is made again. Only one program makes it at a time.
// Returns its connection settings.
DbConfig benchDatabaseMadeOnce(const QString& name, const QString& schema, const QString& version,
                               const std::function<void(Database&)>& fill);

// The bench database "vardolin_bench": made from sql/main.sql and filled with
// generated data the first time (a few minutes), then reused.
const DbConfig& benchDatabase();

// A new open connection to `config`'s database.
std::unique_ptr<Database> connectTo(const DbConfig& config);

// A new open connection to the bench database (made first when needed).
std::unique_ptr<Database> connectBench();

} // namespace vardolin::bench
