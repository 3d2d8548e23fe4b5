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
    return amount / (rate + 100) * rate;
}

} // namespace

std::optional<Discount> readDiscount(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty() || text == QLatin1String("0"))
        return Discount{};
    Discount discount;
    discount.none = false;
    discount.percent = text.endsWith(QLatin1Char('%'));
    const std::optional<double> figure = parseAmount(discount.percent ? text.chopped(1) : text);
    if (!figure)
        return std::nullopt;
    discount.figure = *figure;
    return discount;
}

std::optional<QString> discountFieldProblem(const QString& label, const QString& typed,
                                            std::optional<double> discounted)
{
    const QString text = typed.trimmed();
    const bool percent = text.endsWith(QLatin1Char('%'));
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

std::optional<double> lineAmount(const QString& quantity, const QString& price, const QString& discount)
{
    if (price.trimmed().isEmpty())
        return 0.0;
    const std::optional<double> q = parseAmount(quantity);
    const std::optional<double> p = parseAmount(price);
    const std::optional<Discount> d = readDiscount(discount);
    if (!q || !p || !d)
        return std::nullopt;
    const double gross = *q * *p;
    double amount = gross;
    if (!d->none)
        amount += d->percent ? gross * d->figure / 100 : d->figure;
    return roundToOre(amount);
}

std::optional<double> countedLineAmount(const TotalLine& line)
{
    if (!countsInTotal(storedLineType(line.type)))
        return 0.0;
    return lineAmount(line.quantity, line.price, line.discount);
}

std::variant<OrderAmounts, UnreadableAmount> readOrderAmounts(const QList<TotalLine>& lines,
                                                              const QString& orderDiscount,
                                                              const QString& drivingCharge, TotalLines which)
{
    using Value = UnreadableAmount::Value;
    OrderAmounts amounts;
    // The order's percentage is of the lines' amounts less the quantity ×
    // price of the lines it leaves alone (norabat and driving lines); the
    // VAT it takes is of the VAT less theirs.
    double exempt = 0;
    double vat = 0;
    double exemptVat = 0;
    // The amounts of the lines that hold VAT, and the quantity × price of
    // those of them the order's percentage leaves alone.
    double withVat = 0;
    double exemptWithVat = 0;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const TotalLine& line = lines[index];
        if (!countsInTotal(storedLineType(line.type)))
            continue;
        const bool driving = isLineType(line.type, LineType::Driving);
        if (driving && which == TotalLines::WithoutDrivingLines)
            continue;
        if (line.price.trimmed().isEmpty())
            continue;
        const std::optional<double> amount = lineAmount(line.quantity, line.price, line.discount);
        if (!amount) {
            if (!parseAmount(line.quantity))
                return UnreadableAmount{Value::Quantity, index, line.quantity};
            if (!parseAmount(line.price))
                return UnreadableAmount{Value::Price, index, line.price};
            return UnreadableAmount{Value::Discount, index, line.discount};
        }
        amounts.subtotal += *amount;
        const bool exempted = driving || line.noDiscount.trimmed() == QLatin1String("1");
        const double gross = exempted ? *parseAmount(line.quantity) * *parseAmount(line.price) : 0;
        exempt += gross;
        const QString rateText = line.vatRate.trimmed();
        if (rateText.isEmpty())
            continue;
        const std::optional<double> rate = parseAmount(rateText);
        if (!rate)
            return UnreadableAmount{Value::VatRate, index, line.vatRate};
        if (*rate <= 0)
            continue;
        vat += vatPart(*amount, *rate);
        exemptVat += vatPart(gross, *rate);
        withVat += *amount;
        exemptWithVat += gross;
    }

    const std::optional<Discount> discount = readDiscount(orderDiscount);
    if (!discount)
        return UnreadableAmount{Value::OrderDiscount, -1, orderDiscount};
    if (!discount->none) {
        amounts.discountIsPercent = discount->percent;
        amounts.discountFigure = discount->figure;
        amounts.discounted = discount->figure != 0;
        if (discount->percent) {
            amounts.discount = roundToOre(discount->figure / 100 * (amounts.subtotal - exempt));
            vat += discount->figure / 100 * (vat - exemptVat);
            amounts.discountOnVatLines = roundToOre(discount->figure / 100 * (withVat - exemptWithVat));
        } else {
            amounts.discount = roundToOre(discount->figure);
            if (amounts.subtotal != 0) {
                vat += amounts.discount * vat / amounts.subtotal;
                amounts.discountOnVatLines = roundToOre(amounts.discount * withVat / amounts.subtotal);
            }
        }
    }

    if (!drivingCharge.trimmed().isEmpty()) {
        const std::optional<double> charge = parseAmount(drivingCharge);
        if (!charge)
            return UnreadableAmount{Value::DrivingCharge, -1, drivingCharge};
        amounts.drivingCharge = roundToOre(*charge);
    }

    amounts.subtotal = roundToOre(amounts.subtotal);
    amounts.total = roundToOre(amounts.subtotal + amounts.discount + amounts.drivingCharge);
    amounts.vat = roundToOre(vat);
    return amounts;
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
    return total ? formatAmount(*total) : QString();
}

QString calcOrderTotalPlain(const QList<TotalLine>& lines, const QString& orderDiscount,
                            const QString& drivingCharge)
{
    const std::optional<double> total = orderTotal(lines, orderDiscount, drivingCharge, TotalLines::All);
    return total ? formatTwoDecimals(*total) : QString();
}

} // namespace vardolin
