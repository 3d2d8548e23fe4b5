/*
 * Tests of CustomerCheck against a test database, with fake register and order-screen links.
 * prepare(orderId) decides whether an order is due a check and fills fields() from the customer
 * and the order. The tests then edit those fields. save() validates them, writes them into that
 * one order in a single UPDATE, and hands the contact name and any driving charge to the order
 * screen. postCodeLeft and editContact go through the register link. The free function
 * customerCheckDue judges a SavedOrder held in memory by its two address strings alone.
 */
#include "documents/CustomerCheck.h"
#include "documents/DocumentJob.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// The register as the check sees it: a few post codes, and a contact
// editor that records what it was given and answers as scripted.
class FakeRegister final : public CustomerRegisterLink {
public:
    // Post code to match. Lookups take the first entry whose key begins with the trimmed text.
    QHash<QString, PostCodeMatch> postCodes;
    // Every text passed to locatePostCode, so a test can tell whether a lookup happened at all.
    QStringList lookedUp;
    std::optional<ContactDraft> editorGot;
    QString editorCustomer;
    // The name the editor's "Gem" leaves in the box; nothing: "Afbryd".
    std::optional<QString> editorSaves;

    // Prefix match, so "80" finds "8000". QHash iterates in no fixed order, so with two keys
    // sharing a prefix either may win. The tests keep prefixes distinct.
    std::optional<PostCodeMatch> locatePostCode(const QString& text) override
    {
        lookedUp.append(text);
        for (auto it = postCodes.cbegin(); it != postCodes.cend(); ++it) {
            if (it.key().startsWith(text.trimmed()))
                return it.value();
        }
        return std::nullopt;
    }
    // Records the customer number and a copy of the draft as given. It then overwrites the draft's
    // name only when editorSaves is set, which is how the check's caller sees "Gem".
    void editContact(const QString& customerNumber, ContactDraft& draft) override
    {
        editorCustomer = customerNumber;
        editorGot = draft;
        if (editorSaves)
            draft.name = *editorSaves;
    }
};

// Records the last charge and contact name pushed to the order screen. Disengaged means the check
// never called.
class FakeOrderScreen final : public OrderScreenLink {
public:
    std::optional<QString> drivingCharge;
    std::optional<QString> contactName;
    void setDrivingCharge(const QString& charge) override { drivingCharge = charge; }
    void setContactName(const QString& name) override { contactName = name; }
};

class CustomerCheckTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        check.setRegister(&customers);
        check.setOrderScreen(&screen);
        // One customer with every field filled, so each field in fields() can be traced back to
        // its source.
        addCustomer(db(), {.custnr = QStringLiteral("20456789"), .name = QStringLiteral("Hansen Fest ApS"),
                           .address = QStringLiteral("Vestergade 12"), .postnr = QStringLiteral("8000"),
                           .town = QStringLiteral("Aarhus C"), .phone = QStringLiteral("20456789"),
                           .email = QStringLiteral("fest@hansen.dk"), .ean = QStringLiteral("5790000123456")});
        db().exec(QStringLiteral("UPDATE cust SET fax = '86121212', mobil = '40404040', co = 'Lise Hansen', "
                                 "fakmail = 'bogholderi@hansen.dk' WHERE custnr = '20456789'"));
        // jens is the contact of exactly that name. The save test expects the next contact,
        // "Jens", to have the ID jens + 1, the next insert.
        jens = addContact(db(), QStringLiteral("20456789"), QStringLiteral("Jens Hansen"),
                          QStringLiteral("jens@hansen.dk"), QStringLiteral("30303030"));
        addContact(db(), QStringLiteral("20456789"), QStringLiteral("Jens"), QStringLiteral("j@hansen.dk"));
        // The same name under another customer, so lookups must be limited to the order's
        // customer.
        addContact(db(), QStringLiteral("99999999"), QStringLiteral("Jens Hansen"));
        orderId = addOrderHead(db(), {.ordrenr = QStringLiteral("1001"), .custnr = QStringLiteral("20456789"),
                                      .name = QStringLiteral("Hansen")});
        // The order's own contact, key 77, requisition, delivery address and an old invoice
        // e-mail. The check shows the order's requisition and contact, but the customer's invoice
        // e-mail.
        db().exec(QStringLiteral("UPDATE mainordre SET att = 'Jens Hansen', attnr = '77', Orek = 'R-12', "
                                 "adresse = 'Festsalen 1', fakmail = 'gammel@hansen.dk' WHERE ID = ?"),
                  {orderId});
        // Another order of the same customer, which the check never touches.
        otherId = addOrderHead(db(), {.ordrenr = QStringLiteral("1002"), .custnr = QStringLiteral("20456789")});
    }

    // Every column of an order row, to compare before and after.
    QVariantList row(qint64 id)
    {
        QSqlQuery query = db().exec(QStringLiteral("SELECT * FROM mainordre WHERE ID = ?"), {id});
        EXPECT_TRUE(query.next());
        QVariantList values;
        for (int i = 0; i < query.record().count(); ++i)
            values.append(query.value(i));
        return values;
    }
    QString column(const QString& name, qint64 id = 0)
    {
        // An id of 0 means the fixture's main order.
        return db().scalar(QStringLiteral("SELECT %1 FROM mainordre WHERE ID = ?").arg(name),
                           {id ? id : orderId}).toString();
    }
    // The order without an address again, as before a save wrote one.
    bool prepareAgain()
    {
        db().exec(QStringLiteral("UPDATE mainordre SET Oadresse = NULL WHERE ID = ?"), {orderId});
        return check.prepare(orderId);
    }
    qint64 updatesSoFar()
    {
        // The server's per-session COM_UPDATE status counts UPDATE statements sent on this
        // connection. A difference taken around save() therefore counts the statements save
        // issued.
        return db().scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                                          "WHERE VARIABLE_NAME = 'COM_UPDATE'")).toLongLong();
    }

    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
    FakeRegister customers;
    FakeOrderScreen screen;
    // Built after the prompter, texts and state it is given, in declaration order. The links are
    // set in SetUp.
    CustomerCheck check{db(), state, prompter, texts};
    qint64 jens = 0;
    qint64 orderId = 0;
    qint64 otherId = 0;
};

TEST_F(CustomerCheckTest, IsWantedOnlyWhenTheOrderLacksAnAddressItsCustomerHas)
{
    struct Case {
        const char* what;
        QVariant orderAddress;
        QVariant customerAddress;
        bool wanted;
    };
    const Case cases[] = {
        {"order without, customer with", QVariant(), QStringLiteral("Vestergade 12"), true},
        {"order empty, customer with", QStringLiteral(""), QStringLiteral("Vestergade 12"), true},
        {"order with its own", QStringLiteral("Bygade 3"), QStringLiteral("Vestergade 12"), false},
        {"blanks are an address of its own", QStringLiteral(" "), QStringLiteral("Vestergade 12"), false},
        {"neither has one", QVariant(), QStringLiteral(""), false},
    };
    // A NULL or empty order address with a customer address is due. Any text, blanks included,
    // counts as the order's own. Without a customer address nothing is due.
    for (const Case& c : cases) {
        db().exec(QStringLiteral("UPDATE mainordre SET Oadresse = ? WHERE ID = ?"), {c.orderAddress, orderId});
        // No WHERE clause is needed because the fixture holds a single customer.
        db().exec(QStringLiteral("UPDATE cust SET adresse = ?"), {c.customerAddress});
        EXPECT_EQ(check.prepare(orderId), c.wanted) << c.what;
    }
    // An ID that is not in mainordre gives false rather than a check.
    EXPECT_FALSE(check.prepare(orderId + 1000)) << "an order that is gone";
}

