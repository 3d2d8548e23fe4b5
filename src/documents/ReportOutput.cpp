/*
 * Turns laid-out pages into PDF and hands them to the print system (CUPS), reporting every failure
 * in Danish. writePdf paints each page onto a QPdfWriter over a QSaveFile, so the target file
 * appears only once the whole PDF has been written. printQueueProblem, askPrinters and
 * printDocument each pass one piece of work to callPrintSystem. That function runs the work on a
 * detached thread with its own connection. Meanwhile the calling thread either runs local event
 * loops (the GUI thread, which shows a waiting window after showAfterMs) or blocks on a condition
 * variable, until the limit plus a grace. The work and the waiter share a PrintSystemCall through
 * a shared_ptr, so it lives until both let go, and libcups is loaded on first use and never
 * released.
 */
#include "documents/ReportOutput.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/SharedLibrary.h"

namespace vardolin {

namespace {

// A4 with zero margins, so the device's paint area is the whole sheet; only the orientation comes
// from the document.
QPageLayout pageLayout(const LaidOutDocument& document)
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Every page on a paged device, the first without a new page before it.
bool paintAll(const LaidOutDocument& document, QPagedPaintDevice& device)
{
    // begin fails when the device cannot start painting; writePdf then discards the unfinished
    // file.
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        // The device already holds one page when painting begins, so calling newPage before the
        // first page would leave a blank first sheet.
        if (i > 0)
            device.newPage();
        paintPageOn(painter, document.pages[i], device);
    }
    // The painter's end result is returned, so a failure while finishing the output also counts as
    // a failed write.
    return painter.end();
}

} // namespace

