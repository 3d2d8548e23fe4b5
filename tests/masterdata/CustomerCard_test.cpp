/*
 * Tests the customer card service, which is built on the fixture's card, contact fields and order.
 * The tests change those fields directly and read the service's changes back from them. Save
 * validates the card, then either updates the row the card was filled from or inserts a new row,
 * and it asks before touching another stored customer's number. Picking a customer fills the card
 * and the order, including a driving charge from the postnr table. Name and pick-list searches
 * differ in how they treat LIKE wildcards. Questions are answered from a queue on the
 * ScriptedPrompter, and the messages shown are read back from it.
 */
#include "masterdata/CustomerCard.h"

#include "masterdata/CustomerPickList.h"
#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>

#include <memory>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class CustomerCardTest : public DatabaseTest {
protected:
    CustomerCardTest()
    {
        // Each language text is returned as "tekst N" for number N, so a message taken from the
        // texts can be matched; the empty-number check, for example, shows "tekst 271".
        service.setTextLookup([](int number) { return QStringLiteral("tekst %1").arg(number); });
    }

    // The card filled as the user would before "Gem".
    void fillCard(const QString& number)
    {
        card.number = number;
        card.name = QStringLiteral("Hansen Fest");
        card.address = QStringLiteral("Vej 1");
        card.postCode = QStringLiteral("5000");
        card.town = QStringLiteral("Odense C");
        card.customerType = privateCustomer;
        // The first, empty member leaves the contact's name list empty, followed by name, e-mail
        // and phone. All three are filled because save refuses a contact with any one of them
        // blank.
        contact = {{}, QStringLiteral("Jens"), QStringLiteral("j@x.dk"), QStringLiteral("11")};
    }

    QString column(qint64 id, const QString& name)
    {
        // The column name is spliced into the SQL with arg and only the id is bound, so callers
        // pass fixed column names.
        return db().scalar(QStringLiteral("SELECT %1 FROM cust WHERE id = ?").arg(name), {id}).toString();
    }

    ScriptedPrompter prompter;
    CustomerCard card;
    ContactFields contact;
    OrderCustomer order;
    // Declared last, because members are built in declaration order: the database, prompter, card,
    // contact and order already exist when the service is given them.
    CustomerCardService service{db(), prompter, card, contact, order};
};

// Each case starts from a full card and spoils exactly one field, then expects save to fail with
// exactly one message. A field holding only blanks, such as "  " for the number or " " for the
// e-mail, counts as empty. No case writes a row, so cust stays empty.
TEST_F(CustomerCardTest, SaveChecksTheFieldsInOrder)
{
    struct Case {
        const char* what;
        std::function<void(CustomerCard&, ContactFields&)> spoil;
        QString message;
    };
    const Case cases[] = {
        {"number", [](CustomerCard& c, ContactFields&) { c.number = QStringLiteral("  "); }, "tekst 271"},
        {"contact name", [](CustomerCard&, ContactFields& k) { k.name.clear(); },
         "ALLE 3 felter under Att. SKAL udfyldes!"},
        {"contact mail", [](CustomerCard&, ContactFields& k) { k.email = QStringLiteral(" "); },
         "ALLE 3 felter under Att. SKAL udfyldes!"},
        {"contact phone", [](CustomerCard&, ContactFields& k) { k.phone.clear(); },
         "ALLE 3 felter under Att. SKAL udfyldes!"},
        {"name", [](CustomerCard& c, ContactFields&) { c.name = QStringLiteral(" "); },
         "Der er ikke indtastet et kunde/firma navn"},
        {"address", [](CustomerCard& c, ContactFields&) { c.address.clear(); }, "Der er ikke indtastet en adresse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillCard(QStringLiteral("20304050"));
        c.spoil(card, contact);
        // Empties the list of shown messages, so the size check below counts only the message from
        // this save.
        prompter.clear();
        EXPECT_FALSE(service.save(OrderEditMode::NewOrder));
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().front().text, c.message);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 0);
}

