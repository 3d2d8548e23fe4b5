/*
 * Reads, orders, checks and writes the rows of the gruppe table, whose group numbers are stored as
 * text. loadItemGroups turns each number into an int, while loadItemGroupRecords keeps the stored
 * text and orders it with numberBefore. significantDigits and isDigits serve both that ordering
 * and saveItemGroup's duplicate check, so "010" and "10" count as one number in both.
 * saveItemGroup makes its check and its writes in one transaction, and a renumbered group carries
 * its number into vare and pakkegruppe.
 */
#include "masterdata/ItemGroups.h"

#include "shell/Database.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>

namespace vardolin {

namespace {

// A group number without its leading zeros: the number it stands for.
QString significantDigits(const QString& digits)
{
    // The loop stops one character short of the end, so at least one digit stays: "000" gives "0"
    // and "0070" gives "70".
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits.at(first) == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}

bool isDigits(const QString& text)
{
    // Static, so the pattern is compiled once; signs, spaces and decimal points fail it, which is
    // why callers trim first.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

// Orders group numbers as numbers, however long; texts that are no number
// after them, as stored.
bool numberBefore(const QString& a, const QString& b)
{
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    const bool xn = isDigits(x);
    const bool yn = isDigits(y);
    // Returning xn puts the numeric side first, so every number sorts before every non-number.
    if (xn != yn)
        return xn;
    if (xn) {
        const QString sx = significantDigits(x);
        const QString sy = significantDigits(y);
        // Once leading zeros are gone, the shorter number is the smaller one, so "9" comes before
        // "10" although "10" is less than "9" as text.
        if (sx.size() != sy.size())
            return sx.size() < sy.size();
        // "010" and "10" both become "10", so neither is before the other and the stable sort
        // keeps their query order.
        return sx < sy;
    }
    return x < y;
}

} // namespace

QList<ItemGroup> loadItemGroups(Database& db)
{
    QList<ItemGroup> groups;
    QSqlQuery query = db.exec(QStringLiteral("SELECT nr, navn, ID FROM gruppe ORDER BY nr"));
    while (query.next()) {
        ItemGroup group;
        // Trimming first lets " 7 " read as 7; a number toInt cannot read, such as "12a", becomes
        // 0.
        group.nr = query.value(0).toString().trimmed().toInt();
        group.name = query.value(1).toString();
        group.id = query.value(2).toLongLong();
        groups.append(group);
    }
    // SQL ORDER BY nr sorts the text, which puts "10" before "9". This stable sort reorders by the
    // int and keeps the query order among equal numbers.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const ItemGroup& a, const ItemGroup& b) { return a.nr < b.nr; });
    return groups;
}

QList<ItemGroupRecord> loadItemGroupRecords(Database& db)
{
    QList<ItemGroupRecord> groups;
    // ORDER BY nr, ID sets the order that the stable sort keeps for numbers numberBefore treats as
    // equal.
    QSqlQuery query = db.exec(QStringLiteral("SELECT ID, nr, navn FROM gruppe ORDER BY nr, ID"));
    while (query.next())
        groups.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()});
    std::stable_sort(groups.begin(), groups.end(),
                     [](const ItemGroupRecord& a, const ItemGroupRecord& b) { return numberBefore(a.nr, b.nr); });
    return groups;
}

std::optional<ItemGroupRecord> itemGroupById(Database& db, qint64 id)
{
    QSqlQuery query = db.exec(QStringLiteral("SELECT ID, nr, navn FROM gruppe WHERE ID = ?"), {id});
    if (!query.next())
        return std::nullopt;
    return ItemGroupRecord{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()};
}

QString itemGroupRefusalText(ItemGroupRefusal refusal)
{
    switch (refusal) {
    case ItemGroupRefusal::NoNumber:
        // NoNumber has no message, so a caller shows nothing for a blank number.
        return {};
    case ItemGroupRefusal::NotDigits:
        return QStringLiteral("Du har indtastet forkerte oplysninger, gruppe nr kan KUN være tal");
    case ItemGroupRefusal::NumberTaken:
        return QStringLiteral("Der findes allerede en varegruppe med det nummer");
    case ItemGroupRefusal::Gone:
        return QStringLiteral("Varegruppen findes ikke længere");
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

ItemGroupSave saveItemGroup(Database& db, const ItemGroupRecord& group)
{
    const QString nr = group.nr.trimmed();
    // Both refusals are decided before any database access, and each returns id 0.
    if (nr.isEmpty())
        return {0, ItemGroupRefusal::NoNumber};
    if (!isDigits(nr))
        return {0, ItemGroupRefusal::NotDigits};

    ItemGroupSave result;
    runTransaction(db, [&] {
        // Every group locked, the gap after the last one included: a group
        // added meanwhile by another workstation waits for this one.
        QSqlQuery query = db.exec(QStringLiteral("SELECT ID, nr FROM gruppe FOR UPDATE"));
        bool found = false;
        QString storedNr;
        while (query.next()) {
            const qint64 id = query.value(0).toLongLong();
            // The group's own row is skipped in the duplicate check, so saving under its current
            // number is not refused; its stored number is kept for the cascade below.
            if (id == group.id) {
                found = true;
                storedNr = query.value(1).toString();
                continue;
            }
            const QString other = query.value(1).toString().trimmed();
            // A stored number that is not all digits never blocks a save, but a stored "10" blocks
            // "010".
            if (isDigits(other) && significantDigits(other) == significantDigits(nr)) {
                result = {0, ItemGroupRefusal::NumberTaken};
                // This return leaves only the lambda, before any write has been made.
                return;
            }
        }
        if (group.id != 0) {
            if (!found) {
                // Changing a group whose row no longer exists is refused, not inserted again.
                result = {0, ItemGroupRefusal::Gone};
                return;
            }
            db.exec(QStringLiteral("UPDATE gruppe SET navn = ?, nr = ? WHERE ID = ?"), {group.name, nr, group.id});
            // The group's items, and the packages shown in it, keep their group.
            if (storedNr != nr) {
                // Items are matched by the stored, untrimmed text. Changing a stored "7" to "07"
                // moves them, while equal text skips both updates.
                db.exec(QStringLiteral("UPDATE vare SET gruppe = ? WHERE gruppe = ?"), {nr, storedNr});
                db.exec(QStringLiteral("UPDATE pakkegruppe SET vgruppe = ? WHERE vgruppe = ?"), {nr, storedNr});
            }
            result = {group.id, std::nullopt};
        } else {
            db.exec(QStringLiteral("INSERT INTO gruppe (navn, nr) VALUES (?, ?)"), {group.name, nr});
            result = {db.lastInsertId(), std::nullopt};
        }
    });
    return result;
}

int itemsInGroup(Database& db, const QString& groupNr)
{
    // Exact text match: items that name "10" are not counted for "010".
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM vare WHERE gruppe = ?"), {groupNr}).toInt();
}

void deleteItemGroup(Database& db, qint64 id)
{
    // Only the gruppe row is removed; vare and pakkegruppe rows are left as they are.
    db.exec(QStringLiteral("DELETE FROM gruppe WHERE ID = ?"), {id});
}

} // namespace vardolin
