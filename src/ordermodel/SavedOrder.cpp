/*
 * Reads saved orders from the database: one SELECT joins an order head to its customer, and
 * another statement reads its lines. RowReader turns a list of column names into field
 * assignments, using a table of readers keyed by column name for each row type, so each row is
 * read by position without name lookups. Issued documents are read in two streamed passes: the
 * heads first, recording which heads share an order number, then the lines sorted by order number,
 * each handed to every head of its order.
 */
#include "ordermodel/SavedOrder.h"

#include "ordermodel/LineType.h"
#include "ordermodel/OrderColumns.h"
#include "shell/Database.h"
#include "shell/ResultRows.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace vardolin {

namespace {

// How a column's value goes into a field of a row: a text column straight
// into its text (NULL as the empty text), any other by its own reading.
template <typename Row>
struct ColumnReader {
    // When set, the column is copied with ResultRows::text. Otherwise `read` converts it. Each
    // entry in the tables below sets exactly one of the two.
    QString Row::*text = nullptr;
    void (*read)(Row&, const ResultRows&, int column) = nullptr;
};

template <typename Row>
using ColumnReaders = QHash<QString, ColumnReader<Row>>;

// Reads the columns of a set, from the SELECT built from it, into a row by
// their names; a column the row has no field for (a line's order number) is
// left out. `offset` is where the set starts in the SELECT.
template <typename Row>
class RowReader {
public:
    // Resolves names once: each step pairs a SELECT position (offset plus index in the set) with
    // its reader. For example, the customer set is built with offset documentHeadColumns.size(),
    // so its "navn" is read from the column just after the head's last one.
    RowReader(ColumnSet set, const ColumnReaders<Row>& readers, int offset = 0)
    {
        // A name with no entry in `readers` yields no step, so that column is never read. Steps
        // keep the set's order.
        for (std::size_t i = 0; i < set.size(); ++i) {
            const auto reader = readers.constFind(QLatin1String(set[i]));
            if (reader != readers.constEnd())
                steps.append({offset + int(i), *reader});
        }
    }

