#pragma once

#include "platform/Network.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace vardolin {

// The program's update from the update server. The server offers a control
// file (its address is the settings file's "opdatering") of this form, UTF-8:
//
//   VARDOLIN-UPDATE 1
//   version 2.20.0.1
//   file <size in bytes> <SHA-256 in hex> <path below the program folder>
//
// one "file" line per file of the new version; the files lie beside the
// control file on the server under the same relative paths. Blank lines and
// lines beginning with "#" are skipped.

struct UpdateFile {
    QString path;       // relative to the program folder, "/" separated
    qint64 size = 0;
    QByteArray sha256;  // lower-case hex
};

struct UpdateControl {
    QString version;
    QList<UpdateFile> files;
};

// The control file's contents; nothing, with a Danish reason, when it is not one.
std::optional<UpdateControl> parseUpdateControl(const QByteArray& text, QString* error = nullptr);
// The control file as text.
QByteArray updateControlText(const UpdateControl& control);

// Compares two versions "a.b.c.d" part by part as numbers (missing parts
// count as 0): negative, 0 or positive.
int compareVersions(const QString& a, const QString& b);

// Only https is used, except to this machine (loopback), which may use http.
bool isAllowedUpdateAddress(const QUrl& url);
// A path below the program folder: relative, no "..", ".", "\" or empty part.
bool isSafeUpdatePath(const QString& path);

// The news text beside the update: "/vardolin/new.txt" on the update server.
QUrl newsAddress(const QString& updateAddress);

using UpdateFetcher = std::function<HttpResult(const QString& url, const NetworkTimeouts& timeouts)>;
// GET through the program's HTTP client; a redirect is followed only to an
// address isAllowedUpdateAddress allows, and a file is at most 512 MB.
HttpResult fetchForUpdate(const QString& url, const NetworkTimeouts& timeouts);

enum class UpdateStatus {
    NotConfigured, // no address in the settings file
    Unreachable,   // the server could not be reached, refused the address or gave no control file
    Newer,         // the server offers a newer version
    Same,          // nothing newer on the server
};

struct UpdateCheck {
    UpdateStatus status = UpdateStatus::NotConfigured;
    QString errorText; // Danish, when Unreachable
    QUrl controlUrl;
    UpdateControl control;
};

// The message shown when no update address is configured.
QString updateNotConfiguredText();

// The program file's two earlier copies, "<program>BAK" (the previous) and
// "<program>BAK2" (the one before), made once per run before the first file
// of an update is fetched.
class ProgramFileBackups {
public:
    explicit ProgramFileBackups(QString programFile) : programFile_(std::move(programFile)) {}
    // Copies <program>BAK over <program>BAK2, then the program over
    // <program>BAK; a copy that fails (no such file) is skipped. Only the
    // first call of a run does anything.
    void rotateOnce();
    bool rotated() const { return rotated_; }
    const QString& programFile() const { return programFile_; }

private:
    QString programFile_;
    bool rotated_ = false;
};

struct UpdateInstallResult {
    bool ok = false;
    QString errorText; // Danish
    QStringList installed;
};

// Called before each file: files done, of `total`, and the file's path.
using UpdateProgress = std::function<void(int done, int total, const QString& path)>;

// The update of one program folder.
class Updater {
public:
    Updater(QString address, QString programFolder, ProgramFileBackups& backups, QString currentVersion,
            UpdateFetcher fetch = fetchForUpdate);

    // Reads the control file and compares its version with this program's.
    // Short limits: the start-up and "Nyheder" run it too.
    UpdateCheck check() const;
    // Fetches every file of a newer version to a temporary name beside its
    // target and checks its size and hash; only when all are good are they
    // renamed into place, each keeping the mode of the file it replaces. A
    // bad file leaves everything as it was. The entry naming the program
    // file (its path below the program folder, or its file name when it
    // runs from elsewhere) replaces the program file itself.
    // A journal in the program folder names the files while they are
    // fetched and renamed: finishInterruptedUpdate takes it up if the
    // program is ended midway. A failure removes every temporary file.
    UpdateInstallResult install(const UpdateCheck& check, const UpdateProgress& progress = {});
    // Called after each change install makes to the disk (tests end the
    // process there).
    void setStepHook(std::function<void()> hook) { stepHook_ = std::move(hook); }

    QUrl newsUrl() const { return newsAddress(address_); }
    const QString& address() const { return address_; }
    const QString& currentVersion() const { return currentVersion_; }

private:
    QString address_;
    QString programFolder_;
    ProgramFileBackups& backups_;
    QString currentVersion_;
    UpdateFetcher fetch_;
    std::function<void()> stepHook_;
};

// What the start found of an install that was ended midway (the program
// killed, the computer switched off).
struct InterruptedUpdate {
    enum class Result {
        None,      // no install was interrupted
        Completed, // every file had arrived: the renames were completed
        Undone,    // the files fetched so far were removed; the old version stays
    };
    Result result = Result::None;
    QString errorText; // Danish, when the journal could not be followed
};
// Run at start, before anything reads the program folder: completes an
// install that had begun renaming its files, or removes what one that had
// not left behind, so that the folder holds one version whole.
InterruptedUpdate finishInterruptedUpdate(const QString& programFolder);

} // namespace vardolin
