#include "orders/OrderList.h"

#include "masterdata/NativeStatement.h"
#include "ordermodel/OrderStatus.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringBuilder>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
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

// The columns of a list in the order of listColumns and orderListColumns.
enum Field {
    IdField, CustomerNumberField, CounterField, NameField, OccasionField, DeliveryField, UseFromField,
    ReturnDateField, MadeField, EmployeeField, WebField, StatusField, CreditField, InvoiceNumberField,
    InvoiceDateField, DepartmentField, TotalField, ReturnedField, NotPackedField, PackedField, InvoiceReadyField,
    FieldCount
};

const char* const fieldNames[FieldCount] = {
    "ID",       "custnr", "unr",      "navn",  "anledning", "DeliveryDate", "UsefromDate",
    "ReturnDate", "dato", "medarb",   "weborder", "status", "kreditnr",     "faknr",
    "fakdate",  "afdeling", "total",  "retur", "ikpak",     "pak",          "fak",
};

bool isOne(QStringView text)
{
    return text.trimmed() == QLatin1String("1");
}

bool sameText(const QString& known, const QString& text)
{
    return known == text;
}

bool sameText(const QString& known, std::string_view utf8)
{
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) < 128; });
    if (ascii)
        return known == QLatin1String(utf8.data(), qsizetype(utf8.size()));
    return known == QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// An amount as a number's text.
std::optional<double> numberOf(std::string_view text)
{
    double number = 0;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), number);
    if (read.ec == std::errc() && read.ptr == text.data() + text.size())
        return number;
    return std::nullopt;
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
            if (const std::optional<double> number = numberOf(std::string_view(digits, size_t(length))))
                return *number;
        }
    }
    return value.toDouble();
}

// A row's values as Qt's driver gives them, found by column name.
class QueryValues {
public:
    explicit QueryValues(QSqlQuery& query)
        : query_(query)
    {
        const QSqlRecord record = query.record();
        for (int field = 0; field < FieldCount; ++field)
            index_[field] = record.indexOf(QLatin1String(fieldNames[field]));
    }
    bool has(Field field) const { return index_[field] >= 0; }
    QVariant value(Field field) const { return has(field) ? query_.value(index_[field]) : QVariant(); }
    qint64 id() const { return value(IdField).toLongLong(); }
    QString text(Field field) const { return value(field).toString(); }
    QString recurringText(Field field) const { return text(field); }
    QString key(Field field) const { return text(field); }
    bool hasText(Field field) const { return !text(field).trimmed().isEmpty(); }
    QDate date(Field field) const { return value(field).toDate(); }
    bool isOne(Field field) const { return ::vardolin::isOne(text(field)); }
    std::optional<double> amount(Field field) const
    {
        const QVariant amount = value(field);
        if (amount.isNull())
            return std::nullopt;
        return amountOf(amount);
    }

private:
    QSqlQuery& query_;
    int index_[FieldCount];
};

// A value's bytes: in the row read, or made for it.
struct Bytes {
    std::string_view read;
    std::string made;
    std::string_view view() const { return made.empty() ? read : std::string_view(made); }
};

bool sameText(const QString& known, const Bytes& bytes)
{
    return sameText(known, bytes.view());
}

// The texts of columns that hold a few values on many rows (counters,
// employees, departments, occasions), each made once for a list and shared
// by its rows. Free text that keeps changing is made row by row once the
// few are known.
class RecurringTexts {
public:
    QString text(std::string_view bytes)
    {
        if (const auto found = known_.find(bytes); found != known_.end())
            return found->second;
        QString made = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        if (known_.size() < limit)
            known_.emplace(std::string(bytes), made);
        return made;
    }

private:
    static constexpr size_t limit = 256;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> known_;
};

// A row's values read through the client library, by position.
class NativeValues {
public:
    using Kind = forecastdetail::ResultRow::Kind;

