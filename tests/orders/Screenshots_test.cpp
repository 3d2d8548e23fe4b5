// Renders the order screen and its dialogs to PNG files for review without a
// display. scripts/screens runs these with VARDOLIN_SCREENSHOT_DIR set; in the
// ordinary test run they render into a temporary folder and check that every
// picture was drawn.

#include "OrderTestSupport.h"

#include "masterdata/ContactDialog.h"
#include "masterdata/CustomerCardDialog.h"
#include "masterdata/CustomerChoiceDialog.h"
#include "masterdata/CustomerPickDialog.h"
#include "orders/DeliveryAddressDialog.h"
#include "orders/OrderDatesDialog.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderScreen.h"
#include "orders/PackingSlipNoteDialog.h"
#include "shell/LocalSettings.h"
#include "shell/MainWindow.h"
#include "support/ScreenshotFolder.h"

#include <QApplication>
#include <QDir>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class Screenshots : public DatabaseTest {
protected:
    // ASSERT in SetUp stops the test before any picture when the folder can't be made.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(pictures.folder()));
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        // A fixed workstation id, so pictures look the same on every run.
        state.workstationId = QStringLiteral("1A2B3C4D192.168.1.20");
        // Marks start-up as finished, so the window opens straight to its screens.
        state.startUpDone = true;
    }

    // Shows the widget for its picture and hides it again.
    void shoot(QWidget* widget, const QString& name) { pictures.shootShown(widget, name); }

    // Holds the folder and draws each shown widget into a PNG there.
    ScreenshotFolder pictures;
    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
};

