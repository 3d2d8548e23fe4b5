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
    const QString shownCaption = caption;
    *this = DeliveryAddress{};
    caption = shownCaption;
}

void DeliveryAddress::fillFrom(const CustomerRow& row)
{
    customerNumber = row.number;
    phone = row.phone;
    fax = row.fax;
    email = row.email;
    mobile = row.mobile;
    name = row.name;
    co = row.co;
    address = row.address;
    postCode = row.postCode;
    town = row.town;
}

void rememberShownCustomer(OrderEntry& entry)
{
    CustomerCard& card = entry.card;
    const OrderCustomer& customer = entry.head.customer;
    card.rememberShown();
    card.shown.discount = customer.discount;
    card.shown.priceList = customer.priceList;
    card.shown.paymentTerm = QString::number(customer.paymentTerm);
    card.shown.info = entry.head.customerInfo;
}

} // namespace vardolin
