/*
 * Works out recipients, subject, body and PDF file name for mailing a document, and sends it one
 * of two ways. Own-form mails go straight to the SMTP server through sendFormMail, which logs each
 * sent mail in the mail table. Other mails are handed to the mail client.
 * DocumentMailer::mailDocument drives the flow: it picks the route and the recipients, checks
 * addresses for the client route, makes a new folder under data/log and writes the PDF there. It
 * then runs the form or the client, and sets the shared printCancel flag when a client mail is not
 * confirmed as sent. The subject and body text come from setup columns chosen per document kind.
 */
#include "documents/MailDocument.h"

#include "documents/ReportOutput.h"
#include "platform/MailClient.h"
#include "platform/Workstation.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Files.h"
#include "shell/Prompter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include <stdexcept>

namespace vardolin {

namespace {

const QString mailCaption = QStringLiteral("E-Mail");

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The first of the order's addresses that passes its test.
struct Candidate {
    // A pointer to one of SavedOrder's address members, read through order.*address.
    QString SavedOrder::*address;
    bool blankCounts; // true: "not blank" is asked; false: "not empty" (as stored)
};

// Returns the first candidate that passes and an empty string when none does. With blankCounts
// false, an address of " " counts as present and is returned as it stands.
QString firstOf(const SavedOrder& order, std::initializer_list<Candidate> candidates)
{
    for (const Candidate& candidate : candidates) {
        const QString& value = order.*candidate.address;
        if (candidate.blankCounts ? !blank(value) : !value.isEmpty())
            return value;
    }
    return {};
}

// The order's addresses: the contact person's (attmail), the delivery
// address's (email) and the order's own (Oemail).
constexpr auto attmail = &SavedOrder::attentionEmail;
constexpr auto email = &SavedOrder::deliveryEmail;
constexpr auto oemail = &SavedOrder::email;

struct MailColumns {
    const char* subject;
    const char* occasionFlag;
    const char* body;
};

// Invoice and InvoiceCopy share their columns. The return after the switch covers values outside
// the listed ones.
MailColumns columnsOf(MailedDocument document)
{
    switch (document) {
    case MailedDocument::DeliveryNote: return {"email_fol_em", "folanled", "email_fol"};
    case MailedDocument::Invoice:
    case MailedDocument::InvoiceCopy: return {"email_fak_em", "fakanled", "email_fak"};
    case MailedDocument::Confirmation: return {"email_ord_em", "ordreanled", "email_ord"};
    case MailedDocument::CreditNote: return {"email_kre_em", "kredanled", "email_kre"};
    case MailedDocument::Quote: return {"email_til_em", "tilbudanled", "email_til"};
    }
    return {"email_ord_em", "ordreanled", "email_ord"};
}

} // namespace

QStringList mailRecipients(MailedDocument document, MailRoute route, const SavedOrder& order)
{
    const QString& fakmail = order.invoiceEmail;
    // A non-blank invoice address replaces whatever address the candidates gave.
    const auto withInvoiceMail = [&](const QString& address) {
        return blank(fakmail) ? address : fakmail;
    };
    QString address;
    // An invoiced order's invoice always goes through the mail client.
    if (document == MailedDocument::InvoiceCopy)
        route = MailRoute::MailClient;
    if (route == MailRoute::OwnForm) {
        switch (document) {
        case MailedDocument::DeliveryNote:
        case MailedDocument::Invoice:
        case MailedDocument::CreditNote:
            // Own form: the contact's address, else the order's, each only if not blank, then
            // replaced by the invoice address when there is one.
            address = withInvoiceMail(firstOf(order, {{attmail, true}, {oemail, true}}));
            break;
        case MailedDocument::InvoiceCopy:
        case MailedDocument::Confirmation:
        case MailedDocument::Quote:
            address = firstOf(order, {{attmail, false}, {email, true}, {oemail, false}});
            break;
        }
    } else {
        switch (document) {
        case MailedDocument::DeliveryNote:
        case MailedDocument::Confirmation:
        case MailedDocument::Quote:
            // Tried in order: contact (any non-empty text), delivery (not blank), then order
            // (non-empty).
            address = firstOf(order, {{attmail, false}, {email, true}, {oemail, false}});
            break;
        case MailedDocument::Invoice:
        case MailedDocument::CreditNote:
            address = withInvoiceMail(firstOf(order, {{attmail, true}, {oemail, false}}));
            break;
        case MailedDocument::InvoiceCopy:
            // An invoice copy skips the order's own address, and the invoice address still wins
            // when set.
            address = withInvoiceMail(firstOf(order, {{attmail, false}, {email, false}}));
            break;
        }
    }
    // The chosen text may hold several addresses; it is split into a list here.
    return splitAddresses(address);
}

bool orderHasMailAddress(const SavedOrder& order)
{
    // Any one of the four non-blank addresses is enough, including the invoice address.
    for (const QString* address : {&order.attentionEmail, &order.deliveryEmail, &order.invoiceEmail, &order.email}) {
        if (!blank(*address))
            return true;
    }
    return false;
}

QStringList splitAddresses(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    QStringList result;
    for (const QString& part : text.split(separators)) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            result << address;
    }
    return result;
}

