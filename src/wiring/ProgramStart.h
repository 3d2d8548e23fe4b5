#pragma once

#include "shell/HelpMenu.h"
#include "shell/LocalSettings.h"
#include "shell/WorkstationIdKeeper.h"

#include <QTimer>

#include <memory>

namespace vardolin {

class AppState;
class DatabaseWaitSign;
class SplashWindow;
class StartUpDatabaseWork;
struct StartUpEnvironment;
class MainWindow;
class Prompter;
struct Connections;
struct InterruptedUpdate;

// Tells the user, once a box can show, what the start found of an update
// that was ended midway; nothing when there was none.
void reportInterruptedUpdate(const InterruptedUpdate& update, Prompter& prompter);

// The application menu's setup: the addresses of the settings file, the
// program folder and file (taken now, before an update renames over it), the
// main database for the backup, the status bar's update notice, and the
// restart that starts the program file again.
HelpMenu::Setup helpMenuSetup(const LocalSettings& settings, const Connections& connections, MainWindow& window);

// Where the start-up runs: the program folder and its arguments, the
// splash's progress and waiting lines, and the database work begun at the
// start. The splash stays until the start-up has run.
StartUpEnvironment startUpEnvironment(SplashWindow& splash, StartUpDatabaseWork& databaseWork);

// Once started, a wait for the main database or the shop's shows the busy
// cursor and says so in the status bar.
void watchConnectionWaits(DatabaseWaitSign& waitSign, const Connections& connections);

// Another program may take this one's workstation id over while this one
// stands still: the save checks it holds the id, and the keeper, asked every
// two seconds, takes a new one and says so. Nothing is watched when the
// start took no workstation id.
class WorkstationIdWatch {
public:
    WorkstationIdWatch(Connections& connections, AppState& state, Prompter& prompter);

private:
    std::unique_ptr<WorkstationIdKeeper> keeper_;
    QTimer check_;
};

// For timing a start from outside (VARDOLIN_QUIT_WHEN_SHOWN): once the
// window is painted, says "shown" on standard output and ends the program.
void quitOnceShownWhenTimed(MainWindow& window);

} // namespace vardolin
