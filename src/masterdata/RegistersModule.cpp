/*
 * Wires the small registers into the screen stack and the command registry, and builds each
 * register's screens only when first used. The constructor only registers callbacks. Commands
 * reach suppliers(), employees(), departments() or showProgramSettings(), and the screen makers
 * build the same objects when the stack asks for a screen, so whichever path touches a register
 * first creates it and later calls reuse it. Department boxes and refill steps handed in before
 * the department screens exist are buffered and replayed once departments() builds them. The
 * settings screen is built at most once, and a step set through setSettingsScreenMadeStep meets it
 * whether the step or the screen comes first.
 */
#include "masterdata/RegistersModule.h"

#include "masterdata/DepartmentScreens.h"
#include "masterdata/EmployeeScreens.h"
#include "masterdata/PostagePricesPanel.h"
#include "masterdata/SupplierScreens.h"
#include "shell/Commands.h"
#include "shell/ScreenStack.h"
#include "shell/Screens.h"
#include "shell/Texts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vardolin {

namespace {

constexpr int settingsCaptionText = 1010;

} // namespace

RegistersModule::RegistersModule(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                 ScreenHost& host, CommandRegistry& commands)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , host_(host)
{
    host.setScreenMaker(Screen::ProgramSettings, [this] { settingsScreen(); });
    commands.set(Command::SupplierList, [this] { suppliers().showList(); });
    commands.set(Command::NewSupplier, [this] { suppliers().newSupplier(); });
    commands.set(Command::EmployeeList, [this] { employees().showList(); });
    commands.set(Command::Departments, [this] { departments().show(); });
    commands.set(Command::ProgramSettings, [this] { showProgramSettings(); });
    // Both screens of a register share one maker, because building the register object registers
    // both of its screen widgets with the host.
    for (const Screen screen : {Screen::SupplierList, Screen::SupplierEditor})
        host.setScreenMaker(screen, [this] { suppliers(); });
    for (const Screen screen : {Screen::EmployeeList, Screen::EmployeeEditor})
        host.setScreenMaker(screen, [this] { employees(); });
    host.setScreenMaker(Screen::Departments, [this] { departments(); });
}

RegistersModule::~RegistersModule() = default;

ScreenPanel* RegistersModule::settingsScreen()
{
    // The panel is built once; later calls, including those from postagePrices(), return the same
    // panel.
    if (settings_)
        return settings_;
    settings_ = new ScreenPanel(ScreenPanel::blueCentred(texts_.textById(settingsCaptionText)));
    // The postage panel is parented to the body before the layout exists; the layout then places
    // it under the heading with stretch 1, so it takes the remaining height.
    postage_ = new PostagePricesPanel(db_, prompter_, texts_, settings_->body());
    // The settings themselves join the postage prices on this screen.
    settings_->setObjectName(QStringLiteral("ProgramSettingsScreen"));
    auto* layout = new QVBoxLayout(settings_->body());
    auto* heading = new QLabel(QStringLiteral("Postpriser"), settings_->body());
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(heading);
    layout->addWidget(postage_, 1);
    host_.setScreenWidget(Screen::ProgramSettings, settings_);
    // The step runs here only if it was set before the screen was built; a step set later is run
    // by setSettingsScreenMadeStep instead.
    if (settingsMadeStep_)
        settingsMadeStep_(*settings_);
    return settings_;
}

PostagePricesPanel* RegistersModule::postagePrices()
{
    settingsScreen();
    return postage_;
}

void RegistersModule::setSettingsScreenMadeStep(std::function<void(ScreenPanel&)> step)
{
    settingsMadeStep_ = std::move(step);
    // When the screen already exists, the new step runs at once so it is not missed.
    if (settings_ && settingsMadeStep_)
        settingsMadeStep_(*settings_);
}

SupplierScreens& RegistersModule::suppliers()
{
    if (!suppliers_)
        suppliers_ = std::make_unique<SupplierScreens>(db_, state_, prompter_, texts_, host_);
    return *suppliers_;
}

EmployeeScreens& RegistersModule::employees()
{
    if (!employees_)
        employees_ = std::make_unique<EmployeeScreens>(db_, state_, prompter_, host_);
    return *employees_;
}

DepartmentScreens& RegistersModule::departments()
{
    if (!departments_) {
        departments_ = std::make_unique<DepartmentScreens>(db_, prompter_, host_);
        // A box destroyed while waiting reads as null through QPointer and is skipped.
        for (const QPointer<QComboBox>& box : std::as_const(departmentBoxes_)) {
            if (box)
                departments_->addDepartmentBox(box);
        }
        for (std::function<void()>& step : departmentsChangedSteps_)
            departments_->addDepartmentsChangedStep(std::move(step));
        // The buffered steps have been moved out, so both buffers are emptied; later additions go
        // straight to departments_.
        departmentBoxes_.clear();
        departmentsChangedSteps_.clear();
    }
    return *departments_;
}

void RegistersModule::addDepartmentBox(QComboBox* box)
{
    if (departments_)
        departments_->addDepartmentBox(box);
    else
        departmentBoxes_.append(box);
}

void RegistersModule::addDepartmentsChangedStep(std::function<void()> step)
{
    if (departments_)
        departments_->addDepartmentsChangedStep(std::move(step));
    else
        departmentsChangedSteps_.push_back(std::move(step));
}

void RegistersModule::showProgramSettings()
{
    host_.openScreen(Screen::ProgramSettings);
    // postagePrices() builds the screen if opening it did not, so prepareForShow always gets a
    // panel.
    postagePrices()->prepareForShow();
}

} // namespace vardolin
