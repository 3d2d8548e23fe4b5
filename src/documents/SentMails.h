#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QUrl>
#include <QtGlobal>

#include <optional>

namespace vardolin {

class Database;

// One line of "Sendte mails": the list's columns of a row of `mail`.
struct SentMailListRow {
    qint64 id = 0;
    QDate date;      // dato
    QString account; // konto
    QString to;      // til
    QString subject; // emne
};

// Every logged mail, by id. Throws DbError.
QList<SentMailListRow> readSentMailList(Database& db);

// The chosen mail as the screen shows it.
struct SentMail {
    qint64 id = 0;
    QDate date;
    QTime time;
    QString recipientName; // modtagernavn
    QString account;
    QString to;
    QString subject;
    QString body;
    QString attachment;    // atc
    QString ordrenr;
    QString faknr;
};

// The mail of that id; nothing when it is gone. Throws DbError.
std::optional<SentMail> readSentMail(Database& db, qint64 id);

// "Sendt: " + date + " " + time (dd-MM-yyyy hh:mm:ss).
QString sentMailSentText(const SentMail& mail);
// "Til: " + recipient name + " " + address.
QString sentMailToText(const SentMail& mail);

// The file the screen offers: the attached file's path when that file is
// still there, else the name the mail's document was given
// ("EMAILFAKTURA NR. <faknr>.pdf" for an invoice number,
// "EMAILORDREBEKRÆFTELSE<ordrenr>.pdf" otherwise).
QString sentMailFileText(const SentMail& mail);
// The file a double-click opens: the text (blanks and line breaks trimmed)
// when it is a path, else that name in data/log below the program folder.
QString sentMailFilePath(const QString& fileText, const QString& programFolder);

// A link in a mail's text may be opened only when it is a web address or a
// mail link (http, https, mailto).
bool isOpenableMailLink(const QUrl& url);

// A mail's text as the screen's HTML: the text escaped, its web addresses
// and mail addresses made links, line breaks kept.
QString sentMailBodyHtml(const QString& body);

} // namespace vardolin
