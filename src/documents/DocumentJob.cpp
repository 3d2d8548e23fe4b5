/*
 * Turns a print or mail request for one order into a made document, sends it out, and reports
 * every problem through the Prompter. Free helpers map a PrintDocument to a DocumentKind and to
 * text ids, build a DocumentInput or PackingSlipInput from order data read from the database, bind
 * it, and lay out the copies; makeOrderDocument is the path they all share. OrderDocumentPrinter
 * holds the database, prompter, texts, output and a template cache. Each of its steps returns
 * Step::Next to go on or Step::End to stop. An invoice or credit note takes its number in the same
 * transaction that makes its document, and it is printed or mailed only after that transaction
 * returns; plain documents are made, delivered, and then move the order's status.
 */
#include "documents/DocumentJob.h"

#include "documents/BuiltInReports.h"
#include "documents/MailDocument.h"
#include "documents/OrderDocumentData.h"
#include "documents/ReportLayout.h"
#include "ordermodel/StatusTransition.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace vardolin {

// Maps the print dialog's document to the binding's kind. The packing slip falls through to
// DeliveryNote so every caller still gets a kind, although makeOrderDocument binds the packing
// slip through its own path and reads its lines with LineSelection::PackingSlip.
DocumentKind documentKindOf(PrintDocument document)
{
    switch (document) {
    case PrintDocument::Confirmation: return DocumentKind::Confirmation;
    case PrintDocument::DeliveryNote: return DocumentKind::DeliveryNote;
    case PrintDocument::Invoice: return DocumentKind::Invoice;
    case PrintDocument::CreditNote: return DocumentKind::CreditNote;
    case PrintDocument::Quote: return DocumentKind::Quote;
    case PrintDocument::PackingSlip: break;
    }
    return DocumentKind::DeliveryNote;
}

// Any DbError or std::runtime_error from the action becomes an error dialog under the caption, so
// the caller returns normally; exceptions of other types still pass through. DbError is caught
// first so its userMessage is shown rather than its what() text.
void runPrintAction(Prompter& prompter, const QString& caption, const std::function<void()>& action)
{
    try {
        action();
    } catch (const DbError& error) {
        prompter.error(caption, error.userMessage());
    } catch (const std::runtime_error& error) {
        prompter.error(caption, QString::fromUtf8(error.what()));
    }
}

// Returns 0 after each refusal, and callers treat 0 as nothing to print. With no saved id the
// selected id is used, unless the order screen is showing. Examples: savedId empty and the screen
// hidden gives selectedId(); savedId 42 gives 42; savedId 0 or -1 shows the message and gives 0.
qint64 orderToPrint(Prompter& prompter, const QString& caption, std::optional<qint64> savedId,
                    const std::function<bool()>& orderScreenShowing, const std::function<qint64()>& selectedId)
{
    if (!savedId && orderScreenShowing()) {
        prompter.information(caption, QStringLiteral("Man kan ikke printe ordre her fra!"));
        return 0;
    }
    if (!savedId)
        return selectedId();
    if (*savedId <= 0) {
        prompter.information(caption, QStringLiteral("Fejl, udskriv fra hoved menu"));
        return 0;
    }
    return *savedId;
}

// True only when the order has no address of its own but its customer has one.
bool customerCheckDue(const SavedOrder& order)
{
    return order.address.isEmpty() && !order.customer.address.isEmpty();
}

// Both refusals are shown as information and return false. A quote is refused even when it has a
// mail address.
bool orderMailable(Prompter& prompter, const QString& caption, const SavedOrder& order)
{
    if (!orderHasMailAddress(order)) {
        prompter.information(caption, QStringLiteral("Der er ikke nogen Email på denne ordre"));
        return false;
    }
    if (hasStatus(order, quoteStatuses)) {
        prompter.information(caption, QStringLiteral("Dette er et tilbud!!\nBrug iconer fra tilbuds menu"));
        return false;
    }
    return true;
}

// An empty problem text means the printer can be used; any other text is shown as an error and
// returns false.
bool printerReady(DocumentOutput& output, Prompter& prompter, const QString& caption)
{
    const QString problem = output.printerProblem();
    if (problem.isEmpty())
        return true;
    prompter.error(caption, problem);
    return false;
}