TEST_F(Screenshots, OrderScreenAndItsDialogs)
{
    // Prices are stored as Danish-formatted text with a decimal comma.
    insertRow(db(), QStringLiteral("vare"), {{"vnr", "80-1"}, {"vnavn", "Ekspeditionsgebyr"}, {"varetype", 3},
                                             {"price1", "75,00"}});
    insertRow(db(), QStringLiteral("vare"), {{"vnr", "80-2"}, {"vnavn", "Miljøgebyr"}, {"varetype", 3},
                                             {"price1", "25,00"}});
    // fromUtf8 is needed because names such as "Porcelæn" hold non-ASCII letters in narrow
    // literals.
    for (const auto& [nr, name] : {std::pair{"10", "Stole"}, std::pair{"20", "Borde"}, std::pair{"30", "Glas"},
                                   std::pair{"40", "Porcelæn"}, std::pair{"50", "Telte"}})
        insertRow(db(), QStringLiteral("gruppe"), {{"nr", nr}, {"navn", QString::fromUtf8(name)}});
    insertRow(db(), QStringLiteral("postnr"), {{"postnr", "5000"}, {"Byen", "Odense C"}, {"pris", 350.0}});
    // The contact is inserted first, because the customer row refers to its generated id in attnr.
    const qint64 contact = insertRow(db(), QStringLiteral("att"), {{"custnr", "66554433"}, {"navn", "Jens Hansen"},
                                                                   {"email", "jens@hansen.dk"}, {"tlf", "40506070"}});
    insertRow(db(), QStringLiteral("cust"),
              {{"custnr", "66554433"}, {"navn", "Hansen Fest ApS"}, {"adresse", "Vestergade 12"}, {"postnr", "5000"},
               {"postby", "Odense C"}, {"ktype", "Erhvervskunde"}, {"kat", "A"}, {"rt", "-5%"}, {"Price1", "2"},
               {"betaling", "5"}, {"attnr", QString::number(contact)}, {"info", "Ring 30 min. før levering"}});
    // A second customer with the same card number gives the search and choice dialogs two
    // candidates instead of one.
    insertRow(db(), QStringLiteral("cust"), {{"custnr", "66554433"}, {"navn", "Hansen Privat"}, {"adresse", "Bygade 3"},
                                             {"postnr", "5000"}, {"postby", "Odense C"}});

    // Built before the module, which takes the window and its commands.
    MainWindow window(state, prompter);
    OrderEditorModule module(db(), state, prompter, texts, window, window.commands());
    // A fixed size keeps the order-screen picture the same between runs.
    window.resize(1200, 760);
    window.show();
    window.runCommand(Command::NewOrder);
    OrderEditor& editor = module.editor();
    OrderEntry& entry = module.entry();
    // The entry fields are set directly, and then the editor's handlers are called in the order a
    // user would trigger them: leaving the customer field, then entering, editing and leaving the
    // use-date field.
    entry.head.customer.number = QStringLiteral("66554433");
    editor.customerNumberLeft();
    editor.useDateEntered();
    entry.head.useDate = QStringLiteral("15-8-2030");
    editor.useDateEdited();
    editor.useDateLeft();
    entry.head.occasion = QStringLiteral("Sølvbryllup");
    entry.head.covers = QStringLiteral("40");
    // Changes made straight to the entry only reach the widgets after a refresh.
    module.screen()->refresh();
    shoot(&window, QStringLiteral("order-screen"));

    OrderScreen* screen = module.screen();
    screen->customerCard()->refresh();
    shoot(screen->customerCard(), QStringLiteral("customer-card"));
    // Switching the card to a private customer gives the card's second layout its own picture.
    entry.card.customerType = privateCustomer;
    screen->customerCard()->refresh();
    shoot(screen->customerCard(), QStringLiteral("customer-card-private"));

    entry.deliveryAddress.caption = QStringLiteral("Opret ny lev adresse");
    entry.deliveryAddress.name = QStringLiteral("Odense Festsal");
    entry.deliveryAddress.address = QStringLiteral("Havnegade 4");
    entry.deliveryAddress.postCode = QStringLiteral("5000");
    entry.deliveryAddress.town = QStringLiteral("Odense C");
    // Each dialog is refreshed from the entry before it is shot, as the order screen does.
    screen->deliveryAddressDialog()->refresh();
    shoot(screen->deliveryAddressDialog(), QStringLiteral("delivery-address"));

    entry.packingSlipNote = QStringLiteral("Bagindgang – nøgle hos viceværten");
    screen->packingSlipNoteDialog()->refresh();
    shoot(screen->packingSlipNoteDialog(), QStringLiteral("packing-slip-note"));

    screen->datesDialog()->refresh();
    shoot(screen->datesDialog(), QStringLiteral("dates"));

    CustomerPickDialog* pick = screen->customerCard()->pickDialog();
    // The candidates must be set and an empty search run before the list has rows to draw.
    pick->list().setCandidates(editor.cardService().customersWithCardNumber());
    pick->list().search(QString());
    pick->refresh();
    shoot(pick, QStringLiteral("customer-search"));

    screen->customerCard()->choiceDialog()->setRows(editor.cardService().customersWithCardNumber());
    shoot(screen->customerCard()->choiceDialog(), QStringLiteral("customer-choice"));
    screen->customerCard()->contactDialog()->refresh();
    shoot(screen->customerCard()->contactDialog(), QStringLiteral("contact"));

    ContactFields checkFields{{QStringLiteral("Jens Hansen")}, QStringLiteral("Jens Hansen"),
                              QStringLiteral("jens@hansen.dk"), QStringLiteral("40506070")};
    // A stand-alone dialog in its customer-check variant, filled with the same contact, so this
    // variant gets its own picture.
    ContactDialog check(db(), prompter, &texts, ContactEditor::Variant::CustomerCheck, checkFields);
    check.refresh();
    shoot(&check, QStringLiteral("contact-customer-check"));
}