    // Only the fields with a step are assigned; every other field keeps whatever `row` held
    // before.
    void read(const ResultRows& rows, Row& row) const
    {
        for (const auto& [index, reader] : steps) {
            if (reader.text)
                row.*reader.text = rows.text(index);
            else
                reader.read(row, rows, index);
        }
    }

private:
    QList<std::pair<int, ColumnReader<Row>>> steps;
};

// Head columns by name. The table is built on the first call and shared afterwards. Names such as
// "navn", "adresse" and "rt" mean other fields in the customer and line tables, which is why each
// row type has its own table. An unrecognised status text leaves `status` empty, a NULL "unr"
// leaves the series number empty, and only a "levering" text exactly "0", untrimmed, clears
// `delivers`.
const ColumnReaders<SavedOrder>& headReaders()
{
    using O = SavedOrder;
    using R = ResultRows;
    static const ColumnReaders<SavedOrder> readers{
        {QStringLiteral("ID"), {.read = [](O& o, const R& r, int c) { o.id = r.integer(c); }}},
        {QStringLiteral("ordrenr"), {&O::orderNumber}},
        {QStringLiteral("status"), {.read = [](O& o, const R& r, int c) { o.status = orderStatusOf(r.text(c)); }}},
        {QStringLiteral("custnr"), {&O::customerNumber}},
        {QStringLiteral("unr"),
         {.read =
              [](O& o, const R& r, int c) {
                  if (!r.isNull(c))
                      o.customerSeriesNumber = r.integer(c);
              }}},
        {QStringLiteral("navn"), {&O::name}},
        {QStringLiteral("Oadresse"), {&O::address}},
        {QStringLiteral("Opostnr"), {&O::postCode}},
        {QStringLiteral("Opostby"), {&O::town}},
        {QStringLiteral("Otlf"), {&O::phone}},
        {QStringLiteral("Omobil"), {&O::mobile}},
        {QStringLiteral("Oemail"), {&O::email}},
        {QStringLiteral("Orek"), {&O::reference}},
        {QStringLiteral("Oean"), {&O::ean}},
        {QStringLiteral("levering"),
         {.read = [](O& o, const R& r, int c) { o.delivers = r.text(c) != QLatin1String("0"); }}},
        {QStringLiteral("navn2"), {&O::deliveryName}},
        {QStringLiteral("adresse"), {&O::deliveryAddress}},
        {QStringLiteral("postnr"), {&O::deliveryPostCode}},
        {QStringLiteral("postby"), {&O::deliveryTown}},
        {QStringLiteral("tlf"), {&O::deliveryPhone}},
        {QStringLiteral("mobil"), {&O::deliveryMobile}},
        {QStringLiteral("email"), {&O::deliveryEmail}},
        {QStringLiteral("att"), {&O::attention}},
        {QStringLiteral("atttlf"), {&O::attentionPhone}},
        {QStringLiteral("attmail"), {&O::attentionEmail}},
        {QStringLiteral("fakmail"), {&O::invoiceEmail}},
        {QStringLiteral("anledning"), {&O::occasion}},
        {QStringLiteral("afdeling"), {&O::department}},
        {QStringLiteral("medarb"), {&O::employee}},
        {QStringLiteral("handel"), {&O::lastEditedBy}},
        {QStringLiteral("rt"), {&O::orderDiscount}},
        {QStringLiteral("betaling"), {&O::paymentTerm}},
        {QStringLiteral("UsefromDate"), {.read = [](O& o, const R& r, int c) { o.useFrom = r.dateTime(c); }}},
        {QStringLiteral("DeliveryDate"), {.read = [](O& o, const R& r, int c) { o.delivery = r.dateTime(c); }}},
        {QStringLiteral("ReturnDate"), {.read = [](O& o, const R& r, int c) { o.returned = r.dateTime(c); }}},
        {QStringLiteral("folge"), {&O::packingSlipNote}},
        {QStringLiteral("webordertekst"), {&O::webOrderText}},
        {QStringLiteral("printsti"), {&O::templatePath}},
        {QStringLiteral("faknr"), {&O::invoiceNumber}},
        {QStringLiteral("fakdate"), {.read = [](O& o, const R& r, int c) { o.invoiceDate = r.date(c); }}},
        {QStringLiteral("kreditnr"), {&O::creditNoteNumber}},
    };
    return readers;
}

// The order's customer: the first `cust` row of its customer number.
constexpr std::array customerColumns{"navn", "co", "adresse", "postnr", "postby", "ean"};

const ColumnReaders<SavedOrderCustomer>& customerReaders()
{
    using C = SavedOrderCustomer;
    static const ColumnReaders<SavedOrderCustomer> readers{
        {QStringLiteral("navn"), {&C::name}},         {QStringLiteral("co"), {&C::careOf}},
        {QStringLiteral("adresse"), {&C::address}},   {QStringLiteral("postnr"), {&C::postCode}},
        {QStringLiteral("postby"), {&C::town}},       {QStringLiteral("ean"), {&C::ean}},
    };
    return readers;
}

// A NULL "linienr" leaves lineNumber empty. Columns with no entry here, such as the order number,
// are skipped by RowReader.
const ColumnReaders<SavedOrderLine>& lineReaders()
{
    using L = SavedOrderLine;
    using R = ResultRows;
    static const ColumnReaders<SavedOrderLine> readers{
        {QStringLiteral("ID"), {.read = [](L& l, const R& r, int c) { l.id = r.integer(c); }}},
        {QStringLiteral("linienr"),
         {.read =
              [](L& l, const R& r, int c) {
                  if (!r.isNull(c))
                      l.lineNumber = int(r.integer(c));
              }}},
        {QStringLiteral("varetype"), {&L::type}},
        {QStringLiteral("vnr"), {&L::itemNumber}},
        {QStringLiteral("vnavn"), {&L::name}},
        {QStringLiteral("antal"), {&L::quantity}},
        {QStringLiteral("Price1"), {&L::price}},
        {QStringLiteral("rt"), {&L::discount}},
        {QStringLiteral("norabat"), {&L::noDiscount}},
        {QStringLiteral("moms"), {&L::vatRate}},
        {QStringLiteral("varelok"), {&L::location}},
        {QStringLiteral("custnr"), {&L::customerNumber}},
        {QStringLiteral("finansnr"), {&L::accountNumber}},
    };
    return readers;
}

// The head's columns, then its customer's. The customer is the first `cust`
// row of the order's customer number (a NULL number stands for the empty
// one).
QString headSelect()
{
    // The subquery picks the lowest cust id for the number, so at most one customer row joins and
    // a head is never repeated. The LEFT JOIN keeps a head with no customer. Customer columns come
    // after the head's, which the offset in readOrder relies on. The caller's WHERE clause is
    // appended after the trailing space.
    return QStringLiteral("SELECT %1, %2 "
                          "FROM mainordre m LEFT JOIN cust c "
                          "ON c.id = (SELECT MIN(id) FROM cust WHERE custnr = COALESCE(m.custnr, '')) ")
        .arg(columnList(documentHeadColumns, QStringLiteral("m")), columnList(customerColumns, QStringLiteral("c")));
}

// The result is appended to an existing WHERE and so starts with " AND". For the first three
// selections, a NULL varetype makes NOT IN unknown, so those lines are dropped. Bookkeeping keeps
// them explicitly and trims the type before comparing. None and All add nothing.
QString lineFilter(LineSelection lines)
{
    switch (lines) {
    case LineSelection::Document:
        return QStringLiteral(" AND varetype NOT IN (%1)")
            .arg(lineTypeListSql(lineTypesWhereNot(printsOnPricedDocument)));
    case LineSelection::DeliveryNote:
        return QStringLiteral(" AND varetype NOT IN (%1)")
            .arg(lineTypeListSql(lineTypesWhereNot(printsOnDeliveryNote)));
    case LineSelection::PackingSlip:
        return QStringLiteral(" AND varetype NOT IN (%1)").arg(lineTypeListSql({LineType::Driving}));
    case LineSelection::Bookkeeping:
        return QStringLiteral(" AND (varetype IS NULL OR TRIM(varetype) NOT IN (%1))")
            .arg(lineTypeListSql(lineTypesWhere(isTextOnly)));
    case LineSelection::None:
    case LineSelection::All: break;
    }
    return {};
}

QList<SavedOrderLine> readLines(Database& db, const QString& orderNumber, LineSelection selection)
{
    // Sorting by ID after linienr puts lines with equal line numbers in a fixed order.
    QSqlQuery query =
        db.exec(QStringLiteral("SELECT %1 FROM ordre WHERE ordrenr = ?").arg(columnList(documentLineColumns))
                    + lineFilter(selection) + QStringLiteral(" ORDER BY linienr, ID"),
                {orderNumber});
    const RowReader<SavedOrderLine> reader(documentLineColumns, lineReaders());
    ResultRows rows(query);
    QList<SavedOrderLine> lines;
    while (rows.next()) {
        SavedOrderLine line;
        reader.read(rows, line);
        lines.append(std::move(line));
    }
    return lines;
}

std::optional<SavedOrder> readOrder(Database& db, const QString& where, const QVariant& key, LineSelection lines)
{
    std::optional<SavedOrder> order;
    {
        // Only the first row is used. The query and its rows live in this block, so they are gone
        // before the line query runs.
        QSqlQuery query = db.exec(headSelect() + where, {key});
        ResultRows rows(query);
        if (!rows.next())
            return std::nullopt;
        order.emplace();
        RowReader<SavedOrder>(documentHeadColumns, headReaders()).read(rows, *order);
        RowReader<SavedOrderCustomer>(customerColumns, customerReaders(), int(documentHeadColumns.size()))
            .read(rows, order->customer);
    }
    // Lines are matched by the head's order number, not by its ID.
    if (lines != LineSelection::None)
        order->lines = readLines(db, order->orderNumber, lines);
    return order;
}

} // namespace

