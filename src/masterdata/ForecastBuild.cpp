#include "masterdata/ForecastBuild.h"

#include "masterdata/Forecast.h"
#include "masterdata/ForecastLines.h"
#include "masterdata/NativeStatement.h"
#include "shell/Database.h"
#include "shell/Lease.h"
#include "shell/Prompter.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vardolin {

namespace {

using forecastdetail::nativeConnection;

// Rows per INSERT statement where the rows cannot be streamed: about half a
// megabyte of text, well below the server's packet limit.
constexpr int RowsPerInsert = 150;

// How often a build reports its progress while it writes, in rows.
constexpr int RowsPerProgress = 150;

// How much of the streamed file is made at a time.
constexpr size_t StreamChunkBytes = 256 * 1024;

// How long a build on a busy cluster that has no one to tell why it waits
// goes on trying to get its locks.
constexpr qint64 ClusterBuildPatienceMs = 60000;

// How long a starting workstation waits for another one that is building.
constexpr int FirstBuildLockSeconds = 300;

struct ItemRow {
    QVariant number;
    double stock = 0;
};

// "ID, vnr, a1, ..., a365"
QString rowColumns()
{
    QStringList columns{QStringLiteral("ID"), QStringLiteral("vnr")};
    for (int day = 1; day <= ForecastDays; ++day)
        columns << forecastDayColumn(day);
    return columns.join(QStringLiteral(", "));
}

QString insertStatement(int rows)
{
    const QString row = QStringLiteral("(") + QStringList(ForecastDays + 2, QStringLiteral("?"))
                                                  .join(QStringLiteral(", "))
                        + QStringLiteral(")");
    return QStringLiteral("INSERT INTO forcast (%1) VALUES %2")
        .arg(rowColumns(), QStringList(rows, row).join(QStringLiteral(", ")));
}

// Tab-separated lines, backslash escapes, NULL as \N. REPLACE keeps the
// server from skipping a row it refuses, as a plain LOCAL load would (the
// table holds no row with these IDs once the old rows are deleted).
QString loadStatement()
{
    return QStringLiteral("LOAD DATA LOCAL INFILE 'forcast' REPLACE INTO TABLE forcast "
                          "CHARACTER SET utf8mb4 "
                          "FIELDS TERMINATED BY '\\t' ESCAPED BY '\\\\' "
                          "LINES TERMINATED BY '\\n' (%1)")
        .arg(rowColumns());
}

// An item number as a field of the streamed file.
void appendTextField(std::string& out, const QVariant& value)
{
    if (value.isNull()) {
        out += "\\N";
        return;
    }
    for (const char c : value.toString().toUtf8()) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out += c;
        }
    }
}

// The shortest text that reads back as exactly the same double.
void appendNumber(std::string& out, double value)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    out.append(text, end);
}

// Streams the rows with LOAD DATA LOCAL INFILE, made in memory as the client
// library sends them; IDs 1, 2, 3 ... in item order.
void streamRows(MYSQL* connection, const std::vector<ItemRow>& items,
                const std::vector<double>& days, const ForecastProgress& progress)
{
    const int total = static_cast<int>(items.size());
    int next = 0;
    const auto produce = [&](std::string& buffer) {
        while (next < total && buffer.size() < StreamChunkBytes) {
            appendNumber(buffer, next + 1);
            buffer += '\t';
            appendTextField(buffer, items[next].number);
            const double* row = days.data() + static_cast<size_t>(next) * ForecastDays;
            for (int day = 0; day < ForecastDays; ++day) {
                buffer += '\t';
                appendNumber(buffer, row[day]);
            }
            buffer += '\n';
            ++next;
            // The rows handed over so far; the last report follows the
            // server's answer.
            if (next % RowsPerProgress == 0 && next < total) {
                if (progress)
                    progress(next, total);
                break;
            }
        }
        return next < total;
    };
    const QString sql = loadStatement();
    const forecastdetail::LoadedRows loaded = forecastdetail::loadDataLocal(connection, sql, produce);
    if (loaded.rows != static_cast<quint64>(total) || loaded.warnings != 0) {
        QString text = QStringLiteral("%1 af %2 rækker skrevet i forcast")
                           .arg(loaded.rows)
                           .arg(total);
        if (!loaded.firstWarning.isEmpty())
            text += QStringLiteral(": ") + loaded.firstWarning;
        throw DbError(DbError::Kind::Statement, QStringLiteral("Databasefejl: %1").arg(text), text,
                      0, sql);
    }
    if (progress)
        progress(total, total);
}

