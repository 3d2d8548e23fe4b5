/*
 * Runs the batch print. run() clears the per-batch lists, then runUnguarded() collects the ticked
 * IDs from the list link and shows one print dialog, set up from the first order that reads. It
 * then hands each order in turn to printOrder, previewOrder or mailOrder, according to the pressed
 * button. Each of those returns a Step: End stops the whole batch and Next goes on to the next
 * order. The per-batch state is collected_, skippedCreditNotes_, previewed_ and AppState's batch
 * flag; a guard clears it however the run ends.
 */
#include "documents/BatchPrint.h"

#include "documents/MailDocument.h"

#include "platform/Version.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

namespace vardolin {

namespace {

// The caption of every message the batch shows and of the printer helper built in the constructor.
const QString caption = QStringLiteral("Batch udskriv");
const QString quoteMessage = QStringLiteral("Du kan ikke fakturer et tilbud, før det er lavet til en ordre!");
// Statuses that withhold the order confirmation and allow a credit note.
constexpr std::initializer_list<OrderStatus> invoicedOrCreditNote = {
    OrderStatus::Invoiced, OrderStatus::CreditNote, OrderStatus::CreditNoteNumbered};

} // namespace

PrintDialogSetup batchPrintDialogSetup(const SavedOrder& firstOrder, const DataRow& setup)
{
    PrintDialogSetup result = printDialogSetupFor(firstOrder, setup);
    // A tick left from the dialog's last use would number credit notes
    // nobody meant to.
    untickAll(result);
    return result;
}

// The printer helper dereferences links.output here, so Links.output has to be set before the
// action is built. version_ starts as the file version text until setVersion replaces it.
BatchPrintAction::BatchPrintAction(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                   QString programFolder, Links links)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , links_(links)
    , printer_(db, prompter, texts, std::move(programFolder), *links.output, caption)
    , version_(fileVersionText())
{
}

void BatchPrintAction::setToday(std::function<QDate()> today)
{
    printer_.setToday(std::move(today));
}

void BatchPrintAction::run()
{
    // Whatever way the batch ends, it leaves no collected orders and no
    // batch flag behind.
    struct Guard {
        // The guard is built before anything else in run, so it is destroyed last. The skipped
        // credit notes are still there when the message below reads them, and the flag is cleared
        // even when runUnguarded returns early.
        BatchPrintAction& action;
        ~Guard()
        {
            action.collected_.clear();
            action.skippedCreditNotes_.clear();
            action.previewed_.clear();
            action.state_.batchPrintRunning = false;
        }
    } guard{*this};
    collected_.clear();
    skippedCreditNotes_.clear();
    previewed_.clear();
    // The guard does not reset dialogShown_. It tells the end of run whether the dialog was
    // reached, so a batch with nothing ticked or nothing readable reloads no list.
    dialogShown_ = false;
    runPrintAction(prompter_, caption, [this] { runUnguarded(); });
    if (!skippedCreditNotes_.isEmpty())
        prompter_.information(caption, QStringLiteral("En kreditnota kan ikke faktureres. Disse ordrer blev ikke "
                                                      "faktureret: %1")
                                           .arg(skippedCreditNotes_.join(QStringLiteral(", "))));
    // No reload while a credit note is being edited, whatever button was pressed.
    if (dialogShown_ && state_.orderEditMode != OrderEditMode::EditCredit)
        links_.list->reloadList();
}

void BatchPrintAction::runUnguarded()
{
    collected_ = links_.list->tickedDocumentIds();
    // With nothing ticked, the batch flag is never set and no dialog appears.
    if (collected_.isEmpty())
        return;
    state_.batchPrintRunning = true;

    // The dialog is filled from the first ID that still reads as an order; with none readable the
    // batch ends before any dialog.
    std::optional<SavedOrder> first;
    for (const qint64 id : std::as_const(collected_)) {
        first = printer_.readOrder(id);
        if (first)
            break;
    }
    if (!first)
        return;
    const PrintDialogResult choice =
        links_.dialogs->runPrintDialog(batchPrintDialogSetup(*first, printer_.readSetup()));
    dialogShown_ = true;
    Mode mode = Mode::Printer;
    switch (choice.button) {
    case PrintButton::Print: mode = Mode::Printer; break;
    case PrintButton::Screen: mode = Mode::Screen; break;
    case PrintButton::Mail: mode = Mode::Mail; break;
    case PrintButton::Cancel: return; // no device: no document and no check
    }
    // Mail chosen without a mailer ends quietly, after the dialog but before any order.
    if (mode == Mode::Mail && !links_.mailer)
        return;

    // An invalid dialog date falls back to the helper's today, which setToday can replace; the
    // same date serves every order.
    const QDate date = choice.invoiceDate.isValid() ? choice.invoiceDate : printer_.today();
    // Carried across the loop. With orders A (template x), B (none) and C (y), the orders use x, x
    // and y; before A it is the dialog's name.
    QString templateName = choice.templateName;
    int done = 0;
    for (const qint64 id : std::as_const(collected_)) {
        // done also counts orders that fail to read. Three IDs give (0,3), (1,3), (2,3), then
        // (3,3) after the loop, which a Step::End return skips.
        if (progress_)
            progress_(done++, int(collected_.size()));
        const std::optional<SavedOrder> order = printer_.readOrder(id);
        if (!order)
            continue;
        // The order's own template wins, and stays for the orders after it
        // that have none.
        if (const QString stored = order->templatePath.trimmed(); !stored.isEmpty())
            templateName = stored;
        // The order is read again below because the check may have written the customer's data
        // into the order row.
        if (customerCheckDue(*order))
            links_.dialogs->checkCustomer(id);
        // An order gone meanwhile reads as one without anything.
        const SavedOrder checked = printer_.readOrder(id).value_or(SavedOrder());
        const Step step = mode == Mode::Printer ? printOrder(checked, choice, templateName, date)
                          : mode == Mode::Screen ? previewOrder(checked, choice, templateName, date)
                                                 : mailOrder(checked, choice, templateName, date);
        // End from any document ends the whole batch; what earlier orders and documents produced
        // stays.
        if (step == Step::End)
            return;
    }
    if (progress_)
        progress_(done, int(collected_.size()));
}

// Prints in a fixed sequence: delivery note, confirmation, credit note, invoice, packing slip. The
// first End stops this order and, through the loop, the batch. The packing slip re-reads the
// order, so it shows the row as the invoice step left it, with one copy and no title.
BatchPrintAction::Step BatchPrintAction::printOrder(const SavedOrder& order, const PrintDialogResult& choice,
                                                    const QString& templateName, const QDate& date)
{
    const qint64 id = order.id;
    // Computed once on entry. The confirmation and credit-note steps both come before the invoice,
    // so both see the status the order had before this pass.
    const bool invoicedOrCredit = hasStatus(order, invoicedOrCreditNote);
    if (choice.deliveryNote.ticked
        && printer_.plain(order, PrintDocument::DeliveryNote, OutputDevice::Printer, templateName,
                          texts_.textById(313), false, choice.deliveryNote.copies, date)
               == Step::End)
        return Step::End;
    if (choice.confirmation.ticked && !invoicedOrCredit) {
        // A quote that may not become an order ends the whole batch, not only this order.
        if (!printer_.quoteMayBecomeOrder(order))
            return Step::End;
        if (printer_.plain(order, PrintDocument::Confirmation, OutputDevice::Printer, templateName,
                           texts_.textById(311), false, choice.confirmation.copies, date)
            == Step::End)
            return Step::End;
    }
    if (choice.creditNote.ticked && invoicedOrCredit
        && printer_.creditNoteOnPrinter(id, templateName, choice.creditNote.copies, date) == Step::End)
        return Step::End;
    // The batch asks for no employee: no initials, the program's version.
    if (choice.invoice.ticked
        && printer_.invoiceOnPrinter(id, templateName, choice.invoice.copies, date, QString(), version_,
                                     quoteMessage, &skippedCreditNotes_)
               == Step::End)
        return Step::End;
    // Every ticked order gets its packing slip; the batch records no packing.
    if (choice.packingSlip.ticked
        && printer_.plain(printer_.readOrder(id).value_or(SavedOrder()), PrintDocument::PackingSlip,
                          OutputDevice::Printer, templateName, QString(), false, 1, date)
               == Step::End)
        return Step::End;
    return Step::Next;
}

BatchPrintAction::Step BatchPrintAction::previewOrder(const SavedOrder& order, const PrintDialogResult& choice,
                                                      const QString& templateName, const QDate& date)
{
    const bool invoicedOrCredit = hasStatus(order, invoicedOrCreditNote);
    const DataRow setup = printer_.readSetup();
    // The confirmation for every order that may get one; each other
    // document for the first order that gets it. Nothing is written.
    const struct {
        // wanted folds the tick and the status test together; once marks a document shown only for
        // the first order that wants it.
        PrintDocument document;
        bool wanted;
        bool once;
    } documents[] = {
        {PrintDocument::Confirmation, choice.confirmation.ticked && !invoicedOrCredit, false},
        {PrintDocument::DeliveryNote, choice.deliveryNote.ticked, true},
        {PrintDocument::CreditNote, choice.creditNote.ticked && invoicedOrCredit, true},
        {PrintDocument::Invoice, choice.invoice.ticked, true},
        {PrintDocument::PackingSlip, choice.packingSlip.ticked, true},
    };
    for (const auto& d : documents) {
        // With three orders and Invoice ticked, the first order adds Invoice to previewed_ and
        // shows it, and the other two skip it. A confirmation is shown for each order that is
        // neither invoiced nor a credit note.
        if (!d.wanted || (d.once && previewed_.contains(d.document)))
            continue;
        if (d.once)
            previewed_ << d.document;
        const bool numbered = d.document == PrintDocument::Invoice || d.document == PrintDocument::CreditNote;
        // The batch's invoice preview names no number at all.
        const QString title = d.document == PrintDocument::Invoice
                                  ? texts_.textById(312) + QStringLiteral(" xxx KOPI")
                                  : previewTitleOf(d.document, order, setup, texts_);
        if (printer_.plain(order, d.document, OutputDevice::Screen, templateName, title, numbered, 1, date)
            == Step::End)
            return Step::End;
    }
    return Step::Next;
}

BatchPrintAction::Step BatchPrintAction::mailOne(const SavedOrder& order, PrintDocument document,
                                                 const QString& templateName, const QString& title,
                                                 int paperCopies, const QDate& date)
{
    state_.printCancel = false;
    // The batch always hands its mails to the mail client.
    return printer_.mailPlain(order, document, templateName, title, paperCopies, date, *links_.mailer, true);
}

// Mails in its own sequence: delivery note, invoice, confirmation. No credit note or packing slip
// is made in this mode.
BatchPrintAction::Step BatchPrintAction::mailOrder(const SavedOrder& order, const PrintDialogResult& choice,
                                                   const QString& templateName, const QDate& date)
{
    const qint64 id = order.id;
    // An order that orderMailable refuses ends the whole batch, not only this order.
    if (!orderMailable(prompter_, caption, order))
        return Step::End;
    // Every ticked order gets each of its ticked documents.
    if (choice.deliveryNote.ticked
        && mailOne(order, PrintDocument::DeliveryNote, templateName, texts_.textById(313), 0, date)
               == Step::End)
        return Step::End;
    // Copies 0: no invoice is mailed and no number taken.
    if (choice.invoice.ticked && choice.invoice.copies >= 1) {
        // Read fresh, so the credit-note test sees the row as it is now, after the customer check.
        const std::optional<SavedOrder> current = printer_.readOrder(id);
        if (current && hasStatus(*current, creditNoteStatuses)) {
            // A credit note's number goes to the end-of-run message instead of being invoiced.
            skippedCreditNotes_ << current->orderNumber;
        } else {
            const auto layout = printer_.loadTemplate(PrintDocument::Invoice, templateName);
            if (!layout)
                return Step::End;
            // Numbered and bound before the mail is made; an invoiced order's
            // invoice goes again under its own number.
            state_.printCancel = false;
            // No initials and version_, as on the printer path.
            const NumberRequest request = NumberRequest::invoice(id, date, QString(), version_);
            if (printer_.mailNumbered(request, *layout, *links_.mailer, true, choice.invoice.copies) == Step::End)
                return Step::End;
        }
    }
    // An order the batch has just invoiced gets no confirmation: its status
    // would no longer say that it is invoiced.
    const std::optional<SavedOrder> current = printer_.readOrder(id);
    // A row gone meanwhile is handed to the mail as an empty SavedOrder.
    if (choice.confirmation.ticked && !(current && hasStatus(*current, invoicedOrCreditNote))
        && mailOne(current.value_or(SavedOrder()), PrintDocument::Confirmation, templateName, texts_.textById(311),
                   choice.confirmation.copies, date)
               == Step::End)
        return Step::End;
    return Step::Next;
}

} // namespace vardolin
