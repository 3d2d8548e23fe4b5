#include "platform/MailClient.h"

#include "platform/Network.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace vardolin {

std::optional<QString> draftAddressProblem(const MailDraft& draft)
{
    for (const QStringList* list : {&draft.to, &draft.cc})
        for (const QString& address : *list)
            if (const std::optional<QString> problem = mailAddressProblem(address))
                return problem;
    return std::nullopt;
}

QStringList mailClientArguments(const MailDraft& draft)
{
    // Each address is the value of its option, never an argument of its own
    // that the client could read as an option.
    QStringList arguments{QStringLiteral("--utf8")};
    for (const QString& address : draft.to)
        if (!address.trimmed().isEmpty())
            arguments << QStringLiteral("--to") << address.trimmed();
    for (const QString& address : draft.cc)
        if (!address.trimmed().isEmpty())
            arguments << QStringLiteral("--cc") << address.trimmed();
    if (!draft.subject.isEmpty())
        arguments << QStringLiteral("--subject") << draft.subject;
    if (!draft.body.isEmpty())
        arguments << QStringLiteral("--body") << draft.body;
    for (const QString& path : draft.attachmentPaths)
        arguments << QStringLiteral("--attach") << QFileInfo(path).absoluteFilePath();
    return arguments;
}

QString mailClientFailureText(int exitCode)
{
    // xdg-email's exit codes.
    switch (exitCode) {
    case 1: return QStringLiteral("Mailprogrammet kunne ikke forstå e-mailen (xdg-email svarede 1).");
    case 2: return QStringLiteral("Mailprogrammet kunne ikke finde den vedhæftede fil (xdg-email svarede 2).");
    case 3:
        return QStringLiteral("Der er ikke sat noget mailprogram op på denne computer, så e-mailen blev ikke åbnet "
                              "(xdg-email svarede 3).");
    case 4: return QStringLiteral("Mailprogrammet kunne ikke åbne e-mailen (xdg-email svarede 4).");
    case 5: return QStringLiteral("Mailprogrammet må ikke læse den vedhæftede fil (xdg-email svarede 5).");
    default: break;
    }
    return QStringLiteral("Mailprogrammet kunne ikke åbne e-mailen (xdg-email svarede %1).").arg(exitCode);
}

bool DesktopMailClient::compose(const MailDraft& draft, QString* errorText)
{
    const auto fail = [errorText](const QString& text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    if (const std::optional<QString> problem = draftAddressProblem(draft))
        return fail(*problem);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return fail(QStringLiteral("Mailprogrammet kan ikke startes: xdg-email findes ikke"));
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
    QTemporaryDir statusFolder;
    if (shell.isEmpty() || !statusFolder.isValid())
        return fail(QStringLiteral("Mailprogrammet kan ikke startes: der kan ikke oprettes en midlertidig fil"));
    const QString status = statusFolder.filePath(QStringLiteral("status"));

    // The mail client stays open while the user writes, and the program
    // does not wait for it (it could not tell a sent mail from a dropped
    // one). A small shell around xdg-email writes its exit code, so that a
    // hand-off that fails at once is seen; every value is an argument of its
    // own, never part of the script.
    QProcess process;
    process.setProgram(shell);
    process.setArguments(QStringList{QStringLiteral("-c"),
                                     QStringLiteral("status=$1; shift; \"$@\"; echo $? > \"$status.part\" && "
                                                    "mv \"$status.part\" \"$status\""),
                                     QStringLiteral("vardolin-mail"), status, program}
                         + mailClientArguments(draft));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached())
        return fail(QStringLiteral("Mailprogrammet kan ikke startes: %1").arg(process.errorString()));

    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(status) && clock.elapsed() < failureWaitMs_) {
        QThread::msleep(25);
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    QFile file(status);
    if (!file.open(QIODevice::ReadOnly))
        return true; // still running: the client has the mail open
    bool ok = false;
    const int exitCode = file.readAll().trimmed().toInt(&ok);
    if (!ok || exitCode == 0)
        return true;
    return fail(mailClientFailureText(exitCode));
}

} // namespace vardolin
