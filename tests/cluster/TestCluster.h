#pragma once

#include "shell/Database.h"

#include <QString>

#include <memory>

namespace vardolin::test {

// A fresh database with a unique name on the three-node Galera cluster that
// scripts/test starts, made through node 1 (it replicates to the others) and
// dropped again at the end. The nodes are found through
// VARDOLIN_TEST_CLUSTER_PORTS ("port1,port2,port3" on 127.0.0.1); without it
// the test fails.
class TestCluster {
public:
    enum class Schema { Empty, Main };
    static constexpr int Nodes = 3;

    explicit TestCluster(Schema schema = Schema::Main);
    ~TestCluster();
    TestCluster(const TestCluster&) = delete;
    TestCluster& operator=(const TestCluster&) = delete;

    // The database on node 1, 2 or 3.
    DbConfig config(int node) const;
    // A new open connection to the database on `node`.
    std::unique_ptr<Database> connect(int node) const;
    // Runs SQL text as the mariadb client would, on node 1.
    void runSql(const QString& sql) const;

private:
    DbConfig base_;
    int ports_[Nodes] = {};
};

} // namespace vardolin::test
