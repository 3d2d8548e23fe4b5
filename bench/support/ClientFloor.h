#pragma once

// Floors of database work, sent straight through the MariaDB client library
// on the connection under a Database (Qt's driver): statements as plain
// text, results streamed as the server sends them with every row fetched,
// texts written as SQL string literals, and a number series of its own in a
// scratch table, so that a floor takes numbers without moving the bench
// database's own series.
#include "masterdata/NativeStatement.h"
#include "shell/Database.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>

#include <mysql.h>

#include <memory>
#include <utility>
#include <thread>
#include <vector>

namespace vardolin::bench {

// Sends `sql` and reads every row of its result as the server sends it,
// handing each to `row(fields, lengths, count)`; the number of rows (0 for a
// statement without a result), or -1 on an error.
template <typename OnRow>
qint64 streamRows(MYSQL* connection, const QByteArray& sql, OnRow&& row)
{
    if (!connection || mysql_real_query(connection, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        return -1;
    MYSQL_RES* result = mysql_use_result(connection);
    if (!result)
        return mysql_field_count(connection) == 0 ? 0 : -1;
    const unsigned int count = mysql_num_fields(result);
    qint64 rows = 0;
    while (MYSQL_ROW fields = mysql_fetch_row(result)) {
        row(fields, mysql_fetch_lengths(result), count);
        ++rows;
    }
    mysql_free_result(result);
    return rows;
}

inline qint64 streamRows(MYSQL* connection, const QByteArray& sql)
{
    return streamRows(connection, sql, [](MYSQL_ROW, const unsigned long*, unsigned int) {});
}

inline qint64 streamRows(MYSQL* connection, const QString& sql)
{
    return streamRows(connection, sql.toUtf8());
}

inline qint64 streamRows(MYSQL* connection, const char* sql)
{
    return streamRows(connection, QByteArray(sql));
}

// `sql` with its one value, a date-time, written in place of its "?" (when
// it has one).
inline QByteArray withDateTimeWrittenIn(QString sql, const QVariantList& values)
{
    const qsizetype mark = sql.indexOf(QLatin1Char('?'));
    if (mark >= 0)
        sql.replace(mark, 1, values.value(0).toDateTime().toString(QStringLiteral("''yyyy-MM-dd hh:mm:ss''")));
    return sql.toUtf8();
}

// Sends one statement and drops any result; false on an error.
inline bool runStatement(MYSQL* connection, const QByteArray& sql)
{
    return streamRows(connection, sql) >= 0;
}

inline bool runStatement(MYSQL* connection, const QString& sql)
{
    return runStatement(connection, sql.toUtf8());
}

inline bool runStatement(MYSQL* connection, const char* sql)
{
    return runStatement(connection, QByteArray(sql));
}

// `text` as an SQL string literal for `connection`.
inline QByteArray sqlLiteral(MYSQL* connection, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray escaped(utf8.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long length = mysql_real_escape_string(connection, escaped.data(), utf8.constData(),
                                                          static_cast<unsigned long>(utf8.size()));
    escaped.truncate(qsizetype(length));
    return '\'' + escaped + '\'';
}

// Ends the open transaction: committed when `ok`, else rolled back; whether
// it was committed.
inline bool endTransaction(MYSQL* connection, bool ok)
{
    if (!ok) {
        runStatement(connection, QByteArrayLiteral("ROLLBACK"));
        return false;
    }
    return mysql_commit(connection) == 0;
}

// Runs `statements` in one transaction, committed; false on an error (then
// rolled back).
inline bool runTransaction(MYSQL* connection, const QList<QByteArray>& statements)
{
    if (!runStatement(connection, QByteArrayLiteral("START TRANSACTION")))
        return false;
    bool ok = true;
    for (const QByteArray& sql : statements) {
        ok = runStatement(connection, sql);
        if (!ok)
            break;
    }
    return endTransaction(connection, ok);
}

// Connections of a floor's own to `config`'s database through the client
// library, logged in once beforehand: a floor that reads on several
// connections side by side, as the action it stands beside does.
class ClientConnections {
public:
    ClientConnections(const DbConfig& config, int count)
    {
        const QByteArray host = config.host.toUtf8();
        const QByteArray user = config.user.toUtf8();
        const QByteArray password = config.password.toUtf8();
        const QByteArray database = config.database.toUtf8();
        for (int i = 0; i < count; ++i) {
            MYSQL* connection = mysql_init(nullptr);
            mysql_options(connection, MYSQL_SET_CHARSET_NAME, "utf8mb4");
            if (!mysql_real_connect(connection, host.constData(), user.constData(), password.constData(),
                                    database.constData(), static_cast<unsigned int>(config.port), nullptr, 0)) {
                error_ = QString::fromUtf8(mysql_error(connection));
                mysql_close(connection);
                continue;
            }
            connections_.push_back(connection);
        }
    }
    ~ClientConnections()
    {
        for (MYSQL* connection : connections_)
            mysql_close(connection);
    }
    ClientConnections(const ClientConnections&) = delete;
    ClientConnections& operator=(const ClientConnections&) = delete;

    // Empty when every connection logged in.
    const QString& error() const { return error_; }
    qsizetype size() const { return qsizetype(connections_.size()); }
    MYSQL* at(qsizetype i) const { return connections_[size_t(i)]; }

    // Streams `sql[i]` on connection i, each in a thread of its own, all
    // at once; the rows read in all, or -1 when one failed.
    qint64 streamSideBySide(const QList<QByteArray>& sql)
    {
        if (sql.size() > size())
            return -1;
        std::vector<qint64> rows(size_t(sql.size()), 0);
        std::vector<std::thread> threads;
        for (qsizetype i = 0; i < sql.size(); ++i)
            threads.emplace_back([&, i] { rows[size_t(i)] = streamRows(at(i), sql[i]); });
        for (std::thread& thread : threads)
            thread.join();
        qint64 all = 0;
        for (qint64 n : rows) {
            if (n < 0)
                return -1;
            all += n;
        }
        return all;
    }

private:
    std::vector<MYSQL*> connections_;
    QString error_;
};

// A table of counters (id, n) in the bench database, named after this
// process and its number in it and filled from `rows` (a SELECT of id and starting value), dropped
// again when it goes. take() is the least a number take can be: one
// counting UPDATE in its own transaction (autocommit), the number read from
// the server's reply.
class ScratchCounters {
public:
    explicit ScratchCounters(Database& db, const QString& rows = QStringLiteral("SELECT 1, 1000"))
        : connection_(forecastdetail::nativeConnection(db)),
          table_(QStringLiteral("floor_counters_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made()))
    {
        if (!connection_)
            return;
        runStatement(connection_, QStringLiteral("DROP TABLE IF EXISTS %1").arg(table_));
        ok_ = runStatement(connection_, QStringLiteral("CREATE TABLE %1 (id BIGINT PRIMARY KEY, n BIGINT NOT NULL) "
                                                  "ENGINE=InnoDB")
                                       .arg(table_))
              && runStatement(connection_, QStringLiteral("INSERT INTO %1 (id, n) %2").arg(table_, rows));
    }
    ~ScratchCounters()
    {
        if (connection_)
            runStatement(connection_, QStringLiteral("DROP TABLE IF EXISTS %1").arg(table_));
    }
    ScratchCounters(const ScratchCounters&) = delete;
    ScratchCounters& operator=(const ScratchCounters&) = delete;

    bool ok() const { return ok_; }
    MYSQL* connection() const { return connection_; }
    const QString& table() const { return table_; }

    // The statement that counts row `id` on by `count` and hands the new
    // value back as LAST_INSERT_ID().
    QByteArray counting(qint64 id = 1, int count = 1) const
    {
        return QStringLiteral("UPDATE %1 SET n = LAST_INSERT_ID(n + %2) WHERE id = %3")
            .arg(table_)
            .arg(count)
            .arg(id)
            .toUtf8();
    }

    // Takes a number of row `id` on `connection` (any connection to the bench
    // database); 0 on an error.
    qint64 take(MYSQL* connection, qint64 id = 1) const
    {
        const QByteArray sql = counting(id);
        if (mysql_real_query(connection, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
            return 0;
        return qint64(mysql_insert_id(connection));
    }

private:
    static int& made()
    {
        static int count = 0;
        return count;
    }

    MYSQL* connection_ = nullptr;
    QString table_;
    bool ok_ = false;
};

// The files an export wrote into `folder`, by name, read back.
inline QList<std::pair<QString, QByteArray>> filesIn(const QString& folder)
{
    QList<std::pair<QString, QByteArray>> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.append({name, file.readAll()});
    }
    return files;
}

// The floor's files: the same bytes written anew into `folder`.
inline void writeFiles(const QString& folder, const QList<std::pair<QString, QByteArray>>& files)
{
    for (const auto& [name, bytes] : files) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
}

} // namespace vardolin::bench
