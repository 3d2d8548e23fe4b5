#include "orders/OrderList.h"

#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <charconv>
#include <vector>

namespace vardolin {

namespace {

constexpr int invoicedText = 420;
constexpr int confirmedText = 421;
constexpr int creditedText = 423;
constexpr int quoteText = 426;
constexpr int creditNoteText = 422;
constexpr int creditNoteIssuedText = 430;
constexpr int confirmedByMailText = 2031;
constexpr int quoteSentText = 2032;

const QString invoiceCaption = QStringLiteral("Faktura");
const QString invoiceQuestion = QStringLiteral("Er Ordren kommet hjem og talt op?");

// The columns the lists read, in the order readOrderListRows finds them.
// The lists show days: the date-times come as dates, which the driver takes
// without a time-zone conversion (one per value, thousands per list). The
// total comes as the server writes the number, which reads back as the same
// double without the driver's slower reading of every number it is sent.
const QString listColumns = QStringLiteral(
    "ID, custnr, unr, navn, anledning, CAST(DeliveryDate AS DATE) AS DeliveryDate, "
    "CAST(UsefromDate AS DATE) AS UsefromDate, CAST(ReturnDate AS DATE) AS ReturnDate, CAST(dato AS DATE) AS dato, "
    "medarb, weborder, status, kreditnr, faknr, CAST(fakdate AS DATE) AS fakdate, afdeling, "
    "CAST(total AS CHAR) AS total");
const QString orderListColumns = QStringLiteral(", retur, ikpak, pak, fak");

bool isOne(const QVariant& value)
{
    return value.toString().trimmed() == QLatin1String("1");
}

// An amount column's value: a number, or a number's text.
double amountOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        char digits[64];
        if (text.size() < qsizetype(sizeof digits)) {
            const qsizetype length = text.size();
            for (qsizetype i = 0; i < length; ++i)
                digits[i] = char(text.at(i).unicode() < 128 ? text.at(i).unicode() : '?');
            double number = 0;
            const std::from_chars_result read = std::from_chars(digits, digits + length, number);
            if (read.ec == std::errc() && read.ptr == digits + length)
                return number;
        }
    }
    return value.toDouble();
}

} // namespace

QString documentStatusText(const LanguageTexts& texts, const QString& status, const QString& weborder,
                           const QString& creditNumber, ListFiller filler)
{
    bool ok = false;
    const int value = status.trimmed().toInt(&ok);
    if (!ok)
        return {};
    const bool web = weborder == QLatin1String("1");
    if (!web && weborder != QLatin1String("0"))
        return {};

    QString text;
    switch (value) {
    case 0:
        return web ? QStringLiteral("Web") : QString();
    case 1:
        text = texts.textById(confirmedText);
        break;
    case 2:
        text = texts.textById(quoteText);
        break;
    case 3:
        text = texts.textById(invoicedText);
        if (filler == ListFiller::OrderList && !creditNumber.trimmed().isEmpty())
            text += QLatin1Char('/') + texts.textById(creditedText);
        break;
    case 4:
        text = texts.textById(confirmedByMailText);
        break;
    case 5:
        text = texts.textById(quoteSentText);
        break;
    case 6:
    case 7:
    case 8:
        if (filler != ListFiller::CreditNotes || web)
            return {};
        return texts.textById(value == 6 ? creditNoteText : value == 7 ? quoteSentText : creditNoteIssuedText);
    default:
        return {};
    }
    return web ? QStringLiteral("Web ") + text : text;
}

