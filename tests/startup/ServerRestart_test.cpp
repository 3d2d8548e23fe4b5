// Two programs on one workstation id across a real restart of the database
// server (a server of the test's own, stopped and started again), with an
// item renumbered, an item deleted and a web order taken in between: the
// running program keeps its id and its unsaved order, nothing saved is lost,
// and the forecast equals a rebuild.

#include "masterdata/ItemEditor.h"
#include "masterdata/Items.h"
#include "orders/OrderEditor.h"
#include "orders/OrderSave.h"
#include "orders/OrderSaveSupport.h"
#include "orders/OrderScreenOnConnection.h"
#include "orders/OrderTestSupport.h"
#include "shell/WorkstationClaim.h"
#include "support/PrivateServer.h"
#include "support/TestDatabase.h"
#include "webshop/WebOrderImport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlQuery>

#include <chrono>
#include <memory>
#include <thread>

using namespace vardolin;
using namespace vardolin::test;

namespace {

const QDateTime base(QDate(2024, 3, 1), QTime(0, 0));
const QString workstation = QStringLiteral("0A0B0C0D192.168.1.30");
const QString customer = QStringLiteral("20456789");

// One running program: its claim of the workstation id, its connection,
// order screen, save and web-order take-in.
struct Program : OrderScreenOnConnection {
    Program(const TestDatabase& main, TestDatabase& shop, const LanguageTexts& texts, LeaseTiming timing,
            const QString& initials)
        : OrderScreenOnConnection(main.connect(), texts, initials)
        , claim(main.config(), timing)
    {
        state.workstationId = claim.claim(workstation);
        editor.setToday([] { return QDate(2024, 3, 14); });
        save.setWebShop([&shop] { return &shop.db(); });
    }

    // Saves the new order on screen for the customer, delivered on day 10
    // and returned on day 13; its number, empty when the save refused.
    QString saveOrder()
    {
        OrderHead& head = entry.head;
        head.customer.number = customer;
        head.customer.delivers = false;
        head.useDate = QStringLiteral("12-03-2024");
        head.occasion = QStringLiteral("Bryllup");
        entry.card.number = customer;
        entry.card.name = QStringLiteral("Hansen");
        entry.dates.delivery = base.date().addDays(10);
        entry.dates.returnDate = base.date().addDays(13);
        state.documentNumberOnScreen.clear();
        return save.save() == OrderSaveOutcome::Saved ? state.documentNumberOnScreen : QString();
    }

    WorkstationClaim claim;
    WebOrderImport import{*db, editor, prompter};
};

class ServerRestart : public ::testing::Test {
protected:
    ServerRestart()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        Database& db = main.db();
        addItemGroup(db, QStringLiteral("10"), QStringLiteral("Porcelæn"));
        addItemGroup(db, QStringLiteral("95"), QStringLiteral("Gebyrer"));
        for (const char* number : {"10-100", "10-200", "10-300", "10-400"})
            addItem(db, {.vnr = QString::fromLatin1(number), .name = QString::fromLatin1(number), .stock = 50,
                         .prices = {QStringLiteral("10,00")}, .group = QStringLiteral("10")});
        addItem(db, {.vnr = QStringLiteral("95-1"), .name = QStringLiteral("Ekspeditionsgebyr"),
                     .prices = {QStringLiteral("95,00")}, .type = 3, .group = QStringLiteral("95"),
                     .norabat = QStringLiteral("1")});
        addPostCode(db, QStringLiteral("4000"), QStringLiteral("Roskilde"), 350);
        addCustomer(db, {.custnr = customer, .name = QStringLiteral("Hansen")});
        addCustomer(db, {.custnr = QStringLiteral("11111111"), .name = QStringLiteral("Første Kunde")});
        // An order saved before, holding the item that is renumbered.
        addOrderHead(db, {.ordrenr = QStringLiteral("900"), .custnr = QStringLiteral("11111111"),
                          .delivery = base.addDays(8), .returned = base.addDays(12)});
        addOrderLine(db, {.ordrenr = QStringLiteral("900"), .vnr = QStringLiteral("10-200"),
                          .antal = QStringLiteral("7"), .price1 = QStringLiteral("10,00"),
                          .delivery = base.date().addDays(8), .returned = base.date().addDays(12)});
        rebuildForecastTable(db, base);

