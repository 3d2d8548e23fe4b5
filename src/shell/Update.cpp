#include "shell/Update.h"

#include "platform/IpAddress.h"
#include "shell/TextFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace vardolin {

namespace {

const QByteArray controlHeader = QByteArrayLiteral("VARDOLIN-UPDATE 1");
// The control file is small: a few seconds for the whole request.
const NetworkTimeouts checkTimeouts{2000, 5000};
const NetworkTimeouts fileTimeouts{3000, 600000};
// The largest file an update may bring.
constexpr qint64 updateMaxBytes = 512LL * 1024 * 1024;

// How far an install came, as its journal says.
enum class InstallPhase {
    Fetching,   // files are fetched to temporary names; nothing is replaced
    Installing, // every file arrived whole; they are being renamed into place
    Undoing,    // a rename failed; what was replaced is being put back
};

struct InstallEntry {
    QString target;
    bool existed = false; // the target held a file before the install
};

QString temporaryNameOf(const QString& target)
{
    return target + QStringLiteral(".vardolin-opdatering");
}

// The file a target held, kept beside it while the new files are renamed
// into place.
QString oldNameOf(const QString& target)
{
    return target + QStringLiteral(".vardolin-gammel");
}

// An install's journal in the program folder: how far it came and which
// files it replaces, so that a start after an interruption can finish it.
//
//   VARDOLIN-INSTALL 1
//   phase fetching|installing|undoing
//   file 0|1 <target path>      (1: the target existed before)
const QByteArray journalHeader = QByteArrayLiteral("VARDOLIN-INSTALL 1");

QString journalPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("opdatering.journal"));
}

const char* phaseName(InstallPhase phase)
{
    switch (phase) {
    case InstallPhase::Fetching: return "fetching";
    case InstallPhase::Installing: return "installing";
    case InstallPhase::Undoing: return "undoing";
    }
    return "";
}

// Writes the file and waits until it is on the disk; a failure removes what
// was written and says why in Danish.
bool writeSynced(const QString& path, const QByteArray& bytes, QString* why)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *why = systemErrorText(errno);
        return false;
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that stops short without an error: the disk is full.
            *why = systemErrorText(n < 0 ? errno : ENOSPC);
            ::close(fd);
            ::unlink(name.constData());
            return false;
        }
        written += n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        *why = systemErrorText(errno);
        ::unlink(name.constData());
        return false;
    }
    return true;
}

// Replaces the journal whole (a temporary renamed over it).
bool writeJournal(const QString& journal, InstallPhase phase, const QList<InstallEntry>& entries, QString* why)
{
    QByteArray text = journalHeader + "\nphase " + phaseName(phase) + '\n';
    for (const InstallEntry& entry : entries)
        text += QByteArray("file ") + (entry.existed ? '1' : '0') + ' ' + entry.target.toUtf8() + '\n';
    const QString temporary = temporaryNameOf(journal);
    QString reason;
    if (!writeSynced(temporary, text, &reason)
        || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(journal).constData()) != 0) {
        if (reason.isEmpty())
            reason = systemErrorText(errno);
        QFile::remove(temporary);
        *why = QStringLiteral("%1 kan ikke skrives: %2 Intet er installeret.").arg(journal, reason);
        return false;
    }
    return true;
}

bool readJournal(const QString& journal, InstallPhase* phase, QList<InstallEntry>* entries)
{
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() < 2 || lines[0] != journalHeader)
        return false;
    const QByteArray phaseLine = lines[1];
    if (phaseLine == "phase fetching")
        *phase = InstallPhase::Fetching;
    else if (phaseLine == "phase installing")
        *phase = InstallPhase::Installing;
    else if (phaseLine == "phase undoing")
        *phase = InstallPhase::Undoing;
    else
        return false;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.isEmpty())
            continue;
        if (!line.startsWith("file ") || line.size() < 8 || (line[5] != '0' && line[5] != '1') || line[6] != ' ')
            return false;
        entries->append({QString::fromUtf8(line.mid(7)), line[5] == '1'});
    }
    return true;
}

// Removes the fetched files that were not renamed into place.
void removeFetched(const QList<InstallEntry>& entries)
{
    for (const InstallEntry& entry : entries)
        QFile::remove(temporaryNameOf(entry.target));
}

