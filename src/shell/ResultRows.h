#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QSqlQuery;

namespace vardolin {

// The rows of a SELECT that Database::exec ran, read as the server sent
// them: from the result the MariaDB client library holds (or, for
// Database::readRows, the row it has just received), each value taken
// straight from its text. Qt's driver makes a QVariant of every value on its
// way to the caller, which a long read (an export's hundreds of thousands of
// lines) pays for value by value. Where the query holds no such result (a
// statement the server prepared, another driver), the rows are read through
// the query, value by value, with the same results.
//
// Every reading gives what the query's value would: a text column's text
// (the null text for NULL), a whole number, a date or a date-time. Rows
// read one after the other mostly repeat a column's text (a customer
// number, an account, a VAT rate) or a few texts over and over (an item's
// name, a quantity): a text equal to one the column read before shares it
// rather than being made anew.
class ResultRows {
public:
    // Reads the rows of `query`, which stands before its first row and is
    // not moved by anyone else while this lives.
    explicit ResultRows(QSqlQuery& query);
    ResultRows(const ResultRows&) = delete;
    ResultRows& operator=(const ResultRows&) = delete;

    // The next row; false when there is none.
    bool next();

    bool isNull(int column) const;
    // The value's text: the null text for NULL.
    QString text(int column) const;
    // A whole number column's value; 0 for NULL or what is no whole number.
    qint64 integer(int column) const;
    // A date column's value (of a date-time column, its day); the invalid
    // date for NULL and the zero date.
    QDate date(int column) const;
    // A date-time column's value; the invalid date-time for NULL and the
    // zero date.
    QDateTime dateTime(int column) const;

private:
    friend struct StreamedResult;
    // The rows of a result the client library hands on as they come
    // (a MYSQL_RES of mysql_use_result), for Database::readRows.
    explicit ResultRows(void* streamedResult);

    // The value's bytes in the held result (UTF-8); only when it is held.
    std::string_view bytes(int column) const;

    // Null for a streamed result.
    QSqlQuery* query_ = nullptr;
    // The client library's result (MYSQL_RES), its current row and the
    // lengths of its values; null when the rows go through the query.
    void* result_ = nullptr;
    char** row_ = nullptr;
    unsigned long* lengths_ = nullptr;
    unsigned int columns_ = 0;
    // Values a column read before, by their bytes, while the column repeats
    // itself often enough that looking them up costs less than making
    // them anew: at least one in four of its first lookups found its value.
    struct BytesHash {
        using is_transparent = void;
        size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
    };
    template <typename Value>
    struct Known {
        std::unordered_map<std::string, Value, BytesHash, std::equal_to<>> values;
        int lookups = 0;
        int found = 0;
        bool lookUp = true;

        // These bytes and their value read before; null when there is none.
        const std::pair<const std::string, Value>* find(std::string_view bytes)
        {
            if (!lookUp || bytes.size() > longest)
                return nullptr;
            ++lookups;
            if (const auto known = values.find(bytes); known != values.end()) {
                ++found;
                return &*known;
            }
            if (lookups == trial && found < trial / 4) {
                lookUp = false;
                values = {};
            }
            return nullptr;
        }
        // The value kept for later lookups; null when it is not.
        const std::pair<const std::string, Value>* add(std::string_view bytes, Value value)
        {
            if (!lookUp || bytes.size() > longest || values.size() >= most)
                return nullptr;
            return &*values.emplace(std::string(bytes), std::move(value)).first;
        }

        static constexpr int trial = 512;
        static constexpr size_t most = 4096;
        static constexpr size_t longest = 64;
    };
    struct ColumnTexts {
        // The text read last, and its bytes: a known one, or its own (which
        // is why the columns' entries never move).
        const QString* text = nullptr;
        std::string_view bytes;
        QString ownText;
        std::string ownBytes;
        Known<QString> known;
        // A date-time column's values.
        Known<QDateTime> knownTimes;
    };
    mutable std::vector<ColumnTexts> last_;
};

} // namespace vardolin