    NativeValues(const forecastdetail::ResultRow& row, RecurringTexts& recurring)
        : row_(row)
        , recurring_(recurring)
    {
    }
    bool has(Field field) const { return field < row_.size(); }
    qint64 id() const
    {
        if (row_.kind(IdField) == Kind::Integer)
            return row_.integer(IdField);
        return text(IdField).toLongLong();
    }
    // As Qt's driver gives the value as text: a number in digits (NULL as
    // 0), a date "yyyy-MM-dd".
    QString text(Field field) const
    {
        if (!has(field))
            return {};
        if (row_.kind(field) == Kind::Integer)
            return QString::number(row_.integer(field));
        if (row_.isNull(field))
            return {};
        if (row_.kind(field) == Kind::Time)
            return date(field).toString(Qt::ISODate);
        const std::string_view value = *row_.text(field);
        return QString::fromUtf8(value.data(), qsizetype(value.size()));
    }
    // As text(), made once for the list.
    QString recurringText(Field field) const
    {
        if (!has(field))
            return {};
        if (row_.kind(field) == Kind::Integer) {
            char digits[24];
            const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, row_.integer(field));
            return recurring_.text(std::string_view(digits, size_t(written.ptr - digits)));
        }
        if (row_.kind(field) == Kind::Text && !row_.isNull(field))
            return recurring_.text(*row_.text(field));
        return text(field);
    }
    // A text column's bytes; any other column as its text.
    Bytes key(Field field) const
    {
        if (has(field) && row_.kind(field) == Kind::Text)
            return {row_.text(field).value_or(std::string_view()), {}};
        return {{}, text(field).toStdString()};
    }
    bool hasText(Field field) const
    {
        const Bytes bytes = key(field);
        const std::string_view value = bytes.view();
        return std::any_of(value.begin(), value.end(), [](char c) { return !std::isspace(uchar(c)); });
    }
    // A zero date is no date, as Qt's driver reads it.
    QDate date(Field field) const
    {
        if (!has(field) || row_.isNull(field))
            return {};
        if (row_.kind(field) != Kind::Time)
            return QDate::fromString(text(field).left(10), Qt::ISODate);
        const MYSQL_TIME time = row_.time(field);
        return QDate(int(time.year), int(time.month), int(time.day));
    }
    bool isOne(Field field) const
    {
        if (has(field) && row_.kind(field) == Kind::Integer)
            return !row_.isNull(field) && row_.integer(field) == 1;
        const Bytes bytes = key(field);
        std::string_view value = bytes.view();
        while (!value.empty() && std::isspace(uchar(value.front())))
            value.remove_prefix(1);
        while (!value.empty() && std::isspace(uchar(value.back())))
            value.remove_suffix(1);
        return value == "1";
    }
    std::optional<double> amount(Field field) const
    {
        if (!has(field) || row_.isNull(field))
            return std::nullopt;
        if (row_.kind(field) == Kind::Integer)
            return double(row_.integer(field));
        if (const std::optional<double> number = numberOf(key(field).view()))
            return number;
        return text(field).toDouble();
    }

private:
    const forecastdetail::ResultRow& row_;
    RecurringTexts& recurring_;
};

// Makes the rows of a list from their values, whichever road they came by.
class RowMaker {
public:
    RowMaker(const LanguageTexts& texts, ListFiller filler)
        : texts_(texts)
        , filler_(filler)
    {
    }

    template <typename Values>
    OrderListRow make(const Values& values)
    {
        const bool checks = filler_ == ListFiller::OrderList && values.has(InvoiceReadyField);
        OrderListRow row;
        row.id = values.id();
        row.customerNumber = values.text(CustomerNumberField);
        row.counter = values.recurringText(CounterField);
        row.customer = row.customerNumber % QLatin1Char('-') % row.counter;
        row.name = values.text(NameField);
        row.occasion = values.recurringText(OccasionField);
        row.delivery = values.date(DeliveryField);
        row.useFrom = values.date(UseFromField);
        row.returnDate = values.date(ReturnDateField);
        row.made = values.date(MadeField);
        row.employee = values.recurringText(EmployeeField);
        row.status = statusText(values);
        row.invoiceNumber = values.text(InvoiceNumberField).trimmed();
        row.invoiceDate = values.date(InvoiceDateField);
        row.department = values.recurringText(DepartmentField);
        if (const std::optional<double> amount = values.amount(TotalField))
            row.total = formatAmount(*amount);
        if (checks) {
            row.returned = values.recurringText(ReturnedField);
            row.notPacked = values.isOne(NotPackedField);
            row.packed = values.isOne(PackedField);
            row.invoiceReady = values.isOne(InvoiceReadyField);
        } else if (values.has(ReturnedField)) {
            // The full invoice list's hidden "Retur": "1" or "0".
            row.returned = values.isOne(ReturnedField) ? QStringLiteral("1") : QStringLiteral("0");
        }
        return row;
    }

private:
    // A handful of status texts serve thousands of rows: each is made once.
    template <typename Values>
    QString statusText(const Values& values)
    {
        const auto status = values.key(StatusField);
        const auto web = values.key(WebField);
        const bool credited = values.hasText(CreditField);
        for (const StatusText& entry : statusTexts_) {
            if (entry.credited == credited && sameText(entry.status, status) && sameText(entry.web, web))
                return entry.text;
        }
        const QString statusValue = values.text(StatusField);
        const QString webValue = values.text(WebField);
        statusTexts_.push_back({statusValue, webValue, credited,
                                documentStatusText(texts_, statusValue, webValue, values.text(CreditField), filler_)});
        return statusTexts_.back().text;
    }

