#pragma once

// Prepared statements of the MariaDB client library underneath Qt's MySQL
// driver, bound straight to values in memory: the forecast's bulk work and the
// long lists' reading. Qt's own binding costs about a microsecond per value
// (seconds for the 3.65 million values of a whole forecast table) and one
// network round trip per execution, and its driver keeps a whole result and
// makes a QVariant of every value before the caller sees the first; here values
// are bound without copies, a MariaDB server runs one statement for many rows
// of values in a single round trip, and rows are read as the server sends them.

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <mysql.h>

namespace vardolin {

class Database;

namespace forecastdetail {

// The client library's connection under Qt's driver, or null when the
// database runs on another driver (callers then use Database::exec).
MYSQL* nativeConnection(Database& db);

// Values bound as a statement's parameters, one per "?" in order: texts,
// whole numbers, doubles, dates and date-times (wall-clock, as Qt's driver
// binds them); a null QVariant is NULL.
class BoundValues {
public:
    explicit BoundValues(const QVariantList& values);
    BoundValues(const BoundValues&) = delete;
    BoundValues& operator=(const BoundValues&) = delete;

    // Null when there are no values.
    MYSQL_BIND* binds() { return binds_.empty() ? nullptr : binds_.data(); }

private:
    struct Value {
        QByteArray text;
        unsigned long length = 0;
        long long integer = 0;
        double number = 0;
        MYSQL_TIME time{};
        my_bool isNull = 0;
    };
    std::vector<Value> values_;
    std::vector<MYSQL_BIND> binds_;
};

// One row of a result read through fetchEachRow, valid until the next row.
// Whole-number columns come as numbers, date and date-time columns as their
// parts, every other column as its bytes.
class ResultRow {
public:
    enum class Kind { Text, Integer, Time };

    Kind kind(int column) const { return at(column).kind; }
    bool isNull(int column) const { return at(column).isNull; }
    // A text column's bytes; nothing for NULL.
    std::optional<std::string_view> text(int column) const
    {
        const Column& c = at(column);
        if (c.isNull)
            return std::nullopt;
        return std::string_view(c.buffer.data(), c.length);
    }
    // A whole-number column's value; 0 for NULL.
    long long integer(int column) const { return at(column).isNull ? 0 : at(column).integer; }
    // A date or date-time column's parts (all 0 for NULL).
    MYSQL_TIME time(int column) const { return at(column).isNull ? MYSQL_TIME{} : at(column).time; }
    int size() const { return static_cast<int>(columns_.size()); }

private:
    friend class NativeStatement;
    struct Column {
        Kind kind = Kind::Text;
        std::string buffer;
        long long integer = 0;
        MYSQL_TIME time{};
        unsigned long length = 0;
        my_bool isNull = 0;
        my_bool error = 0;
    };
    const Column& at(int column) const { return columns_[static_cast<size_t>(column)]; }
    std::vector<Column> columns_;
};

class NativeStatement {
public:
    // Prepares the statement; throws DbError with the server's text, and
    // when the connection has a transaction open (nothing is prepared on the
    // server inside one, see Database::exec).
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

    // As fetchEach, every column read by its kind (texts of any length).
    void fetchEachRow(MYSQL_BIND* binds, const std::function<void(const ResultRow&)>& row);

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
