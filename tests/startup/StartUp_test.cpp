// The program's start-up against a real main database and a real web-shop
// database on the test server, with the forecast and web-shop modules wired
// in as app/main.cpp wires them.

#include "masterdata/Forecast.h"
#include "masterdata/ForecastBuild.h"
#include "masterdata/ForecastStartUp.h"
#include "shell/AppState.h"
#include "shell/IniFile.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowStatusBar.h"
#include "shell/Lease.h"
#include "shell/Ribbon.h"
#include "shell/SchemaUpgrade.h"
#include "shell/ScreenStack.h"
#include "shell/SetupRow.h"
#include "shell/StartUp.h"
#include "shell/StartUpDatabaseWork.h"
#include "shell/Texts.h"
#include "webshop/WebShopStartUp.h"

#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TcpRelay.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QListWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

using namespace vardolin;
using namespace vardolin::test;
using Kind = ScriptedPrompter::Kind;

namespace {

// The id every start in these tests gets from its workstationId hook. A start expects to keep it
// as state_.workstationId, and a second program running alongside expects it with "-2" added.
// FullScreenFollowsThisWorkstationsRow also stores msetup rows under it.
const QString workstation = QStringLiteral("1A2B3C4D10.0.0.5");

// A port on which nothing listens.
int closedPort()
{
    // Listening on port 0 lets the system pick a free port. The probe is destroyed when the
    // function returns, so nothing listens there afterwards. EXPECT_TRUE is used rather than
    // ASSERT_TRUE because gtest's ASSERT macros can only be used in functions that return void.
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

// One program start: a program folder with the shipped language file and a
// settings file pointing at the test's main database, whose settings row
// points at the test's web-shop database.
class StartUpTest : public ::testing::Test {
protected:
    // main_ and shop_ are declared first, so both test databases exist before the program folder,
    // the window or any start is made.
    StartUpTest()
        : main_(TestDatabase::Schema::Main)
        , shop_(TestDatabase::Schema::WebShop)
    {
    }

    // The order matters. The folder and its language file come first, then the settings file, then
    // the main database's settings row and forecast, and the window last. Any failed ASSERT here
    // stops the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QFile::copy(sourceDir() + QStringLiteral("/data/Dansk.lng"),
                                home_.filePath(QStringLiteral("data/Dansk.lng"))));
        // The settings file points at the main test database's port and name, with the shipped
        // language file and no department.
        settings(main_.config().port, main_.name());

        const DbConfig server = TestDatabase::serverConfig();
        db().exec(QStringLiteral("UPDATE setup SET navn = ?, shopserver = ?, shopnavn = ?, "
                                 "shoppass = ?, shopdb = ?"),
                  {QStringLiteral("Festudlejning ApS"),
                   QStringLiteral("127.0.0.1:%1").arg(server.port), server.user, server.password,
                   shop_.name()});
        // A forecast exists, so that no start asks for one unless a test empties it.
        ItemFixture plate;
        // One item with stock 50. EmptyForecastAnsweredYesIsBuiltAndTodayCountsFromTheNewBase
        // later expects a build to give exactly one forecast row.
        plate.vnr = QStringLiteral("10-100");
        plate.name = QStringLiteral("Tallerken");
        plate.stock = 50;
        addItem(db(), plate);
        // The base is set 14 days before today, so a normal start is expected to report
        // forecastCurrentDay 14.
        rebuildForecastTable(db(), forecastBaseBefore(today(), 14));

