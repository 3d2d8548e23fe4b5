/*
 * Runs SQL through the MariaDB client library's own calls on the connection under Qt's driver.
 * nativeConnection finds that connection, and the values travel in BoundValues or in bind arrays
 * that the caller builds. NativeStatement prepares a statement, executes it, streams its rows or
 * runs it for many rows at once. loadDataLocal feeds a LOAD DATA LOCAL statement from a callback,
 * through a handler registered only while that one query runs. Each failure becomes a DbError,
 * taken from the statement or, when the statement holds no error, from the connection; a statement
 * can only be prepared while no transaction is open.
 */
#include "masterdata/NativeStatement.h"

#include "shell/ClientLibrary.h"
#include "shell/Database.h"

#include <QByteArray>
#include <QDateTime>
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
    const ClientLibrary& mariadb = clientLibrary();
    unsigned long capabilities = 0;
    unsigned long extended = 0;
    // If either lookup fails, bulk support counts as absent, so executeRows falls back to one
    // execution per row.
    if (mariadb.mariadb_get_infov(connection, MARIADB_CONNECTION_SERVER_CAPABILITIES, &capabilities)
        || mariadb.mariadb_get_infov(connection, MARIADB_CONNECTION_EXTENDED_SERVER_CAPABILITIES, &extended))
        return false;
    // CLIENT_MYSQL among the server's capabilities marks a MySQL server. The bulk flag is a 64-bit
    // constant whose upper half is the extended capability word, hence the shift by 32 before
    // testing that word.
    return !(capabilities & CLIENT_MYSQL) && (extended & (MARIADB_CLIENT_STMT_BULK_OPERATIONS >> 32));
}

// The client library's last word on this connection: whether the server
// had a transaction open when it last answered.
bool inTransaction(MYSQL* connection)
{
    const ClientLibrary& mariadb = clientLibrary();
    unsigned int status = 0;
    // A null connection, or a status the library cannot give, counts as no open transaction.
    return connection && !mariadb.mariadb_get_infov(connection, MARIADB_CONNECTION_SERVER_STATUS, &status)
        && (status & SERVER_STATUS_IN_TRANS);
}

// The error in the same Danish words as every other statement's, so that a
// lost connection or a full disk reads the same whichever road the
// statement took.
[[noreturn]] void throwError(MYSQL* connection, int code, const QString& text, const QString& sql)
{
    // Whether a transaction was open goes to databaseErrorMessage together with the code and text;
    // the raw text, code and SQL also travel in the DbError.
    throw DbError(DbError::Kind::Statement, databaseErrorMessage(code, text, inTransaction(connection)), text,
                  code, sql);
}

[[noreturn]] void failOn(MYSQL* connection, const QString& sql)
{
    const ClientLibrary& mariadb = clientLibrary();
    // Reads the connection's own error. This serves when no statement exists yet, or when the
    // statement holds no error of its own.
    throwError(connection, static_cast<int>(mariadb.mysql_errno(connection)),
               QString::fromUtf8(mariadb.mysql_error(connection)), sql);
}

// The file of a LOAD DATA LOCAL statement, made part by part as the client
// library reads it.
struct InfileSource {
    // produce points at the caller's function, which outlives the query. buffer is the current
    // part and sent counts how much of it the library already has. more turns false once produce
    // says nothing follows, and failure keeps an exception thrown by produce.
    const std::function<bool(std::string&)>* produce = nullptr;
    std::string buffer;
    size_t sent = 0;
    bool more = true;
    std::exception_ptr failure;
};

// The library hands back the pointer given to mysql_set_local_infile_handler, and it becomes the
// state of the later calls; the file name is ignored because the file is made in memory.
int infileInit(void** state, const char*, void* source)
{
    *state = source;
    return 0;
}

