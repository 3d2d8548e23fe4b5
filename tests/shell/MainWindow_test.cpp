/*
 * Exercises the main window shell through its public functions and widgets, checking results
 * rather than internals. Pure helpers (caption building, placing a stored window on a screen,
 * reading the first argument, decoding lock-key modifiers) are tested with tables of inputs and
 * expected outputs. The window tests build an AppState and a ScriptedPrompter, hand both to a
 * MainWindow, and then drive tabs, commands, screens, the idle timer and closing, either recording
 * commands instead of running them or letting the real handlers change the visible screen.
 * ScreenStack, ScreenPanel and the status bar are also tested on their own, without a window.
 */
#include "shell/AppState.h"
#include "shell/IniFile.h"
#include "shell/LocalSettings.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowFrame.h"
#include "shell/MainWindowStatusBar.h"
#include "shell/Ribbon.h"
#include "shell/ScreenStack.h"

#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vardolin;
using test::ScriptedPrompter;

namespace {

// ---------------------------------------------------------------------------
// Title and caption

struct CaptionCase {
    // Suffix for the generated test name, so it must be unique and usable as an identifier.
    const char* name;
    // Passed to programTitle as the first command line argument.
    const char* argument;
    const char* caption;
};

// GoogleTest calls this to print the parameter in failure messages; quoting the argument keeps
// blank-only cases visible.
void PrintTo(const CaptionCase& c, std::ostream* os)
{
    *os << '"' << c.argument << '"';
}

class CaptionTable : public ::testing::TestWithParam<CaptionCase> {};

// Per the table, an argument of only blanks or a tab is dropped and any other argument is kept
// exactly as given; mainWindowCaption then appends " (32-bit)". For example, "Lager" gives the
// version, a space, "Lager", then the suffix.
TEST_P(CaptionTable, CaptionFollowsTheFirstArgument)
{
    const CaptionCase& c = GetParam();
    const QString title = programTitle(QStringLiteral("2.19"), QString::fromUtf8(c.argument));
    EXPECT_EQ(mainWindowCaption(title), QString::fromUtf8(c.caption));
}

// The lambda names each instance after its case's name field, for example
// CaptionTable/Arguments_NoArgument style names.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CaptionTable,
    ::testing::Values(CaptionCase{"NoArgument", "", "Vardolin 2.19 (32-bit)"},
                      CaptionCase{"Argument", "Lager", "Vardolin 2.19 Lager (32-bit)"},
                      CaptionCase{"BlanksOnly", "   ", "Vardolin 2.19 (32-bit)"},
                      CaptionCase{"TabOnly", "\t", "Vardolin 2.19 (32-bit)"},
                      // Not blank: added as given, blanks and all.
                      CaptionCase{"ArgumentWithBlanks", " Kontor 2 ",
                                  "Vardolin 2.19  Kontor 2  (32-bit)"}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

// Worked example for the first row: 455+1100 exceeds 1440, so x becomes 1440-1100=340, and 236+750
// exceeds 900, so y becomes 150. A window larger than the screen is shrunk to it and placed at the
// screen's corner. On the second screen y=10 is raised to the top at 30, while x stays because
// 2000+1000 ends before 1920+1280.
TEST(WindowOnScreen, TheStoredPlaceAndSizeAreKeptWithinTheScreen)
{
    struct Case {
        QRect stored;
        QRect screen;
        QRect placed;
    };
    const Case cases[] = {
        // The shipped defaults on small screens: moved and shrunk to fit.
        {{455, 236, 1100, 750}, {0, 0, 1440, 900}, {340, 150, 1100, 750}},
        {{455, 236, 1100, 750}, {0, 0, 1024, 700}, {0, 0, 1024, 700}},
        {{455, 236, 1100, 750}, {0, 0, 800, 600}, {0, 0, 800, 600}},
        // What fits stays as stored.
        {{40, 30, 1000, 700}, {0, 0, 1920, 1080}, {40, 30, 1000, 700}},
        // Left of or above the screen: brought in.
        {{-300, -50, 800, 600}, {0, 0, 1280, 800}, {0, 0, 800, 600}},
        // A second screen to the right, with a panel on top.
        {{2000, 10, 1000, 700}, {1920, 30, 1280, 994}, {2000, 30, 1000, 700}},
    };
    // SCOPED_TRACE tags each failure with the stored position and screen size, since every row
    // runs in one test.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.x() << "," << c.stored.y() << " on " << c.screen.width() << "x"
                                        << c.screen.height());
        EXPECT_EQ(windowGeometryOnScreen(c.stored, c.screen), c.placed);
    }
}

