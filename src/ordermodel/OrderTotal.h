#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

namespace vardolin {

// What an order line contributes to a total, as the line keeps it in text.
struct TotalLine {
    QString type;       // varetype; "9" is the driving line
    QString quantity;   // antal
    QString price;      // price1: the unit price of the order's price list
    QString discount;   // rt: "0" or blank for none, "-10%" a percentage, "-50" an amount
    QString noDiscount; // norabat: "1" keeps the line out of the order discount's percentage base
    QString vatRate = {}; // moms: the VAT rate in percent the price includes; blank or 0 for none
};

// A discount or surcharge as typed, on a line ("rt") or on the order
// ("R/T. ") and as a customer keeps it for its orders: a number followed by
// "%" is a percentage, any other number an amount (parseAmount: "-50",
// "+5", "1.000", "-12,5"); negative is a discount, positive a surcharge.
struct Discount {
    // Blank or "0": nothing is added.
    bool none = true;
    bool percent = false;
    // The number before the "%", or the amount.
    double figure = 0;
};

// The one reading of a typed discount; nothing when it is no such number
// ("5,", "-10%%", "ti").
std::optional<Discount> readDiscount(const QString& typed);

// The one rule of a discount field ("R/T. " of the order, "R/T" of a
// customer), with its Danish message naming the field (`label`), or nothing
// when the text may be stored: blank or "0", a percentage from -100 to 100,
// or an amount within the amount fields' range that takes off no more than
// `discounted` (the lines' amount it is taken from; nothing where there is
// none, as for a customer's discount). A minus zero ("-0", "-0%") is
// refused.
std::optional<QString> discountFieldProblem(const QString& label, const QString& typed,
                                            std::optional<double> discounted = std::nullopt);

// An amount rounded to øre as it is shown: halves away from zero, as the
// amount reads in decimals (2.675 is 2,68).
double roundToOre(double amount);

// A line's amount as it is shown: quantity × price, plus its discount or
// surcharge (a percentage of that, or an amount), rounded to øre. A blank
// price makes it 0, a blank or "0" discount adds nothing. Nothing when a
// number cannot be read.
std::optional<double> lineAmount(const QString& quantity, const QString& price, const QString& discount);

// What the line adds to the lines' sum of orderAmounts: its lineAmount, and
// 0 for the lines that show no amount (headings, package members, texts).
// Nothing when a number cannot be read.
std::optional<double> countedLineAmount(const TotalLine& line);

// Which lines a total counts.
enum class TotalLines {
    // The order screen's total: driving lines are left out, the charge comes
    // from the driving-charge field.
    WithoutDrivingLines,
    // A saved order's total (documents, stored total, exports): every line
    // counts, a driving line like the field.
    All,
};

// The parts of an order's amount as documents show them. Every part is
// rounded to øre first, and the total is their sum, so that the printed
// parts always add up.
struct OrderAmounts {
    // The lines' amounts (lineAmount), summed: the total before the order discount.
    double subtotal = 0;
    // The order discount ("R/T. "): a percentage of the lines' amounts less
    // quantity × price of the norabat and driving lines, or an amount;
    // negative for a discount.
    double discount = 0;
    // The order has a discount to show: a readable "R/T. " other than 0.
    bool discounted = false;
    // How "R/T. " was typed: a percentage, and its figure (-10 for "-10%").
    bool discountIsPercent = false;
    double discountFigure = 0;
    // The part of the discount taken from lines that hold VAT (the rest is
    // taken from lines without), rounded to øre.
    double discountOnVatLines = 0;
    // The driving-charge field.
    double drivingCharge = 0;
    // subtotal + discount + drivingCharge.
    double total = 0;
    // The VAT the lines' amounts hold, each at its own rate, the order
    // discount taking VAT off in proportion (a percentage leaves the VAT of
    // the lines outside its base alone).
    double vat = 0;
};

// The one computation of an order's amount, for the order screen, the stored
// total, the documents and the exports. Lines without a price, group
// headings (10), package members (19) and text lines (30, 31) count nothing.
// Nothing when a number cannot be read.
std::optional<OrderAmounts> orderAmounts(const QList<TotalLine>& lines, const QString& orderDiscount,
                                         const QString& drivingCharge,
                                         TotalLines which = TotalLines::WithoutDrivingLines);

// The first number a total could not read: a line's (its index in the
// lines handed over, and which of its values) or the order's discount or
// driving charge.
struct UnreadableAmount {
    enum class Value { Quantity, Price, Discount, VatRate, OrderDiscount, DrivingCharge };
    Value value = Value::Quantity;
    // The line's index; -1 for the order's discount and driving charge.
    qsizetype line = -1;
    // The text that could not be read.
    QString text;
};

// A line's numbers, each read once, as the total reads them: for a caller
// that shows them beside the total it computes (the bookkeeping export),
// and so reads nothing twice.
struct LineFigures {
    // countsInTotal of its type; a driving line (9).
    bool counts = false;
    bool driving = false;
    // A blank price: the line has no amount.
    bool priceBlank = true;
    std::optional<double> quantity;
    std::optional<double> price;
    std::optional<Discount> discount;
    // norabat "1": left out of the order discount's percentage base.
    bool noDiscount = false;
    // A blank VAT rate: none; else the rate, nothing when it cannot be read.
    bool vatRateBlank = true;
    std::optional<double> vatRate;
    // lineAmount of the line.
    std::optional<double> amount;
};

LineFigures lineFigures(QStringView type, QStringView quantity, QStringView price, QStringView discount,
                        QStringView noDiscount, QStringView vatRate);
LineFigures lineFigures(const TotalLine& line);

// orderAmounts, line by line: add() each line's figures in order, then
// amounts() once.
class OrderAmountsSum {
public:
    explicit OrderAmountsSum(TotalLines which = TotalLines::WithoutDrivingLines) : which_(which) {}

    // Which of the line's numbers the total could not read; nothing when it
    // could. A sum that met one gives that one (its line counted from 0 in
    // the order added, without its text) instead of amounts.
    std::optional<UnreadableAmount::Value> add(const LineFigures& line);
    std::variant<OrderAmounts, UnreadableAmount> amounts(const QString& orderDiscount,
                                                         const QString& drivingCharge) const;

private:
    TotalLines which_;
    // Lines added, and the first number that could not be read.
    qsizetype lines_ = 0;
    std::optional<UnreadableAmount> unreadable_;
    OrderAmounts amounts_;
    // The order's percentage is of the lines' amounts less the quantity ×
    // price of the lines it leaves alone (norabat and driving lines); the
    // VAT it takes is of the VAT less theirs.
    double exempt_ = 0;
    double vat_ = 0;
    double exemptVat_ = 0;
    // The amounts of the lines that hold VAT, and the quantity × price of
    // those of them the order's percentage leaves alone.
    double withVat_ = 0;
    double exemptWithVat_ = 0;
};

// orderAmounts, or the first number it could not read.
std::variant<OrderAmounts, UnreadableAmount> readOrderAmounts(const QList<TotalLine>& lines,
                                                              const QString& orderDiscount,
                                                              const QString& drivingCharge,
                                                              TotalLines which = TotalLines::WithoutDrivingLines);

// orderAmounts' total.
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
