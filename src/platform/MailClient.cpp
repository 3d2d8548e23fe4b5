#include "platform/MailClient.h"

#include "platform/Network.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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

bool DesktopMailClient::compose(const MailDraft& draft, QString* errorText)
{
    if (const std::optional<QString> problem = draftAddressProblem(draft)) {
        if (errorText)
            *errorText = *problem;
        return false;
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("Mailprogrammet kan ikke startes: xdg-email findes ikke");
        return false;
    }
    // The mail client stays open while the user writes; the program does
    // not wait for it (it could not tell a sent mail from a dropped one).
    QProcess process;
    process.setProgram(program);
    process.setArguments(mailClientArguments(draft));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        if (errorText)
            *errorText = QStringLiteral("Mailprogrammet kan ikke startes: %1").arg(process.errorString());
        return false;
    }
    return true;
}

} // namespace vardolin
