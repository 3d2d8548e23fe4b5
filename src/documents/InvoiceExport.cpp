#include "documents/InvoiceExport.h"

#include "documents/ExportFiles.h"
#include "documents/PaymentTerms.h"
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

double vatPart(double amount, double rate)
{
    return amount / (rate + 100) * rate;
}

// A discount text: "-10%" a percentage, anything else an amount.
struct Discount {
    bool percent = false;
    double value = 0;
};
std::optional<Discount> readDiscount(const QString& typed, bool* readable)
{
    *readable = true;
    const QString text = typed.trimmed();
    if (text.isEmpty() || text == QLatin1String("0"))
        return std::nullopt;
    Discount discount;
    QString figure = text;
    if (figure.endsWith(QLatin1Char('%'))) {
        discount.percent = true;
        figure.chop(1);
    }
    const std::optional<double> value = parseAmount(figure);
    if (!value) {
        *readable = false;
        return std::nullopt;
    }
    discount.value = *value;
    return discount;
}

struct SavedLine {
    TotalLine total;
    QString rate;
    QStringList fields; // FAKvare.csv without RecId
};

} // namespace

std::optional<double> orderVat(const QList<TotalLine>& lines, const QStringList& rates,
                               const QString& orderDiscount)
{
    double total = 0;
    double vat = 0;
    double exemptVat = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TotalLine& line = lines[i];
        if (line.price.trimmed().isEmpty())
            continue;
        const std::optional<double> amount = lineAmount(line.quantity, line.price, line.discount);
        if (!amount)
            return std::nullopt;
        total += *amount;
        const QString rateText = i < rates.size() ? rates[i].trimmed() : QString();
        if (rateText.isEmpty())
            continue;
        const std::optional<double> rate = parseAmount(rateText);
        if (!rate)
            return std::nullopt;
        if (*rate <= 0)
            continue;
        const double share = vatPart(*amount, *rate);
        vat += share;
        if (line.noDiscount.trimmed() == QLatin1String("1"))
            exemptVat += share;
    }
    bool readable = true;
    const std::optional<Discount> discount = readDiscount(orderDiscount, &readable);
    if (!readable)
        return std::nullopt;
    if (discount) {
        if (discount->percent)
            vat += discount->value / 100 * (vat - exemptVat);
        else if (total != 0)
            vat += discount->value * vat / total;
    }
    return vat;
}

InvoiceExportFiles readInvoiceExport(Database& db, const QDate& from, const QDate& to)
{
    Database::LongJob longJob(db);
    const QString range = QStringLiteral("status IN ('3', '8') AND fakdate >= ? AND fakdate < ?");
    const QVariantList bounds{from, to.addDays(1)};

    // The lines of every head in the range, by order number.
    QHash<QString, QList<SavedLine>> linesByOrder;
    {
        QSqlQuery query = db.exec(
            QStringLiteral("SELECT ordrenr, antal, Price1, moms, linienr, varetype, norabat, rt, finansnr, ID "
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
            line.total = TotalLine{type, antal, price, rt, norabat};
            line.rate = moms;
            line.fields = QStringList{ordrenr, antal, price, moms, query.value(4).toString(), type,
                                      integerText(norabat), rt, query.value(8).toString(),
                                      query.value(9).toString(), QString(), QString()};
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
    int lineNumber = 0;
    int headNumber = 0;
    while (heads.next()) {
        ++headNumber;
        const QString ordrenr = heads.value(1).toString();
        const QDate invoiceDate = heads.value(5).toDate();
        const QString payment = heads.value(11).toString();
        const QList<SavedLine>& saved = linesByOrder[ordrenr];

        QList<TotalLine> totals;
        QStringList rates;
        totals.reserve(saved.size());
        for (const SavedLine& line : saved) {
            ++lineNumber;
            totals.append(line.total);
            rates.append(line.rate);
            lineRows.append(quotedCsvLine(QStringList{QString::number(lineNumber)} + line.fields));
        }
        const QString orderDiscount = heads.value(13).toString();
        const QString total = calcOrderTotalPlain(totals, orderDiscount, QString());
        const std::optional<double> vat = orderVat(totals, rates, orderDiscount);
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
            total,
            vat ? formatTwoDecimals(*vat) : QString(),
            integerText(heads.value(12).toString()),
        }));
    }

    // Newest first: each row went in before the one read ahead of it.
    std::reverse(invoiceRows.begin(), invoiceRows.end());
    std::reverse(lineRows.begin(), lineRows.end());
    InvoiceExportFiles files;
    files.invoices = QStringList{quotedCsvLine(invoiceHeader)} + invoiceRows;
    files.lines = QStringList{quotedCsvLine(lineHeader)} + lineRows;
    files.invoiceCount = headNumber;
    files.lineCount = lineNumber;
    return files;
}

bool writeInvoiceExport(const QString& folder, const InvoiceExportFiles& files, QString* errorText)
{
    if (const std::optional<QString> problem = exportFolderProblem(folder)) {
        if (errorText)
            *errorText = *problem;
        return false;
    }
    for (const auto& [name, lines] :
         {std::pair{invoiceExportFileName, &files.invoices}, std::pair{invoiceLinesFileName, &files.lines}}) {
        const QString path = fileInFolder(folder, QString::fromLatin1(name));
        QString reason;
        if (!writeTextLines(path, *lines, &reason)) {
            if (errorText)
                *errorText = QStringLiteral("Kan ikke skrive %1: %2").arg(path, reason);
            return false;
        }
    }
    return true;
}

} // namespace vardolin
