#include "webshop/WebShopStartUp.h"

namespace vardolin {

std::unique_ptr<Database> WebShopStartUp::connect(const SetupRow& setup)
{
    return openWebShop(setup);
}

void WebShopStartUp::fillCategories(Database& shop)
{
    const QList<WebCategory> categories = menuCategories(shop);
    if (categoriesSink)
        categoriesSink(categories);
}

void WebShopStartUp::fillWebOrderList(Database& shop, const SetupRow& setup)
{
    const QList<WebOrder> orders = waitingWebOrders(shop, webOrderFilter(setup));
    if (webOrdersSink)
        webOrdersSink(orders);
}

} // namespace vardolin