TEST_F(CustomerCardTest, SaveInsertsANewCustomerWithItsContact)
{
    // addContact returns the att row's id, which save should store in attnr.
    const qint64 jens = addContact(db(), QStringLiteral("20304050"), QStringLiteral("Jens"));
    fillCard(QStringLiteral("20304050"));
    card.phone = QStringLiteral("20304050");
    // Typed in lower case while the stored contact is "Jens", yet attnr below gets Jens's id, so
    // the contact is matched regardless of case.
    card.contact = QStringLiteral("jens");
    card.requisition = QStringLiteral("R1");
    ASSERT_TRUE(service.save(OrderEditMode::NewOrder));
    ASSERT_TRUE(card.loadedId.has_value());
    EXPECT_EQ(column(*card.loadedId, "custnr"), "20304050");
    EXPECT_EQ(column(*card.loadedId, "navn"), "Hansen Fest");
    EXPECT_EQ(column(*card.loadedId, "tlf"), "20304050");
    EXPECT_EQ(column(*card.loadedId, "fax"), "");
    EXPECT_EQ(column(*card.loadedId, "attnr"), QString::number(jens));
    // After a successful insert the caption becomes "Kunde data", and the order takes the name and
    // the contact exactly as typed on the card.
    EXPECT_EQ(card.caption, "Kunde data");
    EXPECT_EQ(order.name, "Hansen Fest");
    EXPECT_EQ(order.contact, "jens");
}

TEST_F(CustomerCardTest, SaveUpdatesTheRowTheCardWasFilledFrom)
{
    const qint64 first = addCustomer(db(), {.custnr = "20304050", .name = "Første", .address = "A"});
    const qint64 second = addCustomer(db(), {.custnr = "20304050", .name = "Anden", .address = "B"});
    db().exec(QStringLiteral("UPDATE cust SET attnr = '77' WHERE id = ?"), {second});
    // Both rows share 20304050. Picking the second sets loadedId to it, so save updates that row
    // and never the first one with the same number.
    ASSERT_TRUE(service.takePickedCustomer(second));
    card.name = QStringLiteral("Anden rettet");
    contact = {{}, QStringLiteral("Jens"), QStringLiteral("j@x.dk"), QStringLiteral("11")};
    ASSERT_TRUE(service.save(OrderEditMode::NewOrder));
    EXPECT_EQ(card.loadedId, second);
    EXPECT_EQ(column(second, "navn"), "Anden rettet");
    EXPECT_EQ(column(second, "attnr"), "77"); // no contact chosen: left as it was
    EXPECT_EQ(column(first, "navn"), "Første");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 2);

    // With another number typed on the card, the number decides again.
    card.number = QStringLiteral("11112222");
    // With the new number 11112222, no row was loaded under it, so save inserts a third row and
    // loadedId moves to the new id.
    ASSERT_TRUE(service.save(OrderEditMode::NewOrder));
    EXPECT_NE(card.loadedId, second);
    EXPECT_EQ(column(second, "custnr"), "20304050");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 3);

    // A card that was not filled from a row writes nothing over a stored
    // customer with its number: asked, the card shows that customer.
    card.loadedId.reset();
    card.number = QStringLiteral("20304050");
    card.name = QStringLiteral("Første rettet");
    prompter.clear();
    prompter.answer({true});
    // Save returns false whenever it asks about another stored customer. Answered yes, the card
    // shows the first row stored under 20304050, and neither row is changed.
    EXPECT_FALSE(service.save(OrderEditMode::NewOrder));
    EXPECT_EQ(card.loadedId, first);
    EXPECT_EQ(card.name, "Første");
    EXPECT_EQ(column(first, "navn"), "Første");
    EXPECT_EQ(column(second, "navn"), "Anden rettet");
}

