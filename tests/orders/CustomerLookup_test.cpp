/*
 * Tests how the order editor fills an order head from a customer number, either when the number
 * field is left, when the customer button is clicked or when the delivery toggle is clicked. Each
 * test starts from a new order for customer 66554433, a table of post codes, two contacts under
 * that number and one under another, and a customer row whose attnr points at Jens. The tests call
 * editor methods and then check entry.head.customer, entry.card and entry.contact. The dialog and
 * prompt stubs count how often the customer card opened and which questions were asked, and the
 * onCustomerCard callbacks act as the user inside the card.
 */
#include "OrderTestSupport.h"

#include "masterdata/ContactEditor.h"
#include "masterdata/Customers.h"

#include <QSqlQuery>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class CustomerLookup : public OrderEditorTest {
protected:
    // Seeds a new-order state. The customer number and payment term 1 are only set on the entry,
    // so nothing is looked up until a test calls the editor.
    CustomerLookup()
    {
        state.orderEditMode = OrderEditMode::NewOrder;
        insertRow(db(), QStringLiteral("postnr"), {{"postnr", "5000"}, {"Byen", "Odense C"}, {"pris", 350.0}});
        // 50001 begins with 5000, so a look-up matching by prefix could pick Forkert at 999. The
        // tests expect 350, the price of the exact row.
        insertRow(db(), QStringLiteral("postnr"), {{"postnr", "50001"}, {"Byen", "Forkert"}, {"pris", 999.0}});
        insertRow(db(), QStringLiteral("postnr"), {{"postnr", "7100"}, {"Byen", "Vejle"}, {"pris", 412.5}});
        // Jens's row id goes into the customer's attnr below, and the tests expect that to make
        // Jens the default contact. Karen shares the number, so she appears only in the name
        // lists.
        jensId = insertRow(db(), QStringLiteral("att"), {{"custnr", "66554433"}, {"navn", "Jens"},
                                                         {"email", "jens@x.dk"}, {"tlf", "11"}});
        insertRow(db(), QStringLiteral("att"), {{"custnr", "66554433"}, {"navn", "Karen"}, {"email", "k@x.dk"}, {"tlf", "22"}});
        // This contact is under another number, and the tests never expect it in any contact list.
        insertRow(db(), QStringLiteral("att"), {{"custnr", "99"}, {"navn", "Fremmed"}});
        // In the look-up tests, rt becomes the order's discount, Price1 its price list, betaling
        // its payment term and info the head's customerInfo. Post code 5000 prices the driving
        // charge.
        customerId = insertRow(db(), QStringLiteral("cust"),
                               {{"custnr", "66554433"}, {"navn", "Hansen Fest"}, {"adresse", "Vej 1"}, {"postnr", "5000"},
                                {"postby", "Odense C"}, {"tlf", "66554433"}, {"fax", "12"}, {"mobil", "13"},
                                {"email", "h@x.dk"}, {"fakmail", "f@x.dk"}, {"ean", "5790000000005"}, {"co", "c/o A"},
                                {"cvr", "DK123"}, {"ktype", "Erhvervskunde"}, {"kat", "B"}, {"rt", "-10%"},
                                {"Price1", "3"}, {"betaling", "5"}, {"attnr", QString::number(jensId)},
                                {"info", "Ring før levering"}});
        entry.head.customer.number = QStringLiteral("66554433");
        // Term 1 is the baseline the tests compare against. It should survive when the order
        // already has a contact or when the stored term cannot be read.
        entry.head.customer.paymentTerm = 1;
    }
    // Row id of the Jens contact, set in the constructor and written into cust.attnr.
    qint64 jensId = 0;
    // Row id of the seeded customer, compared with rowId as text and with card.loadedId as a
    // number.
    qint64 customerId = 0;
};

