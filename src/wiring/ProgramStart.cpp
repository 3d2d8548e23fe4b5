/*
 * Gathers the helpers the program's start uses between the splash, the start-up, the connections
 * and the main window. Most fill a setup struct with closures that hold references to their
 * arguments, so those objects must outlive the closures. WorkstationIdWatch owns a keeper and a
 * timer that polls it.
 */
#include "wiring/ProgramStart.h"

#include "shell/AppState.h"
#include "shell/DatabaseWaitSign.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowStatusBar.h"
#include "shell/Prompter.h"
#include "shell/SplashWindow.h"
#include "shell/StartUp.h"
#include "shell/Update.h"

#include <QApplication>
#include <QProcess>

#include <cstdio>

namespace vardolin {

void reportInterruptedUpdate(const InterruptedUpdate& update, Prompter& prompter)
{
    // An error text takes precedence over the result; any other result with no error text shows
    // nothing.
    if (!update.errorText.isEmpty())
        prompter.error(QStringLiteral("Opdater"), update.errorText);
    else if (update.result == InterruptedUpdate::Result::Completed)
        prompter.information(QStringLiteral("Opdater"),
                             QStringLiteral("En opdatering blev afbrudt og er nu gjort færdig. Genstart programmet "
                                            "for at bruge den nye version."));
    else if (update.result == InterruptedUpdate::Result::Undone)
        prompter.information(QStringLiteral("Opdater"),
                             QStringLiteral("En opdatering blev afbrudt og er taget tilbage; programmet er uændret."));
}

HelpMenu::Setup helpMenuSetup(const LocalSettings& settings, const Connections& connections, MainWindow& window)
{
    HelpMenu::Setup setup;
    setup.addresses = settings.addresses;
    setup.programFolder = programFolder();
    const QString programFile = QApplication::applicationFilePath();
    setup.programFile = programFile;
    // Reads the connections when called, giving a default DbConfig when no main connection is
    // open.
    setup.database = [&connections] { return connections.main ? connections.main->config() : DbConfig{}; };
    setup.updateNotice = [&window](const QString& text) { window.statusPanels()->setUpdateNotice(text); };
    setup.restart = [programFile] {
        // mid(1) drops the program path, so the new process gets the same arguments.
        QProcess::startDetached(programFile, QApplication::arguments().mid(1));
        QApplication::quit();
    };
    return setup;
}

StartUpEnvironment startUpEnvironment(SplashWindow& splash, StartUpDatabaseWork& databaseWork)
{
    StartUpEnvironment environment;
    environment.programFolder = programFolder();
    environment.arguments = QApplication::arguments();
    environment.progress = [&splash] { splash.advance(); };
    environment.waiting = [&splash](const QString& message) { splash.showWaiting(message); };
    environment.databaseWork = &databaseWork;
    return environment;
}

void watchConnectionWaits(DatabaseWaitSign& waitSign, const Connections& connections)
{
    waitSign.watch(*connections.main, mainDatabaseWaitText);
    if (connections.webShop)
        waitSign.watch(*connections.webShop, webShopWaitText);
}

WorkstationIdWatch::WorkstationIdWatch(Connections& connections, AppState& state, Prompter& prompter)
{
    // Without a workstation claim no keeper is made and the timer never starts.
    if (!connections.workstation)
        return;
    WorkstationClaim* claim = connections.workstation.get();
    state.holdsWorkstationId = [claim](Database& db) { return claim->confirm(db); };
    keeper_ = std::make_unique<WorkstationIdKeeper>(*claim, *connections.main, state, prompter);
    // check_ is declared after keeper_, so it is destroyed first and its timeouts stop before the
    // keeper is freed.
    QObject::connect(&check_, &QTimer::timeout, [keeper = keeper_.get()] { keeper->check(); });
    check_.start(2000);
}

void quitOnceShownWhenTimed(MainWindow& window)
{
    if (!qEnvironmentVariableIsSet("VARDOLIN_QUIT_WHEN_SHOWN"))
        return;
    // A zero-delay shot runs once the event loop turns. repaint paints at once, before "shown" is
    // written, and the flush makes it reach the reader before the quit.
    QTimer::singleShot(0, &window, [&window] {
        window.repaint();
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QApplication::quit();
    });
}

} // namespace vardolin
