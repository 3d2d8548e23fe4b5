#include "documents/AccountingExport.h"

#include "documents/ExportFiles.h"
#include "documents/PaymentTerms.h"
#include "shell/Database.h"
#include "shell/NumberSeries.h"
#include "shell/Numbers.h"
#include "ordermodel/OrderTotal.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/LineType.h"
#include "shell/RichText.h"
#include "shell/TextFile.h"

#include <QHash>
#include <QSqlQuery>

namespace vardolin {

namespace {

const QString vatCode = QStringLiteral("U25");
// The VAT rate, in percent, the code stands for.
constexpr int vatCodeRate = 25;

QString dateText(const QVariant& value)
{
    return value.isNull() ? QString() : formatDate(value.toDate());
}

// The text of the order as one field: a line break in it would split the
// voucher line, so each becomes a space.
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

StagedFile::Mode fileMode(bool overwrite)
{
    return overwrite ? StagedFile::Mode::Replace : StagedFile::Mode::Append;
}

struct SavedLine {
    TotalLine total;
    QString customerNumber;
    QString accountNumber; // finansnr
    QString name;
    QString itemNumber;
};

struct Invoice {
    qint64 id = 0;
    QStringList fields; // faktura.csv fields 1..29; 4 (voucher) and 23, 25 (amount) set later
    QString ordrenr;
    QString faknr;       // a credit note's own number
    bool creditNote = false;
    QString customerNumber;
    QString orderDiscount;
    QList<SavedLine> lines;
    std::optional<OrderAmounts> amounts;
};

// The VAT code of an amount that holds VAT; none where it holds none.
QString vatCodeOf(bool holdsVat)
{
    return holdsVat ? vatCode : QString();
}

// The ordre.csv lines of an invoice: its lines, each with what it counts in
// the total, and the order discount as a line of its own, so that they sum
// to the invoice's amount. A credit note's lines count against it.
QStringList accountingLines(const Invoice& invoice, const QString& today)
{
    const double sign = invoice.creditNote ? -1 : 1;
    QStringList lines;
    for (const SavedLine& line : invoice.lines) {
        const std::optional<double> price = parseAmount(line.total.price);
        const std::optional<double> quantity = parseAmount(line.total.quantity);
        const double counted = countedLineAmount(line.total).value_or(0);
        const std::optional<double> rate = parseAmount(line.total.vatRate);
        lines.append(plainCsvLine(
            {today, line.customerNumber, line.accountNumber, price ? pointDecimals(*price) : QStringLiteral("0.00"),
             invoice.creditNote && quantity ? formatQuantity(-*quantity) : line.total.quantity, line.name,
             line.itemNumber, line.total.vatRate, pointDecimals(sign * counted), vatCodeOf(rate && *rate > 0),
             invoice.faknr}));
    }
    const OrderAmounts& amounts = *invoice.amounts;
    if (amounts.discount == 0)
        return lines;
    // The discount in two parts where it takes from lines with VAT and
    // lines without: the part from the lines with VAT under the VAT code,
    // the rest without.
    const QString name = amounts.discountIsPercent
        ? QStringLiteral("Rabat %1%").arg(formatQuantity(amounts.discountFigure))
        : QStringLiteral("Rabat");
    const double withVat = amounts.discountOnVatLines;
    const auto discountLine = [&](double amount, bool holdsVat) {
        lines.append(plainCsvLine({today, invoice.customerNumber, QString(), pointDecimals(amount),
                                   formatQuantity(sign), name, QString(),
                                   holdsVat ? QString::number(vatCodeRate) : QStringLiteral("0"),
                                   pointDecimals(sign * amount), vatCodeOf(holdsVat), invoice.faknr}));
    };
    if (withVat != 0)
        discountLine(withVat, true);
    if (const double withoutVat = roundToOre(amounts.discount - withVat); withoutVat != 0)
        discountLine(withoutVat, false);
    return lines;
}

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
    // Not run again after a deadlock, unlike the short actions: the files are
    // written inside the transaction, and an appended file's lines are in
    // its place for the accounting program before the commit.
    Transaction transaction(db);
    // Invoices and credit notes by the day they were issued (an edit of the
    // order moves `dato`, never `fakdate`); an old one without that day by
    // the day it was made.
    const QString selection =
        QStringLiteral("status IN (%1) AND (export IS NULL OR export <> '1') AND (fakdate >= ? AND fakdate < ? "
                       "OR fakdate IS NULL AND dato >= ? AND dato < ?)")
            .arg(statusListSql({OrderStatus::Invoiced, OrderStatus::CreditNoteNumbered}));
    const QVariantList bounds{request.from, request.to.addDays(1), QDateTime(request.from, QTime(0, 0)),
                              QDateTime(request.to.addDays(1), QTime(0, 0))};