QList<OrderListRow> readOrderListRows(QSqlQuery& query, const LanguageTexts& texts, ListFiller filler)
{
    QList<OrderListRow> rows;
    if (!query.isActive())
        return rows;
    const QSqlRecord record = query.record();
    auto column = [&record](const char* name) { return record.indexOf(QLatin1String(name)); };
    const int id = column("ID"), custnr = column("custnr"), unr = column("unr"), navn = column("navn"),
              anledning = column("anledning"), delivery = column("DeliveryDate"), useFrom = column("UsefromDate"),
              returnDate = column("ReturnDate"), dato = column("dato"), medarb = column("medarb"),
              weborder = column("weborder"), status = column("status"), kreditnr = column("kreditnr"),
              faknr = column("faknr"), fakdate = column("fakdate"), afdeling = column("afdeling"),
              total = column("total"), retur = column("retur"), ikpak = column("ikpak"), pak = column("pak"),
              fak = column("fak");
    const bool checks = filler == ListFiller::OrderList && fak >= 0;

    // A handful of status texts serve thousands of rows: each is made once.
    struct StatusText {
        QString status;
        QString web;
        bool credited = false;
        QString text;
    };
    std::vector<StatusText> statusTexts;
    // The query may already stand on its first row (a caller that read it).
    if (query.at() < 0 && !query.next())
        return rows;
    if (query.size() > 0)
        rows.reserve(query.size() - query.at());
    do {
        OrderListRow row;
        row.id = query.value(id).toLongLong();
        row.customerNumber = query.value(custnr).toString();
        row.counter = query.value(unr).toString();
        row.customer.reserve(row.customerNumber.size() + 1 + row.counter.size());
        row.customer.append(row.customerNumber).append(QLatin1Char('-')).append(row.counter);
        row.name = query.value(navn).toString();
        row.occasion = query.value(anledning).toString();
        row.delivery = query.value(delivery).toDate();
        row.useFrom = query.value(useFrom).toDate();
        row.returnDate = query.value(returnDate).toDate();
        row.made = query.value(dato).toDate();
        row.employee = query.value(medarb).toString();
        const QString statusValue = query.value(status).toString();
        const QString webValue = query.value(weborder).toString();
        const QString creditValue = query.value(kreditnr).toString();
        const bool credited = !creditValue.trimmed().isEmpty();
        auto known = std::find_if(statusTexts.begin(), statusTexts.end(), [&](const StatusText& entry) {
            return entry.credited == credited && entry.status == statusValue && entry.web == webValue;
        });
        if (known == statusTexts.end()) {
            statusTexts.push_back({statusValue, webValue, credited,
                                   documentStatusText(texts, statusValue, webValue, creditValue, filler)});
            known = statusTexts.end() - 1;
        }
        row.status = known->text;
        row.invoiceNumber = query.value(faknr).toString().trimmed();
        row.invoiceDate = query.value(fakdate).toDate();
        row.department = query.value(afdeling).toString();
        const QVariant amount = query.value(total);
        if (!amount.isNull())
            row.total = formatAmount(amountOf(amount));
        if (checks) {
            row.returned = query.value(retur).toString();
            row.notPacked = isOne(query.value(ikpak));
            row.packed = isOne(query.value(pak));
            row.invoiceReady = isOne(query.value(fak));
        } else if (retur >= 0) {
            // The full invoice list's hidden "Retur": "1" or "0".
            row.returned = isOne(query.value(retur)) ? QStringLiteral("1") : QStringLiteral("0");
        }
        rows.append(std::move(row));
    } while (query.next());
    return rows;
}

QString orderListCaption(const LanguageTexts& texts, OrderListKind kind)
{
    switch (kind) {
    case OrderListKind::Orders:
        return texts.textById(358);
    case OrderListKind::Quotes:
        return texts.textById(359);
    case OrderListKind::CreditNotes:
        return texts.textById(360);
    case OrderListKind::Invoices:
    case OrderListKind::FullInvoices:
        return texts.textById(361);
    }
    return {};
}

int invoiceListMonths(const QString& fakmonth)
{
    bool ok = false;
    const int months = fakmonth.trimmed().toInt(&ok);
    return ok && months > 0 ? months : 0;
}

QString numberColumnCaption(OrderListKind kind)
{
    return kind == OrderListKind::CreditNotes ? QStringLiteral("KreditNota Nr") : QStringLiteral("Faktura Nr");
}

bool passesCustomerFilter(const OrderListRow& row, const QString& column, const QString& text)
{
    if (column == QLatin1String("custnr"))
        return row.customerNumber.startsWith(text, Qt::CaseInsensitive);
    if (column == QLatin1String("navn"))
        return row.name.startsWith(text, Qt::CaseInsensitive);
    return true;
}

OrderLists::OrderLists(Database& db, Prompter& prompter, const LanguageTexts& texts)
    : db_(db)
    , prompter_(prompter)
    , texts_(texts)
    , today_([] { return QDate::currentDate(); })
{
}

OrderLists::ListQuery OrderLists::listQuery(OrderListKind kind)
{
    ListQuery list;
    if (kind == OrderListKind::Quotes) {
        list.columns = listColumns;
        list.where = QStringLiteral("status IN ('2', '5')");
        list.order = {QStringLiteral("custnr"), QStringLiteral("unr")};
        list.filler = ListFiller::General;
        return list;
    }
    const QVariant returnDays = db_.scalar(QStringLiteral("SELECT returdage FROM setup ORDER BY ID LIMIT 1"));
    // An invoiced order stays while its return lies after the day
    // `returdage` days back: from the start of the next day on.
    const QDate limit = today_().addDays(-returnDays.toInt()).addDays(1);
    // Statuses are stored as their digit: compared as text, the status
    // index finds the rows.
    list.columns = listColumns + orderListColumns;
    list.where = QStringLiteral("(status IN ('0', '1', '4') OR (status = '3' AND ReturnDate >= ?))");
    list.values = {QDateTime(limit, QTime(0, 0))};
    list.order = {QStringLiteral("navn"), QStringLiteral("custnr"), QStringLiteral("unr")};
    list.filler = ListFiller::OrderList;
    return list;
}

