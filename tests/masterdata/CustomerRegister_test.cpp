/*
 * Tests the customer register, which drives the customer editor and list inside a main window with
 * the Danish texts loaded. The free functions readDiscount and customerEditorProblem, which decide
 * what the editor may save, are tested separately. Register tests insert cust and att rows, open a
 * row in the editor, change its widgets, call save and read the columns back. A refused save shows
 * one prompter message and leaves the row as it was. A discount is stored as text in rt with
 * procent set to 1 for a percentage.
 */
#include "RegistersTestSupport.h"

#include "masterdata/CustomerEditor.h"
#include "masterdata/CustomerList.h"
#include "ordermodel/OrderTotal.h"

#include <QComboBox>
#include <QTableView>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class CustomerRegisterTest : public DatabaseTest {
protected:
    CustomerRegisterTest()
    {
        // Texts come first, then the window, then the register, which is given the window and its
        // commands; the unique_ptrs let the body build them in that order.
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        window = std::make_unique<MainWindow>(state, prompter);
        customers = std::make_unique<CustomerRegister>(db(), state, prompter, texts, *window, window->commands());
    }

    qint64 addCustomer(const QString& number, const QString& name, std::initializer_list<std::pair<QString, QVariant>> more = {})
    {
        // Only number and name go into the insert; each extra column is set by its own UPDATE,
        // with the column name spliced in by arg.
        const qint64 id = insertRow(db(), QStringLiteral("cust"), {{"custnr", number}, {"navn", name}});
        for (const auto& [column, value] : more)
            db().exec(QStringLiteral("UPDATE cust SET %1 = ? WHERE id = ?").arg(column), {value, id});
        return id;
    }
    QVariant column(const QString& name, qint64 id)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM cust WHERE id = ?").arg(name), {id});
    }
    CustomerEditorScreen* editor() { return customers->editor(); }

    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<CustomerRegister> customers;
};

TEST_F(CustomerRegisterTest, DiscountRoundTrips)
{
    struct Case {
        const char* typed;
        const char* storedRt;
        int storedPercent;
        const char* shownAgain;
    };
    // A trailing % becomes procent 1 and is stripped from rt. Anything else is stored trimmed with
    // procent 0, keeping its sign and thousands point, so "+5" and "1.000" stay as typed. Opening
    // the row again rebuilds the same text.
    const Case cases[] = {
        {"10%", "10", 1, "10%"},
        {"250", "250", 0, "250"},
        {"+5", "+5", 0, "+5"},
        {"1.000", "1.000", 0, "1.000"},
        {"-5%", "-5", 1, "-5%"},
        {" -12,5 ", "-12,5", 0, "-12,5"},
        // Empty on an opened customer: the stored discount stays.
        {"", "7", 1, "7%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh row with a 7% discount is created for each case, so no case depends on an
        // earlier save.
        const qint64 id = addCustomer(QStringLiteral("111"), QStringLiteral("Rabat"), {{"rt", "7"}, {"procent", 1}});
        customers->open(id);
        EXPECT_EQ(editor()->discountField()->text(), "7%");
        editor()->discountField()->setText(QString::fromUtf8(c.typed));
        customers->save();
        EXPECT_EQ(column("rt", id).toString(), c.storedRt);
        EXPECT_EQ(column("procent", id).toInt(), c.storedPercent);
        customers->open(id);
        EXPECT_EQ(editor()->discountField()->text(), c.shownAgain);
    }
    // No case asks a question or shows a message.
    EXPECT_EQ(prompter.shown().size(), 0);
}

TEST_F(CustomerRegisterTest, ADiscountThatIsNoNumberIsRefusedAndNothingIsWritten)
{
    const qint64 id = addCustomer(QStringLiteral("111"), QStringLiteral("Rabat"), {{"rt", "5"}, {"procent", 0}});
    customers->open(id);
    const char* const refused[] = {"ti", "5-", "%", "10%x", "5,", "-10%%"};
    for (const char* bad : refused) {
        editor()->discountField()->setText(QString::fromUtf8(bad));
        editor()->numberField()->setText(QStringLiteral("222"));
        customers->save();
        // Each refused discount stops the whole save, so the number 222 typed alongside it is not
        // written either.
        EXPECT_EQ(column("rt", id).toString(), "5") << bad;
        EXPECT_EQ(column("custnr", id).toString(), "111") << bad;
    }
    // Each refusal shows exactly one information message.
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Information), int(std::size(refused)));

    editor()->discountField()->clear();
    // Only the EAN field is bad here, and its message names the field; the number stays 111.
    field(editor(), QStringLiteral("EAN.Nr."))->setText(QStringLiteral("5790-000"));
    customers->save();
    EXPECT_EQ(prompter.shown().back().text, "EAN.Nr. må kun indeholde cifre.");
    EXPECT_EQ(column("custnr", id).toString(), "111");
}

