#include "documents/AccountingExport.h"

#include "documents/ExportFiles.h"
#include "documents/PaymentTerms.h"
#include "shell/Database.h"
#include "shell/NumberSeries.h"
#include "shell/Numbers.h"
#include "ordermodel/OrderColumns.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/OrderTotal.h"
#include "ordermodel/SavedOrder.h"
#include "shell/RichText.h"
#include "shell/TextFile.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

const QString vatCode = QStringLiteral("U25");
// The VAT rate, in percent, the code stands for.
constexpr int vatCodeRate = 25;

StagedFile::Mode fileMode(bool overwrite)
{
    return overwrite ? StagedFile::Mode::Replace : StagedFile::Mode::Append;
}

// The invoices and credit notes of the request's days not exported yet, by
// the day they were issued (an edit of the order moves `dato`, never
// `fakdate`); an old one without that day (NULL, or the zero date an older
// server let through) by the day it was made. Their
// priced lines, every text line and group heading left out. Locked until
// their flags are written, so that two workstations never export the same
// invoice.
QList<SavedOrder> documentsToExport(Database& db, const AccountingExportRequest& request,
                                    const IssuedDocumentRows& rows)
{
    return readIssuedDocuments(
        db, {.where = QStringLiteral("status IN (%1) AND (export IS NULL OR export <> '1') AND (fakdate >= ? AND "
                                     "fakdate < ? OR (fakdate IS NULL OR fakdate = '0000-00-00') AND dato >= ? "
                                     "AND dato < ?)")
                          .arg(statusListSql({OrderStatus::Invoiced, OrderStatus::CreditNoteNumbered})),
             .values = {request.from, request.to.addDays(1), QDateTime(request.from, QTime(0, 0)),
                        QDateTime(request.to.addDays(1), QTime(0, 0))},
             .lock = true,
             .lines = LineSelection::Bookkeeping},
        rows);
}

// One block of voucher numbers, the first of it returned (0 for none): the
// first take locks the settings row until the commit, the rest of the block
// follows it.
qint64 takeVoucherBlock(Database& db, qsizetype count)
{
    if (count == 0)
        return 0;
    const qint64 first = takeNumber(db, SetupSeries::VoucherNumber);
    if (count > 1)
        db.exec(QStringLiteral("UPDATE setup SET bilagsnr = bilagsnr + ?"), {count - 1});
    return first;
}

// The VAT code of an amount that holds VAT; none where it holds none.
QString vatCodeOf(bool holdsVat)
{
    return holdsVat ? vatCode : QString();
}

// A line of a bookkeeping file, written field by field straight into the
// file's bytes (Windows-1252) at their end.
class BookkeepingLine {
public:
    explicit BookkeepingLine(QByteArray& bytes)
        : bytes_(bytes)
    {
    }
    BookkeepingLine& operator<<(QStringView field)
    {
        separate();
        appendPlainCsvField(bytes_, field);
        return *this;
    }
    // An amount as pointDecimals writes it.
    BookkeepingLine& amount(double value)
    {
        separate();
        appendTwoDecimals(bytes_, value, '.');
        return *this;
    }
    // A field filled in later: where it goes in the bytes.
    qsizetype gap()
    {
        separate();
        return bytes_.size();
    }
    void end() { appendBytes(bytes_, "\r\n"); }

private:
    void separate()
    {
        if (fields_++ > 0)
            appendBytes(bytes_, ",");
    }

    QByteArray& bytes_;
    int fields_ = 0;
};

// An issued document on its way to the books, as the export makes it of
// its head and lines while they are read: its ordre.csv lines, its
// faktura.csv line but for the voucher number and the amount, and its
// amount as it shows it.
struct Voucher {
    bool creditNote = false;
    // A credit note goes to the books under its own number.
    QString number;
    QString customerNumber;
    QString orderDiscount;
    // The faktura.csv line without its line end, the voucher number to go
    // at numberAt and the amount fields at amountAt.
    QByteArray voucherLine;
    qsizetype numberAt = 0;
    qsizetype amountAt = 0;
    // Its lines' ordre.csv lines.
    QByteArray lines;
    int lineCount = 0;
    OrderAmountsSum sum{TotalLines::All};
    OrderAmounts amounts;

    // A credit note counts against the books.
    double sign() const { return creditNote ? -1 : 1; }
    // The last field of each of its lines in both files: an invoice and a
    // credit note may have the same number, both series starting at 1.
    const QString& documentType() const
    {
        static const QString invoice = QStringLiteral("Faktura");
        static const QString credit = QStringLiteral("Kreditnota");
        return creditNote ? credit : invoice;
    }
};

// Both files' bytes, each with its header, and the count of order lines.
struct AccountingFiles {
    QByteArray invoices;
    QByteArray lines;
    int lineCount = 0;
};

