/*
 * Tests the print-choice dialog against a temporary program folder that holds empty template files
 * under data/ordre and data/faktura. The fixture also fixes today's date and a list of two printer
 * names. One PrintDialog is built on the test database with a scripted prompter. Each test calls
 * prepare() with a PrintDialogSetup, ticks boxes or types into fields, then presses a button or
 * rejects, and reads result() or the setup row. Widgets are found by their visible caption or by
 * object name, so renaming either in the dialog breaks these lookups. Messages the dialog shows
 * are read back from the prompter, which is cleared before each action whose messages are
 * compared.
 */
#include "documents/PrintDialog.h"
#include "orders/WidgetTestSupport.h"
#include "shell/AppState.h"
#include "shell/SetupRow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Shared fixture: a program folder with known template files, a fixed clock and printer list, and
// one dialog reused across prepare() calls within a test.
class PrintDialogTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // Everything below builds paths under this folder, so the test stops at once if it could
        // not be made.
        ASSERT_TRUE(home.isValid());
        // The trailing slash is needed because paths below are built by plain concatenation of
        // programFolderPath and "data/...".
        state.programFolderPath = home.path() + QLatin1Char('/');
        // Two order templates and one invoice template. The tests depend on these exact names, for
        // example ticking the confirmation lists "bryllup.rtm" then "ordre.rtm".
        for (const auto& [folder, names] :
             {std::pair{"data/ordre", QStringList{QStringLiteral("ordre.rtm"), QStringLiteral("bryllup.rtm")}},
              std::pair{"data/faktura", QStringList{QStringLiteral("fakt.rtm")}}}) {
            ASSERT_TRUE(QDir(state.programFolderPath).mkpath(QString::fromLatin1(folder)));
            for (const QString& name : names) {
                QFile file(state.programFolderPath + QString::fromLatin1(folder) + QLatin1Char('/') + name);
                // Opening for writing creates an empty file; these tests only check that the file
                // exists and never read its content.
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        // A fixed today makes the date field's default predictable: "15-08-2030" in day-month-year
        // form.
        dialog.setToday([] { return QDate(2030, 8, 15); });
        // A fixed printer list instead of the system's, so the second-printer boxes offer "Kontor"
        // and "Lager".
        dialog.setPrinterNames([] { return QStringList{QStringLiteral("Kontor"), QStringLiteral("Lager")}; });
    }

    // Finds a check box by its visible text. When no box matches, it records a failure naming the
    // caption and returns null.
    QCheckBox* box(const QString& caption)
    {
        for (QCheckBox* check : dialog.findChildren<QCheckBox*>()) {
            if (check->text() == caption)
                return check;
        }
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
    }
    // Field lookups by object name through byName. The names are the dialog's own Danish labels,
    // so they must match exactly, including "OGSÅ" in capitals.
    QLineEdit* date() { return byName<QLineEdit>(&dialog, QStringLiteral("Faktura Dato")); }
    QComboBox* templateBox() { return byName<QComboBox>(&dialog, QStringLiteral("Udskrift")); }
    QComboBox* deliveryNotePrinter()
    {
        return byName<QComboBox>(&dialog, QStringLiteral("Udskriv OGSÅ følgeseddel på"));
    }
    QComboBox* packingSlipPrinter()
    {
        return byName<QComboBox>(&dialog, QStringLiteral("Udskriv OGSÅ Pakkeseddel på"));
    }
    // Maps a PrintButton to the dialog's own button. Cancel has no button here and gives null, so
    // the tables below never press Cancel.
    QPushButton* button(PrintButton which)
    {
        switch (which) {
        case PrintButton::Print:
            return dialog.printButton();
        case PrintButton::Screen:
            return dialog.screenButton();
        case PrintButton::Mail:
            return dialog.mailButton();
        case PrintButton::Cancel:
            break;
        }
        return nullptr;
    }
    // Reads one column of the setup row as text. The column name is pasted straight into the SQL,
    // so only fixed column names are passed in.
    QString stored(const QString& column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM setup").arg(column)).toString();
    }

    QTemporaryDir home;
    AppState state;
    ScriptedPrompter prompter;
    // Declared after home, state and prompter so that those are already built when the dialog
    // takes them; members are initialised in declaration order.
    PrintDialog dialog{db(), state, prompter};
};

