#include "documents/RentalStatistics.h"

#include "documents/ExportFiles.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace vardolin {

RentalStatistics computeRentalStatistics(Database& db, const QDate& from, const QDate& to,
                                         const StatisticsChoice& choice)
{
    Database::LongJob longJob(db);
    QString condition;
    QVariantList values;
    const QString item = choice.itemNumber.trimmed();
    const QString group = choice.groupNumber.trimmed();
    if (!item.isEmpty()) {
        condition = QStringLiteral("ordre.vnr = ?");
        values << item;
    } else if (!group.isEmpty()) {
        condition = QStringLiteral("ordre.gruppe = ?");
        values << group;
    } else {
        condition = QStringLiteral("ordre.vnr IN (SELECT vnr FROM vare)");
    }
    values << QDateTime(from, QTime(0, 0)) << QDateTime(to.addDays(1), QTime(0, 0));

    // Every line's own quantity and price, read by the program's own number
    // rules and summed per item here: a grouping of the texts on the server
    // would sort hundreds of thousands of rows into a temporary table first.
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT ordre.vnr, ordre.antal, ordre.Price1 "
                       "FROM mainordre INNER JOIN ordre ON mainordre.ordrenr = ordre.ordrenr "
                       "WHERE %1 AND mainordre.status = '3' "
                       "AND mainordre.DeliveryDate >= ? AND mainordre.DeliveryDate < ?")
            .arg(condition),
        values);

    RentalStatistics result;
    // Per item, as the server compares item numbers (without regard to case).
    QHash<QString, qsizetype> rowOf;
    QHash<QString, std::optional<double>> numbers;
    auto read = [&numbers](const QString& text) -> std::optional<double> {
        const auto known = numbers.constFind(text);
        if (known != numbers.constEnd())
            return *known;
        const std::optional<double> value = text.trimmed().isEmpty() ? std::optional<double>(0.0)
                                                                     : parseAmount(text);
        numbers.insert(text, value);
        return value;
    };
    QString lastItem;
    qsizetype lastRow = -1;
    while (query.next()) {
        const QString vnr = query.value(0).toString();
        if (lastRow < 0 || vnr != lastItem) {
            const QString key = vnr.toLower();
            auto found = rowOf.constFind(key);
            if (found == rowOf.constEnd()) {
                found = rowOf.insert(key, result.rows.size());
                result.rows.append(StatisticsRow{from, to, vnr, 0, 0});
            }
            lastItem = vnr;
            lastRow = *found;
        }
        StatisticsRow& row = result.rows[lastRow];
        const std::optional<double> quantity = read(query.value(1).toString());
        const std::optional<double> price = read(query.value(2).toString());
        if (!quantity || !price) {
            ++result.unreadableLines;
            if (quantity)
                row.quantity += *quantity;
            continue;
        }
        row.quantity += *quantity;
        row.total += *quantity * *price;
    }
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
        lines.append(quotedCsvLine({QString::number(++recId), formatDate(row.from), formatDate(row.to), row.item,
                                    formatQuantity(row.quantity), formatTwoDecimals(row.total)}));
    }
    return lines;
}

} // namespace vardolin