// Puts back what the targets held: the kept file where there was one, no
// file where there was none and the new one already stands.
void putBack(const QList<InstallEntry>& entries)
{
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const InstallEntry& entry = entries[i];
        const QByteArray target = QFile::encodeName(entry.target);
        if (entry.existed) {
            // The kept name goes too where both still name the same file
            // (the rename then changes nothing).
            const QByteArray old = QFile::encodeName(oldNameOf(entry.target));
            if (QFileInfo::exists(oldNameOf(entry.target)) && std::rename(old.constData(), target.constData()) == 0)
                ::unlink(old.constData());
        } else if (!QFileInfo::exists(temporaryNameOf(entry.target))) {
            ::unlink(target.constData());
        }
    }
}

} // namespace

std::optional<UpdateControl> parseUpdateControl(const QByteArray& text, QString* error)
{
    const auto fail = [error](const QString& why) -> std::optional<UpdateControl> {
        if (error)
            *error = QStringLiteral("Opdateringsfilen kan ikke læses: ") + why;
        return std::nullopt;
    };
    QList<QByteArray> lines = text.split('\n');
    UpdateControl control;
    bool header = false;
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (!header) {
            if (line != controlHeader)
                return fail(QStringLiteral("den begynder ikke med \"%1\".").arg(QString::fromLatin1(controlHeader)));
            header = true;
            continue;
        }
        const QString textLine = QString::fromUtf8(line);
        if (textLine.startsWith(QLatin1String("version "))) {
            control.version = textLine.mid(8).trimmed();
            continue;
        }
        if (textLine.startsWith(QLatin1String("file "))) {
            const QStringList parts = textLine.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() < 3)
                return fail(QStringLiteral("linjen \"%1\" mangler størrelse, SHA-256 eller sti.").arg(textLine));
            UpdateFile file;
            bool ok = false;
            file.size = parts[0].toLongLong(&ok);
            file.sha256 = parts[1].toLower().toLatin1();
            // The path is the rest of the line, blanks included.
            const qsizetype pathStart = textLine.indexOf(parts[1], 5) + parts[1].size();
            file.path = textLine.mid(pathStart).trimmed();
            if (!ok || file.size < 0 || file.sha256.size() != 64
                || QByteArray::fromHex(file.sha256).toHex() != file.sha256)
                return fail(QStringLiteral("linjen \"%1\" har ingen gyldig størrelse og SHA-256.").arg(textLine));
            control.files.append(file);
            continue;
        }
        return fail(QStringLiteral("ukendt linje \"%1\".").arg(textLine));
    }
    if (!header)
        return fail(QStringLiteral("den er tom."));
    if (control.version.isEmpty())
        return fail(QStringLiteral("den nævner ingen version."));
    return control;
}

QByteArray updateControlText(const UpdateControl& control)
{
    QByteArray text = controlHeader + "\nversion " + control.version.toUtf8() + '\n';
    for (const UpdateFile& file : control.files)
        text += "file " + QByteArray::number(file.size) + ' ' + file.sha256 + ' ' + file.path.toUtf8() + '\n';
    return text;
}

int compareVersions(const QString& a, const QString& b)
{
    const QStringList left = a.trimmed().split(QLatin1Char('.'));
    const QStringList right = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qint64 x = i < left.size() ? left[i].toLongLong() : 0;
        const qint64 y = i < right.size() ? right[i].toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool isAllowedUpdateAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

bool isSafeUpdatePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || path.contains(QLatin1Char(':')) || path.contains(QChar(0)))
        return false;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

QUrl newsAddress(const QString& updateAddress)
{
    return QUrl(updateAddress.trimmed()).resolved(QUrl(QStringLiteral("/vardolin/new.txt")));
}

HttpResult fetchForUpdate(const QString& url, const NetworkTimeouts& timeouts)
{
    // A redirect may lead only where the address itself could: https, or
    // this machine.
    HttpLimits limits;
    limits.maxBytes = updateMaxBytes;
    limits.redirectAllowed = [](const QUrl& next) { return isAllowedUpdateAddress(next); };
    return httpGet(url, timeouts, limits);
}

QString updateNotConfiguredText()
{
    return QStringLiteral("Der er ikke sat en adresse op til opdateringer "
                          "(\"opdatering\" i afsnittet ADRESSER i data/setings.ini).");
}

