#pragma once

#include "documents/DocumentBinding.h"
#include "documents/MailDocument.h"
#include "documents/OrderNumbering.h"
#include "documents/PrintDialogRules.h"
#include "documents/PrintOrder.h"
#include "documents/ReportTemplate.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/SavedOrder.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;
struct OrderDocumentData;

// What the archive print and the batch print need of the list on screen;
// the program's start wires the order-list module in.
class ListedDocumentsLink {
public:
    virtual ~ListedDocumentsLink() = default;
    // The `ID` of the selected row; 0 when none.
    virtual qint64 selectedDocumentId() = 0;
    // The `ID`s of the ticked rows, in the order the list shows them.
    virtual QList<qint64> tickedDocumentIds() = 0;
    // The order screen is showing.
    virtual bool orderScreenShowing() = 0;
    // The list on screen filled again by its kind, its ticks kept.
    virtual void reloadList() = 0;
};

// One document of a saved order as a print action wants it.
struct DocumentJob {
    PrintDocument document = PrintDocument::Confirmation;
    OutputDevice device = OutputDevice::Screen;
    // The first copy's title; `titleHasCopyMark` when it ends in " KOPI"
    // already (later copies then add nothing).
    QString title;
    bool titleHasCopyMark = false;
    int copies = 1;
    QDate dialogDate;
    QDate today;
    // The delivery block's pick-up text is the order's department's (but
    // on the packing slip's preview).
    bool departmentPickup = false;
    // As the quote is printed: the customer block is the order's own
    // address, and the delivery block keeps its phone line even when blank.
    bool orderAddressBlock = false;
};

struct MadeDocument {
    ProducedDocument produced;
    BoundDocument bound; // its effects: what the document asks to record
    SavedOrder order;    // the order the document shows, with its customer and lines
    DataRow setup;
};

// The one maker of every document of a saved order: reads the order with
// this order number, binds it to `layout` (ignored for the packing slip,
// whose layout is the program's own) and lays out the copies (one on the
// screen). The delivery block's pick-up text is the business's (`afhent`)
// unless the job asks for the department's; the delivery note's preview
// keeps the phone line even when it is blank. Nothing when the order is
// gone. Writes nothing. Throws DbError.
std::optional<MadeDocument> makeOrderDocument(Database& db, const LanguageTexts& texts,
                                              const ReportTemplate* layout, const QString& ordrenr,
                                              const DocumentJob& job);
// The same for an order read already.
MadeDocument makeOrderDocument(const OrderDocumentData& data, const LanguageTexts& texts,
                               const ReportTemplate* layout, const DocumentJob& job);

// The mail of a made document under that title: its order and setup rows
// and its pages.
DocumentMailRequest mailRequestOf(MailedDocument document, const MadeDocument& made, const QString& title);

// The print-queue name of each document (numbered texts 700, 593, 583,
// 422, 592, 426).
int documentNameTextOf(PrintDocument document);

// The title of a document's preview, which takes no number: a numbered
// invoice or credit note shows its own number with " KOPI", an unnumbered
// invoice "xxxx", an unnumbered credit note the next number of the series.
QString previewTitleOf(PrintDocument document, const SavedOrder& order, const DataRow& setup,
                       const LanguageTexts& texts);

// The kind a printed document binds as (the packing slip has its own
// binding; it counts as a delivery note here).
DocumentKind documentKindOf(PrintDocument document);


// Runs a print action: a database error, or any other failure, ends it
// with its Danish message under the action's caption.
void runPrintAction(Prompter& prompter, const QString& caption, const std::function<void()>& action);

// The order a print action of the order lists works on: after a save the
// `ID` the save handed on (`savedId`), else the list's selected row. Outside
// a save the order screen refuses it; a save that handed on no order is
// told. 0 when there is none.
qint64 orderToPrint(Prompter& prompter, const QString& caption, std::optional<qint64> savedId,
                    const std::function<bool()>& orderScreenShowing, const std::function<qint64()>& selectedId);

// The order has no address of its own while its customer has one: the
// customer-data check is due before the print dialog.
bool customerCheckDue(const SavedOrder& order);

// The order can be mailed by the order print actions: it has an address
// to mail to and is not a quote. False, with the reason shown, otherwise.
bool orderMailable(Prompter& prompter, const QString& caption, const SavedOrder& order);

// The printer can take a job; false, with the reason shown, when it
// cannot. Asked before an invoice or credit note takes its number.
bool printerReady(DocumentOutput& output, Prompter& prompter, const QString& caption);

// Shows or prints the document; false, with the printer's message (or a
// general one) shown, when the output refused it.
bool deliverDocument(DocumentOutput& output, Prompter& prompter, const QString& caption,
                     const ProducedDocument& document);

