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

// The Danish reason why xdg-email ended with this exit code.
QString mailClientFailureText(int exitCode);

// Runs xdg-email, detached, so that the client stays open while the user
// writes. xdg-email that ends with an error within `failureWaitMs` (no mail
// client set up on this computer, an attachment it cannot read) is a failed
// hand-off; once it has run that long, or ended without an error, the client
// has the mail. A draft with an address draftAddressProblem refuses is not
// handed over.
class DesktopMailClient final : public MailClient {
public:
    explicit DesktopMailClient(int failureWaitMs = 1500) : failureWaitMs_(failureWaitMs) {}
    bool compose(const MailDraft& draft, QString* errorText) override;

private:
    int failureWaitMs_;
};

} // namespace vardolin
