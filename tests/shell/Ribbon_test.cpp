/*
 * Tests the main window's ribbon and the splash window. Ribbon tests check the tabs, groups and
 * captions in order, the application menu, and that every button and menu entry runs its command
 * through the MainWindow command registry. They also check enabling and hiding, settings made
 * before a tab is built on demand, and whether captions fit in a 1024-pixel-wide window. The
 * splash tests check its window flags, the progress that stops at its maximum, and that its
 * picture is drawn once into the cache folder and read back on later starts.
 */
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/Ribbon.h"
#include "shell/SplashWindow.h"

#include "platform/Version.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

using namespace vardolin;
using test::ScriptedPrompter;

namespace {

// The ribbon as the user sees it: tab caption, then per group its caption
// and its buttons' captions, in order.
QStringList shownRibbon(Ribbon& ribbon)
{
    // Tabs are built on demand, so all are built first or pages not yet shown would list no
    // buttons.
    ribbon.buildAllTabs();
    QStringList lines;
    QTabWidget* tabs = ribbon.tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        lines << tabs->tabText(i);
        // Each group's caption is its accessible name. Its launcher button, named
        // ribbonGroupCaptionButton, is left out because it opens the group's setup and is not a
        // command button.
        for (QWidget* group : tabs->widget(i)->findChildren<QWidget*>(QStringLiteral("ribbonGroup"))) {
            QStringList captions;
            for (QToolButton* button : group->findChildren<QToolButton*>()) {
                if (button->objectName() != QStringLiteral("ribbonGroupCaptionButton"))
                    captions << button->accessibleName();
            }
            lines << QStringLiteral("  ") + group->accessibleName() + QStringLiteral(": ")
                         + captions.join(QStringLiteral(" | "));
        }
    }
    return lines;
}

// Captions are compared literally, including the two blanks in "Ny  Kredit Nota". The Orders tab
// is the current one right after construction.
TEST(Ribbon, TabsGroupsAndButtonsInTheirOrder)
{
    Ribbon ribbon;
    const QStringList expected{
        QStringLiteral("Ordre Gruppe"),
        QStringLiteral("  Ordre Menu: Liste | Ny Ordre | Udskriv | Batch udskriv | Kopi Ordre | "
                       "View Vare"),
        QStringLiteral("  webshop: Liste"),
        QStringLiteral("  kunder: Liste | Ny Kunde"),
        QStringLiteral("  Tilbud Menu: Liste | Nyt Tilbud | Udskriv Tilbud"),
        QStringLiteral("  arkiv: Dato Faktura Liste | Fuld Faktura Liste | KreditNota Liste | "
                       "Ny  Kredit Nota | Udskriv"),
        QStringLiteral("  Statestik: Lager Status | Køre Liste | Retur Liste"),
        QStringLiteral("Lager Gruppe"),
        QStringLiteral("  Vare Menu: Liste | Ny Vare | Udskriv | Ny Gruppe"),
        QStringLiteral("  Leverandør Menu: Liste | Ny Leverandør"),
        QStringLiteral("  Pakke: Liste | Ny Pakke"),
        QStringLiteral("Kontor Gruppe"),
        QStringLiteral("  Mail: List Alle | Udskriv"),
        QStringLiteral("  E-Mail: Sendt Post"),
        QStringLiteral("Regnskab"),
        QStringLiteral("  Intern: Udlejet periode | Statistik | Periode Total | Fak udskrift"),
        QStringLiteral("  Extern: Export | Kontering"),
        QStringLiteral("  Lister: Udskrifter"),
        QStringLiteral("  Dækningsbidrag: New Button | New SubItem"),
        QStringLiteral("Setup Gruppe"),
        QStringLiteral("  Medarbejder Menu: Liste | Udskriv"),
        QStringLiteral("  Webshop Menu: Menu | Grupper | Mail | Forside | Links | Nyheder | "
                       "Betingelser | Om Os | Diverse | Sortering"),
        QStringLiteral("  Diverse Menu: Prog Setup | Print / E-Mail | Forcast | Hent Udskrifter | "
                       "Links | Afdelinger"),
    };
    EXPECT_EQ(shownRibbon(ribbon), expected);
    EXPECT_EQ(ribbon.currentTab(), RibbonTab::Orders);
}

