#include "masterdata/NativeStatement.h"

#include "shell/Database.h"

#include <QByteArray>
#include <QSqlDriver>
#include <QVariant>

#include <errmsg.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace vardolin::forecastdetail {

namespace {

// A MariaDB server runs one prepared statement for many rows of values
// (bulk execution); MySQL servers do not.
bool bulkSupported(MYSQL* connection)
{
    unsigned long capabilities = 0;
    unsigned long extended = 0;
    if (mariadb_get_infov(connection, MARIADB_CONNECTION_SERVER_CAPABILITIES, &capabilities)
        || mariadb_get_infov(connection, MARIADB_CONNECTION_EXTENDED_SERVER_CAPABILITIES, &extended))
        return false;
    return !(capabilities & CLIENT_MYSQL) && (extended & (MARIADB_CLIENT_STMT_BULK_OPERATIONS >> 32));
}

// The client library's last word on this connection: whether the server
// had a transaction open when it last answered.
bool inTransaction(MYSQL* connection)
{
    unsigned int status = 0;
    return connection && !mariadb_get_infov(connection, MARIADB_CONNECTION_SERVER_STATUS, &status)
        && (status & SERVER_STATUS_IN_TRANS);
}

// The error in the same Danish words as every other statement's, so that a
// lost connection or a full disk reads the same whichever road the
// statement took.
[[noreturn]] void throwError(MYSQL* connection, int code, const QString& text, const QString& sql)
{
    throw DbError(DbError::Kind::Statement, databaseErrorMessage(code, text, inTransaction(connection)), text,
                  code, sql);
}

[[noreturn]] void failOn(MYSQL* connection, const QString& sql)
{
    throwError(connection, static_cast<int>(mysql_errno(connection)),
               QString::fromUtf8(mysql_error(connection)), sql);
}

// The file of a LOAD DATA LOCAL statement, made part by part as the client
// library reads it.
struct InfileSource {
    const std::function<bool(std::string&)>* produce = nullptr;
    std::string buffer;
    size_t sent = 0;
    bool more = true;
    std::exception_ptr failure;
};

int infileInit(void** state, const char*, void* source)
{
    *state = source;
    return 0;
}

int infileRead(void* state, char* out, unsigned int length)
{
    auto* source = static_cast<InfileSource*>(state);
    try {
        while (source->sent == source->buffer.size() && source->more) {
            source->buffer.clear();
            source->sent = 0;
            source->more = (*source->produce)(source->buffer);
        }
    } catch (...) {
        // Nothing may unwind through the client library: the exception waits
        // until the statement has returned.
        source->failure = std::current_exception();
        return -1;
    }
    const size_t count = std::min<size_t>(length, source->buffer.size() - source->sent);
    std::memcpy(out, source->buffer.data() + source->sent, count);
    source->sent += count;
    return static_cast<int>(count);
}

void infileEnd(void*) {}

int infileError(void*, char* message, unsigned int length)
{
    const char text[] = "Indlæsningen blev afbrudt";
    std::strncpy(message, text, length);
    if (length > 0)
        message[length - 1] = '\0';
    return CR_UNKNOWN_ERROR;
}

} // namespace

bool localInfileAllowed(MYSQL* connection)
{
    unsigned long capabilities = 0;
    if (mariadb_get_infov(connection, MARIADB_CONNECTION_CLIENT_CAPABILITIES, &capabilities)
        || !(capabilities & CLIENT_LOCAL_FILES))
        return false;
    const QString sql = QStringLiteral("SELECT @@local_infile");
    if (mysql_query(connection, "SELECT @@local_infile"))
        failOn(connection, sql);
    MYSQL_RES* result = mysql_store_result(connection);
    if (!result)
        failOn(connection, sql);
    const MYSQL_ROW row = mysql_fetch_row(result);
    const bool on = row && row[0] && std::strcmp(row[0], "1") == 0;
    mysql_free_result(result);
    return on;
}

