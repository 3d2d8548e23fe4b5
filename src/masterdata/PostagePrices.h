#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace vardolin {

class Database;

// A row of `postnr`: a post code, its town and the driving price of a
// delivery there (none when blank).
struct PostagePrice {
    qint64 id = 0;
    QString postCode; // postnr
    QString town;     // Byen
    std::optional<double> price; // pris
};

namespace postageLength {
inline constexpr int postCode = 10; // postnr.postnr, cust.postnr
inline constexpr int town = 100;    // postnr.Byen
// pris is a number; the order screen's driving charge takes it as a text of
// at most this length.
inline constexpr int price = 20;
} // namespace postageLength

// The fields of a postage price as typed.
struct PostagePriceInput {
    QString postCode;
    QString town;
    QString price; // a Danish amount ("1.234,50", "350"); empty for none
};

// Why a postage price was not written; each has its message.
enum class PostageRefusal {
    NoPostCode,     // "Ingen Post Nr indtastet"
    NoTown,         // "Ingen By indtastet"
    BadEntry,       // "Forkert indtastning": a post code that is not digits, a price that is not an amount
    PostCodeExists, // "postnr findes i tabellen"
    BadPrice,       // an amount below 0, above the field's largest or a minus zero
};
// The message; BadPrice names the price as typed.
QString postageRefusalText(PostageRefusal refusal, const QString& price = {});

// Every post code, by post code.
QList<PostagePrice> loadPostagePrices(Database& db);
std::optional<PostagePrice> postagePriceById(Database& db, qint64 id);

// A price as the list shows it: two decimals with a decimal comma, "0,00"
// for none.
QString postagePriceText(const std::optional<double>& price);
// A price as its field shows it: two decimals, empty for none.
QString postagePriceFieldText(const std::optional<double>& price);
// The value to bind for a price typed as text: NULL for an empty text, the
// amount as a number; nothing when the text is not an amount.
std::optional<QVariant> postagePriceValue(const QString& text);
// Why an amount typed as a price cannot be stored (below 0, above the
// largest amount, a minus zero); nothing for a blank text, one that is no
// amount (BadEntry) or a price that may be stored.
std::optional<QString> postagePriceProblem(const QString& text);
// A post code as typed: digits only, blanks around it left out.
bool isPostCodeText(const QString& text);

// "Ny Postpris": adds the post code unless it is empty, has no town, is not
// digits, has a price that is not an amount, or already exists exactly (the
// code "800" is another than "8000"). The new row's id in *newId.
std::optional<PostageRefusal> addPostagePrice(Database& db, const PostagePriceInput& input, qint64* newId = nullptr);
// The save of an opened line: writes the three fields into the row with
// this id. An empty post code writes nothing (NoPostCode, which the screen
// passes over in silence).
std::optional<PostageRefusal> savePostagePrice(Database& db, qint64 id, const PostagePriceInput& input);

} // namespace vardolin
