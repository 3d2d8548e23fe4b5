#pragma once

#include "shell/LocalSettings.h"
#include "shell/Update.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace vardolin {

class CommandRegistry;
class Prompter;
class ShellOpener;
struct AppState;
struct DbConfig;

// The maker's pages below the configured addresses.
inline const QString filmsPath = QStringLiteral("/produkter/vardolin/vardolin-film/");
inline const QString onlineManualPath = QStringLiteral("/files/Vardolin2.pdf");
inline const QString downloadProgramPath = QStringLiteral("/vardolin/Vardolin2.CAB");

// A page of the maker's site: `path` on the configured address's server.
// An empty address gives an empty URL.
QUrl helpPageUrl(const QString& address, const QString& path);

// "Mail support": a new mail to the support mailbox, subject "Vardolin V."
// + version + " d. " + date + " kl.: " + time + " " + company, body the
// company; subject and body percent-encoded.
QUrl supportMailUrl(const QString& mailbox, const QString& version, const QDateTime& now, const QString& company);

// The application menu's commands: "Opdater", "Mail support", "Nyheder",
// "Film", "Om", "Manual(Online)", "Hent Vardolin" and "Backup". An address
// that is not configured is reported instead of opened.
class HelpMenu {
public:
    struct Setup {
        OutsideAddresses addresses;
        // The program folder, ending with "/": an update's files go below it.
        QString programFolder;
        // The program file, whose two earlier copies an update keeps.
        QString programFile;
        // The main database, for the backup's own connection.
        std::function<DbConfig()> database;
        // Status panel 5: "Ny version tilgængelig".
        std::function<void(const QString&)> updateNotice;
        // "Genstart" after an update.
        std::function<void()> restart;
        UpdateFetcher fetch = fetchForUpdate;
    };

    HelpMenu(AppState& state, Prompter& prompter, ShellOpener& opener, Setup setup, QWidget* window);
    ~HelpMenu();

    // Registers the commands.
    void registerCommands(CommandRegistry& commands);

    void update();
    void news();
    void mailSupport();
    void openPage(const QString& address, const QString& path, const char* settingsKey);
    void about();
    void backup();
    // The start-up's short check: whether a newer version is offered.
    bool updateAvailable();

    Updater& updater() { return *updater_; }

private:
    AppState& state_;
    Prompter& prompter_;
    ShellOpener& opener_;
    Setup setup_;
    QWidget* window_;
    ProgramFileBackups backups_;
    std::unique_ptr<Updater> updater_;
};

} // namespace vardolin
