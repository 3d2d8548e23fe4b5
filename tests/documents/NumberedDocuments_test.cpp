// Two workstations on their own connections, at the same time, printing,
// mailing, batch-invoicing and crediting overlapping orders: every invoice
// and credit-note number that reached a printer or a mail client belongs to
// exactly one order, and no number is given twice; one that the server picks
// as a deadlock's victim is numbered and made again, unseen.

#include "documents/ArchiveBatchSupport.h"
#include "documents/ArchivePrint.h"
#include "documents/BatchPrint.h"
#include "shell/PrintLinks.h"
#include "support/Deadlock.h"
#include "support/OrderListPrintLinks.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <map>
#include <mutex>
#include <set>
#include <thread>

using namespace vardolin;
using namespace vardolin::test;

namespace {

using D = PrintDocument;

// Answers every question as a user at speed would: the mail client's
// "Blev e-mailen sendt?" Yes and No by turns, crediting an invoice again No.
class BusyUser final : public Prompter {
public:
    QStringList errors;
    QStringList told;
    bool askYesNo(const QString&, const QString& text) override
    {
        if (text == QStringLiteral("Blev e-mailen sendt?"))
            return (++mailQuestions_ % 2) == 1;
        return false;
    }
    void information(const QString&, const QString& text) override { told << text; }
    void warning(const QString&, const QString& text) override { errors << text; }
    void error(const QString&, const QString& text) override { errors << text; }
    bool confirm(const QString&, const QString&, const QString&, bool) override { return true; }

private:
    int mailQuestions_ = 0;
};

// What one workstation's documents carried out of the program: the number
// in each title the printer took and each PDF handed to the mail client.
struct Reached {
    QStringList invoices;
    QStringList creditNotes;
    QStringList errors;
    QStringList told;
};

void collectNumbers(const QString& text, Reached& reached)
{
    static const QRegularExpression numbered(QStringLiteral("(FAKTURA|KREDITNOTA) NR\\. (\\d+)"));
    const QRegularExpressionMatch match = numbered.match(text);
    if (!match.hasMatch())
        return;
    (match.captured(1) == QLatin1String("FAKTURA") ? reached.invoices : reached.creditNotes) << match.captured(2);
}

class NumberedDocuments : public ArchiveBatchTest {
protected:
    using Steps = std::function<void(Database&, AppState&, BusyUser&, DocumentOutput&, DocumentMailer&)>;

    // One workstation: its own connection, state, screens, printer and mail client.
    Reached workstation(const Steps& steps)
    {
        std::unique_ptr<Database> connection = testDb_.connect();
        return workstation(*connection, steps);
    }

    Reached workstation(Database& connection, const Steps& steps)
    {
        Reached reached;
        AppState appState;
        BusyUser user;
        DocumentRecorder printer;
        RecordingMailClient mailClient;
        NoMailForm noForm;
        MailAccountSettings mailAccount;
        mailAccount.ownMailForm = false;
        QTemporaryDir mailFolder;
        DocumentMailer documentMailer{appState, user, mailAccount, mailFolder.path() + QLatin1Char('/'), noForm,
                                      mailClient};
        steps(connection, appState, user, printer, documentMailer);
        for (const ProducedDocument& document : printer.produced)
            collectNumbers(document.title, reached);
        for (const MailDraft& draft : mailClient.drafts)
            collectNumbers(QFileInfo(draft.attachmentPaths.value(0)).fileName(), reached);
        reached.errors = user.errors;
        reached.told = user.told;
        return reached;
    }

    static void batch(Database& connection, AppState& appState, BusyUser& user, DocumentOutput& printer,
                      DocumentMailer& mailer, const QList<qint64>& ids, PrintButton button)
    {
        FakeListAndDialogs list;
        list.ticked = ids;
        list.choice = choose(button, {D::Invoice});
        BatchPrintAction action(connection, appState, user, danishTexts(), sellerProgramFolder(),
                                {&list, &list, &printer, &mailer});
        action.run();
    }

    static void single(Database& connection, AppState& appState, BusyUser& user, DocumentOutput& printer,
                       DocumentMailer& mailer, qint64 id, PrintButton button)
    {
        OrderListPrintLinks screens;
        screens.selected = id;
        screens.choice = choose(button, {D::Invoice});
        PrintOrderAction action(connection, appState, user, danishTexts(), sellerProgramFolder(),
                                {&screens, &screens, &screens, nullptr, &printer, &mailer});
        action.run();
    }

    static void credit(Database& connection, AppState& appState, BusyUser& user, DocumentOutput& printer,
                       DocumentMailer& mailer, qint64 id, PrintButton button)
    {
        FakeListAndDialogs list;
        list.selected = id;
        list.choice = choose(button, {D::CreditNote});
        ArchivePrintAction action(connection, appState, user, danishTexts(), sellerProgramFolder(),
                                  {&list, &list, &printer, &mailer});
        action.run();
    }
};

} // namespace