// A screen needing more room than the window has scrolls inside it: the
// window neither grows past a small screen's edge nor squeezes the screen.
TEST(WindowOnScreen, AScreenLargerThanTheWindowScrollsAndTheWindowKeepsItsSize)
{
    // Both sizes are smaller than the 1040x900 minimum given to the screen widget below, so the
    // content cannot fit without scrolling.
    for (const QSize size : {QSize(1024, 700), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        AppState state;
        ScriptedPrompter prompter;
        MainWindow window(state, prompter);
        window.resize(size);
        window.show();
        // Created without a parent and handed to setScreenWidget; the test never deletes it
        // itself.
        auto* tall = new QWidget;
        tall->setMinimumSize(1040, 900);
        auto* lowest = new QPushButton(QStringLiteral("Gem"), tall);
        // Placed near the bottom-right of the minimum area, beyond what either window size can
        // show at once.
        lowest->move(900, 860);
        window.setScreenWidget(Screen::ItemEditor, tall);
        window.showScreen(Screen::ItemEditor);
        // Two passes, so that layout work posted while the first pass runs is also done before
        // sizes are checked.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        EXPECT_EQ(window.size(), size);
        // The window's minimum size hint must not take on the screen's large minimum, or it could
        // not stay at the small size.
        EXPECT_LE(window.minimumSizeHint().width(), size.width());
        EXPECT_LE(window.minimumSizeHint().height(), size.height());
        EXPECT_GE(tall->width(), 1040);
        EXPECT_GE(tall->height(), 900);
        auto* view = window.findChild<QScrollArea*>(QStringLiteral("screenView"));
        ASSERT_NE(view, nullptr);
        // A positive maximum means the scroll area has content taller than its viewport.
        EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
        view->ensureWidgetVisible(lowest);
        // The button's rectangle in viewport coordinates, checked to lie fully inside after
        // scrolling.
        const QRect shown(lowest->mapTo(view->viewport(), QPoint(0, 0)), lowest->size());
        EXPECT_TRUE(view->viewport()->rect().contains(shown));
    }
}

// A screen whose minimum fits the window is laid out in the window's room
// and does not scroll, even where a wrapped text makes its height follow its
// width and its preferred height is more than the window has.
TEST(WindowOnScreen, AScreenThatFitsTheDefaultWindowDoesNotScroll)
{
    AppState state;
    ScriptedPrompter prompter;
    MainWindow window(state, prompter);
    // A default WindowPlacement holds the size a new window starts with.
    const WindowPlacement standard;
    ASSERT_EQ(window.size(), QSize(standard.width, standard.height));
    window.show();
    auto* screen = new QWidget;
    auto* layout = new QVBoxLayout(screen);
    auto* wrapped = new QLabel(QStringLiteral("Oprettet af: Karen Jensen - Rettet sidst af: Søren Holm - "
                                              "Faktureret af: Karen Jensen"));
    wrapped->setWordWrap(true);
    layout->addWidget(wrapped);
    // Preferred far taller than the window, content with much less.
    auto* text = new QTextEdit;
    text->setMinimumHeight(120);
    layout->addWidget(text, 1);
    auto* save = new QPushButton(QStringLiteral("Gem"));
    layout->addWidget(save);
    // The spacer's preferred height of 2000 pushes the preferred height of the screen far past the
    // window, while its Preferred policy still lets it shrink.
    layout->addSpacerItem(new QSpacerItem(0, 2000, QSizePolicy::Minimum, QSizePolicy::Preferred));
    window.setScreenWidget(Screen::ItemEditor, screen);
    window.showScreen(Screen::ItemEditor);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    auto* view = window.findChild<QScrollArea*>(QStringLiteral("screenView"));
    ASSERT_NE(view, nullptr);
    // A maximum of zero means the screen was laid out in the available room with nothing to
    // scroll.
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    const QRect shown(save->mapTo(view->viewport(), QPoint(0, 0)), save->size());
    EXPECT_TRUE(view->viewport()->rect().contains(shown));
}

// Index 0 is the program path; only index 1 is returned, further arguments are ignored, and with
// no argument the result is a null QString.
TEST(ProgramTitle, FirstArgumentIsTheOneAfterTheProgram)
{
    EXPECT_EQ(firstCommandLineArgument({QStringLiteral("/opt/vardolin")}), QString());
    EXPECT_EQ(firstCommandLineArgument(
                  {QStringLiteral("/opt/vardolin"), QStringLiteral("Test"), QStringLiteral("x")}),
              QStringLiteral("Test"));
}

// setProgramTitle both stores the title in the shared state and applies the caption suffix to the
// window title.
TEST(ProgramTitle, WindowShowsTheCaptionOfItsTitle)
{
    AppState state;
    ScriptedPrompter prompter;
    MainWindow window(state, prompter);
    window.setProgramTitle(QStringLiteral("Vardolin 2.19 Demo"));
    EXPECT_EQ(state.programTitle, QStringLiteral("Vardolin 2.19 Demo"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vardolin 2.19 Demo (32-bit)"));
}

// ---------------------------------------------------------------------------
// The window with every command recorded instead of run

class MainWindowTest : public ::testing::Test {
protected:
    // state and prompter are declared before window, so they are constructed first and are valid
    // when the window takes them.
    MainWindowTest() : window(state, prompter) {}

    // Every command records itself instead of doing its work.
    void recordAllCommands()
    {
        // Replaces the handler of every command with one that only appends the command to ran, in
        // the order run.
        for (Command command : allCommands())
            window.commands().set(command, [this, command] { ran.append(command); });
    }

    // Makes `tab` the active tab without the tab change doing anything.
    void quietlySelect(RibbonTab tab)
    {
        // Tab changes run nothing while startUpDone is false, as the TabChange cases check, so it
        // is cleared for the switch and then put back.
        const bool started = state.startUpDone;
        state.startUpDone = false;
        window.ribbon()->setCurrentTab(tab);
        state.startUpDone = started;
    }

    AppState state;
    ScriptedPrompter prompter;
    MainWindow window;
    QList<Command> ran;
};

// ---------------------------------------------------------------------------
// Tab change × startUpDone

struct TabCase {
    RibbonTab tab;
    bool started;
    // Empty when the tab change must run no command at all.
    std::optional<Command> expected;
};

// Prints the tab as its underlying number and whether start-up had finished.
void PrintTo(const TabCase& c, std::ostream* os)
{
    *os << "tab " << static_cast<int>(c.tab) << (c.started ? ", started" : ", starting");
}

class TabChange : public MainWindowTest, public ::testing::WithParamInterface<TabCase> {};

// No command runs during start-up; once started, each tab runs its own command, except Accounting,
// which runs none.
TEST_P(TabChange, OpensTheTabsScreenOnlyOnceStarted)
{
    const TabCase& c = GetParam();
    recordAllCommands();
    // Start from a tab other than the one under test.
    quietlySelect(c.tab == RibbonTab::Stock ? RibbonTab::Orders : RibbonTab::Stock);
    state.startUpDone = c.started;

    window.ribbon()->setCurrentTab(c.tab);

    // ASSERT so that a failed switch stops before the command checks.
    ASSERT_EQ(window.ribbon()->currentTab(), c.tab);
    if (c.expected)
        EXPECT_EQ(ran, QList<Command>{*c.expected});
    else
        EXPECT_TRUE(ran.isEmpty());
}

std::string tabCaseName(const ::testing::TestParamInfo<TabCase>& info)
{
    // Indexed by the enum's underlying value, so the names must follow the RibbonTab order.
    const char* const tabs[] = {"Orders", "Stock", "Office", "Accounting", "Setup"};
    return std::string(tabs[static_cast<int>(info.param.tab)])
        + (info.param.started ? "_Started" : "_DuringStartUp");
}

INSTANTIATE_TEST_SUITE_P(
    TabsAndStart, TabChange,
    ::testing::Values(TabCase{RibbonTab::Orders, false, std::nullopt},
                      TabCase{RibbonTab::Stock, false, std::nullopt},
                      TabCase{RibbonTab::Office, false, std::nullopt},
                      TabCase{RibbonTab::Accounting, false, std::nullopt},
                      TabCase{RibbonTab::Setup, false, std::nullopt},
                      TabCase{RibbonTab::Orders, true, Command::OrderList},
                      TabCase{RibbonTab::Stock, true, Command::ItemGroupList},
                      TabCase{RibbonTab::Office, true, Command::Calendar},
                      TabCase{RibbonTab::Accounting, true, std::nullopt},
                      TabCase{RibbonTab::Setup, true, Command::ProgramSettings}),
    tabCaseName);

// The Accounting tab runs no command, so the previously shown screen remains visible.
TEST_F(MainWindowTest, AccountingTabLeavesTheScreenThatWasShown)
{
    state.startUpDone = true;
    window.runCommand(Command::StockStatus);
    ASSERT_EQ(window.visibleScreen(), Screen::StockStatus);

    window.ribbon()->setCurrentTab(RibbonTab::Accounting);

    EXPECT_EQ(window.visibleScreen(), Screen::StockStatus);
}

// With the real handlers, each tab change makes its default screen visible; note that Stock shows
// ItemList though its tab command is ItemGroupList.
TEST_F(MainWindowTest, TabChangeOpensTheDefaultScreen)
{
    state.startUpDone = true;
    window.ribbon()->setCurrentTab(RibbonTab::Stock);
    EXPECT_EQ(window.visibleScreen(), Screen::ItemList);
    window.ribbon()->setCurrentTab(RibbonTab::Office);
    EXPECT_EQ(window.visibleScreen(), Screen::Calendar);
    window.ribbon()->setCurrentTab(RibbonTab::Setup);
    EXPECT_EQ(window.visibleScreen(), Screen::ProgramSettings);
    window.ribbon()->setCurrentTab(RibbonTab::Orders);
    EXPECT_EQ(window.visibleScreen(), Screen::OrderList);
}

// Every command is recorded except ShowSetupTab, which keeps switching the tab so the tab change
// itself can be observed.
TEST_F(MainWindowTest, QuickAccessSetupSelectsTheSetupTab)
{
    recordAllCommands();
    // The quick access button's own handler stays: it switches the tab.
    window.commands().set(Command::ShowSetupTab,
                          [this] { window.ribbon()->setCurrentTab(RibbonTab::Setup); });
    state.startUpDone = true;
    // Found by object name, so renaming the button breaks this test.
    QToolButton* setup = window.ribbon()->findChild<QToolButton*>(
        QStringLiteral("ribbonQuickAccessSetup"));
    ASSERT_NE(setup, nullptr);

    setup->click();
    EXPECT_EQ(window.ribbon()->currentTab(), RibbonTab::Setup);
    EXPECT_EQ(ran, QList<Command>{Command::ProgramSettings});

    // Already on the tab: no tab change, nothing opens.
    ran.clear();
    // A click on the tab that is already current causes no tab change, so no command is recorded.
    setup->click();
    EXPECT_TRUE(ran.isEmpty());
}

// ---------------------------------------------------------------------------
// HideAllPanels

TEST_F(MainWindowTest, HideAllPanelsResetsTheScreenStateAndHidesEveryScreen)
{
    // Sets every field the test checks, both those hideAllPanels resets and those it must leave
    // alone.
    window.showScreen(Screen::OrderEditor);
    state.webOrderOnScreen = true;
    state.employeeEditMode = EmployeeEditMode::Edit;
    state.lastOrderField = OrderField::OrderDiscount;
    state.orderEditMode = OrderEditMode::EditOrder;
    state.editingExistingSupplier = true;
    int saveButtonEnabled = 0;
    // Counts calls of a step registered with addHideAllPanelsStep; hideAllPanels runs it once per
    // call.
    window.addHideAllPanelsStep([&] { ++saveButtonEnabled; });

    window.hideAllPanels();

    EXPECT_FALSE(state.webOrderOnScreen);
    EXPECT_EQ(state.employeeEditMode, EmployeeEditMode::None);
    EXPECT_EQ(state.lastOrderField, OrderField::None);
    EXPECT_EQ(saveButtonEnabled, 1);
    // No screen is visible after hiding everything.
    EXPECT_EQ(window.visibleScreen(), std::nullopt);
    // What the routine does not reset stays.
    EXPECT_EQ(state.orderEditMode, OrderEditMode::EditOrder);
    EXPECT_TRUE(state.editingExistingSupplier);
}

// Resetting belongs to hideAllPanels only; showScreen by itself keeps the state as set.
TEST_F(MainWindowTest, ShowingAScreenResetsNothing)
{
    state.webOrderOnScreen = true;
    state.employeeEditMode = EmployeeEditMode::New;
    window.showScreen(Screen::WebOrderList);
    EXPECT_TRUE(state.webOrderOnScreen);
    EXPECT_EQ(state.employeeEditMode, EmployeeEditMode::New);
    EXPECT_EQ(window.visibleScreen(), Screen::WebOrderList);
}

// Each command with a screen must run hideAllPanels once before showing that screen; commands
// without one are skipped and not counted.
TEST_F(MainWindowTest, EveryScreenCommandHidesAllFirst)
{
    int steps = 0;
    window.addHideAllPanelsStep([&] { ++steps; });
    int screenCommands = 0;
    for (Command command : allCommands()) {
        const std::optional<Screen> screen = commandScreen(command);
        if (!screen)
            continue;
        ++screenCommands;
        // Set again before every command so each command proves on its own that it reset the flag.
        state.webOrderOnScreen = true;
        ASSERT_TRUE(window.runCommand(command)) << commandName(command).toStdString();
        EXPECT_FALSE(state.webOrderOnScreen) << commandName(command).toStdString();
        EXPECT_EQ(window.visibleScreen(), *screen) << commandName(command).toStdString();
    }
    // One step per screen command shows hide-all ran exactly once each time, never twice.
    EXPECT_EQ(steps, screenCommands);
}

// ---------------------------------------------------------------------------
// Screen stack

TEST(ScreenStack, OnePagePerScreenAndASubsystemReplacesItsPage)
{
    ScreenStack stack;
    // The stack holds one page more than there are screens, and no screen is visible at first.
    EXPECT_EQ(stack.count(), allScreens().size() + 1);
    EXPECT_EQ(stack.visibleScreen(), std::nullopt);
    for (Screen screen : allScreens()) {
        // Every screen begins as a placeholder whose accessible name is not empty.
        EXPECT_TRUE(stack.isPlaceholder(screen));
        EXPECT_FALSE(stack.screenWidget(screen)->accessibleName().isEmpty())
            << screenName(screen).toStdString();
    }

    stack.showScreen(Screen::CustomerList);
    // QPointer becomes null when the widget is deleted, so the placeholder's deletion can be seen.
    QPointer<QWidget> placeholder = stack.screenWidget(Screen::CustomerList);
    auto* own = new QLabel(QStringLiteral("Kunder"));
    stack.setScreenWidget(Screen::CustomerList, own);

    EXPECT_EQ(stack.screenWidget(Screen::CustomerList), own);
    EXPECT_FALSE(stack.isPlaceholder(Screen::CustomerList));
    EXPECT_EQ(stack.visibleScreen(), Screen::CustomerList);
    EXPECT_EQ(stack.count(), allScreens().size() + 1);
    // Running deferred deletions shows the replaced placeholder was removed through deleteLater,
    // not deleted at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(placeholder.isNull());
}

TEST(ScreenPanel, TheCaptionBarIsMadeWhenThePanelIsFirstShown)
{
    // centred wraps the text in markup; the accessible name is the plain text without it.
    ScreenPanel panel(ScreenPanel::centred(QStringLiteral("Kunde liste")));
    EXPECT_EQ(panel.caption(), ScreenPanel::centred(QStringLiteral("Kunde liste")));
    EXPECT_EQ(panel.accessibleName(), QStringLiteral("Kunde liste"));
    // The caption bar does not exist until the panel is first shown.
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("screenCaption")), nullptr);

    panel.resize(600, 400);
    panel.show();
    auto* bar = panel.findChild<QLabel*>(QStringLiteral("screenCaption"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->text(), panel.caption());
    // Above the body, the whole width, laid out before anything is painted.
    EXPECT_EQ(bar->geometry().top(), 0);
    EXPECT_EQ(bar->width(), panel.width());
    EXPECT_GE(panel.body()->geometry().top(), bar->geometry().bottom());

    // A caption set afterwards goes to the bar; an empty one hides it.
    panel.setCaption(QStringLiteral("Leverandører"));
    EXPECT_EQ(bar->text(), QStringLiteral("Leverandører"));
    // An empty caption hides the bar rather than removing it.
    panel.setCaption(QString());
    EXPECT_FALSE(bar->isVisible());
}

TEST(ScreenStack, AScreenIsBuiltOnceWhenFirstWanted)
{
    ScreenStack stack;
    QList<std::pair<Screen, QWidget*>> made;
    // The made step is called after a maker has run, with the screen and the widget it now has.
    stack.setScreenMadeStep([&](Screen screen, QWidget* widget) { made.append({screen, widget}); });
    int builds = 0;
    QWidget* own = nullptr;
    // This maker sets the real widget; the ItemList maker below sets none and only counts.
    const auto build = [&] {
        ++builds;
        own = new QLabel(QStringLiteral("Kunder"));
        stack.setScreenWidget(Screen::CustomerList, own);
    };
    stack.setScreenMaker(Screen::CustomerList, build);
    stack.setScreenMaker(Screen::ItemList, [&] { ++builds; });
    EXPECT_EQ(builds, 0);
    EXPECT_TRUE(stack.isPlaceholder(Screen::CustomerList));

    // Shown first: built, and its own widget is the one on screen.
    stack.showScreen(Screen::CustomerList);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(stack.visibleScreen(), Screen::CustomerList);
    EXPECT_EQ(stack.currentWidget(), own);
    EXPECT_EQ(made, (QList<std::pair<Screen, QWidget*>>{{Screen::CustomerList, own}}));

    // Never again, however it is reached.
    stack.hideAll();
    stack.showScreen(Screen::CustomerList);
    EXPECT_EQ(stack.screenWidget(Screen::CustomerList), own);
    EXPECT_EQ(builds, 1);

    // Asked for its widget first: built as well.
    stack.screenWidget(Screen::ItemList);
    EXPECT_EQ(builds, 2);
    stack.showScreen(Screen::ItemList);
    EXPECT_EQ(builds, 2);

    // A screen that is there already takes no maker.
    stack.setScreenMaker(Screen::CustomerList, build);
    stack.showScreen(Screen::CustomerList);
    EXPECT_EQ(builds, 2);
}

TEST(ScreenPanel, CaptionMarkupAndAccessibleName)
{
    ScreenPanel panel;
    panel.setCaption(ScreenPanel::blueCentred(QStringLiteral("Program opsætning")));
    // blueCentred wraps the text in a blue font tag and a centred paragraph; the accessible name
    // drops the markup.
    EXPECT_EQ(panel.caption(), QStringLiteral("<FONT color=\"#0000FF\"><P align=\"center\">"
                                              "Program opsætning</P></FONT>"));
    EXPECT_EQ(panel.accessibleName(), QStringLiteral("Program opsætning"));
}

// ---------------------------------------------------------------------------
// Form resize: "Fuldskærm" follows the maximised state

TEST_F(MainWindowTest, FullScreenBoxFollowsTheMaximisedState)
{
    QCheckBox box(QStringLiteral("Fuldskærm"));
    window.show();
    // Bound after show, so the box starts from the normal, unchecked state.
    window.bindFullScreenBox(&box);
    EXPECT_FALSE(box.isChecked());

    window.showMaximized();
    // Window state changes arrive as events, so they are processed before the box is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.isChecked());

    window.showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(box.isChecked());
}

// ---------------------------------------------------------------------------
// Close and idle close

class MainWindowCloseTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Makes a data folder in a temporary directory, which is removed with the fixture.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data")));
        // The program folder is stored with a trailing slash.
        state.programFolderPath = dir.path() + QLatin1Char('/');
        settingsPath = dir.filePath(QStringLiteral("data/setings.ini"));
        QFile f(settingsPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Stored placement 455,236 at 1100x750 with CRLF line ends, and an empty department.
        f.write("[PLAS]\r\nhoj=750\r\nbred=1100\r\nvenstre=455\r\ntop=236\r\n"
                "[set]\r\nprintpass=1\r\nafdeling=\r\n");
        f.close();
        // Differs from the empty stored department, so a save on close can be seen in the file.
        state.workstationDepartment = QStringLiteral("Nord");
        // A place and size other than the stored ones.
        window.setGeometry(100, 120, 900, 600);
        window.show();
        QCoreApplication::processEvents();
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value.
    QByteArray settingsBytes() const
    {
        QFile f(settingsPath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    void idleFor(qint64 seconds)
    {
        // Makes the window see a fixed idle time in seconds instead of the real one.
        window.setIdleSource([seconds] { return seconds; });
    }

    QTemporaryDir dir;
    QString settingsPath;
};

TEST_F(MainWindowCloseTest, IdleCheckRunsEveryTenSeconds)
{
    // Interval is in milliseconds, so 10'000 is ten seconds.
    EXPECT_EQ(window.idleTimer()->interval(), 10'000);
    EXPECT_TRUE(window.idleTimer()->isActive());
}

TEST_F(MainWindowCloseTest, IdleForExactly17000SecondsStaysOpen)
{
    // The limit is strict: 17000 seconds keeps the window open, one second more closes it.
    idleFor(17'000);
    window.checkIdle();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(state.idleClose);
}

TEST_F(MainWindowCloseTest, IdleFor17001SecondsClosesAskingAndWritingNothing)
{
    // Idle closing must show no prompts and leave the settings file byte-for-byte unchanged.
    const QByteArray before = settingsBytes();
    idleFor(17'001);
    window.checkIdle();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(state.idleClose);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(settingsBytes(), before);
}

TEST_F(MainWindowCloseTest, UserCloseSavesTheWorkstationSettingsAndAsks)
{
    // Answers the two questions that closing asks with false; the count checks exactly two were
    // asked.
    prompter.answer({false, false});
    window.close();
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 2);
    // value_or gives an empty IniFile if loading fails, so the value checks fail rather than
    // crash.
    const IniFile ini = IniFile::load(settingsPath).value_or(IniFile());
    EXPECT_EQ(ini.value(QStringLiteral("set"), QStringLiteral("afdeling")), QStringLiteral("Nord"));
    EXPECT_EQ(ini.intValue(QStringLiteral("PLAS"), QStringLiteral("bred"), 0), 1100);
}

// ---------------------------------------------------------------------------
// Status bar

TEST(StatusBar, SixPanelsWithDateTimeAndTexts)
{
    MainWindowStatusBar bar;
    // A fixed clock makes the date and time panels predictable: zero-padded day-month-year with
    // dashes, and hours:minutes:seconds.
    bar.setClock([] { return QDateTime(QDate(2027, 3, 5), QTime(8, 7, 6)); });
    bar.setCompanyText(QStringLiteral("Firma Udlejning A/S"));
    bar.setUpdateNotice(QStringLiteral("Ny version tilgængelig"));

    using P = MainWindowStatusBar;
    EXPECT_EQ(bar.panel(P::DatePanel)->text(), QStringLiteral("05-03-2027"));
    EXPECT_EQ(bar.panel(P::TimePanel)->text(), QStringLiteral("08:07:06"));
    EXPECT_EQ(bar.panel(P::CapsLockPanel)->text(), QStringLiteral("CAPS"));
    EXPECT_EQ(bar.panel(P::NumLockPanel)->text(), QStringLiteral("NUM"));
    EXPECT_EQ(bar.panel(P::CompanyPanel)->text(), QStringLiteral("Firma Udlejning A/S"));
    EXPECT_EQ(bar.panel(P::UpdatePanel)->text(), QStringLiteral("Ny version tilgængelig"));
    // Left to right in panel order.
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(bar.panel(P::Panel(i))->objectName(), QStringLiteral("statusPanel%1").arg(i));
    }
}

TEST(StatusBar, LockKeysFromTheNativeModifiers)
{
    struct Case {
        quint32 modifiers;
        LockKeys keys;
    };
    // The pair is caps then num: per the cases, the Lock bit lights caps, Mod2 lights num, and
    // Shift, Control and Alt light nothing.
    const Case cases[] = {
        {0x00, {false, false}},
        {0x02, {true, false}},   // Lock
        {0x10, {false, true}},   // Mod2
        {0x13, {true, true}},    // Shift + Lock + Mod2
        {0x0d, {false, false}},  // Shift + Control + Alt: no lamp
    };
    for (const Case& c : cases)
        EXPECT_EQ(lockKeysFromNativeModifiers(c.modifiers), c.keys) << c.modifiers;

    MainWindowStatusBar bar;
    // Lock state is shown by enabling or disabling the panel, not by changing its text.
    bar.setLockKeys({true, false});
    EXPECT_TRUE(bar.panel(MainWindowStatusBar::CapsLockPanel)->isEnabled());
    EXPECT_FALSE(bar.panel(MainWindowStatusBar::NumLockPanel)->isEnabled());
}

} // namespace
