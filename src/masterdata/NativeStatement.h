#pragma once

// Internal to the forecast module: prepared statements of the MariaDB client
// library underneath Qt's MySQL driver, bound straight to values in memory.
// Qt's own binding costs about a microsecond per value (seconds for the 3.65
// million values of a whole forecast table) and one network round trip per
// execution; here values are bound without copies, and a MariaDB server runs
// one statement for many rows of values in a single round trip.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <string>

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

    // Runs the statement once (`binds`: one value per placeholder) and reads
    // its rows one at a time into `results`, calling `row` for each as the
    // server sends it: the server keeps producing while the caller works, and
    // no row is kept beyond its call. A value longer than its result buffer
    // fails the statement.
    void fetchEach(MYSQL_BIND* binds, MYSQL_BIND* results, const std::function<void()>& row);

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

// Whether LOAD DATA LOCAL INFILE works on this connection: the client library
// announced local files when it connected and the server's local_infile is on.
bool localInfileAllowed(MYSQL* connection);

struct LoadedRows {
    quint64 rows = 0;           // rows the server wrote
    unsigned int warnings = 0;  // warnings it gave while reading them
    QString firstWarning;       // the server's text of the first one
};

// Runs a LOAD DATA LOCAL INFILE statement (`sql` starts with "LOAD DATA
// LOCAL") whose file is made in memory while the client library sends it:
// `produce` appends the next part of the file to `buffer` (which it finds
// empty) and returns false once nothing follows. Nothing is written to disk.
//
// Without REPLACE (or IGNORE) the server treats the statement as IGNORE,
// since it cannot stop the client half-way: a refused row becomes a warning
// and is skipped. With REPLACE a refused row fails the statement, as an
// INSERT would. A failure may leave the rows read before it written, so run
// the statement inside a transaction that the failure rolls back.
//
// An exception thrown by `produce` ends the file where it stands and is
// thrown again here once the server has answered. Throws DbError with the
// server's text when the statement fails.
LoadedRows loadDataLocal(MYSQL* connection, const QString& sql,
                         const std::function<bool(std::string& buffer)>& produce);

} // namespace forecastdetail
} // namespace vardolin