TEST_F(CustomerLookup, AnOrderWithoutContactTakesTheCustomersTermsAndContact)
{
    // Blank-only customerInfo counts as empty here, so the stored info text is expected to replace
    // it.
    entry.head.customerInfo = QStringLiteral("  ");
    editor.customerNumberLeft();

    const OrderCustomer& c = entry.head.customer;
    EXPECT_EQ(c.rowId, QString::number(customerId));
    EXPECT_EQ(c.discount, "-10%");
    EXPECT_EQ(c.priceList, "3");
    EXPECT_EQ(c.paymentTerm, 5);
    EXPECT_EQ(c.contact, "Jens");
    // 350.0 from post code 5000 is shown as 350 with no decimals, while 412.5 in other tests shows
    // as 412,5.
    EXPECT_EQ(c.drivingCharge, "350");
    EXPECT_EQ(c.name, "Hansen Fest");
    EXPECT_EQ(entry.head.customerInfo, "Ring før levering");
    EXPECT_EQ(entry.card.caption, "Kunde data");
    EXPECT_EQ(entry.card.name, "Hansen Fest");
    EXPECT_EQ(entry.card.fax, "12");
    EXPECT_EQ(entry.card.cvr, "DK123");
    EXPECT_EQ(entry.card.customerType, "Erhvervskunde");
    EXPECT_EQ(entry.card.category, "B");
    EXPECT_EQ(entry.card.contact, "Jens");
    // Fremmed is missing because the names come only from contacts under the same customer number.
    EXPECT_EQ(entry.card.contactNames, QStringList({"Jens", "Karen"}));
    EXPECT_EQ(entry.card.loadedId, customerId);
    EXPECT_EQ(entry.contact.names, QStringList({"Jens", "Karen"}));
    EXPECT_EQ(entry.contact.name, "Jens");
    EXPECT_EQ(entry.contact.email, "jens@x.dk");
    EXPECT_EQ(entry.contact.phone, "11");
    // Leaving the field records it as the last order field, and a known customer opens no card.
    EXPECT_EQ(state.lastOrderField, OrderField::CustomerNumber);
    EXPECT_EQ(dialogs.customerCardShown, 0);
    EXPECT_FALSE(entry.customerButtonPressed);
}

TEST_F(CustomerLookup, AnOrderWithAContactKeepsItsTermsAndOnlyGetsAnEmptyDrivingCharge)
{
    OrderCustomer& c = entry.head.customer;
    // A contact already on the order marks the head as filled in, so discount, price list and term
    // are kept. Only the empty driving charge is filled.
    c.contact = QStringLiteral("Karen");
    c.discount = QStringLiteral("5%");
    c.priceList = QStringLiteral("2");
    entry.card.customerType = privateCustomer;
    editor.customerNumberLeft();
    EXPECT_EQ(c.discount, "5%");
    EXPECT_EQ(c.priceList, "2");
    EXPECT_EQ(c.paymentTerm, 1);
    EXPECT_EQ(c.contact, "Karen");
    EXPECT_EQ(c.drivingCharge, "350");
    EXPECT_EQ(c.name, "Hansen Fest");

    // A charge that is already set is not overwritten by a second exit.
    c.drivingCharge = QStringLiteral("100");
    editor.customerNumberLeft();
    EXPECT_EQ(c.drivingCharge, "100");
}

TEST_F(CustomerLookup, AFilledDrivingChargeStays)
{
    // "0" counts as filled, not empty, so it stays, while the contact is still taken from the
    // customer.
    entry.head.customer.drivingCharge = QStringLiteral("0");
    editor.customerNumberLeft();
    EXPECT_EQ(entry.head.customer.drivingCharge, "0");
    EXPECT_EQ(entry.head.customer.contact, "Jens");
}

TEST_F(CustomerLookup, NothingIsLookedUpWhileAnOrderIsEdited)
{
    // In edit mode the exit does nothing: the fields stay empty and lastOrderField stays None.
    state.orderEditMode = OrderEditMode::EditOrder;
    entry.card.customerType = privateCustomer;
    editor.customerNumberLeft();
    EXPECT_EQ(entry.head.customer.discount, "");
    EXPECT_EQ(entry.head.customer.drivingCharge, "");
    EXPECT_EQ(entry.head.customer.name, "");
    EXPECT_EQ(state.lastOrderField, OrderField::None);
    EXPECT_EQ(dialogs.customerCardShown, 0);
}

TEST_F(CustomerLookup, AnOrderTheCustomerCollectsGetsNoDrivingCharge)
{
    // One click turns delivery off, so the customer collects.
    editor.deliveryToggleClicked(); // "Afhenter"
    ASSERT_FALSE(entry.head.customer.delivers);
    editor.customerNumberLeft();
    EXPECT_EQ(entry.head.customer.contact, "Jens"); // the rest of the look-up as usual
    EXPECT_EQ(entry.head.customer.drivingCharge, "");

    // Nor does a delivery address: nothing is asked.
    entry.deliveryAddress.postCode = QStringLiteral("5000");
    // While collecting, OK on an address with the known post code 5000 asks no driving-charge
    // question but still marks a separate address.
    editor.deliveryAddressOk();
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 0);
    EXPECT_EQ(entry.head.customer.drivingCharge, "");
    EXPECT_TRUE(entry.head.separateAddress);
}

