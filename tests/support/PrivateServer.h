#pragma once

#include "shell/Database.h"

#include <QString>
#include <QTemporaryDir>

namespace vardolin::test {

// A MariaDB server of the test's own (scripts/db, in a folder of its own, on
// a free port of 127.0.0.1), for what the shared test server must not be
// put through: stopped and started again. Started with the program's user
// and no databases; stopped and removed at the end.
class PrivateServer {
public:
    // Throws std::runtime_error with the script's output when it cannot start.
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // The server's address and the program's user, without a database.
    const DbConfig& config() const { return config_; }

    // A clean shutdown: every connection ends, and the server answers no
    // more until start().
    void stop();
    void start();

private:
    void run(const QStringList& arguments);

    QTemporaryDir dir_;
    DbConfig config_;
};

} // namespace vardolin::test
