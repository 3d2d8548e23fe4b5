/*
 * Tests how the editor starts a new order, quote or credit note. Each command must replace this
 * workstation's rows in gemvare with fee lines, plus washing lines for orders and quotes. It must
 * also clear the customer and head fields except the ones each kind keeps, and call the lines view
 * and list routines. The fixture seeds items, groups and setup, fills the screen with values that
 * should be cleared or kept, and reads lines back per workstation. A recording double stands in
 * for the view and the list so that call counts can be checked.
 */
#include "OrderTestSupport.h"

#include <QSqlQuery>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// One gemvare row as read back by lines(): the line number and five columns kept as strings, so
// quantities and prices compare as the text that was written (for example "75,00").
struct Line {
    int lineNo;
    QString itemNumber;
    QString name;
    QString quantity;
    QString type;
    QString price;
};

// Stands in for both the lines view and the order list and only counts calls. Both overloads of
// fillOrderLinesView bump the same counter, so the test sees one fill whichever overload the
// editor uses.
class RecordingRoutines : public OrderLinesView, public OrderListControl {
public:
    int linesViewFilled = 0;
    int quoteListEnsured = 0;
    int unfiltered = 0;
    void fillOrderLinesView() override { ++linesViewFilled; }
    void fillOrderLinesView(QList<WorkLine>&) override { ++linesViewFilled; }
    void ensureQuoteList() override { ++quoteListEnsured; }
    void unfilterOrderList() override { ++unfiltered; }
};

class NewDocument : public OrderEditorTest {
protected:
    // Groups are inserted as 80, 10, 9 so that the test can see them come back sorted by number.
    void seedItems()
    {
        // Three fee items, the dish-wash item and two of the four washing items.
        insertRow(db(), QStringLiteral("vare"), {{"vnr", "80-1"}, {"vnavn", "Ekspeditionsgebyr"}, {"varetype", 3},
                                                 {"price1", "75,00"}, {"gruppe", "80"}, {"moms", "25"}, {"norabat", "1"}});
        // A plain item (varetype 0) that the Miljøgebyr fee names in refnr1.
        insertRow(db(), QStringLiteral("vare"), {{"vnr", "10-5"}, {"vnavn", "Stol"}, {"varetype", 0}, {"price1", "9,00"}});
        insertRow(db(), QStringLiteral("vare"), {{"vnr", "80-2"}, {"vnavn", "Miljøgebyr"}, {"varetype", 3},
                                                 {"price1", "25,00"}, {"refnr1", "10-5"}});
        insertRow(db(), QStringLiteral("vare"), {{"vnr", "80-3"}, {"vnavn", "Emballage"}, {"varetype", 3}, {"price1", "10,00"}});
        // The item named as opvask in setup below. It is inserted as varetype 2, yet its work line
        // is expected with type 3.
        insertRow(db(), QStringLiteral("vare"), {{"vnr", "90-100"}, {"vnavn", "Opvask"}, {"varetype", 2}, {"price1", "2,50"}});
        insertRow(db(), QStringLiteral("vare"), {{"vnr", "90-200"}, {"vnavn", "Opvask glas"}, {"varetype", 2}, {"price1", "1,50"}});
        insertRow(db(), QStringLiteral("vare"), {{"vnr", "90-400"}, {"vnavn", "Opvask bestik"}, {"varetype", 1}, {"price1", "0,50"}});
        insertRow(db(), QStringLiteral("gruppe"), {{"nr", "80"}, {"navn", "Gebyrer"}});
        insertRow(db(), QStringLiteral("gruppe"), {{"nr", "10"}, {"navn", "Stole"}});
        insertRow(db(), QStringLiteral("gruppe"), {{"nr", "9"}, {"navn", "Borde"}});
        // Turns on autovask with 90-100 as the dish-wash item. Without this update, the second
        // test shows that a new order gets no washing lines.
        db().exec(QStringLiteral("UPDATE setup SET autovask = 1, opvask = '90-100', bt = 3"));
    }

