/*
 * Computes line and order amounts from the text the lines keep. lineFigures parses each line's
 * numbers once. OrderAmountsSum::add then accumulates the subtotal, VAT and the parts the order
 * percentage leaves alone, and stops at the first unreadable number. amounts() applies the order
 * discount and driving charge and rounds each part to øre. readOrderAmounts runs that loop over a
 * list and adds the unreadable text, while orderAmounts, orderTotal and the two calcOrderTotal
 * formatters each narrow its result further.
 */
#include "ordermodel/OrderTotal.h"

#include "ordermodel/LineType.h"
#include "shell/Numbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vardolin {

namespace {

double vatPart(double amount, double rate)
{
    // The VAT held in a VAT-inclusive amount: 125 at 25 percent gives 125 / 125 × 25 = 25.
    return amount / (rate + 100) * rate;
}

std::optional<Discount> readDiscount(QStringView typed)
{
    const QStringView text = typed.trimmed();
    // Only blank or exactly "0" means no discount; "0%" reads as a percentage with figure 0 and
    // none false.
    if (text.isEmpty() || text == QLatin1StringView("0"))
        return Discount{};
    Discount discount;
    discount.none = false;
    discount.percent = text.endsWith(QLatin1Char('%'));
    // Only one trailing "%" is cut off before the figure is parsed.
    const std::optional<double> figure = parseAmount(discount.percent ? text.chopped(1) : text);
    if (!figure)
        return std::nullopt;
    discount.figure = *figure;
    return discount;
}

} // namespace

std::optional<Discount> readDiscount(const QString& typed)
{
    return readDiscount(QStringView(typed));
}

std::optional<QString> discountFieldProblem(const QString& label, const QString& typed,
                                            std::optional<double> discounted)
{
    const QString text = typed.trimmed();
    const bool percent = text.endsWith(QLatin1Char('%'));
    // A minus zero is refused before reading, because reading it would yield a zero figure that
    // passes every later check.
    if (isMinusZero(percent ? text.chopped(1) : text))
        return minusZeroText(label);
    const std::optional<Discount> discount = readDiscount(text);
    if (!discount)
        return QStringLiteral("\"%1\" skal være et beløb eller en procent, f.eks. \"-250\" eller \"-10%\": "
                              "\"%2\" kan ikke bruges.")
            .arg(label, text);
    if (discount->none)
        return std::nullopt;
    if (discount->percent) {
        if (discount->figure < -100 || discount->figure > 100)
            return QStringLiteral("\"%1\" skal være en procent fra -100 til 100: \"%2\" kan ikke bruges.")
                .arg(label, text);
        return std::nullopt;
    }
    if (std::abs(discount->figure) > maxFieldAmount)
        return QStringLiteral("\"%1\" skal være et beløb fra %2 til %3: \"%4\" kan ikke bruges.")
            .arg(label, QStringLiteral("-") + formatAmount(maxFieldAmount), formatAmount(maxFieldAmount), text);
    // Only a discount, not a surcharge, is held against the lines' amount, clamped at 0, with half
    // an øre of slack: -250 against 200 fails, -200,004 against 200 passes.
    if (discounted && discount->figure < 0 && -discount->figure > std::max(0.0, *discounted) + 0.005)
        return QStringLiteral("\"%1\": en rabat på %2 er større end ordrens beløb, %3.")
            .arg(label, formatAmount(-discount->figure), formatAmount(std::max(0.0, *discounted)));
    return std::nullopt;
}

double roundToOre(double amount)
{
    // The amount as it reads in fifteen significant digits, as it is shown:
    // 2.675 is stored as 2.67499999..., and rounds up all the same.
    return std::round(amount * 100 * (1 + 8 * DBL_EPSILON)) / 100;
}

namespace {

// Quantity × price with the line's discount, rounded to øre.
double discountedAmount(double quantity, double price, const Discount& discount)
{
    // A percentage is of quantity × price, and an amount is added once per line, not per unit: 2 ×
    // 50 with "-10%" gives 90, with "-5" gives 95.
    const double gross = quantity * price;
    double amount = gross;
    if (!discount.none)
        amount += discount.percent ? gross * discount.figure / 100 : discount.figure;
    return roundToOre(amount);
}

} // namespace