// What binding needs of a read order: its head, customer, lines and setup,
// the title, the delivery block (with `pickupText` for an order picked up;
// `keepPhoneLine` keeps a blank phone line), the web-order text and dates.
DocumentInput orderDocumentInput(const OrderDocumentData& data, DocumentKind kind, OutputDevice device,
                                 const QString& title, bool titleHasCopyMark, const QString& pickupText,
                                 bool keepPhoneLine, const QDate& dialogDate, const QDate& today,
                                 const LanguageTexts& texts);

// What the packing slip binds of a read order.
PackingSlipInput packingSlipInput(const OrderDocumentData& data, OutputDevice device, const QString& pickupText,
                                  const QDate& today);

// Binds the input and places the item-number column as its setup row asks
// (`hidevnr`).
BoundDocument bindForLayout(const DocumentInput& input, const ReportTemplate& layout, const LanguageTexts& texts);

// Every box of the print dialog unticked.
void untickAll(PrintDialogSetup& setup);

// What a numbered document (an invoice or a credit note) is made of: which
// one, of which order, its date, and what the invoice records of who made it.
struct NumberRequest {
    PrintDocument document = PrintDocument::Invoice; // Invoice or CreditNote
    qint64 orderId = 0;
    QDate date;
    QString initials; // `fakaf`; null: not written
    QString version;  // `ver`; null: not written
    // The invoice's credit notes as the user saw them when asked whether to
    // credit it again (creditNotesOfInvoice, joined by ", "): a credit copy is
    // made only while they are still those.
    QString seenKreditnr;

    // The invoice of an order, dated `date`; a null initials or version is
    // not written.
    static NumberRequest invoice(qint64 orderId, const QDate& date, const QString& initials = QString(),
                                 const QString& version = QString());
};

// A numbered document made and its number bound to the order.
struct NumberedMade {
    NumberedDocument number;
    QString title; // the title text and the number, without " KOPI"
    MadeDocument made;
};

// The one road of a numbered document, used by the single print, the
// archive print, the batch and the mail: the number taken (or the
// document's own one reused) with the order row locked and its status read
// again, bound to the order and the document made in the same transaction,
// which commits before anything carrying the number leaves the program; a
// document that cannot be made gives the number back with the rollback.
// Then the printer, the preview, the PDF or the mail, and what became of it
// told in Danish: a number that may have reached anyone stays taken. The
// plain documents (confirmation, delivery note, packing slip, quote) go the
// same way without a number. Every failure is told under the action's caption.
class OrderDocumentPrinter {
public:
    enum class Step { Next, End };

    OrderDocumentPrinter(Database& db, Prompter& prompter, const LanguageTexts& texts, QString programFolder,
                         DocumentOutput& output, QString caption);

    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    QDate today() const { return today_(); }
    // The delivery block's pick-up text is the order's department's (when
    // the business has departments) instead of the business's own.
    void setDepartmentPickup(bool on) { departmentPickup_ = on; }

    // The document's template of that name; null, with the message shown,
    // when it cannot be loaded.
    std::shared_ptr<const ReportTemplate> loadTemplate(PrintDocument document, const QString& templateName);

    // Lays out and hands over one document of the order; false, with the
    // message shown, when the output refused it. `effects` receives what
    // the document asks to record.
    bool produce(const SavedOrder& order, const ReportTemplate* layout, const DocumentJob& job,
                 DocumentEffects* effects = nullptr);
    // A document with nothing to number: template, layout and output; a
    // confirmation the printer took records status "1".
    Step plain(const SavedOrder& order, PrintDocument document, OutputDevice device, const QString& templateName,
               const QString& title, bool titleHasCopyMark, int copies, const QDate& date);

    // A document with nothing to number (confirmation, delivery note, quote)
    // mailed as a PDF under `title`, then what it records, as one status
    // change: a sent confirmation or quote is marked mailed, a confirmation
    // made but not sent counts as printed; a mail that failed records
    // nothing. After a sent mail `copies` − 1 paper copies titled " KOPI".
    // End when the mail failed or was not sent, or the printer refused the
    // copies (each told); Next otherwise, a cancel in the mail client too.
    Step mailPlain(const SavedOrder& order, PrintDocument document, const QString& templateName, const QString& title,
                   int copies, const QDate& date, DocumentMailer& mailer, bool throughMailClient);

    // A quote's confirmation on paper makes it an order: true when the order
    // is no quote or the user agrees.
    bool quoteMayBecomeOrder(const SavedOrder& order);

    // Whether the order's credit note is to be made: refused with a message
    // for any status but "3", "6" and "8"; an invoice credited before asks
    // first. False for an order that is gone.
    bool creditNoteWanted(const std::optional<SavedOrder>& order);