    // Returns this workstation's rows in line-number order. For the fixture's own workstation it
    // also checks that rt, chang, status and kuvert are "0" on every line. Another workstation's
    // rows are only read, because they were inserted without those columns.
    QList<Line> lines(const QString& workstation)
    {
        QSqlQuery q = db().exec(QStringLiteral("SELECT linienr, vnr, vnavn, antal, varetype, price1, rt, chang, "
                                               "status, kuvert FROM gemvare WHERE pcnr = ? ORDER BY linienr"),
                                {workstation});
        QList<Line> result;
        while (q.next()) {
            if (workstation != state.workstationId) {
                result.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString(), q.value(5).toString()});
                continue;
            }
            EXPECT_EQ(q.value(6).toString(), "0");
            EXPECT_EQ(q.value(7).toString(), "0");
            EXPECT_EQ(q.value(8).toString(), "0");
            EXPECT_EQ(q.value(9).toString(), "0");
            result.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString(), q.value(4).toString(), q.value(5).toString()});
        }
        return result;
    }

    // Fills everything a new document may clear or keep.
    void fillScreen()
    {
        // The workstation department differs from the head's "Vejle", so the cases can tell that a
        // credit note takes the workstation's department while orders and quotes leave it blank.
        state.workstationDepartment = QStringLiteral("Odense");
        state.orderEditMode = OrderEditMode::EditOrder;
        state.webOrderOnScreen = true;
        state.orderDatesChanged = true;
        // One tally entry, so that the command is seen to empty the list.
        state.referenceTally.append({QStringLiteral("10-5"), 4});
        // These forecast days must survive every command.
        state.forecastFromDay = 17;
        state.forecastToDay = 19;
        OrderHead& h = entry.head;
        h.customer = {"12345678", "Hansen", "77", "-10%", "3", 7, true, "Jens", "350", false};
        h.separateAddress = true;
        h.department = "Vejle";
        h.useDate = "12-03-2024";
        h.covers = "40";
        h.occasion = "Bryllup";
        h.customerInfo = "God kunde";
        h.orderText = "<p>tekst</p>";
        h.history = "Oprettet af AB";
        h.historyVisible = true;
        h.groupGridShown = false;
        // The copied order number is the one head field every command keeps.
        h.copiedOrderNumber = "1001";
        entry.card.number = "12345678";
        entry.card.name = "Hansen";
        entry.card.requisition = "R-9";
        entry.card.fax = "11";
        entry.card.cvr = "DK1";
        entry.card.customerType = businessCustomer;
        entry.card.category = "B";
        entry.card.contact = "Jens";
        entry.card.contactNames = {"Jens"};
        entry.card.loadedId = 5;
        entry.contact = {{"Jens"}, "Jens", "j@x.dk", "22"};
        entry.deliveryAddress.name = "Festsal";
        entry.deliveryAddress.postCode = "5000";
        // The whole-day flag is cleared only by a new order. The delivery date stays for all three
        // kinds.
        entry.dates.wholeDay = true;
        entry.dates.delivery = QDate(2024, 3, 11);
        // Only a new quote clears the packing-slip note.
        entry.packingSlipNote = "<p>Bagindgang</p>";
    }
};

