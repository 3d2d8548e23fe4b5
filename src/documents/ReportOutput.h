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
// job now, in Danish, naming the printer and what to do instead: the print
// system does not answer, the printer does not exist, the computer has no
// printer or none chosen as its default, or the printer refuses jobs (its
// own reason as detail). Empty when it takes them.
QString printQueueProblem(const QString& printerName);

// The print system's refusal of a job said in Danish by its IPP status (a
// printer not taking jobs, a used-up quota, no right to print, no answer, a
// busy printer and the like), the system's own text following as detail.
QString printRefusalText(int ippStatus, const QString& systemText);

// Prints the pages on the named printer (empty: the default one) under the
// document name the print queue shows: the pages go to the queue as one PDF
// job. Copies are pages of the document, so the printer prints one of each.
// False with a Danish *errorText naming the printer, why it refused (the
// print system's own answer as detail), when the job was not taken; without
// a printer, what printQueueProblem says.
bool printDocument(const LaidOutDocument& document, const QString& printerName, const QString& documentName,
                   QString* errorText = nullptr);

// Prints the pages as printDocument does, on the printer's PDF format into
// a file instead of a print queue.
bool printDocumentToFile(const LaidOutDocument& document, const QString& path, const QString& documentName,
                         QString* errorText = nullptr);

// Shows the pages in the print preview window (modal).
void previewDocument(const LaidOutDocument& document, const QString& title, QWidget* parent);

} // namespace vardolin
