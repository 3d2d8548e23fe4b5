#pragma once

#include "shell/Database.h"
#include "shell/LocalSettings.h"
#include "shell/SchemaUpgrade.h"
#include "shell/SetupRow.h"
#include "shell/WorkstationClaim.h"

#include <QString>

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QThread;

namespace vardolin {

class StartUpWebShop;

// The start-up's work on its databases, done on a thread of its own so that
// it runs while the program builds its windows: the main database opened (at
// the address of the settings file), this workstation's id claimed, the
// schema brought up to date, the settings row read (an empty `shopserver`
// filled in), then the web shop opened and read. The work stops at the first
// failure and keeps it, for the start-up to show at the point of the start
// where it belongs. Each connection is handed to the thread that began the
// work before it is given out.
class StartUpDatabaseWork {
public:
    struct Request {
        // The program folder, ending with "/".
        QString programFolder;
        // The main database, as the settings file names it (mainDatabase()).
        DbConfig main;
        // This workstation's id; when not set, the volume serial number
        // followed by the workstation's address.
        std::function<QString()> workstationId;
        // Its connect() and read() run on the work's thread.
        StartUpWebShop* webShop = nullptr;
    };

    struct MainPart {
        // Null when it could not be opened; connectFailure holds why.
        std::unique_ptr<Database> main;
        std::exception_ptr connectFailure;
        std::unique_ptr<WorkstationClaim> workstation;
        // The id claimed; until the claim, the one asked for.
        QString workstationId;
        // Once the upgrade has run.
        std::optional<SchemaUpgradeResult> upgrade;
        SetupRow setup;
        // A failure of the claim, the upgrade or the settings row.
        std::exception_ptr failure;
    };

    struct ShopPart {
        // Null when the shop was not opened; connectFailure holds why.
        std::unique_ptr<Database> shop;
        std::exception_ptr connectFailure;
        // The shop's tables could not be read.
        std::exception_ptr readFailure;
    };

    // The main database the settings file names.
    static DbConfig mainDatabase(const LocalSettings& settings);

    StartUpDatabaseWork() = default;
    // Waits for the work's end.
    ~StartUpDatabaseWork();
    StartUpDatabaseWork(const StartUpDatabaseWork&) = delete;
    StartUpDatabaseWork& operator=(const StartUpDatabaseWork&) = delete;

    // Begins the work, once; the calling thread is the one the connections
    // are handed to.
    void begin(Request request);
    bool begun() const { return thread_.joinable(); }

    // The main database's part, when it is done. Taken once. While it waits,
    // `waiting` is told, on the calling thread, what the work waits for
    // (another workstation's upgrade), once for each new text, and an empty
    // text when that wait is over.
    MainPart takeMain(const std::function<void(const QString& message)>& waiting = {});
    // The web shop's part, when it is done; empty when the main part failed.
    // Taken once.
    ShopPart takeShop();

private:
    void run(const Request& request, QThread* owner);

    std::promise<MainPart> mainPromise_;
    std::promise<ShopPart> shopPromise_;
    std::future<MainPart> main_;
    std::future<ShopPart> shop_;
    // What the work waits for now; empty when it waits for nothing.
    std::mutex waitingMutex_;
    QString waitingText_;
    // Set on the work's thread only.
    bool mainGiven_ = false;
    bool shopGiven_ = false;
    std::thread thread_;
};

} // namespace vardolin
