#pragma once

#include "documents/ReportLayout.h"

#include <QString>

class QWidget;

namespace vardolin {

// Writes the pages as a PDF file with the title as its document title: to a
// temporary name beside `path`, renamed to it when complete. False with a
// Danish *errorText when it cannot be written.
bool writePdf(const LaidOutDocument& document, const QString& path, const QString& title,
              QString* errorText = nullptr);

// Why the print queue of that name (empty: the default one) cannot take a
// job now, in Danish and naming the printer: it does not exist, or it
// refuses jobs. Empty when it takes them.
QString printQueueProblem(const QString& printerName);

// Prints the pages on the named printer (empty: the default one) under the
// document name the print queue shows: the pages go to the queue as one PDF
// job. Copies are pages of the document, so the printer prints one of each.
// False with a Danish *errorText naming the printer, with the print
// system's own answer, when the job was not taken.
bool printDocument(const LaidOutDocument& document, const QString& printerName, const QString& documentName,
                   QString* errorText = nullptr);

// Prints the pages as printDocument does, on the printer's PDF format into
// a file instead of a print queue.
bool printDocumentToFile(const LaidOutDocument& document, const QString& path, const QString& documentName,
                         QString* errorText = nullptr);

// Shows the pages in the print preview window (modal).
void previewDocument(const LaidOutDocument& document, const QString& title, QWidget* parent);

} // namespace vardolin
