/*
 * Exercises the package storage functions and the package screens. A package is a head row in
 * pakkegruppe plus member rows in pakkevare, whose gruppe holds the package number. The member and
 * draft helpers build PackageDraft values, savePackage returns a PackageRefusal only when it
 * refuses, and storedMembers reads the members back for comparison. PackageScreensTest drives
 * PackageScreens with key events sent to its grids. RecordingDialog answers the add-member dialog,
 * and a ScriptedPrompter records messages and answers confirmations.
 */
#include "RegistersTestSupport.h"

#include "masterdata/PackageMemberPicker.h"
#include "masterdata/PackageScreens.h"
#include "masterdata/Packages.h"
#include "support/Deadlock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QApplication>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Every member line gets moms "25". The name defaults to empty, which savePackage accepts.
PackageMemberLine member(const char* nr, const char* antal, const char* pris, const char* navn = "")
{
    PackageMemberLine m;
    m.nr = QString::fromUtf8(nr);
    m.navn = QString::fromUtf8(navn);
    m.antal = QString::fromUtf8(antal);
    m.pris = QString::fromUtf8(pris);
    m.moms = QStringLiteral("25");
    return m;
}

// Group, prices, moms, text and noDiscount keep PackageDraft's defaults.
PackageDraft draft(const char* nr, const char* navn, QList<PackageMemberLine> members = {})
{
    PackageDraft d;
    d.nr = QString::fromUtf8(nr);
    d.navn = QString::fromUtf8(navn);
    d.members = std::move(members);
    return d;
}

// The members stored for a package number: "nr antal pris total" in item order.
QStringList storedMembers(Database& db, const QString& package)
{
    // Six columns are read, so varetype and slettet follow the total. Ordering by nr and then ID
    // would show two rows with the same number in the order they were stored.
    QStringList rows;
    QSqlQuery query = db.exec(QStringLiteral("SELECT nr, antal, pris, total, varetype, slettet FROM pakkevare "
                                             "WHERE gruppe = ? ORDER BY nr, ID"),
                              {package});
    while (query.next()) {
        QStringList columns;
        for (int c = 0; c < 6; ++c)
            columns << query.value(c).toString();
        rows << columns.join(QLatin1Char(' '));
    }
    return rows;
}

class PackagesTest : public DatabaseTest {};

TEST_F(PackagesTest, ANewPackageGetsItsHeadAndMembers)
{
    addItemGroup(db(), QStringLiteral("30"), QStringLiteral("Glas"));
    // The number is padded with spaces and the members are out of number order. Two of them belong
    // to groups other than 30, and none of the three exists as an item.
    PackageDraft d = draft(" 7 ", "Festpakke", {member("30-1", "2", "3,50"), member("40-1", "1", "10"),
                                                member("20-1", "1,5", "4")});
    d.group = QStringLiteral("30");
    d.prices[0] = QStringLiteral("45,00");
    d.tekst = QStringLiteral("Linje 1\nLinje 2");
    d.noDiscount = true;
    ASSERT_FALSE(savePackage(db(), d));

    ASSERT_EQ(rowCount(db(), QStringLiteral("pakkegruppe")), 1);
    QSqlQuery head = db().exec(QStringLiteral("SELECT nr, navn, vgruppe, varetype, slettet, price1, price2, moms, "
                                              "finans, erstat, norabat, tekst FROM pakkegruppe"));
    ASSERT_TRUE(head.next());
    // The number is stored trimmed, unset prices and moms are stored as "0", and noDiscount
    // becomes norabat "1".
    const QStringList expected{"7", "Festpakke", "30", "8", "0", "45,00", "0", "0", "0", "0", "1",
                               "Linje 1\nLinje 2"};
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(head.value(c).toString(), expected[c]) << c;
    // Each total is antal × pris with two decimals and a decimal comma: 1,5 × 4 = 6,00 and 2 ×
    // 3,50 = 7,00. Rows come back sorted by number, not in draft order.
    EXPECT_EQ(storedMembers(db(), QStringLiteral("7")),
              (QStringList{"20-1 1,5 4 6,00 19 0", "30-1 2 3,50 7,00 19 0", "40-1 1 10 10,00 19 0"}));
}

