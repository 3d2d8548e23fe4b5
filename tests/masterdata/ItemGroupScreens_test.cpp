/*
 * Drives the item-group screen through the window and its screens() helper against a test
 * database. Each test seeds groups, items or packages, opens the screen with
 * Command::NewItemGroup, fills fields found by accessible name and calls saveGroup, editGroup or
 * deleteGroup. Results are checked both in the gruppe table and in the prompts recorded by
 * prompter, whose queued answers decide each confirmation.
 */
#include "ItemsTestSupport.h"

#include "masterdata/ItemGroups.h"
#include "shell/LabelledField.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class ItemGroupScreensTest : public ItemsTest {
protected:
    // Finds a line edit on the group screen by its accessible name. A miss records a non-fatal
    // failure and returns nullptr.
    QLineEdit* field(const QString& name)
    {
        for (QLineEdit* edit : module->groupScreen()->findChildren<QLineEdit*>())
            if (edit->accessibleName() == name)
                return edit;
        ADD_FAILURE() << "no field " << name.toStdString();
        return nullptr;
    }
    // Renders each gruppe row as "nr|navn", ordered by ID rather than by number. A group
    // renumbered in place therefore keeps its position, as in the expected 10, 21, 5 below.
    QStringList groupRows()
    {
        QStringList rows;
        QSqlQuery query = db().exec(QStringLiteral("SELECT nr, navn FROM gruppe ORDER BY ID"));
        while (query.next())
            rows << query.value(0).toString() + QLatin1Char('|') + query.value(1).toString();
        return rows;
    }
};

TEST_F(ItemGroupScreensTest, SaveChecksTheNumber)
{
    addItemGroup(db(), QStringLiteral("12"), QStringLiteral("Glas"));
    // An empty message means the save must show no prompt at all; otherwise exactly one prompt
    // with that text is expected.
    struct Case {
        const char* number;
        QStringList rows;
        QString message;
    };
    const QString notDigits = QStringLiteral("Du har indtastet forkerte oplysninger, gruppe nr kan KUN være tal");
    // "012" is refused just like "12", so the check does not compare the raw typed text.
    const QString taken = itemGroupRefusalText(ItemGroupRefusal::NumberTaken);
    const Case cases[] = {
        {"", {"12|Glas"}, {}},                        // nothing happens, nothing said
        {"   ", {"12|Glas"}, {}},
        {"A1", {"12|Glas"}, notDigits},
        {"12", {"12|Glas"}, taken},                   // another group's number
        {"012", {"12|Glas"}, taken},                  // the same number
        {" 13 ", {"12|Glas", "13|Borde"}, {}},        // trimmed and added
    };
    // Every case reopens the screen and clears the prompt log, but the table is never reset. Only
    // the " 13 " case adds a row, so it has to stay last or later expectations would also see 13.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        prompter.clear();
        window->runCommand(Command::NewItemGroup);
        field(QStringLiteral("Gruppenavn"))->setText(QStringLiteral("Borde"));
        field(QStringLiteral("GruppeNr."))->setText(QString::fromLatin1(c.number));
        screens().saveGroup();
        EXPECT_EQ(groupRows(), c.rows);
        if (c.message.isEmpty())
            EXPECT_TRUE(prompter.shown().isEmpty());
        else {
            ASSERT_EQ(prompter.shown().size(), 1);
            EXPECT_EQ(prompter.shown().first().text, c.message);
        }
    }
}