// errorText may be null. On any failure an existing file at path is left as it was, because only
// commit replaces it.
bool writePdf(const LaidOutDocument& document, const QString& path, const QString& title, QString* errorText)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = QStringLiteral("Kan ikke skrive filen %1: %2").arg(path, file.errorString());
        return false;
    }
    {
        // Scoped so the writer is destroyed, and has finished with the file, before commit renames
        // it into place.
        QPdfWriter writer(&file);
        // The resolution sets how many device units make an inch for the page painting below.
        writer.setResolution(int(referenceDpi));
        writer.setPageLayout(pageLayout(document));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Vardolin"));
        if (!paintAll(document, writer)) {
            // Discards the temporary file, so a half-written PDF never replaces the target;
            // without this, commit would still be reached on a later path.
            file.cancelWriting();
            if (errorText)
                *errorText = QStringLiteral("Kan ikke skrive filen %1").arg(path);
            return false;
        }
    }
    // commit fails when the rename or the final flush fails; the message then carries QSaveFile's
    // own reason.
    if (!file.commit()) {
        if (errorText)
            *errorText = QStringLiteral("Kan ikke skrive filen %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

namespace {

// The print system's functions, taken from libcups when the first print
// needs them. Never unloaded: a call given up may still be returning.
struct LibCups {
    // Loaded by its versioned file name. If the library or any function below cannot be found,
    // isComplete is false, and each entry point that talks to the print system returns errorText
    // instead of calling it.
    SharedLibrary library{"libcups.so.2"};
    VARDOLIN_LIBRARY_FUNCTION(, cupsGetNamedDest);
    VARDOLIN_LIBRARY_FUNCTION(, cupsGetDests2);
    VARDOLIN_LIBRARY_FUNCTION(, cupsGetOption);
    VARDOLIN_LIBRARY_FUNCTION(, cupsFreeDests);
    VARDOLIN_LIBRARY_FUNCTION(, cupsGetDefault2);
    VARDOLIN_LIBRARY_FUNCTION(, cupsPrintFile2);
    VARDOLIN_LIBRARY_FUNCTION(, cupsLastError);
    VARDOLIN_LIBRARY_FUNCTION(, cupsLastErrorString);
    VARDOLIN_LIBRARY_FUNCTION(, cupsServer);
    VARDOLIN_LIBRARY_FUNCTION(, cupsSetServer);
    VARDOLIN_LIBRARY_FUNCTION(, cupsEncryption);
    VARDOLIN_LIBRARY_FUNCTION(, ippPort);
    VARDOLIN_LIBRARY_FUNCTION(, httpConnect2);
    VARDOLIN_LIBRARY_FUNCTION(, httpSetTimeout);
    VARDOLIN_LIBRARY_FUNCTION(, httpClose);
};

LibCups& libcups()
{
    // Allocated once and never deleted, so no destructor at exit can unload the library while a
    // detached call thread is still inside it. The static initialisation runs once even when
    // several threads race to it.
    static LibCups* functions = new LibCups;
    return *functions;
}

// The print system's own words after a Danish sentence, for whoever helps
// with the printer.
QString withSystemText(const QString& sentence, const QString& systemText)
{
    // A system text of only whitespace counts as none: ("X", "  ") gives just "X", while ("X", "
    // busy ") gives X followed by the bracketed line with "busy".
    return systemText.trimmed().isEmpty()
               ? sentence
               : sentence + QStringLiteral("\n(Udskriftssystemets svar: %1)").arg(systemText.trimmed());
}

// What a user who cannot print can do instead.
const QString otherwise = QStringLiteral("eller send dokumentet med e-mail.");
const QString screenOrMail = QStringLiteral("Du kan se dokumentet på skærmen med \"Skærm\" eller sende det med "
                                            "\"E-Mail\".");
const QString pdfPrinter = QStringLiteral("en PDF-printer, der gemmer udskriften som en PDF-fil (på Debian pakken "
                                          "printer-driver-cups-pdf)");

// The computer has no print system running: nothing listens where the
// print system is reached.
QString noPrintSystemText()
{
    return QStringLiteral("Der kører ikke noget udskriftssystem (CUPS) på denne computer, så der kan ikke udskrives. ")
           + screenOrMail
           + QStringLiteral(" Skal der udskrives, så installer udskriftssystemet med en printer, eller med ")
           + pdfPrinter + QLatin1Char('.');
}

// The print system took the connection but gave no answer in time, or the
// user stopped waiting for it.
QString noAnswerText(int limitMs, bool stopped)
{
    // The limit is shown in whole seconds by integer division: 30000 gives 30 and 1500 gives 1.
    return (stopped ? QStringLiteral("Der blev ikke ventet længere på computerens udskriftssystem (CUPS), så der er "
                                     "ikke udskrevet. ")
                    : QStringLiteral("Computerens udskriftssystem (CUPS) har ikke svaret i %1 sekunder, så der er ikke "
                                     "udskrevet. ")
                          .arg(limitMs / 1000))
           + QStringLiteral("Prøv igen om lidt; svarer det stadig ikke, så genstart computeren. ") + screenOrMail;
}

// The job went to the print system, which did not confirm it in time, or
// the user stopped waiting: it does not count as printed.
QString unconfirmedJobText(int limitMs, bool stopped)
{
    // Unlike noAnswerText, this one warns that the job may still come out, because the request to
    // print may already have reached the print system.
    return (stopped ? QStringLiteral("Der blev ikke ventet længere på computerens udskriftssystem (CUPS), ")
                    : QStringLiteral("Computerens udskriftssystem (CUPS) har ikke svaret i %1 sekunder, ")
                          .arg(limitMs / 1000))
           + QStringLiteral("så udskriften regnes ikke som udskrevet; den kan dog komme ud, når udskriftssystemet "
                            "svarer igen. ")
           + screenOrMail;
}

// Why no printer was found by that name (empty: the default one): it has
// no such printer, no printer at all or none chosen as the default. Asks
// the print system for its printers.
QString noPrinterText(LibCups& cups, http_t* http, const QString& printerName)
{
    // Runs on the call's thread, over the same connection as the request that found no printer,
    // and makes a second request to learn why.
    cups_dest_t* dests = nullptr;
    const int count = cups.cupsGetDests2(http, &dests);
    // The status and text are read straight after the list request, so they belong to that request
    // and not to the earlier one.
    const ipp_status_t status = cups.cupsLastError();
    const QString systemText = QString::fromUtf8(cups.cupsLastErrorString());
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::fromUtf8(dests[i].name);
    // The names were copied into QStrings first, because the dests array is released here.
    cups.cupsFreeDests(count, dests);
    // An empty list with one of these statuses means the list could not be had, not that there are
    // no printers. It is checked before printerName, so the user is not told that a named printer
    // does not exist when the system simply could not answer.
    if (count == 0 && (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL))
        return withSystemText(QStringLiteral("Computerens udskriftssystem (CUPS) kunne ikke give listen over printere, "
                                             "så der kan ikke udskrives. ")
                                  + screenOrMail,
                              systemText);
    // A named printer that is missing gets this short message even when other printers exist.
    if (!printerName.isEmpty())
        return QStringLiteral("Printeren %1 findes ikke.").arg(printerName);
    if (count == 0)
        return QStringLiteral("Der er ingen printer på denne computer, så der kan ikke udskrives. ") + screenOrMail
               + QStringLiteral(" Skal der udskrives, så tilføj en printer i computerens printerindstillinger, "
                                "eller ")
               + pdfPrinter + QLatin1Char('.');
    // Reached when printers exist but none is the default; the names are listed comma-separated,
    // for example "A, B".
    return QStringLiteral("Der er ikke valgt en standardprinter på denne computer. Vælg en af printerne (%1) som "
                          "standardprinter i computerens printerindstillinger. ")
               .arg(names.join(QStringLiteral(", ")))
           + screenOrMail;
}

// One call into the print system, shared by the thread that makes it and
// the thread that waits for it: either may be the last to let go.
struct PrintSystemCall {
    // Guards done and pairs with finished. The result fields below are written before done under
    // this mutex, so a waiter that sees done also sees them.
    std::mutex mutex;
    std::condition_variable finished;
    // Set last by the call's thread, whether or not it connected, so every call ends with done
    // true.
    bool done = false;
    // Set by the waiter when it gives up; keepWaiting sees it at its next check.
    std::atomic<bool> stop{false};
    // Set by keepWaiting when it cut a wait short. The work's results may then be incomplete, so
    // the call ends as NoAnswer even though done is true.
    std::atomic<bool> gaveUp{false};
    // Set to 1 by the waiter when it gives up, so a connect still under way can stop.
    int connectCancel = 0; // read by the print system's connect
    // Start time plus limitMs; it bounds the connect, keepWaiting, and the waiter (which adds a
    // grace).
    std::chrono::steady_clock::time_point deadline;
    // server, port and encryption are read on the calling thread and applied on the call's thread,
    // so the call reaches the same print system the caller would.
    QByteArray server;
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
    // True once a connection was made; when it is false, the time that has passed tells a refused
    // connection from one that timed out.
    bool connected = false;
    // What the call found: a message, whether the job was taken, the printers.
    QString answer;
    bool ok = false;
    QStringList names;
    QString defaultName;

    // Locks because done is written on the other thread.
    bool isDone()
    {
        std::lock_guard lock(mutex);
        return done;
    }
};

// The print system's waits go on while the call may: until it is stopped
// or its time is up.
int keepWaiting(http_t*, void* data)
{
    // data is the PrintSystemCall that callPrintSystem registered for this connection. libcups
    // calls this each time a wait on the connection has lasted 0.2 s; returning 0 ends that wait
    // with an error.
    auto* call = static_cast<PrintSystemCall*>(data);
    if (call->stop || std::chrono::steady_clock::now() >= call->deadline) {
        call->gaveUp = true;
        return 0;
    }
    return 1;
}

QString printSystemWaitTitle()
{
    return QStringLiteral("Venter på udskriftssystemet");
}

QString printSystemWaitText()
{
    return QStringLiteral("Venter på svar fra computerens udskriftssystem (CUPS) …\n"
                          "Tryk \"Afbryd\" for ikke at vente længere; så udskrives der ikke.");
}

// The window that shows while the window's thread waits for the print system.
class PrintSystemWaitWindow final : public QDialog {
public:
    // stop only records that the user stopped waiting. The window does not close itself; it goes
    // away when callPrintSystem's loop ends and destroys it.
    PrintSystemWaitWindow(QWidget* parent, std::function<void()> stop) : QDialog(parent), stop_(std::move(stop))
    {
        setWindowTitle(printSystemWaitTitle());
        // Blocks input to the application's other windows while the call is still under way.
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* text = new QLabel(printSystemWaitText(), this);
        text->setWordWrap(true);
        layout->addWidget(text);
        auto* cancel = new QPushButton(QStringLiteral("Afbryd"), this);
        layout->addWidget(cancel, 0, Qt::AlignRight);
        // The click reaches the waiting loop at its next poll, at most about 50 ms later.
        connect(cancel, &QPushButton::clicked, this, [this] { stop_(); });
    }

protected:
    // Escape and the window's close button also mean stop, instead of hiding the dialog while the
    // loop still runs.
    void reject() override { stop_(); }

private:
    std::function<void()> stop_;
};

// Answered means the work ran to its end on a connection without keepWaiting cutting any wait
// short.
enum class CallEnd { Answered, NoSystem, NoAnswer, Stopped };

// Runs `work` with a connection of its own to the print system this thread
// prints to, on a thread of its own, and waits for it within the limit: the
// window's thread handles its events meanwhile and shows the waiting
// window. `work` sets the call's answer.
CallEnd callPrintSystem(LibCups& cups, const PrintSystemWait& wait,
                        std::function<void(LibCups&, http_t*, PrintSystemCall&)> work,
                        std::shared_ptr<PrintSystemCall>* finishedCall)
{
    // The thread holds its own copy of this pointer, so a call that is given up outlives this
    // function and is freed by whichever side lets go last.
    auto call = std::make_shared<PrintSystemCall>();
    call->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait.limitMs);
    // Read here, on the calling thread, so that cupsSetServer below points the call's thread at
    // the same server.
    call->server = QByteArray(cups.cupsServer());
    call->port = cups.ippPort();
    call->encryption = cups.cupsEncryption();
    // cups is taken by reference; the LibCups object is never deleted, so the reference stays
    // valid in a detached thread.
    std::thread([call, &cups, work = std::move(work)] {
        cups.cupsSetServer(call->server.constData());
        // The connect gets what is left of the limit, at least 1 ms: a deadline already passed
        // still gives a 1 ms attempt rather than zero or a negative time.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(call->deadline
                                                                                 - std::chrono::steady_clock::now());
        // A blocking connect with a timeout in milliseconds that can be cancelled through
        // connectCancel. It returns null when refused, timed out or cancelled.
        http_t* http = cups.httpConnect2(call->server.constData(), call->port, nullptr, AF_UNSPEC, call->encryption, 1,
                                         int(std::max<qint64>(1, left.count())), &call->connectCancel);
        if (http) {
            call->connected = true;
            // From here on, any wait on the connection checks keepWaiting every 0.2 s, so the work
            // stops soon after the deadline or a stop.
            cups.httpSetTimeout(http, 0.2, keepWaiting, call.get());
            work(cups, http, *call);
            cups.httpClose(http);
        }
        // done is set under the lock before notifying, so a waiter between its predicate check and
        // its wait cannot miss the notification.
        std::lock_guard lock(call->mutex);
        call->done = true;
        call->finished.notify_all();
    }).detach();

    // The waiter gives up only 2000 ms after the deadline, leaving the call's thread time to end
    // on its own and report why. With limitMs 30000 the waiter stops at about 32000 ms.
    const auto grace = std::chrono::milliseconds(2000);
    bool stoppedByUser = false;
    // The cast is null in an application without widgets or with no application at all; such a
    // caller, like any thread other than the GUI thread, takes the blocking branch.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread()) {
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        // A print system on this computer answers within a few milliseconds:
        // looked for every millisecond at first, so that its answer is not
        // left waiting for the next look; after that every 50.
        QTimer poll;
        poll.setInterval(1);
        bool windowShown = false;
        // Called on each timer tick. After 50 ms the interval drops to one look every 50 ms. The
        // loop quits once the call is done, the user stopped, or deadline plus grace has passed;
        // otherwise it exits with 1 when showAfterMs has passed and no window has shown yet. With
        // the defaults, the window shows at about 700 ms.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (poll.interval() < 50 && clock.elapsed() >= 50)
                poll.setInterval(50);
            if (call->isDone() || stoppedByUser || std::chrono::steady_clock::now() > call->deadline + grace)
                loop.quit();
            else if (!windowShown && clock.elapsed() >= wait.showAfterMs)
                loop.exit(1);
        });
        poll.start();
        // Until the waiting window shows, what the user does waits too.
        if (loop.exec(QEventLoop::ExcludeUserInputEvents) == 1) {
            // Exit code 1 comes only from the show-window branch. The second loop runs with user
            // input allowed so the window's button works, and the same tick now skips that branch
            // because windowShown is true.
            windowShown = true;
            PrintSystemWaitWindow window(wait.parent, [&] { stoppedByUser = true; });
            window.show();
            // Ends only through loop.quit in the tick, that is when the call is done, stopped or
            // out of time.
            loop.exec();
        }
    } else {
        // Off the GUI thread nothing is shown; the thread blocks until done or deadline plus
        // grace.
        std::unique_lock lock(call->mutex);
        call->finished.wait_until(lock, call->deadline + grace, [&] { return call->done; });
    }
    // An answer that came as the user stopped waiting still counts.
    if (!call->isDone()) {
        // The thread is left running: keepWaiting ends its next wait, connectCancel stops a
        // connect, and the thread frees the shared call when it finishes.
        call->stop = true;
        call->connectCancel = 1;
        return stoppedByUser ? CallEnd::Stopped : CallEnd::NoAnswer;
    }
    // A connection refused at once: nothing listens; one that took the
    // whole limit: the print system does not answer.
    if (!call->connected)
        return std::chrono::steady_clock::now() >= call->deadline ? CallEnd::NoAnswer : CallEnd::NoSystem;
    // A wait inside the work was cut short, so whatever it filled in is not trusted as an answer.
    if (call->gaveUp)
        return CallEnd::NoAnswer;
    *finishedCall = call;
    return CallEnd::Answered;
}

} // namespace

