#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace vardolin {

// The due date of an invoice dated `invoiceDate` under the customer's payment
// term `code` (`betaling`): 0 the invoice date, 1 to 5 a number of days after
// it (8, 10, 14, 20, 30), 6 to 11 a number of days after the end of its month
// (10, 20, 30, 60, 90, 120), 12 the invoice date. Nothing for any other code,
// and for an invalid date.
std::optional<QDate> dueDateOfTerm(const QString& code, const QDate& invoiceDate);

// The due date as the invoice export writes it: an unknown code gives the
// invoice date itself.
QDate dueDate(const QString& code, const QDate& invoiceDate);

} // namespace vardolin
