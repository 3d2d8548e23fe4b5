/*
 * Tests the program settings panel and the order menu setup dialog against a test database. The
 * fixture writes a known setup row, sets the workstation id and builds the panel with Danish texts
 * and a scripted prompter. Each test follows the same path: load() fills the fields, the test
 * edits fields found by their caption, save() writes, and the test reads setup or msetup back and
 * checks what the prompter showed. Together the tests cover the rule that a save writes only
 * columns changed on screen, refusal of unreadable numbers and over-long texts, the
 * per-workstation row, and the departments switch.
 */
#include "shell/AppState.h"
#include "shell/LocalSettings.h"
#include "shell/ProgramSettings.h"
#include "shell/ProgramSettingsPanel.h"
#include "shell/StartUp.h"
#include "shell/Texts.h"

#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Workstation id put into the state. The msetup queries below filter on it as pcid, so it must
// match what the panel writes.
const QString pc = QStringLiteral("0A0B0C0D127.0.0.1");

// Each test starts from the same setup row, so a test can tell whether a save wrote a column. For
// example, bilagsnr is 77, returdage 3 and fakmonth '6' until something stores over them.
class ProgramSettingsTest : public DatabaseTest {
protected:
    ProgramSettingsTest()
    {
        // Loads the Danish texts so the prompts come out in Danish, which is what the literal
        // messages below compare against.
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        state.workstationId = pc;
        // Values the tests rely on: faknr, kreditnr and ordrenr are later moved by another
        // connection, autovask 0 with opvask '90-100' drives the auto wash test, and bt 2 is
        // overwritten by the order menu test.
        db().exec(QStringLiteral("UPDATE setup SET navn = 'Telt & Fest', email = 'a@b.dk', faknr = 500, kreditnr = 40, "
                                 "ordrenr = 1200, bilagsnr = 77, returdage = 3, fakmonth = '6', autovask = 0, "
                                 "opvask = '90-100', exmoms = '0', printlok = '0', useplasnr = '1', afdeling = 0, "
                                 "bt = 2, afhent = 'Hentes bag lageret'"));
        // Built last, after the row and the workstation id are in place, and handed the fixture's
        // state, prompter and texts.
        panel = std::make_unique<ProgramSettingsPanel>(db(), state, prompter, &texts);
    }

    // Finds a line edit by its accessible name, which is the caption the user sees. An unknown
    // name records a non-fatal failure that names it, and the function returns nullptr.
    QLineEdit* edit(const QString& name)
    {
        for (QLineEdit* e : panel->findChildren<QLineEdit*>())
            if (e->accessibleName() == name)
                return e;
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }
    // The query has no WHERE, so it reads the column of the row scalar returns from setup.
    QVariant setup(const QString& column) { return db().scalar(QStringLiteral("SELECT %1 FROM setup").arg(column)); }

    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
    std::unique_ptr<ProgramSettingsPanel> panel;
};

