#include "documents/InvoiceExport.h"

#include "documents/ExportFiles.h"
#include "documents/PaymentTerms.h"
#include "ordermodel/OrderStatus.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/TextFile.h"

#include <QHash>
#include <QSqlQuery>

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

struct SavedLine {
    TotalLine total;
    QStringList fields; // FAKvare.csv without RecId
};

} // namespace

InvoiceExportFiles readInvoiceExport(Database& db, const QDate& from, const QDate& to)
{
    Database::LongJob longJob(db);
    const QString range =
        QStringLiteral("status IN (%1) AND fakdate >= ? AND fakdate < ?").arg(statusListSql(issuedStatuses));
    const QVariantList bounds{from, to.addDays(1)};

    // The lines of every head in the range, by order number.
    QHash<QString, QList<SavedLine>> linesByOrder;
    {
        QSqlQuery query = db.exec(
            QStringLiteral("SELECT ordrenr, antal, Price1, moms, linienr, varetype, norabat, rt, finansnr, ID, vnavn, vnr "
                           "FROM ordre WHERE ordrenr IN (SELECT ordrenr FROM mainordre WHERE %1) "
                           "ORDER BY ordrenr, linienr, ID")
                .arg(range),
            bounds);
        while (query.next()) {
            SavedLine line;
            const QString ordrenr = query.value(0).toString();
            const QString antal = query.value(1).toString();
            const QString price = query.value(2).toString();
            const QString moms = query.value(3).toString();
            const QString type = query.value(5).toString();
            const QString norabat = query.value(6).toString();
            const QString rt = query.value(7).toString();
            line.total = TotalLine{type, antal, price, rt, norabat, moms};
            line.fields = QStringList{ordrenr, antal, price, moms, query.value(4).toString(), type,
                                      integerText(norabat), rt, query.value(8).toString(),
                                      query.value(9).toString(), query.value(10).toString(),
                                      query.value(11).toString()};
            linesByOrder[ordrenr].append(std::move(line));
        }
    }

    QSqlQuery heads = db.exec(
        QStringLiteral("SELECT ID, ordrenr, faknr, kreditnr, custnr, fakdate, navn, adresse, postnr, postby, "
                       "tlf, betaling, status, rt FROM mainordre WHERE %1 ORDER BY fakdate, ID")
            .arg(range),
        bounds);

    QStringList invoiceRows;
    QStringList lineRows;
    QStringList unreadable;
    int lineNumber = 0;
    int headNumber = 0;
    while (heads.next()) {
        ++headNumber;
        const QString ordrenr = heads.value(1).toString();
        const QDate invoiceDate = heads.value(5).toDate();
        const QString payment = heads.value(11).toString();
        const QList<SavedLine>& saved = linesByOrder[ordrenr];

        QList<TotalLine> totals;
        totals.reserve(saved.size());
        for (const SavedLine& line : saved) {
            ++lineNumber;
            totals.append(line.total);
            lineRows.append(quotedCsvLine(QStringList{QString::number(lineNumber)} + line.fields));
        }
        const QString status = integerText(heads.value(12).toString());
        const std::optional<OrderAmounts> amounts =
            orderAmounts(totals, heads.value(13).toString(), QString(), TotalLines::All);
        if (!amounts) {
            unreadable.append(invoiceName(status, heads.value(2).toString(), heads.value(3).toString(), ordrenr));
            continue;
        }
        const QDate due = dueDate(payment, invoiceDate);

        invoiceRows.append(quotedCsvLine({
            QString::number(headNumber),
            heads.value(0).toString(),
            ordrenr,
            integerText(heads.value(2).toString()),
            integerText(heads.value(3).toString()),
            heads.value(4).toString(),
            formatDate(invoiceDate),
            heads.value(6).toString(),
            heads.value(7).toString(),
            integerText(heads.value(8).toString()),
            heads.value(9).toString(),
            heads.value(10).toString(),
            payment,
            formatDate(due),
            formatTwoDecimals(amounts->total),
            floatFieldText(amounts->vat),
            status,
        }));
    }

    // Newest first: each row went in before the one read ahead of it.
    std::reverse(invoiceRows.begin(), invoiceRows.end());
    std::reverse(lineRows.begin(), lineRows.end());
    InvoiceExportFiles files;
    if (!unreadable.isEmpty()) {
        // Nothing half: no file holds an invoice without its amount.
        files.unreadable = unreadable;
        return files;
    }
    files.invoices = QStringList{quotedCsvLine(invoiceHeader)} + invoiceRows;
    files.lines = QStringList{quotedCsvLine(lineHeader)} + lineRows;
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