TEST_F(ItemGroupScreensTest, EditSavesTheLoadedGroupById)
{
    addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Porcelæn"));
    const qint64 glass = addItemGroup(db(), QStringLiteral("20"), QStringLiteral("Glas"));
    window->runCommand(Command::NewItemGroup);
    QTreeWidget* list = module->groupScreen()->list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Index 1 is the group numbered 20 here, which is why the number field loads "20".
    list->setCurrentItem(list->topLevelItem(1));
    list->topLevelItem(1)->setSelected(true);
    screens().editGroup();
    // While a group is loaded for editing, Ret is disabled; a successful save turns it back on and
    // empties the fields.
    EXPECT_FALSE(module->groupScreen()->editEnabled());
    EXPECT_EQ(field(QStringLiteral("GruppeNr."))->text(), "20");
    // Another workstation adds a group meanwhile: the edit still writes its own row.
    addItemGroup(db(), QStringLiteral("5"), QStringLiteral("Duge"));
    field(QStringLiteral("Gruppenavn"))->setText(QStringLiteral("Glas og karafler"));
    field(QStringLiteral("GruppeNr."))->setText(QStringLiteral("21"));
    screens().saveGroup();
    // The row for Glas was updated by its ID even though a row was added after it was loaded.
    EXPECT_EQ(groupRows(), (QStringList{"10|Porcelæn", "21|Glas og karafler", "5|Duge"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT nr FROM gruppe WHERE ID = ?"), {glass}).toString(), "21");
    EXPECT_TRUE(module->groupScreen()->editEnabled());
    EXPECT_EQ(field(QStringLiteral("GruppeNr."))->text(), "");
    // The list by number.
    EXPECT_EQ(list->topLevelItem(0)->text(1), "5");

    // A group may keep its own number.
    list->setCurrentItem(list->topLevelItem(2));
    // The save reloads the list in numeric order 5, 10, 21, so index 2 is the renumbered glass
    // group. Saving it under its own number 21 must not count as taken.
    list->topLevelItem(2)->setSelected(true);
    screens().editGroup();
    field(QStringLiteral("Gruppenavn"))->setText(QStringLiteral("Glas"));
    screens().saveGroup();
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT navn FROM gruppe WHERE ID = ?"), {glass}).toString(), "Glas");
}

TEST_F(ItemGroupScreensTest, ANewNumberForAGroupWithItemsAsksAndTakesThemAlong)
{
    const qint64 glass = addItemGroup(db(), QStringLiteral("20"), QStringLiteral("Glas"));
    addItem(db(), {.vnr = QStringLiteral("20-1"), .name = QStringLiteral("Vinglas"), .group = QStringLiteral("20")});
    addItem(db(), {.vnr = QStringLiteral("20-2"), .name = QStringLiteral("Ølglas"), .group = QStringLiteral("20")});
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Tallerken"), .group = QStringLiteral("10")});
    addPackage(db(), {.nr = QStringLiteral("P1"), .name = QStringLiteral("Glaspakke"), .group = QStringLiteral("20")});
    // Joins the items' group numbers in vnr order: 10-1, 20-1, 20-2 gives "10,20,20".
    auto groupsOfItems = [&] {
        return db().scalar(QStringLiteral("SELECT GROUP_CONCAT(gruppe ORDER BY vnr) FROM vare")).toString();
    };
    window->runCommand(Command::NewItemGroup);
    QTreeWidget* list = module->groupScreen()->list();
    list->topLevelItem(0)->setSelected(true);
    screens().editGroup();
    field(QStringLiteral("GruppeNr."))->setText(QStringLiteral("25"));

    // The user declines. The prompt counts only the two items in group 20, and nothing is written:
    // the group and its items keep 20.
    prompter.answer({false});
    screens().saveGroup();
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text,
              "Der er 2 varer i gruppe 20 Glas.\nDe flyttes med til gruppe 25.\nVil du ændre gruppens nummer?");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT nr FROM gruppe WHERE ID = ?"), {glass}).toString(), "20");
    EXPECT_EQ(groupsOfItems(), "10,20,20");

    // Accepting renumbers the group and moves both items and the package's vgruppe to 25, while
    // the item in group 10 stays put.
    prompter.answer({true});
    screens().saveGroup();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT nr FROM gruppe WHERE ID = ?"), {glass}).toString(), "25");
    EXPECT_EQ(groupsOfItems(), "10,25,25");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT vgruppe FROM pakkegruppe")).toString(), "25");
}

TEST_F(ItemGroupScreensTest, DeleteAsksAndLeavesTheItems)
{
    addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Porcelæn"));
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Tallerken")});
    window->runCommand(Command::NewItemGroup);
    QTreeWidget* list = module->groupScreen()->list();
    list->topLevelItem(0)->setSelected(true);
    // Declining the confirmation must leave the row in place; only the second, accepted call
    // deletes it.
    prompter.answer({false});
    screens().deleteGroup();
    EXPECT_EQ(groupRows().size(), 1);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, "Er du sikker på, at du vil slette Porcelæn");
    EXPECT_EQ(prompter.shown().first().caption, "Bekræft");
    prompter.answer({true});
    screens().deleteGroup();
    EXPECT_TRUE(groupRows().isEmpty());
    EXPECT_EQ(list->topLevelItemCount(), 0);
    // The item still carries 10 after its group is gone, because deletion does not touch vare.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT gruppe FROM vare")).toString(), "10");
}

TEST_F(ItemGroupScreensTest, CaptionsAreNumberedTexts)
{
    window->runCommand(Command::NewItemGroup);
    // The screen caption is HTML, a centred paragraph.
    EXPECT_EQ(module->groupScreen()->caption(), "<P align=\"center\">Varegruppe</P>");
    QStringList captions;
    for (QPushButton* b : module->groupScreen()->findChildren<QPushButton*>())
        captions << b->text();
    // Buttons are compared in findChildren order, so adding or reordering buttons changes this
    // list.
    EXPECT_EQ(captions, (QStringList{"Gem", "Afbryd", "Ret", "Slet"}));
    // lengthLimit reports the input limit of each field: 20 characters for the number and 150 for
    // the name.
    EXPECT_EQ(lengthLimit(field(QStringLiteral("GruppeNr."))), 20);
    EXPECT_EQ(lengthLimit(field(QStringLiteral("Gruppenavn"))), 150);
}

} // namespace
