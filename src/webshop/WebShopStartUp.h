#pragma once

#include "shell/StartUp.h"
#include "webshop/WebShopDatabase.h"

#include <functional>
#include <optional>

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
    void read(Database& shop, const SetupRow& setup) override;
    void fill() override;

private:
    // What read() got before it ended, successfully or not.
    std::optional<QList<WebCategory>> categories_;
    std::optional<QList<WebOrder>> orders_;
};

} // namespace vardolin
