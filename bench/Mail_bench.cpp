// Mail on a bench database of its own ("vardolin_bench_mail": the schema,
// a customer and 10,000 logged mails): a 50-line invoice mailed through the
// own mail form (number taken, PDF written, sent over SMTP to a local
// aiosmtpd sink, logged, the order invoiced), and "Sendte mails" opened on
// the 10,000 logged mails. Each beside its floor, measured in the same run.
#include "documents/DocumentRender.h"
#include "documents/MailDocument.h"
#include "documents/PrintOrder.h"
#include "documents/SentMailsScreen.h"
#include "platform/MailClient.h"
#include "platform/ShellOpener.h"
#include "shell/AppState.h"
#include "shell/PrintLinks.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchShared.h"
#include "support/BenchPrompter.h"
#include "support/FloorRatio.h"
#include "support/NumberingFloors.h"
#include "support/PdfFloor.h"
#include "support/SellerProgramFolder.h"
#include "support/ClientFloor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

using namespace vardolin;

namespace {

using bench::danishTexts;

const bench::NeedsWidgets needsWidgets;

// The number of mail rows seeded into the bench database, and also the least number of rows
// SentMailsOf10000 expects both the screen and the floor to list.
constexpr int loggedMails = 10'000;

const DbConfig& mailDatabase()
{
    // A function-local static, so the database is made and filled at most once per process, and
    // both benchmarks share the resulting config.
    static const DbConfig config = bench::benchDatabaseMadeOnce(
        QStringLiteral("vardolin_bench_mail"), QStringLiteral("sql/main.sql"), QStringLiteral("1"), [](Database& db) {
            db.exec(QStringLiteral("INSERT INTO cust (custnr, navn, adresse, postnr, postby, unr) "
                                   "VALUES ('20456789', 'Åge Ærø', 'Søndergade 5', '8000', 'Aarhus C', 4)"));
            // The subject "Faktura" and body "Hermed fakturaen" set here are the same texts the
            // floor's raw message and its log row carry, so the program and the floor send alike
            // mails.
            db.exec(QStringLiteral("UPDATE setup SET faknr = 5000, email_fak_em = 'Faktura', fakanled = '1', "
                                   "email_fak = 'Hermed fakturaen'"));
            // All 10,000 inserts are committed together in one transaction rather than each on its
            // own.
            Transaction transaction(db);
            for (int i = 0; i < loggedMails; ++i)
                db.exec(QStringLiteral("INSERT INTO mail (dato, tid, navn, pcnavn, konto, til, cc, emne, body, atc, "
                                       "ordrenr, faknr) VALUES (?, ?, 'Udlejning', 'pc1', 'post@udlejning.dk', ?, '', "
                                       "?, 'Tak for ordren', '', ?, ?)"),
                        {QDate(2024, 1, 1).addDays(i % 365), QTime(9, 0), QStringLiteral("kunde%1@example.dk").arg(i),
                         QStringLiteral("Faktura Bryllup %1").arg(i), QString::number(100000 + i),
                         i % 2 ? QString::number(5000 + i) : QString()});
            transaction.commit();
        });
    return config;
}

// An aiosmtpd sink on a free port of 127.0.0.1, for as long as it lives.
class SmtpSink {
public:
    SmtpSink()
    {
        // Listening on port 0 lets the system pick a free port. The probe is closed again so
        // aiosmtpd can bind that same port.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"), QStringLiteral("-c"),
                        QStringLiteral("aiosmtpd.handlers.Sink"), QStringLiteral("-l"),
                        QStringLiteral("127.0.0.1:%1").arg(port_)});
        // Polls up to 100 times, each try allowing a 100 ms connect plus a 50 ms sleep, so at most
        // about 15 s. If the sink never answers, the constructor still returns, and later sends
        // fail at connect.
        for (int i = 0; i < 100; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(port_));
            if (socket.waitForConnected(100))
                return;
            QThread::msleep(50);
        }
    }
    ~SmtpSink()
    {
        // Waits up to 3 s after the kill so the python process has ended before the sink is gone.
        process_.kill();
        process_.waitForFinished(3000);
    }
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

private:
    QProcess process_;
    int port_ = 0;
};