TEST_F(PrintDialogTest, TheCustomerBoxLooksReadOnly)
{
    // The customer lines are shown in a plain-text box looked up by the name "Kunde".
    auto* customer = byName<QPlainTextEdit>(&dialog, QStringLiteral("Kunde"));
    ASSERT_NE(customer, nullptr);
    EXPECT_TRUE(customer->isReadOnly());
    // Drawn on the window's background, not a field's.
    EXPECT_EQ(customer->palette().color(QPalette::Base), customer->palette().color(QPalette::Window));
}

// Table-driven. Each case prepares the dialog afresh, ticks one box, types a date, presses one
// button, and checks the messages shown, whether the dialog closed, and the result's button. The
// cases show these rules: Print needs a valid date for every box, and Screen never needs one. Mail
// needs a date for the invoice and the credit note but not for the confirmation. "31-02-2030" is
// refused as not a valid date, while the short form "1-9-30" is accepted.
TEST_F(PrintDialogTest, ButtonDateAndBoxDecideWhetherItCloses)
{
    const QString noDate = QStringLiteral("Der skal være indtastet en dato");
    enum class Box { Confirmation, Invoice, CreditNote };
    struct Case {
        PrintButton button;
        QString date;
        Box ticked;
        bool closes;
        QStringList messages;
    };
    const Case cases[] = {
        {PrintButton::Print, QStringLiteral("15-08-2030"), Box::Confirmation, true, {}},
        {PrintButton::Print, QString(), Box::Confirmation, false, {noDate}},
        {PrintButton::Print, QString(), Box::Invoice, false, {noDate}},
        {PrintButton::Print, QStringLiteral("31-02-2030"), Box::Invoice, false, {QStringLiteral("Ikke gyldig Dato")}},
        {PrintButton::Screen, QString(), Box::Confirmation, true, {}},
        {PrintButton::Screen, QString(), Box::Invoice, true, {}},
        {PrintButton::Screen, QString(), Box::CreditNote, true, {}},
        {PrintButton::Mail, QString(), Box::Confirmation, true, {}},
        {PrintButton::Mail, QString(), Box::Invoice, false, {noDate}},
        {PrintButton::Mail, QString(), Box::CreditNote, false, {noDate}},
        {PrintButton::Mail, QStringLiteral("1-9-30"), Box::Invoice, true, {}},
    };
    // Indexed by the Box value, so this order must follow the enum's order.
    const QString captions[] = {QStringLiteral("Ordrebekræftelse"), QStringLiteral("Faktura"),
                                QStringLiteral("Kreditnota")};
    for (const Case& c : cases) {
        // A readable label for each case, printed with any failing expectation.
        const std::string what = button(c.button)->text().toStdString() + " / date \"" + c.date.toStdString()
            + "\" / " + captions[int(c.ticked)].toStdString();
        PrintDialogSetup setup;
        setup.templateName = QStringLiteral("ordre.rtm");
        // A fresh prepare for each case, so no tick or typed date carries over from the case
        // before.
        dialog.prepare(setup);
        dialog.show();
        box(captions[int(c.ticked)])->setChecked(true);
        date()->setText(c.date);
        // Cleared after prepare, so only messages caused by the button press are compared.
        prompter.clear();
        button(c.button)->click();
        QStringList messages;
        for (const auto& shown : prompter.shown())
            messages.append(shown.text);
        EXPECT_EQ(messages, c.messages) << what;
        // A refused press leaves the dialog open; an accepted one closes it.
        EXPECT_EQ(dialog.isVisible(), !c.closes) << what;
        const PrintDialogResult result = dialog.result();
        // A press that was refused leaves the result's button at Cancel, not the button pressed.
        EXPECT_EQ(result.button, c.closes ? c.button : PrintButton::Cancel) << what;
        // Hidden so the next case shows the dialog again from a hidden state.
        dialog.hide();
    }
}

