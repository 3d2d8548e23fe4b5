#pragma once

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

// The text stored in `status` for the value.
QString storedText(OrderStatus status);

// The value of a stored text (blanks around it ignored); nothing for a text
// no value stores.
std::optional<OrderStatus> orderStatusOf(const QString& stored);

// The stored text is one of these values.
bool statusIsOneOf(const QString& stored, std::initializer_list<OrderStatus> statuses);

// Quotes, mailed or not: what "Til Ordre" and the quote print act on.
inline constexpr std::initializer_list<OrderStatus> quoteStatuses = {OrderStatus::Quote, OrderStatus::QuoteMailed};
// Documents not yet invoiced: orders and quotes, printed, mailed or not.
inline constexpr std::initializer_list<OrderStatus> openDocumentStatuses = {
    OrderStatus::Order, OrderStatus::ConfirmationPrinted, OrderStatus::Quote, OrderStatus::ConfirmationMailed,
    OrderStatus::QuoteMailed};
// Credit notes, numbered or not.
inline constexpr std::initializer_list<OrderStatus> creditNoteStatuses = {OrderStatus::CreditNote,
                                                                           OrderStatus::CreditNoteNumbered};

} // namespace vardolin
