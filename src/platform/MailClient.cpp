#include "platform/MailClient.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vardolin {

bool DesktopMailClient::compose(const MailDraft& draft, QString* errorText)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("Mailprogrammet kan ikke startes: xdg-email findes ikke");
        return false;
    }
    QStringList arguments{QStringLiteral("--utf8")};
    for (const QString& address : draft.cc)
        if (!address.trimmed().isEmpty())
            arguments << QStringLiteral("--cc") << address.trimmed();
    if (!draft.subject.isEmpty())
        arguments << QStringLiteral("--subject") << draft.subject;
    if (!draft.body.isEmpty())
        arguments << QStringLiteral("--body") << draft.body;
    for (const QString& path : draft.attachmentPaths)
        arguments << QStringLiteral("--attach") << QFileInfo(path).absoluteFilePath();
    for (const QString& address : draft.to)
        if (!address.trimmed().isEmpty())
            arguments << address.trimmed();

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
        if (errorText)
            *errorText = QStringLiteral("Mailprogrammet kan ikke startes: %1").arg(process.errorString());
        process.kill();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (errorText)
            *errorText = QStringLiteral("Mailprogrammet kan ikke startes: %1")
                             .arg(QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

} // namespace vardolin
