#pragma once

#include "shell/RichText.h"

#include <QString>

#include <optional>

namespace vardolin {

class Database;

// The shop's texts in its one settings row (`setup_shoppen`): the order-mail
// texts and five HTML pages. Each is read with the row's id and written back
// by that id, only its own columns.

namespace mailTextLength {
inline constexpr int line = 250; // ordreb_bund, godkendt_tekst, bundtekst, mail_Subject
} // namespace mailTextLength

struct ShopMailTexts {
    qint64 rowId = 0;
    QString ordretekst;     // "Mailordre tekst"
    QString ordrebBund;     // "Mailordre Bund Tekst"
    QString godkendtTekst;  // "Godkendt ordre tekst"
    QString bundtekst;      // "Shop BundTekst"
    QString mailSubject;    // "Emne fra webshop ordre"
};

// Nothing when the shop has no settings row.
std::optional<ShopMailTexts> loadMailTexts(Database& shop);
// Throws DbError.
void saveMailTexts(Database& shop, const ShopMailTexts& texts);

// The five pages of the shop.
enum class ShopPage { FrontPage, Links, News, Terms, About };

// The page's column: forside_tekst, menu6, nyheder, betingelser, omos.
QString shopPageColumn(ShopPage page);

struct ShopPageText {
    qint64 rowId = 0;
    QString html;
};

std::optional<ShopPageText> loadShopPage(Database& shop, ShopPage page);
void saveShopPage(Database& shop, ShopPage page, qint64 rowId, const QString& html);

// The message when the shop has no settings row to keep texts in.
QString noShopSettingsRowText();

} // namespace vardolin