TEST_F(CustomerLookup, APaymentTermThatIsNoNumberIsIgnored)
{
    // The unreadable term x1 is skipped, and the rest of the look-up still runs.
    db().exec(QStringLiteral("UPDATE cust SET betaling = 'x1' WHERE id = ?"), {customerId});
    editor.customerNumberLeft();
    EXPECT_EQ(entry.head.customer.paymentTerm, 1);
    EXPECT_EQ(entry.head.customer.contact, "Jens");
    EXPECT_EQ(entry.head.customer.drivingCharge, "350");
}

TEST_F(CustomerLookup, ANumberWithAnApostropheIsFound)
{
    // The apostrophe must not break the look-up. Post code 7100 prices the charge at 412.5, shown
    // with a decimal comma as 412,5.
    insertRow(db(), QStringLiteral("cust"), {{"custnr", "O'Neil"}, {"navn", "Pub"}, {"postnr", "7100"},
                                             {"ktype", "Privatkunde"}, {"rt", "0"}, {"Price1", "2"}});
    entry.head.customer.number = QStringLiteral("O'Neil");
    editor.customerNumberLeft();
    EXPECT_EQ(entry.head.customer.name, "Pub");
    EXPECT_EQ(entry.head.customer.priceList, "2");
    EXPECT_EQ(entry.head.customer.drivingCharge, "412,5");
    EXPECT_EQ(dialogs.customerCardShown, 0);
}

TEST_F(CustomerLookup, ANewNumberOpensTheCardForANewCustomerAndAgainWhileItHasNoType)
{
    // These fields are left over from an earlier customer, and the card must clear them when it
    // opens for an unknown number.
    entry.card.name = QStringLiteral("Forrige kunde");
    entry.card.fax = QStringLiteral("99");
    entry.card.cvr = QStringLiteral("DK9");
    entry.card.loadedId = customerId;
    entry.contact.email = QStringLiteral("old@x.dk");
    entry.head.customer.number = QStringLiteral("20304050");
    QList<QString> captions;
    // Runs on each showing. It changes nothing, as a cancel would, and checks that the new number
    // was copied into both the card's number and its phone.
    dialogs.onCustomerCard = [&] {
        captions << entry.card.caption;
        EXPECT_EQ(entry.card.number, "20304050");
        EXPECT_EQ(entry.card.phone, "20304050");
    };
    editor.customerNumberLeft();
    // The card is expected to open twice, because after the first cancel the type is still empty.
    EXPECT_EQ(dialogs.customerCardShown, 2); // cancelled, and "KundeType" still empty
    EXPECT_EQ(captions.front(), "Opret ny kunde");
    EXPECT_EQ(entry.card.name, "");
    EXPECT_EQ(entry.card.fax, "");
    EXPECT_EQ(entry.card.cvr, "");
    EXPECT_EQ(entry.contact.email, "");
    EXPECT_EQ(entry.head.customer.name, "");
}

TEST_F(CustomerLookup, ANewCustomerSavedOnTheCardGivesTheOrdersHint)
{
    entry.head.customer.number = QStringLiteral("20304050");
    // Acts as the user filling in a private customer and saving through the card service. Once a
    // type is set, one showing is enough.
    dialogs.onCustomerCard = [&] {
        entry.card.name = QStringLiteral("Ny Kunde");
        entry.card.address = QStringLiteral("Gade 2");
        entry.card.customerType = privateCustomer;
        entry.contact = {{}, "Ole", "o@x.dk", "33"};
        EXPECT_TRUE(editor.cardService().save(state.orderEditMode));
    };
    editor.customerNumberLeft();
    EXPECT_EQ(dialogs.customerCardShown, 1);
    EXPECT_EQ(entry.head.customer.name, "Ny Kunde");
    // Exactly one row with the new number shows that the save inserted the customer once.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM cust WHERE custnr = '20304050'")).toInt(), 1);
}

