/*
 * Manages the shop's text pages (front page, links, news, terms, about) and its mail texts. The
 * pageInfos table ties each page to its screen, command, caption and save-button text. The
 * constructor makes one page screen per table entry, registers it with the host and binds its
 * command and save signal. Opening a screen clears it and the remembered row id before loading
 * from the shop; saving needs that id, so a page or the mail texts whose row was not found when
 * opened cannot be saved.
 */
#include "webshop/WebShopTextAdmin.h"

#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Screens.h"
#include "shell/StartUp.h"
#include "webshop/WebShopAdminScreens.h"
#include "webshop/WebShopAdminSupport.h"
#include "webshop/WebShopConnection.h"

namespace vardolin {

namespace {

// One table row per page: the page, its screen and command, and the caption and save-button text
// for its screen.
struct PageInfo {
    ShopPage page;
    Screen screen;
    Command command;
    const char* caption;
    const char* save;
};

const PageInfo pageInfos[] = {
    {ShopPage::FrontPage, Screen::WebShopFrontPage, Command::WebShopFrontPage, "Forside", "Gem"},
    {ShopPage::Links, Screen::WebShopLinks, Command::WebShopLinks, "Links ", "Gem"},
    {ShopPage::News, Screen::WebShopNews, Command::WebShopNews, "Nyheder", "Gem"},
    {ShopPage::Terms, Screen::WebShopTerms, Command::WebShopTerms, "Betingelser", "gem"},
    {ShopPage::About, Screen::WebShopAbout, Command::WebShopAbout, "Om os  (Kontakt)", "Gem"},
};

const PageInfo& pageInfo(ShopPage page)
{
    for (const PageInfo& info : pageInfos)
        if (info.page == page)
            return info;
    // A page missing from the table falls back to the first entry, the front page.
    return pageInfos[0];
}

} // namespace

WebShopTextAdmin::WebShopTextAdmin(WebShopConnection& shop, Prompter& prompter, ScreenHost& host,
                                   CommandRegistry& commands)
    : shop_(shop)
    , prompter_(prompter)
    , host_(host)
    , mail_(new WebShopMailScreen)
{
    host.setScreenWidget(Screen::WebShopSettings, mail_);
    for (const PageInfo& info : pageInfos) {
        auto* screen = new WebShopPageScreen(info.page, QString::fromUtf8(info.caption), QString::fromUtf8(info.save));
        // The object name is "WebShopPage" followed by the screen's name.
        screen->setObjectName(QStringLiteral("WebShopPage") + screenName(info.screen));
        pages_[info.page] = screen;
        host.setScreenWidget(info.screen, screen);
        const ShopPage page = info.page;
        // The page is captured by value, so each command and save signal acts on its own page.
        commands.set(info.command, [this, page] { openPage(page); });
        connect(screen, &WebShopPageScreen::saveClicked, this, [this, page] { savePage(page); });
    }
    commands.set(Command::WebShopMail, [this] { openMail(); });
    connect(mail_, &WebShopMailScreen::saveClicked, this, &WebShopTextAdmin::saveMail);
}

WebShopTextAdmin::~WebShopTextAdmin() = default;

WebShopPageScreen* WebShopTextAdmin::pageScreen(ShopPage page) const
{
    return pages_.at(page);
}

void WebShopTextAdmin::openMail()
{
    host_.openScreen(Screen::WebShopSettings);
    mail_->clearInputs();
    // The row id is forgotten before connecting, so after a failed connection or load, save warns
    // instead of writing.
    mailRow_.reset();
    Database* shop = shop_.connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    std::optional<ShopMailTexts> texts;
    if (!runAction(prompter_, [&] { texts = loadMailTexts(*shop); }))
        return;
    // When the shop has no mail row, the inputs stay cleared and mailRow_ stays empty.
    if (texts) {
        mail_->load(*texts);
        mailRow_ = texts->rowId;
    }
}

void WebShopTextAdmin::saveMail()
{
    // Save checks the connection before the row, so an unreachable shop gets that message first.
    Database* shop = shop_.connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    if (!mailRow_) {
        prompter_.warning(webShopAdminCaption(), noShopSettingsRowText());
        return;
    }
    // The texts are taken from the screen under the row id read when it was opened.
    const ShopMailTexts texts = mail_->texts(*mailRow_);
    runAction(prompter_, [&] { saveMailTexts(*shop, texts); });
}

void WebShopTextAdmin::openPage(ShopPage page)
{
    host_.openScreen(pageInfo(page).screen);
    WebShopPageScreen* screen = pages_.at(page);
    screen->setHtml(QString());
    // The page's row id is cleared before loading, just as for the mail screen.
    pageRows_[page].reset();
    Database* shop = shop_.connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    std::optional<ShopPageText> text;
    if (!runAction(prompter_, [&] { text = loadShopPage(*shop, page); }))
        return;
    if (text) {
        screen->setHtml(text->html);
        pageRows_[page] = text->rowId;
    }
}

void WebShopTextAdmin::savePage(ShopPage page)
{
    Database* shop = shop_.connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    // The row id is the one read when this page was last opened; without one, nothing is written.
    const std::optional<qint64> row = pageRows_[page];
    if (!row) {
        prompter_.warning(webShopAdminCaption(), noShopSettingsRowText());
        return;
    }
    const QString html = pages_.at(page)->html();
    runAction(prompter_, [&] { saveShopPage(*shop, page, *row, html); });
}

} // namespace vardolin