TEST_F(CustomerCardTest, FillingTheCardFromAnotherCustomerDropsTheHiddenValues)
{
    const qint64 a = addCustomer(db(), {.custnr = "1", .name = "A", .address = "Vej", .phone = "111",
                                        .cvr = "DK1"});
    db().exec(QStringLiteral("UPDATE cust SET fax = '222', mobil = '333' WHERE id = ?"), {a});
    const qint64 b = addCustomer(db(), {.custnr = "2", .name = "B", .address = "Vej"});
    // Picking a fills the hidden phone, fax, mobile, e-mail and CVR from its row. Picking b, which
    // has none of them, clears each of them on the card instead of keeping a's values.
    ASSERT_TRUE(service.takePickedCustomer(a));
    EXPECT_EQ(card.fax, "222");
    EXPECT_EQ(card.cvr, "DK1");
    ASSERT_TRUE(service.takePickedCustomer(b));
    EXPECT_EQ(card.phone, "");
    EXPECT_EQ(card.fax, "");
    EXPECT_EQ(card.mobile, "");
    EXPECT_EQ(card.email, "");
    EXPECT_EQ(card.cvr, "");
    contact = {{}, QStringLiteral("Jens"), QStringLiteral("j@x.dk"), QStringLiteral("11")};
    // Saving b writes those cleared fields, so its fax and CVR stay empty.
    ASSERT_TRUE(service.save(OrderEditMode::NewOrder));
    EXPECT_EQ(column(b, "fax"), "");
    EXPECT_EQ(column(b, "cvr"), "");

    // prepareForNewCustomer puts its argument into the phone field, sets the "Opret ny kunde"
    // caption, clears the hidden values and forgets the loaded row.
    service.prepareForNewCustomer(QStringLiteral("3"));
    EXPECT_EQ(card.caption, "Opret ny kunde");
    EXPECT_EQ(card.phone, "3");
    EXPECT_EQ(card.fax, "");
    EXPECT_FALSE(card.loadedId.has_value());
}

TEST_F(CustomerCardTest, SavedUnderAnotherNumberTheLoadedCustomersHiddenValuesStayWithIt)
{
    const qint64 a = addCustomer(db(), {.custnr = "1", .name = "A", .address = "Vej", .phone = "111",
                                        .email = "a@x.dk", .cvr = "DK1"});
    db().exec(QStringLiteral("UPDATE cust SET fax = '222', mobil = '333' WHERE id = ?"), {a});
    const qint64 b = addCustomer(db(), {.custnr = "2", .name = "B", .address = "Vej", .phone = "444",
                                        .email = "b@x.dk", .cvr = "DK2"});

    // A new number: the new customer starts without A's phone, fax, mobile, e-mail and CVR.
    ASSERT_TRUE(service.takePickedCustomer(a));
    contact = {{}, QStringLiteral("Jens"), QStringLiteral("j@x.dk"), QStringLiteral("11")};
    card.number = QStringLiteral("3");
    // Saved under number 3, which no row has, a new row is inserted with a's name. Its phone, fax,
    // mobile, e-mail and CVR are empty, the card's CVR is cleared too, and a keeps its phone.
    ASSERT_TRUE(service.save(OrderEditMode::NewOrder));
    ASSERT_TRUE(card.loadedId.has_value());
    const qint64 created = *card.loadedId;
    EXPECT_NE(created, a);
    for (const char* hidden : {"tlf", "fax", "mobil", "email", "cvr"})
        EXPECT_EQ(column(created, hidden), "") << hidden;
    EXPECT_EQ(column(created, "navn"), "A");
    EXPECT_EQ(card.cvr, "");
    EXPECT_EQ(column(a, "tlf"), "111");

    // Another customer's number: that customer is loaded with its own
    // values, nothing of A written over it.
    ASSERT_TRUE(service.takePickedCustomer(a));
    card.number = QStringLiteral("2");
    prompter.answer({true});
    // Number 2 belongs to b. The question is answered yes, so the card is filled from b's row with
    // b's own values, and b's and a's columns are unchanged.
    EXPECT_FALSE(service.save(OrderEditMode::NewOrder));
    EXPECT_EQ(card.loadedId, b);
    EXPECT_EQ(column(b, "navn"), "B");
    EXPECT_EQ(column(b, "tlf"), "444");
    EXPECT_EQ(column(b, "email"), "b@x.dk");
    EXPECT_EQ(column(b, "cvr"), "DK2");
    EXPECT_EQ(card.name, "B");
    EXPECT_EQ(card.phone, "444");
    EXPECT_EQ(card.cvr, "DK2");
    EXPECT_EQ(column(a, "cvr"), "DK1");

    // Saved again as the same customer, the hidden values are written as they are.
    card.email = QStringLiteral("ny@x.dk");
    // The card now belongs to b, so a second save writes the edited e-mail to b.
    ASSERT_TRUE(service.save(OrderEditMode::NewOrder));
    EXPECT_EQ(column(b, "email"), "ny@x.dk");
}

