#pragma once

#include "documents/ReportLayout.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace vardolin {

// Writes the pages as a PDF file with the title as its document title: to a
// temporary name beside `path`, renamed to it when complete. False with a
// Danish *errorText when it cannot be written.
bool writePdf(const LaidOutDocument& document, const QString& path, const QString& title,
              QString* errorText = nullptr);

// How long one call into the print system may take, and when the window
// shows that it waits. Every call runs on a thread of its own with its own
// connection to the print system; the window's thread keeps handling its
// events meanwhile and, once the call has taken `showAfterMs`, shows a
// modal window that says what it waits for, with "Afbryd". At `limitMs` the
// call is given up.
struct PrintSystemWait {
    int limitMs = 30000;
    int showAfterMs = 700;
    QWidget* parent = nullptr; // the waiting window's parent
};

// Why the print queue of that name (empty: the default one) cannot take a
// job now, in Danish, naming the printer and what to do instead: the
// computer has no print system running, the print system does not answer
// within the limit (or the user stopped waiting), the printer does not
// exist, the computer has no printer or none chosen as its default, or the
// printer refuses jobs (its own reason as detail). Empty when it takes them.
QString printQueueProblem(const QString& printerName, const PrintSystemWait& wait = {});

// The print system's printers, asked within the wait's limit: their names,
// the default one's, and when there are none, why in Danish (no print
// system, no answer within the limit or the user stopped waiting, no
// printer).
struct PrinterList {
    QStringList names;
    QString defaultName;
    QString problem;
};
PrinterList askPrinters(const PrintSystemWait& wait = {});

// The names of the print system's printers, asked within the wait's limit;
// empty when it has none, is not there or does not answer.
QStringList printerNames(const PrintSystemWait& wait = {});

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
// A job the print system did not confirm within the wait's limit is
// reported as not printed.
bool printDocument(const LaidOutDocument& document, const QString& printerName, const QString& documentName,
                   QString* errorText = nullptr, const PrintSystemWait& wait = {});

} // namespace vardolin