int infileRead(void* state, char* out, unsigned int length)
{
    auto* source = static_cast<InfileSource*>(state);
    try {
        // Refills only once every byte of the current part is sent. The loop repeats because
        // produce may append nothing yet still report more. It stops with an empty buffer once
        // produce returns false, so the read below returns 0, which ends the file.
        while (source->sent == source->buffer.size() && source->more) {
            source->buffer.clear();
            source->sent = 0;
            source->more = (*source->produce)(source->buffer);
        }
    } catch (...) {
        // Nothing may unwind through the client library: the exception waits
        // until the statement has returned.
        source->failure = std::current_exception();
        // Returning -1 makes the library fail the query and ask infileError for its message.
        return -1;
    }
    // At most length bytes go out per call and the rest waits for the next call: a part of 10000
    // bytes read with length 4096 goes out as 4096, 4096 and 1808.
    const size_t count = std::min<size_t>(length, source->buffer.size() - source->sent);
    std::memcpy(out, source->buffer.data() + source->sent, count);
    source->sent += count;
    return static_cast<int>(count);
}

void infileEnd(void*) {}

int infileError(void*, char* message, unsigned int length)
{
    const char text[] = "Indlæsningen blev afbrudt";
    // strncpy leaves no terminator when the text fills length, so the last byte is forced to one;
    // with length 0 nothing is written.
    std::strncpy(message, text, length);
    if (length > 0)
        message[length - 1] = '\0';
    return CR_UNKNOWN_ERROR;
}

} // namespace

bool localInfileAllowed(MYSQL* connection)
{
    const QString sql = QStringLiteral("SELECT @@local_infile");
    const ClientLibrary& mariadb = checkedClientLibrary(sql);
    unsigned long capabilities = 0;
    // Without the client capability no local file can be sent, so the server is not asked.
    if (mariadb.mariadb_get_infov(connection, MARIADB_CONNECTION_CLIENT_CAPABILITIES, &capabilities)
        || !(capabilities & CLIENT_LOCAL_FILES))
        return false;
    if (mariadb.mysql_query(connection, "SELECT @@local_infile"))
        failOn(connection, sql);
    MYSQL_RES* result = mariadb.mysql_store_result(connection);
    if (!result)
        failOn(connection, sql);
    const MYSQL_ROW row = mariadb.mysql_fetch_row(result);
    // Only the text "1" counts as on; NULL, a missing row or any other value counts as off.
    const bool on = row && row[0] && std::strcmp(row[0], "1") == 0;
    mariadb.mysql_free_result(result);
    return on;
}

LoadedRows loadDataLocal(MYSQL* connection, const QString& sql,
                         const std::function<bool(std::string&)>& produce)
{
    const ClientLibrary& mariadb = checkedClientLibrary(sql);
    InfileSource source;
    source.produce = &produce;
    // Each read of the file calls back with &source, which lives in this frame.
    mariadb.mysql_set_local_infile_handler(connection, infileInit, infileRead, infileEnd, infileError, &source);
    const QByteArray utf8 = sql.toUtf8();
    const int failed = mariadb.mysql_real_query(connection, utf8.constData(), static_cast<unsigned long>(utf8.size()));
    // The handler points at this frame: no later statement may find it.
    mariadb.mysql_set_local_infile_default(connection);
    // A failure of produce is rethrown ahead of the server's error, because the query then failed
    // only when the read returned -1.
    if (source.failure)
        std::rethrow_exception(source.failure);
    if (failed)
        failOn(connection, sql);
    LoadedRows loaded{mariadb.mysql_affected_rows(connection), mariadb.mysql_warning_count(connection), {}};
    // Only the first warning is fetched. SHOW WARNINGS gives Level, Code and Message, so its text
    // is the third column. If this query fails, firstWarning stays empty and the counts are still
    // returned.
    if (loaded.warnings > 0 && !mariadb.mysql_query(connection, "SHOW WARNINGS LIMIT 1")) {
        if (MYSQL_RES* result = mariadb.mysql_store_result(connection)) {
            const MYSQL_ROW row = mariadb.mysql_fetch_row(result);
            if (row && mariadb.mysql_num_fields(result) >= 3 && row[2])
                loaded.firstWarning = QString::fromUtf8(row[2]);
            mariadb.mysql_free_result(result);
        }
    }
    return loaded;
}

