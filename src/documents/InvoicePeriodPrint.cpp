#include "documents/InvoicePeriodPrint.h"

#include "documents/BuiltInReports.h"
#include "documents/DocumentBinding.h"
#include "ordermodel/OrderStatus.h"
#include "shell/Database.h"

#include <QHash>
#include <QSqlQuery>

namespace vardolin {

InvoicePeriodPrint layoutInvoicePeriod(Database& db, const QDate& from, const QDate& to, const QDate& printDate)
{
    Database::LongJob longJob(db);
    const QString range = QStringLiteral("status IN (%1) AND fakdate >= ? AND fakdate < ?")
                              .arg(statusListSql({OrderStatus::Invoiced}));
    const QVariantList bounds{from, to.addDays(1)};

    QHash<QString, QList<SavedOrderLine>> linesByOrder;
    {
        QSqlQuery query = db.exec(QStringLiteral("SELECT ordrenr, vnr, vnavn, antal, Price1 FROM ordre "
                                                 "WHERE ordrenr IN (SELECT ordrenr FROM mainordre WHERE %1) "
                                                 "ORDER BY ordrenr, linienr, ID")
                                      .arg(range),
                                  bounds);
        while (query.next()) {
            SavedOrderLine line;
            line.itemNumber = query.value(1).toString();
            line.name = query.value(2).toString();
            line.quantity = query.value(3).toString();
            line.price = query.value(4).toString();
            linesByOrder[query.value(0).toString()].append(line);
        }
    }

    InvoicePeriodPrint result;
    const std::shared_ptr<const ReportTemplate> layout = invoicePeriodLayout();
    QSqlQuery heads = db.exec(QStringLiteral("SELECT ordrenr, custnr, faknr, navn, adresse, postnr, postby "
                                             "FROM mainordre WHERE %1 ORDER BY fakdate, ID")
                                  .arg(range),
                              bounds);
    while (heads.next()) {
        InvoicePeriodInput input;
        input.custnr = heads.value(1).toString();
        input.faknr = heads.value(2).toString();
        input.navn = heads.value(3).toString();
        input.adresse = heads.value(4).toString();
        input.postnr = heads.value(5).toString().trimmed();
        input.postby = heads.value(6).toString();
        input.lines = linesByOrder.value(heads.value(0).toString());
        const BoundDocument bound = bindInvoicePeriod(input);
        const LaidOutDocument pages = layoutDocument(*layout, bound, QString(), printDate);
        if (result.invoices == 0) {
            result.document.pageSize = pages.pageSize;
            result.document.landscape = pages.landscape;
        }
        result.document.pages += pages.pages;
        ++result.invoices;
    }
    return result;
}

} // namespace vardolin
