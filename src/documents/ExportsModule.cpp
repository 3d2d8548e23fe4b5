/*
 * Builds the four export screens, hands each to the screen host and binds one command per screen
 * to the show method that opens it. The module keeps plain pointers to the screens after handing
 * them over. Screens that need today's date or the log folder get a prepare call. The invoice
 * export and the printout are prepared once here at construction. The rentals and accounting
 * screens are prepared again on every opening.
 */
#include "documents/ExportsModule.h"

#include "documents/ExportScreens.h"
#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/Screens.h"

namespace vardolin {

namespace {

// The program's log folder, where exports go unless the user picks another.
QString logFolder(const AppState& state)
{
    // The program folder path is joined directly, so it has to end with a separator: "C:/prog/"
    // gives "C:/prog/data/log/".
    return state.programFolderPath + QStringLiteral("data/log/");
}

} // namespace

ExportsModule::ExportsModule(Database& db, AppState& state, Prompter& prompter, ScreenHost& host,
                             CommandRegistry& commands)
    : state_(state)
    , host_(host)
    , invoiceExport_(new InvoiceExportScreen(db, prompter))
    , rentals_(new RentalsInPeriodScreen(db, prompter))
    , printout_(new InvoicePrintoutScreen(db, prompter))
    , accounting_(new AccountingExportScreen(db, prompter))
{
    host.setScreenWidget(Screen::InvoiceExport, invoiceExport_);
    host.setScreenWidget(Screen::RentalsInPeriod, rentals_);
    host.setScreenWidget(Screen::InvoicePrintout, printout_);
    host.setScreenWidget(Screen::AccountingExport, accounting_);

    // These two are prepared only here, with the date the program started; opening them later
    // through the show methods does not prepare them again.
    invoiceExport_->prepare(QDate::currentDate(), logFolder(state));
    printout_->prepare(QDate::currentDate());

    // Each lambda captures this, so the module has to outlive any use of these commands.
    commands.set(Command::InvoiceExport, [this] { showInvoiceExport(); });
    commands.set(Command::RentalsInPeriod, [this] { showRentalsInPeriod(); });
    commands.set(Command::InvoicePrintout, [this] { showInvoicePrintout(); });
    commands.set(Command::AccountingExport, [this] { showAccountingExport(); });
}

void ExportsModule::showInvoiceExport()
{
    host_.openScreen(Screen::InvoiceExport);
}

void ExportsModule::showRentalsInPeriod()
{
    host_.openScreen(Screen::RentalsInPeriod);
    // Prepared after opening and on every opening, so the screen gets the log folder again each
    // time it is shown.
    rentals_->prepare(logFolder(state_));
}

void ExportsModule::showInvoicePrintout()
{
    host_.openScreen(Screen::InvoicePrintout);
}

void ExportsModule::showAccountingExport()
{
    host_.openScreen(Screen::AccountingExport);
    // Unlike the invoice export, the accounting screen gets today's date each time it opens, not
    // the start date.
    accounting_->prepare(QDate::currentDate(), logFolder(state_));
}

} // namespace vardolin