        // A web order waiting in the shop.
        const DbConfig& c = shop.config();
        db.exec(QStringLiteral("UPDATE setup SET shopserver = ?, shopnavn = ?, shoppass = ?, shopdb = ?, "
                               "nywebshop = '0', fra_postnr = '4000', til_postnr = '4999'"),
                {QStringLiteral("%1:%2").arg(c.host).arg(c.port), c.user, c.password, shop.name()});
        shop.db().exec(QStringLiteral("INSERT INTO ordre (ordrenr, tlf, navn, postnr, city, adresse, levering, "
                                      "brugsdato, samletpris, godkendt, overfort, slettet) VALUES (600, "
                                      "'30303030', 'Sofie Østergaard', '4000', 'Roskilde', 'Havnegade 3', 'j', "
                                      "'2024-03-20', 0, 'j', 'n', 'n')"));
        shop.db().exec(QStringLiteral("INSERT INTO bestilt (ordrenr, linienr, varenr, varenavn, stk, varepris, "
                                      "gruppe, varetype, kundeid, tilbud) VALUES (600, 1, '10-100', '10-100', 6, "
                                      "10, '10', 0, '4711', '')"));
    }

    QStringList rows(const QString& select)
    {
        QSqlQuery query = main.db().exec(select);
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    }
    // Saved lines by their key, order and quantity (a renumber changes
    // their item number).
    QStringList savedLines() { return rows(QStringLiteral("SELECT CONCAT_WS('|', ID, ordrenr, antal) FROM ordre")); }
    QStringList customers() { return rows(QStringLiteral("SELECT CONCAT_WS('|', id, custnr, navn) FROM cust")); }
    QString quantities(const QString& orderNumber)
    {
        return main.db()
            .scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(vnr, '=', antal) ORDER BY vnr) FROM ordre "
                                   "WHERE ordrenr = ? AND varetype = '0'"),
                    {orderNumber})
            .toString();
    }
    // A workstation id's work lines: key, item number and quantity.
    QStringList workLines(const QString& id)
    {
        QStringList lines;
        QSqlQuery query = main.db().exec(
            QStringLiteral("SELECT CONCAT_WS('|', ID, vnr, antal) FROM gemvare WHERE pcnr = ? ORDER BY ID"), {id});
        while (query.next())
            lines << query.value(0).toString();
        return lines;
    }
    qint64 itemId(const QString& number)
    {
        return main.db().scalar(QStringLiteral("SELECT ID FROM vare WHERE vnr = ?"), {number}).toLongLong();
    }

    // Program A has an unsaved order when the server restarts, down at
    // least until `downUntil` after A took its id (a lease's time, when
    // `runsOut`); program B starts after it on the same workstation id, and
    // the item and web-order work happens between the two.
    void runScenario(LeaseTiming timing, std::chrono::milliseconds downUntil, bool runsOut)
    {
        QElapsedTimer sinceClaim;
        sinceClaim.start();
        Program a(main, shop, texts, timing, QStringLiteral("AA"));
        ASSERT_EQ(a.state.workstationId, workstation);
        a.startOrder({{.vnr = QStringLiteral("10-100"), .antal = QStringLiteral("4"), .gruppe = QStringLiteral("10"),
                       .linienr = 1},
                      {.vnr = QStringLiteral("10-400"), .antal = QStringLiteral("2"), .gruppe = QStringLiteral("10"),
                       .linienr = 2}});
        const QStringList linesBefore = savedLines();
        const QStringList customersBefore = customers();
        // The two lines and the fee line the new order starts with.
        const QStringList workLinesBefore = workLines(workstation);
        ASSERT_EQ(workLinesBefore.size(), 3) << workLinesBefore.join(QLatin1Char(' ')).toStdString();

        server.stop();
        std::this_thread::sleep_for(downUntil - std::chrono::milliseconds(sinceClaim.elapsed()));
        server.start();
        const QString leaseRow = QStringLiteral("SELECT udloeber < NOW(6) FROM programlaas WHERE navn = ?");
        const QString leaseName = QStringLiteral("arbejdsplads ") + workstation;
        if (runsOut) {
            ASSERT_EQ(main.db().scalar(leaseRow, {leaseName}).toInt(), 1) << "the first program renewed too soon";
        }

        // A program started now takes an id of its own: its "Ny Ordre"
        // leaves the first program's lines alone.
        Program b(main, shop, texts, timing, QStringLiteral("BB"));
        EXPECT_EQ(b.state.workstationId, workstation + QStringLiteral("-2"));
        b.editor.startNewDocument(NewDocumentKind::Order);
        EXPECT_EQ(workLines(workstation), workLinesBefore);

        // Between the two programs: an item with a saved line renumbered,
        // one without open orders deleted, a web order taken in and saved.
        ItemEditorValues renumbered = *loadItemForEditor(*b.db, itemId(QStringLiteral("10-200")));
        renumbered.itemNumber = QStringLiteral("10-201");
        ASSERT_TRUE(saveItem(*b.db, renumbered).renumbered);
        ASSERT_TRUE(openDocumentsNamingItem(*b.db, QStringLiteral("10-300")).isEmpty());
        deleteItem(*b.db, itemId(QStringLiteral("10-300")), nullptr);
        ASSERT_TRUE(b.import.import(shop.db(), 600, false));
        b.entry.head.occasion = QStringLiteral("Webordre");
        ASSERT_EQ(b.save.save(), OrderSaveOutcome::Saved) << b.prompter.shown().size();
        const QString webOrder = b.state.documentNumberOnScreen;
        EXPECT_EQ(quantities(webOrder), QStringLiteral("10-100=6"));
        EXPECT_EQ(shop.db().scalar(QStringLiteral("SELECT overfort FROM ordre WHERE ordrenr = 600")).toString(),
                  QStringLiteral("j"));

        // The first program renews its row and still holds its id.
        if (runsOut) {
            for (int tries = 0; tries < 100 && main.db().scalar(leaseRow, {leaseName}).toInt() == 1; ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_EQ(main.db().scalar(leaseRow, {leaseName}).toInt(), 0);
        }
        EXPECT_TRUE(a.claim.held());
        // It saves its order whole.
        a.prompter.clear();
        const QString number = a.saveOrder();
        ASSERT_FALSE(number.isEmpty()) << (a.prompter.shown().isEmpty()
                                               ? std::string()
                                               : a.prompter.shown().front().text.toStdString());
        EXPECT_EQ(quantities(number), QStringLiteral("10-100=4,10-400=2"));

        const QStringList lines = savedLines();
        for (const QString& line : linesBefore)
            EXPECT_TRUE(lines.contains(line)) << "line lost: " << line.toStdString();
        EXPECT_EQ(quantities(QStringLiteral("900")), QStringLiteral("10-201=7"));
        const QStringList customersAfter = customers();
        for (const QString& c : customersBefore)
            EXPECT_TRUE(customersAfter.contains(c)) << "customer lost: " << c.toStdString();
        EXPECT_EQ(forecastDifferences(forecastRows(main.db()), rebuiltRows(main.db())), QStringList());
    }

    PrivateServer server;
    TestDatabase main{server.config(), TestDatabase::Schema::Main};
    TestDatabase shop{server.config(), TestDatabase::Schema::WebShop};
    LanguageTexts texts;
};

TEST_F(ServerRestart, ARunningProgramKeepsItsIdAndUnsavedOrderAcrossARestart)
{
    runScenario(LeaseTiming{}, std::chrono::milliseconds(0), false);
}

// Down longer than a lease lasts: the first program's row has run out when
// the server comes back, and is still not given to the program started
// then. The leases here last 2 s, and the first program renews its row only
// 8 s after it took it, after the second program's start.
TEST_F(ServerRestart, ARunningProgramKeepsItsIdAcrossARestartLongerThanALease)
{
    runScenario(LeaseTiming{2, 8}, std::chrono::milliseconds(3000), true);
}

} // namespace
