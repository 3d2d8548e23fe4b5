/*
 * Turns a payment term code and an invoice date into a due date: codes 1 to 5 count days from the
 * invoice, and 6 to 11 count days from the end of its month.
 */
#include "documents/PaymentTerms.h"

#include <array>

namespace vardolin {

std::optional<QDate> dueDateOfTerm(const QString& code, const QDate& invoiceDate)
{
    if (!invoiceDate.isValid())
        return std::nullopt;
    bool ok = false;
    const QString text = code.trimmed();
    // A code written " 07 " trims to "07" and reads as 7, but it fails the text check below, so it
    // gives nothing.
    const int term = text.toInt(&ok);
    // The codes are compared as the texts "0" to "12".
    if (!ok || text != QString::number(term) || term < 0 || term > 12)
        return std::nullopt;
    static constexpr std::array<int, 6> daysAfterInvoice{0, 8, 10, 14, 20, 30};
    static constexpr std::array<int, 6> daysAfterMonthEnd{10, 20, 30, 60, 90, 120};
    if (term <= 5)
        return invoiceDate.addDays(daysAfterInvoice[term]);
    if (term <= 11) {
        const QDate monthEnd(invoiceDate.year(), invoiceDate.month(), invoiceDate.daysInMonth());
        return monthEnd.addDays(daysAfterMonthEnd[term - 6]);
    }
    return invoiceDate;
}

QDate dueDate(const QString& code, const QDate& invoiceDate)
{
    return dueDateOfTerm(code, invoiceDate).value_or(invoiceDate);
}

} // namespace vardolin