        makeWindow();
    }

    void makeWindow()
    {
        // std::optional::emplace destroys any existing window before it builds the new one. This
        // lets restart() call makeWindow again on the same state_ and prompter_.
        window_.emplace(state_, prompter_);
        // The OrderList command is replaced with a counter, so a test can tell whether the start
        // fell back to the order list (when the web shop is unreachable) or opened the web-order
        // list instead.
        window_->commands().set(Command::OrderList, [this] {
            ++orderListRuns_;
            window_->openScreen(Screen::OrderList);
        });
    }

    void TearDown() override
    {
        // Every test must use up every answer it scripted. A leftover answer means an expected
        // question was never asked.
        EXPECT_FALSE(prompter_.unusedAnswers()) << "a scripted answer was not asked for";
    }

    Database& db() { return main_.db(); }
    Database& shop() { return shop_.db(); }
    static QDate today() { return QDate::currentDate(); }
    // Noon today is the fixed time given to the forecast and to the ribbon's rebuild, so results
    // do not depend on the hour the test runs.
    QDateTime now() const { return QDateTime(today(), QTime(12, 0)); }

    void settings(int port, const QString& database, const QString& languageFile = QStringLiteral("Dansk.lng"),
                  const QString& department = {})
    {
        // Truncate replaces any earlier file, so a test can call settings() again after SetUp to
        // change the port, database, language file or department.
        QFile file(home_.filePath(QStringLiteral("data/setings.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first arg fills %1. The three-argument arg then fills the lowest remaining markers,
        // %2 to %4, in order. The PLAS values hoj=700, bred=760, venstre=40, top=30 come back as
        // the window's QRect(40, 30, 760, 700) in FullScreenFollowsThisWorkstationsRow.
        file.write(QStringLiteral("[IPAD]\r\nip=127.0.0.1\r\nport=%1\r\nserver=%2\r\n"
                                  "[SPROG]\r\nfil=%3\r\n"
                                  "[PLAS]\r\nhoj=700\r\nbred=760\r\nvenstre=40\r\ntop=30\r\n"
                                  "[set]\r\nprintpass=1\r\nafdeling=%4\r\n")
                       .arg(port)
                       .arg(database, languageFile, department)
                       .toLatin1());
    }

    void setSetup(const QString& column, const QVariant& value) { setSetupValue(db(), column, value); }

    void addWebOrder(const QString& name, const QString& postCode, const char* overfort = "n")
    {
        // overfort defaults to "n". The first test expects an order stored with "j" to be left out
        // of the web-order list.
        shop().exec(QStringLiteral("INSERT INTO ordre (navn, postnr_lev, overfort, slettet) "
                                   "VALUES (?, ?, ?, 'n')"),
                    {name, postCode, QString::fromLatin1(overfort)});
    }

    StartUp::Result start(const QStringList& arguments = {QStringLiteral("vardolin")},
                          StartUpDatabaseWork* databaseWork = nullptr)
    {
        // The hooks and sinks are rebuilt on every start. They write into the fixture's fields,
        // and tests read those fields afterwards. The update and screen hooks stay empty unless a
        // test sets them first.
        StartUpScreenHooks hooks;
        hooks.updateAvailable = updateAvailable_;
        hooks.makeScreens = makeScreens_;
        hooks.departments = [this](const DepartmentChoice& choice) { departments_ = choice; };
        hooks.paymentTerms = [this](const QStringList& terms, int index) {
            paymentTerms_ = terms;
            paymentTermIndex_ = index;
        };
        webShop_.categoriesSink = [this](const QList<WebCategory>& c) { categories_ = c; };
        webShop_.webOrdersSink = [this](const QList<WebOrder>& orders) { webOrders_ = orders; };
        // emplace destroys the previous StartUp before making the new one on the current window,
        // state, connections and modules.
        startUp_.emplace(*window_, state_, texts_, prompter_, connections_, forecast_, webShop_,
                         hooks);
        StartUpEnvironment environment;
        environment.programFolder = home_.path() + QLatin1Char('/');
        environment.arguments = arguments;
        environment.workstationId = [] { return workstation; };
        // Each progress call counts as one step of the splash bar. The first test expects at least
        // 24.
        environment.progress = [this] { ++steps_; };
        environment.waiting = waiting_;
        // When databaseWork is null, the start does its own database work. Otherwise it takes over
        // work that was begun before it.
        environment.databaseWork = databaseWork;
        return startUp_->run(environment);
    }

    // A second start of the program on the same folder and databases.
    StartUp::Result restart()
    {
        // The StartUp is reset first because it refers to the window, state and connections that
        // are replaced next. Clearing connections_ drops the first run's database connections
        // before the new start opens its own.
        startUp_.reset();
        connections_ = {};
        state_ = AppState();
        makeWindow();
        return start();
    }

    QString forecastBase()
    {
        // A NULL base is returned as the text "NULL" so tests can compare one string whether or
        // not a base is set.
        const QVariant base = db().scalar(QStringLiteral("SELECT forcast FROM setup"));
        return base.isNull() ? QStringLiteral("NULL") : base.toDateTime().toString(Qt::ISODate);
    }

    int forecastRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM forcast")).toInt(); }

    // Members are destroyed in reverse order. startUp_ and window_ therefore go before the
    // modules, the connections and finally the two test databases they depend on.
    TestDatabase main_;
    TestDatabase shop_;
    QTemporaryDir home_;
    AppState state_;
    ScriptedPrompter prompter_;
    LanguageTexts texts_;
    Connections connections_;
    // The forecast module reads the time through now(), so it counts days from noon today.
    ForecastStartUp forecast_{[this] { return now(); }};
    WebShopStartUp webShop_;
    std::optional<MainWindow> window_;
    std::optional<StartUp> startUp_;

    std::function<void(Database&)> makeScreens_;
    std::function<bool()> updateAvailable_;
    std::function<void(const QString&)> waiting_;
    int steps_ = 0;
    int orderListRuns_ = 0;
    std::optional<DepartmentChoice> departments_;
    QStringList paymentTerms_;
    // Starts at -2 so that a later check for 0 shows the paymentTerms hook actually ran.
    int paymentTermIndex_ = -2;
    QList<WebCategory> categories_;
    QList<WebOrder> webOrders_;
};

// ---------------------------------------------------------------------------
// A whole start

TEST_F(StartUpTest, ReachableWebShopStartsOnTheWebOrderList)
{
    // Only the order still marked "n" is expected in the list. Likewise, only the category with
    // vis_menu 'j' is expected among the categories.
    addWebOrder(QStringLiteral("Jens Hansen"), QStringLiteral("5000"));
    addWebOrder(QStringLiteral("Taget over"), QStringLiteral("5000"), "j");
    shop().exec(QStringLiteral("INSERT INTO produktkategorier (katnavn, vis_menu, gr_id) VALUES "
                               "('Service', 'j', '10'), ('Skjult', 'n', '20')"));

    // The extra program argument "Kontor" is expected to appear in the window title.
    ASSERT_EQ(start({QStringLiteral("vardolin"), QStringLiteral("Kontor")}), StartUp::Result::Started);

    EXPECT_TRUE(prompter_.shown().isEmpty());
    EXPECT_TRUE(state_.startUpDone);
    EXPECT_EQ(state_.workstationId, workstation);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Vardolin 2.19 Kontor (32-bit)"));
    EXPECT_EQ(state_.dbName, main_.name());
    EXPECT_EQ(state_.companyName, QStringLiteral("Festudlejning ApS"));
    EXPECT_TRUE(state_.webShopInUse);
    // 14 follows from the forecast base that SetUp put 14 days before today.
    EXPECT_EQ(state_.forecastCurrentDay, 14);
    ASSERT_NE(connections_.main, nullptr);
    ASSERT_NE(connections_.webShop, nullptr);

    // The web-order list is the first screen; the order list is not filled.
    EXPECT_EQ(window_->visibleScreen(), Screen::WebOrderList);
    EXPECT_EQ(orderListRuns_, 0);
    ASSERT_EQ(webOrders_.size(), 1);
    EXPECT_EQ(webOrders_.first().navn, QStringLiteral("Jens Hansen"));
    ASSERT_EQ(categories_.size(), 1);
    EXPECT_EQ(categories_.first().katnavn, QStringLiteral("Service"));
    EXPECT_TRUE(window_->ribbon()->isGroupVisible(RibbonGroup::WebShop));

    // Status bar, captions, payment terms, the successful upgrade's log.
    EXPECT_EQ(window_->statusPanels()->panel(MainWindowStatusBar::CompanyPanel)->text(),
              QStringLiteral("Firma: Festudlejning ApS"));
    // The update notice is empty because no updateAvailable hook is set.
    EXPECT_TRUE(window_->statusPanels()->panel(MainWindowStatusBar::UpdatePanel)->text().isEmpty());
    auto* customers = qobject_cast<ScreenPanel*>(window_->screenWidget(Screen::CustomerList));
    ASSERT_NE(customers, nullptr);
    EXPECT_EQ(customers->caption(), ScreenPanel::centred(QStringLiteral("Kundeliste")));
    auto* settingsScreen = qobject_cast<ScreenPanel*>(window_->screenWidget(Screen::ProgramSettings));
    EXPECT_EQ(settingsScreen->caption(), ScreenPanel::blueCentred(QStringLiteral("Programindstillinger")));
    // The paymentTerms hook must have delivered 16 terms, with index 0 selected.
    ASSERT_EQ(paymentTerms_.size(), 16);
    EXPECT_EQ(paymentTerms_.first(), QStringLiteral("Netto kontant"));
    EXPECT_EQ(paymentTermIndex_, 0);
    // After a successful upgrade the log stays hidden, but it still holds more than 100 lines and
    // is also written to a file in the program folder.
    EXPECT_FALSE(window_->isUpgradeLogVisible());
    EXPECT_GT(window_->upgradeLogList()->count(), 100);
    EXPECT_TRUE(QFile::exists(home_.filePath(QStringLiteral("Vardolin2_Update.log"))));
    EXPECT_TRUE(QDir(home_.filePath(QStringLiteral("data/log"))).exists());
    // The splash bar is full.
    EXPECT_GE(steps_, 24);
}

TEST_F(StartUpTest, ASecondProgramOnTheSameWorkstationWorksUnderAnIdOfItsOwn)
{
    // The first program must get the plain workstation id before the second starts.
    ASSERT_EQ(start(), StartUp::Result::Started);
    EXPECT_EQ(state_.workstationId, workstation);

    // A second window of the program on the same computer, while the first runs.
    AppState state;
    LanguageTexts texts;
    Connections connections;
    MainWindow window(state, prompter_);
    // The second program shares the prompter, the forecast and web-shop modules and the folder. It
    // has its own state, texts, connections and window, and no hooks.
    StartUp second(window, state, texts, prompter_, connections, forecast_, webShop_, StartUpScreenHooks{});
    StartUpEnvironment environment;
    environment.programFolder = home_.path() + QLatin1Char('/');
    environment.workstationId = [] { return workstation; };
    ASSERT_EQ(second.run(environment), StartUp::Result::Started);
    // The plain id is still held by the running first program, so the second is expected to work
    // under the id with "-2" appended.
    EXPECT_EQ(state.workstationId, workstation + QStringLiteral("-2"));

    // Once the first has ended, its id is free for the next start.
    EXPECT_EQ(restart(), StartUp::Result::Started);
    EXPECT_EQ(state_.workstationId, workstation);
}

TEST_F(StartUpTest, AStartWaitingForAnotherWorkstationsUpgradeSaysWhoItWaitsFor)
{
    // Another workstation is upgrading the database.
    auto other = main_.connect();
    // A separate connection takes the upgrade lease, standing in for another workstation that
    // holds it while the start runs.
    auto upgrading = std::make_unique<Lease>(main_.config(), QString::fromLatin1(upgradeLockName));
    ASSERT_TRUE(upgrading->tryTake(*other));
    const QString holder =
        db().scalar(QStringLiteral("SELECT indehaver FROM programlaas WHERE navn = ?"), {upgradeLockName}).toString();
    ASSERT_FALSE(holder.isEmpty());

    // Told on the program's own thread, while the start waits; once it is
    // told, the other workstation's upgrade ends.
    QStringList told;
    const Qt::HANDLE thread = QThread::currentThreadId();
    // The hook must run on the thread that called start. When it first gets a non-empty message it
    // releases the lease, which lets the waiting start go on. The start then signals the end of
    // waiting with an empty message.
    waiting_ = [&](const QString& message) {
        EXPECT_EQ(QThread::currentThreadId(), thread);
        told << message;
        if (!message.isEmpty())
            upgrading.reset();
    };
    ASSERT_EQ(start(), StartUp::Result::Started);
    // Exactly two calls are expected: the message naming the holder, then an empty one.
    EXPECT_EQ(told, (QStringList{QStringLiteral("Venter på %1 …").arg(holder), QString()}));
    EXPECT_EQ(state_.workstationId, workstation);
}

TEST_F(StartUpTest, DatabaseWorkBegunBeforeTheWindowHandsItsConnectionsToTheProgramsThread)
{
    addWebOrder(QStringLiteral("Jens Hansen"), QStringLiteral("5000"));
    StartUpDatabaseWork work;
    const QString folder = home_.path() + QLatin1Char('/');
    // The work is begun from the same folder's settings file and given the web-shop module, before
    // any StartUp exists. start() then takes it over.
    work.begin({folder, StartUpDatabaseWork::mainDatabase(loadLocalSettings(settingsFilePath(folder))),
                [] { return workstation; }, &webShop_});
    ASSERT_EQ(start({QStringLiteral("vardolin")}, &work), StartUp::Result::Started);

    EXPECT_EQ(state_.workstationId, workstation);
    ASSERT_EQ(webOrders_.size(), 1);
    EXPECT_EQ(webOrders_.first().navn, QStringLiteral("Jens Hansen"));
    // The toolkit hands a connection out only to the thread it belongs to.
    for (Database* connection : {connections_.main.get(), connections_.webShop.get()}) {
        ASSERT_NE(connection, nullptr);
        // Passing false means the connection is only looked up, not opened. It is only valid on
        // the thread the connection belongs to.
        EXPECT_TRUE(QSqlDatabase::database(connection->connectionName(), false).isValid());
        EXPECT_EQ(connection->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }
}

TEST_F(StartUpTest, AProgramFolderNamedWithoutItsLastSlashIsReadAllTheSame)
{
    StartUp startUp(*window_, state_, texts_, prompter_, connections_, forecast_, webShop_, StartUpScreenHooks{});
    StartUpEnvironment environment;
    // The folder is given without its trailing slash. The start must still find the settings and
    // record the path with the slash added.
    environment.programFolder = home_.path();
    environment.workstationId = [] { return workstation; };
    ASSERT_EQ(startUp.run(environment), StartUp::Result::Started);
    EXPECT_EQ(state_.programFolderPath, home_.path() + QLatin1Char('/'));
    ASSERT_NE(connections_.main, nullptr);
    EXPECT_EQ(connections_.main->config().database, main_.name());
    EXPECT_TRUE(QFile::exists(home_.filePath(QStringLiteral("Vardolin2_Update.log"))));
}

TEST_F(StartUpTest, TheScreensAreMadeOnTheOpenDatabaseBeforeTheWebShopFillsThem)
{
    addWebOrder(QStringLiteral("Jens Hansen"), QStringLiteral("5000"));
    int made = 0;
    // When the screens are made, the main connection must be open with the settings row readable.
    // The web shop must not yet be connected, no web orders delivered, and the start not yet done.
    makeScreens_ = [&](Database& main) {
        ++made;
        EXPECT_EQ(&main, connections_.main.get());
        EXPECT_EQ(main.scalar(QStringLiteral("SELECT navn FROM setup")).toString(), "Festudlejning ApS");
        // The web shop's orders come after: they go to the screens made here.
        EXPECT_EQ(connections_.webShop, nullptr);
        EXPECT_TRUE(webOrders_.isEmpty());
        EXPECT_FALSE(state_.startUpDone);
    };
    ASSERT_EQ(start(), StartUp::Result::Started);
    // The hook runs once, and the web orders only arrive after it.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(webOrders_.size(), 1);
}

TEST_F(StartUpTest, AScreenBuiltAfterTheStartIsTranslatedAsTheStartTranslatesTheOthers)
{
    ASSERT_EQ(start(), StartUp::Result::Started);

    // Built when first shown, long after the start's translation: its
    // numbered caption and its numbered texts as the language file has them.
    auto* panel = new ScreenPanel(QStringLiteral("Kunde liste"));
    // The label's numbered text is expected to be replaced, as the start replaces such texts
    // elsewhere. The caption "Kunde liste" is also expected to be swapped for the language file's
    // centred "Kundeliste".
    auto* label = new QLabel(QStringLiteral("%357"), panel->body());
    // The maker captures panel by reference. It is called within this test, while the local
    // pointer is still in scope.
    window_->screens()->setScreenMaker(Screen::CustomerList,
                                       [&] { window_->setScreenWidget(Screen::CustomerList, panel); });
    window_->openScreen(Screen::CustomerList);

    EXPECT_EQ(window_->screenWidget(Screen::CustomerList), panel);
    EXPECT_EQ(panel->caption(), ScreenPanel::centred(QStringLiteral("Kundeliste")));
    EXPECT_EQ(label->text(), QStringLiteral("Kundeliste"));

    // A screen without a numbered caption keeps its own.
    auto* drivingList = new ScreenPanel(QStringLiteral("Køre Liste"));
    window_->setScreenWidget(Screen::DrivingList, drivingList);
    // The caption without a number is expected to stay as it was written.
    EXPECT_EQ(drivingList->caption(), QStringLiteral("Køre Liste"));
}

TEST_F(StartUpTest, UnreachableWebShopSaysSoOnceAndStartsOnTheOrderList)
{
    // The shop address points at a port where nothing listens.
    setSetup(QStringLiteral("shopserver"), QStringLiteral("127.0.0.1:%1").arg(closedPort()));

    ASSERT_EQ(start(), StartUp::Result::Started);

    ASSERT_EQ(prompter_.shown().size(), 1);
    EXPECT_EQ(prompter_.shown().first().kind, Kind::Error);
    EXPECT_TRUE(prompter_.shown().first().text.startsWith(QStringLiteral("Kan ikke forbinde til webserveren")))
        << prompter_.shown().first().text.toStdString();
    EXPECT_TRUE(startUp_->webShopFailed());
    EXPECT_EQ(connections_.webShop, nullptr);
    // The start is expected to fall back to the order list through the replaced OrderList command
    // exactly once, and to finish anyway.
    EXPECT_EQ(orderListRuns_, 1);
    EXPECT_EQ(window_->visibleScreen(), Screen::OrderList);
    EXPECT_TRUE(webOrders_.isEmpty());
    EXPECT_TRUE(state_.startUpDone);
}

TEST_F(StartUpTest, SilentWebShopServerIsGivenUpWithinSeconds)
{
    // Accepts the connection and never says a word.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    setSetup(QStringLiteral("shopserver"), QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));

    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(start(), StartUp::Result::Started);
    // The start must give up on the shop well within 15 seconds and still report Started.
    EXPECT_LT(timer.elapsed(), 15'000);

    ASSERT_EQ(prompter_.count(Kind::Error), 1);
    EXPECT_TRUE(prompter_.shown().first().text.startsWith(QStringLiteral("Kan ikke forbinde til webserveren")));
    EXPECT_EQ(window_->visibleScreen(), Screen::OrderList);
}

TEST_F(StartUpTest, ASlowUpdateCheckHoldsUpNoStartAndItsNoticeComesWhenItAnswers)
{
    // The check sleeps 2.5 seconds, longer than the 2-second limit below. The start is only fast
    // enough if it does not wait for the check.
    updateAvailable_ = [] {
        QThread::msleep(2500);
        return true;
    };
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(start(), StartUp::Result::Started);
    EXPECT_LT(timer.elapsed(), 2000);
    QLabel* notice = window_->statusPanels()->panel(MainWindowStatusBar::UpdatePanel);
    EXPECT_TRUE(notice->text().isEmpty());
    // The notice arrives through the event loop, so events are processed for up to 10 seconds
    // until the panel's text is set.
    QDeadlineTimer deadline(10'000);
    while (notice->text().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(notice->text(), QStringLiteral("Ny version tilgængelig"));
}

TEST_F(StartUpTest, AStartEndedBeforeItsUpdateCheckAnswersWaitsForItSafely)
{
    std::atomic<bool> answered = false;
    // The flag is atomic because the check writes it on another thread while this test reads it.
    updateAvailable_ = [&answered] {
        QThread::msleep(500);
        answered = true;
        return true;
    };
    ASSERT_EQ(start(), StartUp::Result::Started);
    // Destroying the StartUp only 500 ms into the check must wait for the check to finish, so
    // answered is already true afterwards.
    startUp_.reset();
    EXPECT_TRUE(answered);
    // Any events the finished check posted are handled while the window still exists.
    QCoreApplication::processEvents();
}

TEST_F(StartUpTest, WebOrdersWithTheNewerShopAreThoseOfThePostCodeRange)
{
    addWebOrder(QStringLiteral("Aalborg"), QStringLiteral("9000"));
    addWebOrder(QStringLiteral("Odense"), QStringLiteral("5000"));
    addWebOrder(QStringLiteral("København"), QStringLiteral("1000"));
    // The range 2000 to 8000 covers only Odense's 5000.
    setSetup(QStringLiteral("fra_postnr"), QStringLiteral("2000"));
    setSetup(QStringLiteral("til_postnr"), QStringLiteral("8000"));

    struct Case {
        const char* nywebshop;
        int orders;
    };
    // With nywebshop "1", only orders inside the post-code range are expected (1). With "0" or an
    // empty value, all three are expected.
    for (const Case& c : {Case{"1", 1}, Case{"0", 3}, Case{"", 3}}) {
        SCOPED_TRACE(c.nywebshop);
        setSetup(QStringLiteral("nywebshop"), QString::fromLatin1(c.nywebshop));
        // The list is cleared so a count left over from the previous case cannot pass, and the
        // start is rerun because the settings row is read at start.
        webOrders_.clear();
        ASSERT_EQ(restart(), StartUp::Result::Started);
        EXPECT_EQ(webOrders_.size(), c.orders);
        EXPECT_EQ(window_->visibleScreen(), Screen::WebOrderList);
    }
    EXPECT_TRUE(prompter_.shown().isEmpty());
}

// ---------------------------------------------------------------------------
// The forecast

TEST_F(StartUpTest, EmptyForecastAnsweredNoChangesNothingAndIsAskedAgain)
{
    // No forecast rows and a NULL base make the start ask whether to build a forecast.
    db().exec(QStringLiteral("DELETE FROM forcast"));
    setSetup(QStringLiteral("forcast"), QVariant());

    prompter_.answer({false});
    ASSERT_EQ(start(), StartUp::Result::Started);
    ASSERT_EQ(prompter_.count(Kind::Question), 1);
    EXPECT_EQ(prompter_.shown().first().caption, QStringLiteral("Opret forcast"));
    EXPECT_EQ(prompter_.shown().first().text,
              QStringLiteral("Vil du oprette forcast nu?\nDette kan tage op til 30 min !!!"));
    EXPECT_EQ(startUp_->forecastOutcome(), StartUpForecast::Outcome::Declined);
    EXPECT_EQ(forecastRows(), 0);
    EXPECT_EQ(forecastBase(), QStringLiteral("NULL"));
    // Declining leaves today's index at 0, the forecast empty and the base NULL, and the start
    // still finishes.
    EXPECT_EQ(state_.forecastCurrentDay, 0);
    EXPECT_TRUE(state_.startUpDone);

    // Clearing the record of shown prompts makes the next count see only the second start's
    // question.
    prompter_.clear();
    prompter_.answer({false});
    ASSERT_EQ(restart(), StartUp::Result::Started);
    EXPECT_EQ(prompter_.count(Kind::Question), 1);
    EXPECT_EQ(forecastRows(), 0);
}

TEST_F(StartUpTest, EmptyForecastAnsweredYesIsBuiltAndTodayCountsFromTheNewBase)
{
    // An old base left from before: today's index must not be taken from it.
    db().exec(QStringLiteral("DELETE FROM forcast"));
    // The old base is 100 days back but there are no rows, so the question is still asked. Today's
    // index must then come from the new base, not from this one.
    setSetup(QStringLiteral("forcast"), QDateTime(today().addDays(-100), QTime(0, 0)));

    prompter_.answer({true});
    ASSERT_EQ(start(), StartUp::Result::Started);
    EXPECT_EQ(startUp_->forecastOutcome(), StartUpForecast::Outcome::Built);
    EXPECT_EQ(forecastRows(), 1);
    // A build puts the base 10 days back, so today's index is 10. The single row comes from
    // SetUp's one item.
    EXPECT_EQ(forecastBase(), QDateTime(today().addDays(-10), QTime(0, 0)).toString(Qt::ISODate));
    EXPECT_EQ(state_.forecastCurrentDay, 10);
    EXPECT_EQ(startUp_->setup().dateTime(QStringLiteral("forcast")).date(), today().addDays(-10));

    // The ribbon's rebuild moves the base to 14 days back, and today's index with it.
    prompter_.answer({true});
    // A rebuild answered Yes moves the base to 14 days back, so today's index becomes 14.
    EXPECT_TRUE(rebuildForecastAndRefresh(*connections_.main, prompter_, state_, {}, now()));
    EXPECT_EQ(state_.forecastCurrentDay, 14);

    // Answered No, the rebuild leaves today's index as it was.
    state_.forecastCurrentDay = -1;
    prompter_.answer({false});
    EXPECT_FALSE(rebuildForecastAndRefresh(*connections_.main, prompter_, state_, {}, now()));
    EXPECT_EQ(state_.forecastCurrentDay, -1);
}

TEST_F(StartUpTest, ForecastWithRowsAsksNothing)
{
    ASSERT_EQ(start(), StartUp::Result::Started);
    EXPECT_EQ(startUp_->forecastOutcome(), StartUpForecast::Outcome::NotNeeded);
    EXPECT_EQ(prompter_.count(Kind::Question), 0);
}

// ---------------------------------------------------------------------------
// The settings row, departments, this workstation's window

TEST_F(StartUpTest, EmptyShopServerIsFilledOnceAndStaysFilled)
{
    // A value of only spaces counts as empty and is filled in. The stored setup row and the
    // StartUp's copy of it must agree afterwards.
    setSetup(QStringLiteral("shopserver"), QStringLiteral("  "));
    ASSERT_EQ(start(), StartUp::Result::Started);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT shopserver FROM setup")).toString(),
              QStringLiteral("127.0.0.1:3307"));
    EXPECT_EQ(startUp_->setup().text(QStringLiteral("shopserver")), QStringLiteral("127.0.0.1:3307"));
    // The other columns are as they were.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT navn FROM setup")).toString(),
              QStringLiteral("Festudlejning ApS"));

    // Set to something else, it is left alone at the next start.
    const QString own = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    // Even an address where nothing listens is kept at the next start once it is set.
    setSetup(QStringLiteral("shopserver"), own);
    prompter_.clear();
    ASSERT_EQ(restart(), StartUp::Result::Started);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT shopserver FROM setup")).toString(), own);
}

TEST_F(StartUpTest, DepartmentsFollowTheSettingsRow)
{
    // The settings file names the department "Syd", and defafdeling 1 selects the second
    // department.
    db().exec(QStringLiteral("INSERT INTO afdelinger (afdeling) VALUES ('Nord'), ('Syd')"));
    settings(main_.config().port, main_.name(), QStringLiteral("Dansk.lng"), QStringLiteral("Syd"));
    setSetup(QStringLiteral("defafdeling"), 1);

    struct Case {
        QVariant afdeling;
        bool inUse;
    };
    // Only afdeling 1 turns departments on. 0 and NULL both leave them off, and the Departments
    // command follows the same rule.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{QVariant(), false}}) {
        SCOPED_TRACE(c.afdeling.toString().toStdString());
        setSetup(QStringLiteral("afdeling"), c.afdeling);
        departments_.reset();
        ASSERT_EQ(restart(), StartUp::Result::Started);
        ASSERT_TRUE(departments_.has_value());
        EXPECT_EQ(departments_->inUse, c.inUse);
        EXPECT_EQ(window_->ribbon()->isCommandEnabled(Command::Departments), c.inUse);
        if (c.inUse) {
            EXPECT_EQ(departments_->departments, (QStringList{QStringLiteral("Nord"), QStringLiteral("Syd")}));
            EXPECT_EQ(departments_->defaultIndex, 1);
            EXPECT_EQ(departments_->workstationDepartment, QStringLiteral("Syd"));
        } else {
            EXPECT_TRUE(departments_->departments.isEmpty());
        }
        // The workstation's department comes from the settings file in every case.
        EXPECT_EQ(state_.workstationDepartment, QStringLiteral("Syd"));
    }
}

TEST_F(StartUpTest, FullScreenFollowsThisWorkstationsRow)
{
    struct Case {
        const char* name;
        std::optional<int> fullsc; // nothing: no row for this workstation
        bool maximised;
    };
    for (const Case& c : {Case{"1", 1, true}, Case{"0", 0, false}, Case{"no row", std::nullopt, false}}) {
        SCOPED_TRACE(c.name);
        // The table is emptied each round so each case sees only the rows it inserts.
        db().exec(QStringLiteral("DELETE FROM msetup"));
        // Another workstation's row never counts.
        db().exec(QStringLiteral("INSERT INTO msetup (pcid, fullsc) VALUES ('00000000192.168.1.9', 1)"));
        if (c.fullsc)
            db().exec(QStringLiteral("INSERT INTO msetup (pcid, fullsc) VALUES (?, ?)"),
                      {workstation, *c.fullsc});
        ASSERT_EQ(restart(), StartUp::Result::Started);
        QCheckBox box(QStringLiteral("Fuldskærm"));
        // The bound box is expected to show the same maximised state as the window.
        window_->bindFullScreenBox(&box);
        EXPECT_EQ(window_->isMaximized(), c.maximised);
        EXPECT_EQ(box.isChecked(), c.maximised);
        // The settings row is still the settings row.
        EXPECT_EQ(startUp_->setup().text(QStringLiteral("navn")), QStringLiteral("Festudlejning ApS"));
        // The window's place and size from the settings file (they fit the test's screen).
        EXPECT_EQ(window_->normalGeometry(), QRect(40, 30, 760, 700));
    }
}

TEST_F(StartUpTest, TheWindowOpensInsideItsScreen)
{
    // The shipped place and size, larger than the test's screen.
    QFile plain(home_.filePath(QStringLiteral("data/setings.ini")));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    QByteArray text = plain.readAll();
    plain.close();
    // Only the PLAS values are replaced, with 1100x750 at 455,236, and the rest of the file is
    // written back as it was.
    text.replace("hoj=700\r\nbred=760\r\nvenstre=40\r\ntop=30", "hoj=750\r\nbred=1100\r\nvenstre=455\r\ntop=236");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plain.write(text);
    plain.close();

    ASSERT_EQ(start(), StartUp::Result::Started);
    const QRect screen = window_->screen()->availableGeometry();
    const QRect placed = window_->normalGeometry();
    // The placed window must lie inside the screen's available area, and the message shows both
    // sizes if it does not.
    EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                         << placed.height() << " on " << screen.width() << "x" << screen.height();
}

// ---------------------------------------------------------------------------
// Failures that end the start

TEST_F(StartUpTest, UnreachableMainDatabaseIsNamedAndEndsTheProgram)
{
    const int port = closedPort();
    // The settings point at a database name on a port where nothing listens.
    settings(port, QStringLiteral("firmadata"));

    EXPECT_EQ(start(), StartUp::Result::EndProgram);

    ASSERT_EQ(prompter_.shown().size(), 1);
    const ScriptedPrompter::Shown& shown = prompter_.shown().first();
    EXPECT_EQ(shown.kind, Kind::Error);
    // The single error must name the database, its host and port, and say the program closes. No
    // main connection and no finished start may remain.
    EXPECT_TRUE(shown.text.contains(QStringLiteral("Kan ikke forbinde til databasen \"firmadata\"")))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("port %1").arg(port)));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("Programmet lukkes")));
    EXPECT_EQ(connections_.main, nullptr);
    EXPECT_FALSE(state_.startUpDone);
}

