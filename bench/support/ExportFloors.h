#pragma once

// The bookkeeping export as plain SQL, for its floors: its own choice of
// documents, the heads it selects and locks, their priced lines, and the
// flags it sets.

#include "ordermodel/LineType.h"
#include "ordermodel/OrderColumns.h"
#include "ordermodel/OrderStatus.h"

#include <QString>

namespace vardolin::bench {

// Invoices and credit notes not yet exported, issued from `from` up to
// `to` (SQL date literals), or made in that time when the invoice date is
// missing (NULL or the zero date).
inline QString accountingExportSelection(const QString& from, const QString& to)
{
    return QStringLiteral("status IN (%1) AND (export IS NULL OR export <> '1') "
                          "AND (fakdate >= %2 AND fakdate < %3 OR (fakdate IS NULL OR fakdate = '0000-00-00') "
                          "AND dato >= %2 AND dato < %3)")
        .arg(statusListSql({OrderStatus::Invoiced, OrderStatus::CreditNoteNumbered}), from, to);
}

struct AccountingExportStatements {
    QString heads; // selected and locked
    QString lines; // the priced lines, text lines and headings left out
    QString flags; // the documents marked exported
};

inline AccountingExportStatements accountingExportStatements(const QString& selection)
{
    return {
        QStringLiteral("SELECT %1 FROM mainordre WHERE (%2) ORDER BY ID FOR UPDATE")
            .arg(columnList(issuedHeadColumns), selection),
        QStringLiteral("SELECT %1 FROM ordre WHERE ordrenr IN (SELECT ordrenr FROM mainordre WHERE (%2)) "
                       "AND (varetype IS NULL OR TRIM(varetype) NOT IN (%3)) "
                       "ORDER BY ordrenr, linienr, ID")
            .arg(columnList(issuedLineColumns), selection,
                 lineTypeListSql({LineType::GroupHeading, LineType::OrderText, LineType::FollowText})),
        QStringLiteral("UPDATE mainordre SET export = '1' WHERE %1").arg(selection)};
}

} // namespace vardolin::bench