QStringList splitAddresses(const QStringList& texts)
{
    QStringList result;
    for (const QString& text : texts)
        result << splitAddresses(text);
    return result;
}

QString mailSubject(MailedDocument document, const DataRow& setup, const SavedOrder& order)
{
    const MailColumns columns = columnsOf(document);
    QString subject = setup.text(QString::fromLatin1(columns.subject));
    // The occasion is added only when the flag column holds exactly "1" after trimming: subject
    // "S" with occasion "O" becomes "S O".
    if (setup.text(QString::fromLatin1(columns.occasionFlag)).trimmed() == QLatin1String("1"))
        subject += QLatin1Char(' ') + order.occasion;
    return subject;
}

QString pdfReaderLine(const QString& address)
{
    return QStringLiteral("For at kunne åbne filer i PDF-format skal du bruge det gratis program Adobe® Reader®."
                          "Du kan hente programmet her: ")
           + address;
}

QString mailBody(MailedDocument document, const DataRow& setup, const QString& pdfReaderAddress)
{
    const QString text = setup.text(QString::fromLatin1(columnsOf(document).body));
    // Without a configured address the line would end in nothing.
    if (pdfReaderAddress.trimmed().isEmpty())
        return text;
    // The address is trimmed before it is placed in the line.
    return text + QLatin1Char('\n') + pdfReaderLine(pdfReaderAddress.trimmed());
}

QString mailFileName(MailedDocument document, MailRoute route, const QString& title, const QString& ordrenr)
{
    // The order number goes into the name only for own-form delivery notes and confirmations.
    // Title "T" with order 1002 gives "EMAILT1002.pdf", and otherwise "EMAILT.pdf".
    const bool withOrderNumber = route == MailRoute::OwnForm
                                 && (document == MailedDocument::DeliveryNote
                                     || document == MailedDocument::Confirmation);
    return QStringLiteral("EMAIL") + title + (withOrderNumber ? ordrenr : QString()) + QStringLiteral(".pdf");
}

QString newMailFolder(const QString& programFolder, QString* errorText)
{
    const QString logFolder = programFolder + QStringLiteral("data/log/");
    QDir dir;
    // mkpath creates each missing folder on the way and succeeds when the path already exists.
    if (!dir.mkpath(logFolder)) {
        if (errorText)
            *errorText = QStringLiteral("Mappen %1 kan ikke oprettes.").arg(logFolder);
        return {};
    }
    // The millisecond stamp and the counter keep folders apart. mkdir fails on an existing folder,
    // so a second mailing in the same millisecond gets "-2".
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (int n = 1; n < 1000; ++n) {
        const QString folder = logFolder + stamp + QStringLiteral("-%1").arg(n);
        if (dir.mkdir(folder))
            return folder + QLatin1Char('/');
    }
    if (errorText)
        *errorText = QStringLiteral("Der kan ikke oprettes en mappe til e-mailen i %1.").arg(logFolder);
    return {};
}

QList<MailAttachment> formMailAttachments(const MailFormContent& content, const QString& programFolder)
{
    QList<MailAttachment> attachments;
    const auto add = [&](const QString& path) {
        const QFileInfo info(path);
        // Blank paths and paths that are not existing files are skipped without error.
        if (!path.trimmed().isEmpty() && info.isFile())
            attachments << MailAttachment{info.absoluteFilePath(), info.fileName(), {}};
    };
    add(content.attachment.trimmed());
    // Here the terms file is named with the order number and is searched case-insensitively. It is
    // attached only when the order number is not blank and the file is found.
    const QString termsName = QStringLiteral("lejebetingelser") + content.ordrenr.trimmed() + QStringLiteral(".pdf");
    const QString terms = findFileCaseInsensitive(programFolder + QStringLiteral("data"), termsName);
    if (!content.ordrenr.trimmed().isEmpty() && !terms.isEmpty())
        add(terms);
    return attachments;
}