std::optional<double> lineAmount(const QString& quantity, const QString& price, const QString& discount)
{
    // A blank price returns 0 before anything else is read, so a priceless line with an unreadable
    // quantity or discount still gives 0.
    if (price.trimmed().isEmpty())
        return 0.0;
    const std::optional<double> q = parseAmount(quantity);
    const std::optional<double> p = parseAmount(price);
    const std::optional<Discount> d = readDiscount(discount);
    if (!q || !p || !d)
        return std::nullopt;
    return discountedAmount(*q, *p, *d);
}

std::optional<double> countedLineAmount(const TotalLine& line)
{
    // A line whose type does not count gives 0 without its numbers being read.
    if (!countsInTotal(storedLineType(line.type)))
        return 0.0;
    return lineAmount(line.quantity, line.price, line.discount);
}

LineFigures lineFigures(QStringView type, QStringView quantity, QStringView price, QStringView discount,
                        QStringView noDiscount, QStringView vatRate)
{
    LineFigures figures;
    const std::optional<LineType> lineType = storedLineType(type);
    figures.counts = countsInTotal(lineType);
    figures.driving = lineType == LineType::Driving;
    figures.priceBlank = price.trimmed().isEmpty();
    figures.quantity = parseAmount(quantity);
    figures.price = parseAmount(price);
    figures.discount = readDiscount(discount);
    figures.noDiscount = noDiscount.trimmed() == QLatin1StringView("1");
    figures.vatRateBlank = vatRate.trimmed().isEmpty();
    // vatRate stays empty both for a blank rate and for an unreadable one; vatRateBlank tells the
    // two apart.
    if (!figures.vatRateBlank)
        figures.vatRate = parseAmount(vatRate);
    // As lineAmount reads the line.
    if (figures.priceBlank) {
        figures.amount = 0.0;
    } else if (figures.quantity && figures.price && figures.discount) {
        figures.amount = discountedAmount(*figures.quantity, *figures.price, *figures.discount);
    }
    return figures;
}

LineFigures lineFigures(const TotalLine& line)
{
    return lineFigures(line.type, line.quantity, line.price, line.discount, line.noDiscount, line.vatRate);
}

std::optional<UnreadableAmount::Value> OrderAmountsSum::add(const LineFigures& line)
{
    using Value = UnreadableAmount::Value;
    // The index is taken before any early return, so every added line advances the count and the
    // first unreadable line keeps its own index.
    const qsizetype index = lines_++;
    // After one unreadable number, each later add reports that same value and adds nothing, so
    // amounts() gives the first failure.
    if (unreadable_)
        return unreadable_->value;
    const auto unreadable = [&](Value value) {
        unreadable_ = UnreadableAmount{value, index, {}};
        return value;
    };
    // Lines that don't count, driving lines left out, and priceless lines add nothing and are
    // never checked, so their numbers may be unreadable.
    if (!line.counts)
        return std::nullopt;
    if (line.driving && which_ == TotalLines::WithoutDrivingLines)
        return std::nullopt;
    if (line.priceBlank)
        return std::nullopt;
    // The amount is empty only when quantity, price or discount is unreadable; testing in this
    // order names the first of them.
    if (!line.amount) {
        if (!line.quantity)
            return unreadable(Value::Quantity);
        if (!line.price)
            return unreadable(Value::Price);
        return unreadable(Value::Discount);
    }
    amounts_.subtotal += *line.amount;
    const bool exempted = line.driving || line.noDiscount;
    // Exempt lines put their quantity × price, before their own discount, into the base the order
    // percentage leaves out.
    const double gross = exempted ? *line.quantity * *line.price : 0;
    exempt_ += gross;
    // A blank rate still counts the line in the subtotal and the exempt base, but adds no VAT and
    // no VAT-line amount.
    if (line.vatRateBlank)
        return std::nullopt;
    if (!line.vatRate)
        return unreadable(Value::VatRate);
    const double rate = *line.vatRate;
    // A zero or negative rate holds no VAT.
    if (rate <= 0)
        return std::nullopt;
    vat_ += vatPart(*line.amount, rate);
    exemptVat_ += vatPart(gross, rate);
    withVat_ += *line.amount;
    exemptWithVat_ += gross;
    return std::nullopt;
}

