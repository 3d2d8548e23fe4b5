/*
 * Reads a customer's earlier documents, loads one document into memory as a preview, and copies a
 * preview's lines into this workstation's work lines. listFor and preview only read; takeOver is
 * the only writer. takeOver replaces the work lines in one transaction, then the reference tally
 * in AppState. preview prepares the lines so takeOver can write them as they are: flags are
 * normalised, the change mark is reset, and reference lines carry the tallied quantities. The
 * usual order is listFor, then preview of a chosen ID, then takeOver of that preview.
 */
#include "orders/EarlierOrders.h"

#include "masterdata/CustomerCard.h"
#include "ordermodel/OrderColumns.h"
#include "ordermodel/QuantityEntry.h"
#include "orders/OrderList.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"
#include "shell/RichText.h"
#include "shell/Texts.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace vardolin {

namespace {

constexpr int noCustomerText = 3400;
constexpr int earlierOrdersText = 3401;

// Work lines are written this many to a statement.
constexpr int linesPerInsert = 100;

// A stored flag read as a whole number, as the work lines keep it ("1",
// "0"; what is no number counts as 0).
QString wholeNumberText(const QString& text)
{
    // Example: " 1 " gives "1". Text that toInt can't read gives "0".
    return QString::number(text.trimmed().toInt());
}

double quantityOf(const QString& text)
{
    // A quantity that can't be read adds 0 to the tally.
    return parseAmount(text).value_or(0);
}

// A previewed line as the work line it becomes.
ColumnValues takenOverLine(const QString& workstation, const WorkLine& line)
{
    ColumnValues row;
    row.text("pcnr", workstation);
    row.text("ordrenr", line.orderNumber);
    row.text("vnr", line.itemNumber);
    row.text("vnavn", line.text);
    row.text("antal", line.quantity);
    row.set("dato", dateTimeOrNull(line.date));
    // status holds the stored text of the line's quantity entry, and is empty when the line has
    // none.
    row.text("status", line.quantityEntry ? QString(storedText(*line.quantityEntry)) : QString());
    const char* const prices[] = {"price1", "price2", "price3", "price4", "price5"};
    for (int i = 0; i < 5; ++i)
        row.text(prices[i], line.prices[i]);
    row.text("moms", line.vat);
    row.text("kuvert", line.covers);
    row.set("linienr", line.lineNo);
    row.text("varetype", line.type);
    row.text("norabat", line.noDiscount);
    row.text("refnr1", line.reference);
    row.text("rt", line.discount);
    row.text("gruppe", line.group);
    // chang is always written as "0" and idid as NULL, whatever the previewed line held.
    row.set("chang", QStringLiteral("0"));
    row.set("idid", QVariant());
    row.text("otekstshow", line.showOrderText);
    row.text("ftekstshow", line.showFollowText);
    return row;
}

} // namespace

EarlierOrdersService::EarlierOrdersService(Database& db, AppState& state, Prompter& prompter,
                                           const LanguageTexts& texts)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
{
}

std::optional<EarlierOrders> EarlierOrdersService::listFor(const QString& customerNumber)
{
    const QString number = customerNumber.trimmed();
    // A blank number gives nothing at all. The caller can tell this apart from a customer with no
    // documents, which gets an empty list.
    if (number.isEmpty()) {
        prompter_.information(state_.programTitle, texts_.textById(noCustomerText));
        return std::nullopt;
    }
    // Rows are ordered by ID, so the name put in the caption is the one on the document with the
    // highest ID.
    QSqlQuery query = db_.exec(QStringLiteral("SELECT ID, custnr, unr, navn, anledning, UsefromDate, dato, "
                                              "weborder, status, kreditnr, faknr, fakdate "
                                              "FROM mainordre WHERE custnr = ? ORDER BY ID"),
                               {number});
    EarlierOrders list;
    QString lastName;
    const QSqlRecord record = query.record();
    const int idColumn = record.indexOf(QStringLiteral("ID"));
    const int customerColumn = record.indexOf(QStringLiteral("custnr"));
    const int counterColumn = record.indexOf(QStringLiteral("unr"));
    const int nameColumn = record.indexOf(QStringLiteral("navn"));
    const int occasionColumn = record.indexOf(QStringLiteral("anledning"));
    const int useFromColumn = record.indexOf(QStringLiteral("UsefromDate"));
    const int madeColumn = record.indexOf(QStringLiteral("dato"));
    const int webColumn = record.indexOf(QStringLiteral("weborder"));
    const int statusColumn = record.indexOf(QStringLiteral("status"));
    const int creditColumn = record.indexOf(QStringLiteral("kreditnr"));
    const int invoiceColumn = record.indexOf(QStringLiteral("faknr"));
    const int invoicedColumn = record.indexOf(QStringLiteral("fakdate"));
    while (query.next()) {
        EarlierOrderRow row;
        row.id = query.value(idColumn).toLongLong();
        row.customer =
            query.value(customerColumn).toString() + QLatin1Char('-') + query.value(counterColumn).toString();
        row.name = query.value(nameColumn).toString();
        row.occasion = query.value(occasionColumn).toString();
        row.useFrom = query.value(useFromColumn).toDate();
        row.made = query.value(madeColumn).toDate();
        row.status = documentStatusText(texts_, query.value(statusColumn).toString(), query.value(webColumn).toString(),
                                        query.value(creditColumn).toString(), ListFiller::OrderList);
        row.invoice = query.value(invoiceColumn).toString();
        const QDate invoiced = query.value(invoicedColumn).toDate();
        // The date is added only when fakdate is not NULL. The result is the invoice number, " -
        // ", then the formatted date.
        if (!query.value(invoicedColumn).isNull())
            row.invoice += QStringLiteral(" - ") + formatDate(invoiced);
        lastName = row.name;
        list.rows.append(row);
    }
    // With no documents lastName stays empty, so the caption is the text followed by a lone space.
    list.caption = texts_.textById(earlierOrdersText) + QLatin1Char(' ') + lastName;
    return list;
}