void logSentMail(Database& db, const SentMailLogEntry& entry)
{
    // Names, account and addresses are cut to 250 characters and the numbers to 25; subject, body
    // and attachment go in whole. An invalid time is stored as a null time.
    db.exec(QStringLiteral("INSERT INTO mail (dato, tid, navn, pcnavn, konto, til, cc, emne, body, atc, ordrenr, "
                           "faknr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {dateOrNull(entry.date), entry.time.isValid() ? QVariant(entry.time) : QVariant(QMetaType(QMetaType::QTime)),
             entry.senderName.left(250), entry.computerName.left(250), entry.account.left(250), entry.to.left(250),
             entry.cc.left(250), entry.subject, entry.body, entry.attachment, entry.ordrenr.left(25),
             entry.faknr.left(25)});
}

SmtpAccount smtpAccountOf(const MailAccountSettings& account)
{
    SmtpAccount smtp;
    smtp.server = account.smtpServer.trimmed();
    smtp.login = account.loginNeeded;
    // The second-account switch picks the second user name and password; the server stays the
    // same.
    smtp.user = account.secondAccount ? account.userName2 : account.userName;
    smtp.password = account.secondAccount ? account.password2 : account.password;
    return smtp;
}

FormMailResult sendFormMail(Database& db, const MailAccountSettings& account, const MailFormContent& content,
                            const QString& programFolder, const MailStatusSink& status,
                            const NetworkTimeouts& timeouts)
{
    MailMessage message;
    message.fromName = account.senderName;
    message.fromAddress = content.from.trimmed();
    message.to = splitAddresses(content.to);
    message.cc = splitAddresses(content.cc);
    // Checked in order: recipients, sender, server. These returns set the second flag, which a
    // failed send leaves false.
    if (message.to.isEmpty() && message.cc.isEmpty())
        return {false, true, QStringLiteral("Der er ingen modtager: skriv en e-mailadresse i \"Modtager\"."), {}};
    if (message.fromAddress.isEmpty())
        return {false, true, QStringLiteral("Der er ingen afsender: skriv din e-mailadresse under Print / E-Mail."),
                {}};
    if (account.smtpServer.trimmed().isEmpty())
        return {false, true, QStringLiteral("Der er ingen server til udgående post (SMTP) under Print / E-Mail."),
                {}};
    message.subject = content.subject;
    message.body = content.body;
    message.attachments = formMailAttachments(content, programFolder);

    // The log entry is written only after a successful send. A failing log insert does not undo
    // the send; its message is returned in logErrorText.
    const MailSendResult sent = sendMail(smtpAccountOf(account), message, status, timeouts);
    if (!sent.ok)
        return {false, false, sent.errorText, {}};

    SentMailLogEntry entry;
    const QDateTime now = QDateTime::currentDateTime();
    entry.date = now.date();
    entry.time = now.time();
    entry.senderName = account.senderName;
    entry.computerName = computerName();
    entry.account = account.senderAddress;
    // The raw To and Cc text is logged as entered, not the split list.
    entry.to = content.to;
    entry.cc = content.cc;
    entry.subject = content.subject;
    entry.body = content.body;
    entry.attachment = content.attachment;
    entry.ordrenr = content.ordrenr;
    entry.faknr = content.faknr;
    FormMailResult result{true, false, {}, {}};
    try {
        logSentMail(db, entry);
    } catch (const DbError& error) {
        result.logErrorText = error.userMessage();
    }
    return result;
}

// These are the numbered documents, for which mailDocument shows fewer prompts and leaves the
// reporting to its caller.
bool isNumberedMail(MailedDocument document)
{
    return document == MailedDocument::Invoice || document == MailedDocument::InvoiceCopy
           || document == MailedDocument::CreditNote;
}

QString mailCancelledText()
{
    return QStringLiteral("Brugeren har afbrudt, der er ikke printet eller sendt email");
}

DocumentMailer::DocumentMailer(AppState& state, Prompter& prompter, const MailAccountSettings& account,
                               QString programFolder, MailFormLink& form, MailClient& client)
    : state_(state)
    , prompter_(prompter)
    , account_(account)
    , programFolder_(std::move(programFolder))
    , form_(form)
    , client_(client)
{
}