// A document's head as the voucher of its faktura.csv line.
Voucher voucherOf(const SavedOrder& d, const QString& today)
{
    Voucher voucher;
    voucher.creditNote = d.status == OrderStatus::CreditNoteNumbered;
    voucher.number = voucher.creditNote ? d.creditNoteNumber : d.invoiceNumber;
    voucher.customerNumber = d.customerNumber;
    voucher.orderDiscount = d.orderDiscount;
    const std::optional<QDate> due = dueDateOfTerm(d.paymentTerm, d.invoiceDate);
    voucher.voucherLine.reserve(256);
    BookkeepingLine out(voucher.voucherLine);
    out << u"Finansbilag" << today << d.customerNumber;
    voucher.numberAt = out.gap();
    out << storedPlainText(d.webOrderText) << d.name << d.deliveryPhone << d.address << QString() << d.postCode
        << d.town << QString() << d.ean << d.reference << QString() << d.deliveryAddress << d.deliveryPostCode
        << QString() << d.deliveryTown << QString() << formatDate(d.delivery.date())
        << formatDate(d.returned.date());
    // The amount, "DKK" and the amount again.
    voucher.amountAt = out.gap();
    out << vatCode << voucher.number << formatDate(d.invoiceDate) << (due ? formatDate(*due) : QString())
        << voucher.documentType();
    voucher.voucherLine.squeeze();
    return voucher;
}

// A line's ordre.csv line, with what it counts in the total; its figures
// read once, for both its line and the voucher's sum. Nothing once the sum
// met a number it cannot read.
void appendLine(Voucher& voucher, const SavedOrderLine& line, const QString& today)
{
    const LineFigures figures =
        lineFigures(line.type, line.quantity, line.price, line.discount, line.noDiscount, line.vatRate);
    if (voucher.sum.add(figures))
        return;
    if (voucher.lines.isEmpty())
        voucher.lines.reserve(1024);
    BookkeepingLine out(voucher.lines);
    out << today << line.customerNumber << line.accountNumber;
    if (figures.price)
        out.amount(*figures.price);
    else
        out << u"0.00";
    if (voucher.creditNote && figures.quantity)
        out << formatQuantity(-*figures.quantity);
    else
        out << line.quantity;
    out << line.name << line.itemNumber << line.vatRate;
    out.amount(voucher.sign() * (figures.counts ? figures.amount.value_or(0) : 0));
    out << vatCodeOf(figures.vatRate && *figures.vatRate > 0) << voucher.number << voucher.documentType();
    out.end();
    ++voucher.lineCount;
}

// The order discount as a line of its own, so that the document's lines sum
// to its amount.
void appendDiscountLines(const Voucher& voucher, const QString& today, AccountingFiles& files)
{
    const OrderAmounts& amounts = voucher.amounts;
    if (amounts.discount == 0)
        return;
    const double sign = voucher.sign();
    // The discount in two parts where it takes from lines with VAT and
    // lines without: the part from the lines with VAT under the VAT code,
    // the rest without.
    const QString name = amounts.discountIsPercent
        ? QStringLiteral("Rabat %1%").arg(formatQuantity(amounts.discountFigure))
        : QStringLiteral("Rabat");
    const double withVat = amounts.discountOnVatLines;
    const auto discountLine = [&](double amount, bool holdsVat) {
        BookkeepingLine out(files.lines);
        out << today << voucher.customerNumber << QString();
        out.amount(amount);
        out << formatQuantity(sign) << name << QString()
            << (holdsVat ? QString::number(vatCodeRate) : QStringLiteral("0"));
        out.amount(sign * amount);
        out << vatCodeOf(holdsVat) << voucher.number << voucher.documentType();
        out.end();
        ++files.lineCount;
    };
    if (withVat != 0)
        discountLine(withVat, true);
    if (const double withoutVat = roundToOre(amounts.discount - withVat); withoutVat != 0)
        discountLine(withoutVat, false);
}

// The faktura.csv line of a voucher.
void appendVoucherLine(const Voucher& voucher, qint64 voucherNumber, AccountingFiles& files)
{
    const double amount = voucher.sign() * voucher.amounts.total;
    const QByteArrayView line(voucher.voucherLine);
    QByteArray& bytes = files.invoices;
    appendBytes(bytes, line.first(voucher.numberAt));
    appendBytes(bytes, QByteArray::number(voucherNumber));
    appendBytes(bytes, line.sliced(voucher.numberAt, voucher.amountAt - voucher.numberAt));
    appendTwoDecimals(bytes, amount, '.');
    appendBytes(bytes, ",DKK,");
    appendTwoDecimals(bytes, amount, '.');
    appendBytes(bytes, line.sliced(voucher.amountAt));
    appendBytes(bytes, "\r\n");
}

