#pragma once

// The links the order prints take to the screens: the list on screen, the
// employee register, the print dialogs and the save that hands its order on.

#include "documents/ArchivePrint.h"
#include "documents/BatchPrint.h"
#include "documents/PrintDialogs.h"
#include "documents/PrintOrder.h"
#include "documents/QuotePrint.h"
#include "documents/QuotePrintDialog.h"
#include "masterdata/EmployeePick.h"
#include "orders/OrderListModule.h"
#include "orders/OrderSave.h"
#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/MainWindow.h"
#include "shell/PrintLinks.h"
#include "shell/ProgressWindow.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace vardolin {

// The credit-note print that "Udskriv" hands over to while the credit-note
// list is on screen.
class CreditNoteHandOff final : public PrintHandOffs {
public:
    std::function<void()> run;
    void printCreditNoteList() override
    {
        if (run)
            run();
    }
};

// "Udskriv" of the archive and "Batch udskriv" reach the list on screen and
// the print dialogs here.
class ArchiveBatchLinks final : public ListedDocumentsLink, public PrintDialogsLink {
public:
    ArchiveBatchLinks(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                      MainWindow& window, OrderListModule& list, PrintDialogs& dialogs, DocumentMailer& mailer)
        : window_(window), list_(list), dialogs_(dialogs)
        , output_(&window, prompter)
        , archive_(db, state, prompter, texts, programFolder(), ArchivePrintAction::Links{this, this, &output_, &mailer})
        , batch_(db, state, prompter, texts, programFolder(), BatchPrintAction::Links{this, this, &output_, &mailer})
    {
        // A long batch shows how far it has come.
        batch_.setProgress([this](int done, int total) {
            if (!progress_)
                progress_ = std::make_unique<ProgressWindow>(QStringLiteral("Batch udskriv"),
                                                             QStringLiteral("Udskriver de valgte ordrer ..."), &window_);
            progress_->setProgress(done, total);
        });
    }

    void runArchive() { archive_.run(); }
    void runArchiveForSaved(qint64 orderId) { archive_.runForSaved(orderId); }
    void runBatch()
    {
        batch_.run();
        progress_.reset();
    }

    qint64 selectedDocumentId() override { return list_.selectedDocumentId(); }
    QList<qint64> tickedDocumentIds() override { return list_.tickedDocumentIds(); }
    bool orderScreenShowing() override { return window_.visibleScreen() == Screen::OrderEditor; }
    // Only the list on screen: a credit note just saved leaves the order screen up.
    void reloadList() override
    {
        if (window_.visibleScreen() == Screen::OrderList)
            list_.reloadList();
    }
    void checkCustomer(qint64 orderId) override { dialogs_.customerCheckDialog().runFor(orderId); }
    PrintDialogResult runPrintDialog(const PrintDialogSetup& setup) override
    {
        return dialogs_.printDialog().run(setup);
    }

private:
    MainWindow& window_;
    OrderListModule& list_;
    PrintDialogs& dialogs_;
    SystemDocumentOutput output_;
    ArchivePrintAction archive_;
    BatchPrintAction batch_;
    std::unique_ptr<ProgressWindow> progress_;
};

// "Udskriv" reaches the order list, the employee register and the print
// dialogs here; the save's printing of an order runs it too. So does
// "Udskriv Tilbud" with the quote list and its dialog.
class PrintOrderLinks final : public OrderListLink, public EmployeePickLink, public PrintDialogsLink,
                              public OrderSaveFollowUp, public QuotePrintLinks {
public:
    PrintOrderLinks(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                    MainWindow& window, OrderListModule& list, PrintDialogs& dialogs, DocumentMailer& mailer)
        : db_(db), state_(state), prompter_(prompter), window_(window), list_(list), dialogs_(dialogs)
        , output_(&window, prompter)
        , action_(db, state, prompter, texts, programFolder(),
                  PrintOrderAction::Links{this, this, this, &handOffs_, &output_, &mailer})
        , quote_(db, state, prompter, texts, programFolder(), QuotePrintAction::Links{this, &mailer, &output_})
    {
    }
    ~PrintOrderLinks() override { delete quoteDialog_.data(); }

    void run() { action_.run(); }
    void runQuote() { quote_.run(); }

    qint64 selectedDocumentId() override { return list_.selectedDocumentId(); }
    bool orderScreenShowing() override { return window_.visibleScreen() == Screen::OrderEditor; }
    void refreshOrderList() override
    {
        if (!state_.webOrderOnScreen)
            window_.runCommand(Command::OrderList);
    }
    std::optional<PickedEmployee> pickEmployee() override
    {
        const std::optional<EmployeePick> pick = pickOrderEmployee(db_, state_, prompter_, &window_);
        if (!pick)
            return std::nullopt;
        return PickedEmployee{pick->id, pick->initials};
    }
    void checkCustomer(qint64 orderId) override { dialogs_.customerCheckDialog().runFor(orderId); }
    PrintDialogResult runPrintDialog(const PrintDialogSetup& setup) override
    {
        return dialogs_.printDialog().run(setup);
    }
    void printOrder(qint64 orderId) override { action_.runForSaved(orderId); }
    void printQuote(qint64 orderId) override { quote_.runForSaved(orderId); }
    void printCreditNote(qint64 orderId) override
    {
        if (savedCreditNotePrint_)
            savedCreditNotePrint_(orderId);
    }
    void setCreditNotePrint(std::function<void()> run) { handOffs_.run = std::move(run); }
    void setSavedCreditNotePrint(std::function<void(qint64)> run) { savedCreditNotePrint_ = std::move(run); }
    QuoteDialogResult runQuoteDialog(const QuoteDialogSetup& setup) override
    {
        // Made when first needed, then kept with its choices.
        if (!quoteDialog_)
            quoteDialog_ = new QuotePrintDialog(prompter_, programFolder(), &window_);
        return quoteDialog_->run(setup);
    }
    void reloadQuoteList() override { list_.showQuoteList(); }

private:
    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    MainWindow& window_;
    OrderListModule& list_;
    PrintDialogs& dialogs_;
    CreditNoteHandOff handOffs_;
    std::function<void(qint64)> savedCreditNotePrint_;
    SystemDocumentOutput output_;
    PrintOrderAction action_;
    QPointer<QuotePrintDialog> quoteDialog_;
    QuotePrintAction quote_;
};

} // namespace vardolin