std::pair<QString, QVariantList> OrderLists::orderListStatement()
{
    const ListQuery list = listQuery(OrderListKind::Orders);
    return {QStringLiteral("SELECT %1 FROM mainordre WHERE %2 ORDER BY %3")
                .arg(list.columns, list.where, list.order.join(QStringLiteral(", "))),
            list.values};
}

QList<OrderListRow> OrderLists::orderList()
{
    const auto [sql, values] = orderListStatement();
    QSqlQuery query = db_.exec(sql, values);
    return readOrderListRows(query, texts_, ListFiller::OrderList);
}

QList<OrderListRow> OrderLists::quoteList()
{
    const ListQuery list = listQuery(OrderListKind::Quotes);
    QSqlQuery query = db_.exec(QStringLiteral("SELECT %1 FROM mainordre WHERE %2 ORDER BY %3")
                                   .arg(list.columns, list.where, list.order.join(QStringLiteral(", "))));
    return readOrderListRows(query, texts_, list.filler);
}

std::optional<OrderListRow> OrderLists::listedRow(OrderListKind kind, const QString& orderNumber)
{
    if (kind != OrderListKind::Orders && kind != OrderListKind::Quotes)
        return std::nullopt;
    const ListQuery list = listQuery(kind);
    QSqlQuery query = db_.exec(QStringLiteral("SELECT %1 FROM mainordre WHERE ordrenr = ? AND %2 ORDER BY ID LIMIT 1")
                                   .arg(list.columns, list.where),
                               QVariantList{orderNumber} + list.values);
    QList<OrderListRow> rows = readOrderListRows(query, texts_, list.filler);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front();
}

bool OrderLists::listsBefore(OrderListKind kind, const OrderListRow& a, const OrderListRow& b)
{
    // The values compared in the connection's collation, the list's own.
    const auto key = [kind](const OrderListRow& row) {
        QVariantList values;
        if (kind == OrderListKind::Orders)
            values << row.name;
        values << row.customerNumber << row.counter;
        return values;
    };
    QStringList marks;
    const QString text = QStringLiteral("COALESCE(?, '')");
    const QString number = QStringLiteral("COALESCE(CAST(NULLIF(?, '') AS SIGNED), -9223372036854775807)");
    if (kind == OrderListKind::Orders)
        marks << text;
    marks << text << number;
    const QString tuple = QStringLiteral("(%1)").arg(marks.join(QStringLiteral(", ")));
    return db_.scalar(QStringLiteral("SELECT %1 < %1").arg(tuple), key(a) + key(b)).toInt() == 1;
}

QList<OrderListRow> OrderLists::creditNoteList()
{
    // The number column shows the credit-note number.
    QSqlQuery query = db_.exec(QStringLiteral("SELECT ID, custnr, unr, navn, anledning, UsefromDate, dato, weborder, "
                                              "status, kreditnr, kreditnr AS faknr, fakdate FROM mainordre "
                                              "WHERE status IN ('6', '8') ORDER BY navn, custnr"));
    return readOrderListRows(query, texts_, ListFiller::CreditNotes);
}

QList<OrderListRow> OrderLists::datedInvoiceList()
{
    const int months = invoiceListMonths(
        db_.scalar(QStringLiteral("SELECT fakmonth FROM setup ORDER BY ID LIMIT 1")).toString());
    QString sql = QStringLiteral("SELECT ID, custnr, unr, navn, anledning, DeliveryDate, UsefromDate, UseTillDate, "
                                 "ReturnDate, dato, weborder, status, faknr, fakdate FROM mainordre "
                                 "WHERE status = '3'");
    QList<QVariant> values;
    if (months > 0) {
        sql += QStringLiteral(" AND dato >= ?");
        values << QDateTime(today_().addDays(-31 * months), QTime(0, 0));
    }
    sql += QStringLiteral(" ORDER BY navn, custnr");
    QSqlQuery query = db_.exec(sql, values);
    return readOrderListRows(query, texts_, ListFiller::General);
}

QList<OrderListRow> OrderLists::fullInvoiceList()
{
    QSqlQuery query = db_.exec(QStringLiteral("SELECT ID, custnr, unr, navn, anledning, UsefromDate, DeliveryDate, "
                                              "UseTillDate, ReturnDate, dato, weborder, status, faknr, fakdate, retur "
                                              "FROM mainordre WHERE status = '3' ORDER BY navn, custnr"));
    return readOrderListRows(query, texts_, ListFiller::General);
}

void OrderLists::invoiceReadyChanged(qint64 id)
{
    const bool counted = prompter_.askYesNo(invoiceCaption, invoiceQuestion);
    if (id <= 0)
        return;
    db_.exec(QStringLiteral("UPDATE mainordre SET pak = ?, fak = ? WHERE ID = ?"),
             {counted ? QStringLiteral("0") : QStringLiteral("1"), counted ? QStringLiteral("1") : QStringLiteral("0"),
              id});
}

} // namespace vardolin
