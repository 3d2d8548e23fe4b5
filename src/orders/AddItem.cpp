/*
 * Checks the add-item dialog's form and writes the picked item to this workstation's work lines in
 * gemvare, or, in the package modes, hands the package editor one member row. ok and
 * replacementPrice both go through add. add normalises and checks the fields, then runs writeLines
 * inside runTransaction within runAction, so a failing statement ends in Failed. writeLines
 * numbers the new lines after the workstation's existing ones and writes the item line, one line
 * per member for a package, and the optional order and follow text lines. After a write, add adds
 * the quantity to the reference tally in the shared AppState.
 */
#include "orders/AddItem.h"

#include "ordermodel/OrderColumns.h"
#include "ordermodel/QuantityEntry.h"
#include "orders/OrderHolding.h"
#include "orders/WorkLines.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QSqlQuery>
#include <QStringList>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace vardolin {

namespace {

// The width of a work line's text (gemvare.vnavn).
constexpr int LineTextLength = 250;
// Appended to replacement line texts. Its length is held back when texts are cut to
// LineTextLength.
const QString replacementSuffix = QStringLiteral("(Erstatning)");

// Removes every whitespace character, inner ones included, so "1 000" becomes "1000".
QString withoutBlanks(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!c.isSpace())
            result += c;
    }
    return result;
}

QString withoutTrailingBlanks(const QString& text)
{
    // Only trailing whitespace is cut; leading blanks stay.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// Inserts one work line with the given columns.
void insertLine(Database& db, const std::vector<std::pair<QString, QVariant>>& columns)
{
    // The pairs are set into a ColumnValues row in the given order, and that row then builds the
    // INSERT for gemvare and supplies its values.
    ColumnValues row;
    for (const auto& [name, value] : columns)
        row.set(name, value);
    db.exec(row.insertInto(QStringLiteral("gemvare")), row.values);
}

} // namespace

QString PickedItem::packageNumber() const
{
    // Drops the group and the three characters after it: group "12" and row nr "12-P*7" give "7".
    return rowNumber.mid(rowGroup.size() + 3);
}

