#pragma once

namespace vardolin {

class AccountingExportScreen;
class CommandRegistry;
class Database;
class InvoiceExportScreen;
class InvoicePrintoutScreen;
class Prompter;
class RentalsInPeriodScreen;
class ScreenHost;
struct AppState;

// The accounting's screens as the main window uses them: "Export Faktura",
// "Udlejning i en given periode", "faktura udskrift" and "Kontering", put
// into the screen stack with the ribbon commands that open them. Made once
// by the program's start (app/main.cpp) and kept for the whole run.
class ExportsModule {
public:
    ExportsModule(Database& db, AppState& state, Prompter& prompter, ScreenHost& host, CommandRegistry& commands);

    void showInvoiceExport();
    void showRentalsInPeriod();
    void showInvoicePrintout();
    void showAccountingExport();

    InvoiceExportScreen* invoiceExport() const { return invoiceExport_; }
    RentalsInPeriodScreen* rentalsInPeriod() const { return rentals_; }
    InvoicePrintoutScreen* invoicePrintout() const { return printout_; }
    AccountingExportScreen* accountingExport() const { return accounting_; }

private:
    AppState& state_;
    ScreenHost& host_;
    // Owned by the screen stack.
    InvoiceExportScreen* invoiceExport_;
    RentalsInPeriodScreen* rentals_;
    InvoicePrintoutScreen* printout_;
    AccountingExportScreen* accounting_;
};

} // namespace vardolin