    struct StatusText {
        QString status;
        QString web;
        bool credited = false;
        QString text;
    };
    const LanguageTexts& texts_;
    ListFiller filler_;
    std::vector<StatusText> statusTexts_;
};

} // namespace

QString documentStatusText(const LanguageTexts& texts, const QString& status, const QString& weborder,
                           const QString& creditNumber, ListFiller filler)
{
    const bool web = weborder == QLatin1String("1");
    if (!web && weborder != QLatin1String("0"))
        return {};
    if (isRetiredQuoteSentText(status))
        return filler == ListFiller::CreditNotes && !web ? texts.textById(quoteSentText) : QString();
    const std::optional<OrderStatus> value = orderStatusOf(status);
    if (!value)
        return {};

    QString text;
    switch (*value) {
    case OrderStatus::Order:
        return web ? QStringLiteral("Web") : QString();
    case OrderStatus::ConfirmationPrinted:
        text = texts.textById(confirmedText);
        break;
    case OrderStatus::Quote:
        text = texts.textById(quoteText);
        break;
    case OrderStatus::Invoiced:
        text = texts.textById(invoicedText);
        if (filler == ListFiller::OrderList && !creditNumber.trimmed().isEmpty())
            text += QLatin1Char('/') + texts.textById(creditedText);
        break;
    case OrderStatus::ConfirmationMailed:
        text = texts.textById(confirmedByMailText);
        break;
    case OrderStatus::QuoteMailed:
        text = texts.textById(quoteSentText);
        break;
    case OrderStatus::CreditNote:
    case OrderStatus::CreditNoteNumbered:
        if (filler != ListFiller::CreditNotes || web)
            return {};
        return texts.textById(*value == OrderStatus::CreditNote ? creditNoteText : creditNoteIssuedText);
    }
    return web ? QStringLiteral("Web ") + text : text;
}

QList<OrderListRow> readOrderListRows(QSqlQuery& query, const LanguageTexts& texts, ListFiller filler)
{
    QList<OrderListRow> rows;
    if (!query.isActive())
        return rows;
    const QueryValues values(query);
    RowMaker maker(texts, filler);
    // The query may already stand on its first row (a caller that read it).
    if (query.at() < 0 && !query.next())
        return rows;
    if (query.size() > 0)
        rows.reserve(query.size() - query.at());
    do
        rows.append(maker.make(values));
    while (query.next());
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
        list.where = QStringLiteral("status IN (%1)").arg(statusListSql(quoteStatuses));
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
    list.where = QStringLiteral("(status IN (%1) OR (status IN (%2) AND ReturnDate >= ?))")
                     .arg(statusListSql(openOrderStatuses), statusListSql({OrderStatus::Invoiced}));
    list.values = {QDateTime(limit, QTime(0, 0))};
    list.order = {QStringLiteral("navn"), QStringLiteral("custnr"), QStringLiteral("unr")};
    list.filler = ListFiller::OrderList;
    return list;
}

std::pair<QString, QVariantList> OrderLists::orderListStatement()
{
    return listStatement(OrderListKind::Orders);
}

