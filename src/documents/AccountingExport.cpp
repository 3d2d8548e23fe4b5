#include "documents/AccountingExport.h"

#include "documents/ExportFiles.h"
#include "documents/PaymentTerms.h"
#include "shell/Database.h"
#include "shell/NumberSeries.h"
#include "shell/Numbers.h"
#include "shell/RichText.h"
#include "shell/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

namespace vardolin {

namespace {

const QString vatCode = QStringLiteral("U25");

QString dateText(const QVariant& value)
{
    return value.isNull() ? QString() : formatDate(value.toDate());
}

// A file as it was before the export, to put back when the export fails.
struct FileBefore {
    QString path;
    bool existed = false;
    QByteArray bytes;
};

FileBefore keep(const QString& path)
{
    FileBefore before{path, false, {}};
    QFile file(path);
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
        before.existed = true;
        before.bytes = file.readAll();
    }
    return before;
}

void putBack(const FileBefore& before)
{
    if (!before.existed) {
        QFile::remove(before.path);
        return;
    }
    QFile file(before.path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(before.bytes);
}

// Writes the lines, after the file's own lines unless `overwrite`; a file
// that cannot be read is made anew.
bool writeLines(const QString& path, const QStringList& lines, bool overwrite, QString* errorText)
{
    QStringList all;
    if (!overwrite && QFileInfo(path).isFile()) {
        if (std::optional<QStringList> existing = readTextLines(path))
            all = *existing;
    }
    all += lines;
    QString reason;
    if (!writeTextLines(path, all, &reason)) {
        *errorText = QStringLiteral("Kan ikke skrive %1: %2").arg(path, reason);
        return false;
    }
    return true;
}

struct Invoice {
    qint64 id = 0;
    QStringList fields; // faktura.csv fields 1..29; 4 (voucher) and 23, 25 (amount) set later
    QString ordrenr;
    QString faknr;
};

} // namespace

QString accountingInvoiceHeader()
{
    return QStringLiteral("type,dato(nu),finansnr,bilagsnr,tekst,navn,tlf,Fadresse,Fpostnr,Fpostby,EAN,rekvitation,"
                          "Ladresse,LPostnr,Lpostby,Ldato,Rdato,beloebDKK,valuta,beløb,momskode,fakturanr,"
                          "fakturadato,forfaldsdato");
}

QString accountingLinesHeader()
{
    return QStringLiteral("dato(nu),kundenr,finansnr,beloeb(stk),antal,varenavn,varenr,moms,total,momskode,fakturanr");
}

AccountingExportResult runAccountingExport(Database& db, const AccountingExportRequest& request)
{
    AccountingExportResult result;
    if (const std::optional<QString> problem = exportFolderProblem(request.folder)) {
        result.errorText = *problem;
        return result;
    }
    const QString invoicePath = fileInFolder(request.folder, QString::fromLatin1(accountingInvoiceFileName));
    const QString linesPath = fileInFolder(request.folder, QString::fromLatin1(accountingLinesFileName));
    const QString today = formatDate(request.today);

    Database::LongJob longJob(db);
    Transaction transaction(db);
    const QString selection = QStringLiteral(
        "status = '3' AND (export IS NULL OR export <> '1') AND dato >= ? AND dato < ?");
    const QVariantList bounds{QDateTime(request.from, QTime(0, 0)), QDateTime(request.to.addDays(1), QTime(0, 0))};

    // The invoices, locked until their flags are written, so that two
    // workstations never export the same invoice.
    QList<Invoice> invoices;
    QHash<QString, QList<qsizetype>> invoicesOfOrder;
    {
        QSqlQuery query = db.exec(
            QStringLiteral("SELECT ID, ordrenr, custnr, webordertekst, navn, tlf, Oadresse, Opostnr, Opostby, Oean, "
                           "Orek, adresse, postnr, postby, DeliveryDate, ReturnDate, faknr, fakdate, betaling "
                           "FROM mainordre WHERE %1 ORDER BY ID FOR UPDATE")
                .arg(selection),
            bounds);
        while (query.next()) {
            Invoice invoice;
            invoice.id = query.value(0).toLongLong();
            invoice.ordrenr = query.value(1).toString();
            invoice.faknr = query.value(16).toString();
            const QVariant invoiceDate = query.value(17);
            const std::optional<QDate> due =
                invoiceDate.isNull() ? std::nullopt : dueDateOfTerm(query.value(18).toString(), invoiceDate.toDate());
            auto text = [&query](int column) { return query.value(column).toString(); };
            invoice.fields = QStringList{
                QStringLiteral("Finansbilag"), today, text(2), QString(), storedPlainText(text(3)), text(4), text(5), text(6),
                QString(), text(7), text(8), QString(), text(9), text(10), QString(), text(11), text(12),
                QString(), text(13), QString(), dateText(query.value(14)), dateText(query.value(15)), QString(),
                QStringLiteral("DKK"), QString(), vatCode, invoice.faknr, dateText(invoiceDate),
                due ? formatDate(*due) : QString()};
            invoicesOfOrder[invoice.ordrenr].append(invoices.size());
            invoices.append(std::move(invoice));
        }
    }

    // Their priced lines, every text line and group heading left out.
    QList<double> amounts(invoices.size(), 0.0);
    QList<QStringList> lineFields(invoices.size());
    {
        QSqlQuery query = db.exec(
            QStringLiteral("SELECT ordrenr, custnr, finansnr, Price1, antal, vnavn, vnr, moms FROM ordre "
                           "WHERE ordrenr IN (SELECT ordrenr FROM mainordre WHERE %1) "
                           "AND (varetype IS NULL OR TRIM(varetype) NOT IN ('10', '30', '31')) "
                           "ORDER BY ordrenr, linienr, ID")
                .arg(selection),
            bounds);
        while (query.next()) {
            const auto owners = invoicesOfOrder.constFind(query.value(0).toString());
            if (owners == invoicesOfOrder.constEnd())
                continue;
            const QString quantityText = query.value(4).toString();
            std::optional<double> quantity = parseAmount(quantityText);
            std::optional<double> price = parseAmount(query.value(3).toString());
            if (!quantity || !price) {
                quantity = 0;
                price = 0;
            }
            const double total = *quantity * *price;
            for (qsizetype index : *owners) {
                amounts[index] += total;
                lineFields[index].append(plainCsvLine({today, query.value(1).toString(), query.value(2).toString(),
                                                       pointDecimals(*price), quantityText,
                                                       query.value(5).toString(), query.value(6).toString(),
                                                       query.value(7).toString(), pointDecimals(total), vatCode,
                                                       invoices[index].faknr}));
            }
        }
    }

    QStringList invoiceLines{accountingInvoiceHeader()};
    QStringList orderLines{accountingLinesHeader()};
    if (!invoices.isEmpty()) {
        // One block of voucher numbers: the first take locks the settings
        // row until the commit, the rest of the block follows it.
        result.firstVoucher = takeNumber(db, SetupSeries::VoucherNumber);
        if (invoices.size() > 1)
            db.exec(QStringLiteral("UPDATE setup SET bilagsnr = bilagsnr + ?"), {invoices.size() - 1});
    }
    for (qsizetype i = 0; i < invoices.size(); ++i) {
        QStringList fields = invoices[i].fields;
        fields[3] = QString::number(result.firstVoucher + i);
        fields[22] = pointDecimals(amounts[i]);
        fields[24] = fields[22];
        invoiceLines.append(plainCsvLine(fields));
        orderLines += lineFields[i];
        result.lines += static_cast<int>(lineFields[i].size());
    }

    const FileBefore invoiceBefore = keep(invoicePath);
    QString errorText;
    if (!writeLines(invoicePath, invoiceLines, request.overwrite, &errorText)) {
        result.errorText = errorText;
        result.firstVoucher = 0;
        result.lines = 0;
        return result;
    }
    if (!writeLines(linesPath, orderLines, request.overwrite, &errorText)) {
        putBack(invoiceBefore);
        result.errorText = errorText;
        result.firstVoucher = 0;
        result.lines = 0;
        return result;
    }

    constexpr qsizetype chunk = 1000;
    for (qsizetype start = 0; start < invoices.size(); start += chunk) {
        const qsizetype end = std::min(start + chunk, invoices.size());
        QVariantList ids;
        QStringList marks;
        for (qsizetype i = start; i < end; ++i) {
            ids.append(invoices[i].id);
            marks.append(QStringLiteral("?"));
        }
        db.exec(QStringLiteral("UPDATE mainordre SET export = '1' WHERE ID IN (%1)").arg(marks.join(QLatin1Char(','))),
                ids);
    }
    transaction.commit();
    result.written = true;
    result.invoices = static_cast<int>(invoices.size());
    return result;
}

QStringList exportLayoutDateFormats()
{
    return {QStringLiteral("dd-mm-yyyy"), QStringLiteral("yyyy-mm-dd"), QStringLiteral("dd/mm/yyyy"),
            QStringLiteral("yyyy/mm/dd")};
}

QStringList exportLayoutSeparators()
{
    return {QString(), QStringLiteral(","), QStringLiteral(";")};
}

ExportLayout readExportLayout(Database& db)
{
    ExportLayout layout;
    QStringList columns;
    for (int k = 1; k <= 18; ++k)
        columns.append(QStringLiteral("kol%1").arg(k));
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT sep, datof, %1 FROM eksportlayout ORDER BY ID LIMIT 1").arg(columns.join(QStringLiteral(", "))));
    if (query.next()) {
        layout.separator = query.value(0).toString();
        layout.dateFormat = query.value(1).toString();
        for (int k = 0; k < 18; ++k)
            layout.columns.append(query.value(2 + k).toString());
    }
    return layout;
}

void saveExportLayout(Database& db, const QString& separator, const QString& dateFormat)
{
    Transaction transaction(db);
    const QVariant id = db.scalar(QStringLiteral("SELECT ID FROM eksportlayout ORDER BY ID LIMIT 1 FOR UPDATE"));
    if (id.isNull())
        db.exec(QStringLiteral("INSERT INTO eksportlayout (sep, datof) VALUES (?, ?)"), {separator, dateFormat});
    else
        db.exec(QStringLiteral("UPDATE eksportlayout SET sep = ?, datof = ? WHERE ID = ?"),
                {separator, dateFormat, id});
    transaction.commit();
}

QString exportLayoutTestLine(const ExportLayout& layout)
{
    const QChar separator = layout.separator.isEmpty() ? QLatin1Char(',') : layout.separator.at(0);
    return plainCsvLine(layout.columns, separator);
}

bool appendExportLayoutTestLine(const QString& folder, const ExportLayout& layout, QString* errorText)
{
    QString reason;
    if (const std::optional<QString> problem = exportFolderProblem(folder)) {
        reason = *problem;
    } else if (writeLines(fileInFolder(folder, QString::fromLatin1(accountingInvoiceFileName)),
                          {exportLayoutTestLine(layout)}, false, &reason)) {
        return true;
    }
    if (errorText)
        *errorText = reason;
    return false;
}

} // namespace vardolin