// When produce fails without filling errorText, a fixed printer message is shown instead of an
// empty dialog.
bool deliverDocument(DocumentOutput& output, Prompter& prompter, const QString& caption,
                     const ProducedDocument& document)
{
    QString errorText;
    if (output.produce(document, &errorText))
        return true;
    prompter.error(caption, errorText.isEmpty() ? QStringLiteral("Udskriften kunne ikke sendes til printeren.")
                                                : errorText);
    return false;
}

// Only copies and derives values; nothing is read from the database here. The delivery block is
// built now, so bindDocument receives finished caption and lines.
DocumentInput orderDocumentInput(const OrderDocumentData& data, DocumentKind kind, OutputDevice device,
                                 const QString& title, bool titleHasCopyMark, const QString& pickupText,
                                 bool keepPhoneLine, const QDate& dialogDate, const QDate& today,
                                 const LanguageTexts& texts)
{
    DocumentInput input;
    input.kind = kind;
    input.device = device;
    input.order = data.order;
    input.setup = data.setup;
    input.title = title;
    input.titleHasCopyMark = titleHasCopyMark;
    const DeliveryBlock delivery = deliveryBlock(data.order, pickupText, keepPhoneLine, texts);
    input.deliveryCaption = delivery.caption;
    input.deliveryBlock = delivery.lines;
    input.webOrderText = data.order.webOrderText;
    input.dialogDate = dialogDate;
    input.today = today;
    return input;
}

// The pick-up text is passed through unchanged, because bindPackingSlip builds its own delivery
// lines from it.
PackingSlipInput packingSlipInput(const OrderDocumentData& data, OutputDevice device, const QString& pickupText,
                                  const QDate& today)
{
    PackingSlipInput input;
    input.device = device;
    input.order = data.order;
    input.setup = data.setup;
    input.pickupText = pickupText;
    input.today = today;
    return input;
}

// The item-number flag is true only when setup's hidevnr column reads exactly "1". An empty value
// or a missing column reads as empty text and gives false.
BoundDocument bindForLayout(const DocumentInput& input, const ReportTemplate& layout, const LanguageTexts& texts)
{
    BoundDocument bound = bindDocument(input, texts);
    placeItemNumberColumn(bound, layout, input.setup.text(QStringLiteral("hidevnr")) == QLatin1String("1"));
    return bound;
}

// Clears the tick of the confirmation, delivery note, invoice, credit note and packing slip boxes.
void untickAll(PrintDialogSetup& setup)
{
    for (DocumentBox* box : {&setup.confirmation, &setup.deliveryNote, &setup.invoice, &setup.creditNote,
                             &setup.packingSlip})
        box->ticked = false;
}

// Gives the numbered text id used for ProducedDocument::documentName. The packing slip falls
// through to 592.
int documentNameTextOf(PrintDocument document)
{
    switch (document) {
    case PrintDocument::Confirmation: return 700;
    case PrintDocument::DeliveryNote: return 593;
    case PrintDocument::Invoice: return 583;
    case PrintDocument::CreditNote: return 422;
    case PrintDocument::Quote: return 426;
    case PrintDocument::PackingSlip: break;
    }
    return 592;
}

// The invoice title carries its number only when the status is Invoiced: invoice number "1043"
// gives text 312, a blank, "1043 KOPI". Otherwise the literal "xxxx KOPI" is appended to text 312
// with no blank. A missing status compares unequal, so it takes the "xxxx" form. A credit note
// takes its number from the order once the status is CreditNoteNumbered; before that it takes
// setup's kreditnr.
QString previewTitleOf(PrintDocument document, const SavedOrder& order, const DataRow& setup,
                       const LanguageTexts& texts)
{
    const std::optional<OrderStatus> status = order.status;
    switch (document) {
    case PrintDocument::Confirmation: return texts.textById(311);
    case PrintDocument::DeliveryNote: return texts.textById(313);
    case PrintDocument::Invoice:
        return status == OrderStatus::Invoiced
                   ? texts.textById(312) + QLatin1Char(' ') + order.invoiceNumber + QStringLiteral(" KOPI")
                   : texts.textById(312) + QStringLiteral("xxxx KOPI");
    case PrintDocument::CreditNote:
        return texts.textById(319) + QLatin1Char(' ')
               + (status == OrderStatus::CreditNoteNumbered ? order.creditNoteNumber : setup.text(QStringLiteral("kreditnr")))
               + QStringLiteral(" KOPI");
    case PrintDocument::Quote: return texts.textById(426);
    case PrintDocument::PackingSlip: break;
    }
    return {};
}