TEST_F(NewDocument, EachCommandClearsTheScreenSetsItsModeAndPutsItsStartLines)
{
    seedItems();
    // Another workstation's id, whose line must be left alone by every command.
    const QString other = QStringLiteral("99999999192.168.1.99");
    insertRow(db(), QStringLiteral("gemvare"), {{"pcnr", other}, {"linienr", 1}, {"vnr", "10-5"}, {"antal", "3"}});
    // A stale line of this workstation. The first command must delete it before writing its start
    // lines.
    insertRow(db(), QStringLiteral("gemvare"), {{"pcnr", state.workstationId}, {"linienr", 1}, {"vnr", "old"}});

    // The three fee items come first, each at quantity 1: 75 + 25 + 10 gives the expected total of
    // 110,00.
    const QList<Line> fees{{1, "80-1", "Ekspeditionsgebyr", "1", "3", "75,00"},
                           {2, "80-2", "Miljøgebyr", "1", "3", "25,00"},
                           {3, "80-3", "Emballage", "1", "3", "10,00"}};
    QList<Line> withWashing = fees;
    withWashing << Line{4, "90-100", "Opvask", "0", "3", "2,50"} << Line{5, "90-200", "Opvask glas", "0", "3", "1,50"}
                << Line{6, "", "", "0", "3", ""} << Line{7, "90-400", "Opvask bestik", "0", "3", "0,50"}
                << Line{8, "", "", "0", "3", ""};

    // What each kind must produce: its mode text, its caption and its lines. It also gives the
    // department expected afterwards and whether the packing note, the whole-day flag and the
    // customer row id are cleared.
    struct Case {
        NewDocumentKind kind;
        QString mode;
        QString caption;
        QList<Line> lines;
        QString department;
        bool packingNoteCleared;
        bool wholeDayCleared;
        bool rowIdCleared;
    };
    // Order and quote get the washing lines and the credit note gets only the fees. The row id is
    // cleared only for an order, and the packing note only for a quote.
    const Case cases[] = {
        {NewDocumentKind::Order, "ny", "Opret ny ordre", withWashing, "", false, true, true},
        {NewDocumentKind::Quote, "nytilbud", "Opret nyt tilbud", withWashing, "", true, false, false},
        {NewDocumentKind::CreditNote, "nykredit", "Opret ny kreditnota", fees, "Odense", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        // The screen is refilled on each pass, so each kind starts from the same filled state. Its
        // lines replace those the previous kind wrote.
        fillScreen();
        // A fresh recorder per case keeps the counters at zero. It is handed to the editor again
        // because the previous one went out of scope.
        RecordingRoutines routines;
        editor.setLinesView(&routines);
        editor.setListControl(&routines);
        editor.startNewDocument(c.kind);

        EXPECT_EQ(orderEditModeText(state.orderEditMode), c.mode);
        EXPECT_EQ(entry.head.caption, c.caption);
        const QList<Line> got = lines(state.workstationId);
        ASSERT_EQ(got.size(), c.lines.size());
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].lineNo, c.lines[i].lineNo);
            EXPECT_EQ(got[i].itemNumber, c.lines[i].itemNumber);
            EXPECT_EQ(got[i].name, c.lines[i].name);
            EXPECT_EQ(got[i].quantity, c.lines[i].quantity);
            EXPECT_EQ(got[i].type, c.lines[i].type);
            EXPECT_EQ(got[i].price, c.lines[i].price);
        }
        // Another workstation's lines stay as they were.
        const QList<Line> others = lines(other);
        // The other workstation's single line has survived each command, not only the first.
        ASSERT_EQ(others.size(), 1);
        EXPECT_EQ(others[0].itemNumber, "10-5");
        EXPECT_EQ(others[0].quantity, "3");

        const OrderHead& h = entry.head;
        EXPECT_EQ(h.department, c.department);
        EXPECT_EQ(h.customer.number, "");
        EXPECT_EQ(h.customer.name, "");
        EXPECT_EQ(h.customer.discount, "");
        // Besides the clearing, the customer's price list and payment term come back as "1" and 3,
        // and delivers is true.
        EXPECT_EQ(h.customer.priceList, "1");
        EXPECT_EQ(h.customer.paymentTerm, 3);
        EXPECT_EQ(h.customer.contact, "");
        EXPECT_EQ(h.customer.drivingCharge, "");
        EXPECT_TRUE(h.customer.delivers);
        EXPECT_EQ(h.customer.rowId.isEmpty(), c.rowIdCleared);
        EXPECT_FALSE(h.separateAddress);
        EXPECT_EQ(h.useDate, "");
        EXPECT_EQ(h.covers, "0");
        EXPECT_EQ(h.occasion, "");
        EXPECT_EQ(h.customerInfo, "");
        EXPECT_EQ(h.orderText, "");
        EXPECT_FALSE(h.historyVisible);
        EXPECT_TRUE(h.groupGridShown);
        EXPECT_EQ(h.copiedOrderNumber, "1001");
        EXPECT_EQ(h.total, "110,00"); // the three fees; the washing lines are 0 of each
        // Groups come back ordered by number (9, 10, 80), not in the order seedItems inserted
        // them.
        ASSERT_EQ(h.groups.size(), 3);
        EXPECT_EQ(h.groups[0].nr, 9);
        EXPECT_EQ(h.groups[1].nr, 10);
        EXPECT_EQ(h.groups[2].nr, 80);

        EXPECT_EQ(entry.card.number, "");
        EXPECT_EQ(entry.card.name, "");
        EXPECT_EQ(entry.card.requisition, "");
        EXPECT_EQ(entry.card.fax, "");
        EXPECT_EQ(entry.card.cvr, "");
        EXPECT_EQ(entry.card.contact, "");
        EXPECT_TRUE(entry.card.contactNames.isEmpty());
        EXPECT_FALSE(entry.card.loadedId.has_value());
        EXPECT_TRUE(entry.contact.names.isEmpty());
        EXPECT_EQ(entry.contact.name, "");
        EXPECT_EQ(entry.contact.email, "");
        EXPECT_TRUE(entry.deliveryAddress.isEmpty());
        EXPECT_EQ(entry.packingSlipNote.isEmpty(), c.packingNoteCleared);
        EXPECT_EQ(!entry.dates.wholeDay, c.wholeDayCleared);
        EXPECT_EQ(entry.dates.delivery, QDate(2024, 3, 11)); // the dialog's dates stay

        EXPECT_FALSE(state.webOrderOnScreen);
        EXPECT_FALSE(state.orderDatesChanged);
        EXPECT_TRUE(state.referenceTally.isEmpty());
        EXPECT_EQ(state.forecastFromDay, 17);
        EXPECT_EQ(state.forecastToDay, 19);
        // Every command switches the work-line listing back to item-number order.
        EXPECT_FALSE(state.workLinesByLineNumber);

        EXPECT_EQ(routines.linesViewFilled, 1);
        EXPECT_EQ(routines.unfiltered, 1);
        // The quote list is ensured only for a new quote. Every kind fills the lines view and
        // unfilters the order list exactly once.
        EXPECT_EQ(routines.quoteListEnsured, c.kind == NewDocumentKind::Quote ? 1 : 0);
    }
}

