/*
 * Lists the rows that can be picked in one item group and turns a picked row into a request to add
 * an order line. pickGroup checks the order head, reads the setup row, builds a query from the
 * editor's availability context and the customer's price list, and stores the rows that
 * pickRowsForGroup returns. pickRow and rowOfId only index those stored rows, so pickGroup or
 * relist must have listed first. Packages come ahead of items. In the forecast a row's quantity is
 * the smallest free amount over the period's days; outside it, the stock. Either way, what the
 * work lines already hold is taken off.
 */
#include "orders/PickList.h"

#include "masterdata/Forecast.h"
#include "orders/OrderEditor.h"
#include "orders/OrderEntry.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QSqlQuery>
#include <QStringList>

#include <cmath>
#include <limits>
#include <vector>

namespace vardolin {

namespace {

const QString caption = QStringLiteral("Ordre");
// Package rows are numbered from here, counting every package of the group.
constexpr int FirstPackageId = 99000;

// The price column a price list selects: 0 .. 4 for "1" .. "5"; -1 for any
// other text.
int priceColumn(const QString& priceList)
{
    // " 3 " trims to 3 and gives column 2; "0", "6" or a blank gives -1.
    bool ok = false;
    const int list = priceList.trimmed().toInt(&ok);
    return ok && list >= 1 && list <= 5 ? list - 1 : -1;
}

struct SetupForPick {
    std::optional<QDateTime> base;
    bool usePlaceNumbers = false;
};

SetupForPick readSetup(Database& db)
{
    // With no setup row, both fields keep their defaults: no base and no place numbers.
    SetupForPick setup;
    QSqlQuery query = db.exec(QStringLiteral("SELECT forcast, useplasnr FROM setup ORDER BY ID LIMIT 1"));
    if (query.next()) {
        const QVariant base = query.value(0);
        if (!base.isNull() && base.toDateTime().isValid())
            setup.base = base.toDateTime();
        setup.usePlaceNumbers = query.value(1).toString().trimmed() == QStringLiteral("1");
    }
    return setup;
}

// One member of a package as the package query returns it.
struct Member {
    QString nr;
    QString perPackage;
    bool hasRow = false; // a forecast row, or outside the forecast an item row
    double free = 0;     // the smallest free day, or the stock
};

struct Package {
    QString nr;
    QString navn;
    QString group;
    QString prices[5];
    std::vector<Member> members;
};

// The whole packages the members allow, or nothing: no members, a member
// quantity that is not above 0, or no member with a row.
std::optional<double> packagesFree(const Package& package, const QList<WorkLine>& lines)
{
    // Every member's per-package quantity must parse above 0 before any division. Members without
    // a row are skipped, so if no member has one, best stays empty. For example, member A has 10
    // free, 3 on order and 2 per package, giving floor(7/2) = 3; member B has 5 free at 1 per
    // package, giving 5; the result is 3. It can be negative when the order already holds more
    // than is free.
    if (package.members.empty())
        return std::nullopt;
    for (const Member& member : package.members) {
        const std::optional<double> perPackage = parseAmount(member.perPackage);
        if (!perPackage || *perPackage <= 0)
            return std::nullopt;
    }
    std::optional<double> best;
    for (const Member& member : package.members) {
        if (!member.hasRow)
            continue;
        // The first loop has already shown that this parses.
        const double perPackage = *parseAmount(member.perPackage);
        const double free = std::floor((member.free - quantityOnOrder(lines, member.nr)) / perPackage);
        if (!best || free < *best)
            best = free;
    }
    return best;
}

} // namespace

QString pickListPrice(const QString& stored)
{
    const std::optional<double> price = parseAmount(stored);
    // A price that parses is shown with two decimals; any other text is shown trimmed.
    return price ? formatTwoDecimals(*price) : stored.trimmed();
}

QList<PickRow> pickRowsForGroup(Database& db, const PickListQuery& query, const QList<WorkLine>& lines)
{
    const AvailabilityContext& context = query.context;
    const bool inForecast = periodLiesInForecast(context, query.base);
    // In the forecast the period's days are read; a period whose last day
    // lies before its first reads none.
    const bool readDays = inForecast && context.fromDay <= context.toDay;
    // The saved reservation and the day columns are read only when there are days. Day columns use
    // the f alias, so days is either empty or ", f.<day>, f.<day>…".
    SavedReservation saved;
    QStringList dayColumns;
    if (readDays) {
        saved = loadSavedReservation(db, context, *query.base);
        for (int day = context.fromDay; day <= context.toDay; ++day)
            dayColumns << QStringLiteral("f.") + forecastDayColumn(day);
    }
    const QString days = dayColumns.isEmpty() ? QString() : QStringLiteral(", ") + dayColumns.join(QStringLiteral(", "));
    const int priceIndex = priceColumn(query.priceList);
    QList<PickRow> rows;

    // Packages first, each with its members and their forecast rows (or,
    // outside the forecast, their stock) in one statement. Without days to
    // read in the forecast there are no package rows.
    if (!inForecast || readDays) {
        // Outside the forecast, vare is joined under the same alias f. That way column 11 (f.vnr)
        // tells whether the member has a row in both cases, and column 12 is either the stock or
        // the first day.
        const QString memberRows = inForecast
            ? QStringLiteral("LEFT JOIN forcast f ON f.vnr = m.nr AND f.vnr IN (SELECT vnr FROM vare)")
            : QStringLiteral("LEFT JOIN vare f ON f.vnr = m.nr");
        const QString memberValues = inForecast ? QStringLiteral("f.vnr") + days : QStringLiteral("f.vnr, f.antal");
        // Ordering by p.nr and then p.ID keeps each package's rows together, which the loop below
        // needs because it starts a new package whenever the ID changes.
        QSqlQuery packages = db.exec(
            QStringLiteral("SELECT p.ID, p.nr, p.navn, p.vgruppe, p.price1, p.price2, p.price3, p.price4, p.price5, "
                           "m.nr, m.antal, %1 FROM pakkegruppe p "
                           "LEFT JOIN pakkevare m ON m.gruppe = p.nr %2 "
                           "WHERE p.vgruppe = ? ORDER BY p.nr, p.ID, m.nr, m.ID")
                .arg(memberValues, memberRows),
            {query.group});
        std::vector<Package> list;
        QVariant current;
        while (packages.next()) {
            if (list.empty() || packages.value(0) != current) {
                current = packages.value(0);
                Package package;
                package.nr = packages.value(1).toString();
                package.navn = packages.value(2).toString();
                package.group = packages.value(3).toString();
                for (int i = 0; i < 5; ++i)
                    package.prices[i] = packages.value(4 + i).toString();
                list.push_back(package);
            }
            // The LEFT JOIN returns one row with a null member for a package that has none. The
            // package is still listed, and packagesFree then drops it.
            if (packages.value(9).isNull())
                continue; // a package without members
            Member member;
            member.nr = packages.value(9).toString();
            member.perPackage = packages.value(10).toString();
            member.hasRow = !packages.value(11).isNull();
            if (member.hasRow) {
                if (inForecast) {
                    // Day columns start at 12, so with fromDay 5, day 7 is read from column 14.
                    member.free = smallestFree(
                        context, member.nr,
                        [&](int day) { return packages.value(12 + day - context.fromDay).toDouble(); }, saved);
                } else {
                    member.free = packages.value(12).toDouble();
                }
            }
            list.back().members.push_back(member);
        }
        int k = 0;
        for (const Package& package : list) {
            ++k;
            const std::optional<double> free = packagesFree(package, lines);
            if (!free)
                continue;
            PickRow row;
            row.status = PickRowKind::Package;
            // For example, group "10" and package "3" give "10-P*3".
            row.nr = package.group + QStringLiteral("-P*") + package.nr;
            row.navn = package.navn;
            row.antal = formatTwoDecimals(*free);
            row.gruppe = package.group;
            row.id = QString::number(FirstPackageId + k);
            // A package gets a price only when a list is chosen and that price is not blank;
            // otherwise pris keeps its default.
            if (priceIndex >= 0 && !package.prices[priceIndex].trimmed().isEmpty())
                row.pris = pickListPrice(package.prices[priceIndex]);
            rows.append(row);
        }
    }

    // Then the items: in the forecast only those with a forecast row.
    QSqlQuery items = inForecast
        ? db.exec(QStringLiteral("SELECT v.ID, v.vnr, v.vnavn, v.antal, v.price1, v.price2, v.price3, "
                                 "v.price4, v.price5%1 FROM vare v INNER JOIN forcast f ON v.vnr = f.vnr "
                                 "WHERE v.gruppe = ? ORDER BY v.vnr")
                      .arg(days),
                  {query.group})
        : db.exec(QStringLiteral("SELECT ID, vnr, vnavn, antal, price1, price2, price3, price4, price5 "
                                 "FROM vare WHERE gruppe = ? ORDER BY %1")
                      .arg(query.usePlaceNumbers ? QStringLiteral("plasnr") : QStringLiteral("vnr")),
                  {query.group});
    while (items.next()) {
        PickRow row;
        row.id = items.value(0).toString();
        row.nr = items.value(1).toString();
        row.navn = items.value(2).toString();
        double free = 0;
        if (!inForecast)
            free = items.value(3).toDouble();
        else if (readDays)
            free = smallestFree(
                context, row.nr, [&](int day) { return items.value(9 + day - context.fromDay).toDouble(); }, saved);
        else
            free = NoDayRead;
        // For example, 12 free with 4 on the work lines shows 8 with two decimals.
        row.antal = formatTwoDecimals(free - quantityOnOrder(lines, row.nr));
        if (priceIndex >= 0) {
            const QString price = items.value(4 + priceIndex).toString();
            // Unlike packages, every item gets a price once a list is chosen; a blank price shows
            // "0,00".
            row.pris = price.trimmed().isEmpty() ? QStringLiteral("0,00") : pickListPrice(price);
        }
        rows.append(row);
    }
    return rows;
}

PickList::PickList(Database& db, OrderEditor& editor, Prompter& prompter, const LanguageTexts& texts)
    : db_(db)
    , editor_(editor)
    , prompter_(prompter)
    , texts_(texts)
{
}

GroupPickOutcome PickList::pickGroup(const QString& groupNr, bool hasId, PickPath path)
{
    OrderHead& head = editor_.entry().head;
    // The use date is checked before the group. Both early returns leave the head and rows_ as
    // they were.
    if (head.useDate.trimmed().isEmpty()) {
        prompter_.information(caption, QStringLiteral("Mangler dato"));
        return GroupPickOutcome::NoUseDate;
    }
    if (!hasId)
        return GroupPickOutcome::NoGroup;
    // The head switches to the group before the forecast check, so even NoForecastBase leaves this
    // group as current.
    head.groupGridShown = false;
    head.currentGroupNr = groupNr;

    const SetupForPick setup = readSetup(db_);
    // Only key picks stop without a forecast base; mouse picks go on to the period check.
    if (path == PickPath::Key && !setup.base) {
        prompter_.information(caption, QStringLiteral("Du har et Problem med din forcast tabel, vælg Setup gruppe "
                                                      "og tryk på forcast knappen"));
        return GroupPickOutcome::NoForecastBase;
    }
    PickListQuery query;
    query.context = availabilityContext(editor_.state(), editor_.entry());
    query.base = setup.base;
    query.usePlaceNumbers = setup.usePlaceNumbers;
    query.group = groupNr;
    query.priceList = head.customer.priceList;
    if (!periodLiesInForecast(query.context, query.base))
        prompter_.information(caption, QStringLiteral("Dato ligger IKKE inde for Forcast, der vises total lager værdier"));
    rows_.clear();
    rows_ = pickRowsForGroup(db_, query, editor_.workLines());
    return GroupPickOutcome::Listed;
}

GroupPickOutcome PickList::relist()
{
    // Re-lists the current group as a mouse pick, so a missing forecast base never stops it.
    return pickGroup(editor_.entry().head.currentGroupNr, true, PickPath::Mouse);
}

bool PickList::priceListChosen(RowGesture gesture) const
{
    if (!editor_.entry().head.customer.priceList.trimmed().isEmpty())
        return true;
    // The same check has two wordings, one for double clicks and one for the other gestures.
    prompter_.information(caption, gesture == RowGesture::DoubleClick
                                       ? QStringLiteral("Der er ikke valgt nogen prisliste")
                                       : QStringLiteral("Der er ikke valgt prisliste"));
    return false;
}

std::optional<AddItemRequest> PickList::pickRow(int index, RowGesture gesture, QChar typed)
{
    // The price list is checked before the index, so a missing list prompts even for a row that
    // does not exist.
    if (!priceListChosen(gesture))
        return std::nullopt;
    if (index < 0 || index >= rows_.size() || rows_[index].id.trimmed().isEmpty())
        return std::nullopt;
    const PickRow row = rows_[index];
    OrderEntry& entry = editor_.entry();
    AppState& state = editor_.state();

    AddItemRequest request;
    request.id = row.id;
    PickedItem& item = request.item;
    item.kind = row.status;
    item.rowNumber = row.nr;
    item.rowGroup = row.gruppe;
    item.currentGroup = entry.head.currentGroupNr;

    // 0 number, 1 name, 2-6 prices, 7 description, 8 order text, 9 follow
    // text, 10 reference, 11 type, 12 location, 13 no discount, 14 account,
    // 15 VAT, 16/17 show texts, 18 replacement price.
    QSqlQuery picked = item.kind == PickRowKind::Item
        ? db_.exec(QStringLiteral("SELECT vnr, vnavn, price1, price2, price3, price4, price5, tekst, ordretekst, "
                                  "folgetekst, refnr1, varetype, varelok, norabat, finansnr, moms, otekstshow, "
                                  "ftekstshow, erstat FROM vare WHERE ID = ?"),
                   {row.id})
        : db_.exec(QStringLiteral("SELECT nr, navn, price1, price2, price3, price4, price5, tekst, ordretekst, "
                                  "folgetekst, '', varetype, varelok, norabat, finansnr, moms, otekstshow, "
                                  "ftekstshow, erstat FROM pakkegruppe WHERE nr = ? ORDER BY ID LIMIT 1"),
                   {item.packageNumber()});
    if (!picked.next())
        return std::nullopt;
    item.reference = picked.value(10).toString();
    item.lineType = picked.value(11).toString();
    item.location = picked.value(12).toString();
    item.noDiscount = picked.value(13).toString();
    item.accountNumber = picked.value(14).toString();
    item.vat = picked.value(15).toString();
    item.showOrderText = picked.value(16).toString();
    item.showFollowText = picked.value(17).toString();
    item.replacementPrice = picked.value(18).toString();

    AddItemForm& form = request.form;
    // An item takes its number from vare, while a package keeps its pick-row number such as
    // "10-P*3".
    form.number = item.kind == PickRowKind::Item ? picked.value(0).toString() : row.nr;

    // Already on the order: any line whose number begins with this one.
    for (const WorkLine& line : editor_.workLines()) {
        // This is a case-insensitive prefix match, so a line "abc12" counts for the number "ABC".
        // The user is asked once; if they decline, nothing is added.
        if (line.itemNumber.startsWith(form.number, Qt::CaseInsensitive)) {
            if (!prompter_.confirm(QStringLiteral("Varen findes"), texts_.textById(3152), texts_.textById(3153),
                                   state.confirmDefaultOk))
                return std::nullopt;
            break;
        }
    }
    // A blank first price ends the pick with no request, even after the user has confirmed.
    if (picked.value(2).toString().trimmed().isEmpty())
        return std::nullopt;

    form.description = picked.value(7).toString();
    form.name = gesture == RowGesture::DoubleClick || item.kind == PickRowKind::Package
        ? row.navn
        : picked.value(1).toString();
    form.orderText = picked.value(8).toString();
    form.followText = picked.value(9).toString();
    form.addOrderText = true;
    form.addFollowText = true;

    // In quick entry, the typed character is the quantity. Otherwise the quantity is the head's
    // covers; blank covers are written back into the head as "0", and anything under 1 becomes
    // quantity 1 with covers off. For example, covers "25" gives quantity 25 with covers on.
    if (gesture == RowGesture::QuickEntry) {
        form.quantity = QString(typed);
        form.covers = false;
    } else {
        form.covers = true;
        if (entry.head.covers.trimmed().isEmpty())
            entry.head.covers = QStringLiteral("0");
        form.quantity = entry.head.covers.trimmed();
        if (form.quantity.toInt() < 1) {
            form.quantity = QStringLiteral("1");
            form.covers = false;
        }
    }

    const int priceIndex = priceColumn(entry.head.customer.priceList);
    const QString price = priceIndex >= 0 ? picked.value(2 + priceIndex).toString() : QString();
    form.price = price.trimmed().isEmpty() ? QStringLiteral("0,00") : pickListPrice(price);

    // Only Enter consults the reference tally. The first tally with this item number sets the
    // quantity, turns covers off and marks the state as picked.
    if (gesture == RowGesture::Enter) {
        for (const AppState::ReferenceTally& tally : state.referenceTally) {
            if (tally.itemNumber == form.number) {
                state.referenceItemPicked = true;
                form.quantity = formatQuantity(tally.quantity);
                form.covers = false;
                break;
            }
        }
    }
    return request;
}

int PickList::rowOfId(const QString& id) const
{
    for (int i = 0; i < rows_.size(); ++i) {
        // The first row whose id starts with the given one, ignoring case, wins; an empty id
        // matches the first row.
        if (rows_[i].id.startsWith(id, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace vardolin
