#include "documents/BatchPrint.h"
#include "documents/ExportsModule.h"
#include "documents/MailModule.h"
#include "documents/PrintDialogs.h"
#include "documents/PrintOrder.h"
#include "documents/QuotePrint.h"
#include "documents/SmallPrintoutsModule.h"
#include "masterdata/CustomerList.h"
#include "masterdata/EmployeeScreens.h"
#include "masterdata/ForecastStartUp.h"
#include "masterdata/ItemsModule.h"
#include "masterdata/PackageScreens.h"
#include "masterdata/RegistersModule.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderListModule.h"
#include "orders/OrderScreen.h"
#include "platform/IdleTracker.h"
#include "platform/Jpeg.h"
#include "platform/ShellOpener.h"
#include "platform/ToolkitWarmUp.h"
#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/DatabaseWaitSign.h"
#include "shell/HelpMenu.h"
#include "shell/LocalSettings.h"
#include "shell/LocalTimeZone.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowStatusBar.h"
#include "shell/OnFirstUse.h"
#include "shell/PrintLinks.h"
#include "shell/ProgramSettingsPanel.h"
#include "shell/Prompter.h"
#include "shell/Ribbon.h"
#include "shell/SplashWindow.h"
#include "shell/StartUp.h"
#include "shell/StartUpDatabaseWork.h"
#include "shell/TerminationSignal.h"
#include "shell/Texts.h"
#include "shell/Update.h"
#include "webshop/WebOrderModule.h"
#include "webshop/WebShopAdminModule.h"
#include "webshop/WebShopDatabase.h"
#include "webshop/WebShopItemUpdate.h"
#include "webshop/WebShopStartUp.h"
#include "wiring/CommandActions.h"
#include "wiring/CustomerCheckLinks.h"
#include "wiring/LogisticsAndStockViews.h"
#include "wiring/MessageLinePrompter.h"
#include "wiring/OrderPrintLinks.h"
#include "wiring/PackageMemberLinks.h"
#include "wiring/PrintoutRows.h"
#include "wiring/ProgramStart.h"
#include "wiring/SplashAwarePrompter.h"

#include <QApplication>
#include <QImageReader>
#include <QScopeGuard>

#include <cstdio>
#include <memory>

using namespace vardolin;

