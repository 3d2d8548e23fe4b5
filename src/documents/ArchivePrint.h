#pragma once

#include "documents/DocumentJob.h"
#include "documents/PrintOrder.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace vardolin {

class Database;
class DocumentMailer;
class LanguageTexts;
class Prompter;
struct AppState;

// The print dialog as the archive print fills it: "Kreditnota" and
// "Faktura" offered, the other documents not, nothing ticked, the copies
// of the settings row; the template box keeps its name.
PrintDialogSetup archivePrintDialogSetup(const SavedOrder& order, const DataRow& setup);

// "Udskriv" of the archive: the credit note and the invoice of the row
// chosen in the invoice or credit-note list (or of the credit note just
// saved). "Skærm" previews and writes nothing; "Print" numbers an entered
// credit note, credits an invoice by its credit copy, invoices an order not
// yet invoiced and prints again with " KOPI" what has its number; "E-Mail"
// does the same by mail, the way the mail settings choose (an invoice
// under its own number). A ticked document that cannot be made is told, never left out.
// Every number goes through the order numbering.
// The list on screen is filled again once the dialog has closed.
class ArchivePrintAction {
public:
    struct Links {
        ListedDocumentsLink* list = nullptr;
        PrintDialogsLink* dialogs = nullptr;
        DocumentOutput* output = nullptr;
        // "E-Mail": the credit note and the invoice mailed as PDFs; without
        // it nothing is mailed.
        DocumentMailer* mailer = nullptr;
    };

    ArchivePrintAction(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                       QString programFolder, Links links);

    // Runs the command on the list's selected row; database errors end it
    // with a Danish message.
    void run();
    // Runs it on the credit note a save has just saved, by the `ID` the save
    // handed on.
    void runForSaved(qint64 orderId);

    void setToday(std::function<QDate()> today);

private:
    using Step = OrderDocumentPrinter::Step;
    void runWith(std::optional<qint64> savedId);
    void runUnguarded(std::optional<qint64> savedId);
    void preview(qint64 orderId, const PrintDialogResult& choice);
    void print(qint64 orderId, const PrintDialogResult& choice);
    void mail(qint64 orderId, const PrintDialogResult& choice);
    void mailCreditNote(qint64 orderId, const PrintDialogResult& choice, const QDate& date);
    void mailInvoice(qint64 orderId, const PrintDialogResult& choice, const QDate& date);

    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    Links links_;
    OrderDocumentPrinter printer_;
    bool dialogShown_ = false;
};

} // namespace vardolin
