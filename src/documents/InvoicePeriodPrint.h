#pragma once

#include "documents/ReportLayout.h"

#include <QDate>

namespace vardolin {

class Database;

// The invoice print of a period: every invoice (status 3) whose invoice date
// lies in from..to, oldest first, each starting on a page of its own with
// its customer, number and lines.
struct InvoicePeriodPrint {
    LaidOutDocument document;
    int invoices = 0;
};

// Reads the invoices and lays them out. Throws DbError.
InvoicePeriodPrint layoutInvoicePeriod(Database& db, const QDate& from, const QDate& to,
                                       const QDate& printDate = QDate::currentDate());

} // namespace vardolin