// Load shows faknr 500 and ordrenr 1200. Another connection then moves the counters and the name.
// Only the e-mail is edited, so only email differs between shown() and values(). The save
// therefore leaves 512, 1230, 41 and 'Andet navn' in place and reloads, and Ordrenr. then shows
// 1230.
TEST_F(ProgramSettingsTest, ASaveLeavesTheNumberSeriesAsAnotherWorkstationLeftThem)
{
    panel->load();
    EXPECT_EQ(edit(QStringLiteral("Faktura nr."))->text(), "500");
    EXPECT_EQ(edit(QStringLiteral("Ordrenr."))->text(), "1200");
    EXPECT_TRUE(edit(QStringLiteral("Ordrenr."))->isReadOnly());

    // Another workstation takes numbers and changes the name while the screen is open.
    std::unique_ptr<Database> other = testDb_.connect();
    // A second connection stands in for another workstation working while the screen is open.
    other->exec(QStringLiteral("UPDATE setup SET faknr = 512, ordrenr = 1230, kreditnr = 41, navn = 'Andet navn'"));

    edit(QStringLiteral("E-mail adr."))->setText(QStringLiteral("ny@b.dk"));
    // shown() holds what load() put on screen and values() what is on screen now, so the stored
    // name change by the other connection does not count as a change here.
    EXPECT_EQ(changedSetupColumns(panel->shown(), panel->values()), QStringList({"email"}));
    panel->save();

    EXPECT_EQ(setup(QStringLiteral("faknr")).toInt(), 512);
    EXPECT_EQ(setup(QStringLiteral("ordrenr")).toInt(), 1230);
    EXPECT_EQ(setup(QStringLiteral("kreditnr")).toInt(), 41);
    EXPECT_EQ(setup(QStringLiteral("bilagsnr")).toInt(), 77);
    // Not changed here: the other workstation's name stays.
    EXPECT_EQ(setup(QStringLiteral("navn")).toString(), "Andet navn");
    EXPECT_EQ(setup(QStringLiteral("email")).toString(), "ny@b.dk");
    // Shown again as stored now.
    EXPECT_EQ(edit(QStringLiteral("Ordrenr."))->text(), "1230");
    EXPECT_EQ(prompter.shown().size(), 0);
}

// Bilagsnr. is editable and checked before any write. "12a" is refused with the range message and
// 77 stays. " 900 " is trimmed and stored as 900.
TEST_F(ProgramSettingsTest, TheVoucherNumberIsWrittenOnlyWhenChangedAndAWholeNumber)
{
    panel->load();
    edit(QStringLiteral("Bilagsnr."))->setText(QStringLiteral("12a"));
    panel->save();
    EXPECT_EQ(prompter.shown().back().text,
              "\"Bilagsnr.\" skal være et helt tal fra 0 til 999999999: \"12a\" kan ikke bruges.");
    EXPECT_EQ(setup(QStringLiteral("bilagsnr")).toInt(), 77);

    edit(QStringLiteral("Bilagsnr."))->setText(QStringLiteral(" 900 "));
    panel->save();
    EXPECT_EQ(setup(QStringLiteral("bilagsnr")).toInt(), 900);

    // Unchanged on screen while another workstation moves it: left alone.
    db().exec(QStringLiteral("UPDATE setup SET bilagsnr = 905"));
    // Editing KM gives the save something to write while Bilagsnr. still shows what was last
    // saved, so bilagsnr is not among the written columns and the other change to 905 survives.
    edit(QStringLiteral("KM"))->setText(QStringLiteral("12"));
    panel->save();
    EXPECT_EQ(setup(QStringLiteral("bilagsnr")).toInt(), 905);
}

