#pragma once

// The private MariaDB server that the tests and the benchmarks run on: its
// address from the environment, new databases on it, and the mariadb client
// for .sql files. Free of GoogleTest, so that the bench programs link it too.

#include "shell/Database.h"

#include <QByteArray>
#include <QString>

namespace vardolin::test {

// The repository's top folder (for sql/ and data/): VARDOLIN_SOURCE_DIR from
// the environment, else the folder the program was built from.
QString sourceDir();

// The server named by <prefix>_HOST (default 127.0.0.1), <prefix>_PORT,
// <prefix>_USER and <prefix>_PASSWORD (default the program's user), without
// a database. Throws std::runtime_error when the port is not set, with
// `howToRun` saying which script sets it.
DbConfig serverFromEnvironment(const char* prefix, const char* howToRun);

// Creates the empty database `name` on `server` in the program's character
// set and collation.
void createDatabase(Database& server, const QString& name);

// Runs an .sql file (statements ended by ";") through the mariadb client
// against config's database (none when empty). Throws std::runtime_error with
// the client's own error text when the file is missing or the client fails or
// takes longer than `timeoutMs`.
void runSqlFile(const DbConfig& config, const QString& path, int timeoutMs = 120000);

// Runs SQL text through the mariadb client, as runSqlFile does.
void runSqlText(const DbConfig& config, const QByteArray& sql, int timeoutMs = 120000);

} // namespace vardolin::test
