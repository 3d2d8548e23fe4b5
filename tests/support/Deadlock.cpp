#include "support/Deadlock.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

#include <exception>
#include <thread>

namespace vardolin::test {

void meetInDeadlock(const TestDatabase& testDb, const DeadlockLocks& locks,
                    const std::function<void(Database& victim)>& victimWork)
{
    auto heavy = testDb.connect();
    auto observer = testDb.connect();
    heavy->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS deadlock_weight (id INT AUTO_INCREMENT PRIMARY KEY, "
                               "fyld VARCHAR(10)) ENGINE=InnoDB"));
    std::exception_ptr victimFailure;
    std::thread victimThread;
    try {
        Transaction transaction(*heavy);
        heavy->exec(locks.first, locks.firstValues);
        for (int i = 0; i < 50; ++i)
            heavy->exec(QStringLiteral("INSERT INTO deadlock_weight (fyld) VALUES ('fyld')"));
        victimThread = std::thread([&] {
            try {
                auto victim = testDb.connect();
                victimWork(*victim);
            } catch (...) {
                victimFailure = std::current_exception();
            }
        });
        // The victim's work holds every row the heavy side asks for next
        // once a locking read that skips locked rows finds none of them; it
        // then waits, or is about to wait, for the heavy side's first lock.
        // (The server's INNODB_TRX is a copy renewed only when no one read
        // it for a tenth of a second: tests running at the same time keep it
        // old.)
        bool held = false;
        QElapsedTimer waited;
        waited.start();
        while (!held && waited.elapsed() < 10000) {
            held = !observer->exec(locks.then + QStringLiteral(" SKIP LOCKED"), locks.thenValues).next();
            if (!held)
                QThread::msleep(10);
        }
        if (!held) {
            ADD_FAILURE() << "the victim's work never held what the heavy side reads next: "
                          << locks.then.toStdString();
        } else {
            // Whichever of the two closes the circle, the server rolls back
            // the lighter one.
            EXPECT_TRUE(heavy->exec(locks.then, locks.thenValues).next()) << locks.then.toStdString();
        }
        transaction.commit();
    } catch (const DbError& error) {
        ADD_FAILURE() << "the heavy side failed: " << error.userMessage().toStdString();
    }
    if (victimThread.joinable())
        victimThread.join();
    if (victimFailure)
        std::rethrow_exception(victimFailure);
}

} // namespace vardolin::test