void ProgramFileBackups::rotateOnce()
{
    if (rotated_)
        return;
    rotated_ = true;
    const QString previous = programFile_ + QStringLiteral("BAK");
    const QString older = programFile_ + QStringLiteral("BAK2");
    if (QFile::exists(previous)) {
        QFile::remove(older);
        QFile::copy(previous, older);
    }
    if (QFile::exists(programFile_)) {
        QFile::remove(previous);
        QFile::copy(programFile_, previous);
    }
}

Updater::Updater(QString address, QString programFolder, ProgramFileBackups& backups, QString currentVersion,
                 UpdateFetcher fetch)
    : address_(std::move(address).trimmed())
    , programFolder_(std::move(programFolder))
    , backups_(backups)
    , currentVersion_(std::move(currentVersion))
    , fetch_(std::move(fetch))
{
}

UpdateCheck Updater::check() const
{
    UpdateCheck check;
    if (address_.isEmpty())
        return check;
    check.status = UpdateStatus::Unreachable;
    check.controlUrl = QUrl(address_);
    if (!isAllowedUpdateAddress(check.controlUrl)) {
        check.errorText = QStringLiteral("Opdateringsadressen \"%1\" bruges ikke: kun https er tilladt.").arg(address_);
        return check;
    }
    const HttpResult result = fetch_(check.controlUrl.toString(), checkTimeouts);
    if (!result.ok) {
        check.errorText = result.errorText;
        return check;
    }
    const std::optional<UpdateControl> control = parseUpdateControl(result.body, &check.errorText);
    if (!control)
        return check;
    check.control = *control;
    check.status = compareVersions(control->version, currentVersion_) > 0 ? UpdateStatus::Newer : UpdateStatus::Same;
    return check;
}

UpdateInstallResult Updater::install(const UpdateCheck& check, const UpdateProgress& progress)
{
    UpdateInstallResult result;
    if (check.status != UpdateStatus::Newer) {
        result.errorText = QStringLiteral("Der er ingen ny version at installere.");
        return result;
    }
    const QList<UpdateFile>& files = check.control.files;
    for (const UpdateFile& file : files) {
        if (!isSafeUpdatePath(file.path)) {
            result.errorText = QStringLiteral("Opdateringen er afvist: stien \"%1\" peger uden for programmets mappe.")
                                   .arg(file.path);
            return result;
        }
    }
    if (files.isEmpty()) {
        result.errorText = QStringLiteral("Ingen opdaterbare filer blev fundet");
        return result;
    }

    // The program's own entry replaces the file that runs, wherever that
    // lies (scripts/run keeps it outside the program folder).
    const QString programFile = backups_.programFile();
    QString programEntry;
    if (!programFile.isEmpty()) {
        programEntry = QDir(programFolder_).relativeFilePath(programFile);
        if (programEntry.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(programEntry))
            programEntry = QFileInfo(programFile).fileName();
    }
    const auto targetOf = [&](const QString& path) {
        return !programEntry.isEmpty() && path == programEntry ? programFile : programFolder_ + path;
    };
    QList<InstallEntry> entries;
    QSet<QString> targets;
    for (const UpdateFile& file : files) {
        const QString target = QDir::cleanPath(targetOf(file.path));
        if (targets.contains(target)) {
            result.errorText = QStringLiteral("Opdateringen er afvist: filen \"%1\" er nævnt mere end én gang.")
                                   .arg(file.path);
            return result;
        }
        targets.insert(target);
        entries.append({targetOf(file.path), QFileInfo::exists(targetOf(file.path))});
    }
    // The journal names every file from now on: a start after the program
    // was ended midway removes what was fetched, or completes the renames.
    const QString journal = journalPath(programFolder_);
    const auto step = [this] {
        if (stepHook_)
            stepHook_();
    };
    // Everything fetched or swapped so far goes again; the journal last.
    const auto giveUp = [&](const QString& why) {
        removeFetched(entries);
        QFile::remove(journal);
        result.errorText = why;
        return result;
    };
    QString why;
    if (!writeJournal(journal, InstallPhase::Fetching, entries, &why)) {
        result.errorText = why;
        return result;
    }
    step();
    backups_.rotateOnce();
    for (int i = 0; i < files.size(); ++i) {
        const UpdateFile& file = files[i];
        if (progress)
            progress(i, int(files.size()), file.path);
        QUrl relative;
        relative.setPath(file.path);
        const QString url = check.controlUrl.resolved(relative).toString();
        const HttpResult fetched = fetch_(url, fileTimeouts);
        if (!fetched.ok)
            return giveUp(QStringLiteral("%1 kunne ikke hentes: %2").arg(file.path, fetched.errorText));
        if (fetched.body.size() != file.size
            || QCryptographicHash::hash(fetched.body, QCryptographicHash::Sha256).toHex() != file.sha256)
            return giveUp(QStringLiteral("%1 er ikke hentet korrekt (størrelse eller SHA-256 passer ikke); "
                                         "intet er installeret.")
                              .arg(file.path));
        const QString& target = entries[i].target;
        QDir().mkpath(QFileInfo(target).absolutePath());
        const QString temporary = temporaryNameOf(target);
        if (!writeSynced(temporary, fetched.body, &why))
            return giveUp(QStringLiteral("%1 kan ikke skrives: %2 Intet er installeret.").arg(temporary, why));
        // A file that replaces another keeps its permissions (the program's "run").
        if (entries[i].existed)
            QFile::setPermissions(temporary, QFile::permissions(target));
        step();
    }
    // Verified: each temporary becomes its target, all or none. The file a
    // target held stays beside it under a second name (a hard link) until
    // every file is in place; on any failure what was swapped is put back.
    if (!writeJournal(journal, InstallPhase::Installing, entries, &why))
        return giveUp(why);
    step();
    for (const InstallEntry& entry : entries) {
        const QByteArray targetName = QFile::encodeName(entry.target);
        const QByteArray old = QFile::encodeName(oldNameOf(entry.target));
        bool swapped = false;
        if (entry.existed) {
            ::unlink(old.constData());
            swapped = ::link(targetName.constData(), old.constData()) == 0;
            step();
        }
        swapped = (swapped || !entry.existed)
                  && std::rename(QFile::encodeName(temporaryNameOf(entry.target)).constData(), targetName.constData()) == 0;
        if (!swapped) {
            // From here a start after an interruption undoes rather than completes.
            writeJournal(journal, InstallPhase::Undoing, entries, &why);
            putBack(entries);
            return giveUp(QStringLiteral("%1 kan ikke erstattes; intet er installeret.").arg(entry.target));
        }
        step();
    }
    for (const InstallEntry& entry : entries) {
        if (entry.existed) {
            ::unlink(QFile::encodeName(oldNameOf(entry.target)).constData());
            step();
        }
    }
    QFile::remove(journal);
    for (const UpdateFile& file : files)
        result.installed << file.path;
    if (progress)
        progress(int(files.size()), int(files.size()), QString());
    result.ok = true;
    return result;
}

