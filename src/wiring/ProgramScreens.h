#pragma once

#include "documents/ExportsModule.h"
#include "documents/PrintOrder.h"
#include "documents/SmallPrintoutsModule.h"
#include "masterdata/CustomerList.h"
#include "masterdata/ItemsModule.h"
#include "masterdata/PackageScreens.h"
#include "shell/OnFirstUse.h"
#include "shell/StartUp.h"
#include "webshop/WebShopAdminModule.h"
#include "webshop/WebShopDatabase.h"
#include "wiring/LogisticsAndStockViews.h"
#include "wiring/PackageMemberLinks.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace vardolin {

class AppState;
class DatabaseWaitSign;
class LanguageTexts;
class MainWindow;
class OrderMenuSetupDialog;
class ProgramSettingsPanel;
class Prompter;
class SetupRow;
class WebShopStartUp;

// The subsystems' screens and commands, made by the start-up once the main
// database is open, so that its start screen is the real one. The parts
// that are not on the way of the start are built when first used
// (OnFirstUse): the start builds only the screens it shows and those the
// others reach. Made before the start-up and gone after it; the connections,
// the window and the wait sign outlive it.
class ProgramScreens {
public:
    ProgramScreens(Connections& connections, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                   MainWindow& window, DatabaseWaitSign& waitSign);
    ~ProgramScreens();
    ProgramScreens(const ProgramScreens&) = delete;
    ProgramScreens& operator=(const ProgramScreens&) = delete;

    // What the start-up hands the screens: the payment terms, the
    // departments, the shop's waiting orders and menu categories; and the
    // making of the screens themselves.
    void connectStartUp(StartUpScreenHooks& hooks, WebShopStartUp& webShop);
    // The start-up, once made: its settings file gives the mail account.
    void setStartUp(const StartUp* startUp) { startUp_ = startUp; }
    // Once the main window shows: the order screen takes up the lines of a
    // document left unsaved when the program last ended.
    void resumeUnsavedWork();

private:
    struct Subsystems;

    // Makes the screens and their ribbon commands on the open main database.
    void make(Database& db);
    // The shop's connection, whenever a screen opens it again: its waits
    // show in the status bar.
    std::unique_ptr<Database> openWatchedShop(const SetupRow& setup);
    void makePrintoutsAndPackages(Database& db);
    void makeWebShopAndItems(Database& db);
    void makeCustomersAndSettings(Database& db);

    Connections& connections_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    MainWindow& window_;
    DatabaseWaitSign& waitSign_;

    // The customer register (built when first used, taking the terms then),
    // the program settings and "Ordre Menu Setup"; the start-up hands them
    // the payment terms and the departments.
    std::unique_ptr<OnFirstUse<CustomerRegister>> customers_;
    std::optional<QStringList> paymentTerms_;
    ProgramSettingsPanel* programSettings_ = nullptr;
    OrderMenuSetupDialog* orderMenuSetup_ = nullptr;
    // The departments as the start-up read them, for the settings panel
    // when it is made.
    std::optional<DepartmentChoice> departmentChoice_;

    std::unique_ptr<Subsystems> subsystems_;
    // The invoice export, the rental statistics, the invoice print of a
    // period and the bookkeeping export.
    std::unique_ptr<OnFirstUse<ExportsModule>> exports_;
    // Driving and return lists, calendar, stock status, six-week view and "Vare Info".
    std::unique_ptr<OnFirstUse<LogisticsAndStockViews>> logisticsViews_;
    const StartUp* startUp_ = nullptr;
    // Items and item groups: the browser, the group screen and the item
    // editor, whose "WebGruppe" takes the shop's menu categories the
    // start-up reads.
    std::unique_ptr<OnFirstUse<ItemsModule>> items_;
    std::optional<QList<WebCategoryChoice>> webCategories_;
    // The web shop's administration: the "Webshop Menu" screens and "Opdater Webshop".
    std::unique_ptr<OnFirstUse<WebShopAdminModule>> webShopAdmin_;
    // Packages: the list and the editor, whose pick list borrows the order
    // screen's add-item dialog; the small printouts and the template download.
    std::unique_ptr<PackageMemberLinks> packageLinks_;
    std::unique_ptr<OnFirstUse<PackageScreens>> packages_;
    std::unique_ptr<SystemDocumentOutput> printoutsOutput_;
    std::unique_ptr<OnFirstUse<SmallPrintoutsModule>> printouts_;
};

} // namespace vardolin
