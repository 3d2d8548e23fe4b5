#include "documents/InvoiceExport.h"

#include "documents/ExportFiles.h"
#include "documents/PaymentTerms.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/SavedOrder.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/TextFile.h"

#include <vector>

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

// An invoice or credit note on its way to the files, as the export makes
// it of its head and lines while they are read.
struct ExportedDocument {
    QString orderNumber;
    QString orderDiscount;
    // Its FAKexport.csv line up to its amounts, and the status that ends it.
    QByteArray head;
    QString status;
    // Its lines' FAKvare.csv lines, each without the RecId that starts it
    // (the lines are numbered in the order of the documents), and where
    // each ends.
    QByteArray lines;
    std::vector<qsizetype> lineEnds;
    OrderAmountsSum sum{TotalLines::All};
};

// A document's head as its FAKexport.csv line, up to its amounts; `recordId`
// its RecId.
ExportedDocument exportedDocument(const SavedOrder& document, qint64 recordId)
{
    ExportedDocument exported;
    exported.orderNumber = document.orderNumber;
    exported.orderDiscount = document.orderDiscount;
    exported.status = document.status ? storedText(*document.status) : QString();
    QByteArray& row = exported.head;
    row.reserve(256);
    appendQuotedCsvField(row, recordId);
    appendQuotedCsvField(row, document.id);
    appendQuotedCsvField(row, document.orderNumber);
    appendQuotedCsvField(row, integerText(document.invoiceNumber));
    appendQuotedCsvField(row, integerText(document.creditNoteNumber));
    appendQuotedCsvField(row, document.customerNumber);
    appendQuotedCsvField(row, formatDate(document.invoiceDate));
    appendQuotedCsvField(row, document.name);
    appendQuotedCsvField(row, document.deliveryAddress);
    appendQuotedCsvField(row, integerText(document.deliveryPostCode));
    appendQuotedCsvField(row, document.deliveryTown);
    appendQuotedCsvField(row, document.deliveryPhone);
    appendQuotedCsvField(row, document.paymentTerm);
    appendQuotedCsvField(row, formatDate(dueDate(document.paymentTerm, document.invoiceDate)));
    row.squeeze();
    return exported;
}

// A line's FAKvare.csv line without its RecId, into its document; its
// numbers added to the document's total.
void addLine(ExportedDocument& document, const SavedOrderLine& line)
{
    document.sum.add(
        lineFigures(line.type, line.quantity, line.price, line.discount, line.noDiscount, line.vatRate));
    QByteArray& row = document.lines;
    if (row.isEmpty())
        row.reserve(2048);
    appendQuotedCsvField(row, document.orderNumber);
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
    appendBytes(row, "\r\n");
    document.lineEnds.push_back(row.size());
}

} // namespace

InvoiceExportFiles readInvoiceExport(Database& db, const QDate& from, const QDate& to)
{
    Database::LongJob longJob(db);
    // Each head and line is made into its line of the files as the server
    // sends it; the heads are numbered in the order read, the lines in
    // the order of their documents.
    std::vector<ExportedDocument> exported;
    const QList<SavedOrder> documents = readIssuedDocuments(
        db,
        {.where = QStringLiteral("status IN (%1) AND fakdate >= ? AND fakdate < ?").arg(statusListSql(issuedStatuses)),
         .values = {from, to.addDays(1)},
         .orderBy = QStringLiteral("fakdate, ID")},
        {.head = [&](qsizetype index, const SavedOrder& head) { exported.push_back(exportedDocument(head, index + 1)); },
         .line = [&](const SavedOrderLine& line, const QList<qsizetype>& owners) {
             for (const qsizetype owner : owners)
                 addLine(exported[size_t(owner)], line);
         }});

    InvoiceExportFiles files;
    // Each document's amounts, and where its lines' numbers start.
    std::vector<OrderAmounts> amounts(exported.size());
    std::vector<qint64> firstLine(exported.size());
    qint64 lineCount = 0;
    qsizetype lineBytes = 0;
    for (size_t i = 0; i < exported.size(); ++i) {
        const auto read = exported[i].sum.amounts(exported[i].orderDiscount, QString());
        if (const OrderAmounts* readable = std::get_if<OrderAmounts>(&read))
            amounts[i] = *readable;
        else
            files.unreadable.append(invoiceName(documents[qsizetype(i)]));
        firstLine[i] = lineCount + 1;
        lineCount += qint64(exported[i].lineEnds.size());
        lineBytes += exported[i].lines.size();
    }
    // Nothing half: no file holds an invoice without its amount.
    if (!files.unreadable.isEmpty())
        return files;

    // Each file's header, then its lines newest first: the last document's
    // last line first.
    files.invoices.reserve(qsizetype(exported.size() + 1) * 256);
    appendExportLine(files.invoices, quotedCsvLine(invoiceHeader));
    files.lines.reserve(lineBytes + lineCount * 12 + 256);
    appendExportLine(files.lines, quotedCsvLine(lineHeader));
    for (size_t i = exported.size(); i-- > 0;) {
        const ExportedDocument& document = exported[i];
        appendBytes(files.invoices, document.head);
        appendQuotedCsvField(files.invoices, formatTwoDecimals(amounts[i].total));
        appendQuotedCsvField(files.invoices, floatFieldText(amounts[i].vat));
        appendQuotedCsvField(files.invoices, document.status);
        appendBytes(files.invoices, "\r\n");
        for (size_t line = document.lineEnds.size(); line-- > 0;) {
            const qsizetype start = line == 0 ? 0 : document.lineEnds[line - 1];
            appendQuotedCsvField(files.lines, firstLine[i] + qint64(line));
            appendBytes(files.lines, QByteArrayView(document.lines).sliced(start, document.lineEnds[line] - start));
        }
    }
    files.invoiceCount = int(exported.size());
    files.lineCount = int(lineCount);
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
    if (!invoices.write(files.invoices))
        return failed(invoices);
    if (!lines.write(files.lines))
        return failed(lines);
    if (!invoices.commit())
        return failed(invoices);
    if (!lines.commit())
        return failed(lines);
    return true;
}

} // namespace vardolin
