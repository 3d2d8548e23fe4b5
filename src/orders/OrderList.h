#pragma once

#include "shell/AppState.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

class QSqlQuery;

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;

// ---------------------------------------------------------------------------
// The documents of mainordre as the order, quote, credit-note and invoice
// lists show them. One row per document; the row keeps the document's ID,
// and every command on the list works on that ID.

// Who fills the list. The order list and the earlier-orders list mark a
// credited invoice ("Faktureret/Krediteret"); the general filler, which the
// quote list and the print actions use, shows "Faktureret" alone and leaves
// the order list's check boxes empty.
enum class ListFiller {
    OrderList,
    General,
    // The credit-note list: also "Kreditnota" (6) and "Kreditnota udstedt"
    // (8), texts 422 and 430, and 2032 for status 7; a web order's credit
    // note shows no text.
    CreditNotes,
};

// The status text of a document (status read by orderStatusOf, weborder,
// kreditnr): nothing for an order, "Bekræftet", "Tilbud", "Faktureret",
// "Bekræftet pr. e-mail", "Tilbud sendt" (texts 421, 426, 420, 2031, 2032),
// "Web " before it for a web order ("Web" alone for a web order not yet
// confirmed); no text for any other status or weborder.
QString documentStatusText(const LanguageTexts& texts, const QString& status, const QString& weborder,
                           const QString& creditNumber, ListFiller filler);

// One row of the list.
struct OrderListRow {
    qint64 id = 0;            // hh: the document's ID
    QString customerNumber;   // custnr: what the customer filter looks at
    QString counter;          // unr: the customer's order counter
    QString customer;         // "Kunde Nr.": custnr + "-" + unr
    QString name;             // "Kunde Navn": navn
    QString occasion;         // "Anledning"
    QDate delivery;           // "Lev. Dato": DeliveryDate
    QDate useFrom;            // "Brugs Dato": UsefromDate
    QDate returnDate;         // "Retur Dato": ReturnDate
    QDate made;               // "Modt. Dato": dato
    QString employee;         // "Opret": medarb
    QString status;           // the status text
    QString invoiceNumber;    // "Faktura Nr": faknr
    QDate invoiceDate;        // "Fak. Dato": fakdate
    QString department;       // "Afdeling"
    QString total;            // "Total"
    bool ticked = false;      // the tick for batch printing
    // The order list's own columns (empty from the general filler).
    QString returned;         // "Retur": retur
    bool notPacked = false;   // ikpak
    bool packed = false;      // pak
    bool invoiceReady = false; // fak
};

// The rows of a query on mainordre, from its current row to its end. The
// query must name the columns ID, custnr, unr, navn, anledning,
// DeliveryDate, UsefromDate, ReturnDate, dato, medarb, weborder, status,
// kreditnr, faknr, fakdate, afdeling and total ("SELECT *" does); for the
// order list also retur, ikpak, pak and fak.
QList<OrderListRow> readOrderListRows(QSqlQuery& query, const LanguageTexts& texts, ListFiller filler);

// The heading of a list (texts 358 to 361).
QString orderListCaption(const LanguageTexts& texts, OrderListKind kind);

// The months of the dated invoice list from `fakmonth`: blank, 0 or a
// whole number; any other text (and a number below 1) means no limit (0).
int invoiceListMonths(const QString& fakmonth);

// The caption of the number column: "KreditNota Nr" on the credit-note
// list, "Faktura Nr" on every other.
QString numberColumnCaption(OrderListKind kind);

// Whether a row passes the customer filter of the "Søg Kunde" search: the
// customer number or the name begins with the text (case ignored). Every
// row passes while no column is set.
bool passesCustomerFilter(const OrderListRow& row, const QString& column, const QString& text);

// The rules of the order and quote lists: what they hold and what their
// "fak" box writes. The delete is OrderArchive's.
class OrderLists {
public:
    OrderLists(Database& db, Prompter& prompter, const LanguageTexts& texts);

    // Today, for the order list's return-day limit (tests fix it).
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

    // The order list: orders (status 0), confirmed ones (1 and 4) and
    // invoiced ones (3) returned less than `returdage` days before today,
    // by name, customer number and the customer's order counter.
    QList<OrderListRow> orderList();
    // The order list's statement and its values, as orderList runs it.
    std::pair<QString, QVariantList> orderListStatement();
    // A list's statement and its values, as the list of that kind runs it.
    std::pair<QString, QVariantList> listStatement(OrderListKind kind);
    // The quote list: quotes (2) and e-mailed ones (5), by customer number
    // and order counter.
    QList<OrderListRow> quoteList();
    // The row of the document numbered `orderNumber` as the order or quote
    // list holds it; nothing when the list does not hold it (or is of
    // another kind). With listsBefore, what a save needs to show the list
    // again without reading all of it.
    std::optional<OrderListRow> listedRow(OrderListKind kind, const QString& orderNumber);
    // Whether the order or quote list puts row `a` before row `b`, as the
    // server orders them (a blank value as the empty text).
    bool listsBefore(OrderListKind kind, const OrderListRow& a, const OrderListRow& b);
    // The credit-note list: entered (6) and numbered (8) credit notes by
    // name and customer number; the number column holds `kreditnr`.
    QList<OrderListRow> creditNoteList();
    // "Dato Faktura Liste": the invoices (3) by name and customer number,
    // those made in the last `fakmonth` × 31 days when `fakmonth` of the
    // settings row is above 0.
    QList<OrderListRow> datedInvoiceList();
    // "Fuld Faktura Liste": every invoice.
    QList<OrderListRow> fullInvoiceList();

    // The "fak" box of a row was changed: asks whether the order has come
    // home and been counted; Yes marks it ready for invoicing (pak 0, fak 1),
    // No packed (pak 1, fak 0). Throws DbError when the write fails.
    void invoiceReadyChanged(qint64 id);

private:
    // The order or quote list's statement in parts.
    struct ListQuery {
        QString columns;
        QString where;
        QVariantList values;
        QStringList order;
        ListFiller filler = ListFiller::General;
    };
    ListQuery listQuery(OrderListKind kind);
    // The rows of a statement on the columns of the order or quote list.
    QList<OrderListRow> readList(const QString& sql, const QVariantList& values, ListFiller filler);
    // The rows of the list of that kind, read the usual way.
    QList<OrderListRow> readListOf(OrderListKind kind, ListFiller filler);

    Database& db_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    std::function<QDate()> today_;
    // How many rows the last list read had.
    qsizetype lastRowCount_ = 0;
};

} // namespace vardolin

// Texts, dates, numbers and flags: a list's rows move in memory as bytes.
Q_DECLARE_TYPEINFO(vardolin::OrderListRow, Q_RELOCATABLE_TYPE);
