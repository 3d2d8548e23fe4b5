#include "masterdata/NativeStatement.h"

#include "shell/Database.h"

#include <QByteArray>
#include <QSqlDriver>
#include <QVariant>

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

} // namespace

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
    if (!statement_) {
        const QString text = QString::fromUtf8(mysql_error(connection));
        throw DbError(DbError::Kind::Statement, QStringLiteral("Databasefejl: %1").arg(text), text,
                      static_cast<int>(mysql_errno(connection)), sql_);
    }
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
    const QString text = QString::fromUtf8(mysql_stmt_error(statement_));
    throw DbError(DbError::Kind::Statement, QStringLiteral("Databasefejl: %1").arg(text), text,
                  static_cast<int>(mysql_stmt_errno(statement_)), sql_);
}

} // namespace vardolin::forecastdetail