// Each top entry is listed with its submenu items after a colon. "Backup" has no submenu.
TEST(Ribbon, ApplicationMenuHoldsSupportHelpAndBackup)
{
    Ribbon ribbon;
    QStringList shown;
    for (QAction* action : ribbon.applicationMenu()->actions()) {
        QString line = action->text();
        if (QMenu* sub = action->menu()) {
            QStringList items;
            for (QAction* item : sub->actions())
                items << item->text();
            line += QStringLiteral(": ") + items.join(QStringLiteral(" | "));
        }
        shown << line;
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Support: Opdater | Mail support | Nyheder"),
                                  QStringLiteral("Hjælp: Film | Om | Manual(Online) | Hent Vardolin"),
                                  QStringLiteral("Backup")}));
}

// Every button and menu entry the user can click reaches the handler of its
// command through the registry, and every command has a way to be reached.
TEST(Ribbon, EveryButtonAndMenuEntryReachesARegisteredCommand)
{
    // Every command gets a handler that records its own value, so a click that runs the wrong
    // command, or more than one, shows up in ran.
    AppState state;
    ScriptedPrompter prompter;
    MainWindow window(state, prompter);
    Ribbon* ribbon = window.ribbon();
    QList<Command> ran;
    for (Command command : allCommands())
        window.commands().set(command, [&ran, command] { ran.append(command); });

    std::set<Command> reached;
    QStringList inert;
    for (QToolButton* button : ribbon->buttons()) {
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->text().toStdString();
        const std::optional<Command> command = Ribbon::commandOf(button);
        // A button without a command must be disabled, and it is collected so the exact set can be
        // checked below.
        if (!command) {
            EXPECT_FALSE(button->isEnabled()) << button->accessibleName().toStdString();
            inert << button->accessibleName();
            continue;
        }
        // Asserted, because clicking a disabled button does nothing and the check after the click
        // would then fail for a different reason.
        ASSERT_TRUE(button->isEnabled()) << button->accessibleName().toStdString();
        ran.clear();
        button->click();
        EXPECT_EQ(ran, QList<Command>{*command}) << button->accessibleName().toStdString();
        reached.insert(*command);
    }
    for (QAction* action : ribbon->menuActions()) {
        const std::optional<Command> command = Ribbon::commandOf(action);
        ASSERT_TRUE(command.has_value()) << action->text().toStdString();
        ran.clear();
        action->trigger();
        EXPECT_EQ(ran, QList<Command>{*command}) << action->text().toStdString();
        reached.insert(*command);
    }

    // The buttons that have no handler in the program, and only those.
    EXPECT_EQ(inert, (QStringList{QStringLiteral("Statistik"), QStringLiteral("Periode Total"),
                                  QStringLiteral("New SubItem")}));
    // Every command must be reachable by at least one button or menu entry.
    for (Command command : allCommands())
        EXPECT_TRUE(reached.contains(command)) << commandName(command).toStdString();
}

// Several buttons may share one command, and commandOf reports the same value for each. Both lists
// follow the order of ribbon.buttons().
TEST(Ribbon, ButtonsThatShareACommand)
{
    Ribbon ribbon;
    QStringList links;
    QStringList rentals;
    for (QToolButton* button : ribbon.buttons()) {
        if (Ribbon::commandOf(button) == Command::WebShopLinks)
            links << button->accessibleName();
        if (Ribbon::commandOf(button) == Command::RentalsInPeriod)
            rentals << button->accessibleName();
    }
    EXPECT_EQ(links, (QStringList{QStringLiteral("Links"), QStringLiteral("Links")}));
    EXPECT_EQ(rentals, (QStringList{QStringLiteral("Udlejet periode"), QStringLiteral("New Button")}));
}

// The Ordre Menu group's launcher shows the tooltip "Setup" and runs OrderMenuSetup through the
// registry.
TEST(Ribbon, CaptionButtonOfTheOrderMenuOpensItsSetup)
{
    AppState state;
    ScriptedPrompter prompter;
    MainWindow window(state, prompter);
    QList<Command> ran;
    window.commands().set(Command::OrderMenuSetup, [&] { ran.append(Command::OrderMenuSetup); });
    auto* launcher = window.ribbon()->groupWidget(RibbonGroup::OrderMenu)->findChild<QToolButton*>(
        QStringLiteral("ribbonGroupCaptionButton"));
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->toolTip(), QStringLiteral("Setup"));
    launcher->click();
    EXPECT_EQ(ran, QList<Command>{Command::OrderMenuSetup});
}

