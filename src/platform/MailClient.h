#pragma once

#include <QString>
#include <QStringList>

#include <optional>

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

// Nothing when every address of the draft may be handed over; else the
// Danish reason naming the first that may not (see mailAddressProblem).
std::optional<QString> draftAddressProblem(const MailDraft& draft);

// xdg-email's arguments for the draft: each address as the value of its
// option ("--to", "--cc").
QStringList mailClientArguments(const MailDraft& draft);

// Runs xdg-email, detached: compose() returns once the client has started.
// A draft with an address draftAddressProblem refuses is not handed over.
class DesktopMailClient final : public MailClient {
public:
    bool compose(const MailDraft& draft, QString* errorText) override;
};

} // namespace vardolin
