#pragma once

#include <functional>
#include <memory>

class QComboBox;

namespace vardolin {

class CommandRegistry;
class Database;
class DepartmentScreens;
class EmployeeScreens;
class LanguageTexts;
class PostagePricesPanel;
class Prompter;
class ScreenHost;
class ScreenPanel;
class SupplierScreens;
struct AppState;

// The small registers as the main window uses them: suppliers, employees,
// departments and the postage prices of the program-settings screen, put
// into the screen stack, with the ribbon's "Liste" and "Ny Leverandør" of
// "Leverandør Menu", "Liste" of "Medarbejder Menu", "Afdelinger" and "Prog
// Setup". Made once by the program's start (app/main.cpp) and kept for the
// whole run.
class RegistersModule {
public:
    RegistersModule(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                    ScreenHost& host, CommandRegistry& commands);
    ~RegistersModule();

    // A department box of another screen, refilled when a department is added.
    void addDepartmentBox(QComboBox* box);
    // A screen that refills its own department box when a department is added.
    void addDepartmentsChangedStep(std::function<void()> step);

    SupplierScreens& suppliers() { return *suppliers_; }
    EmployeeScreens& employees() { return *employees_; }
    DepartmentScreens& departments() { return *departments_; }
    // The program-settings screen (owned by the screen stack) and its postage prices.
    ScreenPanel* settingsScreen() const { return settings_; }
    PostagePricesPanel* postagePrices() const { return postage_; }

    // "Prog Setup": the settings screen with the postage prices filled.
    void showProgramSettings();

private:
    ScreenHost& host_;
    std::unique_ptr<SupplierScreens> suppliers_;
    std::unique_ptr<EmployeeScreens> employees_;
    std::unique_ptr<DepartmentScreens> departments_;
    ScreenPanel* settings_;
    PostagePricesPanel* postage_;
};

} // namespace vardolin