// The first field of the card holds the customer number, and it can be
// typed over with another stored customer's number. "Gem" then never writes
// the customer shown over that other customer: it asks, naming both, and
// either shows the other customer or leaves the card as it is.
TEST_F(CustomerCardTest, AnotherStoredCustomersNumberIsAskedAboutAndNothingIsWrittenOverIt)
{
    const qint64 a = addCustomer(db(), {.custnr = "20304050", .name = "Hansen Fest", .address = "Vej 1",
                                        .postnr = "5000", .town = "Odense C", .email = "hansen@x.dk"});
    const qint64 b = addCustomer(db(), {.custnr = "29384756", .name = "Aarhus Konferencecenter A/S",
                                        .address = "Åboulevarden 70", .postnr = "8000", .town = "Aarhus C",
                                        .email = "booking@akc.dk"});
    db().exec(QStringLiteral("UPDATE cust SET fakmail = 'faktura@akc.dk', ktype = 'Erhvervskunde' WHERE id = ?"), {b});
    // Joins the compared columns with '|' so a whole row can be checked against its earlier state
    // in one string comparison.
    const auto row = [this](qint64 id) {
        return db().scalar(QStringLiteral("SELECT CONCAT_WS('|', custnr, navn, adresse, postnr, postby, email, "
                                          "fakmail, ktype) FROM cust WHERE id = ?"),
                           {id})
            .toString();
    };
    const QString aBefore = row(a);
    const QString bBefore = row(b);
    struct Case {
        const char* name;
        bool show;
    };
    for (const Case& c : {Case{"no: the card stays", false}, Case{"yes: the card shows the other", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(service.takePickedCustomer(a));
        contact = {{}, QStringLiteral("Jens"), QStringLiteral("j@x.dk"), QStringLiteral("11")};
        card.invoiceEmail = QStringLiteral("bogholderi@hansen.dk");
        // The number carries blanks on both sides and still finds b, so the typed number is
        // trimmed before it is looked up.
        card.number = QStringLiteral(" 29384756 ");
        prompter.clear();
        prompter.answer({c.show});

        EXPECT_FALSE(service.save(OrderEditMode::NewOrder));

        ASSERT_EQ(prompter.shown().size(), 1);
        const QString question = prompter.shown().front().text;
        // The question names the other customer as name, address and "postcode town" joined by ",
        // ", and it also contains the shown customer's name.
        EXPECT_TRUE(question.contains(QStringLiteral("Aarhus Konferencecenter A/S, Åboulevarden 70, 8000 Aarhus C")))
            << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("Hansen Fest"))) << question.toStdString();
        // The invoice e-mail edited on the card is written to neither row, whatever the answer.
        EXPECT_EQ(row(a), aBefore);
        EXPECT_EQ(row(b), bBefore);
        EXPECT_EQ(card.loadedId, c.show ? b : a);
        EXPECT_EQ(card.name, c.show ? "Aarhus Konferencecenter A/S" : "Hansen Fest");
        // order.rowId follows the card's loaded row as decimal text: b after yes, a after no.
        EXPECT_EQ(order.rowId, QString::number(c.show ? b : a));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 2);
}