LoadedRows loadDataLocal(MYSQL* connection, const QString& sql,
                         const std::function<bool(std::string&)>& produce)
{
    InfileSource source;
    source.produce = &produce;
    mysql_set_local_infile_handler(connection, infileInit, infileRead, infileEnd, infileError,
                                   &source);
    const QByteArray utf8 = sql.toUtf8();
    const int failed = mysql_real_query(connection, utf8.constData(),
                                        static_cast<unsigned long>(utf8.size()));
    // The handler points at this frame: no later statement may find it.
    mysql_set_local_infile_default(connection);
    if (source.failure)
        std::rethrow_exception(source.failure);
    if (failed)
        failOn(connection, sql);
    LoadedRows loaded{mysql_affected_rows(connection), mysql_warning_count(connection), {}};
    if (loaded.warnings > 0 && !mysql_query(connection, "SHOW WARNINGS LIMIT 1")) {
        if (MYSQL_RES* result = mysql_store_result(connection)) {
            const MYSQL_ROW row = mysql_fetch_row(result);
            if (row && mysql_num_fields(result) >= 3 && row[2])
                loaded.firstWarning = QString::fromUtf8(row[2]);
            mysql_free_result(result);
        }
    }
    return loaded;
}

MYSQL* nativeConnection(Database& db)
{
    const QSqlDriver* driver = db.handle().driver();
    if (!driver)
        return nullptr;
    const QVariant handle = driver->handle();
    const char* type = handle.typeName();
    if (!handle.isValid() || !type
        || (qstrcmp(type, "MYSQL*") != 0 && qstrcmp(type, "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL* const*>(handle.constData());
}

NativeStatement::NativeStatement(MYSQL* connection, const QString& sql)
    : sql_(sql)
    , connection_(connection)
    , statement_(mysql_stmt_init(connection))
{
    if (!statement_)
        failOn(connection, sql_);
    const QByteArray utf8 = sql.toUtf8();
    if (mysql_stmt_prepare(statement_, utf8.constData(), static_cast<unsigned long>(utf8.size())))
        fail();
}

NativeStatement::~NativeStatement()
{
    mysql_stmt_close(statement_);
}

void NativeStatement::execute(MYSQL_BIND* binds)
{
    if (mysql_stmt_bind_param(statement_, binds) || mysql_stmt_execute(statement_))
        fail();
}

void NativeStatement::fetchEach(MYSQL_BIND* binds, MYSQL_BIND* results,
                                const std::function<void()>& row)
{
    if ((binds && mysql_stmt_bind_param(statement_, binds)) || mysql_stmt_execute(statement_)
        || mysql_stmt_bind_result(statement_, results))
        fail();
    // Whatever ends the reading, the rows not read are taken off the
    // connection, so that its next statement finds it ready.
    struct FreeResult {
        MYSQL_STMT* statement;
        ~FreeResult() { mysql_stmt_free_result(statement); }
    } freeResult{statement_};
    for (;;) {
        const int fetched = mysql_stmt_fetch(statement_);
        if (fetched == MYSQL_NO_DATA)
            return;
        if (fetched == MYSQL_DATA_TRUNCATED) {
            const QString text = QStringLiteral("en værdi er længere end forventet");
            throw DbError(DbError::Kind::Statement, QStringLiteral("Databasefejl: %1").arg(text),
                          text, 0, sql_);
        }
        if (fetched != 0)
            fail();
        row();
    }
}

void NativeStatement::executeRows(MYSQL_BIND* binds, unsigned int parameters, unsigned int rows)
{
    if (rows == 0)
        return;
    if (bulkSupported(connection_)) {
        if (mysql_stmt_attr_set(statement_, STMT_ATTR_ARRAY_SIZE, &rows))
            fail();
        execute(binds);
        return;
    }
    // Another server: one execution per row, each bound to its row's values.
    std::vector<MYSQL_BIND> row(binds, binds + parameters);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned int p = 0; p < parameters; ++p) {
            const MYSQL_BIND& column = binds[p];
            if (column.buffer_type == MYSQL_TYPE_STRING) {
                row[p].buffer = static_cast<char**>(column.buffer)[r];
                row[p].buffer_length = column.length[r];
                row[p].length = &column.length[r];
            } else {
                row[p].buffer = static_cast<double*>(column.buffer) + r;
            }
        }
        execute(row.data());
    }
}

void NativeStatement::fail()
{
    // An error of the connection (lost while the statement ran) may be kept
    // by the connection only.
    if (mysql_stmt_errno(statement_) == 0 || !*mysql_stmt_error(statement_))
        failOn(connection_, sql_);
    throwError(connection_, static_cast<int>(mysql_stmt_errno(statement_)),
               QString::fromUtf8(mysql_stmt_error(statement_)), sql_);
}

} // namespace vardolin::forecastdetail
