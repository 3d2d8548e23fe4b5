/*
 * Reads a saved order's head discount and lines under a share lock and derives from them the
 * order's amounts, a user message naming a number that cannot be read, a comparable list of what
 * sets the amount, an order-discount check and the head's stored total. readStoredOrderAmount
 * fills a StoredOrderAmount. amounts, orderDiscountProblem and storeOrderTotal hand its lines,
 * reduced to TotalLine by totalLinesOf, to the shared total functions, so all three use the same
 * figures. storeOrderTotal either reads the order itself or takes one the caller has just read.
 */
#include "ordermodel/StoredAmount.h"

#include "ordermodel/LineType.h"

#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QSqlQuery>

#include <algorithm>

namespace vardolin {

namespace {

// A number by its value, so that "2", "2,00" and "2.0" are one; what cannot
// be read stays as it is written.
QString numberKey(const QString& text)
{
    // Six fixed decimals give equal values equal text, e.g. 2 becomes "2.000000". An unreadable
    // text keeps its trimmed form behind "?", so it never matches a readable value's key.
    const std::optional<double> value = parseAmount(text);
    return value ? QString::number(*value, 'f', 6) : QStringLiteral("?") + text.trimmed();
}

// The figure is written with six decimals and marked "%" when it is a percentage, so a 10 %
// discount ("10.000000%") never matches an amount of 10. A discount that reads as none becomes
// "0", and an unreadable one keeps its trimmed text behind "?".
QString discountKey(const QString& text)
{
    const std::optional<Discount> discount = readDiscount(text);
    if (!discount)
        return QStringLiteral("?") + text.trimmed();
    if (discount->none)
        return QStringLiteral("0");
    return QString::number(discount->figure, 'f', 6) + (discount->percent ? QStringLiteral("%") : QString());
}

// Gives the Danish word unreadableText puts in front of the unreadable text. A value outside the
// listed cases gives an empty text.
QString valueName(UnreadableAmount::Value value)
{
    switch (value) {
    case UnreadableAmount::Value::Quantity: return QStringLiteral("antallet");
    case UnreadableAmount::Value::Price: return QStringLiteral("prisen");
    case UnreadableAmount::Value::Discount: return QStringLiteral("R/T");
    case UnreadableAmount::Value::VatRate: return QStringLiteral("momsen");
    case UnreadableAmount::Value::OrderDiscount: return QStringLiteral("ordrens R/T");
    case UnreadableAmount::Value::DrivingCharge: return QStringLiteral("prisen for kørsel");
    }
    return {};
}

// Keeps the lines' order and drops their names, since the total functions take only TotalLine.
QList<TotalLine> totalLinesOf(const QList<StoredAmountLine>& lines)
{
    QList<TotalLine> totalLines;
    totalLines.reserve(lines.size());
    for (const StoredAmountLine& line : lines)
        totalLines.append(line.line);
    return totalLines;
}

} // namespace

std::variant<OrderAmounts, UnreadableAmount> StoredOrderAmount::amounts() const
{
    // Counts every line, the driving line included, so this is the figure storeOrderTotal writes
    // to the head.
    return readOrderAmounts(totalLinesOf(lines), orderDiscount, QString(), TotalLines::All);
}

std::optional<QString> StoredOrderAmount::orderDiscountProblem(const QString& label) const
{
    // Here the driving lines are left out of the subtotal the discount is judged against. When a
    // number cannot be read, no amounts come back and this returns nothing, which leaves that case
    // to unreadableText.
    const std::optional<OrderAmounts> amounts =
        orderAmounts(totalLinesOf(lines), orderDiscount, QString(), TotalLines::WithoutDrivingLines);
    if (!amounts)
        return std::nullopt;
    return discountFieldProblem(label, orderDiscount, amounts->subtotal);
}

QString StoredOrderAmount::unreadableText() const
{
    const auto read = amounts();
    const UnreadableAmount* unreadable = std::get_if<UnreadableAmount>(&read);
    if (!unreadable)
        return {};
    // The line index from the reading decides the prefix. An index outside the list gives only the
    // value and its text, e.g. prisen "12,5x". Otherwise "linje", the line number and, when
    // present, the item number and name come first.
    const QString what = valueName(unreadable->value) + QStringLiteral(" \"") + unreadable->text + QLatin1Char('"');
    if (unreadable->line < 0 || unreadable->line >= lines.size())
        return what;
    const StoredAmountLine& line = lines[unreadable->line];
    QString named = QStringLiteral("linje ") + line.lineNumber.trimmed();
    // Trimming the joined text drops the space when the item number or name is blank, so an empty
    // pair adds nothing.
    const QString item = (line.itemNumber.trimmed() + QLatin1Char(' ') + line.name.trimmed()).trimmed();
    if (!item.isEmpty())
        named += QStringLiteral(", ") + item;
    return named + QStringLiteral(": ") + what;
}

QStringList StoredOrderAmount::amountBasis() const
{
    QStringList basis;
    // Lines that do not count in the total are skipped. Each kept line becomes one "|"-joined key
    // of normalised fields.
    for (const StoredAmountLine& stored : lines) {
        const TotalLine& line = stored.line;
        if (!countsInTotal(storedLineType(line.type)))
            continue;
        // A blank price counts as nothing, as 0 does.
        const QString price = line.price.trimmed().isEmpty() ? QStringLiteral("0") : line.price;
        basis << QStringList{line.type.trimmed(),
                             stored.itemNumber.trimmed(),
                             numberKey(line.quantity),
                             numberKey(price),
                             discountKey(line.discount),
                             line.noDiscount.trimmed() == QLatin1String("1") ? QStringLiteral("1")
                                                                             : QStringLiteral("0"),
                             line.vatRate.trimmed().isEmpty() ? QString() : numberKey(line.vatRate)}
                     .join(QLatin1Char('|'));
    }
    // Sorting makes the list independent of line order. The order discount is appended after
    // sorting, so it is always the last entry.
    std::sort(basis.begin(), basis.end());
    basis << QStringLiteral("R/T|") + discountKey(orderDiscount);
    return basis;
}

std::optional<StoredOrderAmount> readStoredOrderAmount(Database& db, qint64 headId)
{
    StoredOrderAmount stored;
    // Read as committed now, whatever the caller's transaction read before:
    // what is judged is the order as it stands.
    {
        QSqlQuery head =
            db.exec(QStringLiteral("SELECT ordrenr, rt FROM mainordre WHERE ID = ? LOCK IN SHARE MODE"), {headId});
        // No head row means the order is gone: nothing is returned, and storeOrderTotal then
        // writes nothing.
        if (!head.next())
            return std::nullopt;
        stored.orderNumber = head.value(0).toString();
        stored.orderDiscount = head.value(1).toString();
    }
    // Lines are found by the head's order number, not its ID. Ordering by linienr and then ID
    // keeps line order with a fixed tie-break.
    QSqlQuery query = db.exec(QStringLiteral("SELECT linienr, vnr, vnavn, varetype, antal, Price1, rt, norabat, moms "
                                             "FROM ordre WHERE ordrenr = ? ORDER BY linienr, ID LOCK IN SHARE MODE"),
                              {stored.orderNumber});
    while (query.next()) {
        const auto text = [&](int i) { return query.value(i).toString(); };
        // Positions follow the SELECT: linienr, vnr and vnavn name the line, and varetype, antal,
        // Price1, rt, norabat and moms fill TotalLine in that order.
        stored.lines.append({text(0), text(1), text(2), TotalLine{text(3), text(4), text(5), text(6), text(7), text(8)}});
    }
    return stored;
}

void storeOrderTotal(Database& db, qint64 headId)
{
    if (const std::optional<StoredOrderAmount> stored = readStoredOrderAmount(db, headId))
        storeOrderTotal(db, headId, *stored);
}

void storeOrderTotal(Database& db, qint64 headId, const StoredOrderAmount& stored)
{
    const auto read = stored.amounts();
    const OrderAmounts* amounts = std::get_if<OrderAmounts>(&read);
    // A reading that fails stores a null double, so the total column never holds a figure built
    // around an unreadable number.
    db.exec(QStringLiteral("UPDATE mainordre SET total = ? WHERE ID = ?"),
            {amounts ? QVariant(amounts->total) : QVariant(QMetaType(QMetaType::Double)), headId});
}

} // namespace vardolin