TEST_F(NumberedDocuments, TwoWorkstationsAtOnceNeverShareANumber)
{
    QList<qint64> ids;
    for (int n = 0; n < 10; ++n) {
        ids << addOrder(QString::number(3000 + n), "0", 2);
        db().exec(QStringLiteral("UPDATE mainordre SET attmail = 'kunde@example.dk' WHERE ID = ?"), {ids.last()});
    }

    Reached a, b;
    std::thread first([&] {
        a = workstation([&](Database& c, AppState& s, BusyUser& u, DocumentOutput& p, DocumentMailer& m) {
            batch(c, s, u, p, m, ids.mid(0, 8), PrintButton::Print);
            for (const qint64 id : ids.mid(8, 2))
                single(c, s, u, p, m, id, PrintButton::Mail);
            for (const qint64 id : ids.mid(0, 4))
                credit(c, s, u, p, m, id, PrintButton::Print);
        });
    });
    std::thread second([&] {
        b = workstation([&](Database& c, AppState& s, BusyUser& u, DocumentOutput& p, DocumentMailer& m) {
            for (const qint64 id : ids.mid(4, 6))
                single(c, s, u, p, m, id, PrintButton::Mail);
            batch(c, s, u, p, m, ids.mid(2, 8), PrintButton::Mail);
            for (const qint64 id : ids.mid(2, 4))
                credit(c, s, u, p, m, id, PrintButton::Mail);
        });
    });
    first.join();
    second.join();
    EXPECT_TRUE(a.errors.isEmpty()) << a.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(b.errors.isEmpty()) << b.errors.join(QLatin1Char('\n')).toStdString();

    // Every order is invoiced, each under a number of its own, with no gap.
    std::set<QString> invoiceNumbers;
    for (const qint64 id : ids) {
        EXPECT_EQ(head(id, "status"), QStringLiteral("3"));
        invoiceNumbers.insert(head(id, "faknr"));
    }
    EXPECT_EQ(invoiceNumbers.size(), size_t(ids.size()));
    EXPECT_EQ(setupValue("faknr"), 5000 + ids.size());

    // Each number that left the program names exactly one invoice or credit note.
    const Reached both{a.invoices + b.invoices, a.creditNotes + b.creditNotes, {}};
    EXPECT_FALSE(both.invoices.isEmpty());
    EXPECT_FALSE(both.creditNotes.isEmpty());
    for (const QString& number : both.invoices)
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE status = '3' AND faknr = ?"),
                              {number})
                      .toInt(),
                  1)
            << "invoice " << number.toStdString();
    for (const QString& number : both.creditNotes)
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE status = '8' AND kreditnr = ?"),
                              {number})
                      .toInt(),
                  1)
            << "credit note " << number.toStdString();
    // Crediting again was answered No: no invoice has two credit copies.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT faknr FROM mainordre WHERE status = '8' "
                                         "GROUP BY faknr HAVING COUNT(*) > 1) twice"))
                  .toInt(),
              0);
    // Credit copies: one number each, the series without gaps.
    const int copies = db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE status = '8'")).toInt();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT kreditnr) FROM mainordre WHERE status = '8'")).toInt(),
              copies);
    EXPECT_EQ(setupValue("kreditnr"), 70 + copies);
}

TEST_F(NumberedDocuments, AnInvoiceThatTheServerPicksAsADeadlocksVictimIsNumberedAndMadeAgainUnseen)
{
    const qint64 id = addOrder(QStringLiteral("3100"), "0", 2);
    // The other workstation holds the number series while this one has
    // locked the order to invoice it, and then wants that order.
    Reached reached;
    meetInDeadlock(testDb_,
                   {QStringLiteral("SELECT ID FROM setup ORDER BY ID LIMIT 1 FOR UPDATE"), {},
                    QStringLiteral("SELECT ID FROM mainordre WHERE ID = ? FOR UPDATE"), {id}},
                   [&](Database& victim) {
                       reached = workstation(victim, [&](Database& c, AppState& s, BusyUser& u, DocumentOutput& p,
                                                         DocumentMailer& m) {
                           single(c, s, u, p, m, id, PrintButton::Print);
                       });
                   });
    EXPECT_TRUE(reached.errors.isEmpty()) << reached.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(reached.told.isEmpty()) << reached.told.join(QLatin1Char('\n')).toStdString();
    // One invoice printed once, under the one number taken.
    EXPECT_EQ(reached.invoices, QStringList{QStringLiteral("5000")});
    EXPECT_EQ(head(id, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(setupValue("faknr"), 5001);
}
