#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

class Database;

// The accounting export: the invoices of a range of order dates as voucher
// lines in faktura.csv and their order lines in ordre.csv, for a bookkeeping
// program, in the data folder's log folder.

inline constexpr const char* accountingInvoiceFileName = "faktura.csv";
inline constexpr const char* accountingLinesFileName = "ordre.csv";

// The two header lines, written on every run. Each line of both files ends
// with its document's type, "Faktura" or "Kreditnota": `fakturanr` holds a
// credit note's own number, and both series start at 1.
QString accountingInvoiceHeader();
QString accountingLinesHeader();

struct AccountingExportRequest {
    QString folder;         // where the files are, e.g. the program's data/log/
    QDate from;
    QDate to;
    bool overwrite = false; // "Overskriv fil": new files, else lines are appended
    QDate today = QDate::currentDate();
};

struct AccountingExportResult {
    bool written = false;
    QString errorText;   // Danish, when not written
    int invoices = 0;
    int lines = 0;
    qint64 firstVoucher = 0; // the first voucher number used, 0 when none was
};

// Writes the invoices (status 3) whose order date lies in from..to and that
// are not exported yet. Each invoice's amount is its total as the invoice
// shows it (the order total's one computation), each line's its amount
// after its own discount. Each invoice gets its own voucher number from one
// block taken from `bilagsnr`; the invoices are flagged exported. Numbers and
// flags are committed only once both files are written: when a file cannot be
// written (a full disk included) or an amount cannot be read (the invoices
// are named), nothing is flagged, no number is used and the files are as
// before; appending never rewrites what a file held. Throws DbError (rolled
// back).
AccountingExportResult runAccountingExport(Database& db, const AccountingExportRequest& request);

// The layout row of the configurable line (table eksportlayout): its
// separator and date format, and its column texts.
struct ExportLayout {
    QString separator = QStringLiteral(",");
    QString dateFormat = QStringLiteral("dd-mm-yyyy");
    QStringList columns; // kol1..kol18
};

// The date formats and separators the screen offers.
QStringList exportLayoutDateFormats();
QStringList exportLayoutSeparators();

// The first layout row; the defaults when there is none. Throws DbError.
ExportLayout readExportLayout(Database& db);
// "Gem": writes the separator and the date format into the first layout
// row, making it when there is none. Throws DbError.
void saveExportLayout(Database& db, const QString& separator, const QString& dateFormat);
// "Test": the line made of the layout's columns, joined by its separator.
QString exportLayoutTestLine(const ExportLayout& layout);
// Appends the test line to faktura.csv in `folder`; false with a Danish *errorText.
bool appendExportLayoutTestLine(const QString& folder, const ExportLayout& layout, QString* errorText);

} // namespace vardolin
