#pragma once

#include "shell/OrderTotal.h"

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

// The VAT an order's total holds: each line's share at its own rate
// (`rates`, the lines' moms, in the same order), with the order discount
// taking VAT off in proportion (a percentage leaves the norabat lines' VAT
// alone). Nothing when a number cannot be read.
std::optional<double> orderVat(const QList<TotalLine>& lines, const QStringList& rates,
                               const QString& orderDiscount);

// Both files' lines, the header first.
struct InvoiceExportFiles {
    QStringList invoices; // FAKexport.csv
    QStringList lines;    // FAKvare.csv
    int invoiceCount = 0;
    int lineCount = 0;
};

// Reads the invoices (status 3) and credit notes (status 8) whose invoice
// date lies in from..to, and their lines, into the two files' lines: newest
// first, each row numbered (RecId) in the order read. Totals are computed
// from the saved lines alone. Throws DbError.
InvoiceExportFiles readInvoiceExport(Database& db, const QDate& from, const QDate& to);

// Writes both files into `folder`. False with a Danish *errorText when the
// folder is missing or a file cannot be written.
bool writeInvoiceExport(const QString& folder, const InvoiceExportFiles& files, QString* errorText);

} // namespace vardolin
