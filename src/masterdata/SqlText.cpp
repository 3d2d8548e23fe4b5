/*
 * Puts a '!' before each '%', '_' and '!' and appends '%'; for example, "5_%" becomes "5!_!%%".
 */
#include "masterdata/SqlText.h"

namespace vardolin {

QString likePrefix(const QString& text)
{
    QString pattern;
    pattern.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
            pattern.append(QLatin1Char('!'));
        pattern.append(c);
    }
    pattern.append(QLatin1Char('%'));
    return pattern;
}

} // namespace vardolin