// A customer the editor would save, but for its discount `typed`.
CustomerEditorData customerWithDiscount(const char* typed)
{
    CustomerEditorData data;
    data.number = QStringLiteral("111");
    data.name = QStringLiteral("Rabat");
    data.discount = QString::fromUtf8(typed);
    return data;
}

// The editor stores a discount its orders' total must read ("R/T. "): it
// takes what the total's reader takes and refuses what that refuses.
TEST(CustomerDiscount, TheEditorTakesWhatTheOrderTotalReads)
{
    struct Case {
        const char* typed;
        bool readable;
    };
    const Case cases[] = {
        {"5,", false},   {"-10%%", false}, {"+5", true}, {"1.000", true}, {"-10%", true}, {"-50", true},
        {"0", true},     {"", true},       {"ti", false}, {"%", false},   {"5-", false},  {"10%x", false},
        {" -12,5 ", true},
    };
    const auto textById = [](int number) { return QString::number(number); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const CustomerEditorData data = customerWithDiscount(c.typed);
        EXPECT_EQ(readDiscount(data.discount).has_value(), c.readable);
        // Number and name are set, so the discount is the only possible problem. Save refuses
        // exactly what readDiscount cannot read, and every unreadable discount gets the same
        // message.
        const std::optional<QString> problem = customerEditorProblem(data, textById);
        EXPECT_EQ(!problem.has_value(), c.readable);
        if (problem)
            EXPECT_EQ(*problem, "R/T skal være et beløb eller en procent, f.eks. \"-250\" eller \"-10%\".");
    }
}

// A customer's discount is a percentage from -100 to 100 or an amount in
// the amount fields' range, never a minus zero: each refusal names "R/T".
TEST(CustomerDiscount, TheEditorKeepsTheDiscountsRange)
{
    struct Case {
        const char* typed;
        const char* problem; // empty: taken
    };
    // Minus zero has its own message. Percentages are taken from -100 to 100 inclusive, and
    // amounts up to ±9.999.999,99 inclusive. Each refusal quotes the typed text.
    const Case cases[] = {
        {"-0", "\"R/T\" kan ikke være minus nul: skriv 0."},
        {"-0%", "\"R/T\" kan ikke være minus nul: skriv 0."},
        {"-200%", "\"R/T\" skal være en procent fra -100 til 100: \"-200%\" kan ikke bruges."},
        {"99999999999999999999", "\"R/T\" skal være et beløb fra -9.999.999,99 til 9.999.999,99: "
                                 "\"99999999999999999999\" kan ikke bruges."},
        {"-100%", ""},
        {"-9.999.999,99", ""},
        {"-216", ""},
    };
    // Each text number comes back as its digits, so any message drawn from the texts could not
    // match the expected wording.
    const auto textById = [](int number) { return QString::number(number); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(customerEditorProblem(customerWithDiscount(c.typed), textById).value_or(QString()),
                  QString::fromUtf8(c.problem));
    }
}