TEST_F(PackagesTest, SaveRefusals)
{
    struct Case {
        PackageDraft package;
        const char* message;
    };
    PackageDraft badPrice = draft("1", "Navn");
    badPrice.prices[2] = QStringLiteral("12x");
    PackageDraft badVat = draft("1", "Navn");
    badVat.moms = QStringLiteral("høj");
    // Each case has exactly one fault, and its refusal message is compared word for word.
    // prices[2] is reported as Salgspris3. An empty member price is refused, while empty head
    // prices are stored as "0".
    const Case cases[] = {
        {draft("  ", "Navn"), "Du SKAL have et pakke NR på"},
        {draft("1", " "), "Du SKAL have et pakke NAVN på"},
        {badPrice, "Salgspris3 skal være et tal"},
        {badVat, "Moms skal være et tal"},
        {draft("1", "Navn", {member("30-1", "to", "3")}), "Antal for 30-1 skal være et tal"},
        {draft("1", "Navn", {member("30-1", "2", "")}), "Prisen for 30-1 skal være et tal"},
    };
    for (const Case& c : cases) {
        PackageDraft d = c.package;
        const std::optional<PackageRefusal> refusal = savePackage(db(), d);
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, QString::fromUtf8(c.message));
    }
    // No refused draft wrote a head or a member.
    EXPECT_EQ(rowCount(db(), QStringLiteral("pakkegruppe")), 0);
    EXPECT_EQ(rowCount(db(), QStringLiteral("pakkevare")), 0);
}

TEST_F(PackagesTest, ADuplicateNumberIsRefused)
{
    PackageDraft first = draft("7", "Første", {member("30-1", "1", "1")});
    ASSERT_FALSE(savePackage(db(), first));
    // " 7" matches "7" after trimming. The second draft is therefore refused, and the first
    // package and its one member stay as they were.
    PackageDraft second = draft(" 7", "Anden", {member("40-1", "1", "1")});
    const std::optional<PackageRefusal> refusal = savePackage(db(), second);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Pakke nr. 7 findes allerede");
    EXPECT_EQ(rowCount(db(), QStringLiteral("pakkegruppe")), 1);
    EXPECT_EQ(storedMembers(db(), QStringLiteral("7")), QStringList{"30-1 1 1 1,00 19 0"});

    // An opened package renumbered onto another's number is refused too.
    PackageDraft other = draft("8", "Anden");
    // Renumbering a loaded package onto an existing number is refused too. Here savePackage
    // returning a value is that refusal.
    ASSERT_FALSE(savePackage(db(), other));
    std::optional<PackageDraft> opened = loadPackage(db(), db().scalar("SELECT ID FROM pakkegruppe WHERE nr = '8'").toLongLong());
    ASSERT_TRUE(opened);
    opened->nr = QStringLiteral("7");
    EXPECT_TRUE(savePackage(db(), *opened));
}

TEST_F(PackagesTest, ChangingAPackageWritesItsHeadByIdAndReplacesItsMembers)
{
    PackageDraft d = draft("7", "Festpakke", {member("30-1", "2", "3"), member("40-1", "1", "10")});
    ASSERT_FALSE(savePackage(db(), d));
    const qint64 id = db().scalar("SELECT ID FROM pakkegruppe").toLongLong();
    std::optional<PackageDraft> opened = loadPackage(db(), id);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->members.size(), 2);
    EXPECT_FALSE(opened->noDiscount);

    opened->navn = QStringLiteral("Stor festpakke");
    opened->noDiscount = true;
    // loadPackage returned the members sorted by number, so removing the first drops 30-1.
    opened->members.removeFirst();
    opened->members.append(member("50-1", "4", "2,5"));
    // The head is updated in place by id, and the stored members become exactly the draft's. The
    // new member totals 4 × 2,5 = 10,00.
    ASSERT_FALSE(savePackage(db(), *opened));
    EXPECT_EQ(columnOf(db(), "pakkegruppe", "navn", id).toString(), "Stor festpakke");
    EXPECT_EQ(columnOf(db(), "pakkegruppe", "norabat", id).toString(), "1");
    EXPECT_EQ(storedMembers(db(), QStringLiteral("7")),
              (QStringList{"40-1 1 10 10,00 19 0", "50-1 4 2,5 10,00 19 0"}));

    // Every member removed: the head stays without members.
    opened = loadPackage(db(), id);
    // With every member cleared and noDiscount reset, norabat goes back to "0" and the head
    // remains alone in pakkegruppe.
    opened->members.clear();
    opened->noDiscount = false;
    ASSERT_FALSE(savePackage(db(), *opened));
    EXPECT_EQ(rowCount(db(), QStringLiteral("pakkegruppe")), 1);
    EXPECT_EQ(columnOf(db(), "pakkegruppe", "norabat", id).toString(), "0");
    EXPECT_TRUE(storedMembers(db(), QStringLiteral("7")).isEmpty());
}

