/*
 * Maps OrderStatus values to and from the one-character texts stored in the status column, all
 * through the single storedTexts table. It also answers which group a status belongs to and which
 * moves between statuses are allowed. A stored text is read with its trailing spaces dropped, the
 * way the server compares padded text, so "3 " reads as Invoiced while " 3" reads as no status.
 * statusMovesFrom is the one source of the move rules, and statusMayMove and statusesMovingTo are
 * derived from it.
 */
#include "ordermodel/OrderStatus.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

namespace vardolin {

namespace {

// The entries' order sets the order of allOrderStatuses; "7" has no entry and is recognised only
// by isRetiredQuoteSentText.
constexpr std::array<std::pair<OrderStatus, const char*>, 8> storedTexts{{
    {OrderStatus::Order, "0"},
    {OrderStatus::ConfirmationPrinted, "1"},
    {OrderStatus::Quote, "2"},
    {OrderStatus::Invoiced, "3"},
    {OrderStatus::ConfirmationMailed, "4"},
    {OrderStatus::QuoteMailed, "5"},
    {OrderStatus::CreditNote, "6"},
    {OrderStatus::CreditNoteNumbered, "8"},
}};

// A stored text as the server compares it: a text column's collation pads
// the shorter text with spaces, so spaces at the end make no difference.
QStringView comparedText(const QString& stored)
{
    qsizetype length = stored.size();
    // Only spaces are dropped, and only at the end; an all-space text becomes empty and matches no
    // status.
    while (length > 0 && stored.at(length - 1) == QLatin1Char(' '))
        --length;
    return QStringView(stored).first(length);
}

bool contains(std::initializer_list<OrderStatus> statuses, OrderStatus status)
{
    return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
}

} // namespace

QList<OrderStatus> allOrderStatuses()
{
    QList<OrderStatus> result;
    for (const auto& [value, text] : storedTexts)
        result << value;
    return result;
}

QString storedText(OrderStatus status)
{
    for (const auto& [value, text] : storedTexts) {
        if (value == status)
            return QString::fromLatin1(text);
    }
    // Each enumerator has an entry, so the empty text comes back only for a value outside the
    // enum.
    return {};
}

std::optional<OrderStatus> orderStatusOf(const QString& stored)
{
    const QStringView text = comparedText(stored);
    for (const auto& [value, storedAs] : storedTexts) {
        // The whole trimmed text must equal the entry, so "03" or "3a" read as nothing.
        if (text == QLatin1String(storedAs))
            return value;
    }
    return std::nullopt;
}

bool isRetiredQuoteSentText(const QString& stored)
{
    return comparedText(stored) == QLatin1String("7");
}

bool statusIsOneOf(const QString& stored, std::initializer_list<OrderStatus> statuses)
{
    const std::optional<OrderStatus> status = orderStatusOf(stored);
    // A text that reads as no status is never one of the listed values.
    return status && contains(statuses, *status);
}

QString statusListSql(std::initializer_list<OrderStatus> statuses)
{
    return statusListSql(QList<OrderStatus>(statuses));
}

QString statusListSql(const QList<OrderStatus>& statuses)
{
    QStringList texts;
    for (const OrderStatus status : statuses)
        texts << QLatin1Char('\'') + storedText(status) + QLatin1Char('\'');
    return texts.join(QStringLiteral(", "));
}

bool isQuote(OrderStatus status)
{
    return contains(quoteStatuses, status);
}

bool isCreditNote(OrderStatus status)
{
    return contains(creditNoteStatuses, status);
}

bool isInvoicedOrCredited(OrderStatus status)
{
    return status == OrderStatus::Invoiced || isCreditNote(status);
}

bool occupiesAvailability(OrderStatus status)
{
    return contains(occupyingStatuses, status);
}

QList<OrderStatus> statusMovesFrom(OrderStatus from)
{
    using S = OrderStatus;
    // Every enumerator has a case, so the return after the switch is reached only for a value
    // outside the enum.
    switch (from) {
    case S::Order:
    case S::ConfirmationPrinted:
    case S::ConfirmationMailed: return {S::ConfirmationPrinted, S::ConfirmationMailed, S::Invoiced};
    case S::Quote:
    case S::QuoteMailed: return {S::ConfirmationPrinted, S::QuoteMailed, S::Order};
    case S::CreditNote: return {S::CreditNoteNumbered};
    case S::Invoiced:
    case S::CreditNoteNumbered: return {};
    }
    return {};
}

bool statusMayMove(OrderStatus from, OrderStatus to)
{
    return statusMovesFrom(from).contains(to);
}

QList<OrderStatus> statusesMovingTo(OrderStatus to)
{
    QList<OrderStatus> result;
    // Inverts the move table by trying every status as a start: for Invoiced this gives Order,
    // ConfirmationPrinted and ConfirmationMailed.
    for (const OrderStatus from : allOrderStatuses()) {
        if (statusMayMove(from, to))
            result << from;
    }
    return result;
}

} // namespace vardolin