// Each case reloads and clears the prompter first, so the single expected prompt belongs to that
// save alone. Text such as "1e9", "12,345,6", "" or "-1" is refused as a whole with the field's
// 0..maximum range, instead of being read partly.
TEST_F(ProgramSettingsTest, NumberFieldsRefuseWhatTheyCannotReadInsteadOfDroppingCharacters)
{
    panel->load();
    EXPECT_EQ(edit(QStringLiteral("Dage efter returdato"))->text(), "3");
    EXPECT_EQ(edit(QStringLiteral("Måneder i fakturaliste"))->text(), "6");
    struct Case {
        const char* field;
        const char* typed;
        int maximum;
    };
    for (const Case& c : {Case{"Dage efter returdato", "1e9", settingsLength::maxReturnDays},
                          Case{"Dage efter returdato", "12,345,6", settingsLength::maxReturnDays},
                          Case{"Dage efter returdato", "", settingsLength::maxReturnDays},
                          Case{"Måneder i fakturaliste", "12,345,6", settingsLength::maxInvoiceMonths},
                          Case{"Måneder i fakturaliste", "1e9", settingsLength::maxInvoiceMonths},
                          Case{"Måneder i fakturaliste", "-1", settingsLength::maxInvoiceMonths}}) {
        panel->load();
        prompter.clear();
        const QString field = QString::fromUtf8(c.field);
        edit(field)->setText(QString::fromUtf8(c.typed));
        panel->save();
        // Exactly one prompt: a refused field reports once and the save goes no further.
        ASSERT_EQ(prompter.shown().size(), 1) << c.field << " " << c.typed;
        EXPECT_EQ(prompter.shown().back().text,
                  QStringLiteral("\"%1\" skal være et helt tal fra 0 til %2: \"%3\" kan ikke bruges.")
                      .arg(field, QString::number(c.maximum), QString::fromUtf8(c.typed)));
        // After every refused case returdage and fakmonth still hold the fixture's 3 and '6'.
        EXPECT_EQ(setup(QStringLiteral("returdage")).toInt(), 3);
        EXPECT_EQ(setup(QStringLiteral("fakmonth")).toString(), "6");
    }

    panel->load();
    prompter.clear();
    // Surrounding blanks are trimmed, so " 19 " stores 19. fakmonth is a text column, so it reads
    // back as "12".
    edit(QStringLiteral("Dage efter returdato"))->setText(QStringLiteral(" 19 "));
    edit(QStringLiteral("Måneder i fakturaliste"))->setText(QStringLiteral("12"));
    panel->save();
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(setup(QStringLiteral("returdage")).toInt(), 19);
    EXPECT_EQ(setup(QStringLiteral("fakmonth")).toString(), "12");

    // "Ordre Menu Setup" reads its days the same way.
    OrderMenuSetupDialog dialog(db(), prompter, {});
    dialog.load();
    dialog.returnDaysField()->setText(QStringLiteral("1e9"));
    dialog.save();
    EXPECT_EQ(prompter.shown().back().text,
              QStringLiteral("\"Dage efter returdato\" skal være et helt tal fra 0 til %1: \"1e9\" kan ikke bruges.")
                  .arg(settingsLength::maxReturnDays));
    EXPECT_EQ(setup(QStringLiteral("returdage")).toInt(), 19);
}

