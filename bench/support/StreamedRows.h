#pragma once

// The floors' reads and writes: a statement sent through the MariaDB client
// library on the connection under Qt's driver, a result streamed as the
// server sends it with every row fetched.
#include "masterdata/NativeStatement.h"

#include <QByteArray>
#include <QString>

namespace vardolin::bench {

// Sends `sql` and fetches every row of its result; the rows, or -1 on an
// error.
inline qsizetype streamRows(MYSQL* connection, const QByteArray& sql)
{
    if (!connection || mysql_real_query(connection, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        return -1;
    MYSQL_RES* result = mysql_use_result(connection);
    if (!result)
        return mysql_field_count(connection) == 0 ? 0 : -1;
    qsizetype rows = 0;
    while (mysql_fetch_row(result)) {
        mysql_fetch_lengths(result);
        ++rows;
    }
    mysql_free_result(result);
    return rows;
}

inline qsizetype streamRows(MYSQL* connection, const QString& sql)
{
    return streamRows(connection, sql.toUtf8());
}

// Sends a statement that returns no rows; false on an error.
inline bool runStatement(MYSQL* connection, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    return connection && mysql_real_query(connection, text.constData(), static_cast<unsigned long>(text.size())) == 0;
}

} // namespace vardolin::bench