TEST(Ribbon, CommandsAndGroupsCanBeSwitchedOff)
{
    Ribbon ribbon;
    ribbon.setCommandEnabled(Command::Departments, false);
    EXPECT_FALSE(ribbon.isCommandEnabled(Command::Departments));
    ribbon.setCommandEnabled(Command::Departments, true);
    EXPECT_TRUE(ribbon.isCommandEnabled(Command::Departments));

    // Both "Links" buttons follow their command.
    ribbon.setCommandEnabled(Command::WebShopLinks, false);
    for (QToolButton* button : ribbon.buttons()) {
        if (Ribbon::commandOf(button) == Command::WebShopLinks) {
            EXPECT_FALSE(button->isEnabled());
        }
    }

    ribbon.setGroupVisible(RibbonGroup::WebShop, false);
    EXPECT_FALSE(ribbon.isGroupVisible(RibbonGroup::WebShop));
    ribbon.setGroupVisible(RibbonGroup::WebShop, true);
    EXPECT_TRUE(ribbon.isGroupVisible(RibbonGroup::WebShop));
}

// At start only the Orders tab is built, so the Setup page has no tool buttons. Switches set now
// must be kept and applied when the tab is built.
TEST(Ribbon, ATabShownLaterHasItsButtonsAsSetBeforeItWasBuilt)
{
    Ribbon ribbon;
    ASSERT_EQ(ribbon.currentTab(), RibbonTab::Orders);
    QWidget* setupPage = ribbon.tabs()->widget(static_cast<int>(RibbonTab::Setup));
    EXPECT_TRUE(setupPage->findChildren<QToolButton*>().isEmpty());

    // Set while the setup tab is not built yet.
    ribbon.setCommandEnabled(Command::Departments, false);
    ribbon.setGroupVisible(RibbonGroup::WebShopMenu, false);
    EXPECT_FALSE(ribbon.isCommandEnabled(Command::Departments));
    EXPECT_TRUE(ribbon.isCommandEnabled(Command::ProgramSettings));
    EXPECT_FALSE(ribbon.isGroupVisible(RibbonGroup::WebShopMenu));

    QList<RibbonTab> activated;
    QObject::connect(&ribbon, &Ribbon::tabActivated, [&](RibbonTab tab) { activated << tab; });
    // Making Setup current builds it and emits tabActivated once for that tab.
    ribbon.setCurrentTab(RibbonTab::Setup);
    EXPECT_EQ(activated, QList<RibbonTab>{RibbonTab::Setup});

    int departments = 0;
    for (QToolButton* button : setupPage->findChildren<QToolButton*>()) {
        if (Ribbon::commandOf(button) == Command::Departments) {
            ++departments;
            EXPECT_FALSE(button->isEnabled());
        }
        if (Ribbon::commandOf(button) == Command::ProgramSettings) {
            EXPECT_TRUE(button->isEnabled());
        }
    }
    // Exactly one Departments button exists, and it was created disabled as set earlier.
    // ProgramSettings, never switched off, is enabled.
    EXPECT_EQ(departments, 1);
    EXPECT_TRUE(ribbon.groupWidget(RibbonGroup::WebShopMenu)->isHidden());
    EXPECT_FALSE(ribbon.isCommandEnabled(Command::Departments));

    // Once built, the buttons follow their command as the others do.
    ribbon.setCommandEnabled(Command::Departments, true);
    EXPECT_TRUE(ribbon.isCommandEnabled(Command::Departments));
    ribbon.setGroupVisible(RibbonGroup::WebShopMenu, true);
    EXPECT_TRUE(ribbon.isGroupVisible(RibbonGroup::WebShopMenu));
}

// After its handler is removed, runCommand reports false and no screen becomes visible.
TEST(Ribbon, CommandsWithoutAHandlerDoNothing)
{
    AppState state;
    ScriptedPrompter prompter;
    MainWindow window(state, prompter);
    window.commands().remove(Command::OrderList);
    EXPECT_FALSE(window.runCommand(Command::OrderList));
    EXPECT_EQ(window.visibleScreen(), std::nullopt);
}

// What a large button shows of its caption: each line as the style draws it,
// shortened in the middle to the room the button has (and to the part of it
// the ribbon does not cut off at the right), lines joined by blanks.
static QString shownCaption(const QToolButton* button, int visibleWidth)
{
    // The style's frame width is taken off both sides, so room is the text width inside the
    // narrower of the button and its visible part.
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int room = std::min(button->width(), visibleWidth) - 2 * frame;
    const QFontMetrics metrics(button->font());
    QStringList shown;
    for (const QString& line : button->text().split(QLatin1Char('\n')))
        shown << metrics.elidedText(line, Qt::ElideMiddle, room);
    // Elided lines are joined and simplified so they compare against the accessible name,
    // simplified the same way.
    return shown.join(QLatin1Char(' ')).simplified();
}

