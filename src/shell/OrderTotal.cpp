/*
 * Turns order lines kept as text into amounts: each line's quantity times its price plus its own
 * discount, then the order discount, then the driving charge. Any number that cannot be read makes
 * the whole result nothing. addDiscount serves both the line step and the order step. lineAmount
 * handles one line and orderTotal sums the lines, while the two calc functions format orderTotal's
 * result for the order screen and for the invoice export.
 */
#include "shell/OrderTotal.h"

#include "shell/Numbers.h"

namespace vardolin {

namespace {

// A discount text: "-10%" is a percentage, anything else an amount. Adds it
// to `amount`, where a percentage is of `base`. False when unreadable.
bool addDiscount(const QString& discount, double base, double& amount)
{
    const QString text = discount.trimmed();
    // A blank or "0" discount counts as read and leaves the amount as it is.
    if (text.isEmpty() || text == QLatin1String("0"))
        return true;
    if (text.endsWith(QLatin1Char('%'))) {
        const std::optional<double> percent = parseAmount(text.chopped(1));
        if (!percent)
            return false;
        // The sign comes from the text: with base 200 and "-10%", the amount gains 200 * -10 / 100
        // = -20, giving 180.
        amount += base * *percent / 100;
        return true;
    }
    const std::optional<double> value = parseAmount(text);
    if (!value)
        return false;
    amount += *value;
    return true;
}

} // namespace

std::optional<double> lineAmount(const QString& quantity, const QString& price, const QString& discount)
{
    // The price is checked before the quantity is read, so a line without a price gives 0 even
    // when its quantity cannot be read.
    if (price.trimmed().isEmpty())
        return 0.0;
    const std::optional<double> q = parseAmount(quantity);
    const std::optional<double> p = parseAmount(price);
    if (!q || !p)
        return std::nullopt;
    const double gross = *q * *p;
    double amount = gross;
    if (!addDiscount(discount, gross, amount))
        return std::nullopt;
    return amount;
}

std::optional<double> orderTotal(const QList<TotalLine>& lines, const QString& orderDiscount,
                                 const QString& drivingCharge, TotalLines which)
{
    double total = 0;
    double withoutDiscount = 0;
    for (const TotalLine& line : lines) {
        // Lines of type "9" are skipped only for the order screen's total; TotalLines::All counts
        // them.
        if (which == TotalLines::WithoutDrivingLines && line.type.trimmed() == QLatin1String("9"))
            continue;
        if (line.price.trimmed().isEmpty())
            continue;
        const std::optional<double> q = parseAmount(line.quantity);
        const std::optional<double> p = parseAmount(line.price);
        if (!q || !p)
            return std::nullopt;
        const double gross = *q * *p;
        total += gross;
        // Holds only the gross of norabat lines, taken before their own discounts.
        if (line.noDiscount.trimmed() == QLatin1String("1"))
            withoutDiscount += gross;
        if (!addDiscount(line.discount, gross, total))
            return std::nullopt;
    }
    // The percentage base is the running total, line discounts included, less the norabat gross:
    // lines of 100 and 50 (norabat) with an order discount of "-10%" give a base of 100 and a
    // total of 140.
    if (!addDiscount(orderDiscount, total - withoutDiscount, total))
        return std::nullopt;
    // Added after the order discount, so the charge is never part of its base.
    if (!drivingCharge.trimmed().isEmpty()) {
        const std::optional<double> charge = parseAmount(drivingCharge);
        if (!charge)
            return std::nullopt;
        total += *charge;
    }
    return total;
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
