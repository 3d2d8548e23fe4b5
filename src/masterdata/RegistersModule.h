#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QList>
#include <QPointer>
#include <QComboBox>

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

    // Each register's screens, built when first used.
    SupplierScreens& suppliers();
    EmployeeScreens& employees();
    DepartmentScreens& departments();
    // The program-settings screen (owned by the screen stack) and its
    // postage prices, built when first needed.
    ScreenPanel* settingsScreen();
    PostagePricesPanel* postagePrices();
    // Runs once the settings screen is built (at once when it is), for the
    // settings another part puts above the postage prices.
    void setSettingsScreenMadeStep(std::function<void(ScreenPanel&)> step);

    // "Prog Setup": the settings screen with the postage prices filled.
    void showProgramSettings();

private:
    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    ScreenHost& host_;
    // Kept for the department screen until it is built.
    QList<QPointer<QComboBox>> departmentBoxes_;
    std::vector<std::function<void()>> departmentsChangedSteps_;
    std::unique_ptr<SupplierScreens> suppliers_;
    std::unique_ptr<EmployeeScreens> employees_;
    std::unique_ptr<DepartmentScreens> departments_;
    ScreenPanel* settings_ = nullptr;
    PostagePricesPanel* postage_ = nullptr;
    std::function<void(ScreenPanel&)> settingsMadeStep_;
};

} // namespace vardolin