// Reads the order with the lines this document lists. Returns nullopt when readOrderDocument finds
// nothing, and callers treat that as an order with nothing to show.
std::optional<MadeDocument> makeOrderDocument(Database& db, const LanguageTexts& texts,
                                              const ReportTemplate* layout, const QString& ordrenr,
                                              const DocumentJob& job)
{
    const bool packingSlip = job.document == PrintDocument::PackingSlip;
    const auto data = readOrderDocument(
        db, ordrenr, packingSlip ? LineSelection::PackingSlip : lineSelectionFor(documentKindOf(job.document)));
    if (!data)
        return std::nullopt;
    return makeOrderDocument(*data, texts, layout, job);
}

// layout must not be null for any document except the packing slip. For the packing slip the
// passed pointer is ignored and replaced by the built-in layout.
MadeDocument makeOrderDocument(const OrderDocumentData& data, const LanguageTexts& texts,
                               const ReportTemplate* layout, const DocumentJob& job)
{
    const bool packingSlip = job.document == PrintDocument::PackingSlip;
    const DocumentKind kind = documentKindOf(job.document);
    // The packing slip's preview names the business's own pick-up.
    const bool departmentPickup = job.departmentPickup && !(packingSlip && job.device == OutputDevice::Screen);
    // The department's pick-up text is used when departmentPickup holds; otherwise setup's afhent
    // column is used, which is empty when the column is missing.
    const QString pickup = departmentPickup ? data.pickupText : data.setup.text(QStringLiteral("afhent"));

    MadeDocument made;
    made.order = data.order;
    made.setup = data.setup;
    // Keeps the built-in packing slip layout alive until layoutCopies at the end has used the raw
    // pointer.
    std::shared_ptr<const ReportTemplate> ownLayout;
    if (packingSlip) {
        made.bound = bindPackingSlip(packingSlipInput(data, job.device, pickup, job.today), texts);
        ownLayout = packingSlipLayout();
        layout = ownLayout.get();
    } else {
        // The phone line is kept for the quote's own address block and for the delivery note's
        // preview. An invalid dialog date falls back to today, so the invoice and credit note
        // always get a date.
        const DocumentInput input = orderDocumentInput(
            data, kind, job.device, job.title, job.titleHasCopyMark, pickup,
            job.orderAddressBlock || (kind == DocumentKind::DeliveryNote && job.device == OutputDevice::Screen),
            job.dialogDate.isValid() ? job.dialogDate : job.today, job.today, texts);
        made.bound = bindForLayout(input, *layout, texts);
        // Overwrites whatever bindDocument put in ppMemo1 with the order's own name, address, post
        // code and town, and phone. Blank fields still leave their line, so the block always has
        // four lines.
        if (job.orderAddressBlock) {
            const SavedOrder& order = data.order;
            made.bound.components[QStringLiteral("ppMemo1")].text =
                QStringList{order.name, order.address, order.postCode + QLatin1Char(' ') + order.town, order.phone}
                    .join(QLatin1Char('\n'));
        }
    }

    made.produced.device = job.device;
    made.produced.document = job.document;
    made.produced.title = made.bound.title;
    // The preview always gets one copy. Other devices get at least one: copies 0 gives 1, and 3
    // gives 3.
    made.produced.copies = job.device == OutputDevice::Screen ? 1 : std::max(1, job.copies);
    made.produced.documentName = texts.textById(documentNameTextOf(job.document));
    // One call lays out the pages of every copy, and ProducedDocument carries them all.
    made.produced.pages = layoutCopies(*layout, made.bound, made.produced.copies, job.today);
    return made;
}

// The title is passed separately from made; every caller here passes the produced title.
DocumentMailRequest mailRequestOf(MailedDocument document, const MadeDocument& made, const QString& title)
{
    DocumentMailRequest request;
    request.document = document;
    request.order = made.order;
    request.setup = made.setup;
    request.title = title;
    request.pages = made.produced.pages;
    return request;
}

// ---------------------------------------------------------------------------

OrderDocumentPrinter::OrderDocumentPrinter(Database& db, Prompter& prompter, const LanguageTexts& texts,
                                           QString programFolder, DocumentOutput& output, QString caption)
    : db_(db)
    , prompter_(prompter)
    , texts_(texts)
    , programFolder_(std::move(programFolder))
    , output_(output)
    , caption_(std::move(caption))
    , today_([] { return QDate::currentDate(); })
{
}

