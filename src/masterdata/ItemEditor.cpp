/*
 * Converts between the item editor's values and the vare table, and answers the lookups the item
 * editor needs. loadItemForEditor reads one row into ItemEditorValues. checkItemValues judges the
 * typed text without the database. saveItem runs that check again, then, inside one transaction,
 * locks the setup row and every item row with the id or number, and refuses a number held or
 * formerly held by another item. It then either inserts every column or updates only the columns
 * that differ from the opened values. itemColumns builds the column list for both the insert and
 * that comparison, so the two sides always hold values in the same form. A renumber also carries
 * along package memberships, open document lines and the forecast row.
 */
#include "masterdata/ItemEditor.h"

#include "masterdata/Forecast.h"
#include "ordermodel/LineType.h"
#include "ordermodel/OrderStatus.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vardolin {

namespace {

QString flag(bool on)
{
    // Written as the text "1" or "0", the form isOne accepts on load.
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool isOne(const QVariant& value)
{
    // Only a trimmed "1" counts as on; "true", "2", "" or null read as off.
    return value.toString().trimmed() == QLatin1String("1");
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The stock as a whole number; an empty field is 0.
std::optional<int> stockValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    // At most nine digits, so toInt cannot overflow. For example, "-12" gives -12, while "1,5" and
    // "1234567890" give nothing.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,9}$"));
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toInt();
}

// The columns an item save writes, in the order the program has always
// written them, with their values bound by type.
QList<std::pair<QString, QVariant>> itemColumns(const ItemEditorValues& v, int stock, int kind)
{
    // An obtainable of -1 leaves skaf out of the list, and a webCategory of "-1" leaves webkat
    // out. On an update, an absent column is never assigned.
    QList<std::pair<QString, QVariant>> columns;
    auto add = [&](const char* column, const QVariant& value) {
        columns.append({QString::fromLatin1(column), value});
    };
    add("vnr", v.itemNumber.trimmed());
    add("vnavn", v.name);
    add("antal", stock);
    if (v.obtainable >= 0)
        add("skaf", QString::number(v.obtainable));
    add("webantal", v.webQuantity.trimmed());
    add("indpris", v.costPrice.trimmed());
    add("price1", v.prices[0].trimmed());
    add("gruppe", v.group.trimmed());
    add("price2", v.prices[1].trimmed());
    add("price3", v.prices[2].trimmed());
    add("price4", v.prices[3].trimmed());
    add("price5", v.prices[4].trimmed());
    add("refnr1", v.referenceItem.trimmed());
    add("levnr", v.supplier);
    add("varelok", v.location);
    add("moms", v.vat.trimmed());
    add("varetype", kind);
    add("erstat", v.replacementPrice.trimmed());
    add("fragt", v.extraFreight);
    // A blank Placering binds a null QVariant, so plasnr is written as NULL. checkItemValues has
    // already limited a non-blank value to 1 to 3 digits, so toInt succeeds.
    add("plasnr", v.placeNumber.trimmed().isEmpty() ? QVariant() : QVariant(v.placeNumber.trimmed().toInt()));
    add("ren", v.extraCleaning);
    add("slettet", QStringLiteral("0"));
    add("picnavn", v.pictureName.trimmed());
    add("finansnr", v.ledgerAccount);
    add("forhandlerlink", v.dealerLink.trimmed());
    add("folgetekst", v.deliveryNoteText);
    // Stored as "ja" or "nej"; loadItemForEditor treats any text other than "ja" as false.
    add("stort_billede", v.largePicture ? QStringLiteral("ja") : QStringLiteral("nej"));
    add("vaegt", v.weight.trimmed());
    add("unit", v.unit);
    add("kdato", dateOrNull(v.boughtDate));
    add("ordretekst", v.orderText);
    // A category whose number reads "-1" leaves the stored one as it was.
    if (v.webCategory.trimmed() != QLatin1String("-1"))
        add("webkat", v.webCategory.trimmed());
    add("ftekstshow", flag(v.showDeliveryNoteText));
    add("otekstshow", flag(v.showOrderText));
    add("levvarenr", v.supplierItemNumber);
    add("foto", flag(v.photoInShop));
    add("webvis", flag(v.showInShop));
    add("norabat", flag(v.noDiscount));
    add("lager_optalt", dateOrNull(v.countedDate));
    add("tekst", v.description);
    return columns;
}

} // namespace

const QStringList& itemKindTexts()
{
    static const QStringList texts{QStringLiteral("L - Leje"), QStringLiteral("S - Salg"),
                                   QStringLiteral("Y - Ydelse"), QStringLiteral("G - Gebyr")};
    return texts;
}

std::optional<int> itemKindIndex(const QString& text)
{
    // Exact match only, so "l - leje" or "L - Leje " gives nothing and checkItemValues reports
    // BadKind.
    const qsizetype index = itemKindTexts().indexOf(text);
    if (index < 0)
        return std::nullopt;
    return int(index);
}

const QStringList& obtainableTexts()
{
    static const QStringList texts{QStringLiteral("Kan"), QStringLiteral("Måske"), QStringLiteral("Ikke")};
    return texts;
}

const QStringList& unitTexts()
{
    static const QStringList texts{QStringLiteral("Kg."), QStringLiteral("Gram"), QStringLiteral("Stk."),
                                   QStringLiteral("Ks."), QStringLiteral("L.")};
    return texts;
}

std::optional<ItemEditorValues> loadItemForEditor(Database& db, qint64 id)
{
    QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM vare WHERE ID = ?"), {id});
    if (!query.next())
        return std::nullopt;
    const QSqlRecord record = query.record();
    auto value = [&](const char* column) { return query.value(record.indexOf(QString::fromLatin1(column))); };
    auto text = [&](const char* column) { return value(column).toString(); };

    ItemEditorValues v;
    v.id = id;
    v.itemNumber = text("vnr");
    v.name = text("vnavn");
    v.group = text("gruppe");
    // The kind box lists rental, sale, service and fee, the item types
    // stored as 0 to 3; an item of a type the box does not list shows none.
    const std::optional<LineType> type = storedLineType(text("varetype"));
    const int kind = type ? lineTypeNumber(*type) : -1;
    // For example, a stored type numbered 1 shows "S - Salg", while one numbered 4 or an
    // unreadable type shows an empty kind that a save would refuse.
    v.kind = kind >= 0 && kind < itemKindTexts().size() ? itemKindTexts().at(kind) : QString();
    v.stock = text("antal");
    v.costPrice = text("indpris");
    // Columns price1 to price5 fill prices[0] to prices[4].
    for (int i = 0; i < 5; ++i)
        v.prices[i] = query.value(record.indexOf(QStringLiteral("price%1").arg(i + 1))).toString();
    v.replacementPrice = text("erstat");
    v.referenceItem = text("refnr1");
    v.location = text("varelok");
    v.vat = text("moms");
    v.supplier = text("levnr");
    v.supplierItemNumber = text("levvarenr");
    v.weight = text("vaegt");
    v.unit = text("unit");
    v.extraFreight = text("fragt");
    v.placeNumber = text("plasnr");
    v.extraCleaning = text("ren");
    v.boughtDate = value("kdato").toDate();
    v.countedDate = value("lager_optalt").toDate();
    bool isNumber = false;
    const int obtainable = text("skaf").trimmed().toInt(&isNumber);
    // "1" gives 1 ("Måske"); "3", "x" or blank give -1. itemColumns then omits skaf, so a save
    // leaves the stored text untouched.
    v.obtainable = isNumber && obtainable >= 0 && obtainable < obtainableTexts().size() ? obtainable : -1;
    v.ledgerAccount = text("finansnr");
    v.dealerLink = text("forhandlerlink");
    v.deliveryNoteText = text("folgetekst");
    v.showDeliveryNoteText = isOne(value("ftekstshow"));
    v.orderText = text("ordretekst");
    v.showOrderText = isOne(value("otekstshow"));
    v.noDiscount = isOne(value("norabat"));
    v.description = text("tekst");
    v.pictureName = text("picnavn");
    v.webQuantity = text("webantal");
    v.showInShop = isOne(value("webvis"));
    v.photoInShop = isOne(value("foto"));
    v.largePicture = text("stort_billede").trimmed() == QLatin1String("ja");
    v.webCategory = text("webkat").trimmed();
    return v;
}

QStringList supplierNames(Database& db)
{
    QStringList names;
    // Names only, ordered by supplier number, with the row ID breaking ties.
    QSqlQuery query = db.exec(QStringLiteral("SELECT navn FROM lev ORDER BY levnr, ID"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QString itemCoverage(Database& db, const QString& itemNumber, int year)
{
    // Half-open year: for 2024, lines from 2024-01-01 00:00 up to but not including 2025-01-01
    // 00:00.
    const QDateTime from(QDate(year, 1, 1), QTime(0, 0));
    const QDateTime till(QDate(year + 1, 1, 1), QTime(0, 0));
    QSqlQuery query = db.exec(QStringLiteral("SELECT antal FROM ordre WHERE vnr = ? AND dato >= ? AND dato < ?"),
                              {itemNumber.trimmed(), from, till});
    bool any = false;
    double sum = 0;
    while (query.next()) {
        any = true;
        // `any` separates lines that sum to 0, shown as "0", from no lines at all, shown as
        // "Ingen".
        sum += forecastLineQuantity(query.value(0).toString());
    }
    return any ? formatQuantity(sum) : QStringLiteral("Ingen");
}

std::optional<ItemCheck> checkItemValues(const ItemEditorValues& v)
{
    // The first failing check wins, in the order ItemProblem lists. The group, kind, VAT, number
    // and name come before the field-level checks.
    if (isBlank(v.group))
        return ItemCheck{ItemProblem::NoGroup, {}};
    if (!itemKindIndex(v.kind))
        return ItemCheck{ItemProblem::BadKind, {}};
    if (isBlank(v.vat))
        return ItemCheck{ItemProblem::NoVat, {}};
    if (isBlank(v.itemNumber))
        return ItemCheck{ItemProblem::NoItemNumber, {}};
    if (isBlank(v.name))
        return ItemCheck{ItemProblem::NoName, {}};
    if (!stockValue(v.stock))
        return ItemCheck{ItemProblem::BadStock, QStringLiteral("Antal")};
    const std::pair<QString, QString> amounts[] = {
        {QStringLiteral("Moms %"), v.vat},          {QStringLiteral("Indkøbspris"), v.costPrice},
        {QStringLiteral("Pris 1"), v.prices[0]},     {QStringLiteral("Pris 2"), v.prices[1]},
        {QStringLiteral("Pris 3"), v.prices[2]},     {QStringLiteral("Pris 4"), v.prices[3]},
        {QStringLiteral("Pris 5"), v.prices[4]},     {QStringLiteral("Erstatning"), v.replacementPrice},
        {QStringLiteral("Vægt"), v.weight},          {QStringLiteral("Web"), v.webQuantity},
    };
    // A blank amount is accepted and skipped. Each typed one must parse, must not be a signed
    // zero, and must lie within ±maxFieldAmount. Moms % is checked here for its form as well as
    // above for presence.
    for (const auto& [label, text] : amounts) {
        if (isBlank(text))
            continue;
        const std::optional<double> amount = parseAmount(text);
        if (!amount)
            return ItemCheck{ItemProblem::BadAmount, label};
        // Stored as typed, "-0" would reach lists, documents and the shop.
        if (isMinusZero(text))
            return ItemCheck{ItemProblem::MinusZero, label};
        if (std::abs(*amount) > maxFieldAmount)
            return ItemCheck{ItemProblem::OutOfRange, label};
    }
    // Digits only, no sign: "7" and "007" pass, "1234" and "-1" fail.
    static const QRegularExpression place(QStringLiteral("^[0-9]{1,3}$"));
    if (!isBlank(v.placeNumber) && !place.match(v.placeNumber.trimmed()).hasMatch())
        return ItemCheck{ItemProblem::BadPlaceNumber, QStringLiteral("Placering")};
    return std::nullopt;
}

QString itemProblemText(const ItemCheck& check, const QString& numberTakenText)
{
    switch (check.problem) {
    case ItemProblem::NoGroup:
        return QStringLiteral("Du skal vælge gruppe");
    case ItemProblem::BadKind:
        return QStringLiteral("ugyldig valg");
    case ItemProblem::NoVat:
        return QStringLiteral("Der skal være et moms beløb");
    case ItemProblem::NoItemNumber:
        return QStringLiteral("Der skal være et varenr");
    case ItemProblem::NoName:
        return QStringLiteral("Der skal være et varenavn");
    case ItemProblem::BadStock:
        return QStringLiteral("Antal skal være et helt tal");
    case ItemProblem::BadAmount:
        return QStringLiteral("%1 skal være et tal, f.eks. 12,50").arg(check.field);
    case ItemProblem::MinusZero:
        return minusZeroText(check.field);
    case ItemProblem::OutOfRange:
        return QStringLiteral("\"%1\" skal være et beløb fra -%2 til %2.")
            .arg(check.field, formatAmount(maxFieldAmount));
    case ItemProblem::BadPlaceNumber:
        return QStringLiteral("Placering skal være et tal på højst 3 cifre");
    case ItemProblem::NumberTaken:
        return numberTakenText;
    case ItemProblem::Gone:
        return QStringLiteral("Varen findes ikke længere; den er slettet fra en anden arbejdsplads");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

ItemSaveResult saveItem(Database& db, const ItemEditorValues& values, const ItemEditorValues* opened)
{
    // A refusal from the checks returns before any transaction, with the caller's id echoed back.
    if (const std::optional<ItemCheck> check = checkItemValues(values))
        return {values.id, check, false};
    const QString number = values.itemNumber.trimmed();
    // Both dereferences hold because checkItemValues has just accepted the stock and the kind.
    const int stock = *stockValue(values.stock);
    const int kind = *itemKindIndex(values.kind);

    ItemSaveResult result;
    runTransaction(db, [&] {
        // A `return` inside this lambda leaves only the lambda; saveItem then returns whatever
        // `result` holds, refusal or success.
        result = {};
        // In one statement: first the settings row, locked until the commit, so
        // that item saves wait for one another (no two workstations create one
        // number) and a forecast rebuild waits for the save's forecast change or
        // the save for it; then the item itself and any other item with the
        // number, locked.
        QSqlQuery rows = db.exec(QStringLiteral("(SELECT 0 AS item, ID, NULL AS vnr, NULL AS antal FROM setup "
                                                "ORDER BY ID LIMIT 1 FOR UPDATE) "
                                                "UNION ALL (SELECT 1, ID, vnr, antal FROM vare "
                                                "WHERE vnr = ? OR ID = ? FOR UPDATE)"),
                                 {number, values.id});
        bool found = false;
        QString storedNumber;
        QVariant storedRawNumber;
        int storedStock = 0;
        while (rows.next()) {
            // Row kind 0 is the locked setup row and carries nothing to read.
            if (rows.value(0).toInt() == 0)
                continue;
            const qint64 id = rows.value(1).toLongLong();
            // Only the opened item's own row is accepted. Any other row has the number, so it is
            // refused, and for a new item (id 0) every matched row refuses.
            if (id == values.id && values.id != 0) {
                found = true;
                // The raw, untrimmed number is kept because varenrskift and forcast are later
                // keyed by it exactly as stored.
                storedRawNumber = rows.value(2);
                storedNumber = storedRawNumber.toString().trimmed();
                storedStock = rows.value(3).toInt();
            } else {
                result = {values.id, ItemCheck{ItemProblem::NumberTaken, {}}, false};
                return;
            }
        }
        // An opened id whose row no longer exists was deleted elsewhere.
        if (values.id != 0 && !found) {
            result = {values.id, ItemCheck{ItemProblem::Gone, {}}, false};
            return;
        }
        // A number another item gave up still names that item on its
        // invoices: it is not free for a second item.
        const QVariant formerOwner = db.scalar(
            QStringLiteral("SELECT vareid FROM varenrskift WHERE gammelnr = ? LIMIT 1 FOR UPDATE"), {number});
        // The item itself may take back a number it once gave up; the record of that is removed
        // further down.
        if (formerOwner.isValid() && formerOwner.toLongLong() != values.id) {
            result = {values.id, ItemCheck{ItemProblem::NumberTaken, {}}, false};
            return;
        }
        // A new item: one "?" per column, so 40 columns bind 40 values in list order.
        if (values.id == 0) {
            const QList<std::pair<QString, QVariant>> columns = itemColumns(values, stock, kind);
            QStringList names;
            QVariantList bound;
            for (const auto& [name, value] : columns) {
                names << name;
                bound << value;
            }
            db.exec(QStringLiteral("INSERT INTO vare (%1) VALUES (%2)")
                        .arg(names.join(QStringLiteral(", ")),
                             QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                    bound);
            result.id = db.lastInsertId();
            addForecastItemRow(db, number, stock);
            return;
        }

        // An opened item: only what the user changed since it was opened is
        // written, so that what other workstations changed meanwhile stays.
        // Without the opened values the item as stored now stands for them.
        std::optional<ItemEditorValues> stored;
        // The stored row is loaded only when no opened values were passed; `stored` outlives
        // `shown`, which refers to it.
        if (!opened)
            stored = loadItemForEditor(db, values.id);
        const ItemEditorValues& shown = opened ? *opened : *stored;
        // An opened stock that doesn't parse falls back to the stored stock (delta then counts
        // from it). An unlisted opened kind becomes -1, so any valid kind now differs and is
        // written.
        const int openedStock = stockValue(shown.stock).value_or(storedStock);
        const int openedKind = itemKindIndex(shown.kind).value_or(-1);
        const QList<std::pair<QString, QVariant>> before = itemColumns(shown, openedStock, openedKind);
        const QList<std::pair<QString, QVariant>> after = itemColumns(values, stock, kind);
        QStringList assignments;
        QVariantList bound;
        for (const auto& [name, value] : after) {
            // antal is written below as a delta. slettet is "0" on both sides and never needs
            // assigning.
            if (name == QLatin1String("antal") || name == QLatin1String("slettet"))
                continue;
            const auto was = std::find_if(before.begin(), before.end(), [&](const auto& c) { return c.first == name; });
            // A column is skipped only when both its value and its nullness match, so a blank
            // Placering (null) against a typed one is written. A column absent from `before`, such
            // as a newly chosen Skaf, is always written.
            if (was != before.end() && was->second == value && was->second.isNull() == value.isNull())
                continue;
            assignments << name + QStringLiteral(" = ?");
            bound << value;
        }
        // A changed stock moves by what the user changed it by, on top of what
        // is stored now (a sale saved meanwhile elsewhere stays counted).
        const int delta = stock - openedStock;
        if (delta != 0) {
            assignments << QStringLiteral("antal = antal + ?");
            bound << delta;
        }
        // With nothing changed no UPDATE runs, but the renumber and forecast steps below still
        // run.
        if (!assignments.isEmpty()) {
            bound << values.id;
            db.exec(QStringLiteral("UPDATE vare SET %1 WHERE ID = ?").arg(assignments.join(QStringLiteral(", "))),
                    bound);
        }
        result.id = values.id;
        // storedStock was read under the row lock, so this equals the antal just written.
        const int newStock = storedStock + delta;
        // The compare ignores case, so changing only the letter case of a number is not a
        // renumber: packages, documents and forecast rows stay as they are, while vnr itself is
        // still updated above.
        if (QString::compare(storedNumber, number, Qt::CaseInsensitive) != 0) {
            result.renumbered = true;
            // The packages and the open documents keep the item under its new
            // number; the old number's forecast row goes with the number, the
            // new one counts what the saved documents reserve of it, under
            // either number.
            db.exec(QStringLiteral("UPDATE pakkevare SET nr = ? WHERE nr = ?"), {number, storedNumber});
            db.exec(QStringLiteral("UPDATE ordre o JOIN mainordre m ON m.ordrenr = o.ordrenr SET o.vnr = ? "
                                   "WHERE o.vnr = ? AND m.status IN (%1)")
                        .arg(statusListSql(openDocumentStatuses)),
                    {number, storedNumber});
            // The documents on other screens follow too, so that no save
            // writes the number back; an invoice's and a credit note's lines
            // stay as they were printed.
            db.exec(QStringLiteral("UPDATE gemvare g SET g.vnr = ? WHERE g.vnr = ? AND NOT EXISTS "
                                   "(SELECT 1 FROM mainordre m WHERE m.ordrenr = g.ordrenr AND m.status IN (%1))")
                        .arg(statusListSql({OrderStatus::Invoiced, OrderStatus::CreditNote,
                                            OrderStatus::CreditNoteNumbered})),
                    {number, storedNumber});
            // Invoiced lines keep the old number: it stays this item's.
            if (!storedNumber.isEmpty())
                db.exec(QStringLiteral("INSERT INTO varenrskift (gammelnr, vareid, dato) VALUES (?, ?, NOW()) "
                                       "ON DUPLICATE KEY UPDATE vareid = VALUES(vareid), dato = VALUES(dato)"),
                        {storedRawNumber, values.id});
            // Taking back a former number removes its record, so itemNumberTaken no longer reports
            // it.
            db.exec(QStringLiteral("DELETE FROM varenrskift WHERE gammelnr = ? AND vareid = ?"), {number, values.id});
            // The new forecast row is added before the old number's row is deleted; both are keyed
            // differently.
            addForecastItemRow(db, number, newStock);
            db.exec(QStringLiteral("DELETE FROM forcast WHERE vnr = ?"), {storedRawNumber});
        } else if (delta != 0) {
            // Same number: the existing forecast row shifts by the stock change.
            shiftForecastStock(db, number, double(delta));
        }
    });
    return result;
}

std::optional<int> storedItemStock(Database& db, qint64 id)
{
    const QVariant value = db.scalar(QStringLiteral("SELECT antal FROM vare WHERE ID = ?"), {id});
    // An invalid scalar means no row with this id.
    if (!value.isValid())
        return std::nullopt;
    return value.toInt();
}

std::optional<int> itemStockValue(const QString& text)
{
    // Exposes the save's own parse, so the screen reads the stock exactly as a save would.
    return stockValue(text);
}

bool itemNumberTaken(Database& db, const QString& itemNumber, qint64 exceptId)
{
    // LIMIT 1 applies to the whole union; any row, from either vare or varenrskift, makes the
    // scalar valid and the answer true.
    return db
        .scalar(QStringLiteral("SELECT 1 FROM vare WHERE vnr = ? AND ID <> ? "
                               "UNION ALL SELECT 1 FROM varenrskift WHERE gammelnr = ? AND vareid <> ? LIMIT 1"),
                {itemNumber.trimmed(), exceptId, itemNumber.trimmed(), exceptId})
        .isValid();
}

QStringList packagesWithMember(Database& db, const QString& itemNumber)
{
    QStringList packages;
    QSqlQuery query = db.exec(QStringLiteral("SELECT DISTINCT p.nr, p.navn FROM pakkevare m "
                                             "JOIN pakkegruppe p ON p.nr = m.gruppe "
                                             "WHERE m.nr = ? ORDER BY p.nr, p.navn"),
                              {itemNumber.trimmed()});
    while (query.next())
        packages << (query.value(0).toString().trimmed() + QLatin1Char(' ') + query.value(1).toString().trimmed()).trimmed();
    return packages;
}

QStringList openDocumentsNamingItem(Database& db, const QString& itemNumber)
{
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT DISTINCT m.ordrenr FROM ordre o JOIN mainordre m ON m.ordrenr = o.ordrenr "
                       "WHERE o.vnr = ? AND m.status IN (%1)")
            .arg(statusListSql(openDocumentStatuses)),
        {itemNumber.trimmed()});
    QStringList numbers;
    while (query.next())
        numbers << query.value(0).toString().trimmed();
    // Order numbers are digits kept as text: by their value.
    std::sort(numbers.begin(), numbers.end(), [](const QString& a, const QString& b) {
        // Length first, then text: "9" sorts before "10", which matches numeric order for digit
        // strings without leading zeros.
        return std::pair(a.size(), a) < std::pair(b.size(), b);
    });
    return numbers;
}

std::optional<QUrl> dealerLinkUrl(const QString& link)
{
    QString text = link.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (!scheme.match(text).hasMatch())
        text = QStringLiteral("http://") + text;
    const QUrl url(text, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    if (!url.isValid() || (s != QLatin1String("http") && s != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString itemPictureUrl(const QString& shopWebAddress, const QString& folder, const QString& pictureName)
{
    QString address = shopWebAddress.trimmed();
    const QString name = pictureName.trimmed();
    if (address.isEmpty() || name.isEmpty())
        return {};
    // `folder` is appended as given. The name is percent-encoded, so a space becomes %20 and a
    // slash %2F.
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return address + folder + QString::fromUtf8(QUrl::toPercentEncoding(name));
}

} // namespace vardolin
