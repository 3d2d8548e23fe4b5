/*
 * Finds post-code rows with their town and optional driving price, and formats that price the way
 * the order screen stores it. locatePostCode tries an exact match and then a prefix match.
 * postCodeRows returns every exact match. Both build their results through readPostCode.
 */
#include "masterdata/PostCodeLookup.h"

#include "masterdata/SqlText.h"
#include "shell/Database.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

PostCode readPostCode(const QSqlQuery& query)
{
    PostCode row;
    row.code = query.value(0).toString();
    row.town = query.value(1).toString();
    // A NULL price leaves the optional empty. A stored 0 still counts as a price.
    if (!query.value(2).isNull())
        row.price = query.value(2).toDouble();
    return row;
}

} // namespace

std::optional<PostCode> locatePostCode(Database& db, const QString& text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    QSqlQuery exact = db.exec(QStringLiteral("SELECT postnr, Byen, pris FROM postnr WHERE postnr = ? "
                                             "ORDER BY postnr LIMIT 1"),
                              {code});
    if (exact.next())
        return readPostCode(exact);
    // The prefix match is tried only when no exact code exists. likePrefix prepares the text for
    // LIKE with '!' as the escape character, and the lowest matching code wins. For example, "80"
    // with no exact row gives the first code beginning with "80".
    QSqlQuery prefix = db.exec(QStringLiteral("SELECT postnr, Byen, pris FROM postnr "
                                              "WHERE postnr LIKE ? ESCAPE '!' ORDER BY postnr LIMIT 1"),
                               {likePrefix(code)});
    if (prefix.next())
        return readPostCode(prefix);
    return std::nullopt;
}

QList<PostCode> postCodeRows(Database& db, const QString& code)
{
    QList<PostCode> rows;
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT postnr, Byen, pris FROM postnr WHERE postnr = ? ORDER BY postnr"), {textValue(code)});
    while (query.next())
        rows.append(readPostCode(query));
    return rows;
}

QString PostCode::drivingCharge() const
{
    return price ? drivingChargeText(*price) : QString();
}

QString drivingChargeText(double price)
{
    // Up to 15 significant digits are kept, with no trailing zeros, and the point becomes a comma.
    // For example, 37.25 gives "37,25".
    return QString::number(price, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace vardolin
