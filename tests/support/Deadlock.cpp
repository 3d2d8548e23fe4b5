#include "support/Deadlock.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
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
    std::atomic<qint64> victimId{0};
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
                victimId = victim->scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
                victimWork(*victim);
            } catch (...) {
                victimFailure = std::current_exception();
            }
        });
        bool waits = false;
        QElapsedTimer waited;
        waited.start();
        while (!waits && waited.elapsed() < 10000) {
            waits = observer
                        ->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                                                "WHERE trx_mysql_thread_id = ? AND trx_state = 'LOCK WAIT'"),
                                 {victimId.load()})
                        .toInt()
                    > 0;
            // The server fills the table from a copy that it renews only
            // when the copy was not read for a tenth of a second.
            if (!waits)
                QThread::msleep(150);
        }
        if (!waits) {
            ADD_FAILURE() << "the victim's work never waited for the heavy side's first lock";
        } else {
            // Every row the heavy side asks for next is locked, by the victim:
            // the two wait for each other.
            EXPECT_FALSE(observer->exec(locks.then + QStringLiteral(" SKIP LOCKED"), locks.thenValues).next())
                << "the victim does not hold what the heavy side reads next: "
                << locks.then.toStdString();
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