AddItemService::AddItemService(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
{
}

QString AddItemService::caption() const
{
    return state_.programTitle + QStringLiteral(": Bestil vare");
}

void AddItemService::message(const QString& text) const
{
    prompter_.information(caption(), text);
}

void AddItemService::quantityChanged(AddItemForm& form) const
{
    // Typing a quantity unticks covers. referenceQuantityTyped copies AppState's
    // referenceItemPicked, so the typed quantity is kept only when a reference item was picked.
    form.covers = false;
    form.referenceQuantityTyped = state_.referenceItemPicked;
}

bool AddItemService::priceRefused(const QString& price) const
{
    // The checks run in order: text parseAmount cannot read gets text 901, then amountFieldProblem
    // checks the range ±maxFieldAmount under the label of text 459. Each refusal shows its
    // message.
    if (!parseAmount(price)) {
        message(texts_.textById(901));
        return true;
    }
    if (const std::optional<QString> problem =
            amountFieldProblem(texts_.textById(459), price, -maxFieldAmount, maxFieldAmount)) {
        message(*problem);
        return true;
    }
    return false;
}

bool AddItemService::priceLeft(AddItemForm& form) const
{
    form.price.replace(QLatin1Char('.'), QLatin1Char(','));
    if (priceRefused(form.price))
        return false;
    // priceRefused has already parsed this text, so parseAmount returns a value here. A refused
    // price keeps its "." made ",".
    form.price = formatTwoDecimals(*parseAmount(form.price));
    return true;
}

void AddItemService::closed() const
{
    // Clears the picked reference, so the next request starts without it.
    state_.referenceItemPicked = false;
}

AddItemResult AddItemService::ok(AddItemForm& form, const PickedItem& item)
{
    return add(form, item, false);
}

AddItemResult AddItemService::replacementPrice(AddItemForm& form, const PickedItem& item)
{
    return add(form, item, true);
}

AddItemResult AddItemService::add(AddItemForm& form, const PickedItem& item, bool replacement)
{
    // Quantity and discount are trimmed first, so an all-blank quantity counts as empty. The price
    // only loses trailing blanks, after its "." becomes ",".
    form.quantity = form.quantity.trimmed();
    form.discount = form.discount.trimmed();
    form.price = withoutTrailingBlanks(form.price.replace(QLatin1Char('.'), QLatin1Char(',')));
    // Checked before anything else, so an item without a replacement price is refused even when
    // the form is valid.
    if (replacement && item.replacementPrice.trimmed().isEmpty()) {
        message(QStringLiteral("Ingen erstatnings pris på denne vare"));
        return AddItemResult::Refused;
    }
    if (form.quantity.isEmpty()) {
        message(texts_.textById(255));
        return AddItemResult::Refused;
    }
    // Inner blanks are removed only after the empty check. The quantity is then parsed once and
    // used by both branches below.
    form.quantity = withoutBlanks(form.quantity);
    form.discount = withoutBlanks(form.discount);
    form.price = withoutBlanks(form.price);
    const std::optional<double> quantity = parseAmount(form.quantity);

    if (isPackageMode(state_.orderEditMode)) {
        // The package editor's row: quantity and price are read before the
        // row is made, so a row is handed over whole or not at all.
        if (!quantity) {
            message(texts_.textById(900));
            return AddItemResult::Refused;
        }
        if (priceRefused(form.price))
            return AddItemResult::Refused;
        const std::optional<double> price = parseAmount(form.price);
        PackageMemberRow row;
        row.nr = form.number;
        row.navn = replacement ? form.name + replacementSuffix : form.name;
        row.antal = form.quantity;
        row.pris = form.price;
        row.gruppe = item.currentGroup;
        row.moms = item.vat;
        // The product of the parsed numbers, e.g. 3 at 2,5 gives 7,5 written with two decimals.
        // The row itself keeps the typed quantity and price texts.
        row.total = formatTwoDecimals(*quantity * *price);
        // Without a sink the row goes nowhere, yet Added is still returned.
        if (packageSink_)
            packageSink_(row);
        return AddItemResult::Added;
    }

    // Outside the package modes a price ending in "%" loses the sign before it is checked or
    // written.
    if (form.price.endsWith(QLatin1Char('%')))
        form.price.chop(1);
    if (!quantity) {
        message(texts_.textById(900));
        return AddItemResult::Refused;
    }
    // The stock holds whole units.
    if (!replacement && item.kind == PickRowKind::Item && isSaleLineType(item.lineType)
        && !isWholeQuantity(*quantity)) {
        message(saleQuantityNotWholeText);
        return AddItemResult::Refused;
    }
    // An empty price passes and is written empty. Replacement lines skip this check because they
    // take item.replacementPrice.
    if (!replacement && !form.price.isEmpty() && priceRefused(form.price))
        return AddItemResult::Refused;

    // All lines for the item are written in one runTransaction call. When runAction reports
    // failure, the result is Failed and the tally below is not touched.
    const bool written = runAction(prompter_, [&] {
        runTransaction(db_, [&] { writeLines(form, item, replacement, *quantity); });
    });
    if (!written)
        return AddItemResult::Failed;
    // After a write, the next line follows the tally again unless a quantity is typed anew.
    form.referenceQuantityTyped = false;

    const QString reference = item.reference.trimmed();
    // Only item picks with a reference add to the tally. A matching entry grows by the quantity;
    // otherwise a new entry is appended. Picking the same reference with 2 and then 3 leaves one
    // entry of 5.
    if (item.kind == PickRowKind::Item && !reference.isEmpty()) {
        bool found = false;
        for (AppState::ReferenceTally& row : state_.referenceTally) {
            if (row.itemNumber == reference) {
                row.quantity += *quantity;
                found = true;
                break;
            }
        }
        if (!found)
            state_.referenceTally.append({reference, *quantity});
    }
    return AddItemResult::Added;
}

void AddItemService::writeLines(const AddItemForm& form, const PickedItem& item, bool replacement,
                                double quantity)
{
    const QString workstation = state_.workstationId;
    // A replacement line's texts end with "(Erstatning)" and still fit.
    auto named = [replacement](const QString& text) {
        // With the 12-character suffix, the text is cut to its first 238 characters before the
        // suffix is added, so the result fits in 250.
        return replacement ? text.left(LineTextLength - replacementSuffix.size()) + replacementSuffix : text;
    };

    const int count = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM gemvare WHERE pcnr = ?"), {workstation})
                          .toInt();
    int lineNo = count + 1;

    // chang carries the quantity only while an existing order is edited. status records whether
    // the quantity was typed or follows the tally. A replacement line gets the item's replacement
    // price and the replacement line type.
    insertLine(db_, {
        {QStringLiteral("pcnr"), workstation},
        {QStringLiteral("linienr"), lineNo++},
        {QStringLiteral("vnr"), form.number},
        {QStringLiteral("vnavn"), named(form.name)},
        {QStringLiteral("antal"), form.quantity},
        {QStringLiteral("rt"), form.discount.isEmpty() ? QStringLiteral("0") : form.discount},
        {QStringLiteral("chang"),
         state_.orderEditMode == OrderEditMode::EditOrder ? form.quantity : QStringLiteral("0")},
        {QStringLiteral("status"),
         QString(storedText(form.referenceQuantityTyped ? QuantityEntry::Typed : QuantityEntry::FollowsTally))},
        {QStringLiteral("price1"), replacement ? item.replacementPrice.trimmed() : form.price},
        {QStringLiteral("refnr1"), item.kind == PickRowKind::Item ? item.reference : QString()},
        {QStringLiteral("varetype"),
         replacement ? QString(storedText(LineType::ReplacementPrice)) : item.lineType},
        {QStringLiteral("varelok"), item.location},
        {QStringLiteral("norabat"), item.noDiscount},
        {QStringLiteral("finansnr"), item.accountNumber},
        {QStringLiteral("moms"), item.vat},
        {QStringLiteral("gruppe"), item.currentGroup},
        {QStringLiteral("kuvert"), form.covers ? QStringLiteral("1") : QStringLiteral("0")},
    });

    if (item.kind == PickRowKind::Package) {
        // One member line per member item, carrying what the packages
        // ordered hold of it: that is what the forecast reserves.
        QSqlQuery members = db_.exec(
            QStringLiteral("SELECT nr, navn, antal, moms FROM pakkevare WHERE gruppe = ? ORDER BY nr, ID"),
            {item.packageNumber()});
        // Rows are collected first and inserted after the loop, so no insert runs while the member
        // query is still being read.
        std::vector<std::vector<std::pair<QString, QVariant>>> lines;
        while (members.next()) {
            // A member quantity that cannot be read counts as 0. Otherwise it is multiplied by the
            // packages ordered, e.g. 2 per package for 3 packages gives 6.
            const std::optional<double> perPackage = parseAmount(members.value(2).toString());
            lines.push_back({
                {QStringLiteral("pcnr"), workstation},
                {QStringLiteral("vnr"), members.value(0).toString()},
                {QStringLiteral("vnavn"), named(members.value(1).toString())},
                {QStringLiteral("antal"), formatQuantity(perPackage.value_or(0) * quantity)},
                {QStringLiteral("status"), QString(storedText(QuantityEntry::FollowsTally))},
                {QStringLiteral("varetype"), QString(storedText(LineType::PackageMember))},
                {QStringLiteral("moms"), members.value(3).toString()},
            });
        }
        for (const auto& line : lines)
            insertLine(db_, line);
    }

    // Text lines use the item number plus a suffix, zero quantity and discount and no price. They
    // also set the item's show flag in the column passed in.
    auto textLine = [&](const QString& suffix, const QString& text, LineType type, const QString& showColumn,
                        const QString& show) {
        insertLine(db_, {
            {QStringLiteral("pcnr"), workstation},
            {QStringLiteral("linienr"), lineNo++},
            {QStringLiteral("vnr"), form.number + suffix},
            {QStringLiteral("vnavn"), named(text)},
            {QStringLiteral("antal"), QStringLiteral("0")},
            {QStringLiteral("rt"), QStringLiteral("0")},
            {QStringLiteral("price1"), QString()},
            {QStringLiteral("refnr1"), QString()},
            {QStringLiteral("varetype"), QString(storedText(type))},
            {QStringLiteral("norabat"), QStringLiteral("0")},
            {QStringLiteral("gruppe"), item.currentGroup},
            {QStringLiteral("kuvert"), QStringLiteral("0")},
            {showColumn, show},
        });
    };
    // A text line is written only when its box is ticked and its text is not blank. The order text
    // comes first, so it gets the lower line number.
    if (form.addOrderText && !form.orderText.trimmed().isEmpty())
        textLine(QStringLiteral("-a"), form.orderText, LineType::OrderText, QStringLiteral("otekstshow"),
                 item.showOrderText);
    if (form.addFollowText && !form.followText.trimmed().isEmpty())
        textLine(QStringLiteral("-b"), form.followText, LineType::FollowText, QStringLiteral("ftekstshow"),
                 item.showFollowText);
}

} // namespace vardolin
