// A part of the program built on its first use: by a command or a screen,
// once, with the command that asked then run by the part's own handler.

#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/OnFirstUse.h"
#include "shell/ScreenStack.h"

#include "support/ScriptedPrompter.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace vardolin;
using test::ScriptedPrompter;

namespace {

// A part that takes one of its two commands and puts its screen in place.
struct CountingPart {
    CountingPart(MainWindow& window, int& built, int& ran)
    {
        ++built;
        window.commands().set(Command::CustomerList, [&ran] { ++ran; });
        window.screens()->setScreenWidget(Screen::CustomerList, new QLabel(QStringLiteral("Kunde liste")));
    }
};

class OnFirstUseTest : public ::testing::Test {
protected:
    std::unique_ptr<OnFirstUse<CountingPart>> part()
    {
        return onFirstUse<CountingPart>(
            window, [this] { return std::make_unique<CountingPart>(window, built, ran); },
            {Command::CustomerList, Command::NewCustomer}, {Screen::CustomerList, Screen::CustomerEditor});
    }

    AppState state;
    ScriptedPrompter prompter;
    MainWindow window{state, prompter};
    int built = 0;
    int ran = 0;
};

TEST_F(OnFirstUseTest, TheFirstCommandBuildsThePartOnceAndRunsItsOwnHandler)
{
    const auto made = part();
    EXPECT_EQ(made->made(), nullptr);
    EXPECT_EQ(built, 0);

    ASSERT_TRUE(window.runCommand(Command::CustomerList));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(ran, 1);
    EXPECT_NE(made->made(), nullptr);
    ASSERT_TRUE(window.runCommand(Command::CustomerList));
    EXPECT_EQ(ran, 2);

    // A command the part did not take builds nothing again and runs nothing.
    EXPECT_TRUE(window.runCommand(Command::NewCustomer));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(ran, 2);
}

TEST_F(OnFirstUseTest, ACommandThePartDoesNotTakeStillBuildsIt)
{
    const auto made = part();
    EXPECT_TRUE(window.runCommand(Command::NewCustomer));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(ran, 0);
    ASSERT_TRUE(window.runCommand(Command::CustomerList));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(ran, 1);
}

TEST_F(OnFirstUseTest, TheFirstShowingOfItsScreenBuildsIt)
{
    const auto made = part();
    EXPECT_TRUE(window.screens()->isPlaceholder(Screen::CustomerList));
    window.screens()->showScreen(Screen::CustomerList);
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(window.screens()->isPlaceholder(Screen::CustomerList));
    EXPECT_EQ(window.screens()->visibleScreen(), Screen::CustomerList);
    // Its other screen finds it built.
    window.screens()->showScreen(Screen::CustomerEditor);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(&made->get(), made->made());
}

} // namespace