// The card was filled from a customer whom another workstation then
// changed: "Gem" writes what the user changed here, and leaves the rest as
// the other workstation stored it.
TEST_F(CustomerCardTest, SaveWritesOnlyWhatWasChangedOnTheCard)
{
    const qint64 a = addCustomer(db(), {.custnr = "20304050", .name = "Hansen Fest", .address = "Vej 1",
                                        .postnr = "5000", .town = "Odense C", .email = "hansen@x.dk"});
    ASSERT_TRUE(service.takePickedCustomer(a));
    // A second connection to the same test database plays the other workstation.
    std::unique_ptr<Database> otherWorkstation = testDb_.connect();
    otherWorkstation->exec(QStringLiteral("UPDATE cust SET adresse = 'Ny Vej 9', email = 'ny@x.dk', "
                                          "fakmail = 'bogholderi@x.dk' WHERE id = ?"),
                           {a});

    card.name = QStringLiteral("Hansen Fest ApS");
    contact = {{}, QStringLiteral("Jens"), QStringLiteral("j@x.dk"), QStringLiteral("11")};
    // Only the name was changed on the card, so the address, e-mail and invoice mail stored by the
    // other connection survive the save, and postnr keeps its value.
    ASSERT_TRUE(service.save(OrderEditMode::NewOrder));

    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CONCAT_WS('|', navn, adresse, email, fakmail, postnr) FROM cust "
                                         "WHERE id = ?"),
                          {a})
                  .toString(),
              QStringLiteral("Hansen Fest ApS|Ny Vej 9|ny@x.dk|bogholderi@x.dk|5000"));
}

TEST_F(CustomerCardTest, TheDrivingPriceFollowsModeToggleAndPostCodeRows)
{
    struct Case {
        const char* what;
        QString mode;
        bool delivers;
        int postCodeRows;
        std::optional<bool> answer; // the question asked, and its answer
        QString charge;
    };
    // The charge becomes the postnr price of 350 only with exactly one row for the card's postcode
    // 5000 and a delivering order. With mode "ny" that happens silently. With "ret" one question
    // is asked: yes takes 350 and no keeps 100. No row, two rows or a collecting customer leave
    // the 100 untouched and ask nothing.
    const Case cases[] = {
        {"new order, one row", "ny", true, 1, std::nullopt, "350"},
        {"edit, one row, yes", "ret", true, 1, true, "350"},
        {"edit, one row, no", "ret", true, 1, false, "100"},
        {"no row", "ny", true, 0, std::nullopt, "100"},
        {"two rows", "ret", true, 2, std::nullopt, "100"},
        {"customer collects", "ny", false, 1, std::nullopt, "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied on every pass so that exactly postCodeRows rows exist for this case.
        db().exec(QStringLiteral("DELETE FROM postnr"));
        for (int i = 0; i < c.postCodeRows; ++i)
            addPostCode(db(), QStringLiteral("5000"), QStringLiteral("Odense C"), 350);
        fillCard(QStringLiteral("20304050"));
        order.delivers = c.delivers;
        order.drivingCharge = QStringLiteral("100");
        prompter.clear();
        if (c.answer)
            prompter.answer({*c.answer});
        ASSERT_TRUE(service.save(*orderEditModeFromText(c.mode)));
        EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), c.answer ? 1 : 0);
        EXPECT_EQ(order.drivingCharge, c.charge);
    }
}

TEST_F(CustomerCardTest, TheCustomerTypeSetsPaymentTermAndLabels)
{
    // Sets the term values in setup that customerTypeChanged reads.
    db().exec(QStringLiteral("UPDATE setup SET ebt = 5, pbt = 0"));
    card.customerType = businessCustomer;
    service.customerTypeChanged();
    // A business customer gets the setup's term of 5 with the field enabled, a visible category
    // and the "CVR." and "Firma" labels. A private customer gets term 0 with the field disabled
    // and the "Kunde Nr." label.
    EXPECT_EQ(order.paymentTerm, 5);
    EXPECT_TRUE(order.paymentTermEnabled);
    EXPECT_TRUE(card.categoryVisible());
    EXPECT_EQ(card.numberLabel(), "CVR.");
    EXPECT_EQ(card.nameLabel(), "Firma");
    card.customerType = privateCustomer;
    service.customerTypeChanged();
    EXPECT_EQ(order.paymentTerm, 0);
    EXPECT_FALSE(order.paymentTermEnabled);
    EXPECT_FALSE(card.categoryVisible());
    EXPECT_EQ(card.numberLabel(), "Kunde Nr.");
}

