/*
 * Tests programFolder and the start values of a fresh AppState. programFolder takes VARDOLIN_HOME,
 * ending in exactly one slash, when it is set and not empty, and otherwise the program's own
 * folder with a slash added.
 */
#include "shell/AppState.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

class ProgramFolderTest : public ::testing::Test {
protected:
    // Saves both whether the variable was set and its value, so TearDown restores exactly that,
    // including an unset variable, for the tests that follow.
    void SetUp() override { saved = qgetenv("VARDOLIN_HOME"); had = qEnvironmentVariableIsSet("VARDOLIN_HOME"); }
    void TearDown() override
    {
        if (had)
            qputenv("VARDOLIN_HOME", saved);
        else
            qunsetenv("VARDOLIN_HOME");
    }
    QByteArray saved;
    bool had = false;
};

TEST_F(ProgramFolderTest, IsVardolinHomeWhenSetWithATrailingSlash)
{
    qputenv("VARDOLIN_HOME", "/srv/vardolin");
    EXPECT_EQ(programFolder(), QStringLiteral("/srv/vardolin/"));
    qputenv("VARDOLIN_HOME", "/srv/vardolin/");
    EXPECT_EQ(programFolder(), QStringLiteral("/srv/vardolin/"));
}

TEST_F(ProgramFolderTest, IsTheProgramFilesFolderOtherwise)
{
    qunsetenv("VARDOLIN_HOME");
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    // An empty variable counts as unset.
    qputenv("VARDOLIN_HOME", "");
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

TEST(AppState, StartValues)
{
    const AppState state;
    EXPECT_EQ(state.orderEditMode, OrderEditMode::None);
    EXPECT_FALSE(state.startUpDone);
    EXPECT_TRUE(state.webShopInUse);
    EXPECT_FALSE(state.webOrderOnScreen || state.editingExistingSupplier);
    EXPECT_EQ(state.priceListNo, 1);
    EXPECT_EQ(state.lastColumnIndex, 1);
    EXPECT_FALSE(state.idleClose || state.referenceItemPicked || state.orderDatesChanged
                 || state.confirmDefaultOk || state.employeePickOpen);
}

} // namespace