std::variant<OrderAmounts, UnreadableAmount> OrderAmountsSum::amounts(const QString& orderDiscount,
                                                                      const QString& drivingCharge) const
{
    using Value = UnreadableAmount::Value;
    if (unreadable_)
        return *unreadable_;
    OrderAmounts amounts = amounts_;
    double vat = vat_;
    const std::optional<Discount> discount = readDiscount(orderDiscount);
    // The order discount is read only after every line was readable, so an unreadable line is
    // reported first.
    if (!discount)
        return UnreadableAmount{Value::OrderDiscount, -1, orderDiscount};
    if (!discount->none) {
        amounts.discountIsPercent = discount->percent;
        amounts.discountFigure = discount->figure;
        // A readable "0%" is recorded as a percentage but gives no discount to show.
        amounts.discounted = discount->figure != 0;
        if (discount->percent) {
            // With subtotal 1000, 200 of it on a norabat line with VAT 40, and VAT 200 in all,
            // "-10%" gives a discount of -80 and VAT 200 - 16 = 184.
            amounts.discount = roundToOre(discount->figure / 100 * (amounts.subtotal - exempt_));
            vat += discount->figure / 100 * (vat - exemptVat_);
            amounts.discountOnVatLines = roundToOre(discount->figure / 100 * (withVat_ - exemptWithVat_));
        } else {
            amounts.discount = roundToOre(discount->figure);
            if (amounts.subtotal != 0) {
                // An amount takes VAT in proportion to the whole subtotal, exempt lines included:
                // -100 off 1000 with VAT 200 takes 20 off the VAT.
                vat += amounts.discount * vat / amounts.subtotal;
                amounts.discountOnVatLines = roundToOre(amounts.discount * withVat_ / amounts.subtotal);
            }
        }
    }

    // A blank driving charge stays 0; any other text must read as an amount.
    if (!drivingCharge.trimmed().isEmpty()) {
        const std::optional<double> charge = parseAmount(drivingCharge);
        if (!charge)
            return UnreadableAmount{Value::DrivingCharge, -1, drivingCharge};
        amounts.drivingCharge = roundToOre(*charge);
    }

    // Each part is rounded before the total is summed, so the printed parts always add up to the
    // printed total.
    amounts.subtotal = roundToOre(amounts.subtotal);
    amounts.total = roundToOre(amounts.subtotal + amounts.discount + amounts.drivingCharge);
    amounts.vat = roundToOre(vat);
    return amounts;
}

std::variant<OrderAmounts, UnreadableAmount> readOrderAmounts(const QList<TotalLine>& lines,
                                                              const QString& orderDiscount,
                                                              const QString& drivingCharge, TotalLines which)
{
    using Value = UnreadableAmount::Value;
    OrderAmountsSum sum(which);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const TotalLine& line = lines[index];
        // add() records which value failed but not its text, so the text is taken here from the
        // line; VatRate falls to the last branch.
        if (const std::optional<Value> value = sum.add(lineFigures(line))) {
            const QString& text = *value == Value::Quantity ? line.quantity
                : *value == Value::Price                    ? line.price
                : *value == Value::Discount                 ? line.discount
                                                            : line.vatRate;
            return UnreadableAmount{*value, index, text};
        }
    }
    return sum.amounts(orderDiscount, drivingCharge);
}

std::optional<OrderAmounts> orderAmounts(const QList<TotalLine>& lines, const QString& orderDiscount,
                                         const QString& drivingCharge, TotalLines which)
{
    auto read = readOrderAmounts(lines, orderDiscount, drivingCharge, which);
    if (const OrderAmounts* amounts = std::get_if<OrderAmounts>(&read))
        return *amounts;
    return std::nullopt;
}

std::optional<double> orderTotal(const QList<TotalLine>& lines, const QString& orderDiscount,
                                 const QString& drivingCharge, TotalLines which)
{
    const std::optional<OrderAmounts> amounts = orderAmounts(lines, orderDiscount, drivingCharge, which);
    if (!amounts)
        return std::nullopt;
    return amounts->total;
}

QString calcOrderTotal(const QList<TotalLine>& lines, const QString& orderDiscount, const QString& drivingCharge)
{
    const std::optional<double> total = orderTotal(lines, orderDiscount, drivingCharge);
    // Any unreadable number gives the empty text, not 0.
    return total ? formatAmount(*total) : QString();
}

QString calcOrderTotalPlain(const QList<TotalLine>& lines, const QString& orderDiscount,
                            const QString& drivingCharge)
{
    // Unlike calcOrderTotal, driving lines count here.
    const std::optional<double> total = orderTotal(lines, orderDiscount, drivingCharge, TotalLines::All);
    return total ? formatTwoDecimals(*total) : QString();
}

} // namespace vardolin