// Started while a proxy in front of a cluster moves to another node: the
// start waits for it instead of ending the program.
TEST_F(StartUpTest, MainDatabaseBehindAProxyThatFailsOverIsWaitedFor)
{
    // The relay forwards to the main database's port and is set to fail over for two seconds. The
    // start is expected to wait through that without showing an error.
    TcpRelay proxy(main_.config().port);
    proxy.failOver(std::chrono::seconds(2));
    settings(proxy.port(), main_.name());

    EXPECT_EQ(start(), StartUp::Result::Started);
    EXPECT_EQ(prompter_.count(Kind::Error), 0);
    EXPECT_TRUE(state_.startUpDone);
}

TEST_F(StartUpTest, MissingLanguageFileIsShownAndEndsTheProgram)
{
    // The settings name a language file that is not in the data folder.
    settings(main_.config().port, main_.name(), QStringLiteral("Ikke fundet"));

    EXPECT_EQ(start(), StartUp::Result::EndProgram);

    ASSERT_EQ(prompter_.shown().size(), 1);
    EXPECT_EQ(prompter_.shown().first().kind, Kind::Error);
    EXPECT_TRUE(prompter_.shown().first().text.contains(QStringLiteral("Ikke fundet")));
    // No main connection is left after the missing file ends the start.
    EXPECT_EQ(connections_.main, nullptr);
    EXPECT_FALSE(state_.startUpDone);
}