// At 1024 pixels wide, each tab's page must fit its scroll area. Each visible command button whose
// left edge lies inside the viewport must show its caption whole. For example, a button starting
// 900 pixels in on a viewport 1000 wide has 100 pixels to show it in.
TEST(Ribbon, CaptionsStayWholeWordsInAWindow1024PixelsWide)
{
    AppState state;
    ScriptedPrompter prompter;
    MainWindow window(state, prompter);
    window.resize(1024, 700);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_LE(window.width(), 1024);
    Ribbon* ribbon = window.ribbon();
    for (int tab = 0; tab < ribbon->tabs()->count(); ++tab) {
        ribbon->setCurrentTab(static_cast<RibbonTab>(tab));
        QCoreApplication::processEvents();
        auto* clip = qobject_cast<QScrollArea*>(ribbon->tabs()->currentWidget());
        ASSERT_NE(clip, nullptr);
        QWidget* page = clip->widget();
        // The page's minimum width must not exceed the viewport, so nothing needs scrolling.
        EXPECT_LE(page->minimumSizeHint().width(), clip->viewport()->width()) << "tab " << tab << " fits";
        int shownButtons = 0;
        for (QToolButton* button : page->findChildren<QToolButton*>()) {
            if (button->objectName() == QStringLiteral("ribbonGroupCaptionButton") || !button->isVisibleTo(page))
                continue;
            // Horizontal position of the button in the viewport. What lies right of the viewport's
            // width is cut off.
            const int left = button->mapTo(clip->viewport(), QPoint(0, 0)).x();
            const int visible = clip->viewport()->width() - left;
            if (visible <= 0)
                continue; // beyond the right edge: not shown at all
            ++shownButtons;
            EXPECT_EQ(shownCaption(button, visible).toStdString(), button->accessibleName().simplified().toStdString())
                << "tab " << tab << ": " << button->width() << " px wide";
        }
        // Each tab shows at least one button, so the loop above really checked some.
        EXPECT_GT(shownButtons, 0) << "tab " << tab;
    }
}

// ---------------------------------------------------------------------------
// Splash window

TEST(SplashWindow, BorderlessOnTopWithVersionAndProgress)
{
    // Frameless and on top. Fifty calls to advance() stop at the maximum of 24 instead of going
    // past it.
    SplashWindow splash;
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Two blanks between the colon and the version.
    EXPECT_EQ(splash.versionText(), QStringLiteral("Version :  ") + fileVersionText());
    EXPECT_EQ(SplashWindow::kProgressMaximum, 24);
    EXPECT_EQ(splash.progress(), 0);
    for (int i = 0; i < 50; ++i)
        splash.advance();
    EXPECT_EQ(splash.progress(), 24);
}

TEST(SplashWindow, ThePictureDrawnAtTheFirstStartIsReadBackByTheNext)
{
    // XDG_CACHE_HOME is pointed at a temporary folder, so the picture file lands where the test
    // can inspect it. The earlier value is saved for the end.
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    const QByteArray before = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    const auto shown = [] {
        SplashWindow splash;
        splash.showAndPaint();
        return splash.grab().toImage();
    };
    const auto kept = [&] {
        return QDir(cache.filePath(QStringLiteral("vardolin"))).entryInfoList(QDir::Files);
    };

    // The first show writes one file into the vardolin cache folder.
    const QImage drawn = shown();
    ASSERT_EQ(kept().size(), 1);
    const QFileInfo file = kept().first();
    const QDateTime written = file.lastModified();
    // The second show gives the same image without rewriting the file, as the unchanged
    // modification time shows.
    EXPECT_EQ(shown(), drawn);
    EXPECT_EQ(QFileInfo(file.filePath()).lastModified(), written);

    // A file that is not a whole picture is drawn anew and replaced.
    {
        QFile cut(file.filePath());
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        // Cutting the file to half its size leaves a picture that cannot be read back.
        cut.resize(cut.size() / 2);
    }
    EXPECT_EQ(shown(), drawn);
    // The half file is redrawn and written again at its full size.
    EXPECT_EQ(QFileInfo(file.filePath()).size(), file.size());

    // Without a cache folder the picture is still drawn.
    qputenv("XDG_CACHE_HOME", QByteArray("/proc/ingen-mappe"));
    EXPECT_EQ(shown(), drawn);

    // Restores the variable. An empty earlier value is treated as unset.
    if (before.isEmpty())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", before);
}

} // namespace
