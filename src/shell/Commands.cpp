/*
 * Maps each Command to its identifier and optional screen through one static table, and keeps the
 * handlers that run commands. Lookups scan the table from the start, and allCommands lists the
 * commands in table order. CommandRegistry owns at most one handler per command in a std::map.
 * Passing an empty handler to set removes the entry, and run copies a handler before calling it.
 */
#include "shell/Commands.h"

#include <array>

namespace vardolin {

namespace {

// One row per command. An empty screen marks a command that opens no screen, such as PrintOrder,
// so the main window has no placeholder to show for it.
struct CommandInfo {
    Command command;
    const char* name;
    std::optional<Screen> screen;
};

// Several commands share one screen: QuoteList, DatedInvoiceList, FullInvoiceList and
// CreditNoteList all end on Screen::OrderList. So a screen alone does not tell which command
// opened it. Each enum value needs a row here, or info reaches Q_UNREACHABLE.
const std::array commandTable{
    CommandInfo{Command::OrderList, "OrderList", Screen::OrderList},
    CommandInfo{Command::NewOrder, "NewOrder", Screen::OrderEditor},
    CommandInfo{Command::PrintOrder, "PrintOrder", std::nullopt},
    CommandInfo{Command::BatchPrint, "BatchPrint", std::nullopt},
    CommandInfo{Command::CopyOrder, "CopyOrder", std::nullopt},
    CommandInfo{Command::SixWeekView, "SixWeekView", std::nullopt},
    CommandInfo{Command::OrderMenuSetup, "OrderMenuSetup", std::nullopt},
    CommandInfo{Command::WebOrderList, "WebOrderList", Screen::WebOrderList},
    CommandInfo{Command::CustomerList, "CustomerList", Screen::CustomerList},
    CommandInfo{Command::NewCustomer, "NewCustomer", Screen::CustomerEditor},
    CommandInfo{Command::QuoteList, "QuoteList", Screen::OrderList},
    CommandInfo{Command::NewQuote, "NewQuote", Screen::OrderEditor},
    CommandInfo{Command::PrintQuote, "PrintQuote", std::nullopt},
    CommandInfo{Command::DatedInvoiceList, "DatedInvoiceList", Screen::OrderList},
    CommandInfo{Command::FullInvoiceList, "FullInvoiceList", Screen::OrderList},
    CommandInfo{Command::CreditNoteList, "CreditNoteList", Screen::OrderList},
    CommandInfo{Command::NewCreditNote, "NewCreditNote", Screen::OrderEditor},
    CommandInfo{Command::PrintCreditNote, "PrintCreditNote", std::nullopt},
    CommandInfo{Command::StockStatus, "StockStatus", Screen::StockStatus},
    CommandInfo{Command::DrivingList, "DrivingList", Screen::DrivingList},
    CommandInfo{Command::ReturnList, "ReturnList", Screen::ReturnList},
    CommandInfo{Command::ItemGroupList, "ItemGroupList", Screen::ItemList},
    CommandInfo{Command::NewItem, "NewItem", Screen::ItemEditor},
    CommandInfo{Command::PrintStockList, "PrintStockList", std::nullopt},
    CommandInfo{Command::NewItemGroup, "NewItemGroup", Screen::ItemGroupEditor},
    CommandInfo{Command::SupplierList, "SupplierList", Screen::SupplierList},
    CommandInfo{Command::NewSupplier, "NewSupplier", Screen::SupplierEditor},
    CommandInfo{Command::PackageList, "PackageList", Screen::PackageList},
    CommandInfo{Command::NewPackage, "NewPackage", Screen::PackageEditor},
    CommandInfo{Command::Calendar, "Calendar", Screen::Calendar},
    CommandInfo{Command::PrintCalendar, "PrintCalendar", std::nullopt},
    CommandInfo{Command::SentMails, "SentMails", Screen::SentMails},
    CommandInfo{Command::RentalsInPeriod, "RentalsInPeriod", Screen::RentalsInPeriod},
    CommandInfo{Command::InvoicePrintout, "InvoicePrintout", Screen::InvoicePrintout},
    CommandInfo{Command::InvoiceExport, "InvoiceExport", Screen::InvoiceExport},
    CommandInfo{Command::AccountingExport, "AccountingExport", Screen::AccountingExport},
    CommandInfo{Command::Printouts, "Printouts", Screen::Printouts},
    CommandInfo{Command::EmployeeList, "EmployeeList", Screen::EmployeeList},
    CommandInfo{Command::PrintTimeSheet, "PrintTimeSheet", std::nullopt},
    CommandInfo{Command::WebShopMenu, "WebShopMenu", Screen::WebShopMenu},
    CommandInfo{Command::WebShopGroups, "WebShopGroups", Screen::WebShopGroups},
    CommandInfo{Command::WebShopMail, "WebShopMail", Screen::WebShopSettings},
    CommandInfo{Command::WebShopFrontPage, "WebShopFrontPage", Screen::WebShopFrontPage},
    CommandInfo{Command::WebShopLinks, "WebShopLinks", Screen::WebShopLinks},
    CommandInfo{Command::WebShopNews, "WebShopNews", Screen::WebShopNews},
    CommandInfo{Command::WebShopTerms, "WebShopTerms", Screen::WebShopTerms},
    CommandInfo{Command::WebShopAbout, "WebShopAbout", Screen::WebShopAbout},
    CommandInfo{Command::WebShopMisc, "WebShopMisc", Screen::WebShopFtpSettings},
    CommandInfo{Command::WebShopSorting, "WebShopSorting", Screen::WebShopSorting},
    CommandInfo{Command::ProgramSettings, "ProgramSettings", Screen::ProgramSettings},
    CommandInfo{Command::PrintMailSettings, "PrintMailSettings", Screen::PrintMailSettings},
    CommandInfo{Command::BuildForecast, "BuildForecast", std::nullopt},
    CommandInfo{Command::DownloadTemplates, "DownloadTemplates", std::nullopt},
    CommandInfo{Command::Departments, "Departments", Screen::Departments},
    CommandInfo{Command::Update, "Update", std::nullopt},
    CommandInfo{Command::MailSupport, "MailSupport", std::nullopt},
    CommandInfo{Command::News, "News", std::nullopt},
    CommandInfo{Command::Films, "Films", std::nullopt},
    CommandInfo{Command::About, "About", std::nullopt},
    CommandInfo{Command::OnlineManual, "OnlineManual", std::nullopt},
    CommandInfo{Command::DownloadProgram, "DownloadProgram", std::nullopt},
    CommandInfo{Command::Backup, "Backup", std::nullopt},
    CommandInfo{Command::ShowSetupTab, "ShowSetupTab", std::nullopt},
};

// Linear search in which the first matching row wins. A command with no row falls through to
// Q_UNREACHABLE, which Qt treats as a path that cannot happen.
const CommandInfo& info(Command command)
{
    for (const CommandInfo& entry : commandTable) {
        if (entry.command == command)
            return entry;
    }
    Q_UNREACHABLE();
}

} // namespace

const QList<Command>& allCommands()
{
    // An immediately invoked lambda fills the function-local static once, on the first call. Every
    // later call returns the same list.
    static const QList<Command> commands = [] {
        QList<Command> list;
        for (const CommandInfo& entry : commandTable)
            list.append(entry.command);
        return list;
    }();
    return commands;
}

QString commandName(Command command)
{
    // The table's names are plain ASCII literals, so Latin-1 decoding gives them unchanged.
    return QString::fromLatin1(info(command).name);
}

std::optional<Screen> commandScreen(Command command)
{
    return info(command).screen;
}

void CommandRegistry::set(Command command, Handler handler)
{
    // Calling an empty std::function throws std::bad_function_call. So an empty handler removes
    // the entry instead of being stored, and has and run then treat the command as unregistered.
    if (handler)
        handlers_[command] = std::move(handler);
    else
        handlers_.erase(command);
}

void CommandRegistry::remove(Command command)
{
    // Erasing a command that has no handler does nothing.
    handlers_.erase(command);
}

bool CommandRegistry::has(Command command) const
{
    return handlers_.contains(command);
}

bool CommandRegistry::run(Command command) const
{
    const auto it = handlers_.find(command);
    if (it == handlers_.end())
        return false;
    // A copy: the handler may replace itself while it runs.
    const Handler handler = it->second;
    // The handler runs from the local copy. If it calls set or remove for its own command, only
    // the map's copy is destroyed, not the function that is running.
    handler();
    return true;
}

} // namespace vardolin
