#pragma once

#include "shell/Database.h"
#include "shell/WorkstationClaim.h"
#include "shell/LocalSettings.h"
#include "shell/SetupRow.h"
#include "shell/StartUpDatabaseWork.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>

namespace vardolin {

struct AppState;
class LanguageTexts;
class MainWindow;
class Prompter;

// The program's start-up: everything the main window needs before the user
// gets it, in a fixed order (program folder, workstation id, title, settings
// file, language file, main database, schema upgrade, settings row, forecast,
// caption translation, web shop, departments, this workstation's window
// state, status bar, start screen), advancing the splash bar as it goes.
//
// The shell never links the subsystems: where the start-up needs one (the
// forecast's first build, the web shop), it calls one of the interfaces
// below, and app/main.cpp wires the subsystem's implementation in. Screens of
// later parts of the program are filled through small hooks; the start-up
// runs their queries and hands them the data.

// The forecast as the start-up uses it (implemented by the forecast module).
class StartUpForecast {
public:
    enum class Outcome {
        NotNeeded, // the table has rows: nothing asked
        Declined,  // the user answered No: nothing changed, asked again next start
        Built,     // built now (here or by another workstation meanwhile)
        Failed,    // a database error, already shown to the user
    };

    virtual ~StartUpForecast() = default;
    // When the forecast table has no row (asking the database for one row
    // only), asks "Vil du oprette forcast nu?" and on Yes builds the table,
    // which moves the base date. `progress` is called now and then while it
    // builds.
    virtual Outcome firstBuild(Database& db, Prompter& prompter,
                               const std::function<void()>& progress) = 0;
    // Today's day index in the forecast, from the base date as it is stored
    // now; 0 when no forecast has been built.
    virtual int currentDay(Database& db) = 0;
};

// The web shop as the start-up uses it (implemented by the web-shop module).
// connect() and read() run on the start's database thread, fill() on the
// program's own.
class StartUpWebShop {
public:
    virtual ~StartUpWebShop() = default;
    // Opens the web shop's connection from the settings row (`shopserver`,
    // `shopnavn`, `shoppass`, `shopdb`), giving up after a few seconds.
    // Throws DbError.
    virtual std::unique_ptr<Database> connect(const SetupRow& setup) = 0;
    // With the shop connected: reads the web categories of the shop's menu
    // for the item editor, then the waiting web orders for the web-order list
    // (with the post-code range of the settings row when `nywebshop` is "1").
    // Throws DbError.
    virtual void read(Database& shop, const SetupRow& setup) = 0;
    // Hands what read() found to the screens, also the part it got before
    // it failed.
    virtual void fill() = 0;
};

// The departments as the order screen's and the settings screen's
// department boxes show them.
struct DepartmentChoice {
    // `afdeling` of setup is "1": departments are in use. When not, the boxes
    // are hidden and empty, and the rest is empty.
    bool inUse = false;
    // `afdeling` of every row of `afdelinger`, by ID.
    QStringList departments;
    // `defafdeling` of setup: the index picked in both boxes.
    int defaultIndex = -1;
    // Then both boxes' text: this workstation's department from the settings file.
    QString workstationDepartment;
};

// Hooks of screens that later parts of the program build. A hook that is not
// set is skipped; the start-up has run its query all the same.
struct StartUpScreenHooks {
    // Makes the subsystems' screens and their ribbon commands, once the main
    // database is open, before the web shop fills its screens and the start
    // screen shows.
    std::function<void(Database& main)> makeScreens;
    std::function<void(const DepartmentChoice&)> departments;
    // The sixteen payment terms (texts 1331 to 1346) and the default, `bt` of setup.
    std::function<void(const QStringList& terms, int defaultIndex)> paymentTerms;
    // Whether the update server offers a newer version. Not set while no
    // update server is configured: no check is made and the notice stays empty.
    // Called on a thread of its own, so that no start waits for the server.
    std::function<bool()> updateAvailable;
};

// The program's two database connections, for the whole run.
struct Connections {
    std::unique_ptr<Database> main;
    // Null while the web shop is not connected.
    std::unique_ptr<Database> webShop;
    // This program's hold on its workstation id.
    std::unique_ptr<WorkstationClaim> workstation;
};

// Where the start-up runs.
struct StartUpEnvironment {
    // The program folder, ending with "/" (programFolder()).
    QString programFolder;
    // The command line, the program itself first.
    QStringList arguments;
    // This workstation's id; when not set, the volume serial number followed
    // by the workstation's address.
    std::function<QString()> workstationId;
    // One step of the splash bar.
    std::function<void()> progress;
    // A line for the splash while the start waits for another workstation
    // (its upgrade of the database); an empty text when the wait is over.
    std::function<void(const QString& message)> waiting;
    // The database work, when the caller has begun it early (with the same
    // program folder and workstation id); else the start-up begins its own.
    StartUpDatabaseWork* databaseWork = nullptr;
};

// The fixed server written into an empty `shopserver` of setup: the local
// web shop's database server.
inline constexpr const char* defaultShopServer = "127.0.0.1:3307";

// The message when the web shop cannot be reached.
QString webShopUnreachableText();

class StartUp {
public:
    enum class Result {
        Started,    // the main window is ready to be shown
        EndProgram, // a message has told the user why; the program ends
    };

    StartUp(MainWindow& window, AppState& state, LanguageTexts& texts, Prompter& prompter,
            Connections& connections, StartUpForecast& forecast, StartUpWebShop& webShop,
            StartUpScreenHooks screens = {});
    // Waits for the update check, if it is still asking its server.
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    Result run(const StartUpEnvironment& environment);

    // What the start-up found, for the screens that are filled later.
    const LocalSettings& localSettings() const { return settings_; }
    // The settings row as read at the end of the start-up.
    const SetupRow& setup() const { return setup_; }
    bool upgradeSucceeded() const { return upgradeSucceeded_; }
    StartUpForecast::Outcome forecastOutcome() const { return forecastOutcome_; }
    bool webShopFailed() const { return webShopFailed_; }

private:
    void step();
    bool loadLanguageFile();
    bool connectMainDatabase(StartUpDatabaseWork::MainPart& part);
    void upgradeSchema(const SchemaUpgradeResult& result);
    void createPictureFolders();
    void translateCaptions();
    void connectWebShop(StartUpDatabaseWork& work);
    void loadDepartments();
    void loadWorkstationWindowState();
    void fillStatusBar();
    void fillPaymentTerms();
    void showStartScreen();

    MainWindow& window_;
    AppState& state_;
    LanguageTexts& texts_;
    Prompter& prompter_;
    Connections& connections_;
    StartUpForecast& forecast_;
    StartUpWebShop& webShop_;
    StartUpScreenHooks screens_;
    std::function<void()> progress_;
    // The database work when the caller has begun none.
    std::unique_ptr<StartUpDatabaseWork> ownDatabaseWork_;

    LocalSettings settings_;
    SetupRow setup_;
    bool upgradeSucceeded_ = false;
    StartUpForecast::Outcome forecastOutcome_ = StartUpForecast::Outcome::NotNeeded;
    bool webShopFailed_ = false;
    // The update check runs beside the window; its answer is handed to the
    // window's thread through this object.
    std::unique_ptr<QObject> updateCheckAnswers_;
    std::thread updateCheck_;
};

} // namespace vardolin
