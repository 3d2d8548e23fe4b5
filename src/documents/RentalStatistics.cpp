#include "documents/RentalStatistics.h"

#include "documents/ExportFiles.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QHash>
#include <QSqlQuery>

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

    // The lines come grouped by their texts, so that each quantity and price
    // is read by the program's own number rules and every line keeps its own price.
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT ordre.vnr, ordre.antal, ordre.Price1, COUNT(*) "
                       "FROM mainordre INNER JOIN ordre ON mainordre.ordrenr = ordre.ordrenr "
                       "WHERE %1 AND mainordre.status = '3' "
                       "AND mainordre.DeliveryDate >= ? AND mainordre.DeliveryDate < ? "
                       "GROUP BY ordre.vnr, ordre.antal, ordre.Price1 ORDER BY ordre.vnr")
            .arg(condition),
        values);

    RentalStatistics result;
    QHash<QString, qsizetype> rowOf; // by item number, as the server groups it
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
    while (query.next()) {
        const QString vnr = query.value(0).toString();
        const std::optional<double> quantity = read(query.value(1).toString());
        const std::optional<double> price = read(query.value(2).toString());
        const qint64 count = query.value(3).toLongLong();
        const QString key = vnr.toLower();
        auto found = rowOf.constFind(key);
        if (found == rowOf.constEnd()) {
            found = rowOf.insert(key, result.rows.size());
            result.rows.append(StatisticsRow{from, to, vnr, 0, 0});
        }
        StatisticsRow& row = result.rows[*found];
        if (!quantity || !price) {
            result.unreadableLines += static_cast<int>(count);
            if (quantity)
                row.quantity += *quantity * count;
            continue;
        }
        row.quantity += *quantity * count;
        row.total += *quantity * *price * count;
    }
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