// Writes the rows with multi-row INSERTs; IDs 1, 2, 3 ... in item order.
// The build runs in a transaction, where nothing goes through the server's
// prepare step (see Database::exec): the rows go as text, every number
// written out as the shortest text that reads back as the same double, the
// item numbers escaped by the driver.
void insertRows(Database& db, const std::vector<ItemRow>& items, const std::vector<double>& days,
                const ForecastProgress& progress)
{
    const int total = static_cast<int>(items.size());
    const std::string head =
        QStringLiteral("INSERT INTO forcast (%1) VALUES ").arg(rowColumns()).toStdString();
    const QSqlDriver* driver = db.handle().driver();
    QSqlField itemNumber(QStringLiteral("vnr"), QMetaType(QMetaType::QString));
    std::string sql;
    for (int start = 0; start < total; start += RowsPerInsert) {
        const int count = std::min(RowsPerInsert, total - start);
        sql = head;
        for (int i = start; i < start + count; ++i) {
            sql += i == start ? "(" : ",(";
            appendNumber(sql, i + 1);
            sql += ',';
            if (items[i].number.isNull()) {
                sql += "NULL";
            } else {
                itemNumber.setValue(items[i].number.toString());
                sql += driver->formatValue(itemNumber).toStdString();
            }
            const double* row = days.data() + static_cast<size_t>(i) * ForecastDays;
            for (int day = 0; day < ForecastDays; ++day) {
                sql += ',';
                appendNumber(sql, row[day]);
            }
            sql += ')';
        }
        db.exec(QString::fromStdString(sql));
        if (progress)
            progress(start + count, total);
    }
}

void writeRows(Database& db, const std::vector<ItemRow>& items, const std::vector<double>& days,
               const ForecastProgress& progress, forecastdetail::RowWriting writing)
{
    MYSQL* connection = nativeConnection(db);
    if (connection && !items.empty() && writing == forecastdetail::RowWriting::Fastest
        && forecastdetail::localInfileAllowed(connection)) {
        streamRows(connection, items, days, progress);
        return;
    }
    insertRows(db, items, days, progress);
}

// Holds the first build's lease for its scope, on every node of a cluster.
// The lease only saves duplicate work: whoever holds it checks the table
// again, and the build's own transaction keeps the table whole either way.
class FirstBuildLock {
public:
    explicit FirstBuildLock(Database& db)
        : lease_(db.config(), QStringLiteral("forcast"))
    {
        lease_.take(db, FirstBuildLockSeconds);
    }

private:
    Lease lease_;
};

} // namespace

QString forecastQuestionCaption()
{
    return QStringLiteral("Opret forcast");
}

QString forecastQuestionText()
{
    return QStringLiteral("Vil du oprette forcast nu?\nDette kan tage op til 30 min !!!");
}

ForecastBuildSummary rebuildForecastTable(Database& db, const QDateTime& base,
                                          const ForecastProgress& progress, const ForecastWaiting& waiting)
{
    return forecastdetail::rebuildForecastTable(db, base, progress,
                                                forecastdetail::RowWriting::Fastest, waiting);
}

namespace forecastdetail {

namespace {

// On a Galera cluster, streaming replication for the build's first
// statements: each is certified and applied on every node as soon as it has
// run, one piece per statement, so that its row locks hold cluster-wide from
// then on. Does nothing on a single server. The session streams nothing
// again once the build has ended, however it ended.
class ClusterLocking {
public:
    explicit ClusterLocking(Database& db)
        : db_(db)
        , cluster_(db.isClusterNode())
    {
    }
    ~ClusterLocking()
    {
        if (!cluster_ || !streaming_)
            return;
        try {
            db_.exec(QStringLiteral("SET SESSION wsrep_trx_fragment_size = 0"));
        } catch (const DbError&) {
            // The connection is gone, and the session's setting with it.
        }
    }
    ClusterLocking(const ClusterLocking&) = delete;
    ClusterLocking& operator=(const ClusterLocking&) = delete;

