#pragma once

#include <QStringList>
#include <QVariantList>
#include <QtGlobal>

#include <optional>

namespace vardolin {

class Database;

// The number series kept in the one row of `setup`.
enum class SetupSeries {
    OrderNumber,      // `ordrenr`: holds the last order number used
    InvoiceNumber,    // `faknr`: holds the next invoice number to use
    CreditNoteNumber, // `kreditnr`: holds the next credit-note number to use
    VoucherNumber,    // `bilagsnr`: holds the next voucher number to use
};

// Takes the next number of a series and returns it. The take is one atomic
// statement on the setup row, so any number of workstations never get the
// same number; inside the caller's transaction it joins it (a rollback gives
// the number back), else it runs in a transaction of its own. Throws DbError
// when the setup row is missing.
qint64 takeNumber(Database& db, SetupSeries series);

// Increases a customer's order counter `unr` (the row of `cust` with this
// `id`) by one and returns the new value, 1 for a customer without orders.
// Atomic and transactional like takeNumber; throws DbError when there is no
// such customer.
qint64 takeCustomerOrderCounter(Database& db, qint64 customerId);

// The same take, in one statement with other changes to the customer's row
// (`assignments` "column = ?" with their `values`), made only while the row
// still holds customer number `customerNumber`: otherwise nothing changes and
// nothing is returned.
std::optional<qint64> takeCustomerOrderCounterWith(Database& db, qint64 customerId, const QString& customerNumber,
                                                   const QStringList& assignments, const QVariantList& values);

} // namespace vardolin