std::pair<QString, QVariantList> OrderLists::listStatement(OrderListKind kind)
{
    switch (kind) {
    case OrderListKind::Orders:
    case OrderListKind::Quotes: {
        const ListQuery list = listQuery(kind);
        return {QStringLiteral("SELECT %1 FROM mainordre WHERE %2 ORDER BY %3")
                    .arg(list.columns, list.where, list.order.join(QStringLiteral(", "))),
                list.values};
    }
    case OrderListKind::CreditNotes:
        // The number column shows the credit-note number.
        return {QStringLiteral("SELECT ID, custnr, unr, navn, anledning, UsefromDate, dato, weborder, status, kreditnr, "
                               "kreditnr AS faknr, fakdate, CAST(total AS CHAR) AS total FROM mainordre "
                               "WHERE status IN (%1) ORDER BY navn, custnr")
                    .arg(statusListSql(creditNoteStatuses)),
                {}};
    case OrderListKind::Invoices: {
        const int months = invoiceListMonths(
            db_.scalar(QStringLiteral("SELECT fakmonth FROM setup ORDER BY ID LIMIT 1")).toString());
        QString sql = QStringLiteral("SELECT ID, custnr, unr, navn, anledning, DeliveryDate, UsefromDate, UseTillDate, "
                                     "ReturnDate, dato, weborder, status, faknr, fakdate, CAST(total AS CHAR) AS total "
                                     "FROM mainordre "
                                     "WHERE status IN (%1)")
                          .arg(statusListSql({OrderStatus::Invoiced}));
        QVariantList values;
        if (months > 0) {
            sql += QStringLiteral(" AND dato >= ?");
            values << QDateTime(today_().addDays(-31 * months), QTime(0, 0));
        }
        sql += QStringLiteral(" ORDER BY navn, custnr");
        return {sql, values};
    }
    case OrderListKind::FullInvoices:
        return {QStringLiteral("SELECT ID, custnr, unr, navn, anledning, UsefromDate, DeliveryDate, "
                               "UseTillDate, ReturnDate, dato, weborder, status, faknr, fakdate, retur, "
                               "CAST(total AS CHAR) AS total "
                               "FROM mainordre WHERE status IN (%1) ORDER BY navn, custnr")
                    .arg(statusListSql({OrderStatus::Invoiced})),
                {}};
    }
    return {};
}

QList<OrderListRow> OrderLists::readList(const QString& sql, const QVariantList& values, ListFiller filler)
{
    // Read as the server sends the rows, each made into its row at once,
    // while the server sends the next. Should that fail, the statement runs
    // the usual way, which opens a lost connection again and reports the
    // server's error as every other statement does; a server that gave no
    // answer within the read timeout is not waited for twice.
    if (MYSQL* connection = forecastdetail::nativeConnection(db_); connection && !db_.inTransaction()) {
        QElapsedTimer waited;
        waited.start();
        try {
            QList<OrderListRow> rows;
            // Room for as many rows as the last list had, and a few more:
            // the rows are not counted before they come.
            rows.reserve(lastRowCount_ + lastRowCount_ / 16);
            RowMaker maker(texts_, filler);
            RecurringTexts recurring;
            forecastdetail::BoundValues bound(values);
            forecastdetail::NativeStatement(connection, sql)
                .fetchEachRow(bound.binds(), [&](const forecastdetail::ResultRow& row) {
                    rows.append(maker.make(NativeValues(row, recurring)));
                });
            lastRowCount_ = rows.size();
            return rows;
        } catch (const DbError&) {
            if (waited.elapsed() >= qint64(db_.readTimeoutSeconds()) * 1000 - 100)
                throw;
        }
    }
    QSqlQuery query = db_.exec(sql, values);
    return readOrderListRows(query, texts_, filler);
}

QList<OrderListRow> OrderLists::orderList()
{
    const auto [sql, values] = orderListStatement();
    return readList(sql, values, ListFiller::OrderList);
}

