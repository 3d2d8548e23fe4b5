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

// An issued document on its way to the books, with its amount as it shows
// it.
struct Voucher {
    const SavedOrder* document = nullptr;
    OrderAmounts amounts;

    bool creditNote() const { return document->status == OrderStatus::CreditNoteNumbered; }
    // A credit note goes to the books under its own number.
    const QString& number() const
    {
        return creditNote() ? document->creditNoteNumber : document->invoiceNumber;
    }
    // A credit note counts against the books.
    double sign() const { return creditNote() ? -1 : 1; }
    // The last field of each of its lines in both files: an invoice and a
    // credit note may have the same number, both series starting at 1.
    QString documentType() const
    {
        return creditNote() ? QStringLiteral("Kreditnota") : QStringLiteral("Faktura");
    }
};

// The invoices and credit notes of the request's days not exported yet, by
// the day they were issued (an edit of the order moves `dato`, never
// `fakdate`); an old one without that day (NULL, or the zero date an older
// server let through) by the day it was made. Their
// priced lines, every text line and group heading left out. Locked until
// their flags are written, so that two workstations never export the same
// invoice.
QList<SavedOrder> documentsToExport(Database& db, const AccountingExportRequest& request)
{
    return readIssuedDocuments(
        db, {.where = QStringLiteral("status IN (%1) AND (export IS NULL OR export <> '1') AND (fakdate >= ? AND "
                                     "fakdate < ? OR (fakdate IS NULL OR fakdate = '0000-00-00') AND dato >= ? "
                                     "AND dato < ?)")
                          .arg(statusListSql({OrderStatus::Invoiced, OrderStatus::CreditNoteNumbered})),
             .values = {request.from, request.to.addDays(1), QDateTime(request.from, QTime(0, 0)),
                        QDateTime(request.to.addDays(1), QTime(0, 0))},
             .lock = true,
             .lines = LineSelection::Bookkeeping});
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

// A line of a bookkeeping file, made field by field in one buffer that
// serves every line, and put at the end of the file's bytes.
class BookkeepingLine {
public:
    BookkeepingLine& operator<<(QStringView field)
    {
        separate();
        appendPlainCsvField(text_, field);
        return *this;
    }
    // An amount as pointDecimals writes it.
    BookkeepingLine& amount(double value)
    {
        separate();
        appendTwoDecimals(text_, value, QLatin1Char('.'));
        return *this;
    }
    void endInto(QByteArray& file)
    {
        appendExportLine(file, text_);
        text_.resize(0);
        fields_ = 0;
    }

private:
    void separate()
    {
        if (fields_++ > 0)
            text_ += QLatin1Char(',');
    }

    QString text_;
    int fields_ = 0;
};

// Both files' bytes, each with its header, and the count of order lines.
struct AccountingFiles {
    QByteArray invoices;
    QByteArray lines;
    int lineCount = 0;
    BookkeepingLine line;

    void endLine()
    {
        line.endInto(lines);
        ++lineCount;
    }
};

// The ordre.csv lines of a document's lines, each with what it counts in
// the total; the figures of each line read once, for both its line and
// `sum`. False when the total cannot read a number of one of them.
bool appendLines(const Voucher& voucher, const QString& today, OrderAmountsSum& sum, AccountingFiles& files)
{
    const double sign = voucher.sign();
    const QString& number = voucher.number();
    const QString type = voucher.documentType();
    for (const SavedOrderLine& line : voucher.document->lines) {
        const LineFigures figures =
            lineFigures(line.type, line.quantity, line.price, line.discount, line.noDiscount, line.vatRate);
        if (sum.add(figures))
            return false;
        BookkeepingLine& out = files.line;
        out << today << line.customerNumber << line.accountNumber;
        if (figures.price)
            out.amount(*figures.price);
        else
            out << u"0.00";
        if (voucher.creditNote() && figures.quantity)
            out << formatQuantity(-*figures.quantity);
        else
            out << line.quantity;
        out << line.name << line.itemNumber << line.vatRate;
        out.amount(sign * (figures.counts ? figures.amount.value_or(0) : 0));
        out << vatCodeOf(figures.vatRate && *figures.vatRate > 0) << number << type;
        files.endLine();
    }
    return true;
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
        BookkeepingLine& out = files.line;
        out << today << voucher.document->customerNumber << QString();
        out.amount(amount);
        out << formatQuantity(sign) << name << QString()
            << (holdsVat ? QString::number(vatCodeRate) : QStringLiteral("0"));
        out.amount(sign * amount);
        out << vatCodeOf(holdsVat) << voucher.number() << voucher.documentType();
        files.endLine();
    };
    if (withVat != 0)
        discountLine(withVat, true);
    if (const double withoutVat = roundToOre(amounts.discount - withVat); withoutVat != 0)
        discountLine(withoutVat, false);
}

