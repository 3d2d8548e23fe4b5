#pragma once

#include "ordermodel/OrderTotal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <variant>

namespace vardolin {

class Database;

// A stored line (`ordre`) as the order's amount reads it, with what names it.
struct StoredAmountLine {
    QString lineNumber; // linienr
    QString itemNumber; // vnr
    QString name;       // vnavn
    TotalLine line;
};

// A saved order as its amount reads it: its stored lines (the driving line
// carries the driving charge) and the head's order discount.
struct StoredOrderAmount {
    QString orderNumber;          // ordrenr
    QString orderDiscount;        // rt
    QList<StoredAmountLine> lines; // in line order

    // The one total function over the stored lines, every line counting, or
    // the first number it cannot read.
    std::variant<OrderAmounts, UnreadableAmount> amounts() const;
    // The number that cannot be read, named for the user ("linje 3, 10-100
    // Stol: prisen "12,5x""); empty when every number reads.
    QString unreadableText() const;
    // What sets the amount: each line that shows an amount with its item,
    // type, quantity, price, discount, no-discount flag and VAT rate (numbers
    // by their value), and the order discount. Two readings give the same
    // list exactly when no such value differs, whatever the lines' order,
    // numbers or names.
    QStringList amountBasis() const;
    // The order discount judged as the order screen's field `label` judges
    // it against the lines it is taken from (discountFieldProblem, the
    // driving line left out): its Danish message, or nothing when it may
    // stand or a number cannot be read.
    std::optional<QString> orderDiscountProblem(const QString& label) const;
};

// The saved order with this `ID` as its amount reads it, as committed now
// (its head and lines share-locked until the caller's transaction ends);
// nothing when it no longer exists. Throws DbError.
std::optional<StoredOrderAmount> readStoredOrderAmount(Database& db, qint64 headId);

// The head's `total` := the one total function's total of its stored lines,
// NULL when a number cannot be read. Runs in the caller's transaction.
void storeOrderTotal(Database& db, qint64 headId);
// The same with the order as the caller has just read it (readStoredOrderAmount).
void storeOrderTotal(Database& db, qint64 headId, const StoredOrderAmount& stored);

} // namespace vardolin
