/*
 * Reads and writes the postnr table of post codes, towns and prices, and converts a price between
 * the stored number and the Danish text a user types. Every read goes through one shared
 * four-column select and readPostagePrice, so the column order in that select and the indexes read
 * must stay in step. addPostagePrice and savePostagePrice check their input in a fixed order: post
 * code, town (add only), digits and a readable amount, then the amount's range. They return the
 * first refusal instead of writing, and postageRefusalText turns a refusal into its message. A
 * blank price is stored as a NULL double, so it reads back as no price.
 */
#include "masterdata/PostagePrices.h"

#include "masterdata/RegisterLists.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

// The columns are in the order readPostagePrice reads them, index 0 to 3; callers append an ORDER
// BY or a WHERE clause to this text.
const QString selectColumns = QStringLiteral("SELECT ID, postnr, Byen, pris FROM postnr");

PostagePrice readPostagePrice(const QSqlQuery& query)
{
    PostagePrice p;
    p.id = query.value(0).toLongLong();
    p.postCode = query.value(1).toString();
    p.town = query.value(2).toString();
    // A NULL pris leaves price empty rather than 0, so the list shows "0,00" for it and the field
    // shows nothing.
    if (!query.value(3).isNull())
        p.price = query.value(3).toDouble();
    return p;
}

} // namespace

QString postageRefusalText(PostageRefusal refusal, const QString& price)
{
    switch (refusal) {
    case PostageRefusal::NoPostCode: return QStringLiteral("Ingen Post Nr indtastet");
    case PostageRefusal::NoTown: return QStringLiteral("Ingen By indtastet");
    case PostageRefusal::BadEntry: return QStringLiteral("Forkert indtastning");
    case PostageRefusal::PostCodeExists: return QStringLiteral("postnr findes i tabellen");
    case PostageRefusal::BadPrice:
        // BadPrice runs the range check again on the typed text to name the exact problem; when
        // that finds none, as with the empty default price argument, the general message is used.
        return postagePriceProblem(price).value_or(QStringLiteral("Forkert indtastning"));
    }
    // Reached only for a value outside the enum's members, since every case returns.
    return {};
}

QList<PostagePrice> loadPostagePrices(Database& db)
{
    // Rows are sorted by post code, and by ID among equal codes, so the list order is stable
    // between reads.
    return readRows(db.exec(selectColumns + QStringLiteral(" ORDER BY postnr, ID")), readPostagePrice);
}

std::optional<PostagePrice> postagePriceById(Database& db, qint64 id)
{
    return readRowById(db, selectColumns, id, readPostagePrice);
}

QString postagePriceText(const std::optional<double>& price)
{
    // No price is formatted like a stored zero.
    return formatTwoDecimals(price.value_or(0.0));
}

QString postagePriceFieldText(const std::optional<double>& price)
{
    return price ? formatTwoDecimals(*price) : QString();
}

std::optional<QVariant> postagePriceValue(const QString& text)
{
    // A blank text is not an error: it gives a null QVariant of type double, which binds as NULL
    // and clears the price.
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType::fromType<double>());
    const std::optional<double> amount = parseAmount(text);
    // Text that parseAmount cannot read gives nothing, and callers turn that into BadEntry.
    if (!amount)
        return std::nullopt;
    return QVariant(*amount);
}

std::optional<QString> postagePriceProblem(const QString& text)
{
    // Blank and unreadable texts are not treated as range problems here; callers test
    // postagePriceValue first, so this only judges amounts that parse.
    if (text.trimmed().isEmpty() || !parseAmount(text))
        return std::nullopt;
    // The amount is checked against 0 and maxFieldAmount, and the message names the field "Pris".
    return amountFieldProblem(QStringLiteral("Pris"), text, 0, maxFieldAmount);
}

bool isPostCodeText(const QString& text)
{
    // Blanks around the code are ignored, so " 8000 " passes while "80 00" fails on its inner
    // blank.
    const QString code = text.trimmed();
    if (code.isEmpty())
        return false;
    for (const QChar c : code) {
        // Only the characters 0 to 9 pass, so letters, signs and inner blanks make the code
        // invalid.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<PostageRefusal> addPostagePrice(Database& db, const PostagePriceInput& input, qint64* newId)
{
    // The trimmed code is both checked for duplicates and stored, so blanks typed around a code do
    // not make it a different code.
    const QString code = input.postCode.trimmed();
    if (code.isEmpty())
        return PostageRefusal::NoPostCode;
    if (input.town.trimmed().isEmpty())
        return PostageRefusal::NoTown;
    const std::optional<QVariant> price = postagePriceValue(input.price);
    // A code that is not all digits and a price that is not an amount both give BadEntry; the
    // price is parsed first so its bound value is ready for the insert.
    if (!isPostCodeText(code) || !price)
        return PostageRefusal::BadEntry;
    // The range is checked only after the text is known to parse.
    if (postagePriceProblem(input.price))
        return PostageRefusal::BadPrice;
    bool exists = false;
    qint64 id = 0;
    runTransaction(db, [&] {
        // The locking read keeps another workstation from adding the same code
        // between the check and the insert.
        exists = db.exec(QStringLiteral("SELECT ID FROM postnr WHERE postnr = ? FOR UPDATE"), {code}).next();
        if (!exists)
            id = insertRow(db, QStringLiteral("INSERT INTO postnr (postnr, Byen, pris) VALUES (?, ?, ?)"),
                           {code, textValue(input.town), *price});
    });
    // A duplicate is reported only after the transaction, so nothing was inserted, and *newId is
    // left untouched.
    if (exists)
        return PostageRefusal::PostCodeExists;
    // newId may be null; the panel's addNew passes none and shows the new row through a refill
    // instead.
    if (newId)
        *newId = id;
    return std::nullopt;
}

std::optional<PostageRefusal> savePostagePrice(Database& db, qint64 id, const PostagePriceInput& input)
{
    // The checks follow addPostagePrice's order without the town check, and they all run before
    // anything is written.
    const QString code = input.postCode.trimmed();
    if (code.isEmpty())
        return PostageRefusal::NoPostCode;
    const std::optional<QVariant> price = postagePriceValue(input.price);
    if (!isPostCodeText(code) || !price)
        return PostageRefusal::BadEntry;
    if (postagePriceProblem(input.price))
        return PostageRefusal::BadPrice;
    // updateById appends id after the three values, so it binds to the final placeholder.
    updateById(db, QStringLiteral("UPDATE postnr SET postnr = ?, Byen = ?, pris = ? WHERE ID = ?"),
               {code, textValue(input.town), *price}, id);
    return std::nullopt;
}

} // namespace vardolin
