#pragma once

#include "documents/DocumentBinding.h"
#include "documents/DocumentJob.h"
#include "documents/ReportTemplate.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vardolin {

class Database;
class DocumentMailer;
class DocumentOutput;
class LanguageTexts;
class Prompter;
struct AppState;

// How the quote dialog "Udskriv Tilbud" was closed.
enum class QuoteChoice {
    Closed,  // the window closed: nothing
    ToOrder, // "Til Ordre"
    Print,   // "Print"
    Mail,    // "E-Mail"
};

struct QuoteDialogSetup {
    QStringList customerLines; // name, address, post code and town, phone
    int copies = 0;            // "Antal ark": the quote's default copies
};

struct QuoteDialogResult {
    QuoteChoice choice = QuoteChoice::Closed;
    int copies = 0;
    QString templateName; // a file of data/tilbud, without blanks around it
};

// The template files of quotes: the ".rtm" files of data/tilbud below the
// program folder, sorted; folders left out.
QStringList quoteTemplateFiles(const QString& programFolder);

// The dialog's refusal of a press of "Print" or "E-Mail": a template must be
// chosen. Empty when the press stands.
QString quoteChoiceRefusal(QuoteChoice choice, const QString& templateName);

// What the quote print needs of the screens around it.
class QuotePrintLinks {
public:
    virtual ~QuotePrintLinks() = default;
    // The `ID` of the quote on the list's current row; 0 when none.
    virtual qint64 selectedDocumentId() = 0;
    // The quote dialog, shown modally.
    virtual QuoteDialogResult runQuoteDialog(const QuoteDialogSetup& setup) = 0;
    // The quote list filled again from the database.
    virtual void reloadQuoteList() = 0;
};

// "Udskriv Tilbud": the quote chosen in the quote list (or the one just
// saved), its dialog, then "Til Ordre" makes it an order, "Print" prints it
// and "E-Mail" mails it as PDF through the mail client. Every write is by
// the quote's ID.
class QuotePrintAction {
public:
    struct Links {
        QuotePrintLinks* screens = nullptr;
        DocumentMailer* mailer = nullptr;
        DocumentOutput* output = nullptr;
    };

    QuotePrintAction(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                     QString programFolder, Links links);

    // Runs the command on the quote list's selected row; database errors end
    // it with a Danish message.
    void run();
    // Runs it on the quote a save has just saved, by the `ID` the save handed on.
    void runForSaved(qint64 quoteId);

    void setToday(std::function<QDate()> today) { printer_.setToday(std::move(today)); }

private:
    void runUnguarded(std::optional<qint64> savedId);
    // "Til Ordre" and "Print" act only on a quote whose status, read under
    // its row lock, is still "2" or "5"; otherwise they tell so and write nothing.
    void toOrder(qint64 id);
    void print(qint64 id, const QuoteDialogResult& result);
    void mail(qint64 id, const QuoteDialogResult& result);

    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    QString programFolder_;
    Links links_;
    // The road of every document of an order, the quote's too.
    OrderDocumentPrinter printer_;
};

} // namespace vardolin
