/*
 * Builds the program's screens and ribbon commands once the start-up has opened the main database.
 * Subsystems holds the parts made at once, and onFirstUse holders keep factories for the rest.
 * Several closures read shared members such as logisticsViews_, printouts_ and webShopAdmin_ only
 * when they are called. Values that the start-up hooks deliver early (payment terms, departments,
 * web categories) are kept in optionals, so modules built later still receive them.
 */
#include "wiring/ProgramScreens.h"

#include "documents/BatchPrint.h"
#include "documents/MailModule.h"
#include "documents/PrintDialogs.h"
#include "documents/QuotePrint.h"
#include "masterdata/EmployeeScreens.h"
#include "masterdata/RegistersModule.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderListModule.h"
#include "orders/OrderScreen.h"
#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/DatabaseWaitSign.h"
#include "shell/LocalSettings.h"
#include "shell/MainWindow.h"
#include "shell/ProgramSettingsPanel.h"
#include "shell/Prompter.h"
#include "shell/Ribbon.h"
#include "shell/Texts.h"
#include "webshop/WebOrderModule.h"
#include "webshop/WebShopItemUpdate.h"
#include "webshop/WebShopStartUp.h"
#include "wiring/CommandActions.h"
#include "wiring/CustomerCheckLinks.h"
#include "wiring/OrderPrintLinks.h"
#include "wiring/PrintoutRows.h"

