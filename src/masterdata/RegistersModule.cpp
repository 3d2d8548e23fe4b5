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
    : host_(host)
    , suppliers_(std::make_unique<SupplierScreens>(db, state, prompter, texts, host))
    , employees_(std::make_unique<EmployeeScreens>(db, state, prompter, host))
    , departments_(std::make_unique<DepartmentScreens>(db, prompter, host))
    , settings_(new ScreenPanel(ScreenPanel::blueCentred(texts.textById(settingsCaptionText))))
    , postage_(new PostagePricesPanel(db, prompter, texts, settings_->body()))
{
    // The settings themselves join the postage prices on this screen.
    settings_->setObjectName(QStringLiteral("ProgramSettingsScreen"));
    auto* layout = new QVBoxLayout(settings_->body());
    auto* heading = new QLabel(QStringLiteral("Postpriser"), settings_->body());
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(heading);
    layout->addWidget(postage_, 1);
    host.setScreenWidget(Screen::ProgramSettings, settings_);

    commands.set(Command::SupplierList, [this] { suppliers_->showList(); });
    commands.set(Command::NewSupplier, [this] { suppliers_->newSupplier(); });
    commands.set(Command::EmployeeList, [this] { employees_->showList(); });
    commands.set(Command::Departments, [this] { departments_->show(); });
    commands.set(Command::ProgramSettings, [this] { showProgramSettings(); });
}

RegistersModule::~RegistersModule() = default;

void RegistersModule::addDepartmentBox(QComboBox* box)
{
    departments_->addDepartmentBox(box);
}

void RegistersModule::addDepartmentsChangedStep(std::function<void()> step)
{
    departments_->addDepartmentsChangedStep(std::move(step));
}

void RegistersModule::showProgramSettings()
{
    host_.openScreen(Screen::ProgramSettings);
    postage_->prepareForShow();
}

} // namespace vardolin