TEST_F(PackagesTest, ARenumberMovesItsMembers)
{
    PackageDraft d = draft("7", "Festpakke", {member("30-1", "2", "3")});
    ASSERT_FALSE(savePackage(db(), d));
    PackageDraft other = draft("9", "Anden", {member("60-1", "1", "1")});
    ASSERT_FALSE(savePackage(db(), other));
    const qint64 id = db().scalar("SELECT ID FROM pakkegruppe WHERE nr = '7'").toLongLong();
    std::optional<PackageDraft> opened = loadPackage(db(), id);
    // Renumbering 7 to 17 keeps the head's id and moves its member to 17, while package 9's member
    // is untouched.
    opened->nr = QStringLiteral("17");
    ASSERT_FALSE(savePackage(db(), *opened));
    EXPECT_EQ(rowCount(db(), QStringLiteral("pakkegruppe")), 2);
    EXPECT_EQ(columnOf(db(), "pakkegruppe", "nr", id).toString(), "17");
    EXPECT_TRUE(storedMembers(db(), QStringLiteral("7")).isEmpty());
    EXPECT_EQ(storedMembers(db(), QStringLiteral("17")), QStringList{"30-1 2 3 6,00 19 0"});
    EXPECT_EQ(storedMembers(db(), QStringLiteral("9")), QStringList{"60-1 1 1 1,00 19 0"});
}

TEST_F(PackagesTest, ASaveThatTheServerPicksAsADeadlocksVictimIsMadeAgainWholeAndUnseen)
{
    PackageDraft d = draft("7", "Festpakke", {member("30-1", "2", "3"), member("40-1", "1", "10")});
    ASSERT_FALSE(savePackage(db(), d));
    const qint64 id = db().scalar("SELECT ID FROM pakkegruppe").toLongLong();
    std::optional<PackageDraft> opened = loadPackage(db(), id);
    ASSERT_TRUE(opened);
    opened->navn = QStringLiteral("Stor festpakke");
    opened->members.append(member("50-1", "4", "2,5"));

    // Another workstation holds the members while this save has written
    // the head, and then wants the head.
    ScriptedPrompter prompter;
    std::optional<PackageRefusal> refusal;
    bool saved = false;
    // The two statements run on a second connection against the save. The callback receives the
    // connection the server is to pick as the victim.
    meetInDeadlock(testDb_,
                   {QStringLiteral("SELECT ID FROM pakkevare WHERE gruppe = '7' FOR UPDATE"), {},
                    QStringLiteral("SELECT ID FROM pakkegruppe WHERE ID = ? FOR UPDATE"), {id}},
                   [&](Database& victim) {
                       // runAction reports whether the action finished without an error. The save
                       // must come through the deadlock without the prompter showing anything.
                       saved = runAction(prompter, [&] { refusal = savePackage(victim, *opened); });
                   });
    EXPECT_TRUE(saved);
    EXPECT_FALSE(refusal);
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.shown().value(0).text.toStdString();
    EXPECT_EQ(columnOf(db(), "pakkegruppe", "navn", id).toString(), "Stor festpakke");
    // The members once, as the save made them the second time.
    EXPECT_EQ(storedMembers(db(), QStringLiteral("7")),
              (QStringList{"30-1 2 3 6,00 19 0", "40-1 1 10 10,00 19 0", "50-1 4 2,5 10,00 19 0"}));
}

