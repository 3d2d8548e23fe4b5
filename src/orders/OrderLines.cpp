/*
 * Works on one workstation's stored work lines (gemvare rows filtered by pcnr): it turns them into
 * list rows, edits one line through a LineEditSession, deletes lines, and applies a new cover
 * count. A package head is a line whose item number holds "-P*". packageMemberLines ties each head
 * to hidden member lines, and when a head's quantity changes or the head is deleted, its members
 * are rescaled or removed in the same transaction. A line's order text and follow text are
 * separate rows whose item number is the line's number plus "-a" or "-b". AppState::referenceTally
 * holds tallied quantities per item. Listing writes those tallies into lines that follow them, and
 * save, delete and cover changes adjust the tally after their transaction commits. A session comes
 * from openLine, which sets the quantity before the edit that save measures changes against.
 */
#include "orders/OrderLines.h"

#include <algorithm>

#include "orders/Availability.h"
#include "orders/OrderEntry.h"
#include "orders/OrderHolding.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "ordermodel/OrderTotal.h"
#include "ordermodel/QuantityEntry.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace vardolin {

namespace {

const QString orderCaption = QStringLiteral("Ordre");
const QString editCaption = QStringLiteral("Ret vare");
const QString webOrderMessage = QStringLiteral("Du kan ikke rette i en webordre, før det er en ordre");
const QString shortageCaption = QStringLiteral("MANKO");
const QString shortageQuestion = QStringLiteral("Der vil opstå manko på denne vare\nÆndre antal alligevel ?");
const QString unknownForecast = QStringLiteral("???");
// The text after the first "-P*" in a head's item number is its package number, e.g. "G1-P*12"
// gives "12".
const QLatin1String packageMark("-P*");
// Appended to a line's item number to find that line's order-text and follow-text rows.
const QLatin1String orderTextSuffix("-a");
const QLatin1String followTextSuffix("-b");

// Numbered texts.
constexpr int priceNotNumberText = 901;
// Ids passed to texts_.textById for the delete confirmation's caption and question.
constexpr int deleteLineCaptionText = 1127;
constexpr int deleteLineQuestionText = 1126;

bool isType(const WorkLine& line, LineType type)
{
    return isLineType(line.type, type);
}

// Quantities are compared with a tolerance so products such as perPackage × head quantity still
// match a stored quantity despite rounding.
bool sameQuantity(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// Removes only ordinary spaces, not tabs or other whitespace.
QString withoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

// The pointer points into `lines` and is valid only while that list lives unchanged.
const WorkLine* findLine(const QList<WorkLine>& lines, qint64 id)
{
    for (const WorkLine& line : lines) {
        if (line.id == id)
            return &line;
    }
    return nullptr;
}

// A discount the totals can read: blank, "0", an amount or a percentage.
bool isReadableDiscount(const QString& discount)
{
    // Uses the same lineAmount call as the list's total column, with quantity and price fixed at 1
    // so that only the discount can make it fail.
    return lineAmount(QStringLiteral("1"), QStringLiteral("1"), discount).has_value();
}

// Gives every member line of the heads in `newQuantities` (head ID → the
// head's new quantity) per-package × that quantity. `lines` are the work
// lines as stored, before the heads changed.
void rescaleMembers(Database& db, const QString& workstationId, const QList<WorkLine>& lines,
                    const QHash<qint64, double>& newQuantities)
{
    // An empty map returns before any pakkevare query is run.
    if (newQuantities.isEmpty())
        return;
    const QHash<qint64, QList<MemberLine>> members = packageMemberLines(lines, loadPackageDefinitions(db, lines));
    for (auto head = newQuantities.cbegin(); head != newQuantities.cend(); ++head) {
        // A head with no claimed member lines yields an empty list and no update.
        for (const MemberLine& member : members.value(head.key()))
            db.exec(QStringLiteral("UPDATE gemvare SET antal = ? WHERE ID = ? AND pcnr = ?"),
                    {formatQuantity(member.perPackage * head.value()), member.lineId, workstationId});
    }
}

// Deletes this workstation's first line of exactly this item number.
void deleteFirstLineOf(Database& db, const QString& workstationId, const QString& itemNumber)
{
    // ORDER BY ID LIMIT 1 removes only the oldest matching row, so any duplicate stays.
    db.exec(QStringLiteral("DELETE FROM gemvare WHERE pcnr = ? AND vnr = ? ORDER BY ID LIMIT 1"),
            {workstationId, itemNumber});
}

} // namespace

// ---------------------------------------------------------------------------

bool isListed(const WorkLine& line)
{
    // These types never get a row, whatever their flags.
    if (isType(line, LineType::Hidden) || isType(line, LineType::PackageMember) || isType(line, LineType::Driving))
        return false;
    // Text lines are listed only when their flag trims to exactly "1".
    if (isType(line, LineType::OrderText))
        return line.showOrderText.trimmed() == QLatin1String("1");
    if (isType(line, LineType::FollowText))
        return line.showFollowText.trimmed() == QLatin1String("1");
    return true;
}

QString quantityPrefix(const WorkLine& line)
{
    // Typed is checked first, so a typed line that also follows covers shows "M   ".
    if (line.quantityEntry == QuantityEntry::Typed)
        return QStringLiteral("M   ");
    if (line.covers.trimmed() == QLatin1String("1"))
        return QStringLiteral("K   ");
    return QString();
}

AppState::ReferenceTally* tallyRow(QList<AppState::ReferenceTally>& tally, const QString& itemNumber)
{
    // Takes the first row with an exact, case-sensitive item-number match; appending to `tally`
    // can invalidate the returned pointer.
    for (AppState::ReferenceTally& row : tally) {
        if (row.itemNumber == itemNumber)
            return &row;
    }
    return nullptr;
}

LineList buildLineList(const QList<WorkLine>& lines, const QList<AppState::ReferenceTally>& tally)
{
    LineList list;
    list.rows.reserve(lines.size());
    for (const WorkLine& line : lines) {
        if (!isListed(line))
            continue;
        LineListRow row;
        row.lineId = line.id;
        row.name = line.text;
        // Text-only lines get only their ID and name; number, quantity, price and total stay
        // empty.
        if (isTextOnly(storedLineType(line.type))) {
            list.rows.append(row);
            continue;
        }
        row.number = line.itemNumber;

        QString quantity = line.quantity;
        // The texts are compared, not the numbers. Example: stored "3" and tally 5 show "5" and
        // record {id, "5"} for listRows to write back.
        if (line.quantityEntry == QuantityEntry::FollowsTally) {
            for (const AppState::ReferenceTally& sum : tally) {
                if (sum.itemNumber != line.itemNumber)
                    continue;
                const QString tallied = formatQuantity(sum.quantity);
                if (tallied != quantity) {
                    quantity = tallied;
                    list.referenceSums.append({line.id, tallied});
                }
                // Only the first tally row of the item counts.
                break;
            }
        }
        row.quantity = quantityPrefix(line) + quantity;

        // Only the first price is used: empty shows "0", an unreadable one shows as stored.
        const QString& price = line.prices[0];
        if (price.isEmpty()) {
            row.price = QStringLiteral("0");
        } else {
            const std::optional<double> value = parseAmount(price);
            row.price = value ? formatTwoDecimals(*value) : price;
        }
        // A discount of "0" leaves the column blank.
        if (line.discount != QLatin1String("0"))
            row.discount = line.discount;
        // The total uses the shown quantity, which may be the tallied one; it is blank when
        // lineAmount cannot read the fields.
        const std::optional<double> amount = lineAmount(quantity, price, line.discount);
        row.total = amount ? formatTwoDecimals(*amount) : QString();
        list.rows.append(row);
    }
    return list;
}

// ---------------------------------------------------------------------------

std::optional<QString> packageNumberOfHead(const WorkLine& line)
{
    // Replacement-price lines count as heads too when they carry the mark.
    if (!isType(line, LineType::PackageHead) && !isType(line, LineType::ReplacementPrice))
        return std::nullopt;
    const qsizetype mark = line.itemNumber.indexOf(packageMark);
    // No mark means no package; a mark at the very end gives an empty package number.
    if (mark < 0)
        return std::nullopt;
    return line.itemNumber.mid(mark + packageMark.size());
}

PackageDefinitions loadPackageDefinitions(Database& db, const QList<WorkLine>& lines)
{
    PackageDefinitions packages;
    for (const WorkLine& line : lines) {
        const std::optional<QString> package = packageNumberOfHead(line);
        // Each package number is queried once, even when several heads share it.
        if (!package || packages.contains(*package))
            continue;
        // The entry is created before the query, so a package with no pakkevare rows is recorded
        // and not queried again.
        QList<PackageMember>& members = packages[*package];
        QSqlQuery query = db.exec(QStringLiteral("SELECT nr, antal FROM pakkevare WHERE gruppe = ? ORDER BY ID"),
                                  {*package});
        while (query.next())
            members.append({query.value(0).toString(), parseAmount(query.value(1).toString()).value_or(0)});
    }
    return packages;
}

QHash<qint64, QList<MemberLine>> packageMemberLines(const QList<WorkLine>& lines,
                                                    const PackageDefinitions& packages)
{
    // One entry per pair of head and package member, waiting for a line to claim.
    struct Wanted {
        qint64 head;
        PackageMember member;
        std::optional<double> quantity; // per-package × the head's quantity
        bool found = false;
    };
    QList<Wanted> wanted;
    for (const WorkLine& line : lines) {
        const std::optional<QString> package = packageNumberOfHead(line);
        if (!package)
            continue;
        // An unreadable head quantity leaves the wanted quantity empty, so that pair can match
        // only in the second pass.
        const std::optional<double> heads = parseAmount(line.quantity);
        for (const PackageMember& member : packages.value(*package)) {
            std::optional<double> quantity;
            if (heads)
                quantity = member.perPackage * *heads;
            wanted.append({line.id, member, quantity});
        }
    }

    // Shared by both passes, so each member line goes to one head at most.
    QSet<qint64> claimed;
    QHash<qint64, QList<MemberLine>> result;
    // Pairs are served in head order, then member order. Each takes the first fitting line in
    // `lines` order, with item numbers compared case-insensitively.
    const auto claim = [&](bool byQuantity) {
        for (Wanted& want : wanted) {
            if (want.found)
                continue;
            for (const WorkLine& line : lines) {
                if (!isType(line, LineType::PackageMember) || claimed.contains(line.id)
                    || line.itemNumber.compare(want.member.itemNumber, Qt::CaseInsensitive) != 0)
                    continue;
                if (byQuantity) {
                    const std::optional<double> quantity = parseAmount(line.quantity);
                    if (!want.quantity || !quantity || !sameQuantity(*quantity, *want.quantity))
                        continue;
                }
                claimed.insert(line.id);
                result[want.head].append({line.id, want.member.perPackage});
                want.found = true;
                break;
            }
        }
    };
    // The quantity pass runs first, so exact fits win over line order. Example: heads A (2) and B
    // (1) share member X at 1 per package, with X lines of 1 and 2; A gets the 2 and B the 1.
    // Unmatched pairs add nothing.
    claim(true);
    claim(false);
    return result;
}

// ---------------------------------------------------------------------------

LineEditSession::LineEditSession(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                 WorkLine line, LineEditForm form, double quantityBefore)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , line_(std::move(line))
    , form_(std::move(form))
    , quantityBefore_(quantityBefore)
{
}

void LineEditSession::quantityTyped()
{
    // Records whether a reference item was picked when the quantity was typed; save then stores
    // status Typed instead of FollowsTally.
    referenceTyped_ = state_.referenceItemPicked;
}

void LineEditSession::closed()
{
    // Clears the flag openLine sets for an item with a tally row.
    state_.referenceItemPicked = false;
}

bool LineEditSession::closes(LineEditResult result, LineEditKey key)
{
    // OK always closes; Enter closes on Saved and also on PackageMode.
    return key == LineEditKey::OkButton || result != LineEditResult::NotSaved;
}

LineEditResult LineEditSession::save(LineEditKey key)
{
    LineEditForm& f = form_;
    // The decimal point becomes a comma, then trailing spaces and one trailing "%" are cut from
    // the price before it is checked.
    f.price.replace(QLatin1Char('.'), QLatin1Char(','));
    f.quantity = f.quantity.trimmed();
    f.discount = f.discount.trimmed();
    while (f.price.endsWith(QLatin1Char(' ')))
        f.price.chop(1);
    if (f.price.endsWith(QLatin1Char('%')))
        f.price.chop(1);

    // Checked after trimming, so a quantity of only spaces is refused here.
    if (f.quantity.isEmpty()) {
        prompter_.information(editCaption, QStringLiteral("Antal må ikke være tom"));
        return LineEditResult::NotSaved;
    }
    f.quantity = withoutBlanks(f.quantity);
    f.discount = withoutBlanks(f.discount);
    f.price = withoutBlanks(f.price);
    const std::optional<double> quantity = parseAmount(f.quantity);
    if (!quantity) {
        prompter_.information(editCaption, QStringLiteral("Fejl i antal"));
        return LineEditResult::NotSaved;
    }
    // Package mode stops after the quantity check: nothing is written and the tally is untouched.
    if (state_.orderEditMode == OrderEditMode::NewPackage)
        return LineEditResult::PackageMode;
    // The stock holds whole units.
    if (isSaleLineType(line_.type) && !isWholeQuantity(*quantity)) {
        prompter_.information(editCaption, saleQuantityNotWholeText);
        return LineEditResult::NotSaved;
    }
    // The totals must be able to read what is written.
    if (!f.price.isEmpty() && !parseAmount(f.price)) {
        prompter_.information(editCaption, texts_.textById(priceNotNumberText));
        return LineEditResult::NotSaved;
    }
    if (!isReadableDiscount(f.discount)) {
        prompter_.information(editCaption, QStringLiteral("Fejl i felt"));
        return LineEditResult::NotSaved;
    }

    if (f.forecast != unknownForecast) {
        const std::optional<double> free = parseAmount(f.forecast);
        if (free && *quantity > *free && !prompter_.askYesNoStop(shortageCaption, shortageQuestion))
            return LineEditResult::NotSaved;
    }

    const QString& workstation = state_.workstationId;
    // chang gets the difference from the quantity at opening. Example: before 4, saved 6, chang
    // "2".
    const bool writeChange = key == LineEditKey::OkButton || state_.orderEditMode == OrderEditMode::EditOrder;
    runTransaction(db_, [&] {
        // Both text rows are written whenever either is non-blank, so a blank one overwrites its
        // row's text; every row with that item number is updated.
        if (key == LineEditKey::OkButton
            && (!f.orderText.trimmed().isEmpty() || !f.followText.trimmed().isEmpty())) {
            const QString update = QStringLiteral("UPDATE gemvare SET vnavn = ? WHERE pcnr = ? AND vnr = ?");
            db_.exec(update, {f.orderText, workstation, line_.itemNumber + orderTextSuffix});
            db_.exec(update, {f.followText, workstation, line_.itemNumber + followTextSuffix});
        }

        QString sql = QStringLiteral("UPDATE gemvare SET vnavn = ?, antal = ?, price1 = ?, rt = ?, kuvert = ?, "
                                     "status = ?");
        // A blank discount is stored as "0", and covers as "1" or "0".
        QVariantList values{f.text,
                            f.quantity,
                            f.price,
                            f.discount.isEmpty() ? QStringLiteral("0") : f.discount,
                            f.covers ? QStringLiteral("1") : QStringLiteral("0"),
                            QString(storedText(referenceTyped_ ? QuantityEntry::Typed
                                                               : QuantityEntry::FollowsTally))};
        if (writeChange) {
            sql += QStringLiteral(", chang = ?");
            values << formatQuantity(*quantity - quantityBefore_);
        }
        sql += QStringLiteral(" WHERE ID = ? AND pcnr = ?");
        values << line_.id << workstation;

        // This runs before the head's own UPDATE, so the loaded lines still hold the old head
        // quantity the members are matched by.
        if (packageNumberOfHead(line_)) {
            // The members follow the head's quantity as stored until now.
            const QList<WorkLine> lines = loadWorkLines(db_, workstation, state_.workLinesByLineNumber);
            const WorkLine* stored = findLine(lines, line_.id);
            const std::optional<double> old = stored ? parseAmount(stored->quantity) : std::nullopt;
            // Rescales only when the stored quantity differs or is unreadable; a line no longer
            // stored is skipped.
            if (stored && (!old || !sameQuantity(*old, *quantity)))
                rescaleMembers(db_, workstation, lines, {{line_.id, *quantity}});
        }
        db_.exec(sql, values);
    });
    // A throwing transaction skips this reset and the tally update below.
    referenceTyped_ = false;

    // tallied_ is never reset, so one session adjusts the tally at most once. Example: before 2,
    // saved 5, tally row 10 becomes 13; an item with no row starts at 5.
    if (!sameQuantity(*quantity, quantityBefore_) && !tallied_) {
        tallied_ = true;
        const QString reference = line_.reference.trimmed();
        if (!reference.isEmpty()) {
            if (AppState::ReferenceTally* row = tallyRow(state_.referenceTally, line_.reference))
                row->quantity += *quantity - quantityBefore_;
            else
                state_.referenceTally.append({line_.reference, *quantity});
        }
    }
    return LineEditResult::Saved;
}

// ---------------------------------------------------------------------------

OrderLines::OrderLines(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
{
}

QList<WorkLine> OrderLines::workLines()
{
    // Each call queries again and records the lines in the state as shown.
    QList<WorkLine> lines = loadWorkLines(db_, state_.workstationId, state_.workLinesByLineNumber);
    rememberShownWorkLines(state_, lines);
    return lines;
}

QList<LineListRow> OrderLines::listRows()
{
    QList<WorkLine> lines = workLines();
    return listRows(lines);
}

QList<LineListRow> OrderLines::listRows(QList<WorkLine>& lines)
{
    LineList list = buildLineList(lines, state_.referenceTally);
    // Writes the tallied quantities in one transaction, then copies them into `lines` so the
    // caller's list matches the rows without a re-read.
    if (!list.referenceSums.isEmpty()) {
        runTransaction(db_, [&] {
            for (const ReferenceSum& sum : list.referenceSums)
                db_.exec(QStringLiteral("UPDATE gemvare SET antal = ? WHERE ID = ? AND pcnr = ?"),
                         {sum.quantity, sum.lineId, state_.workstationId});
        });
        for (const ReferenceSum& sum : list.referenceSums) {
            for (WorkLine& line : lines) {
                if (line.id == sum.lineId)
                    line.quantity = sum.quantity;
            }
        }
    }
    return list.rows;
}

OrderLines::EditCheck OrderLines::mayEdit(const QString& useDate)
{
    // The web order check comes before the date check, so a web order without a date reports only
    // the web order.
    if (state_.webOrderOnScreen) {
        prompter_.information(orderCaption, webOrderMessage);
        return EditCheck::WebOrder;
    }
    if (useDate.trimmed().isEmpty()) {
        prompter_.information(orderCaption, QStringLiteral("Mangler dato"));
        return EditCheck::NoUseDate;
    }
    return EditCheck::Allowed;
}

std::optional<LineEditSession> OrderLines::openLine(qint64 lineId, const OrderEntry& entry)
{
    const QList<WorkLine> lines = workLines();
    const WorkLine* found = findLine(lines, lineId);
    // A missing line or a group heading gives no session.
    if (!found || isType(*found, LineType::GroupHeading))
        return std::nullopt;
    const WorkLine& line = *found;

    LineEditForm form;
    form.itemNumber = line.itemNumber;
    form.text = line.text;
    form.quantity = line.quantity;
    form.price = line.prices[0];
    // A blank discount shows as "0" in the form.
    form.discount = line.discount.isEmpty() ? QStringLiteral("0") : line.discount;
    form.covers = line.covers.trimmed() == QLatin1String("1");
    // An item with a tally row marks the state as picked and unticks covers in the form.
    if (tallyRow(state_.referenceTally, line.itemNumber)) {
        state_.referenceItemPicked = true;
        form.covers = false;
    }

    double before = 0;
    // In package mode the form gets no text lines or forecast and the quantity before stays 0;
    // save returns before using them.
    if (state_.orderEditMode != OrderEditMode::NewPackage) {
        const QString orderText = line.itemNumber + orderTextSuffix;
        const QString followText = line.itemNumber + followTextSuffix;
        bool haveOrderText = false;
        bool haveFollowText = false;
        QSqlQuery texts = db_.exec(
            QStringLiteral("SELECT vnr, vnavn FROM gemvare WHERE pcnr = ? AND (vnr = ? OR vnr = ?) ORDER BY ID"),
            {state_.workstationId, orderText, followText});
        // Rows come in ID order and the first of each suffix wins; the comparison here ignores
        // case.
        while (texts.next()) {
            const QString number = texts.value(0).toString();
            if (!haveOrderText && number.compare(orderText, Qt::CaseInsensitive) == 0) {
                form.orderText = texts.value(1).toString();
                haveOrderText = true;
            } else if (!haveFollowText && number.compare(followText, Qt::CaseInsensitive) == 0) {
                form.followText = texts.value(1).toString();
                haveFollowText = true;
            }
        }
        // An unreadable quantity counts as 0 for save's chang and tally difference.
        before = parseAmount(form.quantity).value_or(0);
        const std::optional<double> free
            = availableForLine(db_, availabilityContext(state_, entry), line.itemNumber, lines, line.id);
        form.forecast = free ? formatQuantity(*free) : unknownForecast;
    }
    return LineEditSession(db_, state_, prompter_, texts_, line, form, before);
}

bool OrderLines::deleteLine(qint64 lineId)
{
    // The web order check comes first, so no line is read and nothing is asked.
    if (state_.webOrderOnScreen) {
        prompter_.information(orderCaption, webOrderMessage);
        return false;
    }
    const QList<WorkLine> lines = workLines();
    const WorkLine* found = findLine(lines, lineId);
    if (!found)
        return false;
    const WorkLine line = *found;
    if (!prompter_.confirm(texts_.textById(deleteLineCaptionText), texts_.textById(deleteLineQuestionText),
                           QString(), state_.confirmDefaultOk))
        return false;

    const QString& workstation = state_.workstationId;
    // All deletions share one transaction, so a failing statement deletes nothing.
    runTransaction(db_, [&] {
        db_.exec(QStringLiteral("DELETE FROM gemvare WHERE ID = ? AND pcnr = ?"), {line.id, workstation});
        if (packageNumberOfHead(line)) {
            // Members are computed from lines read before the deletion, so the deleted head still
            // claims its own.
            const QHash<qint64, QList<MemberLine>> members
                = packageMemberLines(lines, loadPackageDefinitions(db_, lines));
            QList<qint64> gone;
            for (const MemberLine& member : members.value(line.id))
                gone.append(member.lineId);
            // A member the package no longer has is claimed by no head. With
            // the order's last package head it goes too, so that no member
            // line is left reserving stock for a package the order no longer holds.
            const bool lastHead = std::none_of(lines.begin(), lines.end(), [&](const WorkLine& other) {
                return other.id != line.id && packageNumberOfHead(other);
            });
            if (lastHead) {
                QSet<qint64> claimed;
                // Collects members claimed by any head, the deleted one included; only unclaimed
                // member lines are added.
                for (const QList<MemberLine>& list : members)
                    for (const MemberLine& member : list)
                        claimed.insert(member.lineId);
                for (const WorkLine& other : lines)
                    if (isType(other, LineType::PackageMember) && !claimed.contains(other.id))
                        gone.append(other.id);
            }
            for (const qint64 id : gone)
                db_.exec(QStringLiteral("DELETE FROM gemvare WHERE ID = ? AND pcnr = ?"), {id, workstation});
        }
        // Removes the oldest order-text and follow-text row for every deleted line, heads or not.
        deleteFirstLineOf(db_, workstation, line.itemNumber + orderTextSuffix);
        deleteFirstLineOf(db_, workstation, line.itemNumber + followTextSuffix);
    });

    // Done after the commit; an item with no tally row is left alone, and an unreadable quantity
    // subtracts 0.
    if (!line.reference.trimmed().isEmpty()) {
        if (AppState::ReferenceTally* row = tallyRow(state_.referenceTally, line.reference))
            row->quantity -= parseAmount(line.quantity).value_or(0);
    }
    return true;
}

bool OrderLines::coversChanged(const QString& covers)
{
    const QString text = covers.trimmed();
    bool whole = false;
    const int count = text.toInt(&whole);
    // Only a whole number is applied: blank, "2.5" or other text returns false and changes
    // nothing.
    if (text.isEmpty() || !whole)
        return false;

    const QList<WorkLine> lines = workLines();
    QList<WorkLine> following;
    bool changes = false;
    for (const WorkLine& line : lines) {
        if (line.covers.trimmed() != QLatin1String("1"))
            continue;
        following.append(line);
        const std::optional<double> old = parseAmount(line.quantity);
        // An unreadable or different quantity on any following line means there is work to do.
        changes = changes || !old || !sameQuantity(*old, count);
    }
    if (!changes)
        return false;

    runTransaction(db_, [&] {
        QHash<qint64, double> heads;
        for (const WorkLine& line : following) {
            const std::optional<double> old = parseAmount(line.quantity);
            // Only heads whose quantity actually changes rescale, matched against the lines before
            // the update.
            if (packageNumberOfHead(line) && (!old || !sameQuantity(*old, count)))
                heads.insert(line.id, count);
        }
        rescaleMembers(db_, state_.workstationId, lines, heads);
        // One statement sets the count on every covers line of the workstation.
        db_.exec(QStringLiteral("UPDATE gemvare SET antal = ? WHERE pcnr = ? AND kuvert = '1'"),
                 {QString::number(count), state_.workstationId});
    });

    // Each referenced line adds the count minus its old quantity to its tally row. Example: old 4,
    // count 6, adds 2.
    for (const WorkLine& line : following) {
        if (line.reference.trimmed().isEmpty())
            continue;
        if (AppState::ReferenceTally* row = tallyRow(state_.referenceTally, line.reference))
            row->quantity += count - parseAmount(line.quantity).value_or(0);
    }
    return true;
}

} // namespace vardolin