MYSQL* nativeConnection(Database& db)
{
    const QSqlDriver* driver = db.handle().driver();
    if (!driver)
        return nullptr;
    // Qt's MySQL driver hands over its connection as a QVariant holding a MYSQL pointer, whose
    // type name reads "MYSQL*" or "st_mysql*". Any other name, or no valid value, means a
    // different driver.
    const QVariant handle = driver->handle();
    const char* type = handle.typeName();
    if (!handle.isValid() || !type
        || (qstrcmp(type, "MYSQL*") != 0 && qstrcmp(type, "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL* const*>(handle.constData());
}

// values_ and binds_ are sized once here and never resized, so the pointers each bind keeps into
// its Value stay valid for the object's life. The vector also starts every MYSQL_BIND zeroed.
BoundValues::BoundValues(const QVariantList& values)
    : values_(static_cast<size_t>(values.size()))
    , binds_(static_cast<size_t>(values.size()))
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        Value& v = values_[static_cast<size_t>(i)];
        MYSQL_BIND& bind = binds_[static_cast<size_t>(i)];
        // Every bind points at its own null flag, whether or not its value is null.
        bind.is_null = &v.isNull;
        if (value.isNull()) {
            v.isNull = 1;
            bind.buffer_type = MYSQL_TYPE_NULL;
            continue;
        }
        const auto time = [&](const QDate& date, const QTime& clock, enum_mysql_timestamp_type type) {
            v.time.year = static_cast<unsigned int>(date.year());
            v.time.month = static_cast<unsigned int>(date.month());
            v.time.day = static_cast<unsigned int>(date.day());
            v.time.hour = static_cast<unsigned int>(clock.hour());
            v.time.minute = static_cast<unsigned int>(clock.minute());
            v.time.second = static_cast<unsigned int>(clock.second());
            // Milliseconds become the microseconds the library expects: 12:30:05.250 gives second
            // 5 and second_part 250000.
            v.time.second_part = static_cast<unsigned long>(clock.msec()) * 1000;
            v.time.time_type = type;
            bind.buffer = &v.time;
            bind.buffer_length = sizeof v.time;
        };
        switch (value.typeId()) {
        case QMetaType::QDateTime: {
            const QDateTime dateTime = value.toDateTime();
            bind.buffer_type = MYSQL_TYPE_DATETIME;
            time(dateTime.date(), dateTime.time(), MYSQL_TIMESTAMP_DATETIME);
            break;
        }
        case QMetaType::QDate:
            bind.buffer_type = MYSQL_TYPE_DATE;
            // A date is sent with its clock at midnight.
            time(value.toDate(), QTime(0, 0), MYSQL_TIMESTAMP_DATE);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        // Bool is sent as the whole number 1 or 0.
        case QMetaType::Bool:
            v.integer = value.toLongLong();
            bind.buffer_type = MYSQL_TYPE_LONGLONG;
            bind.buffer = &v.integer;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            v.number = value.toDouble();
            bind.buffer_type = MYSQL_TYPE_DOUBLE;
            bind.buffer = &v.number;
            break;
        default:
            // Any other type goes through QVariant::toString and is sent as UTF-8 bytes, which
            // v.text keeps alive; an empty text is sent with length 0.
            v.text = value.toString().toUtf8();
            v.length = static_cast<unsigned long>(v.text.size());
            bind.buffer_type = MYSQL_TYPE_STRING;
            bind.buffer = v.text.data();
            bind.buffer_length = v.length;
            bind.length = &v.length;
            break;
        }
    }
}

NativeStatement::NativeStatement(MYSQL* connection, const QString& sql)
    : sql_(sql)
    , connection_(connection)
    , statement_(checkedClientLibrary(sql).mysql_stmt_init(connection))
{
    const ClientLibrary& mariadb = clientLibrary();
    // A failed init leaves no statement to ask, so the connection's error is reported.
    if (!statement_)
        failOn(connection, sql_);
    // Inside a transaction nothing goes through the server's prepare step
    // (see Database::exec): a cluster node may abort the transaction there
    // without telling.
    if (inTransaction(connection)) {
        // A constructor that throws never gets its destructor run, so the statement is closed here
        // before the throw.
        mariadb.mysql_stmt_close(statement_);
        const QString text = QStringLiteral("en forberedt sætning kan ikke bruges i en transaktion");
        throw DbError(DbError::Kind::Statement, QStringLiteral("Databasefejl: %1").arg(text), text, 0, sql_);
    }
    const QByteArray utf8 = sql.toUtf8();
    if (mariadb.mysql_stmt_prepare(statement_, utf8.constData(), static_cast<unsigned long>(utf8.size())))
        fail();
}

NativeStatement::~NativeStatement()
{
    clientLibrary().mysql_stmt_close(statement_);
}

void NativeStatement::execute(MYSQL_BIND* binds)
{
    const ClientLibrary& mariadb = clientLibrary();
    // Parameters are bound again on each call, so one prepared statement can run with new values
    // each time.
    if (mariadb.mysql_stmt_bind_param(statement_, binds) || mariadb.mysql_stmt_execute(statement_))
        fail();
}

void NativeStatement::fetchEach(MYSQL_BIND* binds, MYSQL_BIND* results,
                                const std::function<void()>& row)
{
    const ClientLibrary& mariadb = clientLibrary();
    // binds may be null for a statement without placeholders. mysql_stmt_store_result is never
    // called, so each fetch takes the next row straight from the connection.
    if ((binds && mariadb.mysql_stmt_bind_param(statement_, binds)) || mariadb.mysql_stmt_execute(statement_)
        || mariadb.mysql_stmt_bind_result(statement_, results))
        fail();
    // Whatever ends the reading, the rows not read are taken off the
    // connection, so that its next statement finds it ready.
    struct FreeResult {
        MYSQL_STMT* statement;
        ~FreeResult() { clientLibrary().mysql_stmt_free_result(statement); }
    } freeResult{statement_};
    for (;;) {
        const int fetched = mariadb.mysql_stmt_fetch(statement_);
        if (fetched == MYSQL_NO_DATA)
            return;
        // Unlike fetchEachRow, a value that does not fit its caller-given buffer fails the whole
        // read.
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

void NativeStatement::fetchEachRow(MYSQL_BIND* binds, const std::function<void(const ResultRow&)>& row)
{
    const ClientLibrary& mariadb = clientLibrary();
    if ((binds && mariadb.mysql_stmt_bind_param(statement_, binds)) || mariadb.mysql_stmt_execute(statement_))
        fail();
    struct FreeResult {
        MYSQL_STMT* statement;
        ~FreeResult() { clientLibrary().mysql_stmt_free_result(statement); }
    } freeResult{statement_};
    // Numbers and dates are taken as the server sends them; each text
    // column's buffer holds its longest value as the server declares it (a
    // longer one is read again whole, and its buffer grows).
    ResultRow result;
    std::vector<MYSQL_BIND> binding(mariadb.mysql_stmt_field_count(statement_));
    result.columns_.resize(binding.size());
    if (MYSQL_RES* metadata = mariadb.mysql_stmt_result_metadata(statement_)) {
        for (unsigned int i = 0; i < binding.size(); ++i) {
            const MYSQL_FIELD* field = mariadb.mysql_fetch_field_direct(metadata, i);
            ResultRow::Column& column = result.columns_[i];
            switch (field->type) {
            case MYSQL_TYPE_TINY:
            case MYSQL_TYPE_SHORT:
            case MYSQL_TYPE_INT24:
            case MYSQL_TYPE_LONG:
            case MYSQL_TYPE_LONGLONG:
                // An unsigned BIGINT can exceed long long, so it is read as text. Every other
                // whole-number type fits the signed 64-bit integer.
                column.kind = (field->flags & UNSIGNED_FLAG) && field->type == MYSQL_TYPE_LONGLONG
                                  ? ResultRow::Kind::Text
                                  : ResultRow::Kind::Integer;
                break;
            case MYSQL_TYPE_DATE:
            case MYSQL_TYPE_NEWDATE:
            case MYSQL_TYPE_DATETIME:
            case MYSQL_TYPE_TIMESTAMP:
                column.kind = ResultRow::Kind::Time;
                break;
            default:
                break;
            }
            if (column.kind == ResultRow::Kind::Text)
                column.buffer.resize(std::clamp<unsigned long>(field->length, 32, 4096) + 1);
        }
        mariadb.mysql_free_result(metadata);
    }
    const auto bindColumn = [&](unsigned int i) {
        ResultRow::Column& column = result.columns_[i];
        MYSQL_BIND& bind = binding[i];
        // The bind is rebuilt whole on each call, so a grown buffer's new address and size replace
        // the old ones.
        bind = MYSQL_BIND{};
        bind.is_null = &column.isNull;
        bind.error = &column.error;
        switch (column.kind) {
        case ResultRow::Kind::Integer:
            bind.buffer_type = MYSQL_TYPE_LONGLONG;
            bind.buffer = &column.integer;
            break;
        case ResultRow::Kind::Time:
            bind.buffer_type = MYSQL_TYPE_DATETIME;
            bind.buffer = &column.time;
            bind.buffer_length = sizeof column.time;
            break;
        case ResultRow::Kind::Text:
            bind.buffer_type = MYSQL_TYPE_STRING;
            bind.buffer = column.buffer.data();
            bind.buffer_length = static_cast<unsigned long>(column.buffer.size());
            bind.length = &column.length;
            break;
        }
    };
    for (unsigned int i = 0; i < binding.size(); ++i)
        bindColumn(i);
    if (mariadb.mysql_stmt_bind_result(statement_, binding.data()))
        fail();
    for (;;) {
        const int fetched = mariadb.mysql_stmt_fetch(statement_);
        if (fetched == MYSQL_NO_DATA)
            return;
        // Truncation is allowed here, because the loop below reads any cut text again.
        if (fetched != 0 && fetched != MYSQL_DATA_TRUNCATED)
            fail();
        bool grown = false;
        for (unsigned int i = 0; i < binding.size(); ++i) {
            ResultRow::Column& column = result.columns_[i];
            // length holds the value's full length even when it was cut, and a value that fills
            // the whole buffer is also read again. Example: a 50-byte text in a 33-byte buffer
            // grows the buffer to 51 bytes, and column i is fetched again from offset 0.
            if (column.kind != ResultRow::Kind::Text || column.isNull || column.length < column.buffer.size())
                continue;
            column.buffer.resize(column.length + 1);
            bindColumn(i);
            if (mariadb.mysql_stmt_fetch_column(statement_, &binding[i], i, 0))
                fail();
            grown = true;
        }
        // The library reads into the buffers given at bind time, so after any growth the whole set
        // is bound again for later rows. Buffers only grow and are kept from row to row.
        if (grown && mariadb.mysql_stmt_bind_result(statement_, binding.data()))
            fail();
        // The same ResultRow is reused for every row, which is why a row is valid only until the
        // next.
        row(result);
    }
}

void NativeStatement::executeRows(MYSQL_BIND* binds, unsigned int parameters, unsigned int rows)
{
    // Zero rows run nothing, not even the lookup of the server's capabilities.
    if (rows == 0)
        return;
    if (bulkSupported(connection_)) {
        // STMT_ATTR_ARRAY_SIZE tells the library that each bind's buffer holds rows values, all
        // sent in a single execution.
        if (clientLibrary().mysql_stmt_attr_set(statement_, STMT_ATTR_ARRAY_SIZE, &rows))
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
                // For texts, buffer is an array of pointers and length an array of lengths, and
                // row r takes the r-th of each.
                row[p].buffer = static_cast<char**>(column.buffer)[r];
                row[p].buffer_length = column.length[r];
                row[p].length = &column.length[r];
            } else {
                // Any other column is taken as an array of doubles: row 2 points at the third
                // double.
                row[p].buffer = static_cast<double*>(column.buffer) + r;
            }
        }
        execute(row.data());
    }
}

void NativeStatement::fail()
{
    const ClientLibrary& mariadb = clientLibrary();
    // An error of the connection (lost while the statement ran) may be kept
    // by the connection only.
    if (mariadb.mysql_stmt_errno(statement_) == 0 || !*mariadb.mysql_stmt_error(statement_))
        failOn(connection_, sql_);
    // Reached only when the statement holds both an error code and a text.
    throwError(connection_, static_cast<int>(mariadb.mysql_stmt_errno(statement_)),
               QString::fromUtf8(mariadb.mysql_stmt_error(statement_)), sql_);
}

} // namespace vardolin::forecastdetail
