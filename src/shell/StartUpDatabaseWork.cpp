/*
 * Runs the start's database work on a thread of its own, so that the start-up's other steps go on
 * meanwhile: it opens the main database, claims the workstation id beside a schema upgrade, reads
 * the settings row, then connects to and reads the web shop. Results reach the start-up through
 * two futures, the main part first and the shop part after it, each taken only once. Connections
 * made on the worker are moved to the thread that called begin before they are handed over.
 */
#include "shell/StartUpDatabaseWork.h"

#include "platform/Workstation.h"
#include "shell/StartUp.h"

#include <QThread>

#include <chrono>

namespace vardolin {

// Only server, port and database name come from the settings file; the rest of the config keeps
// its defaults.
DbConfig StartUpDatabaseWork::mainDatabase(const LocalSettings& settings)
{
    DbConfig config;
    config.host = settings.dbServer;
    config.port = settings.dbPort;
    config.database = settings.dbName;
    return config;
}

StartUpDatabaseWork::~StartUpDatabaseWork()
{
    if (thread_.joinable())
        thread_.join();
}

void StartUpDatabaseWork::begin(Request request)
{
    // The thread stays joinable after it ends until the destructor joins it, so any second begin
    // returns at once.
    if (thread_.joinable())
        return;
    main_ = mainPromise_.get_future();
    shop_ = shopPromise_.get_future();
    thread_ = std::thread([this, request = std::move(request), owner = QThread::currentThread()] {
        try {
            run(request, owner);
        } catch (...) {
            // Not a database error: the start-up meets it where it waits.
            const std::exception_ptr failure = std::current_exception();
            // The flags keep a promise that was already given from being set a second time.
            if (!mainGiven_)
                mainPromise_.set_exception(failure);
            if (!shopGiven_)
                shopPromise_.set_exception(failure);
        }
    });
}

StartUpDatabaseWork::MainPart StartUpDatabaseWork::takeMain(
    const std::function<void(const QString& message)>& waiting)
{
    // Polls every 50 ms and passes the worker's waiting text on only when it changes; a failover
    // wait gives its text, then an empty text once the part is ready.
    if (waiting) {
        QString told;
        while (main_.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            QString text;
            {
                std::lock_guard lock(waitingMutex_);
                text = waitingText_;
            }
            if (text != told) {
                told = text;
                waiting(text);
            }
        }
        if (!told.isEmpty())
            waiting(QString());
    }
    // Rethrows a failure that begin's catch stored in the promise.
    return main_.get();
}

StartUpDatabaseWork::ShopPart StartUpDatabaseWork::takeShop()
{
    return shop_.get();
}

void StartUpDatabaseWork::run(const Request& request, QThread* owner)
{
    MainPart part;
    // Without an id function in the request, the id is made from the volume serial and the local
    // address.
    part.workstationId = request.workstationId ? request.workstationId()
                                               : workstationId(volumeSerialText(), localIPAddress());
    const DbConfig& config = request.main;
    part.main = std::make_unique<Database>(config);
    try {
        try {
            part.main->open();
        } catch (const DbError&) {
            // A proxy in front of a cluster may be moving to another node:
            // the start waits the seconds that takes, and says so.
            {
                std::lock_guard lock(waitingMutex_);
                waitingText_ = QStringLiteral("Venter på databaseserveren %1, port %2 …")
                                   .arg(config.host)
                                   .arg(config.port);
            }
            // The second try waits through the failover instead of failing at once.
            part.main->open(Database::ConnectWait::ThroughFailover);
            std::lock_guard lock(waitingMutex_);
            waitingText_.clear();
        }
    } catch (...) {
        // The connection is dropped, so no claim, upgrade or shop work runs for this start.
        part.connectFailure = std::current_exception();
        part.main.reset();
    }

    if (part.main) {
        // Another program running under this id keeps it: this one takes its
        // own. The claim is taken on a connection of its own while the main
        // connection is upgraded.
        auto claimed = std::async(std::launch::async, [&config, id = part.workstationId] {
            auto claim = std::make_unique<WorkstationClaim>(config);
            std::pair<std::unique_ptr<WorkstationClaim>, QString> taken;
            taken.second = claim->claim(id);
            taken.first = std::move(claim);
            return taken;
        });
        std::exception_ptr later;
        try {
            part.upgrade = runSchemaUpgradeWithoutLogFile(*part.main, [this](const QString& message) {
                std::lock_guard lock(waitingMutex_);
                waitingText_ = message;
            });
            // The log file is written while the settings row is read.
            auto logWritten = std::async(std::launch::async, [&part, &request] {
                writeUpgradeLogFile(*part.upgrade, request.programFolder);
            });
            part.setup = SetupRow::read(*part.main);
            logWritten.get();
            // An empty shop server is written both to the database and to the row kept in memory,
            // so the shop connection below sees it.
            if (part.setup.text(QStringLiteral("shopserver")).trimmed().isEmpty()) {
                const QString server = QString::fromLatin1(defaultShopServer);
                setSetupValue(*part.main, QStringLiteral("shopserver"), server);
                part.setup.setValue(QStringLiteral("shopserver"), server);
            }
        } catch (...) {
            later = std::current_exception();
        }
        // The claim's failure comes first, as the claim does in the start.
        try {
            // The claimed id may differ from the requested one and replaces it; a failed claim
            // hides a failure of the upgrade or of reading the settings row.
            auto [claim, id] = claimed.get();
            part.workstation = std::move(claim);
            part.workstationId = id;
            part.failure = later;
        } catch (...) {
            part.failure = std::current_exception();
        }
        // The connection is moved to the waiting thread before the part is handed over, even after
        // a failure.
        part.main->moveToThread(owner);
    }
    const bool mainDone = part.main && !part.failure;
    const SetupRow setup = part.setup;
    mainPromise_.set_value(std::move(part));
    mainGiven_ = true;

    ShopPart shop;
    // Without an open main database, or with its work failed, the shop part is given empty.
    if (mainDone && request.webShop) {
        try {
            shop.shop = request.webShop->connect(setup);
        } catch (...) {
            shop.connectFailure = std::current_exception();
        }
        if (shop.shop) {
            try {
                request.webShop->read(*shop.shop, setup);
            } catch (...) {
                shop.readFailure = std::current_exception();
            }
            // The shop connection is moved even after a failed read, but the start-up uses it only
            // when the read succeeded.
            shop.shop->moveToThread(owner);
        }
    }
    shopPromise_.set_value(std::move(shop));
    shopGiven_ = true;
}

} // namespace vardolin