TotalLine totalLine(const SavedOrderLine& line)
{
    return TotalLine{line.type, line.quantity, line.price, line.discount, line.noDiscount, line.vatRate};
}

QList<TotalLine> totalLines(const SavedOrder& order)
{
    QList<TotalLine> lines;
    lines.reserve(order.lines.size());
    for (const SavedOrderLine& line : order.lines)
        lines.append(totalLine(line));
    return lines;
}

// False whenever the stored status was unrecognised, whatever the list holds.
bool hasStatus(const SavedOrder& order, std::initializer_list<OrderStatus> statuses)
{
    return order.status && std::find(statuses.begin(), statuses.end(), *order.status) != statuses.end();
}

std::optional<SavedOrder> readSavedOrder(Database& db, qint64 orderId, LineSelection lines)
{
    return readOrder(db, QStringLiteral("WHERE m.ID = ?"), orderId, lines);
}

std::optional<SavedOrder> readSavedOrderByNumber(Database& db, const QString& orderNumber, LineSelection lines)
{
    // Several heads can share an order number; this takes the one with the lowest ID.
    return readOrder(db, QStringLiteral("WHERE m.ordrenr = ? ORDER BY m.ID LIMIT 1"), orderNumber, lines);
}

// Built on the streaming overload. The head callback appends an empty list for each head, so
// linesOf[i] belongs to documents[i]. The line callback gathers each order's lines and hands them
// over when the order changes.
QList<SavedOrder> readIssuedDocuments(Database& db, const IssuedDocumentSelection& selection)
{
    // Each document's lines, by its place among the heads.
    QList<QList<SavedOrderLine>> linesOf;
    // The lines come by order number: each order's lines are handed to its
    // documents together, in a list of about the size the order before
    // needed.
    QList<SavedOrderLine> lines;
    // The documents of the order whose lines are being gathered.
    QList<qsizetype> owners;
    // Gives the gathered lines to each owner. An owner's empty list takes the whole list, and one
    // already holding lines gets these appended. `lines` is then replaced by a fresh list reserved
    // to the last order's count, rather than cleared, so the owners' copies stay untouched.
    const auto handOver = [&] {
        if (lines.isEmpty())
            return;
        for (const qsizetype owner : owners) {
            QList<SavedOrderLine>& own = linesOf[owner];
            if (own.isEmpty())
                own = lines; // shared by the owners until one of them changes it
            else
                own += lines;
        }
        const qsizetype count = lines.size();
        lines = QList<SavedOrderLine>();
        lines.reserve(count);
    };
    QList<SavedOrder> documents = readIssuedDocuments(
        db, selection,
        {.head = [&](qsizetype, const SavedOrder&) { linesOf.emplace_back(); },
         .line = [&](const SavedOrderLine& line, const QList<qsizetype>& documents) {
             // An order's documents are no other order's.
             if (owners.isEmpty() || owners.front() != documents.front()) {
                 handOver();
                 owners = documents;
             }
             lines.append(line);
         }});
    // The last order's lines have no following order to trigger the hand-over.
    handOver();
    for (qsizetype i = 0; i < documents.size(); ++i)
        documents[i].lines = std::move(linesOf[i]);
    return documents;
}