InterruptedUpdate finishInterruptedUpdate(const QString& programFolder)
{
    InterruptedUpdate outcome;
    const QString journal = journalPath(programFolder);
    if (!QFileInfo::exists(journal))
        return outcome;
    InstallPhase phase = InstallPhase::Fetching;
    QList<InstallEntry> entries;
    if (!readJournal(journal, &phase, &entries)) {
        outcome.errorText = QStringLiteral("En afbrudt opdatering kunne ikke gøres færdig: %1 kan ikke læses. "
                                           "Installér programmet igen.")
                                .arg(journal);
        return outcome;
    }
    switch (phase) {
    case InstallPhase::Fetching:
        // Nothing was replaced yet: what was fetched goes.
        removeFetched(entries);
        outcome.result = InterruptedUpdate::Result::Undone;
        break;
    case InstallPhase::Installing:
        // Every file arrived whole before the first rename: the rest follow.
        for (const InstallEntry& entry : entries) {
            const QByteArray temporary = QFile::encodeName(temporaryNameOf(entry.target));
            if (QFileInfo::exists(temporaryNameOf(entry.target))
                && std::rename(temporary.constData(), QFile::encodeName(entry.target).constData()) != 0) {
                outcome.errorText = QStringLiteral("En afbrudt opdatering kunne ikke gøres færdig: %1 kan ikke "
                                                   "erstattes (%2). Installér programmet igen.")
                                        .arg(entry.target, systemErrorText(errno));
                return outcome;
            }
        }
        for (const InstallEntry& entry : entries)
            QFile::remove(oldNameOf(entry.target));
        outcome.result = InterruptedUpdate::Result::Completed;
        break;
    case InstallPhase::Undoing:
        putBack(entries);
        removeFetched(entries);
        outcome.result = InterruptedUpdate::Result::Undone;
        break;
    }
    QFile::remove(journal);
    return outcome;
}

} // namespace vardolin