TEST_F(CustomerCardTest, PickingACustomerFillsTheCardAndTheOrder)
{
    addPostCode(db(), QStringLiteral("7100"), QStringLiteral("Vejle"), 412.5);
    const qint64 jens = addContact(db(), QStringLiteral("20304050"), QStringLiteral("Jens"));
    addContact(db(), QStringLiteral("20304050"), QStringLiteral("Karen"));
    const qint64 id = addCustomer(db(), {.custnr = "20304050", .name = "Hansen", .address = "Vej", .postnr = "7100",
                                         .town = "Vejle", .type = "Erhvervskunde", .priceList = "4",
                                         .discount = "-5%"});
    db().exec(QStringLiteral("UPDATE cust SET attnr = ?, kat = 'A' WHERE id = ?"), {QString::number(jens), id});
    // Names already on the contact list are kept, and the contacts stored under the picked number
    // are added after them: Gammel, Jens, Karen.
    contact.names = {QStringLiteral("Gammel")};
    ASSERT_TRUE(service.takePickedCustomer(id));
    EXPECT_EQ(order.number, "20304050");
    EXPECT_EQ(order.name, "Hansen");
    EXPECT_EQ(order.discount, "-5%");
    EXPECT_EQ(order.priceList, "4");
    EXPECT_EQ(order.contact, "Jens");
    EXPECT_EQ(order.drivingCharge, "412,5");
    EXPECT_EQ(card.contact, "Jens");
    EXPECT_EQ(card.category, "A");
    EXPECT_EQ(card.customerType, businessCustomer);
    EXPECT_EQ(contact.names, QStringList({"Gammel", "Jens", "Karen"}));

    order.drivingCharge = QStringLiteral("1");
    // A driving charge already on the order is kept, so only an empty charge is filled from
    // postnr. An id with no row makes takePickedCustomer return false.
    ASSERT_TRUE(service.takePickedCustomer(id));
    EXPECT_EQ(order.drivingCharge, "1");
    EXPECT_FALSE(service.takePickedCustomer(id + 100));

    // A customer who collects gets no driving price.
    order.drivingCharge.clear();
    order.delivers = false;
    // The charge was emptied and the order does not deliver, so picking leaves the charge empty.
    ASSERT_TRUE(service.takePickedCustomer(id));
    EXPECT_EQ(order.drivingCharge, "");
}