// The floor's mail: one message with `pdf` attached, sent to `server`
// ("host:port") by a plain SMTP dialogue, each reply awaited; false when a
// reply is not the one expected.
bool sendRawMail(const QString& server, const QByteArray& pdf)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(server.section(QLatin1Char(':'), 1).toUInt()));
    if (!socket.waitForConnected(3000))
        return false;
    // Bytes read beyond the end of one reply stay in `pending` for the next call of `reply`.
    QByteArray pending;
    // Reads up to the reply's last line ("250 ..." after "250-..." lines).
    const auto reply = [&](const char* code) {
        for (;;) {
            const qsizetype end = pending.indexOf("\r\n");
            if (end >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 2);
                // A line whose fourth character is a space is the reply's last line, so "250-SIZE"
                // lines are skipped and "250 OK" decides. The result is whether that line starts
                // with the expected code.
                if (line.size() >= 4 && line[3] == ' ')
                    return line.startsWith(code);
                continue;
            }
            // No data within 3 s counts as a wrong reply.
            if (!socket.waitForReadyRead(3000))
                return false;
            pending += socket.readAll();
        }
    };
    const auto say = [&](const QByteArray& line, const char* code) {
        socket.write(line);
        return reply(code);
    };
    // A multipart message with boundary "b": a plain-text part, then the PDF part whose base64
    // body is appended below.
    QByteArray message = "From: post@udlejning.dk\r\nTo: kunde@example.dk\r\nSubject: Faktura\r\n"
                         "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                         "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nHermed fakturaen\r\n"
                         "--b\r\nContent-Type: application/pdf; name=\"faktura.pdf\"\r\n"
                         "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray encoded = pdf.toBase64();
    // Base64 is cut into lines of 76 characters. A 200-character encoding becomes lines of 76, 76
    // and 48.
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        message += encoded.mid(at, 76) + "\r\n";
    // The closing boundary, then a lone "." line that ends the DATA phase. Base64 lines never
    // begin with '.', so no line needs dot-stuffing.
    message += "--b--\r\n.\r\n";
    // The dialogue runs in SMTP order: greeting 220, EHLO, MAIL FROM, RCPT TO, DATA (354), message
    // (250), QUIT (221). The && chain stops at the first unexpected reply.
    return reply("220") && say("EHLO floor\r\n", "250") && say("MAIL FROM:<post@udlejning.dk>\r\n", "250")
           && say("RCPT TO:<kunde@example.dk>\r\n", "250") && say("DATA\r\n", "354") && say(message, "250")
           && say("QUIT\r\n", "221");
}

// The own mail form as a user who presses "Send Mail" at once.
class PressSend final : public MailFormLink {
public:
    PressSend(Database& db, const MailAccountSettings& account, QString folder)
        : db_(db), account_(account), folder_(std::move(folder))
    {
    }
    FormMailResult run(const MailFormContent& content) override
    {
        // Sends as soon as the form is asked to run. A failure's text is kept in `error` and
        // checked once the benchmark loop ends.
        const FormMailResult result = sendFormMail(db_, account_, content, folder_);
        if (!result.sent)
            error = result.errorText;
        return result;
    }
    QString error;

private:
    Database& db_;
    // Held by reference, so the account must outlive this form. In the benchmark both are locals
    // of the same function.
    const MailAccountSettings& account_;
    QString folder_;
};

class NoMailClient final : public MailClient {
public:
    // Always fails; with ownMailForm set, the mail is expected to go through the form rather than
    // an outside mail client.
    bool compose(const MailDraft&, QString*) override { return false; }
};

class NoOutput final : public DocumentOutput {
public:
    QString printerProblem() override { return {}; }
    // Reports success without writing anything.
    bool produce(const ProducedDocument&, QString*) override { return true; }
};