// No varetype 3 item and no setup update here, so the stale line is deleted and nothing takes its
// place. The total is formatted as "0,00".
TEST_F(NewDocument, WithoutFeeItemsAndWithoutWashingANewOrderHasNoLines)
{
    insertRow(db(), QStringLiteral("vare"), {{"vnr", "10-5"}, {"vnavn", "Stol"}, {"varetype", 0}});
    insertRow(db(), QStringLiteral("gemvare"), {{"pcnr", state.workstationId}, {"linienr", 1}, {"vnr", "old"}});
    editor.startNewDocument(NewDocumentKind::Order);
    EXPECT_TRUE(lines(state.workstationId).isEmpty());
    EXPECT_TRUE(editor.workLines().isEmpty());
    EXPECT_EQ(entry.head.total, "0,00");
}

TEST_F(NewDocument, AFailedCommandLeavesTheDocumentOnScreenAsItWas)
{
    seedItems();
    fillScreen();
    // A caption unlike any new-document caption, so the test can see that it was not overwritten.
    entry.head.caption = QStringLiteral("Ret ordre");
    insertRow(db(), QStringLiteral("gemvare"), {{"pcnr", state.workstationId}, {"linienr", 1}, {"vnr", "10-5"}});
    // The second fee line cannot be written: the command fails after the
    // old line was deleted and the first fee line written.
    db().exec(QStringLiteral("ALTER TABLE gemvare ADD CONSTRAINT few CHECK (linienr < 2)"));

    // The DbError reaches the caller. Mode, caption, head, card, packing note, web-order flag and
    // tally must all keep their pre-command values.
    EXPECT_THROW(editor.startNewDocument(NewDocumentKind::Quote), DbError);
    EXPECT_EQ(state.orderEditMode, OrderEditMode::EditOrder);
    EXPECT_EQ(entry.head.caption, "Ret ordre");
    EXPECT_EQ(entry.head.customer.number, "12345678");
    EXPECT_EQ(entry.head.occasion, "Bryllup");
    EXPECT_EQ(entry.card.name, "Hansen");
    EXPECT_EQ(entry.packingSlipNote, "<p>Bagindgang</p>");
    EXPECT_TRUE(state.webOrderOnScreen);
    EXPECT_EQ(state.referenceTally.size(), 1);
    // The old document's line is still there, alone: the delete was rolled back.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GROUP_CONCAT(vnr) FROM gemvare WHERE pcnr = ?"),
                          {state.workstationId})
                  .toString(),
              "10-5");
}

TEST_F(NewDocument, ABlankDishWashItemStillGivesItsLine)
{
    // autovask is on but opvask is empty. No fee items are seeded, so only the five washing lines
    // are expected.
    db().exec(QStringLiteral("UPDATE setup SET autovask = 1, opvask = ''"));
    editor.startNewDocument(NewDocumentKind::Quote);
    const QList<Line> got = lines(state.workstationId);
    // The first line belongs to the blank dish-wash item. It is still written, with empty item
    // number, quantity 0 and type 3.
    ASSERT_EQ(got.size(), 5);
    EXPECT_EQ(got[0].itemNumber, "");
    EXPECT_EQ(got[0].quantity, "0");
    EXPECT_EQ(got[0].type, "3");
}

TEST_F(NewDocument, WorkLinesAreListedByItemNumberOrByLineNumberAfterOpening)
{
    insertRow(db(), QStringLiteral("gemvare"), {{"pcnr", state.workstationId}, {"linienr", 1}, {"vnr", "30-1"}});
    insertRow(db(), QStringLiteral("gemvare"), {{"pcnr", state.workstationId}, {"linienr", 2}, {"vnr", "10-1"}});
    insertRow(db(), QStringLiteral("gemvare"), {{"pcnr", "other"}, {"linienr", 3}, {"vnr", "20-1"}});
    QList<WorkLine> got = editor.workLines();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].itemNumber, "10-1");
    state.workLinesByLineNumber = true;
    got = editor.workLines();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].itemNumber, "30-1");
}

} // namespace
