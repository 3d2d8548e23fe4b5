#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

// What an order line contributes to a total, as the line keeps it in text.
struct TotalLine {
    QString type;       // varetype; "9" is the driving line
    QString quantity;   // antal
    QString price;      // price1: the unit price of the order's price list
    QString discount;   // rt: "0" or blank for none, "-10%" a percentage, "-50" an amount
    QString noDiscount; // norabat: "1" keeps the line out of the order discount's percentage base
};

// A line's amount: quantity × price, plus its discount or surcharge (a
// percentage of that, or an amount). A blank price makes it 0, a blank or
// "0" discount adds nothing. Nothing when a number cannot be read.
std::optional<double> lineAmount(const QString& quantity, const QString& price, const QString& discount);

// Which lines a total counts.
enum class TotalLines {
    // The order screen's total: driving lines are left out, the charge comes
    // from the driving-charge field.
    WithoutDrivingLines,
    // The invoice export's total: every line counts, the field too.
    All,
};

// The order's total: every line with a price (its amount as lineAmount
// gives it), then the order discount ("R/T. ": a percentage of the lines
// not marked norabat, or an amount), then the driving charge, which is
// neither discounted nor part of the base. Nothing when a number cannot be
// read.
std::optional<double> orderTotal(const QList<TotalLine>& lines, const QString& orderDiscount,
                                 const QString& drivingCharge, TotalLines which = TotalLines::WithoutDrivingLines);

// The order screen's "Total": orderTotal without driving lines, with
// thousands separators above 999,99 ("1.234,50"); the empty text when a
// number cannot be read.
QString calcOrderTotal(const QList<TotalLine>& lines, const QString& orderDiscount, const QString& drivingCharge);

// The invoice export's total: orderTotal over all lines, "%3.2f" with a
// decimal comma and no separators; the empty text when a number cannot be read.
QString calcOrderTotalPlain(const QList<TotalLine>& lines, const QString& orderDiscount,
                            const QString& drivingCharge);

} // namespace vardolin
