#pragma once

// Small pieces several bench programs share: the shipped Danish texts, the
// server's count of statements, a plain order with numbered lines, the
// removal of credit copies, and the print links of an order list with one
// order selected.
#include "documents/OrderNumbering.h"
#include "documents/PrintOrder.h"
#include "shell/Database.h"
#include "shell/PrintLinks.h"
#include "shell/Texts.h"
#include "support/OrderListPrintLinks.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <optional>

namespace vardolin::bench {

using test::OrderListPrintLinks;

// The shipped Danish language file, read once.
inline const LanguageTexts& danishTexts()
{
    static const LanguageTexts loaded = [] {
        LanguageTexts t;
        t.load(QStringLiteral(VARDOLIN_SOURCE_DIR "/data/Dansk.lng"));
        return t;
    }();
    return loaded;
}

// How many statements this connection has sent the server so far.
inline qint64 questionsAsked(Database& db)
{
    QSqlQuery status = db.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
    return status.next() ? status.value(1).toLongLong() : 0;
}

enum class LineHeadings { None, EveryTwentyFifthLine };

// An order of `lines` numbered item lines for customer 20456789, with invoice
// number 5000 when the status is "3" (invoiced). With headings, line 1, 26,
// 51, ... are heading lines.
inline qint64 addNumberedOrder(Database& db, const QString& ordrenr, const QString& status, int lines,
                               LineHeadings headings = LineHeadings::None)
{
    db.exec(QStringLiteral("INSERT INTO mainordre (ordrenr, status, custnr, unr, navn, Oadresse, levering, "
                           "DeliveryDate, ReturnDate, faknr) VALUES (?, ?, '20456789', 4, 'Åge Ærø', "
                           "'Søndergade 5', '1', '2024-06-14 08:00', '2024-06-17 08:00', ?)"),
            {ordrenr, status, status == QLatin1String("3") ? QVariant(QStringLiteral("5000")) : QVariant()});
    const qint64 id = db.lastInsertId();
    for (int i = 1; i <= lines; ++i) {
        const bool heading = headings == LineHeadings::EveryTwentyFifthLine && i % 25 == 1;
        db.exec(QStringLiteral("INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, varetype, Price1, rt, moms, "
                               "norabat) VALUES (?, ?, ?, ?, ?, ?, '12,50', '0', '25', '0')"),
                {ordrenr, i, QStringLiteral("10-%1").arg(100 + i), QStringLiteral("Vare nummer %1").arg(i),
                 QString::number(1 + i % 20), heading ? QStringLiteral("10") : QStringLiteral("0")});
    }
    return id;
}

// Removes credit copies a benchmark made (they take numbers of the order
// series, so a prefix does not find them).
inline void removeCreditCopies(Database& db, const QList<CreditCopy>& copies)
{
    for (const CreditCopy& copy : copies) {
        db.exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {copy.orderNumber});
        db.exec(QStringLiteral("DELETE FROM mainordre WHERE ID = ?"), {copy.orderId});
    }
}

} // namespace vardolin::bench