TEST_F(CustomerRegisterTest, TwoCustomersSharingANumberTheSaveReachesTheOneOpened)
{
    const qint64 first = addCustomer(QStringLiteral("70707070"), QStringLiteral("Første"),
                                     {{"info", "behold"}, {"kat", "A"}, {"unr", 4}});
    const qint64 second = addCustomer(QStringLiteral("70707070"), QStringLiteral("Anden"),
                                      {{"info", "også"}, {"kat", "B"}, {"unr", 9}});
    // Both rows share 70707070. The save reaches only the opened row, and the other keeps its
    // name.
    customers->open(second);
    field(editor(), QStringLiteral("Navn"))->setText(QStringLiteral("Anden Ændret"));
    customers->save();

    EXPECT_EQ(column("navn", first).toString(), "Første");
    EXPECT_EQ(column("navn", second).toString(), "Anden Ændret");
    // Columns the editor does not keep are left alone.
    EXPECT_EQ(column("info", second).toString(), "også");
    EXPECT_EQ(column("kat", second).toString(), "B");
    EXPECT_EQ(column("unr", second).toInt(), 9);
    // The list shows the saved customer alone.
    EXPECT_EQ(window->visibleScreen(), Screen::CustomerList);
    ASSERT_EQ(customers->list()->model()->lines().size(), 1);
    EXPECT_EQ(customers->list()->model()->lines().front().id, second);
}

TEST_F(CustomerRegisterTest, PriceListAndPaymentTerm)
{
    const qint64 id = addCustomer(QStringLiteral("1"), QStringLiteral("Liste"), {{"Price1", "7"}, {"betaling", "15"}});
    customers->open(id);
    // A price list outside 1 .. 5 counts as none.
    EXPECT_EQ(editor()->priceListBox()->currentIndex(), -1);
    // The term box has 16 entries. Stored 15 selects index 15, and index 0 saves "0", so the term
    // is stored as the index itself.
    EXPECT_EQ(editor()->paymentTermBox()->currentIndex(), 15);
    EXPECT_EQ(editor()->paymentTermBox()->count(), 16);
    customers->save();
    EXPECT_EQ(column("Price1", id).toString(), "0");
    EXPECT_EQ(column("betaling", id).toString(), "15");

    customers->open(id);
    editor()->priceListBox()->setCurrentIndex(2);
    editor()->paymentTermBox()->setCurrentIndex(0);
    customers->save();
    EXPECT_EQ(column("Price1", id).toString(), "3");
    EXPECT_EQ(column("betaling", id).toString(), "0");
}

TEST_F(CustomerRegisterTest, NewCustomersAreAddedAndTheEditorStaysOpen)
{
    customers->newCustomer();
    EXPECT_EQ(editor()->caption(), ScreenPanel::centred(QStringLiteral("Ny kunde")));
    customers->save();
    // The number is checked before the name, so each save shows only the first missing field.
    EXPECT_EQ(prompter.shown().back().text, "Der skal være et kundenummer");
    // Blanks around the number are trimmed before it is stored.
    editor()->numberField()->setText(QStringLiteral("  55443322 "));
    customers->save();
    EXPECT_EQ(prompter.shown().back().text, "Der skal være et navn");
    field(editor(), QStringLiteral("Navn"))->setText(QStringLiteral("Ærø Fest"));
    editor()->discountField()->setText(QStringLiteral("-10%"));
    customers->save();

    EXPECT_EQ(rowCount(db(), QStringLiteral("cust")), 1);
    const qint64 id = db().scalar(QStringLiteral("SELECT id FROM cust")).toLongLong();
    EXPECT_EQ(column("custnr", id).toString(), "55443322");
    EXPECT_EQ(column("navn", id).toString(), "Ærø Fest");
    EXPECT_EQ(column("rt", id).toString(), "-10");
    EXPECT_EQ(column("procent", id).toInt(), 1);
    // A new customer with no price list or term chosen stores Price1 "0" and betaling "-1".
    EXPECT_EQ(column("Price1", id).toString(), "0");
    EXPECT_EQ(column("betaling", id).toString(), "-1");
    EXPECT_EQ(window->visibleScreen(), Screen::CustomerEditor);
    // After an insert the editor stays open and is emptied for the next customer.
    EXPECT_TRUE(editor()->numberField()->text().isEmpty());
}

