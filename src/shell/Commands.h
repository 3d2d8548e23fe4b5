#pragma once

#include "shell/Screens.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace vardolin {

// Every command the ribbon, its application menu and its quick access bar
// offer. A button names its command; the command registry holds what runs.
enum class Command {
    // Tab "Ordre Gruppe"
    OrderList,
    NewOrder,
    PrintOrder,
    BatchPrint,
    CopyOrder,
    SixWeekView,
    OrderMenuSetup,  // caption button of the group "Ordre Menu"
    WebOrderList,
    CustomerList,
    NewCustomer,
    QuoteList,
    NewQuote,
    PrintQuote,
    DatedInvoiceList,
    FullInvoiceList,
    CreditNoteList,
    NewCreditNote,
    PrintCreditNote,
    StockStatus,
    DrivingList,
    ReturnList,
    // Tab "Lager Gruppe"
    ItemGroupList,
    NewItem,
    PrintStockList,
    NewItemGroup,
    SupplierList,
    NewSupplier,
    PackageList,
    NewPackage,
    // Tab "Kontor Gruppe"
    Calendar,
    PrintCalendar,
    SentMails,
    // Tab "Regnskab"
    RentalsInPeriod,
    InvoicePrintout,
    InvoiceExport,
    AccountingExport,
    Printouts,
    // Tab "Setup Gruppe"
    EmployeeList,
    PrintTimeSheet,
    WebShopMenu,
    WebShopGroups,
    WebShopMail,
    WebShopFrontPage,
    WebShopLinks,
    WebShopNews,
    WebShopTerms,
    WebShopAbout,
    WebShopMisc,
    WebShopSorting,
    ProgramSettings,
    PrintMailSettings,
    BuildForecast,
    DownloadTemplates,
    Departments,
    // Application menu
    Update,
    MailSupport,
    News,
    Films,
    About,
    OnlineManual,
    DownloadProgram,
    Backup,
    // Quick access bar: make the tab "Setup Gruppe" active
    ShowSetupTab,
};

// Every command, in declaration order.
const QList<Command>& allCommands();

// The identifier of the command in code and object names, e.g. "OrderList".
QString commandName(Command command);

// The screen a command ends on, for commands that open a screen. Until a
// subsystem registers its own handler, the main window opens that screen's
// placeholder for such a command.
std::optional<Screen> commandScreen(Command command);

// Command id -> handler. Every button of the ribbon reaches its handler
// through here; subsystems register (or replace) the handlers of their
// commands, wired in app/main.cpp.
class CommandRegistry {
public:
    using Handler = std::function<void()>;

    // Sets the command's handler, replacing any earlier one.
    void set(Command command, Handler handler);
    void remove(Command command);
    bool has(Command command) const;

    // Runs the command's handler; false when none is registered.
    bool run(Command command) const;

private:
    std::map<Command, Handler> handlers_;
};

} // namespace vardolin