// Each document's amount as the document shows it, into *vouchers, and its
// ordre.csv lines: its lines, and the order discount as a line of its own,
// so that they sum to the document's amount (a credit note's lines count
// against it). The names of those whose amount cannot be read.
QStringList readVouchers(const QList<SavedOrder>& documents, const QString& today, QList<Voucher>* vouchers,
                         AccountingFiles& files)
{
    QStringList unreadable;
    for (const SavedOrder& document : documents) {
        Voucher voucher{&document, {}};
        const qsizetype linesBefore = files.lines.size();
        const int countBefore = files.lineCount;
        OrderAmountsSum sum(TotalLines::All);
        const bool readable = appendLines(voucher, today, sum, files);
        const auto amounts = sum.amounts(document.orderDiscount, QString());
        if (!readable || !std::holds_alternative<OrderAmounts>(amounts)) {
            files.lines.truncate(linesBefore);
            files.lineCount = countBefore;
            unreadable.append(invoiceName(document));
            continue;
        }
        voucher.amounts = std::get<OrderAmounts>(amounts);
        appendDiscountLines(voucher, today, files);
        vouchers->append(voucher);
    }
    return unreadable;
}

// The faktura.csv line of a document.
void appendVoucherLine(const Voucher& voucher, qint64 voucherNumber, const QString& today, AccountingFiles& files)
{
    const SavedOrder& d = *voucher.document;
    const double amount = voucher.sign() * voucher.amounts.total;
    const std::optional<QDate> due = dueDateOfTerm(d.paymentTerm, d.invoiceDate);
    BookkeepingLine& out = files.line;
    out << u"Finansbilag" << today << d.customerNumber << QString::number(voucherNumber)
        << storedPlainText(d.webOrderText) << d.name << d.deliveryPhone << d.address << QString() << d.postCode
        << d.town << QString() << d.ean << d.reference << QString() << d.deliveryAddress << d.deliveryPostCode
        << QString() << d.deliveryTown << QString() << formatDate(d.delivery.date())
        << formatDate(d.returned.date());
    out.amount(amount);
    out << u"DKK";
    out.amount(amount);
    out << vatCode << voucher.number() << formatDate(d.invoiceDate) << (due ? formatDate(*due) : QString())
        << voucher.documentType();
    out.endInto(files.invoices);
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
    const QList<SavedOrder> documents = documentsToExport(db, request);

    // The files' bytes are made in memory. A document whose amount cannot be
    // read stops the export before anything is written or numbered.
    AccountingFiles files;
    // Room for lines of a usual length, so that the files seldom grow.
    qsizetype lines = 1;
    for (const SavedOrder& document : documents)
        lines += document.lines.size() + 2;
    files.invoices.reserve(256 * (documents.size() + 1));
    files.lines.reserve(128 * lines);
    appendExportLine(files.invoices, accountingInvoiceHeader());
    appendExportLine(files.lines, accountingLinesHeader());
    QList<Voucher> vouchers;
    vouchers.reserve(documents.size());
    if (const QStringList unreadable = readVouchers(documents, today, &vouchers, files); !unreadable.isEmpty()) {
        result.errorText = unreadableInvoicesText(unreadable);
        return result;
    }

    result.firstVoucher = takeVoucherBlock(db, vouchers.size());
    for (qsizetype i = 0; i < vouchers.size(); ++i)
        appendVoucherLine(vouchers[i], result.firstVoucher + i, today, files);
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