QList<OrderListRow> OrderLists::quoteList()
{
    const auto [sql, values] = listStatement(OrderListKind::Quotes);
    return readList(sql, values, ListFiller::General);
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

namespace {

// The weight the connection's collation (utf8mb4_swedish_ci) gives a
// character: case and accents aside, "ü" and "ÿ" as "y", and "å", "æ" with
// "ä", "ø" with "ö" after "z"; the space below the digits, the digits below
// the letters. Nothing for a character this table does not hold (other
// signs, letters of other alphabets, characters the collation passes over).
std::optional<int> collationWeight(QChar c)
{
    static const std::array<signed char, 256> weights = [] {
        std::array<signed char, 256> table{};
        table.fill(-1);
        table[' '] = 1;
        for (int d = 0; d < 10; ++d)
            table['0' + d] = char(10 + d);
        for (int l = 0; l < 26; ++l) {
            table['a' + l] = char(20 + l);
            table['A' + l] = char(20 + l);
        }
        // Latin-1 letters weighing as `like` does.
        const auto letter = [&](const char* latin1, char like) {
            for (const char* c = latin1; *c; ++c)
                table[static_cast<unsigned char>(*c)] = table[static_cast<unsigned char>(like)];
        };
        // The letters after "z", at their place there.
        const auto after = [&](const char* latin1, int place) {
            for (const char* c = latin1; *c; ++c)
                table[static_cast<unsigned char>(*c)] = char(20 + 26 + place);
        };
        letter("\xE1\xE0\xE2\xE3\xC1\xC0\xC2\xC3", 'a');
        letter("\xE7\xC7", 'c');
        letter("\xE9\xE8\xEA\xEB\xC9\xC8\xCA\xCB", 'e');
        letter("\xED\xEC\xEE\xEF\xCD\xCC\xCE\xCF", 'i');
        letter("\xF1\xD1", 'n');
        letter("\xF3\xF2\xF4\xF5\xD3\xD2\xD4\xD5", 'o');
        letter("\xFA\xF9\xFB\xDA\xD9\xDB", 'u');
        letter("\xFC\xDC\xFD\xDD\xFF", 'y');
        after("\xE5\xC5", 0);
        after("\xE6\xC6\xE4\xC4", 1);
        after("\xF8\xD8\xF6\xD6", 2);
        return table;
    }();
    if (c.unicode() > 0xFF || weights[c.unicode()] < 0)
        return std::nullopt;
    return weights[c.unicode()];
}

// How the collation orders two texts (negative, 0 or positive), trailing
// spaces aside as the server pads them; nothing when that takes a character
// collationWeight does not know. Equal characters weigh alike whatever they
// are: only the first that differ are looked up.
std::optional<int> collationCompare(const QString& a, const QString& b)
{
    qsizetype na = a.size();
    qsizetype nb = b.size();
    while (na > 0 && a.at(na - 1) == QLatin1Char(' '))
        --na;
    while (nb > 0 && b.at(nb - 1) == QLatin1Char(' '))
        --nb;
    qsizetype i = 0;
    for (; i < na && i < nb; ++i) {
        if (a.at(i) == b.at(i))
            continue;
        const std::optional<int> wa = collationWeight(a.at(i));
        const std::optional<int> wb = collationWeight(b.at(i));
        if (!wa || !wb)
            return std::nullopt;
        if (*wa != *wb)
            return *wa - *wb;
    }
    if (na == nb)
        return 0;
    // The shorter one goes on as spaces: the longer's first other character
    // decides, and every one the table knows weighs more than a space.
    const QString& longer = na > nb ? a : b;
    const qsizetype end = std::max(na, nb);
    while (i < end && longer.at(i) == QLatin1Char(' '))
        ++i;
    if (!collationWeight(longer.at(i)))
        return std::nullopt;
    return na > nb ? 1 : -1;
}

// A counter as the list's comparison reads it (an empty one below all);
// nothing for a text that is not plainly a whole number.
std::optional<qint64> listedCounter(const QString& counter)
{
    if (counter.isEmpty())
        return std::numeric_limits<qint64>::min() + 1;
    if (counter.size() > 18)
        return std::nullopt;
    for (qsizetype i = 0; i < counter.size(); ++i) {
        if (counter.at(i) < u'0' || counter.at(i) > u'9')
            return std::nullopt;
    }
    return counter.toLongLong();
}

} // namespace

bool OrderLists::listsBefore(OrderListKind kind, const OrderListRow& a, const OrderListRow& b)
{
    // Compared here where the texts hold only what collationCompare knows;
    // else by the server.
    const auto here = [kind, &a, &b]() -> std::optional<bool> {
        std::vector<std::pair<const QString*, const QString*>> texts;
        if (kind == OrderListKind::Orders)
            texts.emplace_back(&a.name, &b.name);
        texts.emplace_back(&a.customerNumber, &b.customerNumber);
        for (const auto& [one, other] : texts) {
            const std::optional<int> order = collationCompare(*one, *other);
            if (!order)
                return std::nullopt;
            if (*order != 0)
                return *order < 0;
        }
        const std::optional<qint64> one = listedCounter(a.counter);
        const std::optional<qint64> other = listedCounter(b.counter);
        if (!one || !other)
            return std::nullopt;
        return *one < *other;
    };
    if (const std::optional<bool> before = here())
        return *before;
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

QList<OrderListRow> OrderLists::readListOf(OrderListKind kind, ListFiller filler)
{
    const auto [sql, values] = listStatement(kind);
    QSqlQuery query = db_.exec(sql, values);
    return readOrderListRows(query, texts_, filler);
}

QList<OrderListRow> OrderLists::creditNoteList()
{
    return readListOf(OrderListKind::CreditNotes, ListFiller::CreditNotes);
}

QList<OrderListRow> OrderLists::datedInvoiceList()
{
    return readListOf(OrderListKind::Invoices, ListFiller::General);
}

QList<OrderListRow> OrderLists::fullInvoiceList()
{
    return readListOf(OrderListKind::FullInvoices, ListFiller::General);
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
