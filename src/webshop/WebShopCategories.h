#pragma once

#include "shell/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

// The shop's categories (`produktkategorier`) in two levels: main
// categories (menu entries, `under_gr` 0) and sub-groups (`under_gr` the
// main category's `gr_id`, or 99999999 for none).
enum class CategoryLevel { Main, Sub };

// `under_gr` of a sub-group that belongs to no main category.
inline constexpr qint64 noMainCategory = 99999999;

namespace categoryLength {
inline constexpr int katnavn = 150;
inline constexpr int menubillede = 250;
inline constexpr int gruppeTekst = 65535;
inline constexpr int grId = 11; // INT
} // namespace categoryLength

struct ShopCategory {
    qint64 id = 0;
    QString grId;
    QString katnavn;
    QString gruppeTekst;
    bool visible = true; // vis_menu 'j'
    QString underGr;
    QString menubillede;
};

// The categories of one level in the order the shop keeps them (by ID).
QList<ShopCategory> loadCategories(Database& shop, CategoryLevel level);
std::optional<ShopCategory> loadCategory(Database& shop, qint64 id);
// The names of the main categories, for a sub-group's "Menu felt".
QStringList mainCategoryNames(Database& shop);
// The name of the main category whose gr_id is `underGr`; empty when none.
QString mainCategoryName(Database& shop, const QString& underGr);

// What the user typed on a category screen.
struct CategoryInput {
    QString grId;        // "GruppeNr."
    QString katnavn;     // "Gruppenavn"
    QString gruppeTekst; // "Gruppetekst"
    bool visible = true; // "Vises på shoppen"
    // Sub-groups only:
    QString menuField;   // "Menu felt": a main category's name, or empty
    QString picture;     // "Gruppebillede"
};

struct CategorySave {
    enum class Outcome {
        Nothing, // "GruppeNr." or "Gruppenavn" empty: nothing happens
        Refused, // message tells why; nothing written
        Saved,
    };
    Outcome outcome = Outcome::Nothing;
    QString message;
    qint64 id = 0; // the row saved
};

// Saves a category: a new row when `editId` is empty, else the row with
// that id (and only its columns). Throws DbError.
CategorySave saveCategory(Database& shop, CategoryLevel level, const CategoryInput& input,
                          std::optional<qint64> editId);

// Deletes the category by its id. Throws DbError.
void deleteCategory(Database& shop, qint64 id);

// A whole number typed into a field ("12", " 7 "); nothing for anything else.
std::optional<qint64> wholeNumber(const QString& text);

} // namespace vardolin