// Several statuses share one sentence, and any status not listed gets the general refusal. The
// system's own text is added in each case.
QString printRefusalText(int ippStatus, const QString& systemText)
{
    QString sentence;
    switch (ipp_status_t(ippStatus)) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        sentence = QStringLiteral("printeren tager ikke imod udskrifter lige nu.");
        break;
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
        sentence = QStringLiteral("printeren findes ikke.");
        break;
    case IPP_STATUS_ERROR_ACCOUNT_LIMIT_REACHED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_LIMIT_REACHED:
        sentence = QStringLiteral("din kvote for udskrifter på printeren er brugt op.");
        break;
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
        // The scheduler's refusal of a user over quota has no status of its own.
        sentence = systemText.contains(QStringLiteral("Quota"), Qt::CaseInsensitive)
                       ? QStringLiteral("din kvote for udskrifter på printeren er brugt op.")
                       : QStringLiteral("printeren kan ikke tage imod udskriften.");
        break;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_ACCOUNT_INFO_NEEDED:
    case IPP_STATUS_ERROR_ACCOUNT_CLOSED:
    case IPP_STATUS_ERROR_ACCOUNT_AUTHORIZATION_FAILED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_INFO_NEEDED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_CLOSED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_AUTHORIZATION_FAILED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        sentence = QStringLiteral("du har ikke lov til at udskrive på printeren.");
        break;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        sentence = QStringLiteral("computerens udskriftssystem (CUPS) svarer ikke.");
        break;
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TEMPORARY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
        sentence = QStringLiteral("printeren har for travlt; prøv igen om lidt.");
        break;
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
        sentence = QStringLiteral("udskriften er for stor til printeren.");
        break;
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        sentence = QStringLiteral("printeren kan ikke udskrive PDF-filer.");
        break;
    default:
        sentence = QStringLiteral("udskriftssystemet tog ikke imod udskriften.");
        break;
    }
    return withSystemText(sentence, systemText);
}

