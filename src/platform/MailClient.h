#pragma once

#include <QString>
#include <QStringList>

namespace vardolin {

// The hand-off of a mail to the desktop's mail client. The client cannot
// report whether the user sent or dropped the mail: compose() only tells
// whether the hand-off itself worked.
struct MailDraft {
    QStringList to;
    QStringList cc;
    QString subject;
    QString body;
    QStringList attachmentPaths;
};

class MailClient {
public:
    virtual ~MailClient() = default;
    // False, with a Danish errorText, when the client could not be started.
    virtual bool compose(const MailDraft& draft, QString* errorText) = 0;
};

// Runs xdg-email.
class DesktopMailClient final : public MailClient {
public:
    bool compose(const MailDraft& draft, QString* errorText) override;
};

} // namespace vardolin