std::optional<OrderPreview> EarlierOrdersService::preview(qint64 id)
{
    QSqlQuery head = db_.exec(QStringLiteral("SELECT ordrenr, medarb, handellast, webordertekst, anledning, att, "
                                             "custnr, navn, levering, Price1, UsefromDate, rt, CoverNo, betaling "
                                             "FROM mainordre WHERE ID = ?"),
                              {id});
    // An ID that matches no head gives nothing, not an empty preview.
    if (!head.next())
        return std::nullopt;

    OrderPreview preview;
    preview.id = id;
    preview.orderNumber = head.value(QStringLiteral("ordrenr")).toString();
    preview.history = QStringLiteral("Oprettet af: ") + head.value(QStringLiteral("medarb")).toString()
                      + QStringLiteral(" - Rettet sidst af: ") + head.value(QStringLiteral("handellast")).toString();
    const QString orderText = storedPlainText(head.value(QStringLiteral("webordertekst")).toString());
    if (!orderText.trimmed().isEmpty())
        preview.orderText = orderText;
    preview.occasion = head.value(QStringLiteral("anledning")).toString();
    preview.contact = head.value(QStringLiteral("att")).toString();
    preview.customerNumber = head.value(QStringLiteral("custnr")).toString();
    preview.customerName = head.value(QStringLiteral("navn")).toString();
    // Any levering value other than exactly "0" counts as delivering, including an empty one.
    preview.delivers = head.value(QStringLiteral("levering")).toString() != QLatin1String("0");
    preview.priceList = head.value(QStringLiteral("Price1")).toString();
    preview.useDate = formatDate(head.value(QStringLiteral("UsefromDate")).toDate());
    preview.discount = head.value(QStringLiteral("rt")).toString();
    preview.covers = head.value(QStringLiteral("CoverNo")).toString();
    preview.paymentTerm = paymentTermIndex(head.value(QStringLiteral("betaling")).toString());

    // Lines are ordered by linienr, with ID breaking ties; the preview and takeOver keep that
    // order.
    QSqlQuery lines = db_.exec(QStringLiteral("SELECT %1 FROM ordre WHERE ordrenr = ? ORDER BY linienr, ID")
                                   .arg(columnList(previewLineColumns)),
                               {preview.orderNumber});
    // The saved line's ID keys the line while it is only previewed.
    for (WorkLine line : readWorkLines(lines)) {
        line.noDiscount = wholeNumberText(line.noDiscount);
        line.change = QStringLiteral("0");
        line.orderNumber = preview.orderNumber;

        if (!line.reference.trimmed().isEmpty()) {
            // Lines with the same reference add up in one tally entry: two lines with 3 and 2 give
            // 5. A reference not seen before adds a new entry.
            if (AppState::ReferenceTally* row = tallyRow(preview.tally, line.reference))
                row->quantity += quantityOf(line.quantity);
            else
                preview.tally.append({line.reference, quantityOf(line.quantity)});
        }
        if (preview.delivers && isLineType(line.type, LineType::Driving))
            preview.drivingCharge = line.prices[0];
        preview.lines.append(line);
    }

    // The line list is built while the lines still have their own quantities. The reference sums
    // replace quantities only afterwards, in preview.lines, and not in the rows already built.
    const LineList list = buildLineList(preview.lines, preview.tally);
    preview.rows = list.rows;
    // The reference items' lines take the tallied quantities they show.
    QHash<qint64, QString> sums;
    for (const ReferenceSum& sum : list.referenceSums)
        sums.insert(sum.lineId, sum.quantity);
    for (WorkLine& line : preview.lines) {
        // Lines are matched to sums by their saved ID; a line with no sum keeps its own quantity.
        const auto sum = sums.constFind(line.id);
        if (sum != sums.cend())
            line.quantity = *sum;
    }
    return preview;
}

void EarlierOrdersService::takeOver(const OrderPreview& preview)
{
    const QString& workstation = state_.workstationId;
    // Deleting and inserting share one transaction. The tally is assigned only after it returns,
    // so a thrown DbError leaves the tally untouched.
    runTransaction(db_, [&] {
        deleteWorkLines(db_, state_);
        // Example: 230 lines are written by three statements of 100, 100 and 30 rows.
        for (qsizetype start = 0; start < preview.lines.size(); start += linesPerInsert) {
            const qsizetype count = std::min<qsizetype>(linesPerInsert, preview.lines.size() - start);
            QStringList columns;
            QStringList rows;
            QVariantList values;
            for (qsizetype i = start; i < start + count; ++i) {
                const ColumnValues row = takenOverLine(workstation, preview.lines.at(i));
                // The last line's column list names the columns for the whole statement. This
                // relies on takenOverLine naming the same columns in the same order for every
                // line.
                columns = row.columns;
                // Each line gets its own group of placeholders, and its values follow in the same
                // order in one flat list per statement.
                rows << QStringLiteral("(%1)").arg(placeholders(row.columns.size()));
                values << row.values;
            }
            db_.exec(QStringLiteral("INSERT INTO gemvare (%1) VALUES %2")
                         .arg(columns.join(QStringLiteral(", ")), rows.join(QStringLiteral(", "))),
                     values);
        }
    });
    state_.referenceTally = preview.tally;
}

} // namespace vardolin