QString printQueueProblem(const QString& printerName, const PrintSystemWait& wait)
{
    // Loads libcups on its first use in the program.
    LibCups& cups = libcups();
    if (!cups.library.isComplete())
        return QStringLiteral("Der kan ikke udskrives: ") + cups.library.errorText();
    std::shared_ptr<PrintSystemCall> call;
    const CallEnd end = callPrintSystem(
        cups, wait,
        [name = printerName.toUtf8(), printerName](LibCups& cups, http_t* http, PrintSystemCall& call) {
            // An empty name is passed as null, which asks the print system for its default
            // destination.
            cups_dest_t* dest = cups.cupsGetNamedDest(http, name.isEmpty() ? nullptr : name.constData(), nullptr);
            if (!dest) {
                call.answer = noPrinterText(cups, http, printerName);
                return;
            }
            const QString shownName = QString::fromUtf8(dest->name);
            // Both options come back as strings or null. Only the exact value "false" counts as
            // refusing; a missing option counts as accepting, which leaves answer empty.
            const char* accepting = cups.cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
            const char* reason = cups.cupsGetOption("printer-state-message", dest->num_options, dest->options);
            if (accepting && QByteArray(accepting) == "false")
                call.answer = withSystemText(
                    QStringLiteral("Printeren %1 tager ikke imod udskrifter. Slå udskrifter til igen for den i "
                                   "computerens printerindstillinger, ")
                            .arg(shownName)
                        + otherwise,
                    QString::fromUtf8(reason ? reason : ""));
            // Reached on both the refusing and the accepting path, so the destination found is
            // always released.
            cups.cupsFreeDests(1, dest);
        },
        &call);
    switch (end) {
    // An empty answer here means the queue takes jobs.
    case CallEnd::Answered: return call->answer;
    case CallEnd::NoSystem: return noPrintSystemText();
    case CallEnd::NoAnswer: return noAnswerText(wait.limitMs, false);
    case CallEnd::Stopped: return noAnswerText(wait.limitMs, true);
    }
    // Reached only with a value outside the enum; it keeps every path returning.
    return {};
}