// "-0" gets its own message in every number field. Twenty digits get the range message of the
// field (999999999 for Bilagsnr., 99999 for Højde). Texts over the limit are refused with the
// limit: 100 characters for Firmanavn and 10 for KM.
TEST_F(ProgramSettingsTest, AMinusZeroTooManyDigitsOrALongTextIsRefusedNotCutOrStored)
{
    const QString twenty = QStringLiteral("12345678901234567890");
    const QString longName = QString(101, QLatin1Char('x'));
    struct Case {
        const char* field;
        QString typed;
        QString message;
    };
    const QString minusZero = QStringLiteral("\"%1\" kan ikke være minus nul: skriv 0.");
    const Case cases[] = {
        {"Højde", QStringLiteral("-0"), minusZero.arg(QStringLiteral("Højde"))},
        {"Bilagsnr.", QStringLiteral("-0"), minusZero.arg(QStringLiteral("Bilagsnr."))},
        {"Dage efter returdato", QStringLiteral("-0"), minusZero.arg(QStringLiteral("Dage efter returdato"))},
        {"Måneder i fakturaliste", QStringLiteral("-0"), minusZero.arg(QStringLiteral("Måneder i fakturaliste"))},
        {"Bilagsnr.", twenty,
         QStringLiteral("\"Bilagsnr.\" skal være et helt tal fra 0 til 999999999: \"%1\" kan ikke bruges.").arg(twenty)},
        {"Højde", twenty, QStringLiteral("\"Højde\" skal være et helt tal fra 0 til 99999: \"%1\" kan ikke bruges.").arg(twenty)},
        {"Firmanavn", longName, QStringLiteral("\"Firmanavn\" må højst være 100 tegn.")},
        {"KM", QString(11, QLatin1Char('9')), QStringLiteral("\"KM\" må højst være 10 tegn.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        panel->load();
        prompter.clear();
        QLineEdit* field = edit(QString::fromUtf8(c.field));
        field->setText(c.typed);
        // What was typed stays as typed: nothing is cut at the keyboard.
        EXPECT_EQ(field->text(), c.typed);
        panel->save();
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().back().text, c.message);
        // Whatever field is refused, none of the watched columns change, and the 101-character
        // name never reaches navn.
        EXPECT_EQ(setup(QStringLiteral("bilagsnr")).toInt(), 77);
        EXPECT_EQ(setup(QStringLiteral("returdage")).toInt(), 3);
        EXPECT_EQ(setup(QStringLiteral("fakmonth")).toString(), "6");
        EXPECT_NE(setup(QStringLiteral("navn")).toString(), longName);
    }
}

// programSettingsProblem compares the values as shown with the values edited and returns the first
// message, or nothing. It is tested here without the panel doing the saving.
TEST_F(ProgramSettingsTest, FieldsAreCheckedInDanish)
{
    panel->load();
    struct Case {
        ProgramSettingsValues values;
        const char* message;
    };
    ProgramSettingsValues base = panel->shown();
    ProgramSettingsValues longName = base;
    longName.companyName = QString(101, QLatin1Char('x'));
    ProgramSettingsValues badHeight = base;
    badHeight.height = QStringLiteral("høj");
    ProgramSettingsValues longWash = base;
    longWash.washItem = QString(31, QLatin1Char('9'));
    // Each case changes one field of an otherwise unchanged copy of what was shown.
    for (const auto& [values, message] : {Case{longName, "\"Firmanavn\" må højst være 100 tegn."},
                                          Case{badHeight, "\"Højde\" skal være et helt tal fra 0 til 99999: \"høj\" kan ikke bruges."},
                                          Case{longWash, "\"Opvask varenr\" må højst være 30 tegn."}}) {
        const std::optional<QString> problem = programSettingsProblem(base, values);
        ASSERT_TRUE(problem);
        EXPECT_EQ(*problem, QString::fromUtf8(message));
    }
    // Values that equal the shown ones raise no problem.
    EXPECT_FALSE(programSettingsProblem(base, base));
}

TEST_F(ProgramSettingsTest, AutoWashAndTheWorkstationRow)
{
    panel->load();
    // "Auto Opvask" off: the item number field keeps its text, not the stored one.
    EXPECT_EQ(edit(QStringLiteral("Opvask varenr"))->text(), "");
    // Starts with the first check box, and the loop then switches to the one named "Auto Opvask"
    // if one exists.
    auto* autoWash = panel->findChild<QCheckBox*>();
    for (QCheckBox* box : panel->findChildren<QCheckBox*>())
        if (box->accessibleName() == QLatin1String("Auto Opvask"))
            autoWash = box;
    autoWash->setChecked(true);
    panel->save();
    // Checked with an empty item number: autovask 0, opvask untouched.
    EXPECT_EQ(setup(QStringLiteral("autovask")).toInt(), 0);
    EXPECT_EQ(setup(QStringLiteral("opvask")).toString(), "90-100");

    autoWash->setChecked(true);
    edit(QStringLiteral("Opvask varenr"))->setText(QStringLiteral("90-200"));
    edit(QStringLiteral("Højde"))->setText(QStringLiteral("800"));
    edit(QStringLiteral("Bredde"))->setText(QStringLiteral("1200"));
    panel->fullScreenBox()->setChecked(true);
    panel->save();
    EXPECT_EQ(setup(QStringLiteral("autovask")).toInt(), 1);
    EXPECT_EQ(setup(QStringLiteral("opvask")).toString(), "90-200");
    // The workstation's row: inserted, then updated by its pcid.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM msetup WHERE pcid = ?"), {pc}).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CONCAT(hoj, 'x', bred, ' ', fullsc) FROM msetup WHERE pcid = ?"), {pc})
                  .toString(),
              "800x1200 1");
    edit(QStringLiteral("Højde"))->setText(QStringLiteral("700"));
    panel->fullScreenBox()->setChecked(false);
    panel->save();
    // The second save updates the same row, so the table still has one row, and fullsc goes from 1
    // to 0.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM msetup")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CONCAT(hoj, 'x', bred, ' ', fullsc) FROM msetup WHERE pcid = ?"), {pc})
                  .toString(),
              "700x1200 0");
    EXPECT_EQ(prompter.shown().size(), 0);
}

