/*
 * Reads logged mails from the `mail` table and turns a mail's fields into the texts the "Sendte
 * mails" screen shows. readSentMailList gives the short rows for the list, and readSentMail gives
 * one full record by id for the pane beside it. The remaining helpers are pure functions over a
 * SentMail or a string: they build header lines, choose and resolve the attached file, filter
 * clickable links, and turn the plain body into escaped HTML with links.
 */
#include "documents/SentMails.h"

#include "shell/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

namespace vardolin {

QList<SentMailListRow> readSentMailList(Database& db)
{
    // Ascending ID gives the list a fixed order; the screen selects its first row after each
    // reload.
    QSqlQuery query = db.exec(QStringLiteral("SELECT ID, dato, konto, til, emne FROM mail ORDER BY ID"));
    QList<SentMailListRow> rows;
    while (query.next()) {
        SentMailListRow row;
        row.id = query.value(0).toLongLong();
        row.date = query.value(1).toDate();
        row.account = query.value(2).toString();
        row.to = query.value(3).toString();
        row.subject = query.value(4).toString();
        rows.append(std::move(row));
    }
    return rows;
}

std::optional<SentMail> readSentMail(Database& db, qint64 id)
{
    QSqlQuery query = db.exec(QStringLiteral("SELECT ID, dato, tid, modtagernavn, konto, til, emne, body, atc, "
                                             "ordrenr, faknr FROM mail WHERE ID = ?"),
                              {id});
    // No row for the id means the mail is gone, so the caller gets nullopt and shows an empty
    // pane.
    if (!query.next())
        return std::nullopt;
    SentMail mail;
    mail.id = query.value(0).toLongLong();
    mail.date = query.value(1).toDate();
    mail.time = query.value(2).toTime();
    mail.recipientName = query.value(3).toString();
    mail.account = query.value(4).toString();
    mail.to = query.value(5).toString();
    mail.subject = query.value(6).toString();
    mail.body = query.value(7).toString();
    mail.attachment = query.value(8).toString();
    mail.ordrenr = query.value(9).toString();
    mail.faknr = query.value(10).toString();
    return mail;
}

QString sentMailSentText(const SentMail& mail)
{
    return QStringLiteral("Sendt: ") + mail.date.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ')
           + mail.time.toString(QStringLiteral("HH:mm:ss"));
}

QString sentMailToText(const SentMail& mail)
{
    return QStringLiteral("Til: ") + mail.recipientName + QLatin1Char(' ') + mail.to;
}

QString sentMailFileText(const SentMail& mail)
{
    // The stored path is offered only if it names an existing regular file at call time. Otherwise
    // the name falls back to the invoice number, e.g. faknr "1042" gives "EMAILFAKTURA NR.
    // 1042.pdf". With faknr empty and ordrenr "77" it gives "EMAILORDREBEKRÆFTELSE77.pdf", with no
    // space.
    const QString attached = mail.attachment.trimmed();
    if (!attached.isEmpty() && QFileInfo(attached).isFile())
        return attached;
    if (!mail.faknr.isEmpty())
        return QStringLiteral("EMAILFAKTURA NR. ") + mail.faknr + QStringLiteral(".pdf");
    return QStringLiteral("EMAILORDREBEKRÆFTELSE") + mail.ordrenr + QStringLiteral(".pdf");
}

QString sentMailFilePath(const QString& fileText, const QString& programFolder)
{
    const QString text = fileText.trimmed();
    if (text.isEmpty())
        return {};
    if (QDir::isAbsolutePath(text))
        return text;
    // The folder is joined without adding a separator, so programFolder must end with one, e.g.
    // "/opt/app/" gives "/opt/app/data/log/<name>".
    return programFolder + QStringLiteral("data/log/") + text;
}

bool isOpenableMailLink(const QUrl& url)
{
    // The scheme is lower-cased, so "HTTPS" passes. A web link also needs a host and a mailto link
    // a non-empty address; every other scheme, file: included, is refused.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return false;
}

QString sentMailBodyHtml(const QString& body)
{
    // Three alternatives: a web URL, a mailto link, or a bare address (group 3). URLs stop at
    // whitespace, angle brackets and double quotes.
    static const QRegularExpression links(
        QStringLiteral(R"((https?://[^\s<>"]+)|(mailto:[^\s<>"]+)|([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,}))"));
    QString html;
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = links.globalMatch(body);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        html += body.mid(at, match.capturedStart() - at).toHtmlEscaped();
        const QString text = match.captured(0);
        const QString href = match.capturedLength(3) > 0 ? QStringLiteral("mailto:") + text : text;
        html += QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), text.toHtmlEscaped());
        at = match.capturedEnd();
    }
    html += body.mid(at).toHtmlEscaped();
    // Line breaks are replaced after escaping so the inserted <br> is not escaped. CRLF is folded
    // to LF first, so each break gives exactly one <br> and no stray carriage return.
    html.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return html;
}

} // namespace vardolin
