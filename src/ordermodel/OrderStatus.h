#pragma once

#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

namespace vardolin {

// The life of an order head (`mainordre.status`). The texts stored for each
// value live in OrderStatus.cpp alone.
enum class OrderStatus {
    Order,               // "0": an order
    ConfirmationPrinted, // "1": its confirmation printed or made as PDF
    Quote,               // "2": a quote
    Invoiced,            // "3": invoiced, `faknr` set
    ConfirmationMailed,  // "4": its confirmation mailed
    QuoteMailed,         // "5": a quote that was mailed
    CreditNote,          // "6": a credit note entered, not yet numbered
    CreditNoteNumbered,  // "8": a credit note with its `kreditnr`
};

// Every status, in the order of their stored texts.
QList<OrderStatus> allOrderStatuses();

// The text stored in `status` for the value.
QString storedText(OrderStatus status);

// The one reading of a stored status, as every statement compares `status`
// (`status IN ('3')` on a text column whose collation pads with spaces): its
// text with the blanks after it dropped. Blanks before it, a leading zero or
// any other text are no value: nothing.
std::optional<OrderStatus> orderStatusOf(const QString& stored);

// "7", a text no value stores any more but old credit-note rows may hold:
// the credit-note list shows it as a mailed quote. Read as orderStatusOf
// reads.
bool isRetiredQuoteSentText(const QString& stored);

// The stored text is one of these values.
bool statusIsOneOf(const QString& stored, std::initializer_list<OrderStatus> statuses);

// The stored texts of the statuses as a list for SQL's IN: "'0', '1', '4'".
// The texts are the program's own, never a user's.
QString statusListSql(std::initializer_list<OrderStatus> statuses);
QString statusListSql(const QList<OrderStatus>& statuses);

// Quotes, mailed or not: what "Til Ordre" and the quote print act on.
inline constexpr std::initializer_list<OrderStatus> quoteStatuses = {OrderStatus::Quote, OrderStatus::QuoteMailed};
// Documents not yet invoiced: orders and quotes, printed, mailed or not.
inline constexpr std::initializer_list<OrderStatus> openDocumentStatuses = {
    OrderStatus::Order, OrderStatus::ConfirmationPrinted, OrderStatus::Quote, OrderStatus::ConfirmationMailed,
    OrderStatus::QuoteMailed};
// Credit notes, numbered or not.
inline constexpr std::initializer_list<OrderStatus> creditNoteStatuses = {OrderStatus::CreditNote,
                                                                           OrderStatus::CreditNoteNumbered};
// Orders not yet invoiced, their confirmation printed or mailed or not: the
// order list's open orders.
inline constexpr std::initializer_list<OrderStatus> openOrderStatuses = {
    OrderStatus::Order, OrderStatus::ConfirmationPrinted, OrderStatus::ConfirmationMailed};
// What reserves items over its rental period: orders, quotes and invoices.
// Credit notes never touch availability or stock.
inline constexpr std::initializer_list<OrderStatus> occupyingStatuses = {
    OrderStatus::Order,    OrderStatus::ConfirmationPrinted, OrderStatus::Quote,
    OrderStatus::Invoiced, OrderStatus::ConfirmationMailed,  OrderStatus::QuoteMailed};
// What the bookkeeping lists as issued: invoices and numbered credit notes.
inline constexpr std::initializer_list<OrderStatus> issuedStatuses = {OrderStatus::Invoiced,
                                                                       OrderStatus::CreditNoteNumbered};

bool isQuote(OrderStatus status);
bool isCreditNote(OrderStatus status);
// Invoiced or a credit note: its document's amount and number are settled
// and its status never moves back.
bool isInvoicedOrCredited(OrderStatus status);
bool occupiesAvailability(OrderStatus status);

// The statuses `from` may move to; empty for an invoice and a numbered
// credit note. An order moves to "confirmation printed", "confirmation
// mailed" or "invoiced"; a quote to "confirmation printed" (its confirmation
// printed makes it an order), "mailed" or "order"; a credit note entered to
// "numbered". A printed or mailed mark may be set again.
QList<OrderStatus> statusMovesFrom(OrderStatus from);
bool statusMayMove(OrderStatus from, OrderStatus to);
// The statuses that may move to `to`: the states a write of `to` may find.
QList<OrderStatus> statusesMovingTo(OrderStatus to);

} // namespace vardolin
