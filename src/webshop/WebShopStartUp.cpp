/*
 * Runs the web shop's start-up steps: connect opens it from the settings row, read fetches its
 * lists, and fill hands them to whichever sinks are set.
 */
#include "webshop/WebShopStartUp.h"

namespace vardolin {

std::unique_ptr<Database> WebShopStartUp::connect(const SetupRow& setup)
{
    return openWebShop(setup);
}

void WebShopStartUp::read(Database& shop, const SetupRow& setup)
{
    // The lists are emptied before reading, so a read that fails partway never leaves a stale list
    // behind.
    categories_.reset();
    orders_.reset();
    categories_ = menuCategories(shop);
    orders_ = waitingWebOrders(shop, webOrderFilter(setup));
}

void WebShopStartUp::fill()
{
    if (categoriesSink && categories_)
        categoriesSink(*categories_);
    if (webOrdersSink && orders_)
        webOrdersSink(*orders_);
}

} // namespace vardolin
