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
    customerNumber.clear();
    phone.clear();
    fax.clear();
    email.clear();
    mobile.clear();
    name.clear();
    co.clear();
    address.clear();
    postCode.clear();
    town.clear();
}

} // namespace vardolin
