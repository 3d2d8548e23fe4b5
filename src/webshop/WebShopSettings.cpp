/*
 * Reads, checks and writes the web shop's settings. They come from two places: the main database's
 * settings row, read through SetupRow, and the products-per-page value in the shop's own
 * setup_shoppen row, which is read only when a shop connection and a shop database name are both
 * given. loadShopSettings fills a ShopSettings, checkShopSettings returns the first problem as a
 * Danish message or empty text, and saveShopSettings and saveShopRowSettings write the two rows
 * separately, the second only when a shop row was read. createShopPictureFolders builds the
 * picture folder tree below a root.
 */
#include "webshop/WebShopSettings.h"

#include "shell/Database.h"
#include "shell/SetupRow.h"
#include "webshop/WebShopCategories.h"
#include "webshop/WebShopDatabase.h"

#include <QDir>
#include <QSqlQuery>

namespace vardolin {

ShopSettings loadShopSettings(Database& main, Database* shop)
{
    const SetupRow setup = SetupRow::read(main);
    ShopSettings s;
    s.shopnavn = setup.text(QStringLiteral("shopnavn"));
    s.shoppass = setup.text(QStringLiteral("shoppass"));
    s.shopserver = setup.text(QStringLiteral("shopserver"));
    s.ftpnavn = setup.text(QStringLiteral("ftpnavn"));
    s.ftppass = setup.text(QStringLiteral("ftppass"));
    s.ftpserver = setup.text(QStringLiteral("ftpserver"));
    s.fraPostnr = setup.text(QStringLiteral("fra_postnr"));
    s.tilPostnr = setup.text(QStringLiteral("til_postnr"));
    // Only the exact text "1" turns the new-shop flag on; any other stored text reads as off.
    s.nywebshop = setup.text(QStringLiteral("nywebshop")) == QLatin1String("1");
    s.shopdb = setup.text(QStringLiteral("shopdb"));
    s.billedsti = setup.text(QStringLiteral("billedsti"));
    // Without a shop connection or with a blank shopdb, shopRowId stays empty, so both the paging
    // check and the shop-row save are skipped.
    if (shop && !s.shopdb.trimmed().isEmpty()) {
        // With several setup rows, the one with the lowest ID is used.
        QSqlQuery query = shop->exec(QStringLiteral("SELECT ID, paging FROM setup_shoppen ORDER BY ID LIMIT 1"));
        if (query.next()) {
            s.shopRowId = query.value(0).toLongLong();
            // A null paging column becomes empty text, which checkShopSettings then refuses while
            // a row exists.
            s.paging = query.value(1).isNull() ? QString() : query.value(1).toString();
        }
    }
    return s;
}

QString checkShopSettings(const ShopSettings& s)
{
    // Blank paging is tested before the number test so that the empty case gets its own message;
    // "12" passes and "abc" gets the second message.
    if (s.shopRowId && s.paging.trimmed().isEmpty())
        return QStringLiteral("\"Antalvare pr side\" skal udfyldes med et helt tal.");
    if (s.shopRowId && !wholeNumber(s.paging))
        return QStringLiteral("\"Antalvare pr side\" skal være et helt tal: \"%1\" kan ikke bruges.")
            .arg(s.paging.trimmed());
    // A blank server passes, while a non-blank one must parse as a server name or server:port.
    if (!s.shopserver.trimmed().isEmpty() && !parseShopServer(s.shopserver))
        return QStringLiteral("\"Server\" skal være et servernavn, eventuelt med port (server:port): \"%1\" kan ikke "
                              "bruges.")
            .arg(s.shopserver.trimmed());
    return {};
}

void saveShopSettings(Database& main, const ShopSettings& s)
{
    // Only shopserver and ftpserver are trimmed before writing; the other texts are stored exactly
    // as typed.
    setSetupValues(main, {
                             {QStringLiteral("shopnavn"), s.shopnavn},
                             {QStringLiteral("shoppass"), s.shoppass},
                             {QStringLiteral("shopserver"), s.shopserver.trimmed()},
                             {QStringLiteral("billedsti"), s.billedsti},
                             {QStringLiteral("shopdb"), s.shopdb},
                             {QStringLiteral("ftpnavn"), s.ftpnavn},
                             {QStringLiteral("ftppass"), s.ftppass},
                             {QStringLiteral("ftpserver"), s.ftpserver.trimmed()},
                             {QStringLiteral("fra_postnr"), s.fraPostnr},
                             {QStringLiteral("til_postnr"), s.tilPostnr},
                             {QStringLiteral("nywebshop"), s.nywebshop ? QStringLiteral("1") : QStringLiteral("0")},
                         });
}

void saveShopRowSettings(Database& shop, const ShopSettings& s)
{
    if (!s.shopRowId)
        return;
    // A paging that is not a whole number is written as a typed Int null; saveSettings runs
    // checkShopSettings first, so that case is refused there.
    const auto paging = wholeNumber(s.paging);
    // Each save also resets the delivery, discount and bonus columns to these fixed values.
    shop.exec(QStringLiteral("UPDATE setup_shoppen SET paging = ?, vis_lev_tid = '', vare_levering = '', "
                             "lev_tid = '3', master_rabat = '0', bonus_id = 0 WHERE ID = ?"),
              {paging ? QVariant(*paging) : QVariant(QMetaType(QMetaType::Int)), *s.shopRowId});
}

QStringList createShopPictureFolders(const QString& root)
{
    QStringList failed;
    // The root is trimmed, so " /data/shop " makes its folders below "/data/shop".
    const QDir base(root.trimmed());
    for (const char* folder : {"pic", "pic/vare", "pic/menu", "pic/menubilleder", "pic/original", "pic/thumb"}) {
        const QString name = QString::fromLatin1(folder);
        // Folders that already exist are skipped, and mkpath makes missing parents too; each
        // failure is reported as the full path below the root.
        if (!base.exists(name) && !base.mkpath(name))
            failed.append(base.filePath(name));
    }
    return failed;
}

} // namespace vardolin
