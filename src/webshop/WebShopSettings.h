#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

class Database;

// "Diverse": the web shop's connection settings in the main database's
// settings row, the shop's products per page, and the picture folder.

namespace shopSettingsLength {
inline constexpr int shopserver = 250;
inline constexpr int shopnavn = 100;
inline constexpr int shoppass = 100;
inline constexpr int shopdb = 100;
inline constexpr int ftpnavn = 200;
inline constexpr int ftppass = 200;
inline constexpr int ftpserver = 200;
inline constexpr int billedsti = 250;
inline constexpr int postnr = 10;
inline constexpr int paging = 11;
} // namespace shopSettingsLength

struct ShopSettings {
    QString shopnavn;    // "Brugernavn"
    QString shoppass;    // "Password"
    QString shopserver;  // "Server"
    QString ftpnavn;     // "FTP - Brugernavn"
    QString ftppass;     // "FTP - Password"
    QString ftpserver;   // "FTP - Server"
    QString fraPostnr;   // "Fra post Nr.:"
    QString tilPostnr;   // "Til Post Nr.:"
    bool nywebshop = false; // "Ny Webshop"
    QString shopdb;      // "Shop database"
    QString billedsti;   // "Webshop Billied sti"
    // The shop's settings row, when one was read (the shop connected and
    // `shopdb` set), and its products per page.
    std::optional<qint64> shopRowId;
    QString paging;      // "Antalvare pr side"
};

// From the settings row and, with `shop`, the shop's own settings row.
ShopSettings loadShopSettings(Database& main, Database* shop);

// A Danish message for what cannot be saved; empty when all is well.
QString checkShopSettings(const ShopSettings& settings);

// Writes the columns of the settings row this screen shows, in one
// statement (never the rest of the row). Throws DbError.
void saveShopSettings(Database& main, const ShopSettings& settings);

// Writes the shop's settings row by its id: paging and the fixed values the
// shop expects. Nothing without a row. Throws DbError.
void saveShopRowSettings(Database& shop, const ShopSettings& settings);

// Creates the picture folders below `root` where missing: pic, pic/vare,
// pic/menu, pic/menubilleder, pic/original, pic/thumb. The folders that
// could not be made.
QStringList createShopPictureFolders(const QString& root);

} // namespace vardolin
