#pragma once

#include "documents/DocumentJob.h"
#include "documents/PrintOrder.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vardolin {

class Database;
class DocumentMailer;
class LanguageTexts;
class Prompter;
struct AppState;

// The print dialog as the batch fills it from its first order: an invoice
// or credit note ("3", "6", "8") offers no order confirmation, any other
// order no credit note; nothing is ticked; the order's own template name,
// when it has one.
PrintDialogSetup batchPrintDialogSetup(const SavedOrder& firstOrder, const DataRow& setup);

// "Batch udskriv": one print dialog for every ticked order of the list, then
// the ticked documents of each order in list order on the chosen device.
// On the printer every order gets its delivery note, order confirmation
// (not an invoice or credit note; a quote asks first), credit note (only an
// invoice or credit note), invoice and packing slip; the preview shows the
// confirmation of every order and each other document once; the e-mail
// mails each order's delivery note, invoice and confirmation. An order's
// stored template name wins over the dialog's. A stop (a quote's
// confirmation answered No, a quote's invoice, a missing address, a missing
// template) leaves what was done before it. Credit notes are never
// invoiced: they are named in one message at the end.
class BatchPrintAction {
public:
    struct Links {
        ListedDocumentsLink* list = nullptr;
        PrintDialogsLink* dialogs = nullptr;
        DocumentOutput* output = nullptr;
        // The e-mail mode: each document through the mail client; without
        // it nothing is mailed.
        DocumentMailer* mailer = nullptr;
    };

    BatchPrintAction(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                     QString programFolder, Links links);

    // Runs the command; database errors end it with a Danish message.
    void run();

    void setToday(std::function<QDate()> today);
    void setVersion(QString version) { version_ = std::move(version); }
    // Told how many of the collected orders are done, before the first and
    // after each; not for a batch that produces nothing.
    void setProgress(std::function<void(int done, int total)> progress) { progress_ = std::move(progress); }

    // The IDs of the orders the running batch works through; empty before
    // and after every run, however it ended.
    const QList<qint64>& collected() const { return collected_; }

private:
    using Step = OrderDocumentPrinter::Step;
    enum class Mode { Printer, Screen, Mail };
    void runUnguarded();
    Step printOrder(const SavedOrder& order, const PrintDialogResult& choice, const QString& templateName,
                    const QDate& date);
    Step mailOrder(const SavedOrder& order, const PrintDialogResult& choice, const QString& templateName,
                   const QDate& date);
    // The delivery note or the confirmation through the mail client; Sent,
    // or what stopped it. `paperCopies` are printed after a sent mail.
    Step mailOne(const SavedOrder& order, PrintDocument document, const QString& templateName, const QString& title,
                 int paperCopies, const QDate& date);
    Step previewOrder(const SavedOrder& order, const PrintDialogResult& choice, const QString& templateName,
                      const QDate& date);

    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    Links links_;
    OrderDocumentPrinter printer_;
    QString version_;
    QList<qint64> collected_;
    std::function<void(int, int)> progress_;
    QStringList skippedCreditNotes_;
    // The preview's documents already shown once in this batch.
    QList<PrintDocument> previewed_;
    bool dialogShown_ = false;
};

} // namespace vardolin
