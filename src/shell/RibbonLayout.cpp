/*
 * Describes, as plain data, the ribbon's five tabs with their groups and buttons, the application
 * menu, the quick access button and the command each tab runs when it becomes active. Small
 * helpers in the anonymous namespace turn UTF-8 literals into button and menu entries. buildLayout
 * and buildApplicationMenu assemble the lists. The public functions return references to
 * function-local statics, so every caller shares one copy that lives until the program ends. The
 * RibbonTab and RibbonGroup ids given here are what other code uses to show, hide or look up a tab
 * or group.
 */
#include "shell/RibbonLayout.h"

namespace vardolin {

namespace {

using C = Command;
using G = Glyph;

// Builds a button that runs a command. The hint defaults to an empty literal, which gives an empty
// QString, and subMenu is always false, so only buttons made by inert can be drop-downs. Captions
// are read as UTF-8 so that letters such as ø and æ in the literals come through intact.
RibbonButtonDef button(const char* caption, C command, Glyph glyph, Badge badge = Badge::None,
                        const char* hint = "")
{
    return {QString::fromUtf8(caption), command, glyph, badge, QString::fromUtf8(hint), false};
}

// A button whose command has no handler in the program: shown, disabled.
RibbonButtonDef inert(const char* caption, Glyph glyph, bool subMenu = false)
{
    // The missing command (std::nullopt) is what marks the button as having no handler. The empty
    // braces give it an empty hint.
    return {QString::fromUtf8(caption), std::nullopt, glyph, Badge::None, {}, subMenu};
}

// Tabs are appended in the order of RibbonTab's values 0 to 4, because the enum names a tab by its
// visible index. Reordering the appends without renumbering the enum would make a RibbonTab name
// the wrong tab. Each group lists its id, caption and buttons, then an optional caption-button
// command and that button's hint.
QList<RibbonTabDef> buildLayout()
{
    QList<RibbonTabDef> tabs;

    // Only this tab's order menu group has a caption button (OrderMenuSetup, hinted "Setup").
    // Every other group passes std::nullopt and an empty hint.
    tabs.append({RibbonTab::Orders, QStringLiteral("Ordre Gruppe"), {
        {RibbonGroup::OrderMenu, QStringLiteral("Ordre Menu"), {
             button("Liste", C::OrderList, G::List),
             button("Ny Ordre", C::NewOrder, G::Document, Badge::Plus),
             button("Udskriv", C::PrintOrder, G::Printer),
             button("Batch udskriv", C::BatchPrint, G::Pages, Badge::Print),
             button("Kopi Ordre", C::CopyOrder, G::Pages),
             button("View Vare", C::SixWeekView, G::Eye),
         }, C::OrderMenuSetup, QStringLiteral("Setup")},
        {RibbonGroup::WebShop, QStringLiteral("webshop"), {
             button("Liste", C::WebOrderList, G::Globe),
         }, std::nullopt, {}},
        {RibbonGroup::Customers, QStringLiteral("kunder"), {
             button("Liste", C::CustomerList, G::People),
             button("Ny Kunde", C::NewCustomer, G::Person, Badge::Plus),
         }, std::nullopt, {}},
        {RibbonGroup::QuoteMenu, QStringLiteral("Tilbud Menu"), {
             button("Liste", C::QuoteList, G::List),
             button("Nyt Tilbud", C::NewQuote, G::Contract, Badge::Plus),
             button("Udskriv Tilbud", C::PrintQuote, G::Contract, Badge::Print),
         }, std::nullopt, {}},
        {RibbonGroup::Archive, QStringLiteral("arkiv"), {
             button("Dato Faktura Liste", C::DatedInvoiceList, G::Calendar),
             button("Fuld Faktura Liste", C::FullInvoiceList, G::Invoice),
             button("KreditNota Liste", C::CreditNoteList, G::Invoice, Badge::Minus),
             button("Ny  Kredit Nota", C::NewCreditNote, G::Document, Badge::Minus),
             button("Udskriv", C::PrintCreditNote, G::Printer),
         }, std::nullopt, {}},
        {RibbonGroup::Statistics, QStringLiteral("Statestik"), {
             button("Lager Status", C::StockStatus, G::Shelves),
             button("Køre Liste", C::DrivingList, G::Truck),
             button("Retur Liste", C::ReturnList, G::ReturnArrow),
         }, std::nullopt, {}},
    }});

    tabs.append({RibbonTab::Stock, QStringLiteral("Lager Gruppe"), {
        {RibbonGroup::ItemMenu, QStringLiteral("Vare Menu"), {
             button("Liste", C::ItemGroupList, G::List),
             button("Ny Vare", C::NewItem, G::Box, Badge::Plus),
             button("Udskriv", C::PrintStockList, G::Printer),
             button("Ny Gruppe", C::NewItemGroup, G::Folder, Badge::Plus),
         }, std::nullopt, {}},
        {RibbonGroup::SupplierMenu, QStringLiteral("Leverandør Menu"), {
             button("Liste", C::SupplierList, G::Building),
             button("Ny Leverandør", C::NewSupplier, G::Building, Badge::Plus),
         }, std::nullopt, {}},
        {RibbonGroup::Packages, QStringLiteral("Pakke"), {
             button("Liste", C::PackageList, G::Parcel),
             button("Ny Pakke", C::NewPackage, G::Parcel, Badge::Plus),
         }, std::nullopt, {}},
    }});

    tabs.append({RibbonTab::Office, QStringLiteral("Kontor Gruppe"), {
        {RibbonGroup::Calendar, QStringLiteral("Mail"), {
             button("List Alle", C::Calendar, G::Calendar),
             button("Udskriv", C::PrintCalendar, G::Printer),
         }, std::nullopt, {}},
        {RibbonGroup::EMail, QStringLiteral("E-Mail"), {
             button("Sendt Post", C::SentMails, G::Envelope),
         }, std::nullopt, {}},
    }});

    // This tab mixes live and inert buttons. Its ContributionMargin group runs RentalsInPeriod
    // again, so two buttons here run the same command. Its second button is the only drop-down in
    // the layout.
    tabs.append({RibbonTab::Accounting, QStringLiteral("Regnskab"), {
        {RibbonGroup::Internal, QStringLiteral("Intern"), {
             button("Udlejet periode", C::RentalsInPeriod, G::Calendar, Badge::None,
                    "Vis udlejning af en vare i en given periode"),
             inert("Statistik", G::BarChart),
             inert("Periode Total", G::Coins),
             button("Fak udskrift", C::InvoicePrintout, G::Invoice, Badge::Print),
         }, std::nullopt, {}},
        {RibbonGroup::External, QStringLiteral("Extern"), {
             button("Export", C::InvoiceExport, G::Export),
             button("Kontering", C::AccountingExport, G::Invoice),
         }, std::nullopt, {}},
        {RibbonGroup::Lists, QStringLiteral("Lister"), {
             button("Udskrifter", C::Printouts, G::Printer),
         }, std::nullopt, {}},
        {RibbonGroup::ContributionMargin, QStringLiteral("Dækningsbidrag"), {
             button("New Button", C::RentalsInPeriod, G::Coins),
             inert("New SubItem", G::List, true),
         }, std::nullopt, {}},
    }});

    // Links appears both in the web shop menu and in the misc menu, and both buttons run
    // WebShopLinks.
    tabs.append({RibbonTab::Setup, QStringLiteral("Setup Gruppe"), {
        {RibbonGroup::EmployeeMenu, QStringLiteral("Medarbejder Menu"), {
             button("Liste", C::EmployeeList, G::People),
             button("Udskriv", C::PrintTimeSheet, G::Printer),
         }, std::nullopt, {}},
        {RibbonGroup::WebShopMenu, QStringLiteral("Webshop Menu"), {
             button("Menu", C::WebShopMenu, G::List),
             button("Grupper", C::WebShopGroups, G::Folder),
             button("Mail", C::WebShopMail, G::Envelope),
             button("Forside", C::WebShopFrontPage, G::House),
             button("Links", C::WebShopLinks, G::Link),
             button("Nyheder", C::WebShopNews, G::Newspaper),
             button("Betingelser", C::WebShopTerms, G::Contract),
             button("Om Os", C::WebShopAbout, G::Info),
             button("Diverse", C::WebShopMisc, G::Gear),
             button("Sortering", C::WebShopSorting, G::Sort),
         }, std::nullopt, {}},
        {RibbonGroup::MiscMenu, QStringLiteral("Diverse Menu"), {
             button("Prog Setup", C::ProgramSettings, G::Gear),
             button("Print / E-Mail", C::PrintMailSettings, G::Envelope, Badge::Print),
             button("Forcast", C::BuildForecast, G::LineChart),
             button("Hent Udskrifter", C::DownloadTemplates, G::Download),
             button("Links", C::WebShopLinks, G::Link),
             button("Afdelinger", C::Departments, G::Building),
         }, std::nullopt, {}},
    }});

    return tabs;
}

// An application menu entry that runs a command and has no sub-entries.
AppMenuEntryDef entry(const char* caption, C command, Glyph glyph)
{
    return {QString::fromUtf8(caption), command, glyph, {}};
}

// The top level holds two sub-menus, which carry no command of their own and only open their
// entries, followed by a single Backup entry.
QList<AppMenuEntryDef> buildApplicationMenu()
{
    return {
        {QStringLiteral("Support"), std::nullopt, G::Info, {
             entry("Opdater", C::Update, G::Refresh),
             entry("Mail support", C::MailSupport, G::Envelope),
             entry("Nyheder", C::News, G::Newspaper),
         }},
        {QStringLiteral("Hjælp"), std::nullopt, G::Book, {
             entry("Film", C::Films, G::Film),
             entry("Om", C::About, G::Info),
             entry("Manual(Online)", C::OnlineManual, G::Book),
             entry("Hent Vardolin", C::DownloadProgram, G::Download),
         }},
        entry("Backup", C::Backup, G::Disk),
    };
}

} // namespace

// Built on the first call. C++ initialises a function-local static once, even when several threads
// call at the same time. The returned reference stays valid for the rest of the program.
const QList<RibbonTabDef>& ribbonLayout()
{
    static const QList<RibbonTabDef> layout = buildLayout();
    return layout;
}

const QList<AppMenuEntryDef>& applicationMenuLayout()
{
    static const QList<AppMenuEntryDef> menu = buildApplicationMenu();
    return menu;
}

// Kept apart from the tabs: it runs ShowSetupTab, which no group's button runs.
const RibbonButtonDef& quickAccessSetupButton()
{
    static const RibbonButtonDef def{QStringLiteral("Setup"), Command::ShowSetupTab, Glyph::Gear,
                                       Badge::None, {}, false};
    return def;
}

// Every RibbonTab value has its own case. The return after the switch only handles a value outside
// the enum, such as one cast from an int.
std::optional<Command> defaultCommandForTab(RibbonTab tab)
{
    switch (tab) {
    case RibbonTab::Orders: return Command::OrderList;
    case RibbonTab::Stock: return Command::ItemGroupList;
    case RibbonTab::Office: return Command::Calendar;
    case RibbonTab::Setup: return Command::ProgramSettings;
    case RibbonTab::Accounting: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace vardolin