TEST_F(StartUpTest, LanguageFileNameIsFoundWhateverItsLetterCase)
{
    // The name is written in capitals while the file on disk is "Dansk.lng".
    settings(main_.config().port, main_.name(), QStringLiteral("DANSK.LNG"));
    ASSERT_EQ(start(), StartUp::Result::Started);
    // A text read from the file must be loaded: the same "Firma:" that prefixes the company panel.
    EXPECT_EQ(texts_.textById(4405), QStringLiteral("Firma:"));
}

TEST_F(StartUpTest, FailedUpgradeKeepsItsLogInSightAndTheStartGoesOn)
{
    // Dropping a table the upgrade relies on makes the upgrade fail.
    db().exec(QStringLiteral("DROP TABLE akivordre"));

    ASSERT_EQ(start(), StartUp::Result::Started);

    EXPECT_FALSE(startUp_->upgradeSucceeded());
    EXPECT_TRUE(window_->isUpgradeLogVisible());
    const QListWidget* log = window_->upgradeLogList();
    EXPECT_FALSE(log->findItems(QStringLiteral("Der opstod fejl under opdateringen."), Qt::MatchContains).isEmpty());
    // The failed upgrade's log is shown and scrolled to its last line. The start still goes on to
    // the web-order list.
    EXPECT_EQ(log->currentRow(), log->count() - 1);
    EXPECT_EQ(window_->visibleScreen(), Screen::WebOrderList);
    EXPECT_TRUE(state_.startUpDone);
}

TEST_F(StartUpTest, MissingSettingsRowIsShownAndEndsTheProgram)
{
    // Without a settings row, the start must end the program with one error that names setup.
    db().exec(QStringLiteral("DELETE FROM setup"));
    EXPECT_EQ(start(), StartUp::Result::EndProgram);
    ASSERT_EQ(prompter_.count(Kind::Error), 1);
    EXPECT_TRUE(prompter_.shown().first().text.contains(QStringLiteral("setup")));
    EXPECT_FALSE(state_.startUpDone);
}

} // namespace