// With no msetup row for this pcid, the height and width come from the settings file in the
// program folder.
TEST_F(ProgramSettingsTest, WithoutARowOfItsOwnTheWorkstationShowsAndKeepsTheSettingsFilesWindowSize)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Program folder path with a trailing slash, pointing into a temporary directory that is
    // removed when the test ends.
    state.programFolderPath = home.path() + QLatin1Char('/');
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("data")));
    // The data folder is created before the size is written. Each step is asserted, so a failed
    // write stops the test early.
    ASSERT_TRUE(saveWindowSize(settingsFilePath(state.programFolderPath), 640, 1024));
    panel->load();
    EXPECT_EQ(edit(QStringLiteral("Højde"))->text(), "640");
    EXPECT_EQ(edit(QStringLiteral("Bredde"))->text(), "1024");

    // Saving copies the size shown from the file into a new msetup row.
    panel->save();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CONCAT(hoj, 'x', bred) FROM msetup WHERE pcid = ?"), {pc}).toString(),
              "640x1024");

    // An emptied size is refused, never stored.
    for (const char* field : {"Højde", "Bredde"}) {
        panel->load();
        edit(QString::fromUtf8(field))->setText(QStringLiteral(" "));
        panel->save();
        ASSERT_FALSE(prompter.shown().isEmpty()) << field;
        EXPECT_EQ(prompter.shown().back().text,
                  QStringLiteral("\"%1\" skal være et helt tal fra 0 til 99999: \"\" kan ikke bruges.")
                      .arg(QString::fromUtf8(field)));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT CONCAT(hoj, 'x', bred) FROM msetup WHERE pcid = ?"), {pc})
                      .toString(),
                  "640x1024");
    }

    // A row of its own wins; an empty size in it (stored by an older save)
    // shows the settings file's.
    db().exec(QStringLiteral("UPDATE msetup SET hoj = '800', bred = '' WHERE pcid = ?"), {pc});
    panel->load();
    EXPECT_EQ(edit(QStringLiteral("Højde"))->text(), "800");
    EXPECT_EQ(edit(QStringLiteral("Bredde"))->text(), "1024");
}

// Faktura, Kreditnota and Ordrenr. are read-only, painted in the panel's Window colour rather than
// the field Base colour, and skipped by Tab. Bilagsnr. stays an ordinary tab stop.
TEST_F(ProgramSettingsTest, TheNumberSeriesAreShownAsFieldsNobodyTypesInto)
{
    panel->load();
    const QColor field = edit(QStringLiteral("E-mail adr."))->palette().color(QPalette::Base);
    for (const char* name : {"Faktura nr.", "Kreditnota nr.", "Ordrenr."}) {
        QLineEdit* shown = edit(QString::fromUtf8(name));
        EXPECT_TRUE(shown->isReadOnly()) << name;
        // Drawn on the screen's background, not as a field, and passed over by Tab.
        EXPECT_NE(shown->palette().color(QPalette::Base), field) << name;
        EXPECT_EQ(shown->palette().color(QPalette::Base), panel->palette().color(QPalette::Window)) << name;
        EXPECT_FALSE(shown->focusPolicy() & Qt::TabFocus) << name;
    }
    EXPECT_TRUE(edit(QStringLiteral("Bilagsnr."))->focusPolicy() & Qt::TabFocus);
}