// Checks that the result reports every box, sheet count, date and template as they stand when
// Print is pressed. A second prepare shows that the date is reset to today each time, while the
// template name is kept when none is given.
TEST_F(PrintDialogTest, ResultCarriesTheChoicesAndEachShowingStartsFromToday)
{
    PrintDialogSetup setup;
    setup.customerLines = {QStringLiteral("Hansen Fest ApS"), QStringLiteral("Vestergade 12")};
    // A document that is not enabled disables its check box and its sheet-count field, as the two
    // checks after prepare show.
    setup.confirmation = {.enabled = false, .ticked = false, .copies = 2};
    setup.deliveryNote = {.enabled = true, .ticked = true, .copies = 3};
    setup.invoice = {.enabled = true, .ticked = false, .copies = 1};
    setup.creditNote = {.enabled = false, .ticked = false, .copies = 0};
    // The padded name shows two rules: the result's template name is trimmed, while the combo box
    // keeps the text as given.
    setup.templateName = QStringLiteral("  bryllup.rtm ");
    dialog.prepare(setup);
    // prepare fills the date from setToday in dd-MM-yyyy form.
    EXPECT_EQ(date()->text(), QStringLiteral("15-08-2030"));
    EXPECT_FALSE(box(QStringLiteral("Ordrebekræftelse"))->isEnabled());
    EXPECT_FALSE(byName<QLineEdit>(&dialog, QStringLiteral("Antal ark Kreditnota"))->isEnabled());

    box(QStringLiteral("Faktura"))->setChecked(true);
    byName<QLineEdit>(&dialog, QStringLiteral("Antal ark Faktura"))->setText(QStringLiteral("4"));
    // The packing slip is ticked only in the dialog, not in the setup, and the result still
    // reports it.
    box(QStringLiteral("Pakkeseddel"))->setChecked(true);
    date()->setText(QStringLiteral("1-9-2030"));
    dialog.printButton()->click();
    const PrintDialogResult result = dialog.result();
    EXPECT_EQ(result.button, PrintButton::Print);
    EXPECT_TRUE(result.deliveryNote.ticked);
    // Copies that were given in the setup and not edited come back unchanged.
    EXPECT_EQ(result.deliveryNote.copies, 3);
    EXPECT_TRUE(result.invoice.ticked);
    // The typed "4" replaces the setup's 1 copy.
    EXPECT_EQ(result.invoice.copies, 4);
    EXPECT_TRUE(result.packingSlip.ticked);
    EXPECT_FALSE(result.confirmation.ticked);
    EXPECT_FALSE(result.creditNote.ticked);
    // "1-9-2030" is read as day 1, month 9.
    EXPECT_EQ(result.invoiceDate, QDate(2030, 9, 1));
    EXPECT_EQ(result.templateName, QStringLiteral("bryllup.rtm"));

    // The next use: today's date again; the template name stays when the
    // caller gives none.
    dialog.setToday([] { return QDate(2030, 8, 16); });
    // An empty setup has an empty template name, so the combo box keeps the earlier padded text.
    dialog.prepare(PrintDialogSetup{});
    EXPECT_EQ(date()->text(), QStringLiteral("16-08-2030"));
    EXPECT_EQ(templateBox()->currentText(), QStringLiteral("  bryllup.rtm "));
    // Rejecting the dialog sets the result's button to Cancel.
    dialog.reject();
    EXPECT_EQ(dialog.result().button, PrintButton::Cancel);
}

// Ticking a document's box fills the template list from that document's folder: the confirmation
// uses data/ordre and the invoice uses data/faktura. The name typed or handed in stays in the edit
// field even when no such file exists.
TEST_F(PrintDialogTest, TickingABoxListsItsFolderAndKeepsTheName)
{
    dialog.prepare(PrintDialogSetup{.templateName = QStringLiteral("fest.rtm")});
    box(QStringLiteral("Ordrebekræftelse"))->setChecked(true);
    QStringList listed;
    for (int i = 0; i < templateBox()->count(); ++i)
        listed.append(templateBox()->itemText(i));
    // The listed names come back sorted: "bryllup.rtm" before "ordre.rtm".
    EXPECT_EQ(listed, (QStringList{QStringLiteral("bryllup.rtm"), QStringLiteral("ordre.rtm")}));
    box(QStringLiteral("Faktura"))->setChecked(true);
    ASSERT_EQ(templateBox()->count(), 1);
    EXPECT_EQ(templateBox()->itemText(0), QStringLiteral("fakt.rtm"));
    // "fest.rtm" has no file in either folder, yet it stays as the current text after the list is
    // refilled.
    EXPECT_EQ(templateBox()->currentText(), QStringLiteral("fest.rtm"));
    // Unticking changes nothing; the packing slip has no templates.
    box(QStringLiteral("Ordrebekræftelse"))->setChecked(false);
    box(QStringLiteral("Pakkeseddel"))->setChecked(true);
    // The list still shows the invoice folder after the confirmation is unticked and the packing
    // slip is ticked.
    EXPECT_EQ(templateBox()->itemText(0), QStringLiteral("fakt.rtm"));
}

