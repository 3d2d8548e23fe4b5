#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <cstddef>
#include <span>

namespace vardolin {

// The columns of the order tables, in the sets the program reads, writes and
// moves them by: `mainordre` (the head), `ordre` (its lines), `gemvare` (a
// workstation's work lines) and the archive tables that keep deleted ones.
// The names are spelled as the head, order-line and work-line tables spell
// them; the server matches column names whatever their case (`price1` in
// `gemvare` is `Price1` in `ordre`).

using ColumnSet = std::span<const char* const>;

// The sets given one after another, as one set.
template <std::size_t... N>
constexpr std::array<const char*, (N + ...)> joinColumnSets(const std::array<const char*, N>&... sets)
{
    std::array<const char*, (N + ...)> all{};
    std::size_t i = 0;
    ((([&] {
         for (const char* name : sets)
             all[i++] = name;
     })()),
     ...);
    return all;
}

// ---------------------------------------------------------------------------
// Lines (`ordre`, `gemvare`)

// What a line is, the same on a work line and an order line: the save moves
// these from the work lines to the order's lines, an opened document copies
// them back.
inline constexpr std::array lineContentColumns{"vnr",     "vnavn",      "antal",      "status", "price1",
                                               "price2",  "price3",     "price4",     "price5", "kuvert",
                                               "finansnr", "varelok",   "otekstshow", "ftekstshow",
                                               "gruppe",  "norabat",    "moms",       "refnr1", "rt",
                                               "varetype"};

// An order line's rental period: use till, use from, delivery and return.
inline constexpr std::array lineDateColumns{"UseTil", "Usefrom", "DeliveryD", "ReturnD"};

// The same four dates as the head names them, also kept on order lines.
inline constexpr std::array lineHeadDateColumns{"UseTillDate", "UsefromDate", "DeliveryDate", "ReturnDate"};

// What an order line keeps besides its content and dates, but for its key,
// its order number and its deletion and export marks.
inline constexpr std::array lineOwnColumns{"dato", "linienr", "custnr", "navn", "indpris", "levnr", "erstat"};

// The lines a credit copy of an invoice takes over unchanged: every column
// of a line but its key, its order number, its deletion and export marks.
inline constexpr auto creditCopyLineColumns =
    joinColumnSets(lineOwnColumns, lineContentColumns, lineDateColumns, lineHeadDateColumns);

// What a line holds of stock and forecast: its item, quantity and type.
inline constexpr std::array holdingLineColumns{"vnr", "antal", "varetype"};

// A work line as the order editor reads it (`gemvare`).
inline constexpr std::array workLineColumns{
    "ID",     "linienr", "vnr",     "vnavn",   "antal",    "rt",         "chang",     "status", "price1",
    "price2", "price3",  "price4",  "price5",  "varetype", "gruppe",     "refnr1",    "moms",   "norabat",
    "kuvert", "ordrenr", "dato",    "idid",    "varelok",  "finansnr",   "otekstshow", "ftekstshow"};

// A saved line as the earlier-orders preview shows it and takes it over
// (`ordre`): its content but for the booking columns, its number and date.
inline constexpr std::array previewLineColumns{"ID",     "linienr", "vnr",      "vnavn",   "antal",  "dato",
                                               "status", "price1",  "price2",   "price3",  "price4", "price5",
                                               "moms",   "kuvert",  "varetype", "norabat", "refnr1", "rt",
                                               "gruppe", "otekstshow", "ftekstshow"};

// The columns the archive keeps of a deleted document's lines (`akivordre`,
// read from `ordre`).
inline constexpr std::array archivedLineColumns{"ordrenr", "vnr",    "vnavn",  "antal",  "navn",    "custnr",
                                                "gruppe",  "indpris", "dato",  "price1", "price2",  "price3",
                                                "price4",  "price5", "kuvert", "levnr",  "linienr", "varetype",
                                                "refnr1",  "moms",   "rt"};

// ---------------------------------------------------------------------------
// Heads (`mainordre`)

// The head of a saved document as the order editor opens it.
inline constexpr std::array openedHeadColumns{
    "ID",        "ordrenr",    "status",      "custnr",   "navn",       "Opostnr",    "Opostby",
    "Otlf",      "Omobil",     "Ofax",        "Oemail",   "Oadresse",   "Oean",       "Orek",
    "navn2",     "co",         "adresse",     "postnr",   "postby",     "tlf",        "mobil",
    "email",     "fakmail",    "att",         "attmail",  "atttlf",     "anledning",  "afdeling",
    "medarb",    "handellast", "fakaf",       "Price1",   "rt",         "betaling",   "CoverNo",
    "UsefromDate", "UseTillDate", "DeliveryDate", "ReturnDate", "levering", "folge", "webordertekst",
    "bokreturdag"};

// The head of a saved order as its documents print it, in the order the
// typed read of a saved order takes them.
inline constexpr std::array documentHeadColumns{
    "ID",       "ordrenr",  "status",       "custnr",      "unr",        "navn",       "Oadresse",  "Opostnr",
    "Opostby",  "Otlf",     "Omobil",       "Oemail",      "Orek",       "levering",   "navn2",     "adresse",
    "postnr",   "postby",   "mobil",        "email",       "att",        "atttlf",     "attmail",   "fakmail",
    "anledning", "afdeling", "medarb",      "handel",      "rt",         "betaling",   "UsefromDate",
    "DeliveryDate", "ReturnDate", "folge",  "webordertekst", "printsti", "faknr",      "fakdate",   "kreditnr"};

// A saved line as its documents print it, in the order the typed read of a
// saved order takes them.
inline constexpr std::array documentLineColumns{"varetype", "vnr", "vnavn",  "antal",  "Price1",
                                                "rt",       "norabat", "moms", "varelok"};

// The head of an issued invoice or credit note as the invoice export, the
// bookkeeping export and the period's invoice print read it.
inline constexpr std::array issuedHeadColumns{
    "ID",       "ordrenr",  "status",  "custnr",       "navn",       "tlf",        "Oadresse", "Opostnr",
    "Opostby",  "Oean",     "Orek",    "adresse",      "postnr",     "postby",     "DeliveryDate", "ReturnDate",
    "webordertekst", "rt",  "betaling", "faknr",       "fakdate",    "kreditnr"};

// A line of an issued document as they read it.
inline constexpr std::array issuedLineColumns{"ID",      "ordrenr", "linienr", "custnr", "finansnr",
                                              "varetype", "vnr",    "vnavn",   "antal",  "Price1",
                                              "rt",      "norabat", "moms"};

// The head columns a credit copy takes over from the invoice unchanged:
// every column but its key, its numbers and status, its dates of
// invoicing, its export mark and its total (computed again from the lines).
inline constexpr std::array creditCopyHeadColumns{
    "navn",     "navn2",      "co",         "custnr",     "art",         "dato",     "gruppe",   "indpris",
    "Price1",   "price2",     "price3",     "price4",     "price5",      "levnr",    "arb",      "medarb",
    "bidrag",   "pcnr",       "UseTillDate", "UsefromDate", "DeliveryDate", "ReturnDate", "attmail", "atttlf",
    "att",      "faknr",      "CoverNo",    "weborder",   "webordertekst", "betaling", "rt",     "anledning",
    "postnr",   "postby",     "tlf",        "mobil",      "email",       "fakmail",  "adresse",  "Oadresse",
    "Otlf",     "Omobil",     "Ofax",       "Oemail",     "Oean",        "Orek",     "attnr",    "Opostnr",
    "Opostby",  "afdeling",   "handellast", "handel",     "levering",    "folge",    "printsti", "fakaf",
    "ver",      "retur",      "bokreturdag"};

// The columns the archive keeps of a deleted document's head (`akivmain`,
// read from `mainordre`) as they are: the occasion, narrower in the
// archive, and the deletion mark are written by the archive itself.
inline constexpr std::array archivedHeadColumns{
    "ordrenr",  "navn",      "navn2",       "custnr",      "art",          "dato",       "gruppe",
    "indpris",  "Price1",    "price2",      "price3",      "price4",       "price5",     "levnr",
    "arb",      "medarb",    "bidrag",      "pcnr",        "UseTillDate",  "UsefromDate", "DeliveryDate",
    "ReturnDate", "attmail", "atttlf",      "att",         "faknr",        "kreditnr",   "CoverNo",
    "weborder", "webordertekst", "betaling", "fakdate",    "rt",           "status",     "unr",
    "postnr",   "postby",    "tlf",         "mobil",       "email",        "fakmail",    "adresse",
    "Oadresse", "Otlf",      "Omobil",      "Ofax",        "Oemail",       "Oean",       "Orek",
    "attnr",    "Opostnr",   "Opostby"};

// ---------------------------------------------------------------------------
// Joining a set into SQL

// The names, in order.
QStringList columnNames(ColumnSet set);
// Where the column stands in the set, as spelled there; -1 when it is not in it.
int columnIndex(ColumnSet set, const char* name);
// "a, b, c".
QString columnList(ColumnSet set);
// Each name after `prefix` and a dot: "t.a, t.b, t.c".
QString columnList(ColumnSet set, const QString& prefix);
// One "?" a column: "?, ?, ?".
QString placeholders(ColumnSet set);
QString placeholders(qsizetype count);

// ---------------------------------------------------------------------------
// Statements built from columns and their values

// The columns of one row and their values, in step.
struct ColumnValues {
    QStringList columns;
    QVariantList values;

    void set(const char* column, const QVariant& value);
    void set(const QString& column, const QVariant& value);
    // A text column's value: never NULL, an empty text stays empty.
    void text(const char* column, const QString& value);

    // "INSERT INTO table (columns) VALUES (?, …)".
    QString insertInto(const QString& table) const;
    // "column = ?" for each column.
    QStringList assignments() const;
    // "UPDATE table SET column = ?, … WHERE key = ?": the key's value goes
    // after the columns' values.
    QString updateById(const QString& table, const QString& key) const;
};

} // namespace vardolin
