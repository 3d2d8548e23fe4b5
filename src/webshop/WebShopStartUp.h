#pragma once

#include "shell/StartUp.h"
#include "webshop/WebShopDatabase.h"

#include <functional>

namespace vardolin {

// The web shop's side of the start-up: its connection, the categories of the
// shop's menu and the waiting web orders. The screens that show them (the
// item editor's web-category box, the web-order list) take them through the
// two sinks; until they are set the lists are read and not shown.
class WebShopStartUp final : public StartUpWebShop {
public:
    std::function<void(const QList<WebCategory>&)> categoriesSink;
    std::function<void(const QList<WebOrder>&)> webOrdersSink;

    std::unique_ptr<Database> connect(const SetupRow& setup) override;
    void fillCategories(Database& shop) override;
    void fillWebOrderList(Database& shop, const SetupRow& setup) override;
};

} // namespace vardolin
