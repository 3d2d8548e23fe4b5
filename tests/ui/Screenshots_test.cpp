// Renders the main window, every screen and the program's own windows to PNG
// files, so that the look can be reviewed without a display. scripts/screens
// runs these with VARDOLIN_SCREENSHOT_DIR set; in the ordinary test run they
// render into a temporary folder and check that every picture was drawn.

#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowStatusBar.h"
#include "shell/ProgressWindow.h"
#include "shell/Ribbon.h"
#include "shell/ScreenStack.h"
#include "shell/SplashWindow.h"

#include "support/ScreenshotFolder.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QMenu>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

class Screenshots : public ::testing::Test {
protected:
    // mkpath also succeeds when the folder already exists; a failure stops the test before any
    // picture is taken.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(pictures.folder())); }

    void shoot(QWidget* widget, const QString& name) { pictures.shoot(widget, name); }

    test::ScreenshotFolder pictures;
};

TEST_F(Screenshots, MainWindowTabsAndScreens)
{
    AppState state;
    test::ScriptedPrompter prompter;
    MainWindow window(state, prompter);
    window.setProgramTitle(QStringLiteral("Vardolin 2.19"));
    window.statusPanels()->setCompanyText(QStringLiteral("Firma: Eksempel Udlejning ApS"));
    window.resize(1100, 750);
    window.show();
    state.startUpDone = true;
    window.runCommand(Command::OrderList);
    // This is the only picture that passes DanishLetters::Expected to the folder's check.
    pictures.shoot(&window, QStringLiteral("main-window"), test::DanishLetters::Expected);

    const char* const tabNames[] = {"orders", "stock", "office", "accounting", "setup"};
    // The tabs are walked from index 4 down to 0, so the ribbon ends on the first tab. tabNames is
    // indexed by the same number, so its order has to follow RibbonTab's.
    for (int tab = 4; tab >= 0; --tab) {
        window.ribbon()->setCurrentTab(static_cast<RibbonTab>(tab));
        shoot(window.ribbon(), QStringLiteral("ribbon-") + QString::fromLatin1(tabNames[tab]));
    }

    window.statusPanels()->setUpdateNotice(QStringLiteral("Ny version tilgængelig"));
    shoot(window.statusPanels(), QStringLiteral("status-bar"));

    for (Screen screen : allScreens()) {
        // All panels are hidden before each screen is shown, so each picture holds that screen
        // alone.
        window.hideAllPanels();
        window.showScreen(screen);
        shoot(&window, QStringLiteral("screen-") + screenName(screen));
    }
}

TEST_F(Screenshots, ProgressWindow)
{
    AppState state;
    test::ScriptedPrompter prompter;
    MainWindow window(state, prompter);
    window.resize(1100, 750);
    window.show();
    ProgressWindow progress(QStringLiteral("Batch udskriv"), QStringLiteral("Udskriver de valgte ordrer ..."), &window);
    // A minimum duration of 0 makes setProgress show the window at once, here with the bar at 2 of
    // 5.
    progress.setMinimumDuration(0);
    progress.setProgress(2, 5);
    shoot(&progress, QStringLiteral("progress-window"));
}

TEST_F(Screenshots, ApplicationMenu)
{
    AppState state;
    test::ScriptedPrompter prompter;
    MainWindow window(state, prompter);
    window.show();
    QMenu* menu = window.ribbon()->applicationMenu();
    // popup takes screen coordinates, so the point is mapped from the window to place the menu
    // near its top left corner.
    menu->popup(window.mapToGlobal(QPoint(4, 40)));
    shoot(menu, QStringLiteral("application-menu"));
    // Each action that has a submenu gets its own picture, named after the action's text; the
    // submenu is hidden before the next one opens so that no picture holds two of them.
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            sub->popup(window.mapToGlobal(QPoint(200, 40)));
            shoot(sub, QStringLiteral("application-menu-") + action->text());
            sub->hide();
        }
    }
    menu->hide();
}

TEST_F(Screenshots, SplashWindow)
{
    SplashWindow splash;
    splash.show();
    for (int i = 0; i < 9; ++i)
        splash.advance();
    shoot(&splash, QStringLiteral("splash"));
}

} // namespace