namespace vardolin {

// The screens and commands made at once, when the main database is open.
struct ProgramScreens::Subsystems {
    // Members are initialised in declaration order, and later ones take earlier ones: orderLists
    // takes orders, and printOrder and archiveBatch take orderLists, printDialogs and mail's
    // mailer. Reordering the fields below would hand them unbuilt objects.
    Subsystems(Database& db, Connections& connections, AppState& state, Prompter& prompter,
               const LanguageTexts& texts, MainWindow& window, const LocalSettings& settings)
        : orders(db, state, prompter, texts, window, window.commands())
        , orderLists(db, state, prompter, texts, window, window.commands(), orders)
        , webOrders(db, connections, state, prompter, texts, window, window.commands(), orders)
        , registers(db, state, prompter, texts, window, window.commands())
        , checkLinks(db, prompter, texts, orders, &window)
        , printDialogs(db, state, prompter, texts, &window)
        , mail(db, state, prompter, settings, programFolder(), window, window.commands(), &window)
        , printOrder(db, state, prompter, texts, window, orderLists, printDialogs, mail.mailer())
        , archiveBatch(db, state, prompter, texts, window, orderLists, printDialogs, mail.mailer())
    {
        // checkLinks is passed for both of the print dialogs' links.
        printDialogs.setLinks(&checkLinks, &checkLinks);
        orderLists.setPrintFollowUp(&printOrder);
        // These closures capture the Subsystems object itself. It lives behind subsystems_, so its
        // address stays fixed while the commands can fire.
        window.commands().set(Command::PrintOrder, [this] { printOrder.run(); });
        window.commands().set(Command::PrintQuote, [this] { printOrder.runQuote(); });
        // A credit note printed from the one-order print goes through the same archive run as the
        // ribbon's PrintCreditNote. A saved one goes through it by id.
        printOrder.setCreditNotePrint([this] { archiveBatch.runArchive(); });
        printOrder.setSavedCreditNotePrint([this](qint64 id) { archiveBatch.runArchiveForSaved(id); });
        window.commands().set(Command::PrintCreditNote, [this] { archiveBatch.runArchive(); });
        window.commands().set(Command::BatchPrint, [this] { archiveBatch.runBatch(); });
    }
    // The order screen with its dialogs and the ribbon's new-document commands.
    OrderEditorModule orders;
    OrderListModule orderLists;
    WebOrderModule webOrders;
    // Suppliers, employees, departments and the postage prices of the
    // settings screen.
    RegistersModule registers;
    // The customer-data check and the print dialog of the print actions.
    CustomerCheckLinks checkLinks;
    PrintDialogs printDialogs;
    // The mail account, the mailing of a document, the mail settings and the sent mails.
    MailModule mail;
    // "Udskriv" for one order.
    PrintOrderLinks printOrder;
    // "Udskriv" of the invoice and credit-note lists, and "Batch udskriv".
    ArchiveBatchLinks archiveBatch;
};

// Only stores references; nothing is built until the makeScreens hook calls make.
ProgramScreens::ProgramScreens(Connections& connections, AppState& state, Prompter& prompter,
                               const LanguageTexts& texts, MainWindow& window, DatabaseWaitSign& waitSign)
    : connections_(connections)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , window_(window)
    , waitSign_(waitSign)
{
}

ProgramScreens::~ProgramScreens() = default;

// The hooks may fire before or after make, so each stores its value and also passes it on to
// whatever already exists.
void ProgramScreens::connectStartUp(StartUpScreenHooks& hooks, WebShopStartUp& webShop)
{
    hooks.paymentTerms = [this](const QStringList& terms, int) {
        paymentTerms_ = terms;
        // Only a register already built gets the terms here; a register built later reads
        // paymentTerms_ in its factory.
        if (CustomerRegister* made = customers_ ? customers_->made() : nullptr)
            made->setPaymentTerms(terms);
        // The order menu setup dialog exists only after the command has opened it once.
        if (orderMenuSetup_)
            orderMenuSetup_->setPaymentTerms(terms);
    };
    hooks.departments = [this](const DepartmentChoice& choice) {
        departmentChoice_ = choice;
        // A settings panel made later takes departmentChoice_ in the settings screen's made step.
        if (programSettings_)
            programSettings_->setDepartments(choice);
    };
    // The waiting web orders the start-up reads go to the web-order list.
    webShop.webOrdersSink = [this](const QList<WebOrder>& orders) {
        // Orders that arrive before make has built subsystems_ are not shown.
        if (subsystems_)
            subsystems_->webOrders.showWaitingOrders(orders);
    };
    webShop.categoriesSink = [this](const QList<WebCategory>& categories) {
        // Stored converted, so the items factory can hand them to an item module built later.
        webCategories_ = webCategoryChoices(categories);
        if (ItemsModule* made = items_ ? items_->made() : nullptr)
            made->setWebCategories(*webCategories_);
    };
    hooks.makeScreens = [this](Database& db) { make(db); };
}

// Does nothing when make has not run.
void ProgramScreens::resumeUnsavedWork()
{
    if (subsystems_)
        subsystems_->orders.editor().resumeUnsavedWork();
}

// The web orders and the shop administration both reopen the shop through this. Each new
// connection is then watched like the start-up's own.
std::unique_ptr<Database> ProgramScreens::openWatchedShop(const SetupRow& setup)
{
    std::unique_ptr<Database> shop = openWebShop(setup);
    waitSign_.watch(*shop, webShopWaitText);
    return shop;
}

// subsystems_ must exist before the helper makers run, because they take the order module and the
// registers from it. webShopAdmin_ is assigned before items_, whose closures reach it.
void ProgramScreens::make(Database& db)
{
    MainWindow& window = window_;
    // Without a start-up set, a default-constructed LocalSettings is used for the mail module.
    subsystems_ = std::make_unique<Subsystems>(db, connections_, state_, prompter_, texts_, window,
                                               startUp_ ? startUp_->localSettings() : LocalSettings{});
    subsystems_->webOrders.setConnector([this](const SetupRow& setup) { return openWatchedShop(setup); });
    // A new department joins the order screen's box.
    OrderEditorModule* orders = &subsystems_->orders;
    // orders points into subsystems_, which stays in place, so the step may keep the raw pointer.
    subsystems_->registers.addDepartmentsChangedStep([orders] { orders->screen()->loadDepartments(); });
    makePrintoutsAndPackages(db);
    // The factory runs only when the module is first needed, under the listed commands and
    // screens. It captures the database by address, so that database must outlive this object's
    // holders.
    logisticsViews_ = onFirstUse<LogisticsAndStockViews>(
        window,
        [this, main = &db, orders] {
            return std::make_unique<LogisticsAndStockViews>(*main, state_, prompter_, texts_, window_, *orders);
        },
        {Command::DrivingList, Command::ReturnList, Command::Calendar, Command::PrintCalendar,
         Command::StockStatus, Command::SixWeekView},
        {Screen::DrivingList, Screen::ReturnList, Screen::Calendar, Screen::StockStatus, Screen::ItemView});
    // logisticsViews_ is read when the handler runs, not now, so the handler goes through the
    // holder assigned just above.
    orders->setItemInfoHandler([this] { logisticsViews_->get().showItemInfo(); });
    exports_ = onFirstUse<ExportsModule>(
        window,
        [this, main = &db] {
            return std::make_unique<ExportsModule>(*main, state_, prompter_, window_, window_.commands());
        },
        {Command::InvoiceExport, Command::RentalsInPeriod, Command::InvoicePrintout, Command::AccountingExport},
        {Screen::InvoiceExport, Screen::RentalsInPeriod, Screen::InvoicePrintout, Screen::AccountingExport});

    // The ribbon's "Forcast": the rebuild, with today's day index from its new base.
    window.commands().set(Command::BuildForecast, [this, main = &db] {
        // The database is captured by address; the command reaches it only when clicked.
        rebuildForecastShowingProgress(*main, prompter_, state_, &window_);
    });
    makeWebShopAndItems(db);
    makeCustomersAndSettings(db);
}

// packageLinks_ is made at once, because the packages factory hands out a raw pointer to it.
// printoutsOutput_ is made before printouts_, whose factory dereferences it.
void ProgramScreens::makePrintoutsAndPackages(Database& db)
{
    MainWindow& window = window_;
    packageLinks_ = std::make_unique<PackageMemberLinks>(subsystems_->orders);
    printoutsOutput_ = std::make_unique<SystemDocumentOutput>(&window, prompter_);
    RegistersModule* registers = &subsystems_->registers;
    printouts_ = onFirstUse<SmallPrintoutsModule>(
        window,
        [this, main = &db, registers] {
            // Reads the settings file again when the module is built, not the start-up's copy.
            auto made = std::make_unique<SmallPrintoutsModule>(
                *main, state_, prompter_, window_, window_.commands(),
                loadLocalSettings(settingsFilePath(programFolder())), *printoutsOutput_, &window_);
            made->setShownEmployee([this, registers]() -> std::optional<ShownEmployee> {
                // An employee is offered only while the employee editor is the visible screen;
                // otherwise nothing is shown.
                if (window_.visibleScreen() != Screen::EmployeeEditor)
                    return std::nullopt;
                const Employee employee = registers->employees().editor()->employee();
                // The number is trimmed; the name is passed as it stands.
                return ShownEmployee{employee.number.trimmed(), employee.name};
            });
            return made;
        },
        {Command::Printouts, Command::PrintTimeSheet, Command::DownloadTemplates}, {Screen::Printouts});
    packages_ = onFirstUse<PackageScreens>(
        window,
        [this, main = &db] {
            auto made =
                std::make_unique<PackageScreens>(*main, state_, prompter_, texts_, window_, window_.commands());
            made->setMemberDialog(packageLinks_.get());
            // Goes through printouts_ when the sheet is printed, so the preview uses the printouts
            // module and not a copy of its own.
            made->setSheetPrinter([this](const PackageDraft& package) {
                printouts_->get().previewPackageSheet(packageSheetOf(package));
            });
            return made;
        },
        {Command::PackageList, Command::NewPackage}, {Screen::PackageList, Screen::PackageEditor});
}

void ProgramScreens::makeWebShopAndItems(Database& db)
{
    MainWindow& window = window_;
    // Listed commands and screens lead to this single module.
    webShopAdmin_ = onFirstUse<WebShopAdminModule>(
        window,
        [this, main = &db] {
            auto made = std::make_unique<WebShopAdminModule>(*main, connections_, state_, prompter_, texts_,
                                                             window_, window_.commands());
            // Like the web orders, the admin's reopened shop connections are watched through
            // openWatchedShop.
            made->connection().setConnector([this](const SetupRow& setup) { return openWatchedShop(setup); });
            return made;
        },
        {Command::WebShopMenu, Command::WebShopGroups, Command::WebShopMail, Command::WebShopMisc,
         Command::WebShopSorting, Command::WebShopFrontPage, Command::WebShopLinks, Command::WebShopNews,
         Command::WebShopTerms, Command::WebShopAbout},
        {Screen::WebShopMenu, Screen::WebShopGroups, Screen::WebShopSettings, Screen::WebShopFtpSettings,
         Screen::WebShopSorting, Screen::WebShopFrontPage, Screen::WebShopLinks, Screen::WebShopNews,
         Screen::WebShopTerms, Screen::WebShopAbout});
    items_ = onFirstUse<ItemsModule>(
        window,
        [this, main = &db] {
            auto made = std::make_unique<ItemsModule>(*main, state_, prompter_, texts_, window_, window_.commands());
            // Deleting an item takes the shop's connection, opened when needed
            // under the item list's own wait line.
            made->setWebShopConnection([this]() -> Database* {
                // webShopAdmin_ is read when an item is deleted, so the item module depends on the
                // admin module only at that point.
                return webShopAdmin_->get().connection().connectedShop(
                    webShopUnreachableText(), QStringLiteral("Forbinder til server vent..."));
            });
            // "WebGruppe" reads the shop's categories each time the editor opens;
            // without an open shop connection it keeps those it has.
            made->setWebCategorySource(
                [this] { return readWebCategoryChoices(connections_.webShop.get(), prompter_); });
            // main is the database pointer captured by the outer factory; the update is built from
            // the editor's values at save time.
            made->setWebShopUpdateHandler([this, main](const ItemEditorValues& v) {
                webShopAdmin_->get().itemUpdater().updateItem(webShopItemUpdate(v, *main, prompter_));
            });
            // The shop's menu categories the start-up read.
            if (webCategories_)
                made->setWebCategories(*webCategories_);
            return made;
        },
        {Command::ItemGroupList, Command::NewItem, Command::NewItemGroup},
        {Screen::ItemList, Screen::ItemGroupEditor, Screen::ItemEditor});
    // "Udskriv" of the stock tab: the stock list in the preview, printed from there.
    window.commands().set(Command::PrintStockList,
                          [this, main = &db] { previewStockList(*main, prompter_, &window_); });
}

// Registers the customer register, the phone look-up and the settings screen's made step. The
// settings panel exists only after that step has run.
void ProgramScreens::makeCustomersAndSettings(Database& db)
{
    MainWindow& window = window_;
    // "Kunde liste" and "Ny Kunde".
    customers_ = onFirstUse<CustomerRegister>(
        window,
        [this, main = &db] {
            auto made =
                std::make_unique<CustomerRegister>(*main, state_, prompter_, texts_, window_, window_.commands());
            // Terms delivered before this register is built are applied here.
            if (paymentTerms_)
                made->setPaymentTerms(*paymentTerms_);
            return made;
        },
        {Command::CustomerList, Command::NewCustomer}, {Screen::CustomerList, Screen::CustomerEditor});
    // The customer card's "Søg på internettet": the phone look-up; "Brug"
    // fills the card and the order's customer number.
    OrderEditorModule* orderEditor = &subsystems_->orders;
    // orderEditor points into subsystems_, so the look-up may hold it for the program's life.
    orderEditor->setPhoneLookup([this, orderEditor] { lookUpCustomerPhone(*orderEditor, prompter_, &window_); });
    // The settings above the postage prices of "Prog Setup", read again
    // each time it is shown; made with the settings screen, when first needed.
    RegistersModule* settingsRegisters = &subsystems_->registers;
    // Runs when the registers module makes its settings screen. It creates the panel and joins its
    // full-screen and department boxes to the window and the registers.
    settingsRegisters->setSettingsScreenMadeStep([this, main = &db, settingsRegisters,
                                                  orderEditor](ScreenPanel& screen) {
        programSettings_ = new ProgramSettingsPanel(*main, state_, prompter_, &texts_);
        screen.insertAtTop(programSettings_);
        window_.bindFullScreenBox(programSettings_->fullScreenBox());
        settingsRegisters->addDepartmentBox(programSettings_->departmentBox());
        // "Brug Afdelinger": the ribbon's "Afdelinger" and the order screen's department box.
        programSettings_->setDepartmentsSwitched([this, orderEditor](bool inUse) {
            window_.ribbon()->setCommandEnabled(Command::Departments, inUse);
            // Switching departments enables the ribbon command and shows or hides the order
            // screen's department box together.
            orderEditor->screen()->setDepartmentsShown(inUse);
        });
        programSettings_->setDepartmentSaved([orderEditor](bool inUse, int, const QString& department) {
            orderEditor->departmentSaved(inUse, department);
        });
        // Applied after the handlers are set, with the departments the start-up read before the
        // panel existed.
        if (departmentChoice_)
            programSettings_->setDepartments(*departmentChoice_);
    });
    window.commands().set(Command::ProgramSettings, [this, settingsRegisters] {
        // Must come before load, because programSettings_ is set only in the made step above, when
        // the settings screen is made.
        settingsRegisters->showProgramSettings();
        programSettings_->load();
    });
    // "Ordre Menu Setup" is made when first opened.
    window.commands().set(Command::OrderMenuSetup, [this, main = &db] {
        // Made once and kept for later openings. The payment-terms hook updates it only after this
        // point.
        if (!orderMenuSetup_)
            orderMenuSetup_ = new OrderMenuSetupDialog(*main, prompter_, paymentTermTexts(texts_), &window_);
        orderMenuSetup_->exec();
    });
}

} // namespace vardolin
