// The cluster soak: workstations on different nodes of a three-node Galera
// cluster save orders and print, mail, batch-invoice and credit them through
// the program's own actions while nodes are killed and brought back (see
// tests/cluster/soak/run). Every delivered document is kept: the printed
// ones as PDF files, the mailed ones as the messages an SMTP sink took.
// Afterwards the check reads the number and the order off every document and
// compares them with each other and with the database, and the forecast with
// a rebuild.
//
//   cluster_soak prepare
//   cluster_soak workstation printer|mailer|batch|crediter NODE SECONDS OUTDIR
//   cluster_soak check OUTDIR
//
// The nodes are found through VARDOLIN_TEST_CLUSTER_PORTS ("p1,p2,p3" on
// 127.0.0.1); the database is VARDOLIN_SOAK_DB (default vardolin_soak). A
// workstation pauses VARDOLIN_SOAK_PAUSE_MS on average between its actions
// (default none).

#include "ClusterWorkstation.h"

#include "documents/BatchPrint.h"
#include "documents/DocumentTestSupport.h"
#include "documents/MailDocument.h"
#include "documents/MailFormDialog.h"
#include "documents/PrintOrder.h"
#include "documents/PrintTestSupport.h"
#include "masterdata/ForecastBuild.h"
#include "shell/AppState.h"
#include "shell/LocalSettings.h"
#include "shell/PrintLinks.h"
#include "support/ForecastCompare.h"
#include "support/LocalPeers.h"
#include "support/MariaDb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <map>
#include <set>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Passed with every order any role saves, so each order, and so each invoice the mailer sends,
// carries the same customer address.
const QString soakCustomerMail = QStringLiteral("kunde@example.dk");
// The number of items prepare inserts. The first line of each new order picks from all of them;
// the second line picks only from the first 20, so orders from different workstations often share
// items.
constexpr int SoakItems = 300;

// Node is counted from 1, so node 2 reads the second entry of the port list. A node past the end
// of the list, or an unset variable, gives an empty entry and so port 0. Only host, port and
// database are set; everything else keeps DbConfig's defaults.
DbConfig nodeConfig(int node)
{
    const QStringList ports = qEnvironmentVariable("VARDOLIN_TEST_CLUSTER_PORTS").split(QLatin1Char(','));
    DbConfig config;
    config.host = QStringLiteral("127.0.0.1");
    config.port = ports.value(node - 1).toInt();
    config.database = qEnvironmentVariable("VARDOLIN_SOAK_DB", QStringLiteral("vardolin_soak"));
    return config;
}

// Item i maps to "10-" plus 100 + i: i = 0 gives "10-100" and i = 299 gives "10-399". All of them
// are in group "10", which prepare adds.
QString itemNumber(int i)
{
    return QStringLiteral("10-%1").arg(100 + i);
}

// Everything is done through node 1; the other nodes are expected to get it through the cluster.
// Errors are not caught here but thrown to main, which prints them and returns 1.
int prepare()
{
    // The admin connection opens the server with no database selected, because the database is
    // dropped and created again through it.
    DbConfig admin = nodeConfig(1);
    const QString name = admin.database;
    admin.database.clear();
    {
        // The block closes the server connection before the schema file and the setup are run on a
        // new connection to the recreated database.
        Database server(admin);
        server.open();
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
        createDatabase(server, name);
    }
    runSqlFile(nodeConfig(1), sourceDir() + QStringLiteral("/sql/main.sql"));
    Database db(nodeConfig(1));
    db.open();
    // The counters start at 5000 for invoices and 700 for credit notes. check subtracts exactly
    // these values to report how many numbers were taken, so both places must change together.
    db.exec(QStringLiteral(
        "UPDATE setup SET faknr = 5000, kreditnr = 700, ordrenr = 1000, email = 'post@udlejning.dk', "
        "email_ord_em = 'Ordrebekræftelse', ordreanled = '1', email_ord = 'Tak for ordren', "
        "email_fak_em = 'Faktura', fakanled = '0', email_fak = 'Hermed fakturaen', "
        "email_fol_em = 'Følgeseddel', folanled = 0, email_fol = 'Følgesedlen', "
        "ordud = 1, folud = 1, fakud = 1, kredud = 1"));
    addItemGroup(db, QStringLiteral("10"), QStringLiteral("Porcelæn"));
    QString items;
    // This builds one multi-row VALUES list, with a comma before every row but the first. The list
    // reads ('10-100', 'Vare 10-100', …),('10-101', …), and it is sent as a single INSERT.
    for (int i = 0; i < SoakItems; ++i)
        items += QStringLiteral("%1('%2', 'Vare %2', 100, '10,00', '9,00', '8,00', '7,00', '6,00', '10')")
                     .arg(items.isEmpty() ? "" : ",", itemNumber(i));
    db.exec(QStringLiteral("INSERT INTO vare (vnr, vnavn, antal, price1, price2, price3, price4, price5, gruppe) "
                           "VALUES %1").arg(items));
    addCustomer(db, {.custnr = clusterCustomer, .name = QStringLiteral("Hansen"), .address = QStringLiteral("Søndergade 5"),
                     .postnr = QStringLiteral("8000"), .town = QStringLiteral("Aarhus C")});
    // The forecast table starts out built from the data as prepared, so the check's comparisons
    // with a rebuild only measure what the workstations changed.
    rebuildForecastTable(db, forecastBaseBefore(QDate::currentDate(), 14));
    std::printf("Databasen %s er klar på node 1\n", qPrintable(nodeConfig(1).database));
    return 0;
}

