#include "documents/ReportOutput.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>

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

bool printDocument(const LaidOutDocument& document, const QString& printerName, const QString& documentName,
                   QString* errorText)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    printer.setDocName(documentName);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(document));
    printer.setCopyCount(1);
    if (!printer.isValid() || !paintAll(document, printer)) {
        if (errorText)
            *errorText = QStringLiteral("Kan ikke udskrive på printeren %1").arg(printerName);
        return false;
    }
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
