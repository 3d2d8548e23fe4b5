// Renders the customer list and editor, the phone look-up, the program
// settings with "Ordre Menu Setup", the update wizard, the about box and the
// backup dialog to PNG files for review without a display (scripts/screens
// sets VARDOLIN_SCREENSHOT_DIR; otherwise a temporary folder).

#include "RegistersTestSupport.h"

#include "masterdata/CustomerList.h"
#include "masterdata/PhoneLookup.h"
#include "masterdata/PostagePricesPanel.h"
#include "shell/AboutBox.h"
#include "shell/Backup.h"
#include "shell/ProgramSettingsPanel.h"
#include "shell/UpdateWizard.h"
#include "platform/ShellOpener.h"
#include "support/ScreenshotFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace vardolin;
using namespace vardolin::test;

namespace {

using CustomerAndSettingsScreenshots = RegistersScreenshotTest;

// Seeds one fully filled customer with Danish letters, two bare customers and one contact row
// under the first customer's number. It then takes three shots in a row: the list, the editor
// opened on the first row, and the empty editor for a new customer. Each step changes what the
// window shows, so the order of the shots matters.
TEST_F(CustomerAndSettingsScreenshots, CustomerListAndEditor)
{
    // The register takes the window and its commands, and it stays alive for the whole test
    // because customers.open is called on it after the list shot.
    CustomerRegister customers(db(), state, prompter, texts, *window, window->commands());
    const qint64 id = insertRow(db(), QStringLiteral("cust"),
                                {{"custnr", "86123456"}, {"navn", "Søren Østergård"}, {"adresse", "Åvej 12"},
                                 {"postnr", "8000"}, {"postby", "Aarhus C"}, {"tlf", "86123456"},
                                 {"email", "soeren@example.dk"}, {"betaling", "2"}, {"Price1", "3"}, {"rt", "10"},
                                 {"procent", 1}});
    insertRow(db(), QStringLiteral("cust"), {{"custnr", "75000000"}, {"navn", "Telt & Fest ApS"}, {"adresse", "Industrivej 4"}});
    insertRow(db(), QStringLiteral("cust"), {{"custnr", "20304050"}, {"navn", "Anne Bæk"}, {"adresse", "Strandvejen 100"}});
    insertRow(db(), QStringLiteral("att"), {{"custnr", "86123456"}, {"navn", "Mette"}, {"tlf", "20 30 40 50"}, {"email", "mette@example.dk"}});
    window->runCommand(Command::CustomerList);
    // Only shots whose visible text holds æ, ø or å are passed DanishLetters::Expected; the editor
    // shots below are taken without it.
    shoot(window.get(), QStringLiteral("customer-list"), DanishLetters::Expected);
    customers.open(id);
    shoot(window.get(), QStringLiteral("customer-editor"));
    window->runCommand(Command::NewCustomer);
    shoot(window.get(), QStringLiteral("customer-editor-new"));
}

TEST_F(CustomerAndSettingsScreenshots, PhoneLookup)
{
    // The fetch function passed last returns a default HttpResult and makes no request. The memo
    // is then filled by hand, so the shot shows a multi-line address with Danish letters instead
    // of a fetched one.
    PhoneLookupDialog dialog(prompter, QString(), QStringLiteral("86123456"), window.get(),
                             [](const QString&) { return HttpResult{}; });
    dialog.memo()->setPlainText(QStringLiteral("Søren Ærbø Østergård\nÅvej 12, 1. tv\n8000\nAarhus C"));
    shoot(&dialog, QStringLiteral("phone-lookup"));
}

TEST_F(CustomerAndSettingsScreenshots, ProgramSettings)
{
    // The workstation id and department are set on the shared state before the panel is created
    // and loaded, so the panel is built from these values.
    state.workstationId = QStringLiteral("0A0B0C0D127.0.0.1");
    db().exec(QStringLiteral("UPDATE setup SET navn = 'Eksempel Udlejning ApS', email = 'info@example.dk', "
                             "faknr = 2041, kreditnr = 87, ordrenr = 10877, bilagsnr = 512, returdage = 3, "
                             "fakmonth = '6', autovask = 1, opvask = '90-100', afdeling = 1, afhent = 'Hentes ved port 2'"));
    db().exec(QStringLiteral("INSERT INTO afdelinger (afdeling) VALUES ('Aarhus'), ('Odense')"));
    state.workstationDepartment = QStringLiteral("Aarhus");
    // The panel is created without a parent and inserted at the top of the settings screen's
    // vertical layout, which then owns it.
    auto* panel = new ProgramSettingsPanel(db(), state, prompter, &texts);
    qobject_cast<QVBoxLayout*>(module->settingsScreen()->body()->layout())->insertWidget(0, panel);
    window->runCommand(Command::ProgramSettings);
    // load runs after the command has shown the settings screen, so the shot holds the values
    // written to setup and afdelinger above.
    panel->load();
    shoot(window.get(), QStringLiteral("program-settings"), DanishLetters::Expected);

    QStringList terms;
    // Collects the texts numbered 1331 through 1346, sixteen in all and in that order, as the term
    // list the order menu dialog is given.
    for (int number = 1331; number <= 1346; ++number)
        terms << texts.textById(number);
    OrderMenuSetupDialog orderMenu(db(), prompter, terms, window.get());
    shoot(&orderMenu, QStringLiteral("order-menu-setup"));
}

TEST_F(CustomerAndSettingsScreenshots, UpdateAboutAndBackup)
{
    ProgramFileBackups backups(QStringLiteral("/nowhere/vardolin"));
    const QByteArray control = updateControlText(
        {QStringLiteral("2.20.0.1"),
         {{QStringLiteral("vardolin"), 3, QCryptographicHash::hash("abc", QCryptographicHash::Sha256).toHex()},
          {QStringLiteral("data/Dansk.lng"), 3, QCryptographicHash::hash("abc", QCryptographicHash::Sha256).toHex()}}});
    // The fetch lambda answers every request with success, status 200 and the control text, so
    // start() runs without a network. The second wizard shot is taken after start().
    Updater updater(QStringLiteral("https://opdatering.example.dk/vardolin/update.txt"), QStringLiteral("/nowhere/"),
                    backups, QStringLiteral("2.19.0.1"),
                    [control](const QString&, const NetworkTimeouts&) { return HttpResult{true, 200, control, {}}; });
    RecordingShellOpener opener;
    UpdateWizard wizard(updater, opener, window.get());
    shoot(&wizard, QStringLiteral("update-wizard"));
    wizard.start();
    shoot(&wizard, QStringLiteral("update-wizard-new-version"));

    // Server, database name and title are set before the about box is built from the state, so the
    // shot shows these values.
    state.dbServer = QStringLiteral("127.0.0.1");
    state.dbName = QStringLiteral("vardolin");
    state.programTitle = QStringLiteral("Vardolin 2.19");
    AboutBox about(state, window.get());
    shoot(&about, QStringLiteral("about-box"));

    // The backup dialog gets the test database's connection settings and a folder that does not
    // exist.
    BackupDialog backup(testDb_.config(), QStringLiteral("/nowhere/"), prompter, window.get());
    shoot(&backup, QStringLiteral("backup"));
}

} // namespace