std::optional<SavedOrder> OrderDocumentPrinter::readOrder(qint64 orderId)
{
    return readSavedOrder(db_, orderId);
}

// Gives an empty string when the invoice has no credit notes.
QString OrderDocumentPrinter::creditNotesSeen(qint64 orderId)
{
    return creditNotesOfInvoice(db_, orderId).join(QStringLiteral(", "));
}

// Only the row with the lowest ID is read. An empty setup table gives an empty DataRow, so every
// text read from it is empty.
DataRow OrderDocumentPrinter::readSetup()
{
    QSqlQuery query = db_.exec(QStringLiteral("SELECT * FROM setup ORDER BY ID LIMIT 1"));
    return query.next() ? DataRow::fromRecord(query.record()) : DataRow();
}

// The packing slip ignores templateName and uses the built-in layout. For other documents the path
// joins the folder parts and the name exactly as given, with no separator added. On failure the
// cache's error text is shown and null is returned, and every caller then ends.
std::shared_ptr<const ReportTemplate> OrderDocumentPrinter::loadTemplate(PrintDocument document,
                                                                         const QString& templateName)
{
    if (document == PrintDocument::PackingSlip)
        return packingSlipLayout();
    const ReportTemplateCache::Result loaded =
        cache_.loadDocument(programFolder_ + templateFolder(document) + templateName, texts_);
    if (!loaded.layout)
        prompter_.error(caption_, loaded.errorText);
    return loaded.layout;
}

// today_ is called for each job, so a long run picks up a date change. departmentPickup comes from
// the printer's current setting.
DocumentJob OrderDocumentPrinter::jobOf(PrintDocument document, OutputDevice device, const QString& title,
                                        bool titleHasCopyMark, int copies, const QDate& date) const
{
    DocumentJob job{document, device, title, titleHasCopyMark, copies, date, today_()};
    job.departmentPickup = departmentPickup_;
    // The printed quote, its mail too, shows the order's own address.
    job.orderAddressBlock = document == PrintDocument::Quote;
    return job;
}

// Returns true when the order no longer yields data, so a run over several orders goes on. Returns
// false only after a delivery failure, which has already been shown. effects is written only after
// a successful delivery.
bool OrderDocumentPrinter::produce(const SavedOrder& order, const ReportTemplate* layout, const DocumentJob& job,
                                   DocumentEffects* effects)
{
    const std::optional<MadeDocument> made =
        makeOrderDocument(db_, texts_, layout, order.orderNumber, job);
    if (!made)
        return true; // the order is gone: nothing to show
    if (!deliverDocument(output_, prompter_, caption_, made->produced))
        return false;
    if (effects)
        *effects = made->bound.effects;
    return true;
}

// The order's status changes only after produce succeeded; a failed layout or delivery ends the
// run with the status unchanged.
OrderDocumentPrinter::Step OrderDocumentPrinter::plain(const SavedOrder& order, PrintDocument document,
                                                       OutputDevice device, const QString& templateName,
                                                       const QString& title, bool titleHasCopyMark, int copies,
                                                       const QDate& date)
{
    const auto layout = loadTemplate(document, templateName);
    if (!layout)
        return Step::End;
    DocumentEffects effects;
    if (!produce(order, layout.get(), jobOf(document, device, title, titleHasCopyMark, copies, date), &effects))
        return Step::End;
    // Only a job the printer took counts as printed.
    // An order invoiced meanwhile by another workstation stays invoiced.
    if (device == OutputDevice::Printer && effects.confirmationPrinted)
        moveOrderStatus(db_, order.id, OrderStatus::ConfirmationPrinted);
    return Step::Next;
}

