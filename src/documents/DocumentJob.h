#pragma once

#include "documents/DocumentBinding.h"
#include "documents/MailDocument.h"
#include "documents/OrderNumbering.h"
#include "documents/PrintDialogRules.h"
#include "documents/PrintOrder.h"
#include "documents/ReportTemplate.h"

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
};

struct MadeDocument {
    ProducedDocument produced;
    DocumentEffects effects;
    DataRow order; // the order row the document shows
    DataRow setup;
};

// Reads the order with this order number, binds it to `layout` (ignored for
// the packing slip, whose layout is the program's own) and lays out the
// copies. The delivery block's pick-up text is the business's (`afhent`);
// the delivery note's preview keeps the phone line even when it is blank.
// Nothing when the order is gone. Writes nothing. Throws DbError.
std::optional<MadeDocument> makeOrderDocument(Database& db, const LanguageTexts& texts,
                                              const ReportTemplate* layout, const QString& ordrenr,
                                              const DocumentJob& job);

// The mail of a made document under that title: its order and setup rows
// and its pages.
DocumentMailRequest mailRequestOf(MailedDocument document, const MadeDocument& made, const QString& title);

// The print-queue name of each document (numbered texts 700, 593, 583,
// 422, 592).
int documentNameTextOf(PrintDocument document);

// The title of a document's preview, which takes no number: a numbered
// invoice or credit note shows its own number with " KOPI", an unnumbered
// invoice "xxxx", an unnumbered credit note the next number of the series.
QString previewTitleOf(PrintDocument document, const DataRow& order, const DataRow& setup,
                       const LanguageTexts& texts);

// The kind a printed document binds as (the packing slip has its own
// binding; it counts as a delivery note here).
DocumentKind documentKindOf(PrintDocument document);

// The `mainordre` row with this `ID`; empty when it is gone. Throws DbError.
DataRow readOrderRow(Database& db, qint64 orderId);

// The `ID` of the newest order with this order number; 0 when none.
qint64 newestOrderIdOf(Database& db, const QString& ordrenr);

// Runs a print action: a database error, or any other failure, ends it
// with its Danish message under the action's caption.
void runPrintAction(Prompter& prompter, const QString& caption, const std::function<void()>& action);

// The order a print action of the order lists works on: after a save
// (`fromSave`) the newest order of the saved number, else the list's
// selected row. Outside a save the order screen refuses it; a save that
// left no number is told. 0 when there is none.
qint64 orderToPrint(Database& db, Prompter& prompter, const QString& caption, bool fromSave,
                    const QString& savedOrderNumber, const std::function<bool()>& orderScreenShowing,
                    const std::function<qint64()>& selectedId);

// The order has no address of its own while its customer has one: the
// customer-data check is due before the print dialog.
bool customerCheckDue(Database& db, const DataRow& order);

// The order can be mailed by the order print actions: it has an address
// to mail to and is not a quote. False, with the reason shown, otherwise.
bool orderMailable(Prompter& prompter, const QString& caption, const DataRow& order);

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

// The status column of an order row, trimmed.
QString orderStatus(const DataRow& order);
// The status is one of these.
bool hasStatus(const DataRow& order, std::initializer_list<const char*> statuses);

// Produces documents of saved orders for the archive and batch prints:
// templates loaded from the document's folder, numbers taken through the
// order numbering (the row locked, its status read again, one transaction),
// and every failure told in Danish under the action's caption.
class OrderDocumentPrinter {
public:
    enum class Step { Next, End };

    OrderDocumentPrinter(Database& db, Prompter& prompter, const LanguageTexts& texts, QString programFolder,
                         DocumentOutput& output, QString caption);

    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    QDate today() const { return today_(); }

    // The document's template of that name; null, with the message shown,
    // when it cannot be loaded.
    std::shared_ptr<const ReportTemplate> loadTemplate(PrintDocument document, const QString& templateName);

    // Lays out and hands over one document of the order; false, with the
    // message shown, when the output refused it. `effects` receives what
    // the document asks to record.
    bool produce(const DataRow& order, const ReportTemplate* layout, const DocumentJob& job,
                 DocumentEffects* effects = nullptr);
    // A document with nothing to number: template, layout and output.
    Step plain(const DataRow& order, PrintDocument document, OutputDevice device, const QString& templateName,
               const QString& title, bool titleHasCopyMark, int copies, const QDate& date);

    // The credit note of the order on the printer: an entered credit note
    // ("6") gets its number, a numbered one ("8") is printed again with
    // " KOPI", an invoice ("3") is credited by its credit copy (asked first
    // when it has been credited before; No leaves it). Any other status is
    // refused with a message.
    Step creditNoteOnPrinter(qint64 orderId, const QString& templateName, int copies, const QDate& date);
    // Whether the order's credit note is to be made: refused with a message
    // for any status but "3", "6" and "8"; an invoice credited before asks
    // first. False for an order that is gone.
    bool creditNoteWanted(const DataRow& order);
    // The credit note's number: the credit copy of an invoice, else the
    // credit note numbered (or its own number again). Throws DbError.
    NumberedDocument takeCreditNoteNumber(qint64 orderId, const QDate& date);

    // The invoice of the order on the printer: a quote is refused (End), a
    // credit note too (End, or named in `skippedCreditNotes` and left when
    // given); an invoiced order is printed again with " KOPI"; any other
    // gets the next number. `initials` and `version` as invoiceOrder takes
    // them (null: not written).
    Step invoiceOnPrinter(qint64 orderId, const QString& templateName, int copies, const QDate& date,
                          const QString& initials, const QString& version, const QString& quoteMessage,
                          QStringList* skippedCreditNotes = nullptr);

    // The paper copies after a mailed document: copies − 1 of them under
    // the title (which ends in " KOPI"); nothing below 2 copies. False, with
    // the message shown, when the printer refused them.
    bool printPaperCopies(const DataRow& order, const ReportTemplate* layout, PrintDocument document,
                          const QString& title, int copies, const QDate& date);

    DataRow readOrder(qint64 orderId);
    DataRow readSetup();
    Database& db() { return db_; }
    const LanguageTexts& texts() const { return texts_; }

private:
    // A numbered invoice or credit note on the printer under its number
    // (" KOPI" on a reprint); a refusal of the printer is told with the
    // number, which stays taken.
    Step printNumbered(const DataRow& order, const ReportTemplate* layout, PrintDocument document,
                       const NumberedDocument& number, int copies, const QDate& date);

    Database& db_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    QString programFolder_;
    DocumentOutput& output_;
    QString caption_;
    ReportTemplateCache cache_;
    std::function<QDate()> today_;
};

} // namespace vardolin
