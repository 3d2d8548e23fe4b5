#include "masterdata/ForecastStartUp.h"
#include "platform/IdleTracker.h"
#include "platform/Jpeg.h"
#include "platform/ShellOpener.h"
#include "platform/ToolkitWarmUp.h"
#include "shell/AppState.h"
#include "shell/DatabaseWaitSign.h"
#include "shell/HelpMenu.h"
#include "shell/LocalSettings.h"
#include "shell/LocalTimeZone.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowStatusBar.h"
#include "shell/Prompter.h"
#include "shell/SplashWindow.h"
#include "shell/StartUp.h"
#include "shell/StartUpDatabaseWork.h"
#include "shell/TerminationSignal.h"
#include "shell/Texts.h"
#include "shell/Update.h"
#include "webshop/WebShopStartUp.h"
#include "wiring/MessageLinePrompter.h"
#include "wiring/ProgramScreens.h"
#include "wiring/ProgramStart.h"
#include "wiring/SplashAwarePrompter.h"

#include <QApplication>
#include <QImageReader>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace vardolin;

int main(int argc, char** argv)
{
    // Dates read from the database are converted with the zone read once.
    settleLocalTimeZone();
    // The fonts and picture formats are read while the toolkit starts and
    // the splash shows.
    ToolkitWarmUp warmUp;
    QApplication app(argc, argv);
    // A logout's SIGTERM ends the program as a close does: its workstation
    // id is let go at once.
    endOnTerminationSignal(app);
    warmUp.toolkitStarted();
    // Whatever else decodes a picture through the toolkit (an image in a
    // description's HTML) stays within the pictures' memory budget as well.
    QImageReader::setAllocationLimit(int(pictureMemoryBudget / (1024 * 1024)));
    const auto warmUpEnded = qScopeGuard([&warmUp] { warmUp.finish(); });
    // The application's title is fixed; the window's caption carries the
    // version of the program file.
    QApplication::setApplicationName(QStringLiteral("Vardolin 2.19"));

    // An update ended midway is completed or taken back before anything
    // of the program folder is read; the user is told once a box can show.
    const InterruptedUpdate interruptedUpdate = finishInterruptedUpdate(programFolder());

    // The start-up's database work, begun now at the address the settings
    // file names: it runs while the windows are built.
    const LocalSettings outsideSettings = loadLocalSettings(settingsFilePath(programFolder()));
    WebShopStartUp webShop;
    StartUpDatabaseWork databaseWork;
    databaseWork.begin({programFolder(), StartUpDatabaseWork::mainDatabase(outsideSettings), {}, &webShop});

    // The toolkit's own texts (standard buttons, dialogs) in Danish.
    installToolkitTranslation(&app);

    // The splash's picture needs no fonts once it is kept: it is on screen
    // while they are read.
    auto splash = std::make_unique<SplashWindow>();
    splash->showAndPaint();
    warmUp.waitForFonts();

    IdleTracker idle;
    idle.watch(&app);

    // The connections outlive the window and every screen that uses them.
    Connections connections;
    AppState state;
    LanguageTexts texts;
    MessageBoxPrompter messageBoxes;
    // A start timed from outside waits for no box: its messages go to
    // standard output, and its questions are answered No.
    MessageLinePrompter messageLines(stdout);
    SplashAwarePrompter prompter(qEnvironmentVariableIsSet("VARDOLIN_QUIT_WHEN_SHOWN")
                                     ? static_cast<Prompter&>(messageLines)
                                     : messageBoxes);
    prompter.setSplash(splash.get());
    // Until the start-up has ended the main window is not on screen: the
    // start-up's messages stand on their own, centred on the screen.
    MainWindow window(state, prompter);
    window.setIdleSource([&idle] { return idle.idleSeconds(); });
    // A wait for the main database or the shop's shows the busy cursor and
    // says so in the status bar. Made before the screens, which use the
    // connections, and gone after them.
    DatabaseWaitSign waitSign(window.statusPanels());
    // What the start-up needs of the subsystems.
    ForecastStartUp forecast;
    StartUpScreenHooks screens;
    // The application menu: update, news, support mail, the help pages, the
    // about box and the backup. Their addresses come from the settings file.
    DesktopShellOpener shellOpener;
    HelpMenu helpMenu(state, prompter, shellOpener, helpMenuSetup(outsideSettings, connections, window), &window);
    helpMenu.registerCommands(window.commands());
    // The start-up's update notice asks the update server when one is configured.
    if (!outsideSettings.addresses.update.trimmed().isEmpty())
        screens.updateAvailable = [&helpMenu] { return helpMenu.updateAvailable(); };
    // The subsystems' screens, made by the start-up once the main database is open.
    ProgramScreens programScreens(connections, state, prompter, texts, window, waitSign);
    programScreens.connectStartUp(screens, webShop);

    reportInterruptedUpdate(interruptedUpdate, prompter);

    StartUp startUp(window, state, texts, prompter, connections, forecast, webShop, screens);
    programScreens.setStartUp(&startUp);
    const StartUp::Result started = startUp.run(startUpEnvironment(*splash, databaseWork));
    splash.reset();
    if (started == StartUp::Result::EndProgram)
        return 1;
    if (terminationRequested())
        return 0;
    const WorkstationIdWatch workstationIdWatch(connections, state, prompter);
    watchConnectionWaits(waitSign, connections);
    messageBoxes.setParent(&window);

    window.show();
    QTimer::singleShot(0, &window, [&programScreens] { programScreens.resumeUnsavedWork(); });
    quitOnceShownWhenTimed(window);
    return QApplication::exec();
}
