#include "orders/OrderEditor.h"
#include "orders/OrderOpen.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Screens.h"

namespace vardolin {

// "Kopi Ordre": a new order from a saved document. The copy takes the
// customer, the terms and the lines, not the dates: it reserves nothing until
// its own use date is set, and it is no web order, whatever was on screen.

bool OrderEditor::copyOrder(qint64 headId)
{
    const std::optional<LoadedDocument> loaded = takeSavedDocument(
        headId, SavedLinesUse::Copy,
        QStringLiteral("Ordren findes ikke længere. Den kan være slettet fra en anden arbejdsplads."));
    if (!loaded)
        return false;
    const SavedDocumentHead& doc = loaded->head;
    const std::optional<CustomerRow>& customer = loaded->customer;
    const CopiedLines& copied = loaded->lines;

    OrderEntry& e = entry_;
    OrderHead& head = e.head;
    OrderCustomer& order = head.customer;
    CustomerCard& card = e.card;

    state_.orderEditMode = OrderEditMode::CopyOrder;
    head.caption = captionOfMode(state_.orderEditMode);
    e.packingSlipNote.clear();

    // The customer card from the customer; its contacts to choose from, none
    // chosen.
    card.caption = customerCardCaption;
    if (customer) {
        card.fillFrom(*customer);
        card.customerType = customer->type;
        card.category = customer->category;
        order.rowId = QString::number(customer->id);
        order.name = customer->name;
    } else {
        card.customerType.clear();
        card.category.clear();
    }
    order.paymentTermEnabled = card.isBusiness();
    cardService_->addContactNames(doc.customerNumber);

    DeliveryAddress& address = e.deliveryAddress;
    address.postCode = doc.deliveryPostCode;
    address.town = doc.deliveryTown;
    address.name = doc.deliveryName;
    address.phone = doc.deliveryPhone;
    address.mobile = doc.deliveryMobile;
    address.email = doc.deliveryEmail;
    address.address = doc.deliveryAddress;
    address.co = doc.co;
    head.separateAddress = !address.isEmpty();

    if (!doc.orderText.trimmed().isEmpty())
        head.orderText = doc.orderText;
    head.copiedOrderNumber = doc.orderNumber;
    head.occasion = doc.occasion;
    head.covers = doc.covers;
    order.number = doc.customerNumber;
    order.priceList = doc.priceList;
    order.discount = doc.discount;
    // A term that names none of the sixteen leaves the box as it was.
    if (const std::optional<int> term = paymentTermIndex(doc.paymentTerm))
        order.paymentTerm = *term;
    order.delivers = doc.delivers.trimmed() != QLatin1String("0");

    // No dates: the use date the user enters sets the period.
    e.dates = OrderDates{};
    state_.forecastFromDay = 0;
    state_.forecastToDay = 0;
    state_.orderDatesChanged = false;

    if (customer)
        rememberShownCustomer(e);

    state_.referenceTally = copied.tally;
    if (order.delivers && copied.drivingPrice)
        order.drivingCharge = *copied.drivingPrice;
    state_.workLinesByLineNumber = false;
    head.groups = loaded->groups;
    if (host_)
        host_->showScreen(Screen::OrderEditor);
    refreshLinesView();
    runAction(prompter_, [this] { updateTotal(); });
    notifyEntryReloaded();
    return true;
}

} // namespace vardolin
