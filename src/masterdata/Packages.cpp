/*
 * Reads and writes packages: a head row in pakkegruppe with its own prices, and member rows in
 * pakkevare that point to the head through the head's number rather than its ID. Because the link
 * is the number, loading, deleting and saving each go through that number. savePackage checks and
 * normalises the draft in memory first, and touches the database only once every check passes. The
 * writes run in one runTransaction, with locking reads on the head rows. The pick list and
 * single-item reads only feed the editor and write nothing.
 */
#include "masterdata/Packages.h"

#include "masterdata/Items.h"
#include "ordermodel/LineType.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace vardolin {

namespace {

// Line types are stored as text, so they are converted once here and reused as bound values in
// every insert and update.
const QString headType = storedText(LineType::PackageHead);
const QString memberType = storedText(LineType::PackageMember);

// Blank or whitespace-only input becomes "0", and other input is returned trimmed. For example, "
// " gives "0" and " 12 " gives "12".
QString orZero(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("0") : trimmed;
}

void insertMembers(Database& db, const QString& packageNr, const QList<PackageMemberLine>& members)
{
    // One statement for all members: a package of many members is saved in
    // one round trip.
    constexpr int perStatement = 200;
    // Each statement holds at most perStatement rows, so 450 members become three INSERTs of 200,
    // 200 and 50 rows. An empty member list runs no statement at all.
    for (qsizetype start = 0; start < members.size(); start += perStatement) {
        const qsizetype end = std::min(members.size(), start + perStatement);
        QStringList rows;
        QVariantList values;
        for (qsizetype i = start; i < end; ++i) {
            const PackageMemberLine& m = members[i];
            rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?)");
            // The nine values must follow the column list of the INSERT below in the same order,
            // one set for each placeholder group in rows.
            values << packageNr << m.nr << m.navn << m.pris << m.antal << m.moms << m.total << memberType
                   << QStringLiteral("0");
        }
        db.exec(QStringLiteral("INSERT INTO pakkevare (gruppe, nr, navn, pris, antal, moms, total, varetype, "
                               "slettet) VALUES ")
                    + rows.join(QStringLiteral(", ")),
                values);
    }
}

} // namespace

QList<PackageGroup> loadPackageGroups(Database& db)
{
    QList<PackageGroup> groups;
    QSqlQuery query = db.exec(QStringLiteral("SELECT nr, navn, ID FROM gruppe ORDER BY nr"));
    while (query.next())
        groups.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toLongLong()});
    // SQL sorts nr as text, where "10" comes before "9". This re-sort uses the number value so
    // that 9 comes before 10. A nr that is not a number becomes 0 and sorts first, and because the
    // sort is stable, such ties keep their text order.
    std::stable_sort(groups.begin(), groups.end(), [](const PackageGroup& a, const PackageGroup& b) {
        return a.nr.trimmed().toInt() < b.nr.trimmed().toInt();
    });
    return groups;
}

QList<PackageListRow> loadPackageList(Database& db)
{
    QList<PackageListRow> rows;
    QSqlQuery query = db.exec(QStringLiteral("SELECT ID, nr, navn, price1, tekst FROM pakkegruppe "
                                             "WHERE slettet = '0' ORDER BY nr, ID"));
    while (query.next()) {
        PackageListRow row;
        row.id = query.value(0).toLongLong();
        row.nr = query.value(1).toString();
        row.navn = query.value(2).toString();
        row.pris = query.value(3).toString();
        // A head with an empty price1 is shown as "0,00" rather than blank.
        if (row.pris.isEmpty())
            row.pris = QStringLiteral("0,00");
        row.tekst = query.value(4).toString();
        rows.append(row);
    }
    return rows;
}

