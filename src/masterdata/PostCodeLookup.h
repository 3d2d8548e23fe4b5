#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;

// A row of the post-code table: code, town and the price of driving there.
struct PostCode {
    QString code;
    QString town;
    // Empty when the row has no price.
    std::optional<double> price;

    // The price as the order's driving charge holds it; empty without one.
    QString drivingCharge() const;
};

// The post code the order screen and the delivery-address dialog mean by a
// typed text: nothing for an empty text; the code itself when it exists;
// otherwise the first code, in code order, that begins with the text.
std::optional<PostCode> locatePostCode(Database& db, const QString& text);

// Every row with exactly this code (the customer card's look-ups, which act
// only on a single row).
QList<PostCode> postCodeRows(Database& db, const QString& code);

// A driving price as the order screen holds it: digits and a decimal comma,
// no more decimals than the price has ("350", "412,5").
QString drivingChargeText(double price);

} // namespace vardolin
