#pragma once

#include "shell/Database.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vardolin {

// The table of the program's locks: one row per lock name, with the owner's
// token, who holds it and until when.
inline constexpr const char* leaseTableName = "programlaas";
// Its CREATE statement (IF NOT EXISTS, so it may run while others run it).
QString leaseTableCreate();

// How long a lease lasts without renewal, and how often its holder renews it.
struct LeaseTiming {
    int lifeSeconds = 60;
    int renewSeconds = 10;
};

// A lock held as a row of `programlaas` in the main database. Unlike a named
// lock of the server it lives on after the connection that took it (a
// reconnect, a restart of the server) and holds across the nodes of a Galera
// cluster. The holder renews it from a thread of its own, on a connection of
// its own, for as long as it holds it, and deletes the row when it lets go;
// the row of a holder that died runs out after LeaseTiming::lifeSeconds and
// may then be taken over (never sooner than lifeSeconds after the server
// started, so that a holder that lost the server while it restarted can
// renew first). A holder on this same computer is judged by its process
// instead: its lease is taken over at once when that process has ended, and
// never while it runs. A row whose time lies more than a lease's time ahead
// counts as run out.
class Lease {
public:
    Lease(DbConfig config, QString name, LeaseTiming timing = {});
    // Lets go.
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    // One try on `db`, in a short transaction of its own: takes the lease
    // when nobody holds it, when its holder's time has run out, or when it
    // is this one's own. Makes the table when the database has none. Throws
    // DbError.
    bool tryTake(Database& db);
    // Tries until taken or `waitSeconds` have passed. `waiting` is told who
    // holds it, with a Danish text, once, when the first try finds it held.
    bool take(Database& db, int waitSeconds,
              const std::function<void(const QString& message)>& waiting = {});
    // Taken, and not taken over by another since.
    bool held() const { return held_ && !lost_; }
    // Inside the caller's transaction on `db`: renews the lease when this
    // one still holds it, and keeps it from being taken over until that
    // transaction ends. False when another has taken it over meanwhile
    // (held() is false from then on). Throws DbError.
    bool confirm(Database& db);
    // Who held it when a try last found it held.
    const QString& holder() const { return holder_; }
    // The table was missing, and a try made it.
    bool madeTable() const { return madeTable_; }
    // Deletes the row, when held.
    void release();

    const QString& name() const { return name_; }

private:
    void renewWhileHeld();
    // `holder` is told who holds it when it is held.
    bool tryTakeOnce(Database& db, QString* holder);

    DbConfig config_;
    QString name_;
    QString token_;
    QString description_;
    LeaseTiming timing_;
    QString holder_;
    bool madeTable_ = false;
    std::atomic<bool> held_ = false;
    std::atomic<bool> lost_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread renewer_;
};

} // namespace vardolin
