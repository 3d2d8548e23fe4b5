#pragma once

// Internal to the forecast module: prepared statements of the MariaDB client
// library underneath Qt's MySQL driver, bound straight to values in memory.
// Qt's own binding costs about a microsecond per value (seconds for the 3.65
// million values of a whole forecast table) and one network round trip per
// execution; here values are bound without copies, and a MariaDB server runs
// one statement for many rows of values in a single round trip.

#include <QString>

#include <mysql.h>

namespace vardolin {

class Database;

namespace forecastdetail {

// The client library's connection under Qt's driver, or null when the
// database runs on another driver (callers then use Database::exec).
MYSQL* nativeConnection(Database& db);

class NativeStatement {
public:
    // Prepares the statement; throws DbError with the server's text.
    NativeStatement(MYSQL* connection, const QString& sql);
    ~NativeStatement();
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    // Runs the statement once with one value per placeholder.
    void execute(MYSQL_BIND* binds);

    // Runs the statement for `rows` rows of values bound column by column:
    // each bind's buffer is an array with one value per row, of doubles
    // (MYSQL_TYPE_DOUBLE) or of texts (MYSQL_TYPE_STRING: an array of
    // pointers, with `length` an array of lengths). A MariaDB server takes
    // them in one round trip; any other server row by row.
    void executeRows(MYSQL_BIND* binds, unsigned int parameters, unsigned int rows);

private:
    [[noreturn]] void fail();

    QString sql_;
    MYSQL* connection_;
    MYSQL_STMT* statement_;
};

} // namespace forecastdetail
} // namespace vardolin