TEST_F(CustomerCheckTest, ShowsTheCustomerWithTheOrdersOwnContactAndRequisition)
{
    ASSERT_TRUE(check.prepare(orderId));
    const CustomerCheckFields& f = check.fields();
    EXPECT_EQ(f.customerNumber, QStringLiteral("20456789"));
    EXPECT_EQ(f.name, QStringLiteral("Hansen Fest ApS"));
    EXPECT_EQ(f.co, QStringLiteral("Lise Hansen"));
    EXPECT_EQ(f.address, QStringLiteral("Vestergade 12"));
    EXPECT_EQ(f.postCode, QStringLiteral("8000"));
    EXPECT_EQ(f.town, QStringLiteral("Aarhus C"));
    EXPECT_EQ(f.phone, QStringLiteral("20456789"));
    EXPECT_EQ(f.fax, QStringLiteral("86121212"));
    EXPECT_EQ(f.mobile, QStringLiteral("40404040"));
    EXPECT_EQ(f.email, QStringLiteral("fest@hansen.dk"));
    EXPECT_EQ(f.ean, QStringLiteral("5790000123456"));
    EXPECT_EQ(f.invoiceEmail, QStringLiteral("bogholderi@hansen.dk"));
    // The requisition is the order's R-12. The invoice e-mail above is the customer's, not the
    // order's old one.
    EXPECT_EQ(f.requisition, QStringLiteral("R-12"));
    EXPECT_EQ(f.contact, QStringLiteral("Jens Hansen"));
    // Only this customer's contacts, in the order they were added. The other customer's "Jens
    // Hansen" is left out.
    EXPECT_EQ(f.contactNames, (QStringList{QStringLiteral("Jens Hansen"), QStringLiteral("Jens")}));
}