TEST_F(CustomerRegisterTest, ContactsOfTheOpenedCustomerAreDeletedNeverAnotherOnes)
{
    const qint64 id = addCustomer(QStringLiteral("900"), QStringLiteral("Med kontakter"));
    const qint64 jens = insertRow(db(), QStringLiteral("att"), {{"custnr", "900"}, {"navn", "Jens"}});
    insertRow(db(), QStringLiteral("att"), {{"custnr", "900"}, {"navn", "Karen"}});
    customers->open(id);
    // Each line shows the contact's name followed by two empty fields, joined by '|'.
    EXPECT_EQ(lineTexts(editor()->contactList()), QStringList({"Jens||", "Karen||"}));

    // "Ny Kunde" empties the list: nothing of the previous customer can be deleted.
    customers->newCustomer();
    EXPECT_EQ(editor()->contactList()->topLevelItemCount(), 0);
    // With the list empty, no line is selected, so nothing is deleted and no question is asked.
    customers->deleteSelectedContact();
    EXPECT_EQ(rowCount(db(), QStringLiteral("att")), 2);

    customers->open(id);
    editor()->contactList()->setCurrentItem(lineWithId(editor()->contactList(), jens));
    // Queues the yes answer to the delete question before the call that asks it.
    prompter.answer({true});
    customers->deleteSelectedContact();
    EXPECT_EQ(prompter.shown().back().caption, "SLETTE !!");
    EXPECT_EQ(prompter.shown().back().text, "Er du sikker på at du vil slette Jens?");
    EXPECT_EQ(lineTexts(editor()->contactList()), QStringList({"Karen||"}));
    EXPECT_EQ(rowCount(db(), QStringLiteral("att")), 1);

    // A customer without contacts shows none.
    const qint64 other = addCustomer(QStringLiteral("901"), QStringLiteral("Uden"));
    customers->open(other);
    EXPECT_EQ(editor()->contactList()->topLevelItemCount(), 0);
}

TEST_F(CustomerRegisterTest, TheListByNameAndADeleteThatLeavesTheContacts)
{
    addCustomer(QStringLiteral("2"), QStringLiteral("Østergaard"));
    const qint64 anders = addCustomer(QStringLiteral("1"), QStringLiteral("Anders"));
    addCustomer(QStringLiteral("3"), QStringLiteral("Bodil"));
    insertRow(db(), QStringLiteral("att"), {{"custnr", "1"}, {"navn", "Kontakt"}});
    window->runCommand(Command::CustomerList);
    EXPECT_EQ(window->visibleScreen(), Screen::CustomerList);
    QStringList names;
    for (const CustomerListLine& line : customers->list()->model()->lines())
        names << line.name;
    // The list is ordered by name, with Ø placed after B.
    EXPECT_EQ(names, QStringList({"Anders", "Bodil", "Østergaard"}));

    // Answers are used in queue order: the first delete is declined and removes nothing, the
    // second is confirmed.
    prompter.answer({false, true});
    customers->deleteCustomer(anders);
    EXPECT_EQ(rowCount(db(), QStringLiteral("cust")), 3);
    customers->deleteCustomer(anders);
    EXPECT_EQ(prompter.shown().back().caption, "Slet kunde");
    // The question names the customer it deletes.
    EXPECT_EQ(prompter.shown().back().text, "Skal kunden slettes\n1 Anders");
    EXPECT_EQ(rowCount(db(), QStringLiteral("cust")), 2);
    // Deleting the customer leaves its contact row in att, and the list is refreshed to the two
    // customers left.
    EXPECT_EQ(rowCount(db(), QStringLiteral("att")), 1);
    EXPECT_EQ(customers->list()->model()->lines().size(), 2);
}

} // namespace
