/*
 * Checks a typed EAN number without changing it: ean13Problem returns the Danish notice or
 * nothing, and checkEAN13 only hands that notice to the prompter.
 */
#include "masterdata/Ean13.h"

#include "shell/Prompter.h"

namespace vardolin {

std::optional<QString> ean13Problem(const QString& text)
{
    QString number = text;
    while (!number.isEmpty() && number.back().isSpace())
        number.chop(1);
    if (number.trimmed().isEmpty())
        return std::nullopt;
    if (number.size() != 13)
        return QStringLiteral("Der er fejl på EAN nummeret! Ikke cifre nok!!");
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        const QChar c = number.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("Der er fejl på EAN nummeret!");
        if (i < 12)
            sum += (c.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    // A sum of 89 gives (10 - 9) % 10 = 1, and the outer % 10 turns a sum of 90 into 0 rather than
    // 10.
    const int checkDigit = (10 - sum % 10) % 10;
    if (checkDigit != number.at(12).unicode() - '0')
        return QStringLiteral("Der er fejl på EAN nummeret!");
    return std::nullopt;
}

void checkEAN13(const QString& text, Prompter& prompter)
{
    if (const auto problem = ean13Problem(text))
        prompter.information(QStringLiteral("EAN"), *problem);
}

} // namespace vardolin
