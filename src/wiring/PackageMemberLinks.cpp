/*
 * Lets the package editor's pick list use the order screen's add-item dialog. pickMember puts a
 * temporary sink on the dialog's service that collects package-member rows into a local list. It
 * then fills the dialog, runs it modally and removes the sink before it returns the rows.
 */
#include "wiring/PackageMemberLinks.h"

#include "orders/AddItemDialog.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderScreen.h"
#include "orders/PickListPanel.h"

namespace vardolin {

QString PackageMemberLinks::takeCoverCount()
{
    // A reference, so the "0" written below goes into the order entry's own header; the refresh
    // makes the screen show it.
    QString& covers = orders_.entry().head.covers;
    if (covers.trimmed().isEmpty()) {
        covers = QStringLiteral("0");
        orders_.screen()->refresh();
    }
    return covers;
}

QList<PackageMemberLine> PackageMemberLinks::pickMember(const PackageMemberRequest& request)
{
    PickListPanel* panel = orders_.screen()->pickList();
    QList<PackageMemberLine> rows;
    // The lambda holds the local list by reference, so the sink is only valid until this method
    // returns.
    panel->addItemService().setPackageMemberSink([&rows](const PackageMemberRow& row) {
        rows.append({row.nr, row.navn, row.pris, row.antal, row.moms, row.total, row.gruppe});
    });
    AddItemForm form;
    form.number = request.number;
    form.name = request.name;
    form.quantity = request.quantity;
    form.price = request.price;
    form.covers = request.covers;
    form.description = request.description;
    PickedItem item;
    item.kind = PickRowKind::Item;
    item.rowNumber = request.number;
    item.currentGroup = request.group;
    item.vat = request.vat;
    item.replacementPrice = request.replacementPrice;
    panel->addItemDialog()->setRequest(form, item);
    // Rows come in through the sink while the dialog is open, so the result may hold no lines, one
    // line or several.
    panel->addItemDialog()->exec();
    panel->addItemService().setPackageMemberSink({});
    return rows;
}

} // namespace vardolin