// A dialog's first prepare with no template name picks "standard.rtm" when that file exists. A
// name typed earlier or handed in wins over it.
TEST_F(PrintDialogTest, AFirstPrintOffersTheStandardTemplate)
{
    // Without any standard template there is nothing to offer.
    dialog.prepare(PrintDialogSetup{});
    // No standard.rtm exists yet, so the edit text stays empty.
    EXPECT_EQ(templateBox()->currentText(), QString());

    for (const char* folder : {"data/ordre/", "data/faktura/"}) {
        // Creates standard.rtm in both template folders.
        QFile file(state.programFolderPath + QString::fromLatin1(folder) + QStringLiteral("standard.rtm"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A new dialog is built because the fixture's dialog has already been prepared once. Only the
    // first prepare offers the standard template.
    PrintDialog first{db(), state, prompter};
    // An empty printer list is enough here; no second printer is looked at.
    first.setPrinterNames([] { return QStringList(); });
    first.prepare(PrintDialogSetup{});
    auto* box = byName<QComboBox>(&first, QStringLiteral("Udskrift"));
    EXPECT_EQ(box->currentText(), QStringLiteral("standard.rtm"));

    // Likewise with a box ticked from the start.
    PrintDialog ticked{db(), state, prompter};
    ticked.setPrinterNames([] { return QStringList(); });
    PrintDialogSetup setup;
    setup.invoice.ticked = true;
    ticked.prepare(setup);
    // With the invoice ticked from the start, the invoice folder's standard.rtm is offered in the
    // same way.
    EXPECT_EQ(byName<QComboBox>(&ticked, QStringLiteral("Udskrift"))->currentText(), QStringLiteral("standard.rtm"));

    // A name chosen or stored stays.
    box->setEditText(QStringLiteral("bryllup.rtm"));
    // `box` belongs to `first`. The name set just before survives a prepare that hands in no name.
    first.prepare(PrintDialogSetup{});
    EXPECT_EQ(box->currentText(), QStringLiteral("bryllup.rtm"));
    // A name handed in through the setup replaces the one in the box.
    first.prepare(PrintDialogSetup{.templateName = QStringLiteral("fest.rtm")});
    EXPECT_EQ(box->currentText(), QStringLiteral("fest.rtm"));
}

// Whether the dialog is rejected or closed with "Skærm", it writes folge2 and pak2 to the setup
// row only for a box the user changed, and only that column. A value stored meanwhile through
// another connection therefore survives in the other column. Choosing "Ingen" stores an empty
// value.
TEST_F(PrintDialogTest, ClosingWritesTheSecondPrintersOnlyWhenChanged)
{
    struct Case {
        const char* what;
        QString deliveryNotePrinter; // chosen in the dialog; empty: left alone
        QString packingSlipPrinter;
        QString folge2;
        QString pak2;
    };
    // Stored as ("Kontor", "Gammel printer"); another workstation stores
    // ("Andet", "Andet") while the dialog is open.
    const Case cases[] = {
        {"nothing chosen", {}, {}, QStringLiteral("Andet"), QStringLiteral("Andet")},
        {"the delivery note's", QStringLiteral("Lager"), {}, QStringLiteral("Lager"), QStringLiteral("Andet")},
        {"the packing slip's", {}, QStringLiteral("Kontor"), QStringLiteral("Andet"), QStringLiteral("Kontor")},
        {"no second printer for the packing slip", {}, QStringLiteral("Ingen"), QStringLiteral("Andet"), QString()},
    };
    // A second connection to the same test database writes to the setup row while the dialog is
    // open.
    const std::unique_ptr<Database> other = testDb_.connect();
    for (const Case& c : cases) {
        // Both ways of closing must behave the same.
        for (const bool accepted : {false, true}) {
            // The stored values are reset each round, because an earlier round may have written
            // one of them.
            setSetupValues(db(), {{QStringLiteral("folge2"), QStringLiteral("Kontor")},
                                  {QStringLiteral("pak2"), QStringLiteral("Gammel printer")}});
            // With no second printers in the setup, prepare reads folge2 and pak2 from the setup
            // row.
            dialog.prepare(PrintDialogSetup{.templateName = QStringLiteral("ordre.rtm")});
            EXPECT_EQ(deliveryNotePrinter()->currentText(), QStringLiteral("Kontor"));
            // A printer not installed here stays chosen.
            EXPECT_EQ(packingSlipPrinter()->currentText(), QStringLiteral("Gammel printer"));
            // Written after prepare, so the dialog's copy of the row is now out of date.
            setSetupValues(*other, {{QStringLiteral("folge2"), QStringLiteral("Andet")},
                                    {QStringLiteral("pak2"), QStringLiteral("Andet")}});
            // An empty name in the case leaves that box as prepare filled it.
            if (!c.deliveryNotePrinter.isEmpty())
                deliveryNotePrinter()->setCurrentText(c.deliveryNotePrinter);
            if (!c.packingSlipPrinter.isEmpty())
                packingSlipPrinter()->setCurrentText(c.packingSlipPrinter);
            dialog.show();
            if (accepted)
                dialog.screenButton()->click();
            else
                dialog.reject();
            EXPECT_FALSE(dialog.isVisible());
            // The message names the case and the way the dialog was closed.
            EXPECT_EQ(stored(QStringLiteral("folge2")), c.folge2) << c.what << (accepted ? " (Skærm)" : " (closed)");
            EXPECT_EQ(stored(QStringLiteral("pak2")), c.pak2) << c.what << (accepted ? " (Skærm)" : " (closed)");
        }
    }
}

// A print action that read the settings row hands the second printers in:
// the dialog shows those and counts a change against them.
TEST_F(PrintDialogTest, SecondPrintersHandedInAreShownAndChangesCountedAgainstThem)
{
    // The stored row says "Kontor" for both, while the values handed in say "Lager" and "Kontor".
    setSetupValues(db(), {{QStringLiteral("folge2"), QStringLiteral("Kontor")},
                          {QStringLiteral("pak2"), QStringLiteral("Kontor")}});
    dialog.prepare(PrintDialogSetup{.templateName = QStringLiteral("ordre.rtm"),
                                    .secondPrinters = SecondPrinters{QStringLiteral("Lager"), QStringLiteral("Kontor")}});
    // The value handed in is shown, not the stored "Kontor".
    EXPECT_EQ(deliveryNotePrinter()->currentText(), QStringLiteral("Lager"));
    EXPECT_EQ(packingSlipPrinter()->currentText(), QStringLiteral("Kontor"));
    // Only the packing slip's box is changed. It is measured against the value handed in
    // ("Kontor"), so this counts as a change and is written.
    packingSlipPrinter()->setCurrentText(QStringLiteral("Lager"));
    dialog.show();
    dialog.reject();
    EXPECT_EQ(stored(QStringLiteral("folge2")), QStringLiteral("Kontor")); // unchanged in the dialog
    EXPECT_EQ(stored(QStringLiteral("pak2")), QStringLiteral("Lager"));
}

// Each typed value must be refused with one message that starts with the 0-to-99 rule, and the
// field must keep the text as typed. The values cover an exponent ("1e9"), grouping ("12,345,6"),
// a fraction ("2,5"), a value above the range ("100"), one below it ("-1") and an empty field.
// Afterwards " 12 " with spaces is accepted as 12.
TEST_F(PrintDialogTest, SheetsThatAreNoWholeNumberAreRefusedAsTyped)
{
    PrintDialogSetup setup;
    setup.deliveryNote = {.enabled = true, .ticked = true, .copies = 1};
    setup.invoice = {.enabled = true, .ticked = false, .copies = 1};
    setup.templateName = QStringLiteral("Standard.rtm");
    for (const char* typed : {"1e9", "12,345,6", "2,5", "100", "-1", ""}) {
        SCOPED_TRACE(typed);
        prompter.clear();
        // A fresh prepare for each value, so the sheet field starts from the setup's 1.
        dialog.prepare(setup);
        QLineEdit* sheets = byName<QLineEdit>(&dialog, QStringLiteral("Antal ark Følgeseddel"));
        sheets->setText(QString::fromUtf8(typed));
        dialog.printButton()->click();
        // A refused sheet count keeps the dialog from closing, so the result's button stays
        // Cancel.
        EXPECT_EQ(dialog.result().button, PrintButton::Cancel);
        // Exactly one message, so no other check reports as well.
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_TRUE(prompter.shown().front().text.startsWith(QStringLiteral("\"Antal ark Følgeseddel\" skal være et "
                                                                            "helt tal fra 0 til 99")));
        // Nothing typed is lost on the way.
        EXPECT_EQ(sheets->text(), QString::fromUtf8(typed));
    }
    dialog.prepare(setup);
    // Surrounding spaces do not make the count invalid.
    byName<QLineEdit>(&dialog, QStringLiteral("Antal ark Følgeseddel"))->setText(QStringLiteral(" 12 "));
    prompter.clear();
    dialog.printButton()->click();
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(dialog.result().button, PrintButton::Print);
    EXPECT_EQ(dialog.result().deliveryNote.copies, 12);
}

} // namespace
