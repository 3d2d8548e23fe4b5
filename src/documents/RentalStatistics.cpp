/*
 * Sums invoiced lines per item over a range of delivery dates and turns the sums into CSV lines.
 * computeRentalStatistics builds one query and splits it by MOD(mainordre.ID, n) into parts. Part
 * 0 is read on the caller's connection and the others at the same time on connections of their
 * own. The parts' rows are then merged under each item's number of today and sorted without regard
 * to case. readPart parses quantities and prices in the program and counts the lines it cannot
 * read.
 */
#include "documents/RentalStatistics.h"

#include "documents/ExportFiles.h"
#include "ordermodel/ItemRenumbers.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/LineType.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <exception>
#include <future>
#include <optional>
#include <vector>

namespace vardolin {

namespace {

// The lines are read on connections side by side: the server joins and the
// program reads the texts in parallel.
constexpr int readingConnections = rentalStatisticsConnections;

// Per item, as the server compares item numbers (without regard to case).
struct ItemSums {
    // The rows appear in the order their items were first seen.
    QList<StatisticsRow> rows;
    // Maps a lower-cased item number to its row's index in rows.
    QHash<QString, qsizetype> rowOf;
    // Lines whose quantity or price text did not parse.
    int unreadableLines = 0;

    // Finds or appends an item's row, matching on the lower-cased number: "ab1" and "AB1" share
    // one row, which keeps the spelling seen first. from and to only fill a new row.
    StatisticsRow& rowFor(const QString& vnr, const QDate& from, const QDate& to)
    {
        const QString key = vnr.toLower();
        auto found = rowOf.constFind(key);
        if (found == rowOf.constEnd()) {
            found = rowOf.insert(key, rows.size());
            rows.append(StatisticsRow{from, to, vnr, 0, 0});
        }
        // The reference holds only until the next append, which may move the list's storage.
        return rows[*found];
    }
};

ItemSums readPart(Database& db, const QString& sql, const QVariantList& values, const QDate& from,
                  const QDate& to)
{
    ItemSums sums;
    QSqlQuery query = db.exec(sql, values);
    // Quantities and prices repeat: each text is read once.
    QHash<QString, std::optional<double>> numbers;
    // Failed parses are stored as well, so a bad text is also parsed only once.
    auto read = [&numbers](const QString& text) -> std::optional<double> {
        const auto known = numbers.constFind(text);
        if (known != numbers.constEnd())
            return *known;
        // A blank text counts as 0, not as unreadable.
        const std::optional<double> value = text.trimmed().isEmpty() ? std::optional<double>(0.0)
                                                                     : parseAmount(text);
        numbers.insert(text, value);
        return value;
    };
    QString lastItem;
    StatisticsRow* row = nullptr;
    while (query.next()) {
        const QString vnr = query.value(0).toString();
        // Lines of the same item reuse the row without a hash lookup. The compare is exact, so a
        // change of case only looks up the same row again.
        if (!row || vnr != lastItem) {
            row = &sums.rowFor(vnr, from, to);
            lastItem = vnr;
        }
        const std::optional<double> quantity = read(query.value(1).toString());
        const std::optional<double> price = read(query.value(2).toString());
        // The quantity is added even without a price. For example, quantity "2" with an unreadable
        // price adds 2 to the quantity, nothing to the total, and counts one unreadable line.
        if (quantity)
            row->quantity += *quantity;
        if (!quantity || !price) {
            ++sums.unreadableLines;
            continue;
        }
        row->total += *quantity * *price;
    }
    return sums;
}

} // namespace

RentalStatistics computeRentalStatistics(Database& db, const QDate& from, const QDate& to,
                                         const StatisticsChoice& choice)
{
    QString condition;
    QVariantList values;
    const QString item = choice.itemNumber.trimmed();
    const QString group = choice.groupNumber.trimmed();
    // An invoiced line may carry a number its item had before a renumber:
    // it counts for the item under its number of today.
    QHash<QString, QString> renamed;
    // Old numbers are keyed lower-cased to match the case-blind grouping.
    for (const auto& [old, current] : allOldItemNumbers(db))
        renamed.insert(old.toLower(), current);
    if (!item.isEmpty()) {
        // With renumbers known, the item filter also takes lines under an old number of the item,
        // so the item is bound a second time for that condition.
        condition = renamed.isEmpty() ? QStringLiteral("ordre.vnr = ?")
                                      : QStringLiteral("(ordre.vnr = ? OR %1)")
                                            .arg(isOldNumberOfItemSql(QStringLiteral("ordre.vnr")));
        values << item;
        if (!renamed.isEmpty())
            values << item;
    } else if (!group.isEmpty()) {
        condition = QStringLiteral("ordre.gruppe = ?");
        values << group;
    } else {
        // With no filter, a line counts only if its number is an item today or an old number of an
        // existing item.
        condition = renamed.isEmpty() ? QStringLiteral("ordre.vnr IN (SELECT vnr FROM vare)")
                                      : QStringLiteral("(ordre.vnr IN (SELECT vnr FROM vare) "
                                                       "OR ordre.vnr IN (SELECT rs.gammelnr FROM varenrskift rs "
                                                       "JOIN vare rv ON rv.ID = rs.vareid))");
    }
    // The range runs to midnight after `to`, so the last day counts in full. For example, 1 to 31
    // March reads from 1 March 00:00 up to, but not including, 1 April 00:00.
    values << QDateTime(from, QTime(0, 0)) << QDateTime(to.addDays(1), QTime(0, 0));

    // Every line's own quantity and price (group headings and text lines
    // are no items), read by the program's own number rules and summed per
    // item here: the amounts are texts with a decimal
    // comma, which the server would misread.
    const QString sql = QStringLiteral("SELECT ordre.vnr, ordre.antal, ordre.Price1 "
                                       "FROM mainordre INNER JOIN ordre ON mainordre.ordrenr = ordre.ordrenr "
                                       "WHERE %1 AND mainordre.status IN (%2) "
                                       "AND (ordre.varetype IS NULL OR TRIM(ordre.varetype) NOT IN (%3)) "
                                       "AND mainordre.DeliveryDate >= ? AND mainordre.DeliveryDate < ? "
                                       "AND MOD(mainordre.ID, ?) = ?")
                            .arg(condition, statusListSql({OrderStatus::Invoiced}),
                                 lineTypeListSql(lineTypesWhere(isTextOnly)));
    // Each part adds the divisor and its own remainder, so part k reads the orders whose ID mod n
    // is k, and every order falls in exactly one part. With n = 4, order ID 10 goes to part 2.
    const auto partValues = [&values](int part) {
        return values + QVariantList{readingConnections, part};
    };

    // The other parts on connections of their own, this one on the caller's.
    std::vector<std::future<ItemSums>> others;
    for (int part = 1; part < readingConnections; ++part)
        others.push_back(std::async(std::launch::async, [config = db.config(), &sql, values = partValues(part),
                                                         from, to] {
            Database reader(config);
            reader.open();
            Database::LongJob longJob(reader);
            return readPart(reader, sql, values, from, to);
        }));
    std::optional<ItemSums> first;
    std::exception_ptr failure;
    // A failure here is caught so that the other parts are still waited on. The first failure,
    // this part's before the others in order, is the one rethrown.
    try {
        Database::LongJob longJob(db);
        first = readPart(db, sql, partValues(0), from, to);
    } catch (...) {
        failure = std::current_exception();
    }
    std::vector<ItemSums> parts;
    for (std::future<ItemSums>& other : others) {
        try {
            parts.push_back(other.get());
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);

    // first is set whenever nothing failed.
    ItemSums all = std::move(*first);
    // Lines under an old number are added to the item's row.
    if (!renamed.isEmpty()) {
        // Part 0 is rebuilt into a fresh ItemSums, since rowFor cannot append to the list being
        // walked.
        ItemSums merged;
        merged.unreadableLines = all.unreadableLines;
        for (const StatisticsRow& row : std::as_const(all.rows)) {
            // Old "A1" renamed "B7": a row A1 with quantity 3 and a row B7 with quantity 2 end as
            // B7 with quantity 5.
            StatisticsRow& sum = merged.rowFor(renamed.value(row.item.toLower(), row.item), from, to);
            sum.quantity += row.quantity;
            sum.total += row.total;
        }
        all = std::move(merged);
    }
    for (const ItemSums& part : parts) {
        all.unreadableLines += part.unreadableLines;
        for (const StatisticsRow& row : part.rows) {
            StatisticsRow& sum = all.rowFor(renamed.value(row.item.toLower(), row.item), from, to);
            sum.quantity += row.quantity;
            sum.total += row.total;
        }
    }
    RentalStatistics result;
    result.rows = std::move(all.rows);
    result.unreadableLines = all.unreadableLines;
    // Sorted without regard to case, matching how rows were grouped.
    std::sort(result.rows.begin(), result.rows.end(), [](const StatisticsRow& a, const StatisticsRow& b) {
        return QString::compare(a.item, b.item, Qt::CaseInsensitive) < 0;
    });
    return result;
}

QStringList statisticsCsvLines(const QList<StatisticsRow>& rows)
{
    QStringList lines{quotedCsvLine({QStringLiteral("RecId"), QStringLiteral("fraDato"), QStringLiteral("tilDato"),
                                     QStringLiteral("Varenr"), QStringLiteral("antal"), QStringLiteral("total")})};
    int recId = 0;
    for (const StatisticsRow& row : rows) {
        // RecId counts from 1. Every field goes through the quoting helper, and the total is
        // formatted with two decimals.
        lines.append(quotedCsvLine({QString::number(++recId), formatDate(row.from), formatDate(row.to), row.item,
                                    formatQuantity(row.quantity), formatTwoDecimals(row.total)}));
    }
    return lines;
}

} // namespace vardolin
