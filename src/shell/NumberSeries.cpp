/*
 * Hands out sequence numbers with single UPDATE statements that store the counter through
 * LAST_INSERT_ID(expr). The value is then read back with lastInsertId on the same connection
 * inside runTransaction. takeNumber picks the statement for the series, and take throws DbError
 * unless exactly one row changed. takeCustomerOrderCounterWith joins the counter to the caller's
 * own assignments and returns nothing, instead of throwing, when no row matches.
 */
#include "shell/NumberSeries.h"

#include "shell/Database.h"

namespace vardolin {

namespace {

// Runs one counting UPDATE that sets LAST_INSERT_ID to the number taken, and
// reads that number back on the same connection, inside one transaction so
// that a lost connection can never separate the two.
qint64 take(Database& db, const QString& update, const QVariantList& values, const QString& missingRow)
{
    qint64 number = 0;
    runTransaction(db, [&] {
        const int changed = db.execAffected(update, values);
        // Zero changed rows means a missing row, and more than one means several setup rows. Both
        // throw.
        if (changed != 1)
            throw DbError(DbError::Kind::Statement, QStringLiteral("Databasefejl: %1").arg(missingRow), {}, 0,
                          update);
        number = db.lastInsertId();
    });
    return number;
}

const QString customerCounterAssignment = QStringLiteral("unr = LAST_INSERT_ID(COALESCE(unr, 0) + 1)");

} // namespace

qint64 takeNumber(Database& db, SetupSeries series)
{
    QString update;
    switch (series) {
    case SetupSeries::OrderNumber:
        // Stores and returns the new value: 7 becomes 8 and returns 8, and NULL becomes 1.
        update = QStringLiteral("UPDATE setup SET ordrenr = LAST_INSERT_ID(COALESCE(ordrenr, 0) + 1)");
        break;
    case SetupSeries::InvoiceNumber:
        // Returns the stored value and stores one more: 42 returns 42 and stores 43, and NULL
        // returns 1 and stores 2. The same holds for the two series below.
        update = QStringLiteral("UPDATE setup SET faknr = LAST_INSERT_ID(COALESCE(faknr, 1)) + 1");
        break;
    case SetupSeries::CreditNoteNumber:
        update = QStringLiteral("UPDATE setup SET kreditnr = LAST_INSERT_ID(COALESCE(kreditnr, 1)) + 1");
        break;
    case SetupSeries::VoucherNumber:
        update = QStringLiteral("UPDATE setup SET bilagsnr = LAST_INSERT_ID(COALESCE(bilagsnr, 1)) + 1");
        break;
    }
    return take(db, update, {},
                QStringLiteral("Tabellen setup skal have præcis én række med programmets indstillinger."));
}

qint64 takeCustomerOrderCounter(Database& db, qint64 customerId)
{
    // The counter assignment has no placeholder, so customerId is the only bound value.
    return take(db, QStringLiteral("UPDATE cust SET %1 WHERE id = ?").arg(customerCounterAssignment),
                {customerId}, QStringLiteral("Kunden findes ikke længere (id %1).").arg(customerId));
}

std::optional<qint64> takeCustomerOrderCounterWith(Database& db, qint64 customerId, const QString& customerNumber,
                                                   const QStringList& assignments, const QVariantList& values)
{
    QStringList set = assignments;
    set << customerCounterAssignment;
    QVariantList all = values;
    // The values must follow the placeholders in order: the caller's assignments first, then id
    // and custnr for the WHERE clause.
    all << customerId << customerNumber;
    const QString update =
        QStringLiteral("UPDATE cust SET %1 WHERE id = ? AND custnr = ?").arg(set.join(QStringLiteral(", ")));
    std::optional<qint64> number;
    runTransaction(db, [&] {
        // Cleared first so the result reflects only this run of the body.
        number.reset();
        // The counter changes whenever the row is there: one row changed.
        if (db.execKept(update, all).numRowsAffected() == 1)
            number = db.lastInsertId();
    });
    return number;
}

} // namespace vardolin
