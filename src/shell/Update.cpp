#include "shell/Update.h"

#include "platform/IpAddress.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

#include <unistd.h>

namespace vardolin {

namespace {

const QByteArray controlHeader = QByteArrayLiteral("VARDOLIN-UPDATE 1");
// The control file is small: a few seconds for the whole request.
const NetworkTimeouts checkTimeouts{2000, 5000};
const NetworkTimeouts fileTimeouts{3000, 600000};
// The largest file an update may bring.
constexpr qint64 updateMaxBytes = 512LL * 1024 * 1024;

QString temporaryNameOf(const QString& target)
{
    return target + QStringLiteral(".vardolin-opdatering");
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

    // Every file to a temporary name first; removed again unless all arrive whole.
    QStringList temporaries;
    const auto giveUp = [&](const QString& why) {
        for (const QString& temporary : temporaries)
            QFile::remove(temporary);
        result.errorText = why;
        return result;
    };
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
    QSet<QString> targets;
    for (const UpdateFile& file : files) {
        const QString target = QDir::cleanPath(targetOf(file.path));
        if (targets.contains(target)) {
            result.errorText = QStringLiteral("Opdateringen er afvist: filen \"%1\" er nævnt mere end én gang.")
                                   .arg(file.path);
            return result;
        }
        targets.insert(target);
    }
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
        const QString target = targetOf(file.path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        const QString temporary = temporaryNameOf(target);
        QFile out(temporary);
        QFile::remove(temporary);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(fetched.body) != fetched.body.size()
            || !out.flush())
            return giveUp(QStringLiteral("%1 kan ikke skrives: %2").arg(temporary, out.errorString()));
        out.close();
        temporaries << temporary;
        // A file that replaces another keeps its permissions (the program's "run").
        if (QFile::exists(target))
            QFile::setPermissions(temporary, QFile::permissions(target));
    }
    // Verified: each temporary becomes its target, all or none. The file a
    // target held stays beside it under a second name (a hard link) until
    // every file is in place; on any failure what was swapped is put back.
    struct Swapped {
        QString target;
        QString old; // empty: there was no file
    };
    QList<Swapped> swapped;
    const auto putBack = [&] {
        for (qsizetype i = swapped.size() - 1; i >= 0; --i) {
            const QByteArray target = QFile::encodeName(swapped[i].target);
            if (swapped[i].old.isEmpty())
                ::unlink(target.constData());
            else
                std::rename(QFile::encodeName(swapped[i].old).constData(), target.constData());
        }
    };
    for (int i = 0; i < files.size(); ++i) {
        const QString target = targetOf(files[i].path);
        const QByteArray targetName = QFile::encodeName(target);
        QString old;
        if (QFileInfo::exists(target)) {
            old = target + QStringLiteral(".vardolin-gammel");
            ::unlink(QFile::encodeName(old).constData());
            if (::link(targetName.constData(), QFile::encodeName(old).constData()) != 0) {
                putBack();
                return giveUp(QStringLiteral("%1 kan ikke erstattes; intet er installeret.").arg(target));
            }
        }
        if (std::rename(QFile::encodeName(temporaries[i]).constData(), targetName.constData()) != 0) {
            if (!old.isEmpty())
                ::unlink(QFile::encodeName(old).constData());
            putBack();
            return giveUp(QStringLiteral("%1 kan ikke erstattes; intet er installeret.").arg(target));
        }
        swapped.append({target, old});
    }
    for (int i = 0; i < files.size(); ++i) {
        if (!swapped[i].old.isEmpty())
            ::unlink(QFile::encodeName(swapped[i].old).constData());
        result.installed << files[i].path;
    }
    if (progress)
        progress(int(files.size()), int(files.size()), QString());
    result.ok = true;
    return result;
}

} // namespace vardolin