TEST_F(PackagesTest, AFailureBetweenHeadAndMembersKeepsTheOldPackage)
{
    PackageDraft d = draft("7", "Festpakke", {member("30-1", "2", "3")});
    ASSERT_FALSE(savePackage(db(), d));
    const qint64 id = db().scalar("SELECT ID FROM pakkegruppe").toLongLong();
    // The trigger makes only inserts of member 99-1 fail. The save therefore fails after it has
    // written the head.
    testDb_.runSql(QStringLiteral(
        "DELIMITER //\n"
        "CREATE TRIGGER pakkevare_no_tents BEFORE INSERT ON pakkevare FOR EACH ROW\n"
        "BEGIN IF NEW.nr = '99-1' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'spærret'; END IF; END//\n"
        "DELIMITER ;\n"));

    std::optional<PackageDraft> opened = loadPackage(db(), id);
    opened->navn = QStringLiteral("Ændret");
    opened->members.append(member("99-1", "1", "1"));
    ScriptedPrompter prompter;
    // runAction returns false and shows one error. The unchanged name and the single old member
    // show that the head update and the member writes were undone together.
    EXPECT_FALSE(runAction(prompter, [&] { savePackage(db(), *opened); }));
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
    EXPECT_EQ(columnOf(db(), "pakkegruppe", "navn", id).toString(), "Festpakke");
    EXPECT_EQ(storedMembers(db(), QStringLiteral("7")), QStringList{"30-1 2 3 6,00 19 0"});

    // A new package fails whole as well.
    PackageDraft fresh = draft("8", "Ny", {member("99-1", "1", "1")});
    // A new package whose member insert fails leaves no head behind, so only package 7 remains.
    EXPECT_FALSE(runAction(prompter, [&] { savePackage(db(), fresh); }));
    EXPECT_EQ(rowCount(db(), QStringLiteral("pakkegruppe")), 1);
}

TEST_F(PackagesTest, DeletingAPackageRemovesItsHeadAndMembers)
{
    PackageDraft a = draft("7", "A", {member("30-1", "2", "3"), member("40-1", "1", "1")});
    PackageDraft b = draft("8", "B", {member("30-1", "1", "3")});
    ASSERT_FALSE(savePackage(db(), a));
    ASSERT_FALSE(savePackage(db(), b));
    // Deleting package 7 by id leaves package 8 and its member untouched, even though both
    // packages hold item 30-1.
    deletePackage(db(), db().scalar("SELECT ID FROM pakkegruppe WHERE nr = '7'").toLongLong());
    EXPECT_EQ(rowCount(db(), QStringLiteral("pakkegruppe")), 1);
    EXPECT_TRUE(storedMembers(db(), QStringLiteral("7")).isEmpty());
    EXPECT_EQ(storedMembers(db(), QStringLiteral("8")).size(), 1);
}

TEST_F(PackagesTest, ListAndPickList)
{
    // Package 2 is marked slettet after it is added, so the list holds only 1 and 3, sorted by
    // number. An empty first price shows as "0,00".
    addPackage(db(), {.nr = "2", .name = "B-pakke", .group = "30", .prices = {"", "", "", "", ""}});
    addPackage(db(), {.nr = "1", .name = "A-pakke", .group = "30", .prices = {"12,50", "", "", "", ""}});
    db().exec(QStringLiteral("UPDATE pakkegruppe SET slettet = '1' WHERE nr = '2'"));
    addPackage(db(), {.nr = "3", .name = "C-pakke", .group = "30", .prices = {"", "", "", "", ""}});
    const QList<PackageListRow> list = loadPackageList(db());
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].nr, "1");
    EXPECT_EQ(list[0].pris, "12,50");
    EXPECT_EQ(list[1].nr, "3");
    EXPECT_EQ(list[1].pris, "0,00");

    addItem(db(), {.vnr = "30-2", .name = "Vinglas", .stock = 40, .prices = {"3", "", "2,5", "", ""}, .plasnr = 1});
    addItem(db(), {.vnr = "30-1", .name = "Ølglas", .stock = 10, .prices = {"4", "", "", "", ""}, .plasnr = 2});
    // Price level 3 reads each item's third price, so "2,5" becomes "2,50" and a missing one
    // "0,00". antal is the item's stock.
    const QList<PackagePickRow> byNumber = loadPackagePickList(db(), QStringLiteral("30"), 3, false);
    ASSERT_EQ(byNumber.size(), 2);
    EXPECT_EQ(byNumber[0].nr, "30-1");
    EXPECT_EQ(byNumber[0].pris, "0,00");
    EXPECT_EQ(byNumber[0].antal, "10");
    EXPECT_EQ(byNumber[1].pris, "2,50");
    // With the last argument true the order changes, and 30-2 comes first at price level 1.
    EXPECT_EQ(loadPackagePickList(db(), QStringLiteral("30"), 1, true).first().nr, "30-2");
}

