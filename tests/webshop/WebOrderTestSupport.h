/*
 * Test support that gives order-screen tests a second database built with the web shop's schema,
 * next to the main one from OrderEditorTest. Helpers write web orders (`ordre`) and their lines
 * (`bestilt`) into it, read the lines back as text, and point the main database's setup row at it.
 * The fixtures carry defaults, so a test sets only the fields it checks. Each add helper binds the
 * fixture's fields in the same positional order as the INSERT's placeholders.
 */
#pragma once

#include "orders/OrderTestSupport.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "webshop/RecordingScreenHost.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

#include <map>

namespace vardolin::test {

// A web order as the shop's tests write it.
struct WebOrderFixture {
    int ordrenr = 0;
    QString tlf = QStringLiteral("20456789");
    QString navn = QStringLiteral("Mette Hansen");
    QString postnr = QStringLiteral("4000");
    QString postnrLev;
    QString levering = QStringLiteral("j");
    QDate brugsdato;
    // addWebOrder binds 0 as a null QVariant instead of the epoch.
    qint64 dato = 0; // seconds since 1970, UTC; 0 for none
    double samletpris = 0;
    QString overfort = QStringLiteral("n");
    QString slettet = QStringLiteral("n");
};

// A line of a web order (`bestilt`).
struct WebLineFixture {
    int ordrenr = 0;
    int linienr = 0;
    QString varenr;
    QString varenavn;
    int stk = 1;
    double varepris = 0;
    QString gruppe;
    int varetype = 0;
    QString kundeid = QStringLiteral("4711");
};

// A main database for the order screen and the web shop's own database.
class WebOrderTest : public OrderEditorTest {
protected:
    // shopDb_ is a separate test database, so db() and shop() never share tables.
    WebOrderTest() : shopDb_(TestDatabase::Schema::WebShop) {}

    Database& shop() { return shopDb_.db(); }

    void addWebOrder(const WebOrderFixture& o)
    {
        // City, address and godkendt = 'j' are fixed in the SQL; the eleven values must stay in
        // the order of the eleven placeholders, or columns silently swap.
        shop().exec(QStringLiteral("INSERT INTO ordre (ordrenr, tlf, navn, postnr, city, adresse, postnr_lev, "
                                   "levering, brugsdato, dato, samletpris, godkendt, overfort, slettet) "
                                   "VALUES (?, ?, ?, ?, 'Roskilde', 'Havnegade 3', ?, ?, ?, ?, ?, 'j', ?, ?)"),
                    {o.ordrenr, o.tlf, o.navn, o.postnr, textOrNull(o.postnrLev), o.levering,
                     dateOrNull(o.brugsdato), o.dato ? QVariant(o.dato) : QVariant(), o.samletpris, o.overfort,
                     o.slettet});
    }

    void addWebLine(const WebLineFixture& l)
    {
        // tilbud is always written as an empty string; the nine bound values follow the
        // placeholder order.
        shop().exec(QStringLiteral("INSERT INTO bestilt (ordrenr, linienr, varenr, varenavn, stk, varepris, gruppe, "
                                   "varetype, kundeid, tilbud) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                    {l.ordrenr, l.linienr, l.varenr, l.varenavn, l.stk, l.varepris, l.gruppe, l.varetype,
                     l.kundeid});
    }

    // The web order's lines as "linienr varenr type group stk", in line order.
    QStringList webLines(int ordrenr)
    {
        // ID breaks ties between equal linienr, so duplicate line numbers still come back in a
        // fixed order, e.g. "1 10-100 0 10 2".
        QSqlQuery q = shop().exec(QStringLiteral("SELECT linienr, varenr, varetype, gruppe, stk FROM bestilt "
                                                 "WHERE ordrenr = ? ORDER BY linienr, ID"),
                                  {ordrenr});
        QStringList lines;
        while (q.next())
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString(), q.value(4).toString());
        return lines;
    }

    // The setup row points at the shop and gives its post-code range.
    void pointSetupAtShop(bool postCodeRange)
    {
        const DbConfig& c = shopDb_.config();
        // The UPDATE has no WHERE, so it changes every setup row. shopserver becomes "host:port"
        // from the shop's config. Only nywebshop follows postCodeRange ("1" or "0"); the 4000–4999
        // range is written either way.
        db().exec(QStringLiteral("UPDATE setup SET shopserver = ?, shopnavn = ?, shoppass = ?, shopdb = ?, "
                                 "nywebshop = ?, fra_postnr = '4000', til_postnr = '4999'"),
                  {QStringLiteral("%1:%2").arg(c.host).arg(c.port), c.user, c.password, shopDb_.name(),
                   postCodeRange ? QStringLiteral("1") : QStringLiteral("0")});
    }

    TestDatabase shopDb_;
};

} // namespace vardolin::test