// The order screen as a user opens it all day, in the window's default
// size (section PLAS): a saved order, with its history line "Oprettet af",
// and an invoiced one. ScreenshotFolder checks each in the default window
// and on the smaller and larger screens, its "Gem" in sight.
TEST_F(Screenshots, OpenedOrderAndInvoiceInTheDefaultWindow)
{
    for (const auto& [nr, name] : {std::pair{"10", "Porcelæn"}, std::pair{"50", "Telte"}})
        insertRow(db(), QStringLiteral("gruppe"), {{"nr", nr}, {"navn", QString::fromUtf8(name)}});
    insertRow(db(), QStringLiteral("cust"),
              {{"custnr", "66554433"}, {"navn", "Hansen Fest ApS"}, {"adresse", "Vestergade 12"}, {"postnr", "5000"},
               {"postby", "Odense C"}, {"info", "Ring 30 min. før levering"}});
    // Delivery is placed 20 days after the real current date, so the opened orders stay in the
    // future whenever the test runs.
    const QDateTime delivery(QDate::currentDate().addDays(20), QTime(8, 0));
    struct Shot {
        const char* ordrenr;
        const char* status;
        const char* faknr;
        const char* name;
    };
    // One order with status "1" and no invoice number, and one with status "3" and invoice 5001,
    // each with the picture name it is saved under.
    const Shot shots[] = {{"1001", "1", "", "order-screen-opened"}, {"1002", "3", "5001", "order-screen-invoice"}};
    for (const Shot& shot : shots) {
        // Returned three days after delivery and invoiced one day after the return.
        const qint64 id = addOrderHead(db(), {.ordrenr = QString::fromLatin1(shot.ordrenr), .custnr = "66554433",
                                              .name = "Hansen Fest ApS", .status = QString::fromLatin1(shot.status),
                                              .delivery = delivery, .returned = delivery.addDays(3),
                                              .faknr = QString::fromLatin1(shot.faknr),
                                              .fakdate = delivery.date().addDays(4)});
        // Employee names, occasion and web-order text are filled so the history line and text
        // fields in the picture have content.
        db().exec(QStringLiteral("UPDATE mainordre SET medarb = 'Karen Jensen', handellast = 'Søren Holm', "
                                 "fakaf = 'Karen Jensen', anledning = 'Sølvbryllup', webordertekst = ? WHERE ID = ?"),
                  {QStringLiteral("Teltet rejses på plænen bag huset; nøglen hentes hos naboen."), id});
        int line = 0;
        // Quantities and prices are Danish-formatted text; "2.400,00" uses a thousands dot.
        addOrderLine(db(), {.ordrenr = QString::fromLatin1(shot.ordrenr), .linienr = ++line, .vnr = "10-100",
                            .name = "Tallerken flad", .antal = "80", .price1 = "3,50", .delivery = delivery.date(),
                            .returned = delivery.date().addDays(3)});
        addOrderLine(db(), {.ordrenr = QString::fromLatin1(shot.ordrenr), .linienr = ++line, .vnr = "50-10",
                            .name = "Telt 6x12 m hvid", .antal = "1", .price1 = "2.400,00",
                            .delivery = delivery.date(), .returned = delivery.date().addDays(3)});
    }

    MainWindow window(state, prompter);
    OrderEditorModule module(db(), state, prompter, texts, window, window.commands());
    window.show();
    // A default WindowPlacement holds the default window size; the window is shown without resize,
    // so it must already have that size.
    const WindowPlacement standard;
    ASSERT_EQ(window.size(), QSize(standard.width, standard.height));
    for (const Shot& shot : shots) {
        // Failures inside the loop are labelled with the picture's name.
        SCOPED_TRACE(shot.name);
        const qint64 id = db().scalar(QStringLiteral("SELECT ID FROM mainordre WHERE ordrenr = ?"),
                                      {QString::fromLatin1(shot.ordrenr)})
                              .toLongLong();
        // Opens each order the way the order list would, by its database ID.
        ASSERT_TRUE(module.editor().openSavedDocument(id));
        window.showScreen(Screen::OrderEditor);
        // Refreshed after the switch, so the picture shows the freshly opened order.
        module.screen()->refresh();
        shoot(&window, QString::fromLatin1(shot.name));
    }
}

} // namespace