TEST_F(CustomerCheckTest, SaveWritesTheCheckedDataIntoTheOrderInOneUpdateById)
{
    ASSERT_TRUE(check.prepare(orderId));
    CustomerCheckFields& f = check.fields();
    f.name = QStringLiteral("Hansen Fest & Telt ApS");
    f.requisition = QStringLiteral("R-13");
    f.invoiceEmail = QStringLiteral("faktura@hansen.dk");
    f.contact = QStringLiteral("Jens");
    const QVariantList otherBefore = row(otherId);
    const qint64 updatesBefore = updatesSoFar();

    EXPECT_TRUE(check.save());

    // Exactly one UPDATE statement for all the columns below.
    EXPECT_EQ(updatesSoFar() - updatesBefore, 1);
    const QList<std::pair<const char*, QString>> expected{
        {"navn", QStringLiteral("Hansen Fest & Telt ApS")}, {"co", QStringLiteral("Lise Hansen")},
        {"Oadresse", QStringLiteral("Vestergade 12")},      {"Opostnr", QStringLiteral("8000")},
        {"Opostby", QStringLiteral("Aarhus C")},             {"Otlf", QStringLiteral("20456789")},
        {"Ofax", QStringLiteral("86121212")},                {"Omobil", QStringLiteral("40404040")},
        {"Oemail", QStringLiteral("fest@hansen.dk")},        {"Oean", QStringLiteral("5790000123456")},
        {"Orek", QStringLiteral("R-13")},                    {"fakmail", QStringLiteral("faktura@hansen.dk")},
        // The contact by its exact name, not the first that begins with it.
        {"attnr", QString::number(jens + 1)},
        // Not the check's: the delivery address and the contact's name.
        {"adresse", QStringLiteral("Festsalen 1")},          {"att", QStringLiteral("Jens Hansen")},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(column(QString::fromLatin1(name)), value) << name;
    // The other order of the same customer keeps every column. The screen is told the new contact
    // name, and no message appears.
    EXPECT_EQ(row(otherId), otherBefore);
    EXPECT_EQ(screen.contactName, QStringLiteral("Jens"));
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(CustomerCheckTest, ContactKeyFollowsTheBox)
{
    struct Case {
        const char* what;
        QString box;
        QString attnr;
    };
    // A name found among the customer's contacts gives that contact's key. A name not found gives
    // an empty key. An empty box leaves 77.
    const Case cases[] = {
        {"a contact of the customer", QStringLiteral("Jens Hansen"), QString::number(jens)},
        {"a name the customer has no contact of", QStringLiteral("Ukendt Person"), QString()},
        {"an empty box keeps the order's key", QString(), QStringLiteral("77")},
    };
    for (const Case& c : cases) {
        // Reset the key and clear Oadresse before each case, so every case starts from the same
        // row and a check is due again.
        db().exec(QStringLiteral("UPDATE mainordre SET attnr = '77' WHERE ID = ?"), {orderId});
        ASSERT_TRUE(prepareAgain());
        check.fields().contact = c.box;
        screen.contactName.reset();
        EXPECT_TRUE(check.save()) << c.what;
        EXPECT_EQ(column(QStringLiteral("attnr")), c.attnr) << c.what;
        // The screen is told the box even when it is empty, since the expected optional must be
        // engaged.
        EXPECT_EQ(screen.contactName, c.box) << c.what;
    }
}

TEST_F(CustomerCheckTest, AFailedCheckWritesNothing)
{
    struct Case {
        const char* what;
        std::function<void(CustomerCheckFields&)> edit;
        QString message;
    };
    const Case cases[] = {
        {"no customer number", [](CustomerCheckFields& f) { f.customerNumber = QStringLiteral("  "); },
         texts.textById(271)},
        {"EAN without invoice e-mail", [](CustomerCheckFields& f) { f.invoiceEmail = QStringLiteral(" "); },
         QStringLiteral("Der skal skrives en faktura mail")},
        {"no name", [](CustomerCheckFields& f) { f.name.clear(); }, texts.textById(226)},
        {"first failing check only",
         [](CustomerCheckFields& f) {
             f.customerNumber.clear();
             f.name.clear();
         },
         texts.textById(271)},
    };
    const QVariantList before = row(orderId);
    for (const Case& c : cases) {
        ASSERT_TRUE(check.prepare(orderId));
        c.edit(check.fields());
        // A valid edit alongside the invalid one, to show a refused save writes nothing at all.
        check.fields().town = QStringLiteral("Ændret by");
        prompter.clear();
        screen = FakeOrderScreen();
        const qint64 updatesBefore = updatesSoFar();
        EXPECT_FALSE(check.save()) << c.what;
        ASSERT_EQ(prompter.shown().size(), 1) << c.what;
        EXPECT_EQ(prompter.shown().front().text, c.message) << c.what;
        EXPECT_EQ(updatesSoFar(), updatesBefore) << c.what;
        // No UPDATE was sent, the row is unchanged and the screen was told nothing.
        EXPECT_EQ(row(orderId), before) << c.what;
        EXPECT_FALSE(screen.drivingCharge || screen.contactName) << c.what;
    }
    // Text 271 must exist in the loaded file, or the cases above could pass by comparing two
    // missing-text markers.
    EXPECT_NE(texts.textById(271), LanguageTexts::missingText(271));
}

TEST_F(CustomerCheckTest, DrivingChargeFromThePostCode)
{
    customers.postCodes.insert(QStringLiteral("8000"), {QStringLiteral("Aarhus C"), QStringLiteral("350")});
    customers.postCodes.insert(QStringLiteral("8200"), {QStringLiteral("Aarhus N"), QString()});
    struct Case {
        const char* what;
        OrderEditMode mode;
        QString postCode;
        std::optional<bool> answer; // the question asked, and its answer
        std::optional<QString> charge;
    };
    // New orders get the charge without a question. A saved order being edited asks first. Unknown
    // codes, codes without a price and blank codes give no charge and no question.
    const Case cases[] = {
        {"new order: without asking", OrderEditMode::None, QStringLiteral("8000"), {}, QStringLiteral("350")},
        {"after a new order's save", OrderEditMode::NewOrder, QStringLiteral("80"), {}, QStringLiteral("350")},
        {"editing a saved order: Yes", OrderEditMode::EditOrder, QStringLiteral("8000"), true,
         QStringLiteral("350")},
        {"editing a saved order: No", OrderEditMode::EditOrder, QStringLiteral("8000"), false, {}},
        {"a post code that does not exist", OrderEditMode::EditOrder, QStringLiteral("9999"), {}, {}},
        {"a post code without a price", OrderEditMode::None, QStringLiteral("8200"), {}, {}},
        {"no post code", OrderEditMode::None, QStringLiteral(" "), {}, {}},
    };
    for (const Case& c : cases) {
        state.orderEditMode = c.mode;
        ASSERT_TRUE(prepareAgain());
        check.fields().postCode = c.postCode;
        prompter.clear();
        // An answer is scripted only where a question is expected. The count below then shows it
        // was asked exactly there.
        if (c.answer)
            prompter.answer({*c.answer});
        screen = FakeOrderScreen();
        EXPECT_TRUE(check.save()) << c.what;
        EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), c.answer ? 1 : 0) << c.what;
        EXPECT_EQ(screen.drivingCharge, c.charge) << c.what;
    }
}