PrinterList askPrinters(const PrintSystemWait& wait)
{
    // An empty list and no default, with the reason as the problem.
    const auto none = [](const QString& why) { return PrinterList{{}, {}, why}; };
    LibCups& cups = libcups();
    if (!cups.library.isComplete())
        return none(QStringLiteral("Der kan ikke udskrives: ") + cups.library.errorText());
    std::shared_ptr<PrintSystemCall> call;
    const CallEnd end = callPrintSystem(
        cups, wait,
        [](LibCups& cups, http_t* http, PrintSystemCall& call) {
            cups_dest_t* dests = nullptr;
            const int count = cups.cupsGetDests2(http, &dests);
            for (int i = 0; i < count; ++i) {
                // An instance is shown after its printer: printer "Office" with instance "duplex"
                // becomes "Office/duplex".
                const QString name = dests[i].instance
                                         ? QStringLiteral("%1/%2").arg(QString::fromUtf8(dests[i].name),
                                                                       QString::fromUtf8(dests[i].instance))
                                         : QString::fromUtf8(dests[i].name);
                call.names << name;
                // If more than one destination carries the flag, the last one seen is kept.
                if (dests[i].is_default)
                    call.defaultName = name;
            }
            cups.cupsFreeDests(count, dests);
            // An empty list is followed by a second request, made through noPrinterText, to tell
            // no print system answer from no printers.
            if (count == 0)
                call.answer = noPrinterText(cups, http, QString());
        },
        &call);
    switch (end) {
    // On Answered, problem is empty unless the list was empty.
    case CallEnd::Answered: return {call->names, call->defaultName, call->answer};
    case CallEnd::NoSystem: return none(noPrintSystemText());
    case CallEnd::NoAnswer: return none(noAnswerText(wait.limitMs, false));
    case CallEnd::Stopped: return none(noAnswerText(wait.limitMs, true));
    }
    return {};
}

