#pragma once

#include "ordermodel/OrderTotal.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

class Database;

// The invoice export: the invoices and credit notes of a range of invoice
// dates, with their lines, as FAKexport.csv and FAKvare.csv for the
// accounting.

inline constexpr const char* invoiceExportFileName = "FAKexport.csv";
inline constexpr const char* invoiceLinesFileName = "FAKvare.csv";

// Both files' bytes as they are written, the header first.
struct InvoiceExportFiles {
    QByteArray invoices; // FAKexport.csv
    QByteArray lines;    // FAKvare.csv
    int invoiceCount = 0;
    int lineCount = 0;
    // The invoices and credit notes whose amount could not be read ("faktura
    // 17 (ordre 1002)"); when there are any, the files hold nothing.
    QStringList unreadable;
};

// Reads the invoices (status 3) and credit notes (status 8) whose invoice
// date lies in from..to, and their lines, into the two files' lines: newest
// first, each row numbered (RecId) in the order read. Totals are computed
// from the saved lines alone, by the order total's one computation; the VAT
// is each line's at its own rate. Throws DbError.
InvoiceExportFiles readInvoiceExport(Database& db, const QDate& from, const QDate& to);

// Writes both files into `folder`, both or neither. False with a Danish
// *errorText when an amount could not be read (the invoices named), the
// folder is missing or a file cannot be written (a full disk said so).
bool writeInvoiceExport(const QString& folder, const InvoiceExportFiles& files, QString* errorText);

} // namespace vardolin
