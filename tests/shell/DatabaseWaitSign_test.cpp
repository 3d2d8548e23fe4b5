#include "shell/DatabaseWaitSign.h"
#include "shell/MainWindowStatusBar.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Counts the paintings of a widget.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    std::atomic<int> paints{0};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// What the window shows while a statement of a watched connection is on
// the server, looked at from another thread: the window's own thread
// waits for the server's answer and can't look.
struct SeenDuringWait {
    std::optional<Qt::CursorShape> cursor;
    QString message;
    int paints = 0;
    bool seen = false;
};

class DatabaseWaitSignTest : public DatabaseTest {
protected:
    DatabaseWaitSignTest()
        : DatabaseTest(TestDatabase::Schema::Empty)
    {
        db().exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, navn VARCHAR(10)) ENGINE=InnoDB"));
        db().exec(QStringLiteral("INSERT INTO t VALUES (1, 'a')"));
        window_.setStatusBar(bar_);
        window_.resize(800, 300);
        window_.show();
        QApplication::processEvents();
    }
    ~DatabaseWaitSignTest() override
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // Runs `statement` on this thread; while the server has it (its text
    // stands in the process list), another thread notes what is shown.
    SeenDuringWait runWatched(Database& connection, const QString& sql, const std::function<void()>& statement)
    {
        const qint64 id = connection.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        // The sign of that look-up goes first.
        QApplication::processEvents();
        SeenDuringWait seen;
        std::atomic<bool> done{false};
        std::thread observer([&] {
            Database watcher(testDb_.config());
            watcher.open();
            QElapsedTimer timer;
            timer.start();
            while (!done && timer.elapsed() < 10000) {
                const bool onServer =
                    watcher
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                               "WHERE ID = ? AND INFO = ?"),
                                {id, sql})
                        .toInt()
                    > 0;
                if (onServer) {
                    if (const QCursor* cursor = QApplication::overrideCursor())
                        seen.cursor = cursor->shape();
                    seen.message = bar_->currentMessage();
                    seen.paints = paints_.paints;
                    seen.seen = true;
                    return;
                }
                QThread::msleep(20);
            }
        });
        const int paintsBefore = paints_.paints;
        try {
            statement();
        } catch (...) {
            done = true;
            observer.join();
            seen.paints -= paintsBefore;
            throw;
        }
        done = true;
        observer.join();
        seen.paints -= paintsBefore;
        return seen;
    }

    QMainWindow window_;
    MainWindowStatusBar* bar_ = new MainWindowStatusBar;
    PaintCounter paints_{bar_};
    DatabaseWaitSign sign_{bar_};
};

TEST_F(DatabaseWaitSignTest, WaitShowsBusyCursorAndStatusTextAtOnceAndBothGoAfter)
{
    sign_.watch(db(), mainDatabaseWaitText);
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);

    const QString sleep = QStringLiteral("SELECT SLEEP(1)");
    const SeenDuringWait seen = runWatched(db(), sleep, [&] { db().scalar(sleep); });
    ASSERT_TRUE(seen.seen) << "the statement was not seen on the server";
    ASSERT_TRUE(seen.cursor.has_value());
    EXPECT_EQ(*seen.cursor, Qt::WaitCursor);
    EXPECT_EQ(seen.message, QStringLiteral("Venter på databasen …"));
    // Painted before the statement went to the server, not when the window
    // got its answer.
    EXPECT_GE(seen.paints, 1);
    EXPECT_FALSE(bar_->panel(MainWindowStatusBar::DatePanel)->isVisible());

    // The statements of one action that follow paint nothing more.
    const int paintsAfterFirst = paints_.paints;
    db().scalar(QStringLiteral("SELECT 1"));
    db().exec(QStringLiteral("UPDATE t SET navn = ? WHERE id = 1"), {QStringLiteral("b")});
    EXPECT_EQ(paints_.paints, paintsAfterFirst);

    // Once the window takes input again, the sign is gone.
    QApplication::processEvents();
    EXPECT_FALSE(sign_.isShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(bar_->currentMessage().isEmpty());
    EXPECT_TRUE(bar_->panel(MainWindowStatusBar::DatePanel)->isVisible());
}

TEST_F(DatabaseWaitSignTest, FailedLockWaitTakesTheSignDownAndLeavesAnotherBusyCursorInPlace)
{
    // Another workstation holds the row; this one gives up on its lock wait.
    auto waiting = testDb_.connect();
    waiting->setReadTimeout(3);
    sign_.watch(*waiting, webShopWaitText);
    Transaction holder(db());
    db().exec(QStringLiteral("SELECT id FROM t WHERE id = 1 FOR UPDATE"));
    QApplication::setOverrideCursor(Qt::PointingHandCursor);

    const QString update = QStringLiteral("UPDATE t SET navn = 'c' WHERE id = 1");
    std::optional<int> serverCode;
    const SeenDuringWait seen = runWatched(*waiting, update, [&] {
        try {
            waiting->exec(update);
        } catch (const DbError& error) {
            serverCode = error.serverCode();
        }
    });
    ASSERT_EQ(serverCode, 1205); // lock wait timeout
    ASSERT_TRUE(seen.seen) << "the statement was not seen on the server";
    ASSERT_TRUE(seen.cursor.has_value());
    EXPECT_EQ(*seen.cursor, Qt::WaitCursor);
    EXPECT_EQ(seen.message, QStringLiteral("Venter på webshoppens database …"));

    QApplication::processEvents();
    EXPECT_FALSE(sign_.isShown());
    EXPECT_TRUE(bar_->currentMessage().isEmpty());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DatabaseWaitSignTest, LongJobsAndOtherThreadsShowNoSign)
{
    sign_.watch(db(), mainDatabaseWaitText);
    {
        Database::LongJob job(db());
        db().scalar(QStringLiteral("SELECT 1"));
        EXPECT_FALSE(sign_.isShown());
        EXPECT_TRUE(bar_->currentMessage().isEmpty());
    }

    // A connection of another thread, watched all the same.
    bool shownThere = true;
    std::thread worker([&] {
        Database other(testDb_.config());
        other.open();
        sign_.watch(other, mainDatabaseWaitText);
        other.scalar(QStringLiteral("SELECT 1"));
        shownThere = sign_.isShown();
    });
    worker.join();
    EXPECT_FALSE(shownThere);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Once the long job is over, the next statement shows it again.
    db().scalar(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(sign_.isShown());
    QApplication::processEvents();
    EXPECT_FALSE(sign_.isShown());
}

} // namespace