TEST_F(CustomerCardTest, NameSearchTakesTheTypedTextAsItsPattern)
{
    addCustomer(db(), {.custnr = "1", .name = "Hansen"});
    addCustomer(db(), {.custnr = "2", .name = "Hansens Fest"});
    addCustomer(db(), {.custnr = "3", .name = "O'Brien"});
    addCustomer(db(), {.custnr = "4", .name = "Hans_en"});
    struct Case {
        QString typed;
        QStringList numbers;
    };
    // The typed name is used directly as a LIKE pattern. Case is ignored, so "hansen" finds
    // Hansen. % and _ are wildcards, so "Hanse_" finds Hansen. A quote matches itself. "Hans"
    // finds nothing because no wildcard is appended.
    const Case cases[] = {
        {"Hansen", {"1"}},          {"hansen", {"1"}},           {"Hansen%", {"1", "2"}},
        {"Hanse_", {"1"}},         {"Hans_en", {"4"}},    {"O'Brien", {"3"}},          {"%'%", {"3"}},
        {"Hans", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        card.name = c.typed;
        QStringList numbers;
        for (const CustomerRow& row : service.searchByName())
            numbers << row.number;
        EXPECT_EQ(numbers, c.numbers);
    }
    card.name = QStringLiteral("  ");
    prompter.clear();
    // Blank text returns an empty list and shows a message instead of searching.
    EXPECT_TRUE(service.searchByName().isEmpty());
    EXPECT_EQ(prompter.shown().front().text, "Der kan ikke søges på kundenavn når feltet er tomt!!");
}

TEST_F(CustomerCardTest, ThePickListFiltersLiterally)
{
    for (const char* name : {"100% Fest", "100 Fester", "A_B", "AXB", "O'Hara", "Ohara"})
        addCustomer(db(), {.custnr = "20304050", .name = QString::fromUtf8(name)});
    addCustomer(db(), {.custnr = "99", .name = "100% Andet nummer"});
    card.number = QStringLiteral("20304050");
    CustomerPickList list;
    // Candidates are only the six rows under the card's number 20304050; "100% Andet nummer" under
    // 99 is left out.
    list.setCandidates(service.customersWithCardNumber());
    list.setSortColumn(2);
    struct Case {
        QString typed;
        QStringList names;
    };
    // In the pick list, % and _ are literal characters, the typed text matches the start of the
    // name, and case is ignored. So "100%" keeps "100% Fest" but not "100 Fester", and "A_" keeps
    // "A_B" but not "AXB".
    const Case cases[] = {
        {"", {"100% Fest", "100 Fester", "A_B", "AXB", "O'Hara", "Ohara"}},
        {"100%", {"100% Fest"}},
        {"A_", {"A_B"}},
        {"O'", {"O'Hara"}},
        {"o'h", {"O'Hara"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        list.search(c.typed);
        QStringList names;
        for (const CustomerPickLine& line : list.lines())
            names << line.name;
        EXPECT_EQ(names, c.names);
    }
    // Wildcards typed by the user would be escaped with '!', and the condition's value is the
    // lower-cased text with % appended for the prefix match.
    EXPECT_EQ(list.filter().sqlCondition(), "navn LIKE ? ESCAPE '!'");
    EXPECT_EQ(list.filter().sqlValue(), "o'h%");

    // The filter as the order lists apply it, on the database.
    list.search(QStringLiteral("100%"));
    // The condition is spliced in and its value bound. The query is not limited to the card's
    // number, so both "100%" names count, giving 2.
    const QVariant count = db().scalar(
        QStringLiteral("SELECT COUNT(*) FROM cust WHERE %1").arg(list.filter().sqlCondition()),
        {list.filter().sqlValue()});
    EXPECT_EQ(count.toInt(), 2);

    // Sorted by another column, the filter stays as it was.
    list.setSortColumn(3);
    list.search(QStringLiteral("zzz"));
    // Still one line, the same count the "100%" filter gave above.
    EXPECT_EQ(list.lines().size(), 1);
    list.setSortColumn(1);
    EXPECT_TRUE(list.numericSearch());
    list.search(QStringLiteral("2030"));
    // Column 1 searches by number, and "2030" is a prefix of all six 20304050 rows.
    EXPECT_EQ(list.lines().size(), 6);
    list.search(QStringLiteral(" 2030 ")); // blanks around a number are no part of it
    EXPECT_EQ(list.lines().size(), 6);
}

TEST_F(CustomerCardTest, TownAndContactLookUps)
{
    addPostCode(db(), QStringLiteral("5000"), QStringLiteral("Odense C"), 350);
    card.postCode = QStringLiteral("5000");
    // Leaving the postcode fills the town from postnr on an exact code; "50" has no row, so the
    // town is cleared.
    service.postCodeLeft();
    EXPECT_EQ(card.town, "Odense C");
    card.postCode = QStringLiteral("50");
    service.postCodeLeft();
    EXPECT_EQ(card.town, "");

    addContact(db(), QStringLiteral("1"), QStringLiteral("Jens"), QStringLiteral("j@x.dk"), QStringLiteral("11"));
    card.number.clear();
    // With no customer number the dialog is refused with a message.
    EXPECT_FALSE(service.prepareContactDialog());
    EXPECT_EQ(prompter.shown().back().text, "Der er ikke indtastet noget kundenr");
    card.number = QStringLiteral("1");
    card.contact = QStringLiteral("Jens");
    EXPECT_TRUE(service.prepareContactDialog());
    EXPECT_EQ(contact.email, "j@x.dk");
    // The database finds "jens" for "Jens", but the service wants the same spelling, so no e-mail
    // is filled. contactChosen then takes the typed name, and the phone comes out as "11".
    card.contact = QStringLiteral("jens"); // found by the database, but not the same spelling
    EXPECT_TRUE(service.prepareContactDialog());
    EXPECT_EQ(contact.email, "");
    service.contactChosen();
    EXPECT_EQ(contact.name, "jens");
    EXPECT_EQ(contact.phone, "11");

    card.number.clear();
    // The phone look-up is refused with a message while the card's number is empty.
    EXPECT_FALSE(service.phoneLookupAllowed());
    EXPECT_EQ(prompter.shown().back().text, "Du skal indtaste telefon nr");
}

} // namespace
