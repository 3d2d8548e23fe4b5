/*
 * Implements each Prompter call by writing one line to the given stream and flushing it, so every
 * message is out before the program goes on. Both questions return false.
 */
#include "wiring/MessageLinePrompter.h"

#include <QRegularExpression>

namespace vardolin {

void MessageLinePrompter::write(const QString& caption, const QString& text)
{
    // Static, so the pattern is built once. A run of line breaks and the blanks around it becomes
    // one separator: "a \n\n b" turns into "a / b".
    static const QRegularExpression lineBreaks(QStringLiteral("\\s*(\\r\\n|\\r|\\n)+\\s*"));
    QString line = text.trimmed();
    line.replace(lineBreaks, QStringLiteral(" / "));
    std::fputs(QStringLiteral("message: %1: %2\n").arg(caption, line).toUtf8().constData(), out_);
    std::fflush(out_);
}

bool MessageLinePrompter::askYesNo(const QString& caption, const QString& text)
{
    write(caption, text);
    return false;
}

void MessageLinePrompter::information(const QString& caption, const QString& text)
{
    write(caption, text);
}

void MessageLinePrompter::warning(const QString& caption, const QString& text)
{
    write(caption, text);
}

void MessageLinePrompter::error(const QString& caption, const QString& text)
{
    write(caption, text);
}

bool MessageLinePrompter::confirm(const QString& caption, const QString& firstLine, const QString& secondLine,
                                  bool)
{
    // The two lines are joined by a break, which write turns into " / ". The default answer is
    // ignored.
    write(caption, secondLine.isEmpty() ? firstLine : firstLine + QLatin1Char('\n') + secondLine);
    return false;
}

} // namespace vardolin