TEST(PackageMemberRequest, KeysAndCovers)
{
    PackageItem item;
    item.vnr = QStringLiteral("30-1");
    item.vnavn = QStringLiteral("Ølglas");
    item.prices = {QStringLiteral("4"), QString(), QStringLiteral("3,5"), QString(), QString()};
    struct Case {
        QChar typed;
        const char* covers;
        bool opens;
        const char* quantity;
        bool coversTicked;
    };
    // A typed digit opens with that digit as the quantity whatever the covers, and ',' opens with
    // ",". '0' and letters open nothing. Without a typed character the covers decide: "40" gives
    // quantity 40 with covers ticked, while "0", blank or "abc" give quantity 1 unticked.
    const Case cases[] = {
        {QChar(u'3'), "40", true, "3", false},  {QChar(u','), "40", true, ",", false},
        {QChar(u'0'), "40", false, "", false},  {QChar(u'a'), "40", false, "", false},
        {QChar(), "0", true, "1", false},       {QChar(), "", true, "1", false},
        {QChar(), "40", true, "40", true},      {QChar(), "abc", true, "1", false},
    };
    for (const Case& c : cases) {
        const std::optional<PackageMemberRequest> request
            = packageMemberRequest(item, 1, c.typed, QString::fromUtf8(c.covers), QStringLiteral("30"));
        ASSERT_EQ(request.has_value(), c.opens) << c.covers;
        if (!request)
            continue;
        EXPECT_EQ(request->quantity, c.quantity) << c.covers;
        EXPECT_EQ(request->covers, c.coversTicked) << c.covers;
        // The price is the chosen level's price with two decimals. Here level 1 turns "4" into
        // "4,00", and the group is the one passed in.
        EXPECT_EQ(request->price, "4,00");
        EXPECT_EQ(request->group, "30");
    }
    // Level 3 gives "3,50" and the empty level 2 gives "0,00". Only an empty first price stops the
    // request, whether a digit was typed or covers were given.
    EXPECT_EQ(packageMemberRequest(item, 3, QChar(u'2'), {}, {})->price, "3,50");
    EXPECT_EQ(packageMemberRequest(item, 2, QChar(u'2'), {}, {})->price, "0,00");
    item.prices[0].clear();
    EXPECT_FALSE(packageMemberRequest(item, 3, QChar(u'2'), {}, {}));
    EXPECT_FALSE(packageMemberRequest(item, 3, QChar(), QStringLiteral("5"), {}));
}

// ---------------------------------------------------------------------------
// The screens.

// The add-item dialog as the order screen would answer: records what it was
// asked and hands back one member of the typed quantity.
class RecordingDialog final : public PackageMemberDialogLink {
public:
    // Counts each read, and writes "0" back for a blank count so the test can see that write.
    QString takeCoverCount() override
    {
        ++coverReads;
        if (covers.trimmed().isEmpty())
            covers = QStringLiteral("0");
        return covers;
    }
    QList<PackageMemberLine> pickMember(const PackageMemberRequest& request) override
    {
        requests.append(request);
        PackageMemberLine m;
        m.nr = request.number;
        m.navn = request.name;
        m.antal = request.quantity;
        m.pris = request.price;
        m.moms = request.vat;
        // A lone "," quantity is totalled as 1, and a total memberTotal cannot compute becomes an
        // empty string.
        m.total = memberTotal(request.quantity == QLatin1String(",") ? "1" : request.quantity, request.price)
                      .value_or(QString());
        m.gruppe = request.group;
        return {m};
    }
    QString covers;
    int coverReads = 0;
    QList<PackageMemberRequest> requests;
};

class PackageScreensTest : public RegistersTest {
protected:
    // Group 30 gets two items: 30-1 with only a first price, and 30-2 with only a second, which
    // the pick grid must never hand to the dialog.
    PackageScreensTest()
    {
        screens = std::make_unique<PackageScreens>(db(), state, prompter, texts, *window, window->commands());
        screens->setMemberDialog(&dialog);
        addItemGroup(db(), QStringLiteral("30"), QStringLiteral("Glas"));
        addItemGroup(db(), QStringLiteral("40"), QStringLiteral("Service"));
        addItem(db(), {.vnr = "30-1", .name = "Ølglas", .stock = 10, .prices = {"4", "", "", "", ""}});
        addItem(db(), {.vnr = "30-2", .name = "Vinglas", .stock = 10, .prices = {"", "5", "", "", ""}});
    }