    bool onCluster() const { return cluster_; }
    // Every statement from now on is sent to every node when it has run.
    // A cluster of servers older than streaming replication (MariaDB 10.4)
    // knows no such setting: there the build runs as one piece, as before.
    void lockEverywhere()
    {
        if (!cluster_ || !streaming_)
            return;
        try {
            db_.exec(QStringLiteral("SET SESSION wsrep_trx_fragment_unit = 'statements'"));
        } catch (const DbError& error) {
            if (error.serverCode() != UnknownSystemVariable)
                throw;
            streaming_ = false;
            return;
        }
        db_.exec(QStringLiteral("SET SESSION wsrep_trx_fragment_size = 1"));
    }
    // The rest of the transaction goes with its commit.
    void sendWithCommit()
    {
        if (cluster_ && streaming_)
            db_.exec(QStringLiteral("SET SESSION wsrep_trx_fragment_size = 0"));
    }

private:
    static constexpr int UnknownSystemVariable = 1193;
    Database& db_;
    bool cluster_;
    bool streaming_ = true;
};

ForecastBuildSummary buildOnce(Database& db, const QDateTime& base, const ForecastProgress& progress,
                               RowWriting writing, ClusterLocking& locking);
} // namespace

bool rowsCanStream(Database& db)
{
    MYSQL* connection = nativeConnection(db);
    return connection && localInfileAllowed(connection);
}

quint64 loadDataFromMemory(Database& db, const QString& sql, const QByteArray& file)
{
    MYSQL* connection = nativeConnection(db);
    if (!connection)
        throw DbError(DbError::Kind::Statement,
                      QStringLiteral("Databasefejl: forbindelsen kører ikke på MariaDB-klienten"),
                      {}, 0, sql);
    bool sent = false;
    return loadDataLocal(connection, sql, [&](std::string& buffer) {
               if (!sent)
                   buffer.assign(file.constData(), static_cast<size_t>(file.size()));
               sent = true;
               return false;
           })
        .rows;
}

ForecastBuildSummary rebuildForecastTable(Database& db, const QDateTime& base,
                                          const ForecastProgress& progress, RowWriting writing,
                                          const ForecastWaiting& waiting)
{
    // Reading every order line and writing every row takes longer than an
    // interactive statement may.
    Database::LongJob longJob(db);
    // A build the server picks as a deadlock's victim (on a cluster: one
    // that met another node's commit before it held its locks there too) is
    // undone whole and runs again from the start, reading the lines anew.
    ClusterLocking locking(db);
    // On a cluster each try begins once the node has every commit made
    // before it, so that it meets fewer commits on its way to its locks.
    Database::WaitForCluster waitForCluster(db);
    QElapsedTimer patience;
    patience.start();
    ForecastBuildSummary summary;
    for (int round = 1;; ++round) {
        try {
            runTransaction(db, [&] { summary = buildOnce(db, base, progress, writing, locking); });
            return summary;
        } catch (const DbError& error) {
            // Where every new order's number moves the settings row, a busy
            // cluster can meet a try there again and again before the build
            // holds it on every node. A try fails early and costs little
            // (once it holds its locks nothing aborts it), so there the build
            // tries on: as long as it takes while the user is told why and
            // can cancel, for a while where no one is told.
            if (!locking.onCluster() || !isDeadlockVictim(error.serverCode()) || db.inTransaction()
                || (!waiting && patience.elapsed() > ClusterBuildPatienceMs))
                throw;
        }
        if (waiting)
            waiting(round);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(20 * round, 200)));
    }
}