MailRoute DocumentMailer::routeFor(const DocumentMailRequest& request) const
{
    // Own form is used only when the account enables it, the request does not ask for the client,
    // and the document is a delivery note, invoice, credit note or confirmation.
    if (request.throughMailClient || !account_.ownMailForm)
        return MailRoute::MailClient;
    switch (request.document) {
    case MailedDocument::DeliveryNote:
    case MailedDocument::Invoice:
    case MailedDocument::CreditNote:
    case MailedDocument::Confirmation: return MailRoute::OwnForm;
    case MailedDocument::InvoiceCopy:
    case MailedDocument::Quote: break;
    }
    return MailRoute::MailClient;
}

DocumentMailResult DocumentMailer::mailDocument(const DocumentMailRequest& request)
{
    DocumentMailResult result;
    result.route = routeFor(request);
    const QString& ordrenr = request.order.orderNumber;

    const QStringList recipients = mailRecipients(request.document, result.route, request.order);
    // An address the mail client could take for an option is refused before
    // anything is written or handed over.
    if (result.route == MailRoute::MailClient) {
        MailDraft addresses;
        addresses.to = recipients;
        if (const std::optional<QString> problem = draftAddressProblem(addresses)) {
            prompter_.error(mailCaption, *problem);
            // Early returns leave the outcome at its default and write no file.
            return result;
        }
    }

    QString errorText;
    const QString folder = newMailFolder(programFolder_, &errorText);
    if (folder.isEmpty()) {
        prompter_.error(mailCaption, errorText);
        return result;
    }
    // The PDF's path is kept in the result even when writing fails, so the caller sees where it
    // was meant to go.
    result.pdfPath = folder + mailFileName(request.document, result.route, request.title, ordrenr);
    if (!writePdf(request.pages, result.pdfPath, request.title, &errorText)) {
        prompter_.error(mailCaption, errorText);
        return result;
    }

    const QString subject = mailSubject(request.document, request.setup, request.order);
    const QString body = mailBody(request.document, request.setup, pdfReaderAddress_);

    if (result.route == MailRoute::OwnForm) {
        MailFormContent content;
        content.host = account_.smtpServer;
        content.from = account_.senderAddress;
        content.to = recipients.join(QStringLiteral(", "));
        content.subject = subject;
        content.attachment = result.pdfPath;
        content.body = body;
        content.ordrenr = ordrenr;
        content.faknr = request.invoiceNumber;
        const FormMailResult form = form_.run(content);
        if (form.sent) {
            result.outcome = MailOutcome::Sent;
            result.logErrorText = form.logErrorText;
            // The log failure is always returned, but it is shown here only for non-numbered
            // documents.
            if (!form.logErrorText.isEmpty() && !isNumberedMail(request.document))
                prompter_.error(mailCaption, QStringLiteral("E-mailen er sendt, men den kunne ikke skrives i listen "
                                                            "over sendte mails: ")
                                                 + form.logErrorText);
        } else {
            prompter_.information(mailCaption, QStringLiteral("Beskeden blev IKKE Sendt"));
            result.outcome = MailOutcome::NotSent;
        }
        return result;
    }

    MailDraft draft;
    draft.to = recipients;
    draft.subject = subject;
    draft.body = body;
    draft.attachmentPaths << result.pdfPath;
    // The client route attaches the general terms file, not the one named with the order number.
    const QString terms = findFileCaseInsensitive(programFolder_ + QStringLiteral("data"),
                                                  QStringLiteral("lejebetingelser.pdf"));
    if (!terms.isEmpty())
        draft.attachmentPaths << terms;
    QString handOffError;
    const bool handedOff = client_.compose(draft, &handOffError);
    // Gives the user a message even when compose reports no error text of its own.
    if (!handedOff && handOffError.isEmpty())
        handOffError = QStringLiteral("Mailprogrammet kunne ikke startes.");
    // Only a mail the client has taken can have been sent.
    const bool sent = handedOff && prompter_.askYesNo(mailCaption, QStringLiteral("Blev e-mailen sendt?"));
    if (!sent) {
        // Numbered documents get no prompts here; the hand-off error goes back in the result
        // instead. printCancel is set for every client mail not confirmed as sent.
        if (!isNumberedMail(request.document)) {
            if (!handedOff)
                prompter_.error(mailCaption, handOffError);
            prompter_.information(mailCaption, mailCancelledText());
        }
        result.handOffErrorText = handOffError;
        state_.printCancel = true;
        result.outcome = MailOutcome::Cancelled;
        return result;
    }
    result.outcome = MailOutcome::Sent;
    return result;
}

} // namespace vardolin
