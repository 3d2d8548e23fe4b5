#include "documents/ReportOutput.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cups/cups.h>

#include "platform/SharedLibrary.h"

namespace vardolin {

namespace {

QPageLayout pageLayout(const LaidOutDocument& document)
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Every page on a paged device, the first without a new page before it.
bool paintAll(const LaidOutDocument& document, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        paintPageOn(painter, document.pages[i], device);
    }
    return painter.end();
}

} // namespace

bool writePdf(const LaidOutDocument& document, const QString& path, const QString& title, QString* errorText)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = QStringLiteral("Kan ikke skrive filen %1: %2").arg(path, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(int(referenceDpi));
        writer.setPageLayout(pageLayout(document));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Vardolin"));
        if (!paintAll(document, writer)) {
            file.cancelWriting();
            if (errorText)
                *errorText = QStringLiteral("Kan ikke skrive filen %1").arg(path);
            return false;
        }
    }
    if (!file.commit()) {
        if (errorText)
            *errorText = QStringLiteral("Kan ikke skrive filen %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

namespace {

// The print system's functions, taken from libcups when the first print
// needs them.
struct LibCups {
    SharedLibrary library{"libcups.so.2"};
    VARDOLIN_LIBRARY_FUNCTION(, cupsGetNamedDest);
    VARDOLIN_LIBRARY_FUNCTION(, cupsGetDests2);
    VARDOLIN_LIBRARY_FUNCTION(, cupsGetOption);
    VARDOLIN_LIBRARY_FUNCTION(, cupsFreeDests);
    VARDOLIN_LIBRARY_FUNCTION(, cupsGetDefault2);
    VARDOLIN_LIBRARY_FUNCTION(, cupsPrintFile2);
    VARDOLIN_LIBRARY_FUNCTION(, cupsLastError);
    VARDOLIN_LIBRARY_FUNCTION(, cupsLastErrorString);
};

LibCups& libcups()
{
    static LibCups functions;
    return functions;
}

// The print system's own words after a Danish sentence, for whoever helps
// with the printer.
QString withSystemText(const QString& sentence, const QString& systemText)
{
    return systemText.trimmed().isEmpty()
               ? sentence
               : sentence + QStringLiteral("\n(Udskriftssystemets svar: %1)").arg(systemText.trimmed());
}

// What a user who cannot print can do instead.
const QString otherwise = QStringLiteral("eller send dokumentet med e-mail.");

// Why no printer was found by that name (empty: the default one): the print
// system does not answer, or it has no such printer, no printer at all or
// none chosen as the default. Asks the print system for its printers.
QString noPrinterText(LibCups& cups, const QString& printerName)
{
    cups_dest_t* dests = nullptr;
    const int count = cups.cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const ipp_status_t status = cups.cupsLastError();
    const QString systemText = QString::fromUtf8(cups.cupsLastErrorString());
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::fromUtf8(dests[i].name);
    cups.cupsFreeDests(count, dests);
    if (count == 0 && (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL))
        return withSystemText(QStringLiteral("Computerens udskriftssystem (CUPS) svarer ikke, så der kan ikke "
                                             "udskrives. Start udskriftssystemet igen, ")
                                  + otherwise,
                              systemText);
    if (!printerName.isEmpty())
        return QStringLiteral("Printeren %1 findes ikke.").arg(printerName);
    if (count == 0)
        return QStringLiteral("Der er ingen printer på denne computer, så der kan ikke udskrives. Tilføj en printer "
                              "i computerens printerindstillinger, eller en PDF-printer, der gemmer udskriften som en "
                              "PDF-fil (på Debian pakken printer-driver-cups-pdf), ")
               + otherwise;
    return QStringLiteral("Der er ikke valgt en standardprinter på denne computer. Vælg en af printerne (%1) som "
                          "standardprinter i computerens printerindstillinger, ")
               .arg(names.join(QStringLiteral(", ")))
           + otherwise;
}

} // namespace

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

QString printQueueProblem(const QString& printerName)
{
    LibCups& cups = libcups();
    if (!cups.library.isComplete())
        return QStringLiteral("Der kan ikke udskrives: ") + cups.library.errorText();
    const QByteArray name = printerName.toUtf8();
    cups_dest_t* dest = cups.cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : name.constData(), nullptr);
    if (!dest)
        return noPrinterText(cups, printerName);
    const QString shownName = QString::fromUtf8(dest->name);
    const char* accepting = cups.cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char* reason = cups.cupsGetOption("printer-state-message", dest->num_options, dest->options);
    QString problem;
    if (accepting && QByteArray(accepting) == "false")
        problem = withSystemText(QStringLiteral("Printeren %1 tager ikke imod udskrifter. Slå udskrifter til igen for "
                                                "den i computerens printerindstillinger, ")
                                         .arg(shownName)
                                     + otherwise,
                                 QString::fromUtf8(reason ? reason : ""));
    cups.cupsFreeDests(1, dest);
    return problem;
}

bool printDocument(const LaidOutDocument& document, const QString& printerName, const QString& documentName,
                   QString* errorText)
{
    LibCups& cups = libcups();
    QString printer = printerName;
    if (printer.isEmpty() && cups.library.isComplete()) {
        const char* defaultName = cups.cupsGetDefault2(CUPS_HTTP_DEFAULT);
        printer = defaultName ? QString::fromUtf8(defaultName) : QString();
    }
    const auto fail = [&](const QString& why) {
        if (errorText)
            *errorText = QStringLiteral("Kan ikke udskrive på printeren %1: %2").arg(printer, why);
        return false;
    };
    if (!cups.library.isComplete()) {
        if (errorText)
            *errorText = QStringLiteral("Der kan ikke udskrives: ") + cups.library.errorText();
        return false;
    }
    if (printer.isEmpty()) {
        if (errorText)
            *errorText = noPrinterText(cups, printer);
        return false;
    }
    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(QStringLiteral("der kan ikke laves en midlertidig fil til udskriften."));
    const QString path = folder.filePath(QStringLiteral("udskrift.pdf"));
    QString writeError;
    if (!writePdf(document, path, documentName, &writeError))
        return fail(writeError);
    // The print system's answer: a job number, or why it refused the job.
    const int job = cups.cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), QFile::encodeName(path).constData(),
                                   documentName.toUtf8().constData(), 0, nullptr);
    if (job <= 0)
        return fail(printRefusalText(cups.cupsLastError(), QString::fromUtf8(cups.cupsLastErrorString())));
    return true;
}

bool printDocumentToFile(const LaidOutDocument& document, const QString& path, const QString& documentName,
                         QString* errorText)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(documentName);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(document));
    printer.setCopyCount(1);
    if (!paintAll(document, printer)) {
        if (errorText)
            *errorText = QStringLiteral("Kan ikke skrive filen %1").arg(path);
        return false;
    }
    return true;
}

void previewDocument(const LaidOutDocument& document, const QString& title, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(document));
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter* target) { paintAll(document, *target); });
    dialog.exec();
}

} // namespace vardolin