namespace {

ForecastBuildSummary buildOnce(Database& db, const QDateTime& base, const ForecastProgress& progress,
                               RowWriting writing, ClusterLocking& locking)
{
    Transaction transaction(db);

    // The settings row first: a save that read the base under a shared lock
    // commits before the base moves, and later saves read the new base.
    const QVariant setupId =
        db.scalar(QStringLiteral("SELECT ID FROM setup ORDER BY ID LIMIT 1 FOR UPDATE"));
    if (!setupId.isValid())
        throw DbError(DbError::Kind::Statement,
                      QStringLiteral("Tabellen setup har ingen række, så forcast kan ikke oprettes"),
                      {}, 0);

    // On one server these locks hold for every workstation. On a Galera
    // cluster a lock holds on its own node only, and a commit of another
    // node that meets this build's rows aborts it: a build of a few seconds
    // would never finish while others save. There the new base date and the
    // deletion of the old rows go to every node as the build's first pieces,
    // which lock them on every node as here: a save elsewhere that holds the
    // settings row's shared lock is aborted and run again by its
    // workstation, and every later one waits for this commit.
    locking.lockEverywhere();
    db.exec(QStringLiteral("UPDATE setup SET forcast = ? WHERE ID = ?"),
            {QDateTime(base.date(), base.time()), setupId});

    // Every old row is locked before anything is read: a save that already
    // changed rows has committed and is among the orders read; one that comes
    // later waits for this commit and changes the new rows.
    const auto deleteOldRows = [&] { db.exec(QStringLiteral("DELETE FROM forcast")); };
    if (locking.onCluster()) {
        deleteOldRows();
        locking.sendWithCommit();
    }

    // With the settings row locked no change that counts can commit before
    // this build does: the saved order lines are read on connections of
    // their own, side by side, while this one goes on (on a cluster once
    // the locks hold on every node, and once the node has every commit made
    // before them).
    auto reading = std::async(std::launch::async, [config = db.config(), base] {
        return forecastdetail::readReservingLinesAtOnce(config, base, rebuildLineReadingConnections);
    });
    if (!locking.onCluster())
        deleteOldRows();

    std::vector<ItemRow> items;
    QHash<qint64, qsizetype> indexById;
    {
        QSqlQuery query = db.exec(QStringLiteral("SELECT ID, vnr, antal FROM vare ORDER BY ID"));
        while (query.next()) {
            indexById.insert(query.value(0).toLongLong(), static_cast<qsizetype>(items.size()));
            items.push_back({query.value(1), static_cast<double>(query.value(2).toLongLong())});
        }
    }

    std::vector<double> days(items.size() * ForecastDays);
    for (size_t i = 0; i < items.size(); ++i)
        std::fill_n(days.begin() + static_cast<std::ptrdiff_t>(i * ForecastDays), ForecastDays,
                    items[i].stock);

    ForecastBuildSummary summary;
    summary.base = base;
    for (const auto& line : reading.get()) {
        const qsizetype index = indexById.value(line.itemId, -1);
        if (index < 0)
            continue;
        double* row = days.data() + static_cast<size_t>(index) * ForecastDays;
        for (int day = line.period.first; day <= line.period.last; ++day)
            row[day - 1] -= line.quantity;
        ++summary.reservingLines;
    }

    const int total = static_cast<int>(items.size());
    if (progress)
        progress(0, total);
    writeRows(db, items, days, progress, writing);
    summary.rows = total;

    transaction.commit();
    return summary;
}

} // namespace

} // namespace forecastdetail

bool buildForecast(Database& db, Prompter& prompter, const ForecastProgress& progress,
                   const QDate& today, const ForecastWaiting& waiting)
{
    if (!prompter.askYesNo(forecastQuestionCaption(), forecastQuestionText()))
        return false;
    try {
        return runAction(prompter, [&] {
            rebuildForecastTable(db, forecastBaseBefore(today, 14), progress, waiting);
        });
    } catch (const ForecastBuildCancelled&) {
        return false;
    }
}

bool forecastTableEmpty(Database& db)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM forcast LIMIT 1")).isValid();
}

FirstForecastBuild firstForecastBuild(Database& db, Prompter& prompter,
                                      const ForecastProgress& progress, const QDate& today,
                                      std::chrono::milliseconds askAfter)
{
    // Other workstations' saves on the cluster's other nodes hold the build
    // up: after a while the user is told why and chooses to wait on or not.
    QElapsedTimer waited;
    const ForecastWaiting waiting = [&](int) {
        if (!waited.isValid())
            waited.start();
        if (waited.elapsed() < askAfter.count())
            return;
        if (!prompter.askYesNo(forecastQuestionCaption(),
                               QStringLiteral("Forcast kan ikke oprettes endnu: andre arbejdspladser gemmer "
                                              "samtidig på klyngens andre servere.\nVil du blive ved med at "
                                              "vente? Svarer du Nej, spørges der igen ved næste start.")))
            throw ForecastBuildCancelled();
        waited.restart();
    };
    FirstForecastBuild result = FirstForecastBuild::Failed;
    bool ok = false;
    try {
        ok = runAction(prompter, [&] {
            if (!forecastTableEmpty(db)) {
                result = FirstForecastBuild::NotNeeded;
                return;
            }
            if (!prompter.askYesNo(forecastQuestionCaption(), forecastQuestionText())) {
                result = FirstForecastBuild::Declined;
                return;
            }
            // Waiting for another workstation's build takes longer than an
            // interactive statement may.
            Database::LongJob longJob(db);
            FirstBuildLock lock(db);
            if (!forecastTableEmpty(db)) {
                result = FirstForecastBuild::BuiltElsewhere;
                return;
            }
            rebuildForecastTable(db, forecastBaseBefore(today, 10), progress, waiting);
            result = FirstForecastBuild::Built;
        });
    } catch (const ForecastBuildCancelled&) {
        return FirstForecastBuild::Declined;
    }
    return ok ? result : FirstForecastBuild::Failed;
}

} // namespace vardolin