TEST_F(CustomerLookup, TheButtonOpensTheCardAndTheFollowingExitOnlyChecksTheType)
{
    // The type and requisition set before the click are expected to survive the button.
    entry.card.customerType = privateCustomer;
    entry.card.requisition = QStringLiteral("R1");
    editor.customerButtonClicked();
    EXPECT_EQ(dialogs.customerCardShown, 1);
    EXPECT_TRUE(entry.customerButtonPressed);
    EXPECT_EQ(entry.card.caption, "Kunde data");
    EXPECT_EQ(entry.card.name, "Hansen Fest");
    EXPECT_EQ(entry.card.cvr, "DK123");
    EXPECT_EQ(entry.card.customerType, privateCustomer); // not touched by the button
    EXPECT_EQ(entry.card.requisition, "R1");
    EXPECT_EQ(entry.contact.email, "k@x.dk"); // the last contact read
    // The first exit after the button only checks the type. No discount is loaded and the button
    // flag is reset.
    editor.customerNumberLeft();
    EXPECT_EQ(entry.head.customer.discount, ""); // no look-up
    EXPECT_FALSE(entry.customerButtonPressed);
}

TEST_F(CustomerLookup, TheButtonForANewNumberDropsWhatTheCardCarriedUnseen)
{
    // Leaves Hansen Fest's data on the card, which the button must clear for an unknown number.
    editor.customerNumberLeft(); // the card now carries Hansen Fest
    entry.head.customer.number = QStringLiteral("20304050");
    editor.customerButtonClicked();
    EXPECT_EQ(entry.card.caption, "Opret ny kunde");
    EXPECT_EQ(entry.card.number, "20304050");
    EXPECT_EQ(entry.card.phone, "20304050");
    EXPECT_EQ(entry.card.fax, "");
    EXPECT_EQ(entry.card.mobile, "");
    EXPECT_EQ(entry.card.email, "");
    EXPECT_EQ(entry.card.cvr, "");
    // The clearing reaches the loaded id and the type too, and with no type the category is
    // hidden.
    EXPECT_FALSE(entry.card.loadedId.has_value());
    EXPECT_EQ(entry.card.customerType, "");
    EXPECT_FALSE(entry.card.categoryVisible());
}

TEST_F(CustomerLookup, CollectingEmptiesTheChargeAndDeliveringLooksItUpAgain)
{
    // With no delivery address post code, the card's 7100 prices the charge once delivery is
    // turned back on.
    entry.card.postCode = QStringLiteral("7100");
    entry.head.customer.drivingCharge = QStringLiteral("200");
    // Turning delivery off empties the 200 charge.
    editor.deliveryToggleClicked();
    EXPECT_FALSE(entry.head.customer.delivers);
    EXPECT_EQ(entry.head.customer.drivingCharge, "");
    editor.deliveryToggleClicked();
    EXPECT_TRUE(entry.head.customer.delivers);
    EXPECT_EQ(entry.head.customer.drivingCharge, "412,5");

    // The delivery address's post code comes first.
    entry.deliveryAddress.postCode = QStringLiteral("5000");
    // Off and on again re-prices from the delivery address's 5000 at 350, ahead of the card's
    // 7100.
    editor.deliveryToggleClicked();
    editor.deliveryToggleClicked();
    EXPECT_EQ(entry.head.customer.drivingCharge, "350");
}