// The document is always made as a single uncopied PDF. Any document other than the confirmation
// and the quote is mailed as a delivery note. Failed ends the run with no status change. NotSent
// ends it after any status change. Sent prints copies minus one on paper, each titled with "
// KOPI". Any other outcome goes on without paper copies.
OrderDocumentPrinter::Step OrderDocumentPrinter::mailPlain(const SavedOrder& order, PrintDocument document,
                                                           const QString& templateName, const QString& title,
                                                           int copies, const QDate& date, DocumentMailer& mailer,
                                                           bool throughMailClient)
{
    const auto layout = loadTemplate(document, templateName);
    if (!layout)
        return Step::End;
    const std::optional<MadeDocument> made = makeOrderDocument(
        db_, texts_, layout.get(), order.orderNumber, jobOf(document, OutputDevice::Pdf, title, false, 1, date));
    if (!made)
        return Step::Next;
    const MailedDocument mailed = document == PrintDocument::Confirmation ? MailedDocument::Confirmation
                                  : document == PrintDocument::Quote      ? MailedDocument::Quote
                                                                          : MailedDocument::DeliveryNote;
    DocumentMailRequest request = mailRequestOf(mailed, *made, made->produced.title);
    request.throughMailClient = throughMailClient;
    const MailOutcome outcome = mailer.mailDocument(request).outcome;
    if (outcome == MailOutcome::Failed)
        return Step::End;

    // One status change: a sent confirmation or quote is mailed; the PDF of
    // an order's confirmation made and not sent counts as printed, as on
    // paper. The transition keeps an order invoiced meanwhile invoiced and a
    // quote made an order elsewhere an order.
    const bool sent = outcome == MailOutcome::Sent;
    if (sent && document == PrintDocument::Confirmation)
        moveOrderStatus(db_, order.id, OrderStatus::ConfirmationMailed);
    else if (sent && document == PrintDocument::Quote)
        moveOrderStatus(db_, order.id, OrderStatus::QuoteMailed);
    else if (made->bound.effects.confirmationPrinted)
        moveOrderStatus(db_, order.id, OrderStatus::ConfirmationPrinted);

    if (outcome == MailOutcome::NotSent)
        return Step::End;
    if (!sent)
        return Step::Next;
    // With copies 3 this prints one job of 2 copies. With copies 1 nothing is printed and the call
    // returns true.
    return printPaperCopies(made->order, layout.get(), document, made->produced.title + QStringLiteral(" KOPI"),
                            copies, date)
               ? Step::Next
               : Step::End;
}

// A non-quote passes without a question. A quote passes only if the user answers yes.
bool OrderDocumentPrinter::quoteMayBecomeOrder(const SavedOrder& order)
{
    return !hasStatus(order, quoteStatuses)
           || prompter_.askYesNo(QStringLiteral("Tilbud til ordre"),
                                 QStringLiteral("Dette vil Ændre tilbud til ordre, fortsæt?"));
}

// Shows the problem, if there is one, and returns true only when there is none.
bool OrderDocumentPrinter::printPaperCopies(const SavedOrder& order, const ReportTemplate* layout,
                                            PrintDocument document, const QString& title, int copies,
                                            const QDate& date)
{
    const QString problem = paperCopiesProblem(order, layout, document, title, copies, date);
    if (!problem.isEmpty())
        prompter_.error(caption_, problem);
    return problem.isEmpty();
}

// copies includes the copy already mailed, so copies - 1 go to the printer. titleHasCopyMark is
// true because the title already ends in " KOPI", so copyTitle adds nothing more. Returns empty on
// success and for copies below 2. A DbError becomes its message; other exceptions pass through.
QString OrderDocumentPrinter::paperCopiesProblem(const SavedOrder& order, const ReportTemplate* layout,
                                                 PrintDocument document, const QString& title, int copies,
                                                 const QDate& date)
{
    if (copies < 2)
        return {};
    QString errorText;
    try {
        const std::optional<MadeDocument> made = makeOrderDocument(
            db_, texts_, layout, order.orderNumber,
            jobOf(document, OutputDevice::Printer, title, true, copies - 1, date));
        if (!made)
            return QStringLiteral("ordren findes ikke længere.");
        if (output_.produce(made->produced, &errorText))
            return {};
    } catch (const DbError& error) {
        return error.userMessage();
    }
    return errorText.isEmpty() ? QStringLiteral("Udskriften kunne ikke sendes til printeren.") : errorText;
}

// A missing order is refused without a message. A credit note status passes without asking. An
// invoice asks first only when it already has a non-blank credit note number.
bool OrderDocumentPrinter::creditNoteWanted(const std::optional<SavedOrder>& order)
{
    if (!order)
        return false;
    if (!hasStatus(*order, {OrderStatus::Invoiced, OrderStatus::CreditNote, OrderStatus::CreditNoteNumbered})) {
        prompter_.information(caption_, QStringLiteral("Kun en faktura eller en kreditnota kan få en kreditnota."));
        return false;
    }
    return !hasStatus(*order, {OrderStatus::Invoiced}) || order->creditNoteNumber.trimmed().isEmpty()
           || prompter_.askYesNo(caption_,
                                 QStringLiteral("Fakturaen er allerede krediteret. Vil du kreditere den igen?"));
}

