// Renders the print dialog and the customer-data check to PNG files for
// review without a display. scripts/screens runs these with
// VARDOLIN_SCREENSHOT_DIR set; in the ordinary test run they render into a
// temporary folder. Every picture is checked as a reviewer would: nothing
// cut, the Danish letters shown.

#include "documents/CustomerCheck.h"
#include "documents/CustomerCheckDialog.h"
#include "documents/PrintDialog.h"
#include "shell/AppState.h"
#include "shell/SetupRow.h"
#include "shell/Texts.h"
#include "support/Fixtures.h"
#include "support/ScreenshotFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Database fixture that gives each test a screenshot folder, the shipped Danish texts, a temporary
// program folder and a scripted prompter to hand to the dialogs.
class DocumentDialogScreenshots : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The picture folder must exist before any picture is written into it.
        ASSERT_TRUE(QDir().mkpath(pictures.folder()));
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        ASSERT_TRUE(home.isValid());
        // The trailing slash matters, because later paths are built by appending folder names
        // directly onto programFolderPath.
        state.programFolderPath = home.path() + QLatin1Char('/');
    }

    // Danish letters are only required in the picture when the caller asks for them.
    void shoot(QWidget* widget, const QString& name, DanishLetters danish = DanishLetters::NotExpected)
    {
        pictures.shootShown(widget, name, {}, danish);
    }

    ScreenshotFolder pictures;
    QTemporaryDir home;
    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
};

TEST_F(DocumentDialogScreenshots, PrintDialog)
{
    // Creates empty layout files in the order and invoice folders, so their names exist on disk
    // when the dialog is prepared.
    for (const auto& [folder, names] :
         {std::pair{"data/ordre", QStringList{QStringLiteral("ordre.rtm"), QStringLiteral("bryllup.rtm"),
                                              QStringLiteral("firmafest.rtm")}},
          std::pair{"data/faktura", QStringList{QStringLiteral("fakt.rtm")}}}) {
        ASSERT_TRUE(QDir(state.programFolderPath).mkpath(QString::fromLatin1(folder)));
        for (const QString& name : names) {
            QFile file(state.programFolderPath + QString::fromLatin1(folder) + QLatin1Char('/') + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // Stores under folge2 the second of the printer names that setPrinterNames supplies.
    setSetupValue(db(), QStringLiteral("folge2"), QStringLiteral("Brother HL-L2350 Lager"));
    PrintDialog dialog(db(), state, prompter);
    dialog.setPrinterNames([] {
        return QStringList{QStringLiteral("HP LaserJet Pro Kontor"), QStringLiteral("Brother HL-L2350 Lager")};
    });
    PrintDialogSetup setup;
    setup.customerLines = {QStringLiteral("Hansen Fest ApS"), QStringLiteral("Vestergade 12"),
                           QStringLiteral("8000 Aarhus C"), QStringLiteral("40404040")};
    setup.confirmation.copies = 1;
    setup.deliveryNote.copies = 2;
    setup.invoice.copies = 1;
    setup.creditNote = {.enabled = false, .ticked = false, .copies = 1};
    setup.templateName = QStringLiteral("ordre.rtm");
    dialog.prepare(setup);
    // Ticks the confirmation and delivery-note boxes, found by their captions, after prepare and
    // before the shot.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (box->text() == QStringLiteral("Ordrebekræftelse") || box->text() == QStringLiteral("Følgeseddel"))
            box->setChecked(true);
    }
    // The ticked captions contain æ and ø, so the picture must show Danish letters.
    shoot(&dialog, QStringLiteral("print-dialog"), DanishLetters::Expected);
}

TEST_F(DocumentDialogScreenshots, CustomerCheck)
{
    addCustomer(db(), {.custnr = QStringLiteral("20456789"), .name = QStringLiteral("Hansen Fest & Telt ApS"),
                       .address = QStringLiteral("Vestergade 12"), .postnr = QStringLiteral("8000"),
                       .town = QStringLiteral("Aarhus C"), .phone = QStringLiteral("20456789"),
                       .email = QStringLiteral("fest@hansen.dk"), .ean = QStringLiteral("5790000123456")});
    // The UPDATE has no WHERE clause, so it sets mobile, care-of and invoice mail on every
    // customer row. Only one row exists here.
    db().exec(QStringLiteral("UPDATE cust SET mobil = '40404040', co = 'Lise Hansen', "
                             "fakmail = 'bogholderi@hansen.dk'"));
    addContact(db(), QStringLiteral("20456789"), QStringLiteral("Jens Hansen"));
    addContact(db(), QStringLiteral("20456789"), QStringLiteral("Marie Sørensen"));
    const qint64 order = addOrderHead(db(), {.ordrenr = QStringLiteral("1001"), .custnr = QStringLiteral("20456789")});
    // Sets the new order's attention to one of the two contacts just added, and gives it a
    // reference.
    db().exec(QStringLiteral("UPDATE mainordre SET att = 'Jens Hansen', Orek = 'PO-4711' WHERE ID = ?"), {order});

    CustomerCheck check(db(), state, prompter, texts);
    CustomerCheckDialog dialog(check, prompter, texts);
    // prepare must succeed for the order before refresh fills the dialog from the check.
    ASSERT_TRUE(check.prepare(order));
    dialog.refresh();
    shoot(&dialog, QStringLiteral("customer-check"));
}

} // namespace
