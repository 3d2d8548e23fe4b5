#include "shell/Lease.h"

#include "platform/Workstation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <chrono>

namespace vardolin {

namespace {

constexpr int noSuchTable = 1146;
constexpr int duplicateKey = 1062;

// How far past a lease's whole time a row's time may lie before it counts
// as a bad row: a holder sets it a lease's time ahead of the server's clock
// when it writes.
constexpr int farAheadMarginSeconds = 5;

// How often a waiting try looks again.
constexpr auto retryPause = std::chrono::milliseconds(500);

// A holder on this computer is judged by its process alone: one that ended
// (killed, crashed) has no time left to renew, and one that runs keeps its
// lease however long it has not renewed (stopped in a debugger, or cut off
// from the server), since nothing on this computer can be the one that
// should have it instead. Another computer's holder, or another lease of
// this very process, holds it until its time has run out.
bool holderGone(const QString& holder, bool ranOut, bool farAhead)
{
    static const QRegularExpression described(QStringLiteral("^(.*) \\(proces (\\d+)\\)$"));
    const QRegularExpressionMatch match = described.match(holder);
    const QString computer = computerName();
    if (match.hasMatch() && !computer.isEmpty() && match.captured(1) == computer) {
        const qint64 pid = match.captured(2).toLongLong();
        if (pid != QCoreApplication::applicationPid())
            return !processRunsThisProgram(pid);
    }
    return ranOut || farAhead;
}

} // namespace

QString leaseTableCreate()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (navn varchar(100) NOT NULL PRIMARY KEY,"
                          "ejer char(32) NOT NULL,indehaver varchar(250) NOT NULL,"
                          "udloeber datetime(6) NOT NULL) "
                          "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_swedish_ci")
        .arg(QLatin1String(leaseTableName));
}

Lease::Lease(DbConfig config, QString name, LeaseTiming timing)
    : config_(std::move(config))
    , name_(std::move(name))
    , token_(QUuid::createUuid().toString(QUuid::Id128))
    , description_(QStringLiteral("%1 (proces %2)")
                       .arg(computerName())
                       .arg(QCoreApplication::applicationPid())
                       .left(250))
    , timing_(timing)
{
    // The renewals must not wait longer than a lease lasts.
    config_.readTimeoutSeconds = std::max(2, std::min(timing_.renewSeconds, config_.readTimeoutSeconds));
}

Lease::~Lease()
{
    release();
}

bool Lease::tryTake(Database& db)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return tryTakeOnce(db, &holder_);
        } catch (const DbError& error) {
            if (error.serverCode() == noSuchTable && !madeTable_) {
                // A database the upgrade has not reached yet: the upgrade's
                // own lock is one of these.
                db.exec(leaseTableCreate());
                madeTable_ = true;
                continue;
            }
            // Another program inserted the row between this one's look and
            // its insert: look again.
            if (error.serverCode() == duplicateKey && attempt < 3)
                continue;
            throw;
        }
    }
}

bool Lease::tryTakeOnce(Database& db, QString* holder)
{
    bool taken = false;
    // On a cluster the look waits for what the other nodes committed; two
    // nodes that take the row at once meet at the commit, where the loser
    // is rolled back (1213) and looks again, finding the winner's row.
    Database::WaitForCluster upToDate(db);
    runTransaction(db, [&] {
        taken = false;
        // A row is stale when its time has run out and its holder had the
        // whole of a lease's time to renew it: a server that was down longer
        // than that (a restart) gives the holders their time after it. A row
        // whose time lies further ahead than any holder sets it (a bad row)
        // is stale too. Times are the server's alone. The look may wait for
        // a row another program is writing: NOW() is the time the statement
        // began, before that program's time was set, so the far-ahead test
        // takes the time of the row's reading (SYSDATE()), with a margin.
        QSqlQuery row = db.exec(QStringLiteral("SELECT ejer, indehaver, udloeber < NOW(6) AND "
                                               "(SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                                               "WHERE VARIABLE_NAME = 'UPTIME') >= ?, "
                                               "udloeber > SYSDATE(6) + INTERVAL ? SECOND "
                                               "FROM programlaas WHERE navn = ? FOR UPDATE"),
                                {timing_.lifeSeconds,
                                 std::max(timing_.lifeSeconds, LeaseTiming{}.lifeSeconds) + farAheadMarginSeconds,
                                 name_});
        const QVariantList values{token_, description_, timing_.lifeSeconds, name_};
        if (!row.next()) {
            db.exec(QStringLiteral("INSERT INTO programlaas (ejer, indehaver, udloeber, navn) "
                                   "VALUES (?, ?, NOW(6) + INTERVAL ? SECOND, ?)"),
                    values);
            taken = true;
        } else if (row.value(0).toString() == token_ || holderGone(row.value(1).toString(), row.value(2).toInt() == 1,
                                                                   row.value(3).toInt() == 1)) {
            db.exec(QStringLiteral("UPDATE programlaas SET ejer = ?, indehaver = ?, "
                                   "udloeber = NOW(6) + INTERVAL ? SECOND WHERE navn = ?"),
                    values);
            taken = true;
        } else if (holder) {
            *holder = row.value(1).toString();
        }
    });
    if (!taken)
        return false;
    lost_ = false;
    if (!held_.exchange(true))
        renewer_ = std::thread([this] { renewWhileHeld(); });
    return true;
}

bool Lease::take(Database& db, int waitSeconds,
                 const std::function<void(const QString& message)>& waiting)
{
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    while (!tryTake(db)) {
        if (waited.elapsed() >= qint64(waitSeconds) * 1000)
            return false;
        if (!told && waiting) {
            waiting(QStringLiteral("Venter på %1 …").arg(holder_));
            told = true;
        }
        std::this_thread::sleep_for(retryPause);
    }
    return true;
}

bool Lease::confirm(Database& db)
{
    if (!held_)
        return false;
    // A write, so that on a cluster a takeover through another node at the
    // same time meets this transaction at its commit.
    const bool mine = db.execAffected(QStringLiteral("UPDATE programlaas SET udloeber = NOW(6) + INTERVAL ? SECOND "
                                                     "WHERE navn = ? AND ejer = ?"),
                                      {timing_.lifeSeconds, name_, token_})
        > 0;
    if (!mine)
        lost_ = true;
    return mine;
}

void Lease::renewWhileHeld()
{
    Database own(config_);
    auto stopped = [this] {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, std::chrono::seconds(timing_.renewSeconds), [this] { return stop_; });
    };
    while (!stopped()) {
        try {
            if (!own.isOpen())
                own.open();
            // By the token: the row is this program's until another took it
            // over, even when a pause (a lost connection, a restarted server)
            // outlasted its time.
            const int renewed = own.execAffected(
                QStringLiteral("UPDATE programlaas SET udloeber = NOW(6) + INTERVAL ? SECOND "
                               "WHERE navn = ? AND ejer = ?"),
                {timing_.lifeSeconds, name_, token_});
            if (renewed == 0)
                lost_ = !tryTakeOnce(own, nullptr);
        } catch (const DbError&) {
            // The server cannot be reached just now: the next round tries
            // again on a connection opened anew.
        }
    }
    try {
        if (!own.isOpen())
            own.open();
        own.exec(QStringLiteral("DELETE FROM programlaas WHERE navn = ? AND ejer = ?"), {name_, token_});
    } catch (const DbError&) {
        // The row runs out by itself.
    }
}

void Lease::release()
{
    if (!renewer_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    renewer_.join();
    held_ = false;
    stop_ = false;
}

} // namespace vardolin