    // Sends the key press straight to the widget. For digit keys, text carries the typed
    // character.
    void key(QWidget* widget, int k, const QString& text = {})
    {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &event);
    }

    RecordingDialog dialog;
    std::unique_ptr<PackageScreens> screens;
};

TEST_F(PackageScreensTest, EnterWithNoCoversGivesOneAndTypedZeroDoesNothing)
{
    window->runCommand(Command::NewPackage);
    EXPECT_EQ(window->visibleScreen(), Screen::PackageEditor);
    EXPECT_EQ(state.orderEditMode, OrderEditMode::NewPackage);
    PackageEditorScreen* editor = screens->editor();
    // The two groups from the constructor. Return on the group grid opens the pick grid for its
    // current group, which holds both items.
    ASSERT_EQ(editor->groupGrid()->rowCount(), 2);
    key(editor->groupGrid(), Qt::Key_Return);
    EXPECT_FALSE(editor->pickGrid()->isHidden());
    ASSERT_EQ(editor->pickGrid()->rowCount(), 2);

    // A typed 0 is no quantity and asks the dialog nothing.
    key(editor->pickGrid(), Qt::Key_0, QStringLiteral("0"));
    EXPECT_TRUE(dialog.requests.isEmpty());

    // Return with a blank cover count asks for quantity 1 unticked and writes "0" back into the
    // count.
    key(editor->pickGrid(), Qt::Key_Return);
    ASSERT_EQ(dialog.requests.size(), 1);
    EXPECT_EQ(dialog.requests[0].quantity, "1");
    EXPECT_FALSE(dialog.requests[0].covers);
    EXPECT_EQ(dialog.covers, "0"); // the blank count was written back

    dialog.covers = QStringLiteral("25");
    key(editor->pickGrid(), Qt::Key_Return);
    ASSERT_EQ(dialog.requests.size(), 2);
    EXPECT_EQ(dialog.requests[1].quantity, "25");
    EXPECT_TRUE(dialog.requests[1].covers);

    // A typed digit goes straight to a request of that quantity without reading the cover count,
    // so coverReads stays 2.
    key(editor->pickGrid(), Qt::Key_3, QStringLiteral("3"));
    ASSERT_EQ(dialog.requests.size(), 3);
    EXPECT_EQ(dialog.requests[2].quantity, "3");
    EXPECT_EQ(dialog.coverReads, 2);
    EXPECT_EQ(screens->members().size(), 3);
    EXPECT_EQ(editor->memberGrid()->rowCount(), 3);

    // An item without a first price is never offered to the dialog.
    editor->pickGrid()->setCurrentCell(1, 0);
    key(editor->pickGrid(), Qt::Key_Return);
    key(editor->pickGrid(), Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(dialog.requests.size(), 3);
    EXPECT_TRUE(prompter.shown().isEmpty());

    // Escape goes back to the groups.
    key(editor->pickGrid(), Qt::Key_Escape);
    EXPECT_TRUE(editor->pickGrid()->isHidden());
}

TEST_F(PackageScreensTest, NewPackageSavedAndTheEditorStaysForTheNext)
{
    window->runCommand(Command::NewPackage);
    PackageEditorScreen* editor = screens->editor();
    field(editor, QStringLiteral("Pakke Nr"))->setText(QStringLiteral("5"));
    field(editor, QStringLiteral("Pakkenavn"))->setText(QStringLiteral("Glaspakke"));
    field(editor, QStringLiteral("Salgspris1"))->setText(QStringLiteral("99,50"));
    // The group box sets the package's own group to Service (40), separately from the group grid
    // used for picking items.
    editor->groupBox()->setCurrentIndex(editor->groupBox()->findText(QStringLiteral("Service")));
    key(editor->groupGrid(), Qt::Key_Return);
    // Typing 2 and then 4 adds two members of 30-1, one per key, not one member with quantity 24.
    key(editor->pickGrid(), Qt::Key_2, QStringLiteral("2"));
    key(editor->pickGrid(), Qt::Key_4, QStringLiteral("4"));
    ASSERT_EQ(screens->members().size(), 2);
    // The Delete key removes the member the grid stands on.
    editor->memberGrid()->setCurrentCell(0, 0);
    key(editor->memberGrid(), Qt::Key_Delete);
    ASSERT_EQ(screens->members().size(), 1);

    // Saving a new package stays in the editor in NewPackage mode and clears number, group and
    // members for the next one. The remaining member totals 4 × 4,00 = 16,00.
    button(editor, QStringLiteral("Gem"))->click();
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(window->visibleScreen(), Screen::PackageEditor);
    EXPECT_EQ(state.orderEditMode, OrderEditMode::NewPackage);
    EXPECT_TRUE(field(editor, QStringLiteral("Pakke Nr"))->text().isEmpty());
    EXPECT_EQ(editor->groupBox()->currentIndex(), -1);
    EXPECT_EQ(editor->memberGrid()->rowCount(), 0);
    EXPECT_EQ(db().scalar("SELECT vgruppe FROM pakkegruppe WHERE nr = '5'").toString(), "40");
    EXPECT_EQ(storedMembers(db(), QStringLiteral("5")), QStringList{"30-1 4 4,00 16,00 19 0"});

    // Without a name nothing is saved.
    field(editor, QStringLiteral("Pakke Nr"))->setText(QStringLiteral("6"));
    button(editor, QStringLiteral("Gem"))->click();
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, "Du SKAL have et pakke NAVN på");
    EXPECT_EQ(rowCount(db(), QStringLiteral("pakkegruppe")), 1);
}