// firstOfOrder stores place plus one, so the 0 that operator[] gives a new key means unseen. For
// example, heads A, B, A give firstOfOrder {A: 1, B: 2} and othersOfFirst {0: [2]}.
QList<SavedOrder> readIssuedDocuments(Database& db, const IssuedDocumentSelection& selection,
                                      const IssuedDocumentRows& rows)
{
    // Both reads work on each row as the server sends it, while it sends
    // the next.
    QList<SavedOrder> documents;
    // Each order number's first document (its place + 1), and the others
    // of the order numbers that have more than one.
    QHash<QString, qsizetype> firstOfOrder;
    QHash<qsizetype, QList<qsizetype>> othersOfFirst;
    {
        const RowReader<SavedOrder> reader(issuedHeadColumns, headReaders());
        // The selection's where and orderBy texts are inserted into the statement as they stand,
        // and " FOR UPDATE" is added when `lock` is set. The callback returns true for every row.
        db.readRows(QStringLiteral("SELECT %1 FROM mainordre WHERE (%2) ORDER BY %3%4")
                        .arg(columnList(issuedHeadColumns), selection.where, selection.orderBy,
                             selection.lock ? QStringLiteral(" FOR UPDATE") : QString()),
                    selection.values, [&](const ResultRows& read) {
                        SavedOrder document;
                        reader.read(read, document);
                        qsizetype& first = firstOfOrder[document.orderNumber];
                        if (first == 0)
                            first = documents.size() + 1;
                        else
                            othersOfFirst[first - 1].append(documents.size());
                        documents.append(std::move(document));
                        // Called after the append, with the index of the document just added.
                        if (rows.head)
                            rows.head(documents.size() - 1, documents.back());
                        return true;
                    });
    }
    // No line statement is run when lines are not wanted or no head matched.
    if (selection.lines == LineSelection::None || documents.isEmpty())
        return documents;

    const RowReader<SavedOrderLine> reader(issuedLineColumns, lineReaders());
    // The order number is read by position, since the line row has no field for it.
    const int orderNumber = columnIndex(issuedLineColumns, "ordrenr");
    // The lines come by order number: the owners are looked up once per
    // order.
    QString lastOrder;
    QList<qsizetype> owners;
    bool first = true;
    // The subquery reuses the selection's condition and bound values to take the same orders'
    // lines. Sorting by ordrenr keeps each order's lines together, which the owner lookup here and
    // the hand-over in the other overload depend on.
    db.readRows(QStringLiteral("SELECT %1 FROM ordre WHERE ordrenr IN "
                               "(SELECT ordrenr FROM mainordre WHERE (%2))%3 "
                               "ORDER BY ordrenr, linienr, ID")
                    .arg(columnList(issuedLineColumns), selection.where, lineFilter(selection.lines)),
                selection.values, [&](const ResultRows& read) {
                    const QString order = read.text(orderNumber);
                    // `first` is needed because an order number may be empty, and then equal to
                    // the empty starting lastOrder.
                    if (first || order != lastOrder) {
                        owners.clear();
                        // value() gives 0 for a number no head has, which leaves owners empty.
                        if (const qsizetype firstOwner = firstOfOrder.value(order); firstOwner > 0) {
                            owners.append(firstOwner - 1);
                            owners += othersOfFirst.value(firstOwner - 1);
                        }
                        lastOrder = order;
                        first = false;
                    }
                    // A line with no owning head is skipped without being read.
                    if (owners.isEmpty())
                        return true;
                    SavedOrderLine line;
                    reader.read(read, line);
                    if (rows.line)
                        rows.line(line, owners);
                    return true;
                });
    return documents;
}

} // namespace vardolin
