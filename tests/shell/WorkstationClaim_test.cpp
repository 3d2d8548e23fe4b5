#include "shell/WorkstationClaim.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class WorkstationClaimTest : public DatabaseTest {
protected:
    const QString id = QStringLiteral("0A0B0C0D192.168.1.30");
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

} // namespace