TEST_F(PackageScreensTest, OpenChangeAndDeleteFromTheList)
{
    PackageDraft d = draft("7", "Festpakke", {member("40-1", "1", "10"), member("30-1", "2", "3")});
    d.group = QStringLiteral("30");
    d.tekst = QStringLiteral("To linjer\nher");
    ASSERT_FALSE(savePackage(db(), d));
    window->runCommand(Command::PackageList);
    QTreeWidget* list = screens->list()->list();
    // lineTexts joins the list's columns with |. The empty first price shows as 0, and the text's
    // line break shows as a space.
    EXPECT_EQ(lineTexts(list), QStringList{"7|Festpakke|0|To linjer her"});

    Q_EMIT list->itemDoubleClicked(list->topLevelItem(0), 1);
    EXPECT_EQ(state.orderEditMode, OrderEditMode::EditPackage);
    PackageEditorScreen* editor = screens->editor();
    EXPECT_EQ(field(editor, QStringLiteral("Pakkenavn"))->text(), "Festpakke");
    EXPECT_EQ(editor->groupBox()->currentText(), "Glas");
    EXPECT_EQ(editor->textField()->toPlainText(), "To linjer\nher");
    // The editor shows members sorted by number, so 30-1 comes first although it was saved second.
    ASSERT_EQ(editor->memberGrid()->rowCount(), 2);
    EXPECT_EQ(editor->memberGrid()->item(0, 0)->text(), "30-1");
    editor->noDiscountBox()->setChecked(true);
    // Saving an opened package returns to the list, unlike saving a new one.
    button(editor, QStringLiteral("Gem"))->click();
    EXPECT_EQ(window->visibleScreen(), Screen::PackageList);
    EXPECT_EQ(db().scalar("SELECT norabat FROM pakkegruppe").toString(), "1");
    EXPECT_EQ(storedMembers(db(), QStringLiteral("7")).size(), 2);

    // Delete: "Afbryd" keeps it, "Ok" removes head and members.
    list->setCurrentItem(list->topLevelItem(0));
    // Answers are used in order, one per confirmation: false for the first Delete and true for the
    // second.
    prompter.answer({false, true});
    key(list, Qt::Key_Delete);
    EXPECT_EQ(rowCount(db(), QStringLiteral("pakkegruppe")), 1);
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Confirmation), 1);
    EXPECT_EQ(prompter.shown()[0].caption, "Slet pakke 7");
    EXPECT_EQ(prompter.shown()[0].text, "Skal pakken Festpakke slettes\n");
    key(list, Qt::Key_Delete);
    EXPECT_EQ(rowCount(db(), QStringLiteral("pakkegruppe")), 0);
    EXPECT_EQ(rowCount(db(), QStringLiteral("pakkevare")), 0);
    // The deleted package also disappears from the list at once.
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

} // namespace
