/*
 * Maps item numbers across renumbers by joining varenrskift to vare on the item's ID. The current
 * number is therefore always read from vare.vnr. Two functions build SQL fragments for larger
 * statements to embed, and three run their own queries.
 */
#include "ordermodel/ItemRenumbers.h"

#include "shell/Database.h"

#include <QSqlQuery>

namespace vardolin {

QString currentItemNumberSql(const QString& lineNumber)
{
    // lineNumber is pasted in twice as SQL text, not bound, and COALESCE falls back to it when no
    // old number matches. For example, 'A1' renumbered to 'B1' yields 'B1', while a
    // never-renumbered 'C1' yields 'C1'.
    return QStringLiteral("COALESCE((SELECT rv.vnr FROM varenrskift rs JOIN vare rv ON rv.ID = rs.vareid "
                          "WHERE rs.gammelnr = %1 ORDER BY rv.ID LIMIT 1), %1)")
        .arg(lineNumber);
}

QString isOldNumberOfItemSql(const QString& lineNumber)
{
    // The fragment leaves one ? for the caller to bind to the item's current number.
    return QStringLiteral("%1 IN (SELECT rs.gammelnr FROM varenrskift rs JOIN vare rv ON rv.ID = rs.vareid "
                          "WHERE rv.vnr = ?)")
        .arg(lineNumber);
}

QStringList oldItemNumbers(Database& db, const QString& itemNumber)
{
    QStringList numbers;
    QSqlQuery query = db.exec(QStringLiteral("SELECT rs.gammelnr FROM varenrskift rs JOIN vare rv ON rv.ID = rs.vareid "
                                             "WHERE rv.vnr = ? ORDER BY rs.ID"),
                              {itemNumber.trimmed()});
    while (query.next())
        numbers << query.value(0).toString();
    return numbers;
}

QList<std::pair<QString, QString>> allOldItemNumbers(Database& db)
{
    QList<std::pair<QString, QString>> numbers;
    QSqlQuery query = db.exec(QStringLiteral("SELECT rs.gammelnr, rv.vnr FROM varenrskift rs JOIN vare rv ON rv.ID = rs.vareid "
                                             "ORDER BY rs.ID"));
    while (query.next())
        numbers.append({query.value(0).toString(), query.value(1).toString()});
    return numbers;
}

QHash<QString, QString> currentItemNumbers(Database& db, const QStringList& numbers)
{
    QHash<QString, QString> current;
    for (const QString& number : numbers) {
        // Blank numbers and repeats are skipped. The lookup trims, but the key is the number as
        // given, so " A1" and "A1" are looked up separately.
        if (number.trimmed().isEmpty() || current.contains(number))
            continue;
        const QVariant now = db.scalar(QStringLiteral("SELECT rv.vnr FROM varenrskift rs JOIN vare rv ON rv.ID = rs.vareid "
                                                      "WHERE rs.gammelnr = ? ORDER BY rv.ID LIMIT 1"),
                                       {number.trimmed()});
        // A number with no old-number row gets no entry in the result.
        if (now.isValid() && !now.isNull())
            current.insert(number, now.toString());
    }
    return current;
}

} // namespace vardolin
