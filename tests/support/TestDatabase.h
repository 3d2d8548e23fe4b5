#pragma once

#include "shell/Database.h"
#include "support/MariaDb.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

namespace vardolin::test {

// A fresh database with a unique name on the test server that scripts/test
// starts, dropped again at the end. The server is found through
// VARDOLIN_TEST_DB_HOST, VARDOLIN_TEST_DB_PORT, VARDOLIN_TEST_DB_USER and
// VARDOLIN_TEST_DB_PASSWORD; without them the test fails.
class TestDatabase {
public:
    enum class Schema { Empty, Main, WebShop };

    explicit TestDatabase(Schema schema = Schema::Main);
    // The same on another server (a PrivateServer's config()).
    TestDatabase(const DbConfig& server, Schema schema);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The server's address and the program's user, without a database.
    static DbConfig serverConfig();

    const DbConfig& config() const { return config_; }
    const QString& name() const { return config_.database; }
    // An open connection to the fresh database.
    Database& db() { return *db_; }
    // Another, independent connection to it.
    std::unique_ptr<Database> connect() const;
    // Runs an .sql file (statements ended by ";") against the database.
    void loadSqlFile(const QString& path) const;
    // Runs SQL text as the mariadb client would.
    void runSql(const QString& sql) const;

private:
    DbConfig config_;
    std::unique_ptr<Database> db_;
};

// A test with its own fresh main database.
class DatabaseTest : public ::testing::Test {
protected:
    explicit DatabaseTest(TestDatabase::Schema schema = TestDatabase::Schema::Main)
        : testDb_(schema)
    {
    }
    Database& db() { return testDb_.db(); }
    TestDatabase testDb_;
};

} // namespace vardolin::test