QStringList printerNames(const PrintSystemWait& wait)
{
    // The reason for an empty list is dropped, so "no print system", "no answer" and "no printers"
    // all come back as an empty list.
    return askPrinters(wait).names;
}

bool printDocument(const LaidOutDocument& document, const QString& printerName, const QString& documentName,
                   QString* errorText, const PrintSystemWait& wait)
{
    LibCups& cups = libcups();
    if (!cups.library.isComplete()) {
        if (errorText)
            *errorText = QStringLiteral("Der kan ikke udskrives: ") + cups.library.errorText();
        return false;
    }
    // The folder stays while a call given up may still read the file.
    auto folder = std::make_shared<QTemporaryDir>();
    // Wraps the reason with the printer name as given, which is empty when printing to the default
    // printer.
    const auto failOn = [&](const QString& printer, const QString& why) {
        if (errorText)
            *errorText = QStringLiteral("Kan ikke udskrive på printeren %1: %2").arg(printer, why);
        return false;
    };
    if (!folder->isValid())
        return failOn(printerName, QStringLiteral("der kan ikke laves en midlertidig fil til udskriften."));
    // A fixed file name is enough because each print gets a fresh temporary folder.
    const QString path = folder->filePath(QStringLiteral("udskrift.pdf"));
    QString writeError;
    // writePdf's own Danish message becomes the reason after the printer name.
    if (!writePdf(document, path, documentName, &writeError))
        return failOn(printerName, writeError);

    // The print system's answer: a job number, or why it refused the job.
    std::shared_ptr<PrintSystemCall> call;
    const CallEnd end = callPrintSystem(
        cups, wait,
        [folder, file = QFile::encodeName(path), printerName, title = documentName.toUtf8()](
            LibCups& cups, http_t* http, PrintSystemCall& call) {
            QString printer = printerName;
            if (printer.isEmpty()) {
                // The default is asked of the print system over this call's connection; a null
                // answer leaves printer empty.
                const char* defaultName = cups.cupsGetDefault2(http);
                printer = defaultName ? QString::fromUtf8(defaultName) : QString();
            }
            if (printer.isEmpty()) {
                // With an empty name, noPrinterText explains whether there is no printer list, no
                // printer, or no default printer.
                call.answer = noPrinterText(cups, http, printer);
                return;
            }
            // Sends the file with no job options. The result is the job number, with 0 meaning
            // refused.
            const int job = cups.cupsPrintFile2(http, printer.toUtf8().constData(), file.constData(),
                                                title.constData(), 0, nullptr);
            call.ok = job > 0;
            if (!call.ok)
                call.answer = QStringLiteral("Kan ikke udskrive på printeren %1: %2")
                                  .arg(printer, printRefusalText(cups.cupsLastError(),
                                                                 QString::fromUtf8(cups.cupsLastErrorString())));
        },
        &call);
    QString why;
    switch (end) {
    case CallEnd::Answered:
        if (call->ok)
            return true;
        why = call->answer;
        break;
    case CallEnd::NoSystem: why = noPrintSystemText(); break;
    case CallEnd::NoAnswer:
    // The job may already have reached the print system, so the message says it is unconfirmed
    // rather than that no answer came.
    case CallEnd::Stopped: why = unconfirmedJobText(wait.limitMs, end == CallEnd::Stopped); break;
    }
    if (errorText)
        *errorText = why;
    return false;
}

} // namespace vardolin
