#include "shell/WorkstationClaim.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <chrono>
#include <memory>
#include <thread>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class WorkstationClaimTest : public DatabaseTest {
protected:
    const QString id = QStringLiteral("0A0B0C0D192.168.1.30");

    // What a restart of the server does to the programs: every connection
    // to the database ends, and whatever a connection held goes with it.
    void endEveryConnection()
    {
        auto killer = testDb_.connect();
        QSqlQuery ids = killer->exec(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST "
                                                    "WHERE DB = ? AND ID <> CONNECTION_ID()"),
                                     {testDb_.name()});
        while (ids.next()) {
            try {
                killer->exec(QStringLiteral("KILL CONNECTION %1").arg(ids.value(0).toLongLong()));
            } catch (const DbError&) {
                // It had ended already.
            }
        }
    }
};

TEST_F(WorkstationClaimTest, ProgramsOnOneIdTakeIdsOfTheirOwnUntilTheFirstEnds)
{
    auto first = std::make_unique<WorkstationClaim>(testDb_.config());
    EXPECT_EQ(first->claim(id), id);
    WorkstationClaim second(testDb_.config());
    EXPECT_EQ(second.claim(id), id + QStringLiteral("-2"));
    WorkstationClaim third(testDb_.config());
    EXPECT_EQ(third.claim(id), id + QStringLiteral("-3"));
    // Another workstation keeps its own id.
    WorkstationClaim other(testDb_.config());
    EXPECT_EQ(other.claim(QStringLiteral("0A0B0C0E192.168.1.31")), QStringLiteral("0A0B0C0E192.168.1.31"));

    // The first program ends (or dies): its connection, and its hold, go.
    first.reset();
    WorkstationClaim next(testDb_.config());
    EXPECT_EQ(next.claim(id), id);
}

TEST_F(WorkstationClaimTest, AnotherDatabaseOnTheSameServerHoldsItsOwnIds)
{
    WorkstationClaim here(testDb_.config());
    EXPECT_EQ(here.claim(id), id);
    TestDatabase elsewhere;
    WorkstationClaim there(elsewhere.config());
    EXPECT_EQ(there.claim(id), id);
}

TEST_F(WorkstationClaimTest, AnIdARunningProgramHoldsIsNotGivenToAnotherAfterTheServerRestarts)
{
    WorkstationClaim first(testDb_.config());
    ASSERT_EQ(first.claim(id), id);

    endEveryConnection();

    // A program started now must not take the first one's work lines.
    WorkstationClaim second(testDb_.config());
    EXPECT_EQ(second.claim(id), id + QStringLiteral("-2"));
}

TEST_F(WorkstationClaimTest, ARunningProgramKeepsItsIdAcrossAReconnectLongerThanALeaseLasts)
{
    const LeaseTiming quick{2, 1};
    auto first = std::make_unique<WorkstationClaim>(testDb_.config(), quick);
    ASSERT_EQ(first->claim(id), id);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // Its connections are cut off; it renews its claim on a new one, by its
    // token, beyond the time the lease would have lasted unrenewed.
    endEveryConnection();
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));

    WorkstationClaim second(testDb_.config(), quick);
    EXPECT_EQ(second.claim(id), id + QStringLiteral("-2"));
    EXPECT_TRUE(first->held());

    first.reset();
    WorkstationClaim third(testDb_.config(), quick);
    EXPECT_EQ(third.claim(id), id);
}

TEST_F(WorkstationClaimTest, TheIdOfAProgramThatDiedIsFreeOnceItsLeaseHasRunOut)
{
    // A program on another computer left its row; nobody renews it. A row
    // whose time lies far ahead (a bad clock once, a bad row) counts as run
    // out: it would otherwise hold the id for good.
    struct Case {
        const char* expires;
        QString taken;
    };
    for (const Case& c : {Case{"NOW(6) + INTERVAL 1 MINUTE", id + QStringLiteral("-2")},
                          Case{"NOW(6) - INTERVAL 1 SECOND", id},
                          Case{"NOW(6) + INTERVAL 1 DAY", id},
                          Case{"NOW(6) + INTERVAL 2 MINUTE", id}}) {
        db().exec(QStringLiteral("DELETE FROM programlaas"));
        db().exec(QStringLiteral("INSERT INTO programlaas (navn, ejer, indehaver, udloeber) "
                                 "VALUES (?, 'dead', 'pc (proces 1)', %1)")
                      .arg(QLatin1String(c.expires)),
                  {QStringLiteral("arbejdsplads ") + id});
        WorkstationClaim next(testDb_.config(), {1, 1});
        EXPECT_EQ(next.claim(id), c.taken) << c.expires;
    }
}

} // namespace