void MailInvoiceOf50LinesOverSmtp(benchmark::State& state)
{
    auto db = bench::connectTo(mailDatabase());
    // The mailed order, and the floor's own copy of it.
    const auto addOrder = [&](const QString& ordrenr) {
        // Removing any earlier order of this number first keeps a leftover from an aborted run
        // from doubling the lines.
        db->exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {ordrenr});
        db->exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr = ?"), {ordrenr});
        db->exec(QStringLiteral("INSERT INTO mainordre (ordrenr, status, custnr, unr, navn, Oadresse, levering, "
                                "DeliveryDate, ReturnDate, Oemail, anledning) VALUES (?, '0', '20456789', 4, "
                                "'Åge Ærø', 'Søndergade 5', '1', '2024-06-14 08:00', '2024-06-17 08:00', "
                                "'kunde@example.dk', 'Bryllup på Ærø')"),
                 {ordrenr});
        const qint64 added = db->lastInsertId();
        for (int i = 1; i <= 50; ++i)
            db->exec(QStringLiteral("INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, varetype, Price1, rt, "
                                    "moms, norabat) VALUES (?, ?, ?, ?, ?, '0', '12,50', '0', '25', '0')"),
                     {ordrenr, i, QStringLiteral("10-%1").arg(100 + i), QStringLiteral("Vare nummer %1").arg(i),
                      QString::number(1 + i % 20)});
        return added;
    };
    const qint64 id = addOrder(QStringLiteral("MB1"));
    // The floor's own copy has the same head and lines, so both sides invoice and mail the same 50
    // lines without disturbing each other.
    const qint64 floorOrder = addOrder(QStringLiteral("MBF1"));

    SmtpSink sink;
    // The program folder as a business has it, its seller filled in.
    QTemporaryDir program;
    if (!test::makeSellerProgramFolder(QStringLiteral(VARDOLIN_SOURCE_DIR "/data"), program.path())) {
        state.SkipWithError("the program folder could not be made");
        return;
    }
    // Ends in '/' because the data folder path below is formed by appending "data/".
    const QString folder = program.path() + QLatin1Char('/');

    MailAccountSettings account;
    // Routes the mail through the own form (PressSend) and SMTP to the sink.
    account.ownMailForm = true;
    account.senderAddress = QStringLiteral("post@udlejning.dk");
    account.smtpServer = sink.server();
    AppState appState;
    bench::BenchPrompter prompter;
    PressSend form(*db, account, folder);
    NoMailClient client;
    DocumentMailer mailer(appState, prompter, account, folder, form, client);
    NoOutput output;
    bench::OrderListPrintLinks links;
    links.selected = id;
    links.choice.button = PrintButton::Mail;
    links.choice.templateName = QStringLiteral("standard.rtm");
    links.choice.invoiceDate = QDate(2024, 6, 20);
    links.choice.invoice = DocumentBox{true, true, 1};
    PrintOrderAction action(*db, appState, prompter, danishTexts(), folder,
                            {&links, &links, &links, nullptr, &output, &mailer});

    // The floor: the floor's order head and lines read by two streamed
    // SELECTs, invoiced (support/NumberingFloors.h), the invoice's pages'
    // text drawn into a PDF file (support/PdfFloor.h), that file sent as a
    // base64 attachment by a plain SMTP dialogue to the same sink, and the
    // mail logged by one INSERT.
    const bench::InvoicingFloor invoicing(*db);
    // The floor's statements go straight through the client-library connection, beside the
    // Database wrapper.
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    RenderRequest render;
    render.ordrenr = QStringLiteral("MBF1");
    render.kind = RenderedKind::Invoice;
    render.dataFolder = folder + QStringLiteral("data/");
    render.device = OutputDevice::Pdf;
    render.today = QDate(2024, 6, 20);
    ReportTemplateCache cache;
    // Rendered once before the loop; each floor run only draws the pages' text runs into the PDF
    // file.
    const RenderResult rendered = renderSavedOrder(*db, danishTexts(), cache, render);
    if (!connection || !invoicing.ok() || !rendered.errorText.isEmpty()) {
        state.SkipWithError("no floor");
        return;
    }
    const bench::PdfTextPages pages = bench::pdfTextRunsOf(rendered.pages);
    const QString floorPdf = program.filePath(QStringLiteral("floor.pdf"));
    // Built once; the PDF path is quoted by sqlLiteral on this connection. Each floor run logs a
    // mail by this single INSERT.
    const QByteArray logRow = "INSERT INTO mail (dato, tid, navn, pcnavn, konto, til, cc, emne, body, atc, ordrenr, "
                              "faknr) VALUES ('2024-06-20', '09:00', 'Udlejning', 'pc1', 'post@udlejning.dk', "
                              "'kunde@example.dk', '', 'Faktura', 'Hermed fakturaen', "
                              + bench::sqlLiteral(connection, floorPdf) + ", 'MBF1', '1')";
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        // Both orders are set back to status '0' without an invoice number, untimed, so every
        // iteration invoices them anew.
        db->exec(QStringLiteral("UPDATE mainordre SET status = '0', faknr = NULL WHERE ID = ?"), {id});
        db->exec(QStringLiteral("UPDATE mainordre SET status = '0', faknr = NULL, fakdate = NULL WHERE ID = ?"),
                 {floorOrder});
        // The floor is timed by FloorRatio while benchmark timing is paused. Only the action below
        // runs under the resumed benchmark clock.
        figures.timeFloor([&] {
            // Expects exactly one head row and 50 line rows; any other count fails the floor.
            bool ok = bench::streamRows(connection, "SELECT * FROM mainordre WHERE ID = " + QByteArray::number(floorOrder))
                          == 1
                      && bench::streamRows(connection, QByteArrayLiteral("SELECT * FROM ordre WHERE ordrenr = 'MBF1' "
                                                                        "ORDER BY linienr, ID"))
                             == 50
                      && invoicing.run({floorOrder}, QDate(2024, 6, 20), QString(), QString())
                      && bench::drawPdfTextRuns(pages, floorPdf);
            // The file just drawn is read back from disk, as the attachment the program sends
            // would be.
            QFile pdf(floorPdf);
            ok = ok && pdf.open(QIODevice::ReadOnly) && sendRawMail(sink.server(), pdf.readAll())
                 && bench::runStatement(connection, logRow);
            if (!ok)
                state.SkipWithError("floor not sent");
        });
        state.ResumeTiming();
        figures.timeAction([&] { action.run(); });
    }
    // Checked once after all iterations: any prompt shown or any form error fails the run, with
    // both texts joined.
    if (!prompter.firstMessage.isEmpty() || !form.error.isEmpty())
        state.SkipWithError((prompter.firstMessage + QLatin1Char(' ') + form.error).toStdString().c_str());
    figures.report(state, "mail");
    // The mails logged for both orders are removed too, so the mail table keeps only the seeded
    // rows for later runs.
    for (const char* ordrenr : {"MB1", "MBF1"}) {
        db->exec(QStringLiteral("DELETE FROM mail WHERE ordrenr = ?"), {QString::fromLatin1(ordrenr)});
        db->exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {QString::fromLatin1(ordrenr)});
        db->exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr = ?"), {QString::fromLatin1(ordrenr)});
    }
}
// A fixed 10 iterations, since each iteration sends two real mails to the sink.
BENCHMARK(MailInvoiceOf50LinesOverSmtp)->Unit(benchmark::kMillisecond)->Iterations(10);

