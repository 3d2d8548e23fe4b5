/*
 * Tests the order editor's delivery-address dialog: matching post codes, filling the town,
 * deleting with a confirmation and a log row, filling from another customer's number, the
 * driving-charge question on OK, and the button that opens the dialog. The fixture seeds three
 * post codes, including 500, which is a prefix of 5000. It also sets the order's customer number,
 * 66554433, which the delete log is expected to record.
 */
#include "OrderTestSupport.h"

#include "masterdata/PostCodeLookup.h"

#include <QSqlQuery>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class DeliveryAddressDialog : public OrderEditorTest {
protected:
    DeliveryAddressDialog()
    {
        insertRow(db(), QStringLiteral("postnr"), {{"postnr", "1000"}, {"Byen", "København K"}, {"pris", 500.0}});
        insertRow(db(), QStringLiteral("postnr"), {{"postnr", "5000"}, {"Byen", "Odense C"}, {"pris", 350.0}});
        // 500 lets the cases tell an exact match from a prefix match with 5000.
        insertRow(db(), QStringLiteral("postnr"), {{"postnr", "500"}, {"Byen", "Kort kode"}, {"pris", 1.0}});
        entry.head.customer.number = QStringLiteral("66554433");
    }
};

TEST_F(DeliveryAddressDialog, PostCodesMatchExactlyFirstAndNeverOnAnEmptyText)
{
    struct Case {
        QString typed;
        QString town; // empty: not found
    };
    // An exact code wins, so 500 gives Kort kode rather than Odense C, and trailing blanks are
    // trimmed. Shorter texts still match, so 50 gives Kort kode and 1 gives København K. Blank
    // texts, 9 and % find nothing.
    const Case cases[] = {
        {"", ""}, {"  ", ""}, {"5000", "Odense C"}, {"500", "Kort kode"}, {"50", "Kort kode"},
        {"1", "København K"}, {"9", ""}, {"%", ""}, {"5000 ", "Odense C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const std::optional<PostCode> found = locatePostCode(db(), c.typed);
        EXPECT_EQ(found ? found->town : QString(), c.town);
    }
}

TEST_F(DeliveryAddressDialog, LeavingThePostCodeFillsTheTownWhenFound)
{
    entry.deliveryAddress.town = QStringLiteral("Uændret");
    entry.deliveryAddress.postCode = QString();
    // An empty post code leaves the town as it was.
    editor.deliveryPostCodeLeft();
    EXPECT_EQ(entry.deliveryAddress.town, "Uændret");
    entry.deliveryAddress.postCode = QStringLiteral("5000");
    editor.deliveryPostCodeLeft();
    EXPECT_EQ(entry.deliveryAddress.town, "Odense C");
}

TEST_F(DeliveryAddressDialog, DeletingTheAddressWritesOneLogRow)
{
    entry.deliveryAddress.name = QStringLiteral("Festsal");
    entry.deliveryAddress.postCode = QStringLiteral("5000");
    // Declining the confirmation leaves the address as it is and writes no log row.
    prompter.answer({false});
    editor.deliveryAddressDelete();
    EXPECT_EQ(entry.deliveryAddress.name, "Festsal");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM log")).toInt(), 0);

    prompter.answer({true});
    editor.deliveryAddressDelete();
    EXPECT_TRUE(entry.deliveryAddress.isEmpty());
    // One row is expected, with valid time and date, an empty but non-null order number, the
    // head's customer number in tlfnr and the workstation id in pc.
    QSqlQuery q = db().exec(QStringLiteral("SELECT time, dato, ordrenr, tlfnr, pc, hvad FROM log"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toDateTime().isValid());
    EXPECT_TRUE(q.value(1).toDateTime().isValid());
    EXPECT_EQ(q.value(2).toString(), "");
    EXPECT_FALSE(q.value(2).isNull());
    EXPECT_EQ(q.value(3).toString(), "66554433");
    EXPECT_EQ(q.value(4).toString(), state.workstationId);
    EXPECT_EQ(q.value(5).toString(), "Slet lev.adr.");
    EXPECT_FALSE(q.next());
    EXPECT_EQ(prompter.shown().back().text, "Er du HELT sikker på at du vil slette lev. adressen???");
}

TEST_F(DeliveryAddressDialog, SearchFillsFromTheCustomerOrSaysNoneWasFound)
{
    entry.deliveryAddress.customerNumber = QStringLiteral("123");
    entry.deliveryAddress.name = QStringLiteral("Beholdt");
    // Searching for a number that belongs to no customer shows a message and leaves the typed
    // fields alone.
    EXPECT_FALSE(editor.deliveryAddressSearch());
    EXPECT_EQ(prompter.shown().back().text, "Fandt ingen med det kunde nr");
    EXPECT_EQ(entry.deliveryAddress.name, "Beholdt");

    insertRow(db(), QStringLiteral("cust"), {{"custnr", "123"}, {"navn", "Festsal"}, {"adresse", "Sal 1"},
                                             {"postnr", "5000"}, {"postby", "Odense C"}, {"email", "s@x.dk"}});
    EXPECT_TRUE(editor.deliveryAddressSearch());
    EXPECT_EQ(entry.deliveryAddress.caption, "Kunde data");
    EXPECT_EQ(entry.deliveryAddress.name, "Festsal");
    EXPECT_EQ(entry.deliveryAddress.address, "Sal 1");
    EXPECT_EQ(entry.deliveryAddress.email, "s@x.dk");
}

TEST_F(DeliveryAddressDialog, OkAsksAboutTheDrivingChargeOnlyForAKnownPostCode)
{
    entry.head.customer.drivingCharge = QStringLiteral("100");
    editor.deliveryAddressOk(); // empty address, empty post code: no question
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 0);
    EXPECT_FALSE(entry.head.separateAddress);

    entry.deliveryAddress.postCode = QStringLiteral("5000");
    // Declining keeps the charge at 100, and accepting re-prices it from 5000 to 350. Both answers
    // mark a separate address.
    prompter.answer({false});
    editor.deliveryAddressOk();
    EXPECT_EQ(entry.head.customer.drivingCharge, "100");
    EXPECT_TRUE(entry.head.separateAddress);
    prompter.answer({true});
    editor.deliveryAddressOk();
    EXPECT_EQ(entry.head.customer.drivingCharge, "350");
}

TEST_F(DeliveryAddressDialog, TheButtonReadsSammeAgainWhenTheDialogClosesEmpty)
{
    // When the dialog closes empty, separateAddress stays false. A filled field such as a name
    // sets it.
    dialogs.onDeliveryAddress = [&] { EXPECT_EQ(entry.deliveryAddress.caption, "Opret ny lev adresse"); };
    editor.deliveryAddressButtonClicked();
    EXPECT_FALSE(entry.head.separateAddress);
    dialogs.onDeliveryAddress = [&] { entry.deliveryAddress.name = QStringLiteral("Festsal"); };
    editor.deliveryAddressButtonClicked();
    EXPECT_TRUE(entry.head.separateAddress);
}

} // namespace