OrderDocumentPrinter::Step OrderDocumentPrinter::creditNoteOnPrinter(qint64 orderId, const QString& templateName,
                                                                     int copies, const QDate& date)
{
    return creditNote(orderId, templateName, copies, date, nullptr);
}

OrderDocumentPrinter::Step OrderDocumentPrinter::creditNoteByMail(qint64 orderId, const QString& templateName,
                                                                  int copies, const QDate& date,
                                                                  DocumentMailer& mailer)
{
    return creditNote(orderId, templateName, copies, date, &mailer);
}

// The layout is loaded before anything else, so a missing template ends the run before the order
// is read. The seen list is read before the user is asked, and it goes into the request unchanged.
// A declined credit note returns Next, so a run over several orders goes on.
OrderDocumentPrinter::Step OrderDocumentPrinter::creditNote(qint64 orderId, const QString& templateName, int copies,
                                                            const QDate& date, DocumentMailer* mailer)
{
    const auto layout = loadTemplate(PrintDocument::CreditNote, templateName);
    if (!layout)
        return Step::End;
    const std::optional<SavedOrder> order = readOrder(orderId);
    const QString seen = creditNotesSeen(orderId);
    if (!creditNoteWanted(order))
        return Step::Next;
    NumberRequest request;
    request.document = PrintDocument::CreditNote;
    request.orderId = orderId;
    request.date = date;
    request.seenKreditnr = seen;
    return mailer ? mailNumbered(request, *layout, *mailer, false, copies) : printNumbered(request, *layout, copies);
}

// The checks run before the template is loaded. A missing order goes on. A quote always ends the
// run with the caller's message. A credit note is collected and skipped when a skipped list is
// given; otherwise it ends the run with a message.
OrderDocumentPrinter::Step OrderDocumentPrinter::invoiceOnPrinter(qint64 orderId, const QString& templateName,
                                                                  int copies, const QDate& date,
                                                                  const QString& initials, const QString& version,
                                                                  const QString& quoteMessage,
                                                                  QStringList* skippedCreditNotes)
{
    const std::optional<SavedOrder> order = readOrder(orderId);
    if (!order)
        return Step::Next;
    if (hasStatus(*order, quoteStatuses)) {
        prompter_.information(caption_, quoteMessage);
        return Step::End;
    }
    if (hasStatus(*order, creditNoteStatuses)) {
        if (skippedCreditNotes) {
            *skippedCreditNotes << order->orderNumber;
            return Step::Next;
        }
        prompter_.information(caption_, QStringLiteral("En kreditnota kan ikke faktureres."));
        return Step::End;
    }
    const auto layout = loadTemplate(PrintDocument::Invoice, templateName);
    if (!layout)
        return Step::End;
    return printNumbered(NumberRequest::invoice(orderId, date, initials, version), *layout, copies);
}

// seenKreditnr, which only the credit note uses, is left at its default.
NumberRequest NumberRequest::invoice(qint64 orderId, const QDate& date, const QString& initials,
                                     const QString& version)
{
    NumberRequest request;
    request.document = PrintDocument::Invoice;
    request.orderId = orderId;
    request.date = date;
    request.initials = initials;
    request.version = version;
    return request;
}

