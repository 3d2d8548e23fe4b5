#pragma once

#include "documents/DocumentBinding.h"
#include "documents/OrderNumbering.h"
#include "documents/PrintDialogRules.h"
#include "documents/ReportLayout.h"
#include "documents/ReportOutput.h"
#include "documents/ReportTemplate.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vardolin {

class Database;
class DocumentMailer;
struct DocumentMailRequest;
enum class MailedDocument;
class EmployeePickLink;
class LanguageTexts;
class OrderListLink;
class OrderDocumentPrinter;
class Prompter;
struct AppState;

// One document as "Udskriv" hands it to its device.
struct ProducedDocument {
    OutputDevice device = OutputDevice::Screen;
    PrintDocument document = PrintDocument::Confirmation;
    QString title;
    int copies = 1;
    QString documentName; // the print queue's name of the job
    LaidOutDocument pages;
};

// Where produced documents go: the preview window and a printer, or a
// recording in tests.
class DocumentOutput {
public:
    virtual ~DocumentOutput() = default;
    // Why the printer cannot take a job (Danish); empty when it can. Asked
    // before an invoice or credit note takes its number.
    virtual QString printerProblem() = 0;
    // Shows or prints the document; false with a Danish *errorText when the
    // printer refused it.
    virtual bool produce(const ProducedDocument& document, QString* errorText) = 0;
};

// The preview window, and the CUPS printer of that name (empty: the
// system's default printer).
class SystemDocumentOutput final : public DocumentOutput {
public:
    // What keeps the preview from printing is told through the prompter.
    SystemDocumentOutput(QWidget* parent, Prompter& prompter) : parent_(parent), prompter_(prompter)
    {
        wait_.parent = parent;
    }
    void setPrinterName(const QString& name) { printerName_ = name; }
    // Printer jobs go as PDF files into this folder instead ("1 <document
    // name>.pdf", numbered in order); previews still show.
    void setPdfFolder(const QString& folder) { pdfFolder_ = folder; }
    QString printerProblem() override;
    bool produce(const ProducedDocument& document, QString* errorText) override;

private:
    QWidget* parent_;
    Prompter& prompter_;
    PrintSystemWait wait_;
    QString printerName_;
    QString pdfFolder_;
    int pdfFiles_ = 0;
};

// The dialogs of the print actions.
class PrintDialogsLink {
public:
    virtual ~PrintDialogsLink() = default;
    // The customer-data check of the order; printing goes on whatever it returns.
    virtual void checkCustomer(qint64 orderId) = 0;
    virtual PrintDialogResult runPrintDialog(const PrintDialogSetup& setup) = 0;
};

// The road "Udskriv" hands over to: the credit-note print when the
// credit-note list is on screen; by itself it produces nothing.
class PrintHandOffs {
public:
    virtual ~PrintHandOffs() = default;
    virtual void printCreditNoteList() {}
};

// The documents a device produces, in the order it produces them, of those
// ticked in the dialog. The e-mail leaves out the packing slip.
QList<PrintDocument> documentOrder(const PrintDialogResult& choice);

// The dialog's boxes and counts for an order and the setup row.
PrintDialogSetup printDialogSetupFor(const SavedOrder& order, const DataRow& setup);

// The copies a count from the dialog prints: below 1 the template's own
// count, at least one.
int printedCopies(int dialogCopies, int templateCopies = 1);

// "Udskriv" for one order: which order, the dialog, then every ticked
// document on the chosen device with what it records in the order, and the
// order list refreshed at the end.
class PrintOrderAction {
public:
    struct Links {
        OrderListLink* list = nullptr;
        EmployeePickLink* employees = nullptr;
        PrintDialogsLink* dialogs = nullptr;
        PrintHandOffs* handOffs = nullptr;
        DocumentOutput* output = nullptr;
        // "E-Mail": each ticked document mailed as a PDF; without it nothing is mailed.
        DocumentMailer* mailer = nullptr;
    };

    PrintOrderAction(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                     QString programFolder, Links links);
    ~PrintOrderAction();

    // Runs the command on the list's selected row; database errors end it
    // with a Danish message.
    void run();
    // Runs it on the order a save has just saved, by the `ID` the save handed on.
    void runForSaved(qint64 orderId);

    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    void setVersion(QString version) { version_ = std::move(version); }

    enum class Step { Next, End };

private:
    void runUnguarded(std::optional<qint64> savedId);
    Step produce(PrintDocument document, OutputDevice device, qint64 orderId, const PrintDialogResult& choice);
    Step invoice(qint64 orderId, const PrintDialogResult& choice);
    Step creditNote(qint64 orderId, const PrintDialogResult& choice);
    std::optional<SavedOrder> readOrder(qint64 orderId);

    // The e-mail road: the delivery note, the credit note, the invoice and
    // the confirmation, each mailed as a PDF; what a document records follows
    // its mail, and the invoice and the credit note are numbered and bound to
    // the order before their mail is made.
    Step mailDocuments(qint64 orderId, const PrintDialogResult& choice);
    Step mailDocument(PrintDocument document, qint64 orderId, const PrintDialogResult& choice);
    Step mailCreditNote(qint64 orderId, const PrintDialogResult& choice);
    Step mailInvoice(qint64 orderId, const PrintDialogResult& choice);

    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    QString programFolder_;
    Links links_;
    // The numbered documents' road, shared with the archive and batch prints.
    std::unique_ptr<OrderDocumentPrinter> printer_;
    std::function<QDate()> today_;
    QString version_;
};

} // namespace vardolin