    // The invoices, locked until their flags are written, so that two
    // workstations never export the same invoice.
    QList<Invoice> invoices;
    QHash<QString, QList<qsizetype>> invoicesOfOrder;
    {
        QSqlQuery query = db.exec(
            QStringLiteral("SELECT ID, ordrenr, custnr, webordertekst, navn, tlf, Oadresse, Opostnr, Opostby, Oean, "
                           "Orek, adresse, postnr, postby, DeliveryDate, ReturnDate, faknr, fakdate, betaling, rt, "
                           "status, kreditnr FROM mainordre WHERE %1 ORDER BY ID FOR UPDATE")
                .arg(selection),
            bounds);
        while (query.next()) {
            Invoice invoice;
            invoice.id = query.value(0).toLongLong();
            invoice.ordrenr = query.value(1).toString();
            invoice.creditNote = orderStatusOf(query.value(20).toString()) == OrderStatus::CreditNoteNumbered;
            // A credit note goes to the books under its own number.
            invoice.faknr = (invoice.creditNote ? query.value(21) : query.value(16)).toString();
            invoice.customerNumber = query.value(2).toString();
            invoice.orderDiscount = query.value(19).toString();
            const QVariant invoiceDate = query.value(17);
            const std::optional<QDate> due =
                invoiceDate.isNull() ? std::nullopt : dueDateOfTerm(query.value(18).toString(), invoiceDate.toDate());
            auto text = [&query](int column) { return query.value(column).toString(); };
            invoice.fields = QStringList{
                QStringLiteral("Finansbilag"), today, text(2), QString(), oneLine(storedPlainText(text(3))), text(4),
                text(5), text(6),
                QString(), text(7), text(8), QString(), text(9), text(10), QString(), text(11), text(12),
                QString(), text(13), QString(), dateText(query.value(14)), dateText(query.value(15)), QString(),
                QStringLiteral("DKK"), QString(), vatCode, invoice.faknr, dateText(invoiceDate),
                due ? formatDate(*due) : QString()};
            invoicesOfOrder[invoice.ordrenr].append(invoices.size());
            invoices.append(std::move(invoice));
        }
    }

    // Their priced lines, every text line and group heading left out.
    {
        QSqlQuery query = db.exec(
            QStringLiteral("SELECT ordrenr, custnr, finansnr, Price1, antal, vnavn, vnr, moms, rt, norabat, varetype "
                           "FROM ordre WHERE ordrenr IN (SELECT ordrenr FROM mainordre WHERE %1) "
                           "AND (varetype IS NULL OR TRIM(varetype) NOT IN (%2)) "
                           "ORDER BY ordrenr, linienr, ID")
                .arg(selection,
                     lineTypeListSql({LineType::GroupHeading, LineType::OrderText, LineType::FollowText})),
            bounds);
        while (query.next()) {
            const auto owners = invoicesOfOrder.constFind(query.value(0).toString());
            if (owners == invoicesOfOrder.constEnd())
                continue;
            SavedLine line;
            line.total = TotalLine{query.value(10).toString(), query.value(4).toString(), query.value(3).toString(),
                                   query.value(8).toString(), query.value(9).toString(), query.value(7).toString()};
            line.customerNumber = query.value(1).toString();
            line.accountNumber = query.value(2).toString();
            line.name = query.value(5).toString();
            line.itemNumber = query.value(6).toString();
            for (qsizetype index : *owners)
                invoices[index].lines.append(line);
        }
    }

