#include "shell/StartUp.h"

#include "platform/Version.h"
#include "shell/AppState.h"
#include "shell/Files.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowFrame.h"
#include "shell/MainWindowStatusBar.h"
#include "shell/Prompter.h"
#include "shell/Ribbon.h"
#include "shell/SchemaUpgrade.h"
#include "shell/ScreenStack.h"
#include "shell/Texts.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSqlQuery>

#include <utility>

namespace vardolin {

namespace {

const QString messageCaption = QStringLiteral("Vardolin");
const QString endText = QStringLiteral("\n\nProgrammet lukkes.");

// The screens whose captions are numbered texts.
struct NumberedCaption {
    Screen screen;
    QString (*caption)(const LanguageTexts&);
};

const NumberedCaption numberedCaptions[] = {
    {Screen::CustomerEditor, [](const LanguageTexts& t) { return ScreenPanel::centred(t.textById(175)); }},
    {Screen::ItemGroupEditor, [](const LanguageTexts& t) { return ScreenPanel::centred(t.textById(176)); }},
    {Screen::CustomerList, [](const LanguageTexts& t) { return ScreenPanel::centred(t.textById(357)); }},
    {Screen::ProgramSettings,
     [](const LanguageTexts& t) { return ScreenPanel::blueCentred(t.textById(1010)); }},
    {Screen::WebShopMenu,
     [](const LanguageTexts& t) { return ScreenPanel::centred(t.textById(337) + QStringLiteral(" Menu")); }},
    {Screen::PackageGroupEditor,
     [](const LanguageTexts& t) {
         return ScreenPanel::centred(t.textById(543) + QLatin1Char(' ') + t.textById(2113));
     }},
};

// A screen built after the start's translation: its controls translated and
// its numbered caption set, as the translation at the start does for the
// screens that are there by then.
void translateScreen(const LanguageTexts& texts, Screen screen, QWidget* widget)
{
    texts.translateComponents(widget);
    auto* panel = qobject_cast<ScreenPanel*>(widget);
    for (const NumberedCaption& numbered : numberedCaptions) {
        if (panel && numbered.screen == screen)
            panel->setCaption(numbered.caption(texts));
    }
}

} // namespace

QString webShopUnreachableText()
{
    return QStringLiteral("Kan ikke forbinde til webserveren");
}

StartUp::StartUp(MainWindow& window, AppState& state, LanguageTexts& texts, Prompter& prompter,
                 Connections& connections, StartUpForecast& forecast, StartUpWebShop& webShop,
                 StartUpScreenHooks screens)
    : window_(window)
    , state_(state)
    , texts_(texts)
    , prompter_(prompter)
    , connections_(connections)
    , forecast_(forecast)
    , webShop_(webShop)
    , screens_(std::move(screens))
{
}

void StartUp::step()
{
    if (progress_)
        progress_();
}

StartUp::Result StartUp::run(const StartUpEnvironment& environment)
{
    progress_ = environment.progress;
    // The program folder and this workstation's settings file, which names
    // the main database: the database work begins at once and runs while
    // the steps before it are taken.
    state_.programFolderPath = environment.programFolder;
    if (!state_.programFolderPath.isEmpty() && !state_.programFolderPath.endsWith(QLatin1Char('/')))
        state_.programFolderPath += QLatin1Char('/');
    settings_ = loadLocalSettings(settingsFilePath(state_.programFolderPath));
    StartUpDatabaseWork* work = environment.databaseWork;
    if (!work) {
        ownDatabaseWork_ = std::make_unique<StartUpDatabaseWork>();
        work = ownDatabaseWork_.get();
    }
    if (!work->begun())
        work->begin({state_.programFolderPath, StartUpDatabaseWork::mainDatabase(settings_), environment.workstationId,
                     &webShop_});
    step();

    // The state every start begins with.
    state_.startUpDone = false;
    state_.confirmDefaultOk = false;
    state_.employeePickOpen = false;
    state_.idleClose = false;
    state_.referenceItemPicked = false;
    state_.workstationDepartment.clear();
    step();

    // This workstation's id comes with the main database, claimed.
    step();

    // The orders tab is active; during the start-up its change opens nothing.
    window_.ribbon()->setCurrentTab(RibbonTab::Orders);
    window_.setProgramTitle(
        programTitle(majorMinorVersionText(), firstCommandLineArgument(environment.arguments)));
    state_.employeeEditMode = EmployeeEditMode::None;
    state_.orderEditMode = OrderEditMode::None;
    state_.webOrderOnScreen = false;
    state_.webShopInUse = false;
    state_.editingExistingSupplier = false;
    step();

    // What this workstation's settings file says.
    state_.dbServer = settings_.dbServer;
    state_.dbName = settings_.dbName;
    state_.confirmationPrintPasses = settings_.printpass;
    state_.workstationDepartment = settings_.afdeling;
    // Inside the screen the stored place lies on (else the window's own),
    // at a size that fits it.
    const QRect stored(settings_.window.left, settings_.window.top, settings_.window.width, settings_.window.height);
    QScreen* screen = QGuiApplication::screenAt(stored.center());
    if (!screen)
        screen = window_.screen();
    window_.setGeometry(screen ? windowGeometryOnScreen(stored, screen->availableGeometry()) : stored);
    step();

    if (!loadLanguageFile())
        return Result::EndProgram;
    step();

    QDir().mkpath(state_.programFolderPath + QStringLiteral("data/log"));
    step();

    window_.hideAllPanels();
    step();

    StartUpDatabaseWork::MainPart main = work->takeMain(environment.waiting);
    if (!connectMainDatabase(main))
        return Result::EndProgram;
    step();

    // From here on the main database is open. A failure of it leaves the
    // start half done: the user is told, and the program ends rather than
    // open a window that cannot work.
    try {
        // This workstation's id claimed, the schema upgraded, the settings
        // row read: the work has done them, or met the failure.
        if (main.upgrade)
            upgradeSchema(*main.upgrade);
        if (main.failure)
            std::rethrow_exception(main.failure);
        step();

        setup_ = main.setup;
        state_.priceListNo = 1;
        step();

        state_.pictureRoot = setup_.text(QStringLiteral("billedsti"));
        createPictureFolders();
        step();

        forecastOutcome_ = forecast_.firstBuild(*connections_.main, prompter_, progress_);
        // Today's day index from the base as it is now, after a first build moved it.
        state_.forecastCurrentDay = forecast_.currentDay(*connections_.main);
        if (forecastOutcome_ == StartUpForecast::Outcome::Built)
            setup_ = SetupRow::read(*connections_.main);
        step();

        // The shared lists are not loaded here: each screen queries what it shows.
        texts_.translateForm(&window_);
        step();
        translateCaptions();
        step();

        if (screens_.makeScreens)
            screens_.makeScreens(*connections_.main);

        connectWebShop(*work);
        step();
        step();

        loadDepartments();
        step();

        loadWorkstationWindowState();
        step();

        fillStatusBar();
        step();

        // The settings row every later reader starts from.
        setup_ = SetupRow::read(*connections_.main);
        step();

        fillPaymentTerms();
        step();
    } catch (const DbError& error) {
        prompter_.error(messageCaption, error.userMessage() + endText);
        return Result::EndProgram;
    }

    state_.orderDatesChanged = false;
    showStartScreen();
    step();

    state_.lastColumnIndex = 1;
    state_.startUpDone = true;
    // The upgrade log stays in sight only when the upgrade failed: the user
    // must see that the program cannot be used before the database is mended.
    if (upgradeSucceeded_)
        window_.setUpgradeLogVisible(false);
    step();
    return Result::Started;
}

bool StartUp::loadLanguageFile()
{
    const QString folder = state_.programFolderPath + QStringLiteral("data");
    QString path = findFileCaseInsensitive(folder, settings_.languageFile);
    if (path.isEmpty())
        path = QDir(folder).filePath(settings_.languageFile);
    QString errorText;
    if (texts_.load(path, &errorText))
        return true;
    prompter_.error(messageCaption, errorText + endText);
    return false;
}

bool StartUp::connectMainDatabase(StartUpDatabaseWork::MainPart& part)
{
    connections_.webShop.reset();
    connections_.main = std::move(part.main);
    connections_.workstation = std::move(part.workstation);
    state_.workstationId = part.workstationId;
    if (!part.connectFailure)
        return true;
    try {
        std::rethrow_exception(part.connectFailure);
    } catch (const DbError& error) {
        prompter_.error(messageCaption, error.userMessage() + endText);
    }
    return false;
}

void StartUp::upgradeSchema(const SchemaUpgradeResult& result)
{
    upgradeSucceeded_ = result.succeeded;
    window_.setUpgradeLog(result.log);
    if (!result.succeeded) {
        window_.hideAllPanels();
        window_.setUpgradeLogVisible(true);
    }
    warnOfUnsavedUpgradeLog(result, prompter_);
}

void StartUp::createPictureFolders()
{
    const QString root = state_.pictureRoot.trimmed();
    // No folder set, or a Windows path from an older installation: nothing
    // to create here; the picture screens report such a path when used.
    if (root.isEmpty() || root.contains(QLatin1Char('\\'))
        || (root.size() >= 2 && root.at(1) == QLatin1Char(':')))
        return;
    const QDir dir(root);
    dir.mkpath(QStringLiteral("pic/original"));
    dir.mkpath(QStringLiteral("pic/thumb"));
}

void StartUp::translateCaptions()
{
    for (const NumberedCaption& numbered : numberedCaptions) {
        if (auto* panel = qobject_cast<ScreenPanel*>(window_.screenWidget(numbered.screen)))
            panel->setCaption(numbered.caption(texts_));
    }
    // The screens the subsystems make from here on, now or when first shown.
    window_.screens()->setScreenMadeStep(
        [&texts = std::as_const(texts_)](Screen screen, QWidget* widget) { translateScreen(texts, screen, widget); });
    // Likewise the ribbon's tabs, built when first shown.
    window_.ribbon()->setTabBuiltStep(
        [&texts = std::as_const(texts_)](QWidget* page) { texts.translateComponents(page); });
}

void StartUp::connectWebShop(StartUpDatabaseWork& work)
{
    state_.companyName = setup_.text(QStringLiteral("navn"));
    state_.webShopInUse = true;
    window_.ribbon()->setGroupVisible(RibbonGroup::WebShop, true);
    window_.ribbon()->setGroupVisible(RibbonGroup::WebShopMenu, true);
    StartUpDatabaseWork::ShopPart shop = work.takeShop();
    if (shop.connectFailure) {
        webShopFailed_ = true;
        try {
            std::rethrow_exception(shop.connectFailure);
        } catch (const DbError& error) {
            const QString detail = error.userMessage();
            prompter_.error(messageCaption, detail.startsWith(webShopUnreachableText())
                                                ? detail
                                                : webShopUnreachableText() + QStringLiteral("\n\n") + detail);
        }
        return;
    }
    // What the shop gave before any failure goes to its screens.
    webShop_.fill();
    if (shop.readFailure) {
        // The shop answers but its tables do not: the start goes on without it.
        webShopFailed_ = true;
        try {
            std::rethrow_exception(shop.readFailure);
        } catch (const DbError& error) {
            prompter_.error(messageCaption, error.userMessage());
        }
        return;
    }
    connections_.webShop = std::move(shop.shop);
    window_.showScreen(Screen::WebOrderList);
}

void StartUp::loadDepartments()
{
    Ribbon* ribbon = window_.ribbon();
    ribbon->setCommandEnabled(Command::Departments, false);
    DepartmentChoice choice;
    choice.inUse = setup_.text(QStringLiteral("afdeling")).trimmed() == QLatin1String("1");
    if (choice.inUse) {
        ribbon->setCommandEnabled(Command::Departments, true);
        QSqlQuery query = connections_.main->exec(
            QStringLiteral("SELECT afdeling FROM afdelinger ORDER BY ID"));
        while (query.next())
            choice.departments.append(query.value(0).toString());
        choice.defaultIndex = int(setup_.integer(QStringLiteral("defafdeling"), -1));
        choice.workstationDepartment = state_.workstationDepartment;
    }
    if (screens_.departments)
        screens_.departments(choice);
}

void StartUp::loadWorkstationWindowState()
{
    // This workstation's own row, read by its own query: the settings row
    // stays what every later reader of setup sees.
    const QVariant fullScreen = connections_.main->scalar(
        QStringLiteral("SELECT fullsc FROM msetup WHERE pcid = ? ORDER BY ID LIMIT 1"),
        {state_.workstationId});
    if (fullScreen.isValid() && !fullScreen.isNull()
        && fullScreen.toString().trimmed() == QLatin1String("1"))
        window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
}

void StartUp::fillStatusBar()
{
    MainWindowStatusBar* bar = window_.statusPanels();
    bar->setCompanyText(texts_.textById(4405) + QLatin1Char(' ') + state_.companyName);
    if (!screens_.updateAvailable || updateCheck_.joinable())
        return;
    // A slow or silent update server holds up no start: the notice comes
    // when the server answers.
    updateCheckAnswers_ = std::make_unique<QObject>();
    updateCheck_ = std::thread([check = screens_.updateAvailable, answers = updateCheckAnswers_.get(), bar] {
        if (!check())
            return;
        QMetaObject::invokeMethod(
            answers, [bar] { bar->setUpdateNotice(QStringLiteral("Ny version tilgængelig")); }, Qt::QueuedConnection);
    });
}

StartUp::~StartUp()
{
    if (updateCheck_.joinable())
        updateCheck_.join();
}

void StartUp::fillPaymentTerms()
{
    const QStringList terms = paymentTermTexts(texts_);
    const int defaultIndex = int(setup_.integer(QStringLiteral("bt"), 0));
    if (screens_.paymentTerms)
        screens_.paymentTerms(terms, defaultIndex);
}

void StartUp::showStartScreen()
{
    if (!connections_.webShop)
        window_.runCommand(Command::OrderList);
}

} // namespace vardolin
