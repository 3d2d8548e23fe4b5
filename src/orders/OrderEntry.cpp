/*
 * Helpers for the delivery address and for recording the customer as the screen shows it, so a
 * later save can tell which card fields changed.
 */
#include "orders/OrderEntry.h"

namespace vardolin {

bool DeliveryAddress::isEmpty() const
{
    return customerNumber.isEmpty() && phone.isEmpty() && fax.isEmpty() && email.isEmpty()
        && mobile.isEmpty() && name.isEmpty() && co.isEmpty() && address.isEmpty()
        && postCode.isEmpty() && town.isEmpty();
}

void DeliveryAddress::clear()
{
    // The caption survives a clear, and every other field returns to its default.
    const QString shownCaption = caption;
    *this = DeliveryAddress{};
    caption = shownCaption;
}

void DeliveryAddress::fillFrom(const CustomerRow& row)
{
    customerNumber = row.number;
    takePhones(row, *this);
    takePostalAddress(row, *this);
}

void rememberShownCustomer(OrderEntry& entry)
{
    CustomerCard& card = entry.card;
    const OrderCustomer& customer = entry.head.customer;
    card.rememberShown();
    card.shown.discount = customer.discount;
    card.shown.priceList = customer.priceList;
    // The card keeps the payment term as text, so the number is converted before it is stored
    // beside the other shown values.
    card.shown.paymentTerm = QString::number(customer.paymentTerm);
    card.shown.info = entry.head.customerInfo;
}

} // namespace vardolin