    // Each invoice's amount as the invoice shows it, a credit note's
    // negative; one that cannot be read stops the export before anything is
    // written or numbered.
    QStringList unreadable;
    for (Invoice& invoice : invoices) {
        QList<TotalLine> totals;
        for (const SavedLine& line : std::as_const(invoice.lines))
            totals.append(line.total);
        invoice.amounts = orderAmounts(totals, invoice.orderDiscount, QString(), TotalLines::All);
        if (!invoice.amounts) {
            unreadable.append(invoiceName(storedText(invoice.creditNote ? OrderStatus::CreditNoteNumbered
                                                                        : OrderStatus::Invoiced),
                                          invoice.creditNote ? QString() : invoice.faknr,
                                          invoice.creditNote ? invoice.faknr : QString(), invoice.ordrenr));
            continue;
        }
    }
    if (!unreadable.isEmpty()) {
        result.errorText = unreadableInvoicesText(unreadable);
        return result;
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
        const Invoice& invoice = invoices[i];
        const double sign = invoice.creditNote ? -1 : 1;
        QStringList fields = invoice.fields;
        fields[3] = QString::number(result.firstVoucher + i);
        fields[22] = pointDecimals(sign * invoice.amounts->total);
        fields[24] = fields[22];
        invoiceLines.append(plainCsvLine(fields));
        const QStringList lines = accountingLines(invoice, today);
        orderLines += lines;
        result.lines += static_cast<int>(lines.size());
    }

    // Both files on the disk before anything is marked: a file cut short (a
    // full disk) takes both back, and the transaction gives the numbers back.
    StagedFile invoiceFile(invoicePath, fileMode(request.overwrite));
    StagedFile linesFile(linesPath, fileMode(request.overwrite));
    for (StagedFile* file : {&invoiceFile, &linesFile}) {
        const QStringList& lines = file == &invoiceFile ? invoiceLines : orderLines;
        if (!file->write(exportFileBytes(lines))) {
            invoiceFile.cancel();
            linesFile.cancel();
            result.errorText = QStringLiteral("Kan ikke skrive %1: %2\nIntet er eksporteret, og ingen faktura er "
                                              "markeret som eksporteret.")
                                   .arg(file->path(), file->errorText());
            result.firstVoucher = 0;
            result.lines = 0;
            return result;
        }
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
    // Handed over once the database holds the marks: an appended file
    // already holds its lines, a file made anew replaces the old one now.
    for (StagedFile* file : {&invoiceFile, &linesFile}) {
        if (!file->commit()) {
            result.errorText = QStringLiteral("Kan ikke skrive %1: %2").arg(file->path(), file->errorText());
            return result;
        }
    }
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
    runTransaction(db, [&] {
        const QVariant id = db.scalar(QStringLiteral("SELECT ID FROM eksportlayout ORDER BY ID LIMIT 1 FOR UPDATE"));
        if (id.isNull())
            db.exec(QStringLiteral("INSERT INTO eksportlayout (sep, datof) VALUES (?, ?)"), {separator, dateFormat});
        else
            db.exec(QStringLiteral("UPDATE eksportlayout SET sep = ?, datof = ? WHERE ID = ?"),
                    {separator, dateFormat, id});
    });
}

QString exportLayoutTestLine(const ExportLayout& layout)
{
    const QChar separator = layout.separator.isEmpty() ? QLatin1Char(',') : layout.separator.at(0);
    return plainCsvLine(layout.columns, separator);
}

bool appendExportLayoutTestLine(const QString& folder, const ExportLayout& layout, QString* errorText)
{
    QString reason;
    const QString path = fileInFolder(folder, QString::fromLatin1(accountingInvoiceFileName));
    if (const std::optional<QString> problem = exportFolderProblem(folder)) {
        reason = *problem;
    } else if (writeExportLines(path, {exportLayoutTestLine(layout)}, &reason, StagedFile::Mode::Append)) {
        return true;
    } else {
        reason = QStringLiteral("Kan ikke skrive %1: %2").arg(path, reason);
    }
    if (errorText)
        *errorText = reason;
    return false;
}

} // namespace vardolin
