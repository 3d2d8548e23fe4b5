#pragma once

// Floors of database work, sent straight through the MariaDB client library
// under Qt's driver: a SELECT streamed with every row fetched, a statement
// run, a text written as an SQL string literal.
#include "masterdata/NativeStatement.h"

#include <QByteArray>
#include <QString>

#include <mysql.h>

namespace vardolin::bench {

// Runs `sql` and fetches every row of its result as the server sends it,
// calling `row(fields, lengths)` on each; returns the number of rows, or -1
// when the statement fails.
template <typename OnRow>
qsizetype streamRows(MYSQL* connection, const QByteArray& sql, OnRow&& row)
{
    if (mysql_real_query(connection, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        return -1;
    MYSQL_RES* result = mysql_use_result(connection);
    if (!result)
        return -1;
    qsizetype rows = 0;
    while (MYSQL_ROW fields = mysql_fetch_row(result)) {
        row(fields, mysql_fetch_lengths(result));
        ++rows;
    }
    mysql_free_result(result);
    return rows;
}

inline qsizetype streamRows(MYSQL* connection, const QByteArray& sql)
{
    return streamRows(connection, sql, [](MYSQL_ROW, const unsigned long*) {});
}

// Runs a statement that returns no rows; false when it fails.
inline bool runStatement(MYSQL* connection, const QByteArray& sql)
{
    return mysql_real_query(connection, sql.constData(), static_cast<unsigned long>(sql.size())) == 0;
}

// `text` as a quoted SQL string literal for this connection.
inline QByteArray sqlLiteral(MYSQL* connection, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray escaped(utf8.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long length = mysql_real_escape_string(connection, escaped.data(), utf8.constData(),
                                                          static_cast<unsigned long>(utf8.size()));
    escaped.truncate(qsizetype(length));
    return '\'' + escaped + '\'';
}

} // namespace vardolin::bench
