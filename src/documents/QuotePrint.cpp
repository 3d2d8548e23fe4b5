/*
 * Drives the quote print command. runUnguarded checks that the quote list is on screen, takes the
 * saved or selected ID, reads the quote and fills the dialog from it and from the setup's copies
 * field. It then branches on the button pressed to make an order, print or mail, and reloads the
 * quote list afterwards. Printing and mailing both go through the one OrderDocumentPrinter member,
 * built with department pickup set.
 */
#include "documents/QuotePrint.h"

#include "documents/DocumentJob.h"
#include "documents/MailDocument.h"
#include "documents/PrintOrder.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/StatusTransition.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace vardolin {

namespace {

const QString caption = QStringLiteral("Udskriv Tilbud");

const QString notAQuoteText = QStringLiteral("Dette er ikke længere et tilbud: det er lavet til en ordre eller "
                                             "faktureret fra en anden arbejdsplads. Der er ikke ændret noget.");

// The quote's status read under its row lock, inside the caller's
// transaction: still a quote ("2" or "5").
bool stillAQuote(Database& db, qint64 id)
{
    // With no row for the ID, next() is false, so a deleted quote counts as no longer a quote.
    QSqlQuery query = db.exec(QStringLiteral("SELECT status FROM mainordre WHERE ID = ? FOR UPDATE"), {id});
    return query.next() && statusIsOneOf(query.value(0).toString(), quoteStatuses);
}

} // namespace

QStringList quoteTemplateFiles(const QString& programFolder)
{
    return templateFiles(programFolder, PrintDocument::Quote);
}

QString quoteChoiceRefusal(QuoteChoice choice, const QString& templateName)
{
    // Closed and "Til Ordre" need no template. A name of only blanks counts as none: "  " trims to
    // empty and is refused.
    if ((choice == QuoteChoice::Print || choice == QuoteChoice::Mail) && templateName.trimmed().isEmpty())
        return QStringLiteral("Du skal vælge en udskrift");
    return {};
}

QuotePrintAction::QuotePrintAction(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                   QString programFolder, Links links)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , programFolder_(std::move(programFolder))
    , links_(links)
    , printer_(db, prompter, texts, programFolder_, *links.output, caption)
{
    printer_.setDepartmentPickup(true);
}

void QuotePrintAction::run()
{
    runPrintAction(prompter_, caption, [this] { runUnguarded(std::nullopt); });
}

void QuotePrintAction::runForSaved(qint64 quoteId)
{
    runPrintAction(prompter_, caption, [this, quoteId] { runUnguarded(quoteId); });
}

void QuotePrintAction::runUnguarded(std::optional<qint64> savedId)
{
    // The quote list must be the list on screen, even when runForSaved hands over an ID.
    if (state_.orderListKind != OrderListKind::Quotes) {
        prompter_.information(caption, QStringLiteral("Man kan ikke printe Tilbud her fra!"));
        return;
    }
    // An ID handed on by a save wins over the list's selection; 0 or below, meaning no row, ends
    // silently.
    const qint64 id = savedId ? *savedId : links_.screens->selectedDocumentId();
    if (id <= 0)
        return;
    const std::optional<SavedOrder> quote = readSavedOrder(db_, id);
    if (!quote)
        return;
    QuoteDialogSetup dialog;
    // QString::toInt gives 0 for a text that is not a whole number, so a blank or odd setup value
    // shows as 0.
    dialog.copies = printer_.readSetup().text(QStringLiteral("tilud")).toInt();
    // Four lines: the name, the address, the post code and town joined by one space, and the
    // phone.
    dialog.customerLines << quote->name << quote->address << quote->postCode + QLatin1Char(' ') + quote->town
                         << quote->phone;
    const QuoteDialogResult result = links_.screens->runQuoteDialog(dialog);
    switch (result.choice) {
    case QuoteChoice::Closed: return;
    case QuoteChoice::ToOrder: toOrder(id); break;
    case QuoteChoice::Print: print(id, result); break;
    case QuoteChoice::Mail: mail(id, result); break;
    }
    // Every choice but Closed reloads the list, whether or not its branch wrote anything.
    links_.screens->reloadQuoteList();
}

void QuotePrintAction::toOrder(qint64 id)
{
    // Only a quote becomes an order; the packing slip is still to be printed.
    if (!moveOrderStatus(db_, id, OrderStatus::Order, {{QStringLiteral("ikpak"), 1}}))
        prompter_.information(caption, notAQuoteText);
}

void QuotePrintAction::print(qint64 id, const QuoteDialogResult& result)
{
    bool quote = false;
    // The transaction covers only the status read; the print below starts after it has run.
    runTransaction(db_, [&] { quote = stillAQuote(db_, id); });
    if (!quote) {
        prompter_.information(caption, notAQuoteText);
        return;
    }
    const std::optional<SavedOrder> order = printer_.readOrder(id);
    if (!order)
        return;
    // The dialog's count goes through printedCopies with the template count left at 1, so 0 prints
    // one copy and 3 prints three.
    printer_.plain(*order, PrintDocument::Quote, OutputDevice::Printer, result.templateName, texts_.textById(426),
                   false, printedCopies(result.copies), printer_.today());
}

void QuotePrintAction::mail(qint64 id, const QuoteDialogResult& result)
{
    // Cleared first, so it is false even when the mail ends early below.
    state_.printCancel = false;
    // Without a mailer the press does nothing and shows no message.
    if (!links_.mailer)
        return;
    const std::optional<SavedOrder> quote = printer_.readOrder(id);
    if (!quote)
        return;
    // The recipient rule decides: a quote whose only address is the
    // customer's own is mailed there.
    if (mailRecipients(MailedDocument::Quote, MailRoute::MailClient, *quote).isEmpty()) {
        prompter_.information(caption, QStringLiteral("Der er ikke nogen Email adresse på dette tilbud"));
        return;
    }
    // The address check comes first, so a non-quote without an address gets the address message.
    if (!hasStatus(*quote, quoteStatuses)) {
        prompter_.information(caption, QStringLiteral("Dette er ikke et tilbud!!\nBrug iconer fra ordre menu"));
        return;
    }
    // Through the mail client; sent, it is marked mailed (unless another
    // workstation made it an order meanwhile) and one paper copy follows.
    printer_.mailPlain(*quote, PrintDocument::Quote, result.templateName, texts_.textById(426), 2, printer_.today(),
                       *links_.mailer, true);
}

} // namespace vardolin
