/*
 * Tests ContactEditor on the contacts (att rows) of one customer number. The fixture adds Jensen
 * and Karen under that number and a contact named Jens under another customer, which must never be
 * touched. The editor reads and writes the ContactFields dialog. The CallerBox refers to
 * callerText and callerNames, so changes to the caller show in those two fields. The tests cover
 * how typing fills the mail and phone, how ok finds or adds a contact, and how remove asks before
 * deleting.
 */
#include "masterdata/ContactEditor.h"

#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class ContactEditorTest : public DatabaseTest {
protected:
    ContactEditorTest()
    {
        jensen = addContact(db(), number, QStringLiteral("Jensen"), QStringLiteral("jensen@x.dk"), QStringLiteral("11"));
        addContact(db(), number, QStringLiteral("Karen"), QStringLiteral("karen@x.dk"), QStringLiteral("22"));
        addContact(db(), QStringLiteral("other"), QStringLiteral("Jens"), QStringLiteral("fremmed@x.dk"));
    }

    QStringList names()
    {
        QStringList result;
        // The contacts of the test customer only, in the order they were added.
        QSqlQuery q = db().exec(QStringLiteral("SELECT navn FROM att WHERE custnr = ? ORDER BY ID"), {number});
        while (q.next())
            result << q.value(0).toString();
        return result;
    }

    const QString number = QStringLiteral("20304050");
    qint64 jensen = 0;
    ScriptedPrompter prompter;
    ContactFields dialog;
    QString callerText;
    QStringList callerNames;
    // The box refers to the two fields above, so the tests read what the editor did to the caller
    // through them.
    ContactEditor::CallerBox caller{callerText, callerNames};
};

TEST_F(ContactEditorTest, TypingFillsMailAndPhoneByTheVariantsRule)
{
    ContactEditor card(db(), prompter, ContactEditor::Variant::CustomerCard, dialog);
    ContactEditor check(db(), prompter, ContactEditor::Variant::CustomerCheck, dialog);
    struct Case {
        ContactEditor* editor;
        QString typed;
        QString email;
    };
    const Case cases[] = {
        {&card, "Jensen", "jensen@x.dk"}, {&card, "jensen", "jensen@x.dk"}, {&card, "Jens", ""},
        {&check, "Jens", "jensen@x.dk"},  {&check, "ka", "karen@x.dk"},     {&check, "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialog.name = c.typed;
        // A stale email is set first, so the expected value proves the field was overwritten.
        dialog.email = QStringLiteral("stale");
        c.editor->nameChanged(number);
        EXPECT_EQ(dialog.email, c.email);
    }
}

TEST_F(ContactEditorTest, OkFindsTheContactByItsWholeNameInBothVariants)
{
    for (const auto variant : {ContactEditor::Variant::CustomerCard, ContactEditor::Variant::CustomerCheck}) {
        SCOPED_TRACE(int(variant));
        ContactEditor editor(db(), prompter, variant, dialog);
        dialog = {{}, QStringLiteral("Jens"), QStringLiteral("jens@x.dk"), QStringLiteral("33")};
        const int before = names().size();
        EXPECT_TRUE(editor.ok(number, caller));
        EXPECT_EQ(callerText, "Jens");
        // Although "Jens" starts Jensen's name, ok matches whole names only, so a new contact is
        // added.
        EXPECT_EQ(names().size(), before + 1); // a new contact; Jensen is untouched
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT email FROM att WHERE ID = ?"), {jensen}).toString(),
                  "jensen@x.dk");
        // The added contact is removed so the next variant starts from the same rows.
        db().exec(QStringLiteral("DELETE FROM att WHERE custnr = ? AND navn = 'Jens'"), {number});
    }

    ContactEditor editor(db(), prompter, ContactEditor::Variant::CustomerCheck, dialog);
    dialog = {{}, QStringLiteral("JENSEN"), QStringLiteral("ny@x.dk"), QStringLiteral("44")};
    EXPECT_TRUE(editor.ok(number, caller));
    // "JENSEN" matches Jensen, ignoring case. Its email is updated and the name is stored as
    // typed, without adding a row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT email FROM att WHERE ID = ?"), {jensen}).toString(), "ny@x.dk");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT navn FROM att WHERE ID = ?"), {jensen}).toString(), "JENSEN");
    EXPECT_EQ(names().size(), 2);
}

TEST_F(ContactEditorTest, OkWithNothingTypedDoesNothingButAPhoneAloneIsAContact)
{
    ContactEditor editor(db(), prompter, ContactEditor::Variant::CustomerCard, dialog);
    dialog = {{}, QStringLiteral(" "), QString(), QStringLiteral(" ")};
    // Spaces alone count as nothing typed, so ok returns false and adds no row.
    EXPECT_FALSE(editor.ok(number, caller));
    EXPECT_EQ(names().size(), 2);
    dialog = {{}, QString(), QString(), QStringLiteral("55")};
    EXPECT_TRUE(editor.ok(number, caller));
    // A phone with no name is enough to add a contact. Its name is empty.
    EXPECT_EQ(names(), QStringList({"Jensen", "Karen", ""}));
}

TEST_F(ContactEditorTest, DeleteFindsTheContactByItsWholeName)
{
    ContactEditor editor(db(), prompter, ContactEditor::Variant::CustomerCheck, dialog);
    callerNames = {QStringLiteral("Jensen"), QStringLiteral("Karen")};
    callerText = QStringLiteral("Jens");

    // "Jens" names no contact: nothing is asked or deleted.
    dialog = {{}, QStringLiteral("Jens"), QStringLiteral("x"), QStringLiteral("y")};
    editor.remove(number, caller);
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 0);
    EXPECT_EQ(names().size(), 2);
    // The email field is still emptied, even though nothing is asked.
    EXPECT_EQ(dialog.email, "");

    // No keeps it.
    dialog.name = QStringLiteral("jensen");
    prompter.answer({false});
    editor.remove(number, caller);
    EXPECT_EQ(names().size(), 2);
    EXPECT_EQ(prompter.shown().back().caption, "SLETTE !!");
    // The question names the stored contact, Jensen, not the lower-case text typed.
    EXPECT_EQ(prompter.shown().back().text, "Er du sikker på at du vil slette Jensen?");

    prompter.answer({true});
    editor.remove(number, caller);
    // The Yes deletes only this customer's Jensen. The deleted name is taken off the dialog's list
    // and the caller's list, and the caller text and typed name are cleared.
    EXPECT_EQ(names(), QStringList({"Karen"}));
    EXPECT_EQ(dialog.names, QStringList({"Karen"}));
    EXPECT_EQ(callerNames, QStringList({"Karen"}));
    EXPECT_EQ(callerText, "");
    EXPECT_EQ(dialog.name, "");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM att WHERE custnr = 'other'")).toInt(), 1);
}

TEST_F(ContactEditorTest, TheCardsDialogShowsTheContactAgainAfterANo)
{
    ContactEditor editor(db(), prompter, ContactEditor::Variant::CustomerCard, dialog);
    dialog = {{}, QStringLiteral("Karen"), QString(), QString()};
    prompter.answer({false});
    editor.remove(number, caller);
    // After a No, the card variant fills the contact's mail and phone back into the dialog.
    EXPECT_EQ(dialog.email, "karen@x.dk");
    EXPECT_EQ(dialog.phone, "22");
}

} // namespace
