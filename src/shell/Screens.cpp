/*
 * Holds one row of fixed texts per screen and answers the lookups declared with Screen from it.
 * allScreens builds its list once, in table order, and that is the order in which ScreenStack adds
 * its pages. screenCaption, screenDescription and screenName each find the screen's row by a
 * linear search and convert one of its strings to QString. A screen with no row reaches
 * Q_UNREACHABLE, so each enumerator needs an entry here.
 */
#include "shell/Screens.h"

#include <array>

namespace vardolin {

namespace {

// One screen's fixed texts. Every string is a literal with static storage, so the pointers stay
// valid for the whole run.
struct ScreenInfo {
    Screen screen;
    // Plain ASCII, read with fromLatin1 and used in object names such as "screenOrderList".
    const char* name;
    // An empty caption, as ProgramSettings, WebShopFtpSettings and PackageList have, makes
    // ScreenStack use the description as the page's accessible name.
    const char* caption;      // as designed, UTF-8
    const char* description;  // Danish, UTF-8
};

// The order of entries here sets the order of allScreens and of the stack's pages. Captions keep
// their spacing and letter case as designed, such as "Links " with its trailing space, which
// ScreenStack trims for accessible names.
constexpr std::array screenTable{
    ScreenInfo{Screen::OrderList, "OrderList", "Ordre Liste",
               "Ordrer, tilbud, fakturaer og kreditnotaer"},
    ScreenInfo{Screen::OrderEditor, "OrderEditor", "Opret ny ordre", "Ordre"},
    ScreenInfo{Screen::WebOrderList, "WebOrderList", "WebOrdre Liste", "Webordrer"},
    ScreenInfo{Screen::ItemList, "ItemList", "Vare liste", "Varegrupper og varer"},
    ScreenInfo{Screen::CustomerEditor, "CustomerEditor", "nykunde", "Kunde"},
    ScreenInfo{Screen::ItemEditor, "ItemEditor", "Opret ny vare", "Vare"},
    ScreenInfo{Screen::SupplierList, "SupplierList", "Leverandør Liste", "Leverandører"},
    ScreenInfo{Screen::ItemGroupEditor, "ItemGroupEditor", "vare gruppe", "Varegruppe"},
    ScreenInfo{Screen::CustomerList, "CustomerList", "Kunde liste", "Kunder"},
    ScreenInfo{Screen::ProgramSettings, "ProgramSettings", "",
               "Programopsætning og portopriser"},
    ScreenInfo{Screen::WebShopMenu, "WebShopMenu", "WebShop", "Webshoppens menukategorier"},
    ScreenInfo{Screen::SupplierEditor, "SupplierEditor", "Opret leverandør", "Leverandør"},
    ScreenInfo{Screen::WebShopGroups, "WebShopGroups", "WebShop grupper", "Webshoppens grupper"},
    ScreenInfo{Screen::WebShopSettings, "WebShopSettings", "websetup", "Webshoppens opsætning"},
    ScreenInfo{Screen::WebShopTerms, "WebShopTerms", "Betingelser", "Webshoppens betingelser"},
    ScreenInfo{Screen::WebShopAbout, "WebShopAbout", "Om os  (Kontakt)", "Webshoppens om os"},
    ScreenInfo{Screen::EmployeeEditor, "EmployeeEditor", "Medarbejdre", "Medarbejder"},
    ScreenInfo{Screen::EmployeeList, "EmployeeList", "Medarbejdere liste", "Medarbejdere"},
    ScreenInfo{Screen::WebShopFtpSettings, "WebShopFtpSettings", "",
               "Webshop- og FTP-opsætning"},
    ScreenInfo{Screen::PrintMailSettings, "PrintMailSettings", "Print/Email styring",
               "Udskrift og e-mail"},
    ScreenInfo{Screen::PackageList, "PackageList", "", "Varepakker"},
    ScreenInfo{Screen::PackageEditor, "PackageEditor", "Vare Pakke", "Varepakke"},
    ScreenInfo{Screen::PackageGroupEditor, "PackageGroupEditor", "pakke gruppe", "Pakkegruppe"},
    ScreenInfo{Screen::ItemView, "ItemView", "ViewVare", "Varevisning"},
    ScreenInfo{Screen::WebShopLinks, "WebShopLinks", "Links ", "Webshoppens links"},
    ScreenInfo{Screen::WebShopFrontPage, "WebShopFrontPage", "Forside", "Webshoppens forside"},
    ScreenInfo{Screen::StockStatus, "StockStatus", "Lager Status", "Lagerstatus"},
    ScreenInfo{Screen::WebShopNews, "WebShopNews", "Nyheder", "Webshoppens nyheder"},
    ScreenInfo{Screen::CashJournal, "CashJournal", "Kasseklade", "Kasseklade"},
    ScreenInfo{Screen::Calendar, "Calendar", "Kalender", "Planlægningskalender"},
    ScreenInfo{Screen::AccountingExport, "AccountingExport", "Kontering",
               "Kontering til bogføringen"},
    ScreenInfo{Screen::DrivingList, "DrivingList", "Køre Liste", "Køreliste"},
    ScreenInfo{Screen::Printouts, "Printouts", "Udskrifter og Lister", "Udskrifter og lister"},
    ScreenInfo{Screen::SentMails, "SentMails", "Sendte mails", "Sendte mails"},
    ScreenInfo{Screen::RentalsInPeriod, "RentalsInPeriod", "Udlejning i en given periode",
               "Udlejning i en periode"},
    ScreenInfo{Screen::ReturnList, "ReturnList", "Retur Liste", "Returliste"},
    ScreenInfo{Screen::WebShopSorting, "WebShopSorting", "webshop sortering",
               "Webshoppens sortering"},
    ScreenInfo{Screen::InvoiceExport, "InvoiceExport", "Export Faktura", "Fakturaeksport"},
    ScreenInfo{Screen::Departments, "Departments", "Afdelinger", "Afdelinger"},
    ScreenInfo{Screen::Statistics, "Statistics", "statistikker", "Statistik"},
    ScreenInfo{Screen::PeriodTotal, "PeriodTotal", "Periode Total", "Periodetotal"},
    ScreenInfo{Screen::InvoicePrintout, "InvoicePrintout", "faktura udskrift",
               "Fakturaudskrift for en periode"},
};

const ScreenInfo& info(Screen screen)
{
    // The table is small, so a linear search serves each lookup.
    for (const ScreenInfo& entry : screenTable) {
        if (entry.screen == screen)
            return entry;
    }
    // Reached only for a screen that has no row in the table.
    Q_UNREACHABLE();
}

} // namespace

const QList<Screen>& allScreens()
{
    // Built once on the first call as a function-local static, whose initialisation C++ makes
    // thread-safe. It is returned by reference for the rest of the run.
    static const QList<Screen> screens = [] {
        QList<Screen> list;
        for (const ScreenInfo& entry : screenTable)
            list.append(entry.screen);
        return list;
    }();
    return screens;
}

QString screenCaption(Screen screen)
{
    // Read as UTF-8 because captions such as "Leverandør Liste" hold letters outside ASCII;
    // descriptions are read the same way.
    return QString::fromUtf8(info(screen).caption);
}

QString screenDescription(Screen screen)
{
    return QString::fromUtf8(info(screen).description);
}

QString screenName(Screen screen)
{
    return QString::fromLatin1(info(screen).name);
}

} // namespace vardolin
