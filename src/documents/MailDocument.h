#pragma once

#include "documents/DocumentBinding.h"
#include "documents/ReportLayout.h"
#include "ordermodel/SavedOrder.h"
#include "platform/Network.h"
#include "shell/LocalSettings.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>

namespace vardolin {

class Database;
class MailClient;
class Prompter;
struct AppState;

// ---- What a mailed document carries ----

// The documents the program mails; each has its recipients, subject, body
// and file name.
enum class MailedDocument {
    DeliveryNote,
    Invoice,      // an order not yet invoiced: numbered for the mail
    InvoiceCopy,  // the invoice of an invoiced order again ("... KOPI")
    Confirmation,
    CreditNote,
    Quote,
};

// The two ways a mail goes: the program's own mail form over SMTP, or the
// desktop's mail client.
enum class MailRoute { OwnForm, MailClient };

// Who a document is mailed to, from the order's addresses (`attmail`,
// `email`, `Oemail`, `fakmail`); each entry may itself hold several
// addresses. Empty when the order has none the rule takes.
QStringList mailRecipients(MailedDocument document, MailRoute route, const SavedOrder& order);

// The order has at least one address to mail to (attmail, email, fakmail
// or Oemail not blank).
bool orderHasMailAddress(const SavedOrder& order);

// Addresses typed into one field: split on "," and ";", trimmed, blanks
// dropped.
QStringList splitAddresses(const QString& text);
QStringList splitAddresses(const QStringList& texts);

// The subject: the document's subject text of `setup`, followed by " " and
// the order's occasion when the document's occasion flag is "1".
QString mailSubject(MailedDocument document, const DataRow& setup, const SavedOrder& order);

// The line that tells where a PDF reader is fetched, ending with `address`.
QString pdfReaderLine(const QString& address);

// The body: the document's mail text of `setup`, then the PDF-reader line
// when an address for it is configured.
QString mailBody(MailedDocument document, const DataRow& setup, const QString& pdfReaderAddress);

// The name the receiver sees: "EMAIL" + title + ".pdf"; the own form's
// delivery note and confirmation add the order number after the title.
QString mailFileName(MailedDocument document, MailRoute route, const QString& title, const QString& ordrenr);

// A new, empty folder below data/log for one mail's files, so that no two
// mails share a file while a mail client may still read it. Empty with a
// Danish *errorText when it cannot be made.
QString newMailFolder(const QString& programFolder, QString* errorText = nullptr);

// ---- The own mail form ----

// What the own mail form shows and sends.
struct MailFormContent {
    QString host;       // "Host (SMTP server)", shown only: the account's server sends
    QString from;       // "Afsender"
    QString to;         // "Modtager", one or more addresses
    QString cc;         // "CC"
    QString subject;    // "Emne"
    QString attachment; // "Medsend denne fil": a full path
    QString body;
    QString ordrenr;    // the mailed order: its rental terms and the log row
    QString faknr;      // the invoice number the log row keeps; empty for other documents
};

// The files a form mail carries, of those that exist: the attachment, then
// the order's own rental terms data/lejebetingelser<ordrenr>.pdf.
QList<MailAttachment> formMailAttachments(const MailFormContent& content, const QString& programFolder);

// The log row of a sent mail (table `mail`).
struct SentMailLogEntry {
    QDate date;
    QTime time;
    QString senderName;   // navn
    QString computerName; // pcnavn
    QString account;      // konto: the sender's address
    QString to;           // til
    QString cc;
    QString subject;      // emne
    QString body;
    QString attachment;   // atc: the path as given, attached or not
    QString ordrenr;
    QString faknr;
};
// Appends the row. Throws DbError.
void logSentMail(Database& db, const SentMailLogEntry& entry);

struct FormMailResult {
    bool sent = false;
    // Not sent for what the form holds (no recipient, no sender, no
    // server): nothing was tried, the user can mend it.
    bool refused = false;
    QString errorText; // Danish, when not sent
    // Sent, but the log row could not be written: the database's Danish
    // message. Empty when the row is written.
    QString logErrorText;
};

// The SMTP account of the mail settings: the server, and LOGIN with the
// first or the second account when the server needs one.
SmtpAccount smtpAccountOf(const MailAccountSettings& account);

// Sends the form's mail over SMTP and, once it is sent, writes its log row.
// "Modtager" and "CC" are split into addresses; no recipient at all is
// refused before any connection. Status lines go to `status` as the
// transfer runs. A failed send writes nothing. A log row that cannot be
// written leaves the mail sent, with the database's message in
// `logErrorText`: the mail has gone whatever the database does.
FormMailResult sendFormMail(Database& db, const MailAccountSettings& account, const MailFormContent& content,
                            const QString& programFolder, const MailStatusSink& status = {},
                            const NetworkTimeouts& timeouts = {10000, 120000});

// The own mail form as the mail road uses it: the dialog, or a stand-in in
// tests.
class MailFormLink {
public:
    virtual ~MailFormLink() = default;
    // Shows the filled form modally; `sent` when the mail went (with
    // `logErrorText` when its log row could not be written), not when it was
    // cancelled or could not be sent.
    virtual FormMailResult run(const MailFormContent& content) = 0;
};

// ---- Mailing one document ----

// One document to mail.
struct DocumentMailRequest {
    MailedDocument document = MailedDocument::Confirmation;
    SavedOrder order;
    DataRow setup; // the setup row: subjects, texts, occasion flags
    // The document's title; it names the file.
    QString title;
    // The document as laid out; written as the mailed PDF.
    LaidOutDocument pages;
    // The invoice number the own form's log row keeps.
    QString invoiceNumber;
    // Always through the mail client (the batch, quotes, an invoiced
    // order's invoice copy), whatever the mail settings say.
    bool throughMailClient = false;
};

enum class MailOutcome {
    Sent,      // sent by the own form, or handed to the mail client and confirmed sent
    NotSent,   // the own form was closed without sending: "Beskeden blev IKKE Sendt" shown
    Cancelled, // the mail client's mail was not sent (or the hand-off failed): AppState::printCancel set;
               // told here but for an invoice or a credit note (see isNumberedMail)
    Failed,    // no recipient, or the PDF could not be written: told, nothing sent
};

// What a mailed document left: its PDF and the way it went.
struct DocumentMailResult {
    MailOutcome outcome = MailOutcome::Failed;
    MailRoute route = MailRoute::MailClient;
    QString pdfPath;
    // Cancelled because the mail client could not take the mail: why, in Danish.
    QString handOffErrorText;
    // Sent by the own form, but its log row was not written: the database's message.
    QString logErrorText;
};

// An invoice or a credit note: what became of its mail is told by the
// numbered documents' road, with its number, not by the mailer.
bool isNumberedMail(MailedDocument document);

// Mails one document: writes its PDF into a folder of its own below
// data/log under the name the receiver sees, then sends it through the own
// mail form (when the settings choose it and the request allows it) or
// hands it to the mail client, which cannot tell whether the user sent the
// mail: once the client has taken it, the program asks "Blev e-mailen
// sendt?"; a hand-off that failed asks nothing. The account is the one in
// memory, so an edit of the mail settings counts at once, saved or not.
// A mail that did not go through the mail client, or whose log row was not
// written, is told here for the unnumbered documents; an invoice's or a
// credit note's is left to the caller (see isNumberedMail).
class DocumentMailer {
public:
    DocumentMailer(AppState& state, Prompter& prompter, const MailAccountSettings& account,
                   QString programFolder, MailFormLink& form, MailClient& client);

    // The PDF reader's address at the end of every body (the settings
    // file's outside addresses).
    void setPdfReaderAddress(QString address) { pdfReaderAddress_ = std::move(address); }
    const QString& pdfReaderAddress() const { return pdfReaderAddress_; }

    // The route this request would take.
    MailRoute routeFor(const DocumentMailRequest& request) const;

    DocumentMailResult mailDocument(const DocumentMailRequest& request);

private:
    AppState& state_;
    Prompter& prompter_;
    const MailAccountSettings& account_;
    QString programFolder_;
    MailFormLink& form_;
    MailClient& client_;
    QString pdfReaderAddress_;
};

// The message when a mail was not sent from the mail client.
QString mailCancelledText();

} // namespace vardolin
