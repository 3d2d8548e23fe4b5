/*
 * Tests the print dialog's rules without screens: which refusals printChoiceRefusals gives for
 * each button and input, how templateFiles lists a document type's templates from the program
 * folder's data subfolders, and how storeSecondPrinters writes back the two second-printer
 * settings. The first two need only files; the last uses the test database with a second
 * connection standing in for another workstation that writes between the read and the store.
 */
#include "documents/PrintDialogRules.h"
#include "shell/SetupRow.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// These texts are compared literally, and where both apply the date refusal comes before the
// template refusal.
const QString noDate = QStringLiteral("Der skal være indtastet en dato");
const QString badDate = QStringLiteral("Ikke gyldig Dato");
const QString noTemplate = QStringLiteral("Du skal vælge en udskrift");

// One call's inputs and its expected refusals; `what` names the case in failure output.
struct RefusalCase {
    const char* what;
    PrintButton button;
    QString date;
    bool invoiceOrCreditNote;
    QString templateName;
    bool packingSlip;
    QStringList refusals;
};

TEST(PrintChoice, RefusesWhatTheDeviceCannotUse)
{
    const QString date = QStringLiteral("15-08-2030");
    const QString name = QStringLiteral("ordre.rtm");
    // The table shows that Print always needs a readable date and a non-blank template unless only
    // the packing slip is wanted, Screen ignores the date, Mail needs a date only for an invoice
    // or credit note, and Cancel never refuses; blank text counts as empty.
    const RefusalCase cases[] = {
        {"print, all given", PrintButton::Print, date, true, name, false, {}},
        {"print, empty date", PrintButton::Print, QStringLiteral("  "), false, name, false, {noDate}},
        {"print, unreadable date", PrintButton::Print, QStringLiteral("32-13-2030"), false, name, false, {badDate}},
        {"print, neither date nor template", PrintButton::Print, QString(), false, QString(), false,
         {noDate, noTemplate}},
        {"print, only the packing slip", PrintButton::Print, date, false, QString(), true, {}},
        {"print, blank template", PrintButton::Print, date, false, QStringLiteral("   "), false, {noTemplate}},
        {"screen, empty date", PrintButton::Screen, QString(), true, name, false, {}},
        {"screen, unreadable date", PrintButton::Screen, QStringLiteral("abc"), true, name, false, {}},
        {"screen, no template", PrintButton::Screen, date, false, QString(), false, {noTemplate}},
        {"screen, packing slip without template", PrintButton::Screen, QString(), false, QString(), true, {}},
        {"mail, empty date, no invoice", PrintButton::Mail, QString(), false, name, false, {}},
        {"mail, empty date, invoice or credit note", PrintButton::Mail, QString(), true, name, false, {noDate}},
        {"mail, unreadable date, invoice", PrintButton::Mail, QStringLiteral("1-1"), true, name, false, {badDate}},
        {"mail, date, invoice", PrintButton::Mail, date, true, name, false, {}},
        {"mail, nothing", PrintButton::Mail, QString(), true, QString(), false, {noDate, noTemplate}},
        {"cancel", PrintButton::Cancel, QString(), true, QString(), false, {}},
    };
    for (const RefusalCase& c : cases) {
        EXPECT_EQ(printChoiceRefusals(c.button, c.date, c.invoiceOrCreditNote, c.templateName, c.packingSlip),
                  c.refusals)
            << c.what;
    }
}

// An ASSERT failure here returns only from this helper, not from the calling test.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("<report/>");
}

