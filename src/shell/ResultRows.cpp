#include "shell/ResultRows.h"

#include "shell/ClientLibrary.h"

#include <QByteArrayView>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

#include <algorithm>
#include <charconv>

namespace vardolin {

namespace {

// The client library's result a query holds: the result of a statement sent
// as text, which Qt's MySQL driver keeps whole (mysql_store_result) and
// hands out as its handle. Null for anything else, among it a statement the
// server prepared, whose handle is its result's description without rows
// (and a result without rows, whose rows the query reads as well).
MYSQL_RES* heldResult(const QSqlQuery& query)
{
    const QSqlResult* result = query.result();
    if (!result || !query.isActive() || !query.isSelect() || query.at() != QSql::BeforeFirstRow)
        return nullptr;
    const QVariant handle = result->handle();
    const char* type = handle.typeName();
    if (!handle.isValid() || !type || (qstrcmp(type, "MYSQL_RES*") != 0 && qstrcmp(type, "st_mysql_res*") != 0))
        return nullptr;
    if (!clientLibrary().library.isComplete())
        return nullptr;
    MYSQL_RES* held = *static_cast<MYSQL_RES* const*>(handle.constData());
    if (!held || clientLibrary().mysql_num_rows(held) == 0)
        return nullptr;
    return held;
}

} // namespace

ResultRows::ResultRows(QSqlQuery& query)
    : query_(&query)
{
    MYSQL_RES* result = heldResult(query);
    result_ = result;
    columns_ = result ? clientLibrary().mysql_num_fields(result) : unsigned(query.record().count());
    // Each column's texts stay where they are: a column points at its own.
    last_.resize(columns_);
}

ResultRows::ResultRows(void* streamedResult)
    : result_(streamedResult)
    , columns_(clientLibrary().mysql_num_fields(static_cast<MYSQL_RES*>(streamedResult)))
    , last_(columns_)
{
}

bool ResultRows::next()
{
    if (!result_)
        return query_->next();
    const ClientLibrary& mariadb = clientLibrary();
    auto* result = static_cast<MYSQL_RES*>(result_);
    row_ = mariadb.mysql_fetch_row(result);
    if (!row_) {
        lengths_ = nullptr;
        return false;
    }
    lengths_ = mariadb.mysql_fetch_lengths(result);
    return true;
}

std::string_view ResultRows::bytes(int column) const
{
    Q_ASSERT(row_ && column >= 0 && unsigned(column) < columns_);
    const char* value = row_[column];
    return value ? std::string_view(value, lengths_[column]) : std::string_view();
}

bool ResultRows::isNull(int column) const
{
    if (!result_)
        return query_->isNull(column);
    return row_[column] == nullptr;
}

QString ResultRows::text(int column) const
{
    Q_ASSERT(column >= 0 && size_t(column) < last_.size());
    ColumnTexts& last = last_[size_t(column)];
    if (!result_) {
        QString value = query_->value(column).toString();
        if (!last.text || value.isNull() != last.text->isNull() || value != *last.text) {
            last.ownText = std::move(value);
            last.text = &last.ownText;
        }
        return *last.text;
    }
    const char* value = row_[column];
    if (!value) {
        // NULL: the null text, as the query's value gives it.
        return QString();
    }
    const std::string_view utf8(value, lengths_[column]);
    if (last.text && last.bytes == utf8)
        return *last.text;
    // A known text and its bytes stay where they are while the column is
    // read; a column that stops looking up has its texts of its own.
    if (const auto* known = last.known.find(utf8)) {
        last.bytes = known->first;
        last.text = &known->second;
        return known->second;
    }
    // As Qt's driver reads a text (and a byte column's value as text).
    QString text = QString::fromUtf8(value, qsizetype(utf8.size()));
    if (const auto* known = last.known.add(utf8, text)) {
        last.bytes = known->first;
        last.text = &known->second;
        return known->second;
    }
    last.ownBytes.assign(utf8);
    last.ownText = std::move(text);
    last.bytes = last.ownBytes;
    last.text = &last.ownText;
    return last.ownText;
}

qint64 ResultRows::integer(int column) const
{
    if (!result_)
        return query_->value(column).toLongLong();
    const std::string_view value = bytes(column);
    // A whole number column's text: digits, a minus before a negative one.
    const bool plain = !value.empty() && value.size() <= 19 && value.front() != '+'
        && std::all_of(value.begin() + (value.front() == '-' ? 1 : 0), value.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
    qint64 number = 0;
    if (plain && std::from_chars(value.data(), value.data() + value.size(), number).ec == std::errc())
        return number;
    return QByteArrayView(value.data(), qsizetype(value.size())).toLongLong();
}

namespace {

// The number the digits at `from` give; -1 when one is no digit.
int digits(std::string_view text, size_t from, size_t length)
{
    int n = 0;
    for (size_t i = from; i < from + length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

} // namespace

QDate ResultRows::date(int column) const
{
    if (!result_)
        return query_->value(column).toDate();
    const std::string_view value = bytes(column);
    if (value.empty())
        return QDate();
    // The server's usual texts, "yyyy-MM-dd" and "yyyy-MM-dd hh:mm:ss", by
    // hand; anything else (the zero date among them) as the driver reads it.
    if ((value.size() == 10 || (value.size() == 19 && value[10] == ' ')) && value[4] == '-' && value[7] == '-') {
        const int year = digits(value, 0, 4);
        const int month = digits(value, 5, 2);
        const int day = digits(value, 8, 2);
        if (year > 0 && QDate::isValid(year, month, day))
            return QDate(year, month, day);
    }
    // The day of a date-time's text as of a date's: the driver's reading
    // (ISO 8601) stops at the day.
    return QDate::fromString(QString::fromLatin1(value.data(), qsizetype(value.size())), Qt::ISODate);
}

QDateTime ResultRows::dateTime(int column) const
{
    if (!result_)
        return query_->value(column).toDateTime();
    const std::string_view value = bytes(column);
    if (value.empty())
        return QDateTime();
    // A date column's value as a date-time: the start of its day.
    if (value.size() == 10)
        return date(column).startOfDay();
    // The server's usual text, "yyyy-MM-dd hh:mm:ss", read by hand as the
    // driver's reading (ISO 8601, wall-clock time) reads it. Making a
    // wall-clock time asks the system for its offset, which costs more
    // than looking up the same text read before.
    if (value.size() == 19 && value[4] == '-' && value[7] == '-' && value[10] == ' ' && value[13] == ':'
        && value[16] == ':') {
        Known<QDateTime>& known = last_[size_t(column)].knownTimes;
        if (const auto* read = known.find(value))
            return read->second;
        const int year = digits(value, 0, 4);
        const int month = digits(value, 5, 2);
        const int day = digits(value, 8, 2);
        const int hour = digits(value, 11, 2);
        const int minute = digits(value, 14, 2);
        const int second = digits(value, 17, 2);
        if (year > 0 && QDate::isValid(year, month, day) && QTime::isValid(hour, minute, second)) {
            QDateTime read(QDate(year, month, day), QTime(hour, minute, second));
            known.add(value, read);
            return read;
        }
    }
    QString text = QString::fromLatin1(value.data(), qsizetype(value.size()));
    // A TIMESTAMP in its short form, yyyyMMddhhmmss, as the driver reads it.
    if (text.size() == 14)
        text.insert(4, u'-').insert(7, u'-').insert(10, u'T').insert(13, u':').insert(16, u':');
    return QDateTime::fromString(text, Qt::ISODate);
}

} // namespace vardolin
