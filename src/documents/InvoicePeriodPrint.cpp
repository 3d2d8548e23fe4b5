/*
 * Reads the invoices with the Invoiced status whose invoice date lies in the period, ordered by
 * date and then ID. Each invoice is bound to the period layout and laid out on its own. Its pages
 * are then appended to one shared document, so every invoice starts on a fresh page.
 */
#include "documents/InvoicePeriodPrint.h"

#include "documents/BuiltInReports.h"
#include "documents/DocumentBinding.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/SavedOrder.h"
#include "shell/Database.h"

namespace vardolin {

InvoicePeriodPrint layoutInvoicePeriod(Database& db, const QDate& from, const QDate& to, const QDate& printDate)
{
    Database::LongJob longJob(db);
    // The upper bound is exclusive on the day after `to`, which keeps `to` itself: to = 31-01
    // selects fakdate < 01-02, including times on the 31st.
    const QList<SavedOrder> invoices = readIssuedDocuments(
        db, {.where = QStringLiteral("status IN (%1) AND fakdate >= ? AND fakdate < ?")
                          .arg(statusListSql({OrderStatus::Invoiced})),
             .values = {from, to.addDays(1)},
             .orderBy = QStringLiteral("fakdate, ID")});

    InvoicePeriodPrint result;
    const std::shared_ptr<const ReportTemplate> layout = invoicePeriodLayout();
    for (const SavedOrder& invoice : invoices) {
        InvoicePeriodInput input;
        input.custnr = invoice.customerNumber;
        input.faknr = invoice.invoiceNumber;
        input.navn = invoice.name;
        input.adresse = invoice.deliveryAddress;
        // The post code is trimmed before binding; the other fields go in as stored.
        input.postnr = invoice.deliveryPostCode.trimmed();
        input.postby = invoice.deliveryTown;
        input.lines = invoice.lines;
        const BoundDocument bound = bindInvoicePeriod(input);
        const LaidOutDocument pages = layoutDocument(*layout, bound, QString(), printDate);
        // Page size and orientation are taken from the first invoice's layout. An empty period
        // leaves a document without pages and with its default size.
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
