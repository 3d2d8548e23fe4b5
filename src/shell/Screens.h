#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vardolin {

// The full-size screens of the main window's client area. At most one is
// visible at a time; every screen command first hides all of them.
enum class Screen {
    OrderList,           // order, quote, invoice and credit-note lists ("Ordre Liste")
    OrderEditor,         // "Opret ny ordre"
    WebOrderList,        // "WebOrdre Liste"
    ItemList,            // item groups and items ("Vare liste")
    CustomerEditor,      // "nykunde"
    ItemEditor,          // "Opret ny vare"
    SupplierList,        // "Leverandør Liste"
    ItemGroupEditor,     // "vare gruppe"
    CustomerList,        // "Kunde liste"
    ProgramSettings,     // program settings and postage prices
    WebShopMenu,         // "WebShop" menu categories
    SupplierEditor,      // "Opret leverandør"
    WebShopGroups,       // "WebShop grupper"
    WebShopSettings,     // "websetup"
    WebShopTerms,        // "Betingelser"
    WebShopAbout,        // "Om os  (Kontakt)"
    EmployeeEditor,      // "Medarbejdre"
    EmployeeList,        // "Medarbejdere liste"
    WebShopFtpSettings,  // web-shop and FTP settings
    PrintMailSettings,   // "Print/Email styring"
    PackageList,         // package list
    PackageEditor,       // "Vare Pakke"
    PackageGroupEditor,  // "pakke gruppe"
    ItemView,            // "ViewVare"
    WebShopLinks,        // "Links "
    WebShopFrontPage,    // "Forside"
    StockStatus,         // "Lager Status"
    WebShopNews,         // "Nyheder"
    CashJournal,         // "Kasseklade" (no ribbon command reaches it)
    Calendar,            // planning calendar ("Kalender")
    AccountingExport,    // "Kontering"
    DrivingList,         // "Køre Liste"
    Printouts,           // "Udskrifter og Lister"
    SentMails,           // "Sendte mails"
    RentalsInPeriod,     // "Udlejning i en given periode"
    ReturnList,          // "Retur Liste"
    WebShopSorting,      // "webshop sortering"
    InvoiceExport,       // "Export Faktura"
    Departments,         // "Afdelinger"
    Statistics,          // "statistikker" (never shown)
    PeriodTotal,         // "Periode Total" (never shown)
    InvoicePrintout,     // "faktura udskrift"
};

// Every screen, in the order of the stack.
const QList<Screen>& allScreens();

// The screen's caption as the screen is designed (before any numbered text
// replaces it); an empty text for screens without a caption.
QString screenCaption(Screen screen);

// A short Danish description of what the screen is, for screens that have
// no caption of their own and for the screen's accessible description.
QString screenDescription(Screen screen);

// The identifier of the screen in code and object names, e.g. "OrderList".
QString screenName(Screen screen);

// What every part of the program needs to switch screens: hide them all
// (with the state resets that go with it), then show one. Implemented by the
// main window; subsystems receive it by reference and never see the window.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // Hides every screen and resets the screen-bound state.
    virtual void hideAllPanels() = 0;
    // Shows one screen. Does not hide the others first and resets nothing:
    // that is hideAllPanels' business.
    virtual void showScreen(Screen screen) = 0;
    // The screen that is visible, if any.
    virtual std::optional<Screen> visibleScreen() const = 0;
    // The widget of a screen (a placeholder until its subsystem sets its own).
    virtual QWidget* screenWidget(Screen screen) const = 0;
    // Puts a subsystem's widget in place of the screen's current widget; the
    // host takes ownership and deletes the widget it replaces.
    virtual void setScreenWidget(Screen screen, QWidget* widget) = 0;
    // Adds a step that hideAllPanels runs after its own resets, for state
    // that lives on a screen (the order screen's save button).
    virtual void addHideAllPanelsStep(std::function<void()> step) = 0;
    // A screen built when it is first shown: the first showScreen or
    // screenWidget of it runs `make`, which puts its widget in place. A host
    // without such screens builds nothing.
    virtual void setScreenMaker(Screen /*screen*/, std::function<void()> /*make*/) {}

    // What a screen command does first and last: hide all, show its own.
    void openScreen(Screen screen)
    {
        hideAllPanels();
        showScreen(screen);
    }
};

} // namespace vardolin