TEST(TemplateFiles, ListsTheDocumentsFolderSortedWithoutFolders)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString program = home.path() + QLatin1Char('/');
    for (const char* folder : {"data/ordre", "data/folge", "data/faktura", "data/kredit", "data/tilbud"})
        ASSERT_TRUE(QDir(program).mkpath(QString::fromLatin1(folder)));
    // Mixed-case suffixes, a non-template file and Danish letters test matching and sorting.
    for (const char* name : {"standard.rtm", "Bryllup.rtm", "ALT.RTM", "noter.txt", "åben.rtm", "ældre.rtm"})
        touch(program + QStringLiteral("data/ordre/") + QString::fromUtf8(name));
    // A folder named like a template must not be listed.
    ASSERT_TRUE(QDir(program).mkpath(QStringLiteral("data/ordre/gammel.rtm")));
    touch(program + QStringLiteral("data/faktura/fakt.rtm"));
    touch(program + QStringLiteral("data/folge/folge.rtm"));
    touch(program + QStringLiteral("data/kredit/kred.rtm"));
    touch(program + QStringLiteral("data/tilbud/tilbud.rtm"));

    // The expected list drops noter.txt and the folder, keeps ALT.RTM, and puts æ before å as the
    // Danish alphabet does, which plain code-point order would not.
    EXPECT_EQ(templateFiles(program, PrintDocument::Confirmation),
              (QStringList{QStringLiteral("ALT.RTM"), QStringLiteral("Bryllup.rtm"), QStringLiteral("standard.rtm"),
                           QStringLiteral("ældre.rtm"), QStringLiteral("åben.rtm")}));
    // Each document type reads its own subfolder: invoices data/faktura, delivery notes
    // data/folge, credit notes data/kredit, confirmations data/ordre.
    EXPECT_EQ(templateFiles(program, PrintDocument::Invoice), QStringList{QStringLiteral("fakt.rtm")});
    EXPECT_EQ(templateFiles(program, PrintDocument::DeliveryNote), QStringList{QStringLiteral("folge.rtm")});
    EXPECT_EQ(templateFiles(program, PrintDocument::CreditNote), QStringList{QStringLiteral("kred.rtm")});
    // The folder given without its trailing "/".
    EXPECT_EQ(templateFiles(home.path(), PrintDocument::Invoice), QStringList{QStringLiteral("fakt.rtm")});
    // Although data/tilbud holds a template, no packing-slip templates are listed.
    EXPECT_TRUE(templateFiles(program, PrintDocument::PackingSlip).isEmpty());
    // With its folder gone, a type's list is empty rather than an error.
    QDir(program + QStringLiteral("data/kredit")).removeRecursively();
    EXPECT_TRUE(templateFiles(program, PrintDocument::CreditNote).isEmpty());
}

class SecondPrintersStore : public DatabaseTest {};

TEST_F(SecondPrintersStore, WritesOnlyTheColumnsThatChanged)
{
    struct Case {
        const char* what;
        SecondPrinters chosen;
        SecondPrinters expected;
    };
    // Read as ("Kontor", "Lager"); meanwhile another workstation stores
    // ("Andet kontor", "Andet lager").
    const Case cases[] = {
        {"nothing changed", {QStringLiteral("Kontor"), QStringLiteral("Lager")},
         {QStringLiteral("Andet kontor"), QStringLiteral("Andet lager")}},
        {"delivery note's printer", {QStringLiteral("Bag"), QStringLiteral("Lager")},
         {QStringLiteral("Bag"), QStringLiteral("Andet lager")}},
        {"packing slip's printer emptied", {QStringLiteral("Kontor"), QString()},
         {QStringLiteral("Andet kontor"), QString()}},
        {"both", {QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("A"), QStringLiteral("B")}},
    };
    // The second connection plays the other workstation.
    const std::unique_ptr<Database> other = testDb_.connect();
    for (const Case& c : cases) {
        // Each case starts again from the values read as ("Kontor", "Lager").
        setSetupValues(db(), {{QStringLiteral("folge2"), QStringLiteral("Kontor")},
                              {QStringLiteral("pak2"), QStringLiteral("Lager")}});
        const SecondPrinters read = readSecondPrinters(db());
        ASSERT_EQ(read, (SecondPrinters{QStringLiteral("Kontor"), QStringLiteral("Lager")}));
        // The other workstation's write lands after the read and before the store.
        setSetupValues(*other, {{QStringLiteral("folge2"), QStringLiteral("Andet kontor")},
                                {QStringLiteral("pak2"), QStringLiteral("Andet lager")}});
        // Only columns where the chosen value differs from the read one are written, including a
        // change to empty; an unchanged column keeps the other workstation's newer value.
        storeSecondPrinters(db(), read, c.chosen);
        const SecondPrinters stored = readSecondPrinters(db());
        EXPECT_EQ(stored.deliveryNote, c.expected.deliveryNote) << c.what;
        EXPECT_EQ(stored.packingSlip, c.expected.packingSlip) << c.what;
    }
}

} // namespace