// Marks the documents exported: one statement, split only for a very large
// export so that a statement stays far below the server's packet limit.
void flagExported(Database& db, const QList<SavedOrder>& documents)
{
    constexpr qsizetype chunk = 65'535;
    for (qsizetype start = 0; start < documents.size(); start += chunk) {
        const qsizetype end = std::min(start + chunk, documents.size());
        QVariantList ids;
        for (qsizetype i = start; i < end; ++i)
            ids.append(documents[i].id);
        db.exec(QStringLiteral("UPDATE mainordre SET export = '1' WHERE ID IN (%1)").arg(placeholders(ids.size())),
                ids);
    }
}

} // namespace

QString accountingInvoiceHeader()
{
    return QStringLiteral("type,dato(nu),finansnr,bilagsnr,tekst,navn,tlf,Fadresse,Fpostnr,Fpostby,EAN,rekvitation,"
                          "Ladresse,LPostnr,Lpostby,Ldato,Rdato,beloebDKK,valuta,beløb,momskode,fakturanr,"
                          "fakturadato,forfaldsdato,dokumenttype");
}

QString accountingLinesHeader()
{
    return QStringLiteral(
        "dato(nu),kundenr,finansnr,beloeb(stk),antal,varenavn,varenr,moms,total,momskode,fakturanr,dokumenttype");
}

AccountingExportResult runAccountingExport(Database& db, const AccountingExportRequest& request)
{
    AccountingExportResult result;
    if (const std::optional<QString> problem = exportFolderProblem(request.folder)) {
        result.errorText = *problem;
        return result;
    }
    const QString today = formatDate(request.today);

    Database::LongJob longJob(db);
    // Not run again after a deadlock, unlike the short actions: the files are
    // written inside the transaction, and an appended file's lines are in
    // its place for the accounting program before the commit.
    Transaction transaction(db);
    // Each document and each line is made into what the files say of it
    // as the server sends it.
    AccountingFiles files;
    std::vector<Voucher> vouchers;
    const QList<SavedOrder> documents = documentsToExport(
        db, request,
        {.head = [&](qsizetype, const SavedOrder& head) { vouchers.push_back(voucherOf(head, today)); },
         .line = [&](const SavedOrderLine& line, const QList<qsizetype>& owners) {
             for (const qsizetype owner : owners)
                 appendLine(vouchers[size_t(owner)], line, today);
         }});

    // A document whose amount cannot be read stops the export before
    // anything is written or numbered.
    QStringList unreadable;
    qsizetype lineBytes = 0;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        Voucher& voucher = vouchers[size_t(i)];
        const auto amounts = voucher.sum.amounts(voucher.orderDiscount, QString());
        if (const OrderAmounts* read = std::get_if<OrderAmounts>(&amounts))
            voucher.amounts = *read;
        else
            unreadable.append(invoiceName(documents[i]));
        lineBytes += voucher.lines.size();
    }
    if (!unreadable.isEmpty()) {
        result.errorText = unreadableInvoicesText(unreadable);
        return result;
    }

    // Each document's lines, then its order discount.
    files.lines.reserve(lineBytes + 256 * (documents.size() + 1));
    appendExportLine(files.lines, accountingLinesHeader());
    for (const Voucher& voucher : vouchers) {
        appendBytes(files.lines, voucher.lines);
        files.lineCount += voucher.lineCount;
        appendDiscountLines(voucher, today, files);
    }
    result.firstVoucher = takeVoucherBlock(db, qsizetype(vouchers.size()));
    files.invoices.reserve(256 * (documents.size() + 1));
    appendExportLine(files.invoices, accountingInvoiceHeader());
    for (size_t i = 0; i < vouchers.size(); ++i)
        appendVoucherLine(vouchers[i], result.firstVoucher + qint64(i), files);
    result.lines = files.lineCount;

    // Both files on the disk before anything is marked: a file cut short (a
    // full disk) takes both back, and the transaction gives the numbers back.
    StagedFile invoiceFile(fileInFolder(request.folder, QString::fromLatin1(accountingInvoiceFileName)),
                           fileMode(request.overwrite));
    StagedFile linesFile(fileInFolder(request.folder, QString::fromLatin1(accountingLinesFileName)),
                         fileMode(request.overwrite));
    for (StagedFile* file : {&invoiceFile, &linesFile}) {
        if (!file->write(file == &invoiceFile ? files.invoices : files.lines)) {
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

    flagExported(db, documents);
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
    result.invoices = static_cast<int>(documents.size());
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
        layout.separator = query.value(QStringLiteral("sep")).toString();
        layout.dateFormat = query.value(QStringLiteral("datof")).toString();
        for (const QString& column : columns)
            layout.columns.append(query.value(column).toString());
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