std::optional<PackageDraft> loadPackage(Database& db, qint64 id)
{
    // The subquery takes the name of the first group, by ID, whose number equals the head's
    // vgruppe. It yields NULL when no group has that number.
    QSqlQuery head = db.exec(QStringLiteral("SELECT p.nr, p.navn, p.vgruppe, p.price1, p.price2, p.price3, "
                                            "p.price4, p.price5, p.moms, p.tekst, p.finans, p.erstat, p.norabat, "
                                            "(SELECT g.navn FROM gruppe g WHERE g.nr = p.vgruppe ORDER BY g.ID "
                                            "LIMIT 1) FROM pakkegruppe p WHERE p.ID = ?"),
                             {id});
    if (!head.next())
        return std::nullopt;
    PackageDraft draft;
    draft.id = id;
    draft.nr = head.value(0).toString();
    // originalNr keeps the number the members were loaded under, even if the user later edits nr.
    draft.originalNr = draft.nr;
    draft.navn = head.value(1).toString();
    draft.group = head.value(2).toString();
    for (int i = 0; i < 5; ++i)
        draft.prices[i] = head.value(3 + i).toString();
    draft.moms = head.value(8).toString();
    draft.tekst = head.value(9).toString();
    draft.finans = head.value(10).toString();
    draft.erstat = head.value(11).toString();
    draft.noDiscount = head.value(12).toString() == QLatin1String("1");
    draft.groupName = head.value(13).toString();
    // When no group name was found, because the group is gone or its name is empty, the group
    // number is dropped as well, so the editor shows no group.
    if (draft.groupName.isEmpty())
        draft.group.clear();

    // Members are found by the head's number. Every head sharing that number therefore sees the
    // same member rows.
    QSqlQuery members = db.exec(QStringLiteral("SELECT nr, navn, pris, antal, moms, total FROM pakkevare "
                                               "WHERE gruppe = ? ORDER BY nr, ID"),
                                {draft.nr});
    while (members.next()) {
        PackageMemberLine m;
        m.nr = members.value(0).toString();
        m.navn = members.value(1).toString();
        m.pris = members.value(2).toString();
        m.antal = members.value(3).toString();
        m.moms = members.value(4).toString();
        m.total = members.value(5).toString();
        draft.members.append(m);
    }
    return draft;
}

void deletePackage(Database& db, qint64 id)
{
    runTransaction(db, [&] {
        // The locking read both fetches the number the members hang on and holds the head row
        // until commit. If no row is found, the ID is already gone and nothing is deleted.
        const QVariant nr = db.scalar(QStringLiteral("SELECT nr FROM pakkegruppe WHERE ID = ? FOR UPDATE"), {id});
        if (!nr.isValid())
            return;
        db.exec(QStringLiteral("DELETE FROM pakkegruppe WHERE ID = ?"), {id});
        // The members are removed only when no head is left with this number. If an older head
        // with the same number remains, the shared members stay.
        const int others = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pakkegruppe WHERE nr = ?"), {nr}).toInt();
        if (others == 0)
            db.exec(QStringLiteral("DELETE FROM pakkevare WHERE gruppe = ?"), {nr});
    });
}

std::optional<QString> memberTotal(const QString& antal, const QString& pris)
{
    const std::optional<double> quantity = parseAmount(antal);
    const std::optional<double> price = parseAmount(pris);
    if (!quantity || !price)
        return std::nullopt;
    // Both texts must parse. For example, quantity 2 and price 12.5 multiply to 25, which
    // formatTwoDecimals renders with two decimals.
    return formatTwoDecimals(*quantity * *price);
}