// Throwing NothingMade inside the transaction rolls back the number just taken. The catch then
// turns it into nullopt. NumberingRefused, DbError and other exceptions pass to the caller.
std::optional<NumberedMade> OrderDocumentPrinter::numberAndMake(const NumberRequest& request,
                                                                const ReportTemplate* layout, OutputDevice device,
                                                                int copies)
{
    // The order is gone: the number taken is given back with the rest.
    struct NothingMade {};
    const bool invoice = request.document == PrintDocument::Invoice;
    std::optional<NumberedMade> result;
    try {
        // Number, binding and document are made again whole when the server
        // picks the transaction as a deadlock's victim: nothing has left the
        // program before the commit, and nothing but the database is touched.
        runTransaction(db_, [&] {
            // The lambda may run again after a deadlock, so a result left from an earlier attempt
            // is cleared first.
            result.reset();
            NumberedMade numbered;
            numbered.number = invoice
                                  ? invoiceOrder(db_, request.orderId, request.date, request.initials, request.version)
                                  : numberCreditNote(db_, request.orderId, request.date, request.seenKreditnr);
            // numbered.title never carries " KOPI". A reprint adds the mark only to the job's
            // title and passes the reprint flag as titleHasCopyMark, and mailNumbered later builds
            // the paper copies' title from numbered.title.
            numbered.title = texts_.textById(invoice ? 312 : 319) + QLatin1Char(' ') + numbered.number.number;
            const QString title = numbered.number.reprint ? numbered.title + QStringLiteral(" KOPI") : numbered.title;
            // Made before the commit: nothing carries the number until it is
            // bound, and a document that cannot be made leaves no number taken.
            const std::optional<SavedOrder> order = readOrder(request.orderId);
            std::optional<MadeDocument> made;
            if (order)
                made = makeOrderDocument(db_, texts_, layout, order->orderNumber,
                                         jobOf(request.document, device, title, numbered.number.reprint, copies,
                                               request.date));
            if (!made)
                throw NothingMade{};
            numbered.made = std::move(*made);
            result = std::move(numbered);
        });
    } catch (const NothingMade&) {
        return std::nullopt;
    }
    return result;
}

// Placeholders still left in the layout block the document. The names are joined with commas and
// "og" before the last one: ["A","B","C"] gives "A, B og C", and ["A"] gives "A". The warning
// names the layout's path so the user can edit that file.
bool OrderDocumentPrinter::sellerFilledIn(const ReportTemplate& layout, PrintDocument document, OutputDevice device)
{
    const QStringList placeholders = sellerPlaceholders(layout);
    if (placeholders.isEmpty())
        return true;
    const QString what = document == PrintDocument::Invoice ? QStringLiteral("Fakturaen") : QStringLiteral("Kreditnotaen");
    const QString done = device == OutputDevice::Pdf ? QStringLiteral("sendes") : QStringLiteral("udskrives");
    QString listed = placeholders.join(QStringLiteral(", "));
    if (placeholders.size() > 1)
        listed = placeholders.mid(0, placeholders.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" og ")
                 + placeholders.last();
    prompter_.warning(caption_,
                      QStringLiteral("%1 kan ikke %2, for firmaets eget navn og adresse står ikke på den: "
                                     "skabelonen har stadig %3 i feltet SellerBlock nederst.\n"
                                     "Skriv firmaets oplysninger i stedet for dem i filen %4, og prøv igen.")
                          .arg(what, done, listed, layout.path));
    return false;
}

// The seller check and the printer check both come before numberAndMake, so a refusal takes no
// number. Once the transaction has returned, the number is kept even if the printer then fails;
// the message says the document is saved but not printed, and the run ends.
OrderDocumentPrinter::Step OrderDocumentPrinter::printNumbered(const NumberRequest& request,
                                                               const ReportTemplate& layout, int copies)
{
    if (!sellerFilledIn(layout, request.document, OutputDevice::Printer))
        return Step::End;
    if (!printerReady(output_, prompter_, caption_))
        return Step::End;
    std::optional<NumberedMade> made;
    try {
        made = numberAndMake(request, &layout, OutputDevice::Printer, copies);
    } catch (const NumberingRefused& refused) {
        prompter_.information(caption_, refused.reason());
        return Step::End;
    }
    if (!made)
        return Step::Next;
    QString errorText;
    if (!output_.produce(made->made.produced, &errorText)) {
        prompter_.error(caption_, QStringLiteral("%1 %2 er gemt, men den blev ikke udskrevet: %3")
                                      .arg(numberedDocumentName(request.document), made->number.number,
                                           errorText.isEmpty()
                                               ? QStringLiteral("udskriften kunne ikke sendes til printeren.")
                                               : errorText));
        return Step::End;
    }
    return Step::Next;
}