void SentMailsOf10000(benchmark::State& state)
{
    auto db = bench::connectTo(mailDatabase());
    bench::BenchPrompter prompter;
    RecordingShellOpener opener;
    SentMailsScreen screen(*db, prompter, opener, QStringLiteral("/tmp/"));
    // The floor: the list's SELECT and the first mail's SELECT, both streamed
    // through the client library (the rows read, nothing kept).
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    if (!connection) {
        state.SkipWithError("no client-library connection");
        return;
    }
    bench::FloorRatio figures;
    qint64 listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        figures.timeFloor([&] {
            QByteArray first;
            // `listed` is the count of streamed rows. `first` keeps the ID of the first row only,
            // the lowest because of ORDER BY ID, and it drives the single-mail SELECT as the
            // screen's first mail.
            listed = bench::streamRows(connection, QByteArrayLiteral("SELECT ID, dato, konto, til, emne FROM mail "
                                                                    "ORDER BY ID"),
                                      [&](MYSQL_ROW row, const unsigned long* lengths, unsigned int) {
                                          if (first.isEmpty())
                                              first = QByteArray(row[0], qsizetype(lengths[0]));
                                      });
            bench::streamRows(connection, "SELECT ID, dato, tid, modtagernavn, konto, til, emne, body, atc, ordrenr, "
                                         "faknr FROM mail WHERE ID = "
                                             + first);
        });
        state.ResumeTiming();
        // Each iteration opens the screen again over the same 10,000 and more rows.
        figures.timeAction([&] { screen.open(); });
    }
    // Both the screen's model and the floor must have listed at least the seeded count.
    if (screen.model()->rowCount() < loggedMails || listed < loggedMails)
        state.SkipWithError("too few logged mails");
    figures.report(state, "open");
}
BENCHMARK(SentMailsOf10000)->Unit(benchmark::kMillisecond);

} // namespace
