#pragma once

#include "shell/Database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace vardolin {

class SetupRow;
struct WebCategoryChoice;

// Where the web shop's database server is: `shopserver` of setup.
struct ShopServer {
    QString host;
    int port = 3306; // MySQL's own port, the one used when none is given
};

// Reads "host", "host:port", "[IPv6]" or "[IPv6]:port" (blanks around the
// text are ignored; a bare IPv6 address is a host without a port). nullopt
// for an empty text, a host with blanks in it, or a port that is not a whole
// number from 1 to 65535.
std::optional<ShopServer> parseShopServer(const QString& text);

// Seconds to wait for the web shop's server before giving up.
inline constexpr int webShopConnectTimeoutSeconds = 5;

// The web shop's connection from the setup row: server `shopserver`, user
// `shopnavn`, password `shoppass`, database `shopdb`. Throws DbError
// (Kind::Connect) when `shopserver` cannot be read as a server.
DbConfig webShopConfig(const SetupRow& setup);

// Opens the web shop's connection; throws DbError when it cannot.
std::unique_ptr<Database> openWebShop(const SetupRow& setup);

// A category of the shop's menu (`produktkategorier`).
struct WebCategory {
    qint64 id = 0;
    QString katnavn;
    QString vis_menu;
    QString gr_id;
};

// The categories shown in the shop's menu (`vis_menu` 'j'), ordered by `gr_id`.
QList<WebCategory> menuCategories(Database& shop);

// The categories as the item editor's "WebGruppe" offers them.
QList<WebCategoryChoice> webCategoryChoices(const QList<WebCategory>& categories);

// The shop's menu categories as "WebGruppe" offers them, read now. nullopt
// while the shop's connection is not open, or when the read fails (the
// prompter has shown why): the editor keeps the categories it has.
std::optional<QList<WebCategoryChoice>> readWebCategoryChoices(Database* shop, Prompter& prompter);

// Which web orders are waiting for this business: with the newer shop
// (`nywebshop` "1") only those whose delivery post code lies in the range
// `fra_postnr` … `til_postnr`, compared as text.
struct WebOrderFilter {
    bool postCodeRange = false;
    QString fromPostCode;
    QString toPostCode;
};
WebOrderFilter webOrderFilter(const SetupRow& setup);

// A web order (`ordre` of the shop), with the shop's own column names.
struct WebOrder {
    qint64 ordrenr = 0;
    QString tlf, navn, att, adresse, postnr, city, email, ean, rekvisition;
    QString tlf_lev, navn_lev, adresse_lev, postnr_lev, city_lev;
    QString levering; // 'j' the business delivers, 'n' the customer collects
    QDateTime dato;   // when the order came in (UTC); invalid when not set
    QDate brugsdato, levdato, returdato;
    double samletpris = 0;
    QString besked, godkendt, overfort, slettet;
};

// The web orders not yet taken over and not removed, oldest first.
QList<WebOrder> waitingWebOrders(Database& shop, const WebOrderFilter& filter);

// One web order, whatever its flags; nothing when the shop has none.
std::optional<WebOrder> readWebOrder(Database& shop, qint64 orderNumber);

} // namespace vardolin