// The PDF is made with one copy; paper copies are printed separately after sending. A reprinted
// invoice is mailed as a copy through the mail client only when resend asks for that.
// invoiceNumber is set only for invoices.
OrderDocumentPrinter::Step OrderDocumentPrinter::mailNumbered(const NumberRequest& request,
                                                              const ReportTemplate& layout, DocumentMailer& mailer,
                                                              bool throughMailClient, int copies,
                                                              InvoiceResend resend)
{
    if (!sellerFilledIn(layout, request.document, OutputDevice::Pdf))
        return Step::End;
    std::optional<NumberedMade> made;
    try {
        made = numberAndMake(request, &layout, OutputDevice::Pdf, 1);
    } catch (const NumberingRefused& refused) {
        prompter_.information(caption_, refused.reason());
        return Step::End;
    }
    if (!made)
        return Step::Next;
    const bool invoice = request.document == PrintDocument::Invoice;
    const bool reprint = made->number.reprint;
    const bool asCopy = invoice && reprint && resend == InvoiceResend::CopyThroughMailClient;
    const MailedDocument mailedKind = !invoice ? MailedDocument::CreditNote
                                      : asCopy ? MailedDocument::InvoiceCopy
                                               : MailedDocument::Invoice;
    DocumentMailRequest mail = mailRequestOf(mailedKind, made->made, made->made.produced.title);
    if (invoice)
        mail.invoiceNumber = made->number.number;
    mail.throughMailClient = throughMailClient || asCopy;
    const DocumentMailResult result = mailer.mailDocument(mail);
    const QString name = numberedDocumentName(request.document) + QLatin1Char(' ') + made->number.number;
    // Problems writing the sent-mail log and problems printing paper copies are shown together in
    // one dialog. A reprinted invoice passes 0 copies, so it prints no paper. Only a paper problem
    // ends the run.
    if (result.outcome == MailOutcome::Sent) {
        // An invoice mailed again gets no paper copies.
        QStringList notDone;
        if (!result.logErrorText.isEmpty())
            notDone << QStringLiteral("Den sendte e-mail kunne ikke skrives i listen over sendte mails: ")
                           + result.logErrorText;
        const QString paperProblem =
            paperCopiesProblem(made->made.order, &layout, request.document, made->title + QStringLiteral(" KOPI"),
                               invoice && reprint ? 0 : copies, request.date);
        if (!paperProblem.isEmpty())
            notDone << QStringLiteral("Papirkopien er ikke udskrevet: ") + paperProblem;
        if (notDone.isEmpty())
            return Step::Next;
        prompter_.error(caption_,
                        QStringLiteral("%1 er gemt og sendt på e-mail.\n").arg(name) + notDone.join(QLatin1Char('\n')));
        return paperProblem.isEmpty() ? Step::Next : Step::End;
    }
    if (result.outcome == MailOutcome::Failed) {
        prompter_.information(caption_, notSentText(request.document, made->number.number));
        return Step::End;
    }
    // The own form closed unsent, the user answered that the mail client's
    // mail was not sent, or the client could not take it: the number stays
    // with the document, which is sent again from its list.
    QString text = notSentText(request.document, made->number.number);
    if (!result.handOffErrorText.isEmpty()) {
        // Its list sends the way the mail settings choose: while they choose
        // the mail client, the own form is the way round it.
        DocumentMailRequest resend;
        resend.document = invoice ? MailedDocument::Invoice : MailedDocument::CreditNote;
        if (mailer.routeFor(resend) == MailRoute::MailClient)
            text += QStringLiteral("\nVardolin kan også sende e-mailen selv: vælg det under \"Print / E-Mail\".");
        prompter_.error(caption_, result.handOffErrorText + QLatin1Char('\n') + text);
        return Step::Next;
    }
    prompter_.information(caption_, text);
    // A hand-off error has already returned Next above. Of the rest, only NotSent ends the run.
    return result.outcome == MailOutcome::NotSent ? Step::End : Step::Next;
}

// %1, the document's name, appears twice in the text: once at the start and once as the button to
// choose.
QString OrderDocumentPrinter::notSentText(PrintDocument document, const QString& number)
{
    const bool invoice = document == PrintDocument::Invoice;
    return QStringLiteral("%1 %2 er gemt, men den er ikke sendt. Send den igen fra %3 med \"Udskriv\", \"%1\" og "
                          "\"E-Mail\".")
        .arg(numberedDocumentName(document), number,
             invoice ? QStringLiteral("fakturalisten") : QStringLiteral("kreditnotalisten"));
}

// Every document other than the invoice is named as a credit note.
QString numberedDocumentName(PrintDocument document)
{
    return document == PrintDocument::Invoice ? QStringLiteral("Faktura") : QStringLiteral("Kreditnota");
}

} // namespace vardolin
