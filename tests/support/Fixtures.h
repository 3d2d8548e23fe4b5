#pragma once

#include "shell/Database.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <initializer_list>
#include <utility>

// Small builders of master data and orders for tests. Every value is bound;
// each returns the new row's key. Fields left at their defaults get what the
// program itself writes for a plain row.
//
//   using namespace vardolin::test;
//   addItemGroup(db, "10", "Porcelæn");
//   addItem(db, {.vnr = "10-100", .name = "Tallerken", .stock = 50,
//                .prices = {"3,50", "3,00", "2,75", "3,25", "2,50"}});
//   addOrderHead(db, {.ordrenr = "1001", .custnr = "20456789",
//                     .delivery = QDateTime(...), .returned = QDateTime(...)});
//   addOrderLine(db, {.ordrenr = "1001", .vnr = "10-100", .antal = "40"});

namespace vardolin::test {

// Inserts one row into `table`, the values bound as given; the new row's id.
qint64 insertRow(Database& db, const QString& table, std::initializer_list<std::pair<QString, QVariant>> values);

qint64 addItemGroup(Database& db, const QString& nr, const QString& name, int plasnr = 0);

struct ItemFixture {
    QString vnr;
    QString name;
    int stock = 0;
    // Price lists 1 to 5, as texts with a decimal comma; a blank price1 makes
    // the item unorderable.
    std::array<QString, 5> prices{QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"),
                                  QStringLiteral("0,00"), QStringLiteral("0,00")};
    // 0 rental, 1 sale, 2 service, 3 fee.
    int type = 0;
    // The group number; empty: the item number's part before "-" (or its
    // leading digits).
    QString group;
    QString moms = QStringLiteral("25");
    QString refnr1;
    QString norabat = QStringLiteral("0");
    int plasnr = 0;
};
qint64 addItem(Database& db, const ItemFixture& item);

struct CustomerFixture {
    QString custnr;
    QString name;
    QString address;
    QString postnr;
    QString town;
    QString phone;
    QString email;
    QString type = QStringLiteral("Privatkunde");
    QString cvr;
    QString ean;
    QString priceList = QStringLiteral("1");
    QString payment = QStringLiteral("0");
    QString discount = QStringLiteral("0");
    int orderCounter = 0;
};
qint64 addCustomer(Database& db, const CustomerFixture& customer);

qint64 addContact(Database& db, const QString& custnr, const QString& name,
                  const QString& email = {}, const QString& phone = {});

qint64 addPostCode(Database& db, const QString& postnr, const QString& town, double price);

struct OrderHeadFixture {
    QString ordrenr;
    QString custnr;
    QString name;
    // 0 order, 1 confirmation printed, 2 quote, 3 invoiced, 4 confirmation
    // e-mailed, 5 quote e-mailed, 6 credit note entered, 8 credit note numbered.
    QString status = QStringLiteral("0");
    QDateTime delivery;
    QDateTime returned;
    // Empty: the delivery and return dates.
    QDateTime useFrom;
    QDateTime useTill;
    QDateTime made; // empty: now
    QString priceList = QStringLiteral("1");
    QString delivers = QStringLiteral("1"); // levering: "1" the business delivers
    int unr = 1;
    QString faknr;
    QDate fakdate;
    QString kreditnr;
    double total = 0;
    QString weborder = QStringLiteral("0");
};
qint64 addOrderHead(Database& db, const OrderHeadFixture& head);

struct OrderLineFixture {
    QString ordrenr;
    int linienr = 1;
    QString vnr;
    QString name;
    QString antal = QStringLiteral("1");
    QString price1 = QStringLiteral("0,00");
    // Line type: 0 rental, 1 sale, ... 9 driving line, 10 group heading, 19 package member.
    QString varetype = QStringLiteral("0");
    QString group; // empty: from the item number, as for items
    QString custnr;
    QString moms = QStringLiteral("25");
    QString rt = QStringLiteral("0");
    QString kuvert = QStringLiteral("0");
    QString refnr1;
    QString norabat = QStringLiteral("0");
    // The order's dates on the line (left NULL when invalid).
    QDate delivery;
    QDate returned;
};
qint64 addOrderLine(Database& db, const OrderLineFixture& line);

// A forecast row of an item number: every day a1 ... a365 holds `everyDay`,
// then the listed days (day, value) their own values.
qint64 addForecastRow(Database& db, const QString& vnr, double everyDay,
                      std::initializer_list<std::pair<int, double>> days = {});

// A package of an item group (pakkegruppe) and its members (pakkevare).
struct PackageFixture {
    QString nr;
    QString name;
    QString group; // vgruppe
    std::array<QString, 5> prices{QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"),
                                  QStringLiteral("0,00"), QStringLiteral("0,00")};
    QString erstat;
    QString moms = QStringLiteral("25");
};
qint64 addPackage(Database& db, const PackageFixture& package);
// `antal`: how many of the item one package holds.
qint64 addPackageMember(Database& db, const QString& package, const QString& vnr, const QString& antal,
                        const QString& name = {});

// A work line of the document on screen (gemvare).
struct WorkLineFixture {
    QString pcnr;
    int linienr = 1;
    QString vnr;
    QString name;
    QString antal = QStringLiteral("1");
    QString chang = QStringLiteral("0");
    QString varetype = QStringLiteral("0");
    QString price1 = QStringLiteral("0,00");
};
qint64 addWorkLine(Database& db, const WorkLineFixture& line);

} // namespace vardolin::test