// afdelinger gets two departments, so combo index 0 is Aarhus, in insertion order. The two
// callbacks record each switch and each saved department as text.
TEST_F(ProgramSettingsTest, TheDepartmentsSwitch)
{
    db().exec(QStringLiteral("INSERT INTO afdelinger (afdeling) VALUES ('Aarhus'), ('Odense')"));
    state.workstationDepartment = QStringLiteral("Odense");
    QList<bool> switched;
    QList<QString> saved;
    panel->setDepartmentsSwitched([&](bool inUse) { switched << inUse; });
    panel->setDepartmentSaved([&](bool inUse, int index, const QString& text) {
        saved << QStringLiteral("%1 %2 %3").arg(inUse).arg(index).arg(text);
    });
    // Shown, because isVisible() is false for any child of a window that is not shown.
    panel->show();
    panel->load();
    EXPECT_FALSE(panel->departmentBox()->isVisible());

    // Clicking the check box reports true at once and shows the combo set to the workstation's
    // department, but writes nothing yet.
    panel->departmentsBox()->click();
    EXPECT_EQ(switched, QList<bool>({true}));
    EXPECT_TRUE(panel->departmentBox()->isVisible());
    EXPECT_EQ(panel->departmentBox()->currentText(), "Odense");
    // Nothing is saved until "Gem".
    EXPECT_EQ(setup(QStringLiteral("afdeling")).toInt(), 0);
    panel->departmentBox()->setCurrentIndex(0);
    panel->save();
    EXPECT_EQ(setup(QStringLiteral("afdeling")).toInt(), 1);
    EXPECT_EQ(state.workstationDepartment, "Aarhus");
    // One saved call: the switch is in use, at index 0, for Aarhus. The state also takes Aarhus.
    EXPECT_EQ(saved, QList<QString>({"1 0 Aarhus"}));

    panel->departmentsBox()->click();
    EXPECT_EQ(switched, QList<bool>({true, false}));
    EXPECT_FALSE(panel->departmentBox()->isVisible());
    panel->save();
    // Switching off and saving stores afdeling 0, but the state keeps Aarhus.
    EXPECT_EQ(setup(QStringLiteral("afdeling")).toInt(), 0);
    // The workstation's department in the settings file is kept.
    EXPECT_EQ(state.workstationDepartment, "Aarhus");
}

// Sixteen payment terms are offered. bt is stored as an index into them. A stored index that names
// no term is kept instead of being overwritten with the combo's -1.
TEST_F(ProgramSettingsTest, OrderMenuSetupOffersEverySixteenTermsAndNeverWritesMinusOne)
{
    QStringList terms;
    // Text ids 1331 to 1346 inclusive, so 16 terms, with index 15 the last.
    for (int number = 1331; number <= 1346; ++number)
        terms << texts.textById(number);
    OrderMenuSetupDialog dialog(db(), prompter, terms);
    db().exec(QStringLiteral("UPDATE setup SET bt = 15"));
    dialog.load();
    EXPECT_EQ(dialog.paymentTermBox()->count(), 16);
    EXPECT_EQ(dialog.paymentTermBox()->currentIndex(), 15);
    EXPECT_EQ(dialog.paymentTermBox()->currentText(), "Betalt ved bestilling");
    EXPECT_EQ(dialog.orderNumberField()->text(), "1200");
    EXPECT_EQ(dialog.returnDaysField()->text(), "3");

    // Choosing index 13 stores bt 13 directly.
    dialog.paymentTermBox()->setCurrentIndex(13);
    dialog.returnDaysField()->setText(QStringLiteral("5"));
    dialog.save();
    EXPECT_EQ(setup(QStringLiteral("bt")).toInt(), 13);
    EXPECT_EQ(setup(QStringLiteral("returdage")).toInt(), 5);

    // A stored term that names none leaves the box empty; a save keeps it.
    db().exec(QStringLiteral("UPDATE setup SET bt = 40"));
    dialog.load();
    // bt 40 is outside 0..15, so no item is selected and the save writes bt unchanged.
    EXPECT_EQ(dialog.paymentTermBox()->currentIndex(), -1);
    dialog.save();
    EXPECT_EQ(setup(QStringLiteral("bt")).toInt(), 40);
    // The order number is never written from here.
    dialog.orderNumberField()->setText(QStringLiteral("1"));
    dialog.save();
    // The order number field is shown but ignored by save, so typing 1 leaves the fixture's 1200.
    EXPECT_EQ(setup(QStringLiteral("ordrenr")).toInt(), 1200);
}

} // namespace
