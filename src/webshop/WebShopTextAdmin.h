#pragma once

#include "webshop/WebShopTexts.h"

#include <QObject>

#include <map>
#include <optional>

namespace vardolin {

class CommandRegistry;
class Prompter;
class ScreenHost;
class WebShopConnection;
class WebShopMailScreen;
class WebShopPageScreen;

// The shop's texts: "Mail", the texts of its order mails, and its five
// pages ("Forside", "Links", "Nyheder", "Betingelser", "Om os"), each
// loaded from the shop's settings row and saved into the row it came from.
class WebShopTextAdmin final : public QObject {
    Q_OBJECT
public:
    WebShopTextAdmin(WebShopConnection& shop, Prompter& prompter, ScreenHost& host, CommandRegistry& commands);
    ~WebShopTextAdmin() override;

    void openMail();
    void saveMail();
    void openPage(ShopPage page);
    void savePage(ShopPage page);

    WebShopMailScreen* mailScreen() const { return mail_; }
    WebShopPageScreen* pageScreen(ShopPage page) const;

private:
    WebShopConnection& shop_;
    Prompter& prompter_;
    ScreenHost& host_;
    WebShopMailScreen* mail_;
    std::map<ShopPage, WebShopPageScreen*> pages_;
    // The settings row of the shop the mail and page screens loaded.
    std::optional<qint64> mailRow_;
    std::map<ShopPage, std::optional<qint64>> pageRows_;
};

} // namespace vardolin
