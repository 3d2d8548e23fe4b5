#include "shell/RichText.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace vardolin {

QString htmlBodyFragment(const QString& documentHtml)
{
    static const QRegularExpression open(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression close(QStringLiteral("</body\\s*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = open.match(documentHtml);
    if (!start.hasMatch())
        return documentHtml;
    const qsizetype from = start.capturedEnd();
    const QRegularExpressionMatch end = close.match(documentHtml, from);
    const qsizetype to = end.hasMatch() ? end.capturedStart() : documentHtml.size();
    return documentHtml.mid(from, to - from).trimmed();
}

namespace {

// A whole document, or a fragment that opens with an element the editors
// and the web-order import wrote and closes with a tag.
bool isStoredHtml(const QString& text)
{
    static const QRegularExpression document(QStringLiteral("^<(!doctype\\s+html|html[\\s>])"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fragment(
        QStringLiteral("^<(p|div|span|br|body|b|i|u|em|strong|font|table|ul|ol|h[1-6]|meta|style)(\\s[^>]*)?/?>"
                       "[\\s\\S]*>$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    // Both begin with a tag: most stored texts are plain, and need no match.
    if (!trimmed.startsWith(QLatin1Char('<')))
        return false;
    return document.match(trimmed).hasMatch() || fragment.match(trimmed).hasMatch();
}

} // namespace

QString storedPlainText(const QString& stored)
{
    if (!isStoredHtml(stored))
        return stored;
    QTextDocument document;
    document.setHtml(stored);
    QString text = document.toPlainText();
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    // An empty editor's document still has its one empty paragraph.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace vardolin
