#include "documents/ArchivePrint.h"

#include "documents/MailDocument.h"

#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

namespace vardolin {

namespace {

const QString caption = QStringLiteral("Udskriv");
const QString quoteMessage = QStringLiteral("Du kan ikke fakturer et tilbud, før det er lavet til en ordre!");

} // namespace

PrintDialogSetup archivePrintDialogSetup(const SavedOrder& order, const DataRow& setup)
{
    PrintDialogSetup result = printDialogSetupFor(order, setup);
    result.confirmation.enabled = false;
    result.deliveryNote.enabled = false;
    result.packingSlip.enabled = false;
    result.invoice.enabled = true;
    result.creditNote.enabled = true;
    untickAll(result);
    result.templateName.clear();
    return result;
}

ArchivePrintAction::ArchivePrintAction(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                       QString programFolder, Links links)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , links_(links)
    , printer_(db, prompter, texts, std::move(programFolder), *links.output, caption)
{
}

void ArchivePrintAction::setToday(std::function<QDate()> today)
{
    printer_.setToday(std::move(today));
}

void ArchivePrintAction::run()
{
    runWith(std::nullopt);
}

void ArchivePrintAction::runForSaved(qint64 orderId)
{
    runWith(orderId);
}

void ArchivePrintAction::runWith(std::optional<qint64> savedId)
{
    dialogShown_ = false;
    runPrintAction(prompter_, caption, [this, savedId] { runUnguarded(savedId); });
    // What was written shows in the list at once.
    if (dialogShown_)
        links_.list->reloadList();
}

void ArchivePrintAction::runUnguarded(std::optional<qint64> savedId)
{
    const qint64 orderId = orderToPrint(
        prompter_, caption, savedId, [this] { return links_.list->orderScreenShowing(); },
        [this] { return links_.list->selectedDocumentId(); });
    if (orderId <= 0)
        return;
    const std::optional<SavedOrder> order = printer_.readOrder(orderId);
    if (!order)
        return;
    if (customerCheckDue(*order))
        links_.dialogs->checkCustomer(orderId);

    // The check may have changed the order's address.
    const PrintDialogResult choice = links_.dialogs->runPrintDialog(
        archivePrintDialogSetup(printer_.readOrder(orderId).value_or(SavedOrder()), printer_.readSetup()));
    dialogShown_ = true;
    switch (choice.button) {
    case PrintButton::Screen: preview(orderId, choice); break;
    case PrintButton::Print: print(orderId, choice); break;
    case PrintButton::Mail: mail(orderId, choice); break;
    case PrintButton::Cancel: break;
    }
}

void ArchivePrintAction::preview(qint64 orderId, const PrintDialogResult& choice)
{
    // Nothing is written: a numbered document shows its own number, an
    // entered credit note none yet.
    for (const PrintDocument document : {PrintDocument::CreditNote, PrintDocument::Invoice}) {
        const DocumentBox& box = document == PrintDocument::CreditNote ? choice.creditNote : choice.invoice;
        if (!box.ticked)
            continue;
        const SavedOrder order = printer_.readOrder(orderId).value_or(SavedOrder());
        const QString title = document == PrintDocument::CreditNote && hasStatus(order, {OrderStatus::CreditNote})
                                  ? texts_.textById(319) + QStringLiteral(" ###### KOPI")
                                  : previewTitleOf(document, order, printer_.readSetup(), texts_);
        if (printer_.plain(order, document, OutputDevice::Screen, choice.templateName, title, true, 1,
                           choice.invoiceDate)
            == Step::End)
            return;
    }
}

void ArchivePrintAction::print(qint64 orderId, const PrintDialogResult& choice)
{
    const QDate date = choice.invoiceDate.isValid() ? choice.invoiceDate : printer_.today();
    if (choice.creditNote.ticked
        && printer_.creditNoteOnPrinter(orderId, choice.templateName, choice.creditNote.copies, date) == Step::End)
        return;
    // No employee is asked here: the invoice records no initials and no version.
    if (choice.invoice.ticked)
        printer_.invoiceOnPrinter(orderId, choice.templateName, choice.invoice.copies, date, QString(), QString(),
                                  quoteMessage);
}

void ArchivePrintAction::mail(qint64 orderId, const PrintDialogResult& choice)
{
    if (!links_.mailer)
        return;
    state_.printCancel = false;
    const SavedOrder order = printer_.readOrder(orderId).value_or(SavedOrder());
    if (!orderMailable(prompter_, caption, order))
        return;
    const QDate date = choice.invoiceDate.isValid() ? choice.invoiceDate : printer_.today();
    // Each ticked document is mailed or told about: a credit note that could
    // not go does not hold back the invoice.
    if (choice.creditNote.ticked)
        mailCreditNote(orderId, choice, date);
    if (choice.invoice.ticked)
        mailInvoice(orderId, choice, date);
}

void ArchivePrintAction::mailCreditNote(qint64 orderId, const PrintDialogResult& choice, const QDate& date)
{
    // A paper copy only when more than one copy was asked for.
    printer_.creditNoteByMail(orderId, choice.templateName, choice.creditNote.copies, date, *links_.mailer);
}

void ArchivePrintAction::mailInvoice(qint64 orderId, const PrintDialogResult& choice, const QDate& date)
{
    const std::optional<SavedOrder> order = printer_.readOrder(orderId);
    if (!order)
        return;
    if (hasStatus(*order, quoteStatuses)) {
        prompter_.information(caption, quoteMessage);
        return;
    }
    if (hasStatus(*order, creditNoteStatuses)) {
        prompter_.information(caption, QStringLiteral("En kreditnota kan ikke faktureres."));
        return;
    }
    const auto layout = printer_.loadTemplate(PrintDocument::Invoice, choice.templateName);
    if (!layout)
        return;
    // An invoice goes again under its own number, to its own recipients and
    // the way the mail settings choose; an order not yet invoiced is
    // invoiced as on the printer, without an employee.
    // A credit note mailed just before may have been cancelled in the mail client.
    state_.printCancel = false;
    printer_.mailNumbered(NumberRequest::invoice(orderId, date), *layout, *links_.mailer, false, choice.invoice.copies,
                          OrderDocumentPrinter::InvoiceResend::AsInvoice);
}

} // namespace vardolin
