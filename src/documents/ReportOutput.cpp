#include "documents/ReportOutput.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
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
    VARDOLIN_LIBRARY_FUNCTION(, cupsGetOption);
    VARDOLIN_LIBRARY_FUNCTION(, cupsFreeDests);
    VARDOLIN_LIBRARY_FUNCTION(, cupsGetDefault2);
    VARDOLIN_LIBRARY_FUNCTION(, cupsPrintFile2);
    VARDOLIN_LIBRARY_FUNCTION(, cupsLastErrorString);
};

LibCups& libcups()
{
    static LibCups functions;
    return functions;
}

} // namespace

QString printQueueProblem(const QString& printerName)
{
    LibCups& cups = libcups();
    if (!cups.library.isComplete())
        return QStringLiteral("Der kan ikke udskrives: ") + cups.library.errorText();
    const QByteArray name = printerName.toUtf8();
    cups_dest_t* dest = cups.cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : name.constData(), nullptr);
    if (!dest)
        return printerName.isEmpty() ? QStringLiteral("Der er ingen printer valgt på denne computer.")
                                     : QStringLiteral("Printeren %1 findes ikke.").arg(printerName);
    const QString shownName = QString::fromUtf8(dest->name);
    const char* accepting = cups.cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char* reason = cups.cupsGetOption("printer-state-message", dest->num_options, dest->options);
    QString problem;
    if (accepting && QByteArray(accepting) == "false") {
        problem = QStringLiteral("Printeren %1 tager ikke imod udskrifter.").arg(shownName);
        if (reason && *reason)
            problem += QLatin1Char(' ') + QString::fromUtf8(reason);
    }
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
            *errorText = QStringLiteral("Kan ikke udskrive på printeren %1: %2")
                             .arg(printer.isEmpty() ? QStringLiteral("(ingen printer valgt)") : printer, why);
        return false;
    };
    if (!cups.library.isComplete())
        return fail(cups.library.errorText());
    if (printer.isEmpty())
        return fail(QStringLiteral("der er ingen printer valgt på denne computer."));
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
        return fail(QString::fromUtf8(cups.cupsLastErrorString()));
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
