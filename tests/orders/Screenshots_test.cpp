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
#include "shell/MainWindow.h"
#include "support/ScreenshotFolder.h"

#include <QApplication>
#include <QDir>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class Screenshots : public DatabaseTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(pictures.folder()));
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        state.workstationId = QStringLiteral("1A2B3C4D192.168.1.20");
        state.startUpDone = true;
    }

    // Shows the widget for its picture and hides it again.
    void shoot(QWidget* widget, const QString& name) { pictures.shootShown(widget, name); }

    ScreenshotFolder pictures;
    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
};

TEST_F(Screenshots, OrderScreenAndItsDialogs)
{
    insertRow(db(), QStringLiteral("vare"), {{"vnr", "80-1"}, {"vnavn", "Ekspeditionsgebyr"}, {"varetype", 3},
                                             {"price1", "75,00"}});
    insertRow(db(), QStringLiteral("vare"), {{"vnr", "80-2"}, {"vnavn", "Miljøgebyr"}, {"varetype", 3},
                                             {"price1", "25,00"}});
    for (const auto& [nr, name] : {std::pair{"10", "Stole"}, std::pair{"20", "Borde"}, std::pair{"30", "Glas"},
                                   std::pair{"40", "Porcelæn"}, std::pair{"50", "Telte"}})
        insertRow(db(), QStringLiteral("gruppe"), {{"nr", nr}, {"navn", QString::fromUtf8(name)}});
    insertRow(db(), QStringLiteral("postnr"), {{"postnr", "5000"}, {"Byen", "Odense C"}, {"pris", 350.0}});
    const qint64 contact = insertRow(db(), QStringLiteral("att"), {{"custnr", "66554433"}, {"navn", "Jens Hansen"},
                                                                   {"email", "jens@hansen.dk"}, {"tlf", "40506070"}});
    insertRow(db(), QStringLiteral("cust"),
              {{"custnr", "66554433"}, {"navn", "Hansen Fest ApS"}, {"adresse", "Vestergade 12"}, {"postnr", "5000"},
               {"postby", "Odense C"}, {"ktype", "Erhvervskunde"}, {"kat", "A"}, {"rt", "-5%"}, {"Price1", "2"},
               {"betaling", "5"}, {"attnr", QString::number(contact)}, {"info", "Ring 30 min. før levering"}});
    insertRow(db(), QStringLiteral("cust"), {{"custnr", "66554433"}, {"navn", "Hansen Privat"}, {"adresse", "Bygade 3"},
                                             {"postnr", "5000"}, {"postby", "Odense C"}});

    MainWindow window(state, prompter);
    OrderEditorModule module(db(), state, prompter, texts, window, window.commands());
    window.resize(1200, 760);
    window.show();
    window.runCommand(Command::NewOrder);
    OrderEditor& editor = module.editor();
    OrderEntry& entry = module.entry();
    entry.head.customer.number = QStringLiteral("66554433");
    editor.customerNumberLeft();
    editor.useDateEntered();
    entry.head.useDate = QStringLiteral("15-8-2030");
    editor.useDateEdited();
    editor.useDateLeft();
    entry.head.occasion = QStringLiteral("Sølvbryllup");
    entry.head.covers = QStringLiteral("40");
    module.screen()->refresh();
    shoot(&window, QStringLiteral("order-screen"));

    OrderScreen* screen = module.screen();
    screen->customerCard()->refresh();
    shoot(screen->customerCard(), QStringLiteral("customer-card"));
    entry.card.customerType = privateCustomer;
    screen->customerCard()->refresh();
    shoot(screen->customerCard(), QStringLiteral("customer-card-private"));

    entry.deliveryAddress.caption = QStringLiteral("Opret ny lev adresse");
    entry.deliveryAddress.name = QStringLiteral("Odense Festsal");
    entry.deliveryAddress.address = QStringLiteral("Havnegade 4");
    entry.deliveryAddress.postCode = QStringLiteral("5000");
    entry.deliveryAddress.town = QStringLiteral("Odense C");
    screen->deliveryAddressDialog()->refresh();
    shoot(screen->deliveryAddressDialog(), QStringLiteral("delivery-address"));

    entry.packingSlipNote = QStringLiteral("Bagindgang – nøgle hos viceværten");
    screen->packingSlipNoteDialog()->refresh();
    shoot(screen->packingSlipNoteDialog(), QStringLiteral("packing-slip-note"));

    screen->datesDialog()->refresh();
    shoot(screen->datesDialog(), QStringLiteral("dates"));

    CustomerPickDialog* pick = screen->customerCard()->pickDialog();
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
    ContactDialog check(db(), prompter, &texts, ContactEditor::Variant::CustomerCheck, checkFields);
    check.refresh();
    shoot(&check, QStringLiteral("contact-customer-check"));
}

} // namespace