// --- A workstation -----------------------------------------------------------

// Answers every question Yes and keeps what the user was told.
class SoakPrompter final : public Prompter {
public:
    // Every message shown to the "user" since the last action. The act lambda logs it and clears
    // it after each action, and any entry makes that action count as failed.
    QStringList told;
    // Answering every question and confirmation with yes lets each action run to its end with no
    // one at the screen.
    bool askYesNo(const QString&, const QString&) override { return true; }
    void information(const QString& caption, const QString& text) override { keep(caption, text); }
    void warning(const QString& caption, const QString& text) override { keep(caption, text); }
    void error(const QString& caption, const QString& text) override { keep(caption, text); }
    bool confirm(const QString&, const QString&, const QString&, bool) override { return true; }

private:
    void keep(const QString& caption, const QString& text)
    {
        // Newlines are flattened so that each message stays on one tab-separated log line.
        told << caption + QStringLiteral(": ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
};

// The order list with one order selected and some ticked, the employee
// list, and the print dialog answered with `choice`.
class SoakLinks final : public OrderListLink, public EmployeePickLink, public PrintDialogsLink,
                        public ListedDocumentsLink {
public:
    // The order a PrintOrderAction works on. ticked is the list a BatchPrintAction works on; each
    // role sets the field it needs before building its action.
    qint64 selected = 0;
    QList<qint64> ticked;
    PrintDialogResult choice;
    qint64 selectedDocumentId() override { return selected; }
    QList<qint64> tickedDocumentIds() override { return ticked; }
    bool orderScreenShowing() override { return false; }
    void refreshOrderList() override {}
    void reloadList() override {}
    // The same employee is picked every time.
    std::optional<PickedEmployee> pickEmployee() override { return PickedEmployee{1, QStringLiteral("KL")}; }
    void checkCustomer(qint64) override {}
    PrintDialogResult runPrintDialog(const PrintDialogSetup&) override { return choice; }
};

// The own mail form as a user who presses "Send Mail" at once.
class PressSend final : public MailFormLink {
public:
    explicit PressSend(MailFormDialog& dialog) : dialog_(dialog) {}
    // Fills the real mail form and presses send. A send that fails returns a default-constructed
    // FormMailResult.
    FormMailResult run(const MailFormContent& content) override
    {
        dialog_.fill(content);
        return dialog_.send() ? dialog_.lastResult() : FormMailResult();
    }

private:
    MailFormDialog& dialog_;
};

// The print dialog as `choose` closes it, with today's date.
PrintDialogResult soakChoice(PrintButton button, std::initializer_list<PrintDocument> ticked)
{
    // choose gives the result of closing the dialog; only its invoice date is cleared.
    PrintDialogResult result = choose(button, ticked);
    result.invoiceDate = {};
    return result;
}

// The position of each role also builds its workstation id, as int(role) + 1, so reordering the
// roles changes the ids.
enum class Role { Printer, Mailer, Batch, Crediter };

// Each event becomes one timestamped, tab-separated line. The file is flushed after every line, so
// a process that is killed keeps everything logged up to that point.
class Log {
public:
    // The file is opened for appending, so a run into an existing output folder adds to the old
    // log rather than replacing it.
    explicit Log(const QString& path) : file_(path) { file_.open(QIODevice::Append | QIODevice::Text); }
    void line(const QString& kind, const QString& text)
    {
        file_.write((QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char('\t') + kind
                     + QLatin1Char('\t') + text + QLatin1Char('\n'))
                        .toUtf8());
        file_.flush();
    }

private:
    QFile file_;
};

// Returns 2 for an unknown role, 1 when the SMTP sink does not start, and 0 after running for the
// given number of seconds. Errors from the database or the setup propagate to main.
int workstation(const QString& roleName, int node, int seconds, const QString& outdir)
{
    const std::map<QString, Role> roles{{QStringLiteral("printer"), Role::Printer},
                                        {QStringLiteral("mailer"), Role::Mailer},
                                        {QStringLiteral("batch"), Role::Batch},
                                        {QStringLiteral("crediter"), Role::Crediter}};
    if (!roles.count(roleName))
        return 2;
    const Role role = roles.at(roleName);
    // Each role writes its PDFs into a folder of its own name; check reads exactly these four
    // folders.
    QDir().mkpath(outdir + QLatin1Char('/') + roleName);
    Log log(outdir + QLatin1Char('/') + roleName + QStringLiteral(".log"));

    // The program folder with the shipped templates, the company's own
    // name and address filled in.
    const QString programFolder = sellerProgramFolder();

    LanguageTexts texts;
    texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
    auto connection = std::make_unique<Database>(nodeConfig(node));
    // The node may be down when the workstation starts. The loop makes up to 102 attempts 300 ms
    // apart, about 30 s in all, and then lets the last error escape.
    for (int tries = 0;; ++tries) {
        try {
            connection->open();
            break;
        } catch (const DbError& error) {
            if (tries > 100)
                throw;
            QThread::msleep(300);
        }
    }
    SoakPrompter prompter;
    // The id differs per role: Batch, for example, is role 2 and gets the digit 3 in both places.
    // The four workstations therefore claim different ids.
    ClusterWorkstation ws(std::move(connection), texts,
                          QStringLiteral("0000000") + QString::number(int(role) + 1) + QStringLiteral("192.168.1.2")
                              + QString::number(int(role) + 1), prompter);
    // A reference to the connection ws now owns; it stays valid as long as ws does.
    Database& db = *ws.db;

    SoakLinks links;
    // Printed documents land as PDF files in the role's folder, which is where check looks for
    // them.
    SystemDocumentOutput output(nullptr, prompter);
    output.setPdfFolder(outdir + QLatin1Char('/') + roleName);
    std::unique_ptr<SmtpSink> sink;
    MailAccountSettings account;
    // Only the mailer gets an SMTP sink and a filled-in account. The other roles build their
    // actions with a null mailer, so the default account is never used to send.
    if (role == Role::Mailer) {
        sink = std::make_unique<SmtpSink>(outdir + QStringLiteral("/mail"));
        if (!sink->started()) {
            log.line(QStringLiteral("failure"), QStringLiteral("SMTP: ") + sink->errorText());
            return 1;
        }
        account.ownMailForm = true;
        account.senderName = QStringLiteral("Åens Udlejning");
        account.senderAddress = QStringLiteral("post@udlejning.dk");
        account.smtpServer = sink->server();
    }
    MailFormDialog form(db, prompter, account, programFolder);
    form.setTimeouts({3000, 20000});
    PressSend pressSend(form);
    RecordingMailClient noClient; // the own form sends every mail
    DocumentMailer mailer(ws.state, prompter, account, programFolder, pressSend, noClient);

    auto* random = QRandomGenerator::global();
    QList<qint64> unbatched;
    QElapsedTimer clock;
    clock.start();
    qint64 lastRebuild = 0;
    // Logs every collected message under the action's name, then clears the list. Returns true
    // only when nothing was told.
    const auto told = [&](const QString& action) {
        for (const QString& text : prompter.told)
            log.line(QStringLiteral("told"), action + QLatin1Char('\t') + text);
        const bool clean = prompter.told.isEmpty();
        prompter.told.clear();
        return clean;
    };
    // Turns an exception into a told message, so a dead node shows up as a failed action rather
    // than ending the workstation. After a failure it waits 300 ms before the next step.
    const auto act = [&](const QString& action, const std::function<bool()>& work) {
        bool ok = false;
        try {
            ok = work();
        } catch (const std::exception& error) {
            prompter.told << QStringLiteral("(undtagelse) ") + QString::fromUtf8(error.what());
        }
        // told is called first so that it always runs and clears the messages, even when work
        // already failed.
        ok = told(action) && ok;
        log.line(QStringLiteral("action"), action + (ok ? QStringLiteral("\tok") : QStringLiteral("\tfejl")));
        if (!ok)
            QThread::msleep(300);
        return ok;
    };

    // A user's pause between actions, on average: far quicker than anyone
    // works, so that the workstations meet often.
    const int pauseMs = qEnvironmentVariableIntValue("VARDOLIN_SOAK_PAUSE_MS");
    // The time is checked only between rounds, so a round that has started always finishes.
    while (clock.elapsed() < qint64(seconds) * 1000) {
        // There is no running event loop, so queued Qt events are handled here once per round.
        QApplication::processEvents();
        if (pauseMs > 0)
            QThread::msleep(random->bounded(2 * pauseMs));
        // A new order first: two lines, a period somewhere in the window.
        qint64 orderId = 0;
        // Every role saves a new order each round. If the save fails, orderId stays 0 and the
        // role's step below is skipped or, for Batch, nothing is added.
        act(QStringLiteral("gem"), [&] {
            // Delivery falls 1 to 300 days ahead, and the return 0 to 5 days after delivery.
            const QDate delivery = QDate::currentDate().addDays(1 + random->bounded(300));
            const QString number = ws.saveNewOrder(
                {{.vnr = itemNumber(random->bounded(SoakItems)), .antal = QString::number(1 + random->bounded(3))},
                 {.vnr = itemNumber(random->bounded(20)), .antal = QStringLiteral("1"), .linienr = 2}},
                delivery, delivery.addDays(random->bounded(6)), soakCustomerMail);
            if (number.isEmpty())
                return false;
            // The save reports the order number; the document's ID is looked up by that number.
            orderId = db.scalar(QStringLiteral("SELECT ID FROM mainordre WHERE ordrenr = ?"), {number}).toLongLong();
            log.line(QStringLiteral("saved"), QStringLiteral("%1\t%2").arg(number).arg(orderId));
            return orderId != 0;
        });

        switch (role) {
        case Role::Printer:
            if (orderId == 0)
                break;
            act(QStringLiteral("udskriv faktura"), [&] {
                links.selected = orderId;
                // The delivery note carries no number of its own, so check counts it among the
                // others.
                links.choice = soakChoice(PrintButton::Print, {PrintDocument::DeliveryNote, PrintDocument::Invoice});
                PrintOrderAction action(db, ws.state, prompter, texts, programFolder,
                                        {&links, &links, &links, nullptr, &output, nullptr});
                action.run();
                return true;
            });
            break;
        case Role::Mailer:
            if (orderId == 0)
                break;
            act(QStringLiteral("mail faktura"), [&] {
                links.selected = orderId;
                links.choice = soakChoice(PrintButton::Mail, {PrintDocument::Invoice});
                PrintOrderAction action(db, ws.state, prompter, texts, programFolder,
                                        {&links, &links, &links, nullptr, &output, &mailer});
                action.run();
                return true;
            });
            break;
        case Role::Batch:
            // Orders are gathered until there are four. They are then batch-invoiced together and
            // the list is cleared whether or not that action succeeded.
            if (orderId != 0)
                unbatched << orderId;
            if (unbatched.size() < 4)
                break;
            act(QStringLiteral("batch faktura"), [&] {
                links.ticked = unbatched;
                links.choice = soakChoice(PrintButton::Print, {PrintDocument::Invoice});
                BatchPrintAction action(db, ws.state, prompter, texts, programFolder, {&links, &links, &output, nullptr});
                action.run();
                return true;
            });
            unbatched.clear();
            break;
        case Role::Crediter: {
            qint64 invoiceId = 0;
            // The invoice list, as its screen fills it: an error is shown.
            act(QStringLiteral("find faktura"), [&] {
                Database::WaitForCluster wait(db);
                return runAction(prompter, [&] {
                    runTransaction(db, [&] {
                        // Picks any invoiced order without a credit number, saved by any
                        // workstation, so the crediter competes with the other roles for the same
                        // rows.
                        invoiceId = db.scalar(QStringLiteral("SELECT ID FROM mainordre WHERE status = '3' AND (kreditnr "
                                                             "IS NULL OR kreditnr = '') ORDER BY RAND() LIMIT 1"))
                                        .toLongLong();
                    });
                });
            });
            // If there is no invoice yet, or the lookup failed, no credit note is attempted this
            // round.
            if (invoiceId != 0) {
                act(QStringLiteral("udskriv kreditnota"), [&] {
                    links.selected = invoiceId;
                    links.choice = soakChoice(PrintButton::Print, {PrintDocument::CreditNote});
                    PrintOrderAction action(db, ws.state, prompter, texts, programFolder,
                                            {&links, &links, &links, nullptr, &output, nullptr});
                    action.run();
                    return true;
                });
            }
            // Only the crediter rebuilds the forecast, at most once per 30 s of its run. Because
            // lastRebuild starts at 0, the first rebuild comes in the first round after 30 s.
            if (clock.elapsed() - lastRebuild > 30000) {
                lastRebuild = clock.elapsed();
                QElapsedTimer took;
                took.start();
                const bool built = act(QStringLiteral("forcast"), [&] { return buildForecast(db, prompter); });
                log.line(QStringLiteral("rebuild"),
                         QStringLiteral("%1\t%2 ms").arg(built ? QStringLiteral("ok") : QStringLiteral("fejl")).arg(took.elapsed()));
            }
            break;
        }
        }
    }
    log.line(QStringLiteral("end"), roleName);
    return 0;
}

// --- The check ---------------------------------------------------------------

struct Delivered {
    // Only the two kinds the title pattern in check can capture.
    QString kind;   // "FAKTURA" or "KREDITNOTA"
    QString number;
    // Customer number and counter, the two halves check splits at the dash to find the order's
    // row.
    QString order;  // the order the document names: customer number and counter, "20456789-17"
    QString file;
};

// The PDF attachments of a raw message.
QList<QByteArray> attachments(const QByteArray& raw)
{
    QList<QByteArray> result;
    qsizetype at = 0;
    // For each attachment header, the body starts after the first blank line, whether CRLF or LF.
    // If "\n\n" is found at 120 and "\r\n\r\n" at 200, the body starts at 122. It runs to the next
    // "\n--" boundary or the end and is base64-decoded; only data beginning with "%PDF" is kept.
    while ((at = raw.indexOf("Content-Disposition: attachment", at)) >= 0) {
        const qsizetype body = raw.indexOf("\r\n\r\n", at);
        const qsizetype bodyLf = raw.indexOf("\n\n", at);
        qsizetype start = body >= 0 ? body + 4 : -1;
        if (start < 0 || (bodyLf >= 0 && bodyLf + 2 < start))
            start = bodyLf >= 0 ? bodyLf + 2 : -1;
        if (start < 0)
            break;
        const qsizetype end = raw.indexOf("\n--", start);
        const QByteArray data = QByteArray::fromBase64(raw.mid(start, end < 0 ? -1 : end - start));
        if (data.startsWith("%PDF"))
            result << data;
        // The search continues from the body's start, so the next header found lies in a later
        // part.
        at = start;
    }
    return result;
}

// Returns 0 when no fault is found and 1 otherwise. The summary and every fault go to standard
// output.
int check(const QString& outdir)
{
    // Every delivered document: the printed PDFs and the mailed attachments.
    QStringList files;
    for (const QString& role : {QStringLiteral("printer"), QStringLiteral("mailer"), QStringLiteral("batch"),
                                QStringLiteral("crediter")}) {
        const QDir dir(outdir + QLatin1Char('/') + role);
        for (const QString& name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    const QDir mailDir(outdir + QStringLiteral("/mail"));
    QDir().mkpath(outdir + QStringLiteral("/mail-pdf"));
    int mails = 0;
    // Every readable message counts as a mail, even one without a PDF. Its attachments are written
    // out as files, so they are read like the printed ones and a fault can name a file.
    for (const QString& name : mailDir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile file(mailDir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++mails;
        int n = 0;
        for (const QByteArray& pdf : attachments(file.readAll())) {
            // The file is named after the message and its PDF's position in it: the second PDF of
            // a.eml becomes a.eml-2.pdf.
            const QString path = outdir + QStringLiteral("/mail-pdf/%1-%2.pdf").arg(name).arg(++n);
            QFile out(path);
            out.open(QIODevice::WriteOnly);
            out.write(pdf);
            files << path;
        }
    }

    // Copies match too and carry the same number, so a copy counts as one more delivery of that
    // number.
    const QRegularExpression title(QStringLiteral("(FAKTURA|KREDITNOTA) NR\\. (\\d+)( KOPI)?"));
    // The order as the document names it: the customer's number and the
    // customer's counter of that order.
    const QRegularExpression order(QStringLiteral("Kundenr\\.\\s*:\\s*(\\d+-\\d+)"));
    std::vector<Delivered> delivered;
    int others = 0;
    QStringList unreadable;
    for (const QString& path : files) {
        const QString text = pdfText(path);
        const QRegularExpressionMatch t = title.match(text);
        if (!t.hasMatch()) {
            ++others; // a delivery note or confirmation: no number of its own
            continue;
        }
        const QRegularExpressionMatch o = order.match(text);
        // A numbered document whose order cannot be read is reported as a fault at the end.
        if (!o.hasMatch()) {
            unreadable << path;
            continue;
        }
        delivered.push_back({t.captured(1), t.captured(2), o.captured(1), path});
    }

    Database db(nodeConfig(1));
    db.open();
    // Makes this session's reads wait until the node has applied the writes the cluster committed
    // before them, so node 1 shows every saved row.
    db.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    QStringList faults;
    // Both maps are keyed by kind and number: the first collects the distinct orders a number was
    // printed for, the second counts its documents.
    std::map<std::pair<QString, QString>, std::set<QString>> ordersOfNumber;
    std::map<std::pair<QString, QString>, int> documentsOfNumber;
    for (const Delivered& d : delivered) {
        ordersOfNumber[{d.kind, d.number}].insert(d.order);
        ++documentsOfNumber[{d.kind, d.number}];
        const QString column = d.kind == QLatin1String("FAKTURA") ? QStringLiteral("faknr") : QStringLiteral("kreditnr");
        // Finds the named order among invoiced ('3') and credited ('8') rows. A credited order
        // keeps its invoice number, so its invoice still matches. A fault is reported when there
        // is no row, when the first row holds another number, or when a second row exists.
        QSqlQuery row = db.exec(QStringLiteral("SELECT %1, status FROM mainordre WHERE custnr = ? AND unr = ? "
                                               "AND status IN ('3', '8')").arg(column),
                                {d.order.section(QLatin1Char('-'), 0, 0), d.order.section(QLatin1Char('-'), 1)});
        if (!row.next())
            faults << QStringLiteral("%1 %2 (%3): ingen faktura eller kreditnota %4").arg(d.kind, d.number, d.file, d.order);
        else if (row.value(0).toString() != d.number || row.next())
            faults << QStringLiteral("%1 %2 (%3): ordre %4 har %5").arg(d.kind, d.number, d.file, d.order,
                                                                        row.value(0).toString());
    }
    // A number found on several orders is one fault. A number delivered more than once is another,
    // and is counted as a duplicate.
    int duplicates = 0;
    for (const auto& [key, orders] : ordersOfNumber) {
        if (orders.size() > 1)
            faults << QStringLiteral("%1 %2 på flere ordrer: %3")
                          .arg(key.first, key.second, QStringList(orders.begin(), orders.end()).join(QLatin1Char(' ')));
        if (documentsOfNumber[key] > 1) {
            ++duplicates;
            faults << QStringLiteral("%1 %2 leveret %3 gange").arg(key.first, key.second).arg(documentsOfNumber[key]);
        }
    }
    // In the database every number belongs to one order.
    for (const auto& [column, where] : {std::pair{QStringLiteral("faknr"), QStringLiteral("status = '3'")},
                                        std::pair{QStringLiteral("kreditnr"), QStringLiteral("status = '8'")}}) {
        // In the database, invoice numbers are checked only among orders still in status '3',
        // credit numbers among status '8', and empty values are left out.
        QSqlQuery twice = db.exec(QStringLiteral("SELECT %1, COUNT(*) FROM mainordre WHERE %2 AND %1 <> '' "
                                                 "GROUP BY %1 HAVING COUNT(*) > 1").arg(column, where));
        while (twice.next())
            faults << QStringLiteral("%1 %2 på %3 ordrer i databasen").arg(column, twice.value(0).toString(),
                                                                          twice.value(1).toString());
    }
    const qint64 invoices = db.scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE status = '3'")).toLongLong();
    const qint64 credits = db.scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE status = '8'")).toLongLong();
    const qint64 orders = db.scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre")).toLongLong();
    // Numbers taken are the setup counters minus the starting values prepare set. They are printed
    // next to the row counts, not compared with them.
    const qint64 invoiceNumbersTaken = db.scalar(QStringLiteral("SELECT faknr - 5000 FROM setup")).toLongLong();
    const qint64 creditNumbersTaken = db.scalar(QStringLiteral("SELECT kreditnr - 700 FROM setup")).toLongLong();

    // The forecast against a computation from the saved documents, and
    // against a rebuild.
    const auto rows = forecastRows(db);
    const QStringList computed = forecastDifferences(rows, recomputedForecast(db));
    const QStringList rebuilt = forecastDifferences(rows, rebuiltRows(db));
    // At most the first ten differences of each comparison become faults, while the summary prints
    // the full counts.
    for (const QString& d : computed.mid(0, 10))
        faults << QStringLiteral("forcast mod beregning: ") + d;
    for (const QString& d : rebuilt.mid(0, 10))
        faults << QStringLiteral("forcast mod genopbygning: ") + d;
    for (const QString& path : unreadable)
        faults << QStringLiteral("intet ordrenummer i ") + path;

    int invoicesDelivered = 0;
    int creditsDelivered = 0;
    for (const Delivered& d : delivered)
        ++(d.kind == QLatin1String("FAKTURA") ? invoicesDelivered : creditsDelivered);
    std::printf("Dokumenter leveret: %lld (fakturaer %d, kreditnotaer %d, andre %d; mails %d)\n",
                static_cast<long long>(files.size()), invoicesDelivered, creditsDelivered, others, mails);
    std::printf("Ordrer %lld, fakturerede %lld, kreditnotaer %lld; numre taget: faktura %lld, kredit %lld\n",
                static_cast<long long>(orders), static_cast<long long>(invoices), static_cast<long long>(credits),
                static_cast<long long>(invoiceNumbersTaken), static_cast<long long>(creditNumbersTaken));
    std::printf("Dubletter: %d; forcast-afvigelser: %lld mod beregning, %lld mod genopbygning\n", duplicates,
                static_cast<long long>(computed.size()), static_cast<long long>(rebuilt.size()));
    for (const QString& fault : faults)
        std::printf("FEJL: %s\n", qPrintable(fault));
    // The clean case's format has no conversion, so the extra count argument is ignored.
    std::printf(faults.isEmpty() ? "Kontrol: i orden\n" : "Kontrol: %lld fejl\n", static_cast<long long>(faults.size()));
    return faults.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is set before QApplication is built, so the dialogs the workstation uses need
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.value(1) == QLatin1String("prepare"))
            return prepare();
        // Six arguments: the program, "workstation", role, node, seconds and folder. Any other
        // count falls through to the usage text and exit code 2.
        if (args.value(1) == QLatin1String("workstation") && args.size() == 6)
            return workstation(args[2], args[3].toInt(), args[4].toInt(), args[5]);
        if (args.value(1) == QLatin1String("check") && args.size() == 3)
            return check(args[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "Brug: cluster_soak prepare | workstation ROLLE NODE SEKUNDER MAPPE | check MAPPE\n");
    return 2;
}
