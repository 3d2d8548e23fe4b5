// Renders the supplier, employee and department screens, the settings
// screen's postage prices and their dialogs to PNG files for review without
// a display. scripts/screens runs these with VARDOLIN_SCREENSHOT_DIR set; in
// the ordinary test run they render into a temporary folder. Every picture
// is checked as a reviewer would: nothing cut, the Danish letters shown.

#include "RegistersTestSupport.h"

#include "masterdata/DepartmentScreens.h"
#include "masterdata/EmployeePickDialog.h"
#include "masterdata/EmployeeScreens.h"
#include "masterdata/PostagePricesPanel.h"
#include "masterdata/SupplierScreens.h"
#include "support/ScreenshotFolder.h"

#include <QDir>
#include <QTableWidget>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Adds only an employee helper and a picture folder to RegistersScreenshotTest. Its shoot takes
// the widget to save, the file name and optionally DanishLetters::Expected.
class MasterDataScreenshots : public RegistersScreenshotTest {
protected:
    // Every employee gets the same phone number. Only number, name, initials and takeorder vary,
    // all read as UTF-8 so the æ, ø and å in names survive.
    void addEmployee(const char* number, const char* name, const char* initials, const char* takeorder)
    {
        insertRow(db(), QStringLiteral("medarb"),
                          {{"num", QString::fromUtf8(number)}, {"navn", QString::fromUtf8(name)},
                           {"initi", QString::fromUtf8(initials)}, {"tlf", "86 12 34 56"},
                           {"takeorder", QString::fromUtf8(takeorder)}});
    }

    ScreenshotFolder pictures;
};

TEST_F(MasterDataScreenshots, Suppliers)
{
    // The first supplier has every contact field filled, so its editor picture shows all fields.
    // Its id is kept so it can be opened directly.
    const qint64 telte = insertRow(db(), QStringLiteral("lev"),
                                           {{"levnr", "1001"}, {"navn", "Nordisk Teltudlejning A/S"},
                                            {"co", "Lagerchef Mette Bak"}, {"Adresse", "Industrivej 14"},
                                            {"postnr", "8600"}, {"postby", "Silkeborg"}, {"tlf", "86 80 12 12"},
                                            {"fax", "86 80 12 13"}, {"mobil", "20 30 40 50"},
                                            {"email", "ordre@nordisktelt.dk"}});
    // The other two suppliers carry æ, ø and å in names and addresses, and the list picture is
    // checked for those letters.
    insertRow(db(), QStringLiteral("lev"),
                      {{"levnr", "1002"}, {"navn", "Glas & Porcelæn ApS"}, {"Adresse", "Åboulevarden 3"}});
    insertRow(db(), QStringLiteral("lev"),
                      {{"levnr", "1003"}, {"navn", "Møbelcentralen"}, {"Adresse", "Ølgårdsvej 22"}});
    window->runCommand(Command::SupplierList);
    shoot(window.get(), QStringLiteral("supplier-list"), DanishLetters::Expected);
    // Opens the editor by id through the module instead of from the list.
    module->suppliers().open(telte);
    shoot(window.get(), QStringLiteral("supplier-editor"));
}

TEST_F(MasterDataScreenshots, Employees)
{
    addEmployee("1", "Anne Sørensen", "AS", "1");
    addEmployee("2", "Bjørn Ærtebjerg", "BÆ", "0");
    addEmployee("3", "Carla Holm", "CH", "1");
    window->runCommand(Command::EmployeeList);
    shoot(window.get(), QStringLiteral("employee-list"));
    QTreeWidget* list = module->employees().list()->list();
    // Emits the list's double-click signal for the first line, column 1, directly. This opens that
    // employee's editor without a mouse event.
    Q_EMIT list->itemDoubleClicked(list->topLevelItem(0), 1);
    shoot(window.get(), QStringLiteral("employee-editor"));

    // The pick dialog is built on its own, outside the main window, with two employees and the
    // second line selected. It is shot as a separate widget.
    EmployeePickDialog pick;
    QList<Employee> offered;
    for (const Employee& e : {Employee{.id = 1, .name = QStringLiteral("Anne Sørensen"), .initials = QStringLiteral("AS")},
                              Employee{.id = 3, .name = QStringLiteral("Carla Holm"), .initials = QStringLiteral("CH")}})
        offered.append(e);
    pick.setEmployees(offered);
    pick.list()->setCurrentItem(pick.list()->topLevelItem(1));
    shoot(&pick, QStringLiteral("employee-pick"), DanishLetters::Expected);
}

TEST_F(MasterDataScreenshots, Departments)
{
    // The first department's pickup text has two lines, so its field must show more than one line.
    insertRow(db(), QStringLiteral("afdelinger"),
                      {{"afdeling", "Aarhus"}, {"afhent", "Afhentes på lageret, Industrivej 14\nÅbent 7-15"}});
    insertRow(db(), QStringLiteral("afdelinger"), {{"afdeling", "Odense"}, {"afhent", "Afhentes i porten"}});
    window->runCommand(Command::Departments);
    shoot(window.get(), QStringLiteral("departments"));
    // The edit dialog is given the first department's values by hand, with id 1.
    DepartmentEditDialog edit(Department{1, QStringLiteral("Aarhus"),
                                         QStringLiteral("Afhentes på lageret, Industrivej 14\nÅbent 7-15")});
    shoot(&edit, QStringLiteral("department-edit"));
}

TEST_F(MasterDataScreenshots, PostagePrices)
{
    // Four postal codes are added. The last has a null price, so one row shows no price, and
    // 1250.5 shows a price with decimals.
    for (const auto& [code, town, price] :
         {std::tuple{"8000", "Aarhus C", QVariant(350.0)}, std::tuple{"8200", "Aarhus N", QVariant(375.0)},
          std::tuple{"8600", "Silkeborg", QVariant(1250.5)}, std::tuple{"9990", "Skagen", QVariant()}})
        insertRow(db(), QStringLiteral("postnr"),
                          {{"postnr", QString::fromUtf8(code)}, {"Byen", QString::fromUtf8(town)}, {"pris", price}});
    window->runCommand(Command::ProgramSettings);
    PostagePricesPanel* panel = module->postagePrices();
    // Double-clicking the third line, 8600, opens its price for editing before the settings screen
    // is shot.
    Q_EMIT panel->list()->itemDoubleClicked(panel->list()->topLevelItem(2), 1);
    shoot(window.get(), QStringLiteral("program-settings-postage"));
    // The open edit is saved first, and then the edit-all dialog is opened and shot as its own
    // widget.
    panel->saveButton()->click();
    panel->editAllButton()->click();
    shoot(panel->editAllDialog(), QStringLiteral("postage-edit-all"));
}

} // namespace
