#include "documents/InvoiceExport.h"

#include "documents/ExportFiles.h"
#include "documents/PaymentTerms.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/SavedOrder.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/TextFile.h"

#include <algorithm>

namespace vardolin {

namespace {

const QStringList invoiceHeader{
    QStringLiteral("RecId"),   QStringLiteral("id"),       QStringLiteral("ordrenr"),      QStringLiteral("faknr"),
    QStringLiteral("kreditnr"), QStringLiteral("custnr"),  QStringLiteral("fakdate"),      QStringLiteral("navn"),
    QStringLiteral("adresse"), QStringLiteral("postnr"),   QStringLiteral("postby"),       QStringLiteral("tlf"),
    QStringLiteral("betaling"), QStringLiteral("betalingdate"), QStringLiteral("total"),   QStringLiteral("moms"),
    QStringLiteral("status")};

const QStringList lineHeader{QStringLiteral("RecId"),   QStringLiteral("ordrenr"), QStringLiteral("antal"),
                             QStringLiteral("price1"),  QStringLiteral("moms"),    QStringLiteral("linienr"),
                             QStringLiteral("varetype"), QStringLiteral("norabat"), QStringLiteral("rt"),
                             QStringLiteral("finansnr"), QStringLiteral("id"),      QStringLiteral("vnavn"),
                             QStringLiteral("vnr")};

// A line's FAKvare.csv line, its RecId first.
QString lineRow(int recordId, const QString& orderNumber, const SavedOrderLine& line)
{
    QString row;
    row.reserve(64 + orderNumber.size() + line.quantity.size() + line.price.size() + line.vatRate.size()
                + line.type.size() + line.discount.size() + line.accountNumber.size() + line.name.size()
                + line.itemNumber.size());
    appendQuotedCsvField(row, recordId);
    appendQuotedCsvField(row, orderNumber);
    appendQuotedCsvField(row, line.quantity);
    appendQuotedCsvField(row, line.price);
    appendQuotedCsvField(row, line.vatRate);
    if (line.lineNumber)
        appendQuotedCsvField(row, *line.lineNumber);
    else
        appendQuotedCsvField(row, QStringView());
    appendQuotedCsvField(row, line.type);
    appendQuotedCsvField(row, integerText(line.noDiscount));
    appendQuotedCsvField(row, line.discount);
    appendQuotedCsvField(row, line.accountNumber);
    appendQuotedCsvField(row, line.id);
    appendQuotedCsvField(row, line.name);
    appendQuotedCsvField(row, line.itemNumber);
    return row;
}

} // namespace

InvoiceExportFiles readInvoiceExport(Database& db, const QDate& from, const QDate& to)
{
    Database::LongJob longJob(db);
    const QList<SavedOrder> documents = readIssuedDocuments(
        db, {.where = QStringLiteral("status IN (%1) AND fakdate >= ? AND fakdate < ?").arg(statusListSql(issuedStatuses)),
             .values = {from, to.addDays(1)},
             .orderBy = QStringLiteral("fakdate, ID")});

    // Each file's header, then its rows.
    QStringList invoiceRows{quotedCsvLine(invoiceHeader)};
    QStringList lineRows{quotedCsvLine(lineHeader)};
    invoiceRows.reserve(documents.size() + 1);
    qsizetype lineTotal = 0;
    for (const SavedOrder& document : documents)
        lineTotal += document.lines.size();
    lineRows.reserve(lineTotal + 1);
    QStringList unreadable;
    int lineNumber = 0;
    int headNumber = 0;
    for (const SavedOrder& document : documents) {
        ++headNumber;
        for (const SavedOrderLine& line : document.lines) {
            ++lineNumber;
            lineRows.append(lineRow(lineNumber, document.orderNumber, line));
        }
        const QString status = document.status ? storedText(*document.status) : QString();
        const std::optional<OrderAmounts> amounts =
            orderAmounts(totalLines(document), document.orderDiscount, QString(), TotalLines::All);
        if (!amounts) {
            unreadable.append(invoiceName(document));
            continue;
        }

        invoiceRows.append(quotedCsvLine({
            QString::number(headNumber),
            QString::number(document.id),
            document.orderNumber,
            integerText(document.invoiceNumber),
            integerText(document.creditNoteNumber),
            document.customerNumber,
            formatDate(document.invoiceDate),
            document.name,
            document.deliveryAddress,
            integerText(document.deliveryPostCode),
            document.deliveryTown,
            document.deliveryPhone,
            document.paymentTerm,
            formatDate(dueDate(document.paymentTerm, document.invoiceDate)),
            formatTwoDecimals(amounts->total),
            floatFieldText(amounts->vat),
            status,
        }));
    }

    InvoiceExportFiles files;
    if (!unreadable.isEmpty()) {
        // Nothing half: no file holds an invoice without its amount.
        files.unreadable = unreadable;
        return files;
    }
    // Newest first: each row went in before the one read ahead of it.
    std::reverse(invoiceRows.begin() + 1, invoiceRows.end());
    std::reverse(lineRows.begin() + 1, lineRows.end());
    files.invoices = std::move(invoiceRows);
    files.lines = std::move(lineRows);
    files.invoiceCount = headNumber;
    files.lineCount = lineNumber;
    return files;
}

bool writeInvoiceExport(const QString& folder, const InvoiceExportFiles& files, QString* errorText)
{
    if (!files.unreadable.isEmpty()) {
        if (errorText)
            *errorText = unreadableInvoicesText(files.unreadable);
        return false;
    }
    if (const std::optional<QString> problem = exportFolderProblem(folder)) {
        if (errorText)
            *errorText = *problem;
        return false;
    }
    // Both files or neither: the first is handed over only once the second
    // is on the disk too.
    StagedFile invoices(fileInFolder(folder, QString::fromLatin1(invoiceExportFileName)), StagedFile::Mode::Replace);
    StagedFile lines(fileInFolder(folder, QString::fromLatin1(invoiceLinesFileName)), StagedFile::Mode::Replace);
    const auto failed = [errorText](const StagedFile& file) {
        if (errorText)
            *errorText = QStringLiteral("Kan ikke skrive %1: %2\nIntet er eksporteret.").arg(file.path(), file.errorText());
        return false;
    };
    if (!invoices.write(exportFileBytes(files.invoices)))
        return failed(invoices);
    if (!lines.write(exportFileBytes(files.lines)))
        return failed(lines);
    if (!invoices.commit())
        return failed(invoices);
    if (!lines.commit())
        return failed(lines);
    return true;
}

} // namespace vardolin