int main(int argc, char** argv)
{
    // Dates read from the database are converted with the zone read once.
    settleLocalTimeZone();
    // The fonts and picture formats are read while the toolkit starts and
    // the splash shows.
    ToolkitWarmUp warmUp;
    QApplication app(argc, argv);
    // A logout's SIGTERM ends the program as a close does: its workstation
    // id is let go at once.
    endOnTerminationSignal(app);
    warmUp.toolkitStarted();
    // Whatever else decodes a picture through the toolkit (an image in a
    // description's HTML) stays within the pictures' memory budget as well.
    QImageReader::setAllocationLimit(int(pictureMemoryBudget / (1024 * 1024)));
    const auto warmUpEnded = qScopeGuard([&warmUp] { warmUp.finish(); });
    // The application's title is fixed; the window's caption carries the
    // version of the program file.
    QApplication::setApplicationName(QStringLiteral("Vardolin 2.19"));

    // An update ended midway is completed or taken back before anything
    // of the program folder is read; the user is told once a box can show.
    const InterruptedUpdate interruptedUpdate = finishInterruptedUpdate(programFolder());

    // The start-up's database work, begun now at the address the settings
    // file names: it runs while the windows are built.
    const LocalSettings outsideSettings = loadLocalSettings(settingsFilePath(programFolder()));
    WebShopStartUp webShop;
    StartUpDatabaseWork databaseWork;
    databaseWork.begin({programFolder(), StartUpDatabaseWork::mainDatabase(outsideSettings), {}, &webShop});

    // The toolkit's own texts (standard buttons, dialogs) in Danish.
    installToolkitTranslation(&app);

    // The splash's picture needs no fonts once it is kept: it is on screen
    // while they are read.
    auto splash = std::make_unique<SplashWindow>();
    splash->showAndPaint();
    warmUp.waitForFonts();

    IdleTracker idle;
    idle.watch(&app);

    // The connections outlive the window and every screen that uses them.
    Connections connections;
    AppState state;
    LanguageTexts texts;
    MessageBoxPrompter messageBoxes;
    // A start timed from outside waits for no box: its messages go to
    // standard output, and its questions are answered No.
    MessageLinePrompter messageLines(stdout);
    SplashAwarePrompter prompter(qEnvironmentVariableIsSet("VARDOLIN_QUIT_WHEN_SHOWN")
                                     ? static_cast<Prompter&>(messageLines)
                                     : messageBoxes);
    prompter.setSplash(splash.get());
    // Until the start-up has ended the main window is not on screen: the
    // start-up's messages stand on their own, centred on the screen.
    MainWindow window(state, prompter);
    window.setIdleSource([&idle] { return idle.idleSeconds(); });
    // A wait for the main database or the shop's shows the busy cursor and
    // says so in the status bar. Made before the screens, which use the
    // connections, and gone after them.
    DatabaseWaitSign waitSign(window.statusPanels());
    // The shop's connection, whenever a screen opens it again.
    const auto openWatchedShop = [&waitSign](const SetupRow& setup) {
        std::unique_ptr<Database> shop = openWebShop(setup);
        waitSign.watch(*shop, webShopWaitText);
        return shop;
    };

    // What the start-up needs of the subsystems.
    ForecastStartUp forecast;
    StartUpScreenHooks screens;
    // The application menu: update, news, support mail, the help pages, the
    // about box and the backup. Their addresses come from the settings file.
    DesktopShellOpener shellOpener;
    HelpMenu helpMenu(state, prompter, shellOpener, helpMenuSetup(outsideSettings, connections, window), &window);
    helpMenu.registerCommands(window.commands());
    // The start-up's update notice asks the update server when one is configured.
    if (!outsideSettings.addresses.update.trimmed().isEmpty())
        screens.updateAvailable = [&helpMenu] { return helpMenu.updateAvailable(); };
    // The customer register (built when first used, taking the terms then),
    // the program settings and "Ordre Menu Setup", made with the other
    // screens; the start-up hands them the payment terms and the departments.
    std::unique_ptr<OnFirstUse<CustomerRegister>> customers;
    std::optional<QStringList> paymentTerms;
    ProgramSettingsPanel* programSettings = nullptr;
    OrderMenuSetupDialog* orderMenuSetup = nullptr;
    screens.paymentTerms = [&](const QStringList& terms, int) {
        paymentTerms = terms;
        if (CustomerRegister* made = customers ? customers->made() : nullptr)
            made->setPaymentTerms(terms);
        if (orderMenuSetup)
            orderMenuSetup->setPaymentTerms(terms);
    };
    // The departments as the start-up read them, for the settings panel
    // when it is made.
    std::optional<DepartmentChoice> departmentChoice;
    screens.departments = [&](const DepartmentChoice& choice) {
        departmentChoice = choice;
        if (programSettings)
            programSettings->setDepartments(choice);
    };

    // The subsystems' screens and commands, made by the start-up once the
    // main database is open, so that its start screen is the real one.
    struct Subsystems {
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
            printDialogs.setLinks(&checkLinks, &checkLinks);
            orderLists.setPrintFollowUp(&printOrder);
            window.commands().set(Command::PrintOrder, [this] { printOrder.run(); });
            window.commands().set(Command::PrintQuote, [this] { printOrder.runQuote(); });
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
    std::unique_ptr<Subsystems> subsystems;
    // The parts below are built when first used (OnFirstUse), so that the
    // start builds only the screens it shows and those the others reach.
    // The invoice export, the rental statistics, the invoice print of a
    // period and the bookkeeping export.
    std::unique_ptr<OnFirstUse<ExportsModule>> exports;
    // Driving and return lists, calendar, stock status, six-week view and "Vare Info".
    std::unique_ptr<OnFirstUse<LogisticsAndStockViews>> logisticsViews;
    // The start-up, once made: its settings file gives the mail account.
    const StartUp* startUpMade = nullptr;
    // The waiting web orders the start-up reads go to the web-order list.
    webShop.webOrdersSink = [&subsystems](const QList<WebOrder>& orders) {
        if (subsystems)
            subsystems->webOrders.showWaitingOrders(orders);
    };
    // Items and item groups: the browser, the group screen and the item
    // editor, whose "WebGruppe" takes the shop's menu categories the
    // start-up reads.
    std::unique_ptr<OnFirstUse<ItemsModule>> items;
    std::optional<QList<WebCategoryChoice>> webCategories;
    // The web shop's administration: the "Webshop Menu" screens and "Opdater Webshop".
    std::unique_ptr<OnFirstUse<WebShopAdminModule>> webShopAdmin;
    webShop.categoriesSink = [&items, &webCategories](const QList<WebCategory>& categories) {
        webCategories = webCategoryChoices(categories);
        if (ItemsModule* made = items ? items->made() : nullptr)
            made->setWebCategories(*webCategories);
    };
    // Packages: the list and the editor, whose pick list borrows the order
    // screen's add-item dialog; the small printouts and the template download.
    std::unique_ptr<PackageMemberLinks> packageLinks;
    std::unique_ptr<OnFirstUse<PackageScreens>> packages;
    std::unique_ptr<SystemDocumentOutput> printoutsOutput;
    std::unique_ptr<OnFirstUse<SmallPrintoutsModule>> printouts;
    screens.makeScreens = [&](Database& db) {
        subsystems = std::make_unique<Subsystems>(db, connections, state, prompter, texts, window,
                                                  startUpMade ? startUpMade->localSettings() : LocalSettings{});
        subsystems->webOrders.setConnector(openWatchedShop);
        // A new department joins the order screen's box.
        OrderEditorModule* orders = &subsystems->orders;
        subsystems->registers.addDepartmentsChangedStep([orders] { orders->screen()->loadDepartments(); });
        packageLinks = std::make_unique<PackageMemberLinks>(subsystems->orders);
        printoutsOutput = std::make_unique<SystemDocumentOutput>(&window);
        RegistersModule* registers = &subsystems->registers;
        printouts = onFirstUse<SmallPrintoutsModule>(
            window,
            [&, main = &db, registers] {
                auto made = std::make_unique<SmallPrintoutsModule>(
                    *main, state, prompter, window, window.commands(),
                    loadLocalSettings(settingsFilePath(programFolder())), *printoutsOutput, &window);
                made->setShownEmployee([&window, registers]() -> std::optional<ShownEmployee> {
                    if (window.visibleScreen() != Screen::EmployeeEditor)
                        return std::nullopt;
                    const Employee employee = registers->employees().editor()->employee();
                    return ShownEmployee{employee.number.trimmed(), employee.name};
                });
                return made;
            },
            {Command::Printouts, Command::PrintTimeSheet, Command::DownloadTemplates}, {Screen::Printouts});
        packages = onFirstUse<PackageScreens>(
            window,
            [&, main = &db] {
                auto made = std::make_unique<PackageScreens>(*main, state, prompter, texts, window, window.commands());
                made->setMemberDialog(packageLinks.get());
                made->setSheetPrinter([&printouts](const PackageDraft& package) {
                    printouts->get().previewPackageSheet(packageSheetOf(package));
                });
                return made;
            },
            {Command::PackageList, Command::NewPackage}, {Screen::PackageList, Screen::PackageEditor});
        logisticsViews = onFirstUse<LogisticsAndStockViews>(
            window,
            [&, main = &db, orders] {
                return std::make_unique<LogisticsAndStockViews>(*main, state, prompter, texts, window, *orders);
            },
            {Command::DrivingList, Command::ReturnList, Command::Calendar, Command::PrintCalendar,
             Command::StockStatus, Command::SixWeekView},
            {Screen::DrivingList, Screen::ReturnList, Screen::Calendar, Screen::StockStatus, Screen::ItemView});
        orders->setItemInfoHandler([&logisticsViews] { logisticsViews->get().showItemInfo(); });
        exports = onFirstUse<ExportsModule>(
            window,
            [&, main = &db] { return std::make_unique<ExportsModule>(*main, state, prompter, window, window.commands()); },
            {Command::InvoiceExport, Command::RentalsInPeriod, Command::InvoicePrintout, Command::AccountingExport},
            {Screen::InvoiceExport, Screen::RentalsInPeriod, Screen::InvoicePrintout, Screen::AccountingExport});

        // The ribbon's "Forcast": the rebuild, with today's day index from its new base.
        window.commands().set(Command::BuildForecast, [&window, &prompter, &state, main = &db] {
            rebuildForecastShowingProgress(*main, prompter, state, &window);
        });

        webShopAdmin = onFirstUse<WebShopAdminModule>(
            window,
            [&, main = &db] {
                auto made = std::make_unique<WebShopAdminModule>(*main, connections, state, prompter, texts, window,
                                                                 window.commands());
                made->connection().setConnector(openWatchedShop);
                return made;
            },
            {Command::WebShopMenu, Command::WebShopGroups, Command::WebShopMail, Command::WebShopMisc,
             Command::WebShopSorting, Command::WebShopFrontPage, Command::WebShopLinks, Command::WebShopNews,
             Command::WebShopTerms, Command::WebShopAbout},
            {Screen::WebShopMenu, Screen::WebShopGroups, Screen::WebShopSettings, Screen::WebShopFtpSettings,
             Screen::WebShopSorting, Screen::WebShopFrontPage, Screen::WebShopLinks, Screen::WebShopNews,
             Screen::WebShopTerms, Screen::WebShopAbout});
        items = onFirstUse<ItemsModule>(
            window,
            [&, main = &db] {
                auto made = std::make_unique<ItemsModule>(*main, state, prompter, texts, window, window.commands());
                // Deleting an item takes the shop's connection, opened when needed
                // under the item list's own wait line.
                made->setWebShopConnection([&webShopAdmin]() -> Database* {
                    return webShopAdmin->get().connection().connectedShop(
                        webShopUnreachableText(), QStringLiteral("Forbinder til server vent..."));
                });
                // "WebGruppe" reads the shop's categories each time the editor opens;
                // without an open shop connection it keeps those it has.
                made->setWebCategorySource([&connections, &prompter] {
                    return readWebCategoryChoices(connections.webShop.get(), prompter);
                });
                made->setWebShopUpdateHandler([&webShopAdmin, &prompter, main](const ItemEditorValues& v) {
                    webShopAdmin->get().itemUpdater().updateItem(webShopItemUpdate(v, *main, prompter));
                });
                // The shop's menu categories the start-up read.
                if (webCategories)
                    made->setWebCategories(*webCategories);
                return made;
            },
            {Command::ItemGroupList, Command::NewItem, Command::NewItemGroup},
            {Screen::ItemList, Screen::ItemGroupEditor, Screen::ItemEditor});
        // "Udskriv" of the stock tab: the stock list in the preview, printed from there.
        window.commands().set(Command::PrintStockList,
                              [&window, &prompter, main = &db] { previewStockList(*main, prompter, &window); });

        // "Kunde liste" and "Ny Kunde".
        customers = onFirstUse<CustomerRegister>(
            window,
            [&, main = &db] {
                auto made = std::make_unique<CustomerRegister>(*main, state, prompter, texts, window, window.commands());
                if (paymentTerms)
                    made->setPaymentTerms(*paymentTerms);
                return made;
            },
            {Command::CustomerList, Command::NewCustomer}, {Screen::CustomerList, Screen::CustomerEditor});
        // The customer card's "Søg på internettet": the phone look-up; "Brug"
        // fills the card and the order's customer number.
        OrderEditorModule* orderEditor = &subsystems->orders;
        orderEditor->setPhoneLookup(
            [orderEditor, &prompter, &window] { lookUpCustomerPhone(*orderEditor, prompter, &window); });
        // The settings above the postage prices of "Prog Setup", read again
        // each time it is shown; made with the settings screen, when first needed.
        RegistersModule* settingsRegisters = &subsystems->registers;
        settingsRegisters->setSettingsScreenMadeStep([&, main = &db, settingsRegisters,
                                                      orderEditor](ScreenPanel& screen) {
            programSettings = new ProgramSettingsPanel(*main, state, prompter, &texts);
            screen.insertAtTop(programSettings);
            window.bindFullScreenBox(programSettings->fullScreenBox());
            settingsRegisters->addDepartmentBox(programSettings->departmentBox());
            // "Brug Afdelinger": the ribbon's "Afdelinger" and the order screen's department box.
            programSettings->setDepartmentsSwitched([&window, orderEditor](bool inUse) {
                window.ribbon()->setCommandEnabled(Command::Departments, inUse);
                orderEditor->screen()->setDepartmentsShown(inUse);
            });
            programSettings->setDepartmentSaved([orderEditor](bool inUse, int, const QString& department) {
                orderEditor->departmentSaved(inUse, department);
            });
            if (departmentChoice)
                programSettings->setDepartments(*departmentChoice);
        });
        window.commands().set(Command::ProgramSettings, [settingsRegisters, &programSettings] {
            settingsRegisters->showProgramSettings();
            programSettings->load();
        });
        // "Ordre Menu Setup" is made when first opened.
        window.commands().set(Command::OrderMenuSetup, [&, main = &db] {
            if (!orderMenuSetup)
                orderMenuSetup = new OrderMenuSetupDialog(*main, prompter, paymentTermTexts(texts), &window);
            orderMenuSetup->exec();
        });
    };

    reportInterruptedUpdate(interruptedUpdate, prompter);

    StartUp startUp(window, state, texts, prompter, connections, forecast, webShop, screens);
    startUpMade = &startUp;
    StartUpEnvironment environment;
    environment.programFolder = programFolder();
    environment.arguments = QApplication::arguments();
    environment.progress = [&splash] { splash->advance(); };
    environment.waiting = [&splash](const QString& message) { splash->showWaiting(message); };
    environment.databaseWork = &databaseWork;
    const StartUp::Result started = startUp.run(environment);
    splash.reset();
    if (started == StartUp::Result::EndProgram)
        return 1;
    if (terminationRequested())
        return 0;
    const WorkstationIdWatch workstationIdWatch(connections, state, prompter);
    waitSign.watch(*connections.main, mainDatabaseWaitText);
    if (connections.webShop)
        waitSign.watch(*connections.webShop, webShopWaitText);
    messageBoxes.setParent(&window);

    window.show();
    quitOnceShownWhenTimed(window);
    return QApplication::exec();
}