    // The credit note of the order on the printer: an entered credit note
    // ("6") gets its number, a numbered one ("8") is printed again with
    // " KOPI", an invoice ("3") is credited by its credit copy (asked first
    // when it has been credited before; No leaves it). Any other status is
    // refused with a message.
    Step creditNoteOnPrinter(qint64 orderId, const QString& templateName, int copies, const QDate& date);

    // The credit note of the order mailed as a PDF, numbered as on the
    // printer (an invoice is credited by its credit copy, asked first when it
    // has been credited before), the way the mail settings choose; `copies`
    // − 1 paper copies follow a sent mail. Any status but "3", "6" and "8" is
    // refused with a message.
    Step creditNoteByMail(qint64 orderId, const QString& templateName, int copies, const QDate& date,
                          DocumentMailer& mailer);

    // The invoice of the order on the printer: a quote is refused (End), a
    // credit note too (End, or named in `skippedCreditNotes` and left when
    // given); an invoiced order is printed again with " KOPI"; any other
    // gets the next number. `initials` and `version` as invoiceOrder takes
    // them (null: not written).
    Step invoiceOnPrinter(qint64 orderId, const QString& templateName, int copies, const QDate& date,
                          const QString& initials, const QString& version, const QString& quoteMessage,
                          QStringList* skippedCreditNotes = nullptr);

    // The numbered document on the printer: the printer asked first, then
    // the number, then the print under the number (" KOPI" on a reprint); a
    // refusal of the printer is told with the number, which stays taken.
    Step printNumbered(const NumberRequest& request, const ReportTemplate& layout, int copies);

    // How an invoice that has its number already is mailed again.
    enum class InvoiceResend {
        CopyThroughMailClient, // as the invoice copy, always through the mail client
        AsInvoice,             // to the invoice's own recipients, the way the mail settings choose
    };

    // The numbered document mailed as a PDF: numbered and bound to the order
    // before the mail is made, kept whatever becomes of the mail. A mail that
    // did not go says, in one message, that the document is made with its
    // number and not sent (and why, when the mail client could not take it),
    // and how to send it again from its list. A reprint (" KOPI") goes the
    // way `resend` says, without paper copies; otherwise `copies` − 1 paper
    // copies follow a sent mail. A sent mail whose log row or paper copies
    // failed says that the document is sent and what was not done. End when
    // the mail could not be made or the own form was closed unsent, or the
    // paper copies failed; Next otherwise.
    Step mailNumbered(const NumberRequest& request, const ReportTemplate& layout, DocumentMailer& mailer,
                      bool throughMailClient, int copies,
                      InvoiceResend resend = InvoiceResend::CopyThroughMailClient);

    // The numbered document's layout names its seller: false, with the file
    // to fill in named, while the seller block of the layout still holds its
    // placeholders; asked before the number is taken.
    bool sellerFilledIn(const ReportTemplate& layout, PrintDocument document, OutputDevice device);

    // The paper copies after a mailed document: copies − 1 of them under
    // the title (which ends in " KOPI"); nothing below 2 copies. False, with
    // the message shown, when the printer refused them or the database failed.
    bool printPaperCopies(const SavedOrder& order, const ReportTemplate* layout, PrintDocument document,
                          const QString& title, int copies, const QDate& date);

    // The order's head and customer; nothing when it is gone.
    std::optional<SavedOrder> readOrder(qint64 orderId);
    // The credit notes of the invoice as the user sees them now, for
    // NumberRequest::seenKreditnr.
    QString creditNotesSeen(qint64 orderId);
    DataRow readSetup();
    Database& db() { return db_; }
    const LanguageTexts& texts() const { return texts_; }

private:
    // The credit note on the printer, or mailed when a mailer is given.
    Step creditNote(qint64 orderId, const QString& templateName, int copies, const QDate& date,
                    DocumentMailer* mailer);
    // Takes or reuses the number and makes the document for the device in
    // one transaction; nothing (the number given back) when the order is gone.
    std::optional<NumberedMade> numberAndMake(const NumberRequest& request, const ReportTemplate* layout,
                                              OutputDevice device, int copies);
    DocumentJob jobOf(PrintDocument document, OutputDevice device, const QString& title, bool titleHasCopyMark,
                      int copies, const QDate& date) const;
    // printPaperCopies without a message: empty when printed (or none
    // wanted), else why not, in Danish; a database error too.
    QString paperCopiesProblem(const SavedOrder& order, const ReportTemplate* layout, PrintDocument document,
                               const QString& title, int copies, const QDate& date);
    // The document is numbered and not sent; it is sent again from its list.
    static QString notSentText(PrintDocument document, const QString& number);

    Database& db_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    QString programFolder_;
    DocumentOutput& output_;
    QString caption_;
    ReportTemplateCache cache_;
    std::function<QDate()> today_;
    bool departmentPickup_ = false;
};

// "Faktura" or "Kreditnota": how a message names the numbered document.
QString numberedDocumentName(PrintDocument document);

} // namespace vardolin
