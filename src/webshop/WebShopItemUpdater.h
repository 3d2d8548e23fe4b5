#pragma once

#include "webshop/WebShopItemUpdate.h"

namespace vardolin {

class Prompter;
class WebShopConnection;
struct AppState;

// "Opdater Webshop" of the item editor: the item checked, its pictures sent
// when it shows a photo in the shop, and its product row written.
class WebShopItemUpdater {
public:
    WebShopItemUpdater(WebShopConnection& shop, AppState& state, Prompter& prompter);

    void updateItem(const WebShopItemUpdate& update);

private:
    WebShopConnection& shop_;
    AppState& state_;
    Prompter& prompter_;
};

} // namespace vardolin