std::optional<PackageRefusal> savePackage(Database& db, PackageDraft& draft)
{
    draft.nr = draft.nr.trimmed();
    if (draft.nr.isEmpty())
        return PackageRefusal{QStringLiteral("Du SKAL have et pakke NR på")};
    if (draft.navn.trimmed().isEmpty())
        return PackageRefusal{QStringLiteral("Du SKAL have et pakke NAVN på")};

    // Blanks are turned into "0" before the number checks below, so an empty price passes as zero.
    // finans is defaulted but is not in the list of fields checked as numbers.
    for (int i = 0; i < 5; ++i)
        draft.prices[i] = orZero(draft.prices[i]);
    draft.finans = orZero(draft.finans);
    draft.moms = orZero(draft.moms);
    draft.erstat = orZero(draft.erstat);
    const struct {
        const QString* text;
        QString caption;
    } numbers[] = {
        {&draft.prices[0], QStringLiteral("Salgspris1")}, {&draft.prices[1], QStringLiteral("Salgspris2")},
        {&draft.prices[2], QStringLiteral("Salgspris3")}, {&draft.prices[3], QStringLiteral("Salgspris4")},
        {&draft.prices[4], QStringLiteral("Salgspris5")}, {&draft.moms, QStringLiteral("Moms")},
        {&draft.erstat, QStringLiteral("Erstatning")},
    };
    // The first field that fails to parse decides the refusal, checked in the order listed: prices
    // 1 to 5, then moms, then erstat.
    for (const auto& number : numbers) {
        if (!parseAmount(*number.text))
            return PackageRefusal{QStringLiteral("%1 skal være et tal").arg(number.caption)};
    }
    for (PackageMemberLine& member : draft.members) {
        member.antal = member.antal.trimmed();
        member.pris = member.pris.trimmed();
        if (!parseAmount(member.antal))
            return PackageRefusal{QStringLiteral("Antal for %1 skal være et tal").arg(member.nr)};
        if (!parseAmount(member.pris))
            return PackageRefusal{QStringLiteral("Prisen for %1 skal være et tal").arg(member.nr)};
        // Both values parsed just above, so memberTotal cannot be empty here. The stored total is
        // always recomputed from the trimmed quantity and price.
        member.total = *memberTotal(member.antal, member.pris);
    }

    // A refusal comes before anything is written.
    std::optional<PackageRefusal> refusal;
    runTransaction(db, [&] {
        // Each run of the transaction body starts with no refusal, so only the outcome of the last
        // run is returned.
        refusal.reset();
        // The number is the members' key: no other head may have it. The
        // locking read keeps two workstations from creating one number at once.
        const QVariant taken = db.scalar(QStringLiteral("SELECT ID FROM pakkegruppe WHERE nr = ? AND ID <> ? "
                                                        "LIMIT 1 FOR UPDATE"),
                                         {draft.nr, draft.id});
        if (taken.isValid()) {
            refusal = PackageRefusal{QStringLiteral("Pakke nr. %1 findes allerede").arg(draft.nr)};
            return;
        }

        // The order matches the INSERT column list and the SET list of the UPDATE. The UPDATE
        // appends the ID as the last bound value.
        const QVariantList headValues{draft.nr,          draft.navn,      draft.group,     headType,
                                      QStringLiteral("0"), draft.prices[0], draft.prices[1], draft.prices[2],
                                      draft.prices[3],   draft.prices[4], draft.moms,      draft.tekst,
                                      draft.finans,      draft.erstat,
                                      draft.noDiscount ? QStringLiteral("1") : QStringLiteral("0")};
        if (draft.id == 0) {
            db.exec(QStringLiteral("INSERT INTO pakkegruppe (nr, navn, vgruppe, varetype, slettet, price1, price2, "
                                   "price3, price4, price5, moms, tekst, finans, erstat, norabat) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    headValues);
        } else {
            // The number is read before the update overwrites it, because the existing members are
            // still stored under the old number.
            const QVariant stored
                = db.scalar(QStringLiteral("SELECT nr FROM pakkegruppe WHERE ID = ? FOR UPDATE"), {draft.id});
            if (!stored.isValid()) {
                refusal = PackageRefusal{QStringLiteral("Pakken findes ikke længere; den er slettet fra en anden "
                                                        "arbejdsstation")};
                return;
            }
            QVariantList values = headValues;
            values << draft.id;
            db.exec(QStringLiteral("UPDATE pakkegruppe SET nr = ?, navn = ?, vgruppe = ?, varetype = ?, slettet = ?, "
                                   "price1 = ?, price2 = ?, price3 = ?, price4 = ?, price5 = ?, moms = ?, tekst = ?, "
                                   "finans = ?, erstat = ?, norabat = ? WHERE ID = ?"),
                    values);
            // The members are replaced as a whole, under the number the head has now.
            db.exec(QStringLiteral("DELETE FROM pakkevare WHERE gruppe = ?"), {stored.toString()});
        }
        // Members are written under the current number. After a renumbering, the delete above has
        // already removed the rows under the old number.
        insertMembers(db, draft.nr, draft.members);
    });
    return refusal;
}

QList<PackagePickRow> loadPackagePickList(Database& db, const QString& groupNr, int priceList, bool byLocation)
{
    QList<PackagePickRow> rows;
    // The price list is forced into 1 to 5, so 0 gives price list 1 and 7 gives price list 5.
    for (const ItemPickRow& item : itemPickRowsByPriceList(db, groupNr, std::clamp(priceList, 1, 5), byLocation))
        rows.append({item.id.toLongLong(), item.nr, item.navn, item.antal, item.pris});
    return rows;
}

std::optional<PackageItem> loadPackageItem(Database& db, qint64 id)
{
    QSqlQuery query = db.exec(QStringLiteral("SELECT vnr, vnavn, tekst, moms, erstat, price1, price2, price3, "
                                             "price4, price5 FROM vare WHERE ID = ?"),
                              {id});
    if (!query.next())
        return std::nullopt;
    PackageItem item;
    item.vnr = query.value(0).toString();
    item.vnavn = query.value(1).toString();
    item.tekst = query.value(2).toString();
    item.moms = query.value(3).toString();
    item.erstat = query.value(4).toString();
    // Result columns 5 to 9 hold price1 to price5.
    for (int i = 0; i < 5; ++i)
        item.prices[i] = query.value(5 + i).toString();
    return item;
}

} // namespace vardolin