TEST_F(CustomerLookup, TheCustomersTypeSetFromCodeRunsTheTypesHandlingAndItsOwnTermStays)
{
    // Sets the type defaults the cases rely on: 7 for Erhvervskunde and 2 for Privatkunde when the
    // customer has no term of its own.
    db().exec(QStringLiteral("UPDATE setup SET ebt = 7, pbt = 2"));
    struct Case {
        const char* type;
        const char* term; // cust.betaling
        int paymentTerm;  // the order's term after it, from 1
        bool enabled;     // "Betaling" enabled
    };
    // A stored term wins when it reads as a number after trimming, so " 4 " gives 4. An empty term
    // falls back to the type's default, and x1 leaves the term at 1. In these cases only
    // Erhvervskunde enables the term field and shows the category.
    const Case cases[] = {
        {"Erhvervskunde", "5", 5, true},
        {"Erhvervskunde", "", 7, true}, // none of its own: the type's default
        {"Privatkunde", "", 2, false},
        {"Privatkunde", " 4 ", 4, false},
        {"Privatkunde", "x1", 1, false}, // unreadable: the term as it was
    };
    // The customer number's look-up, the card's search and its name search.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"look-up", [&] { editor.customerNumberLeft(); }},
        {"card's search", [&] { ASSERT_TRUE(editor.cardService().takePickedCustomer(customerId)); }},
        {"name search",
         [&] { editor.cardService().takeNameSearchRow(*customerById(db(), customerId)); }},
    };
    // Every way of picking the customer runs every case, so all three paths must apply the same
    // type handling.
    for (const auto& [way, act] : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way) + " " + c.type + " '" + c.term + "'");
            db().exec(QStringLiteral("UPDATE cust SET ktype = ?, betaling = ? WHERE id = ?"),
                      {QString::fromUtf8(c.type), QString::fromUtf8(c.term), customerId});
            // Resets the head so each case is a fresh pick. The enabled flag starts opposite to
            // the expected value, so the check proves it was written.
            entry.head.customer.rowId.clear();
            entry.head.customer.contact.clear();
            entry.head.customer.paymentTerm = 1;
            entry.head.customer.paymentTermEnabled = !c.enabled;
            act();
            EXPECT_EQ(entry.card.customerType, QString::fromUtf8(c.type));
            EXPECT_EQ(entry.head.customer.paymentTerm, c.paymentTerm);
            EXPECT_EQ(entry.head.customer.paymentTermEnabled, c.enabled);
            EXPECT_EQ(entry.card.categoryVisible(), c.enabled);
        }
    }
}

TEST_F(CustomerLookup, ANumberCorrectedToAnotherCustomerTakesThatCustomerWhole)
{
    // A second customer with an empty discount and price list, its own term 2 and post code 7100.
    // Its contact Bodil is not its default.
    const qint64 other = insertRow(db(), QStringLiteral("cust"),
                                   {{"custnr", "11223344"}, {"navn", "Bent Bager"}, {"adresse", "Torv 2"},
                                    {"postnr", "7100"}, {"ktype", "Privatkunde"}, {"rt", ""}, {"Price1", ""},
                                    {"betaling", "2"}, {"info", "Kun formiddag"}});
    insertRow(db(), QStringLiteral("att"), {{"custnr", "11223344"}, {"navn", "Bodil"}});
    editor.customerNumberLeft();
    ASSERT_EQ(entry.head.customer.contact, "Jens");

    // Unlike the same number again, another customer's number replaces the head fields even though
    // Jens is already the contact.
    entry.head.customer.number = QStringLiteral("11223344");
    editor.customerNumberLeft();
    const OrderCustomer& c = entry.head.customer;
    EXPECT_EQ(c.rowId, QString::number(other));
    EXPECT_EQ(c.name, "Bent Bager");
    EXPECT_EQ(c.discount, "");
    EXPECT_EQ(c.priceList, "1"); // none of its own: as a new order starts
    EXPECT_EQ(c.paymentTerm, 2);
    EXPECT_EQ(c.contact, ""); // no default contact: Jens is not Bent's
    EXPECT_EQ(c.drivingCharge, "412,5");
    EXPECT_EQ(entry.card.loadedId, other);
    EXPECT_EQ(entry.card.name, "Bent Bager");
    EXPECT_EQ(entry.card.cvr, "");
    EXPECT_EQ(entry.card.contact, "");
    EXPECT_EQ(entry.card.contactNames, QStringList({"Bodil"}));
    EXPECT_EQ(entry.contact.names, QStringList({"Bodil"}));
    EXPECT_EQ(entry.contact.name, "");
    EXPECT_EQ(entry.contact.email, "");
    EXPECT_EQ(entry.head.customerInfo, "Kun formiddag");
    EXPECT_EQ(dialogs.customerCardShown, 0);

    // A driving charge priced by a delivery address of the order's own stays.
    entry.head.separateAddress = true;
    // With a separate delivery address, switching back keeps the charge 99 while the contact
    // returns to Jens.
    entry.head.customer.drivingCharge = QStringLiteral("99");
    entry.head.customer.number = QStringLiteral("66554433");
    editor.customerNumberLeft();
    EXPECT_EQ(c.contact, "Jens");
    EXPECT_EQ(c.drivingCharge, "99");
}