TEST_F(CustomerCheckTest, PostCodeLeftGivesTheTown)
{
    customers.postCodes.insert(QStringLiteral("8000"), {QStringLiteral("Aarhus C"), QStringLiteral("350")});
    struct Case {
        const char* what;
        QString postCode;
        QString town;
        bool lookedUp;
    };
    const Case cases[] = {
        {"a beginning", QStringLiteral("80"), QStringLiteral("Aarhus C"), true},
        {"no such post code: the town stays", QStringLiteral("9999"), QStringLiteral("Skrevet by"), true},
        {"empty: nothing looked up", QString(), QStringLiteral("Skrevet by"), false},
        {"blanks: nothing looked up", QStringLiteral("  "), QStringLiteral("Skrevet by"), false},
    };
    // postCodeLeft works on fields() as they stand. No prepare() is needed.
    for (const Case& c : cases) {
        customers.lookedUp.clear();
        check.fields().town = QStringLiteral("Skrevet by");
        check.fields().postCode = c.postCode;
        check.postCodeLeft();
        EXPECT_EQ(check.fields().town, c.town) << c.what;
        // Empty and blank post codes are not looked up. A code with no match leaves the typed town
        // in place.
        EXPECT_EQ(!customers.lookedUp.isEmpty(), c.lookedUp) << c.what;
    }
}

TEST_F(CustomerCheckTest, ContactButtonOpensTheEditorWithTheContactOfThatExactName)
{
    ASSERT_TRUE(check.prepare(orderId));
    struct Case {
        const char* what;
        QString box;
        QString email;
        QString phone;
    };
    // The contact is found by exact name. "Jens" gets its own e-mail and no phone, not those of
    // "Jens Hansen". "Je" matches none, yet the editor still opens with that name and empty
    // details.
    const Case cases[] = {
        {"a contact", QStringLiteral("Jens Hansen"), QStringLiteral("jens@hansen.dk"), QStringLiteral("30303030")},
        {"the shorter name", QStringLiteral("Jens"), QStringLiteral("j@hansen.dk"), QString()},
        {"not among the customer's", QStringLiteral("Je"), QString(), QString()},
    };
    for (const Case& c : cases) {
        check.fields().contact = c.box;
        customers.editorGot.reset();
        check.editContact();
        ASSERT_TRUE(customers.editorGot) << c.what;
        EXPECT_EQ(customers.editorCustomer, QStringLiteral("20456789")) << c.what;
        EXPECT_EQ(customers.editorGot->name, c.box) << c.what;
        EXPECT_EQ(customers.editorGot->email, c.email) << c.what;
        EXPECT_EQ(customers.editorGot->phone, c.phone) << c.what;
    }

    // The editor's saved name comes back into the box.
    customers.editorSaves = QStringLiteral("Ny Kontakt");
    // The name the editor leaves in the draft goes back into the contact box.
    check.editContact();
    EXPECT_EQ(check.fields().contact, QStringLiteral("Ny Kontakt"));

    // Without a customer number the editor stays shut.
    customers.editorGot.reset();
    // A blank customer number keeps the editor closed and shows one message instead.
    check.fields().customerNumber = QStringLiteral(" ");
    check.editContact();
    EXPECT_FALSE(customers.editorGot);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().front().text, QStringLiteral("Der er ikke indtastet noget kundenr"));
}

} // namespace

TEST(CustomerCheckDue, WhenTheOrderHasNoAddressOfItsOwnAndItsCustomerHasOne)
{
    const struct {
        const char* orderAddress;
        const char* customerAddress;
        bool due;
    } cases[] = {
        {"", "Strandvejen 1", true},
        {"Engen 3", "Strandvejen 1", false},
        {"", "", false},
        // As stored: blanks are an address.
        {" ", "Strandvejen 1", false},
        {"", " ", true},
    };
    // Blanks count as an address on either side. An order address of " " is not due, while a
    // customer address of " " makes a blank order due.
    for (const auto& c : cases) {
        SavedOrder order;
        order.address = QString::fromUtf8(c.orderAddress);
        order.customer.address = QString::fromUtf8(c.customerAddress);
        EXPECT_EQ(customerCheckDue(order), c.due) << '"' << c.orderAddress << "\" \"" << c.customerAddress << '"';
    }
}
