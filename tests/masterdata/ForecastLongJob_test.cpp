/*
 * Checks that a rebuild and a first build outlast another workstation's 3-second hold, even on a
 * connection whose read timeout is 2 seconds, and that the connection's timeout is back at 2
 * afterwards. In each test a thread holds the settings row's lock or its own first build on a
 * second connection, and a latch releases the main thread only once that hold has begun.
 */
#include "masterdata/ForecastBuild.h"

#include "ForecastFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <thread>

namespace vardolin::test {
namespace {

const QDate today(2025, 6, 1);

// The rebuild and the first build wait longer than an interactive statement
// may: the workstation here has a read timeout of 2 seconds (so a row-lock
// wait of 1), and another workstation keeps it waiting for 3.
class ForecastLongJob : public ForecastTest {
protected:
    static constexpr int interactiveSeconds = 2;
    static constexpr auto otherHolds = std::chrono::milliseconds(3000);

    // A fresh connection with the 2-second limit; the builds must outlast it and leave it set
    // afterwards.
    std::unique_ptr<Database> shortLimitConnection()
    {
        DbConfig config = testDb_.config();
        config.readTimeoutSeconds = interactiveSeconds;
        auto connection = std::make_unique<Database>(config);
        connection->open();
        return connection;
    }
};

TEST_F(ForecastLongJob, RebuildWaitsForAnotherWorkstationsLockLongerThanAnInteractiveStatement)
{
    addItem(QStringLiteral("A"), 3);
    auto connection = shortLimitConnection();

    // Another workstation's action holds the settings row, which the rebuild locks first.
    std::latch holding(1);
    std::thread other([&] {
        Database own(testDb_.config());
        own.open();
        Transaction action(own);
        // FOR UPDATE keeps the settings row locked until the commit 3 seconds later.
        own.exec(QStringLiteral("SELECT ID FROM setup FOR UPDATE"));
        holding.count_down();
        std::this_thread::sleep_for(otherHolds);
        action.commit();
    });
    // The build starts only once the lock is held.
    holding.wait();

    ScriptedPrompter prompter;
    prompter.answer({true});
    const bool built = buildForecast(*connection, prompter, {}, today);
    other.join();
    // On failure, the second prompt, the error, is printed.
    EXPECT_TRUE(built) << (prompter.shown().size() > 1 ? prompter.shown()[1].text.toStdString() : "");
    EXPECT_EQ(rowCount(), 1);
    // The interactive limit is back.
    EXPECT_EQ(connection->readTimeoutSeconds(), interactiveSeconds);
}

TEST_F(ForecastLongJob, FirstBuildWaitsForAnotherWorkstationsBuildLongerThanAnInteractiveStatement)
{
    for (int i = 1; i <= 5; ++i)
        addItem(QStringLiteral("I%1").arg(i), i);

    std::latch building(1);
    FirstForecastBuild otherResult = FirstForecastBuild::Failed;
    std::thread other([&] {
        Database own(testDb_.config());
        own.open();
        ScriptedPrompter prompter;
        prompter.answer({true});
        otherResult = firstForecastBuild(
            own, prompter,
            [&](int done, int) {
                // At its first report, the other build stalls for 3 seconds mid-build.
                if (done == 0) {
                    building.count_down();
                    std::this_thread::sleep_for(otherHolds);
                }
            },
            today);
    });
    building.wait();

    auto connection = shortLimitConnection();
    ScriptedPrompter prompter;
    prompter.answer({true});
    // Must wait past its own 2-second limit for the other build, then find the table already
    // built.
    const FirstForecastBuild result = firstForecastBuild(*connection, prompter, {}, today);
    other.join();
    EXPECT_EQ(otherResult, FirstForecastBuild::Built);
    EXPECT_EQ(result, FirstForecastBuild::BuiltElsewhere)
        << (prompter.shown().size() > 1 ? prompter.shown()[1].text.toStdString() : "");
    EXPECT_EQ(rowCount(), 5);
    EXPECT_EQ(connection->readTimeoutSeconds(), interactiveSeconds);
}

} // namespace
} // namespace vardolin::test