TEST_F(CustomerLookup, TheSameCustomerAgainKeepsTheContactAndTermsTheUserSet)
{
    editor.customerNumberLeft();
    OrderCustomer& c = entry.head.customer;
    // Another contact chosen on the card, and the terms changed.
    c.contact = QStringLiteral("Karen");
    entry.card.contact = QStringLiteral("Karen");
    c.discount = QStringLiteral("5%");
    c.priceList = QStringLiteral("2");
    // The blanks around the same number are trimmed and it still counts as the same customer, so
    // the user's contact and terms stay.
    c.number = QStringLiteral(" 66554433 ");
    editor.customerNumberLeft();
    EXPECT_EQ(c.number, "66554433");
    EXPECT_EQ(c.contact, "Karen");
    EXPECT_EQ(entry.card.contact, "Karen");
    EXPECT_EQ(c.discount, "5%");
    EXPECT_EQ(c.priceList, "2");
    EXPECT_EQ(c.rowId, QString::number(customerId));
}

TEST_F(CustomerLookup, APriceListTheCustomerDoesNotNameLeavesPrislisteAsItIs)
{
    struct Case {
        const char* stored; // cust.Price1
        const char* shown;  // "Prisliste" after the look-up, from "2"
    };
    // Blank, 9 and x leave the list at 2, while 4 and a trimmed " 5 " replace it. Each case is
    // checked through the number look-up and again through the card's pick.
    const Case cases[] = {{"", "2"}, {"  ", "2"}, {"9", "2"}, {"x", "2"}, {"4", "4"}, {" 5 ", "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        db().exec(QStringLiteral("UPDATE cust SET Price1 = ? WHERE id = ?"), {QString::fromUtf8(c.stored), customerId});
        // Clearing rowId and contact makes each case a fresh look-up instead of the same customer
        // kept as the user set it.
        entry.head.customer.rowId.clear();
        entry.head.customer.contact.clear();
        entry.head.customer.priceList = QStringLiteral("2");
        editor.customerNumberLeft();
        EXPECT_EQ(entry.head.customer.priceList, QString::fromUtf8(c.shown));
        entry.head.customer.priceList = QStringLiteral("2");
        ASSERT_TRUE(editor.cardService().takePickedCustomer(customerId));
        EXPECT_EQ(entry.head.customer.priceList, QString::fromUtf8(c.shown));
    }
}

TEST_F(CustomerLookup, BlanksTypedAroundACustomerNumberAreNoPartOfIt)
{
    // The order head's look-up finds the customer.
    entry.head.customer.number = QStringLiteral(" 66554433  ");
    // The trimmed number is written back into the field, and the look-up finds the seeded row
    // without opening the card.
    editor.customerNumberLeft();
    EXPECT_EQ(entry.head.customer.number, "66554433");
    EXPECT_EQ(entry.head.customer.rowId, QString::number(customerId));
    EXPECT_EQ(dialogs.customerCardShown, 0);

    // The card saves that customer, not a second row for it, and its contact
    // under the number itself.
    entry.card.number = QStringLiteral("66554433 ");
    entry.contact = {{}, QStringLiteral("Ny"), QStringLiteral("ny@x.dk"), QStringLiteral("44")};
    // The contact is saved with a number that has a leading blank, and its custnr is expected to
    // be stored without it.
    ContactEditor contactEditor(db(), prompter, ContactEditor::Variant::CustomerCard, entry.contact);
    ASSERT_TRUE(contactEditor.ok(QStringLiteral(" 66554433"), {entry.card.contact, entry.card.contactNames}));
    entry.card.contact = QStringLiteral("Ny");
    // The card's number has a trailing blank, yet saving updates the one customer instead of
    // adding a second row.
    ASSERT_TRUE(editor.cardService().save(state.orderEditMode));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT custnr FROM att WHERE navn = 'Ny'")).toString(), "66554433");
    EXPECT_EQ(entry.card.number, "66554433");

    // The card's search and the delivery address's search find it too.
    entry.card.number = QStringLiteral(" 66554433");
    // The card's search trims too and finds exactly one customer.
    EXPECT_EQ(editor.cardService().customersWithCardNumber().size(), 1);
    entry.deliveryAddress.customerNumber = QStringLiteral("66554433 ");
    // The delivery address's search trims its number and fills the name from the customer.
    EXPECT_TRUE(editor.deliveryAddressSearch());
    EXPECT_EQ(entry.deliveryAddress.name, "Hansen Fest");
}

} // namespace
