#include "ordermodel/OrderStatus.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vardolin {

namespace {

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

} // namespace

QString storedText(OrderStatus status)
{
    for (const auto& [value, text] : storedTexts) {
        if (value == status)
            return QString::fromLatin1(text);
    }
    return {};
}

std::optional<OrderStatus> orderStatusOf(const QString& stored)
{
    const QString text = stored.trimmed();
    for (const auto& [value, storedAs] : storedTexts) {
        if (text == QLatin1String(storedAs))
            return value;
    }
    return std::nullopt;
}

bool statusIsOneOf(const QString& stored, std::initializer_list<OrderStatus> statuses)
{
    const std::optional<OrderStatus> status = orderStatusOf(stored);
    return status && std::find(statuses.begin(), statuses.end(), *status) != statuses.end();
}

} // namespace vardolin
