#include "shell/MainWindow.h"

#include "platform/Version.h"
#include "shell/AppState.h"
#include "shell/LocalSettings.h"
#include "shell/MainWindowFrame.h"
#include "shell/MainWindowStatusBar.h"
#include "shell/ProgramClose.h"
#include "shell/Ribbon.h"
#include "shell/RibbonIcons.h"
#include "shell/ScreenStack.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QListWidget>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// What the screen view scrolls: the stack of screens, laid out in all the
// room the view has and never below the shown screen's minimum. A screen
// whose height follows its width (a wrapped text) would otherwise be given
// its preferred height, not the room the window has, and scroll in a window
// that holds it.
class ScreenViewPage : public QWidget {
public:
    ScreenViewPage(QWidget* screens, QWidget* parent)
        : QWidget(parent)
        , screens_(screens)
    {
        screens_->setParent(this);
    }

    QSize sizeHint() const override { return screens_->sizeHint(); }
    QSize minimumSizeHint() const override
    {
        return screens_->minimumSizeHint().expandedTo(screens_->minimumSize());
    }

protected:
    void resizeEvent(QResizeEvent*) override { screens_->setGeometry(rect()); }
    bool event(QEvent* event) override
    {
        // The shown screen's needs changed: the view measures again.
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QWidget::event(event);
    }

private:
    QWidget* screens_;
};

} // namespace

MainWindow::MainWindow(AppState& state, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent)
    , state_(state)
    , prompter_(prompter)
    , ribbon_(new Ribbon(this))
    , screens_(new ScreenStack(this))
    , statusBar_(new MainWindowStatusBar(this))
    , upgradeLog_(new QListWidget(this))
    , idleTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowIcon(applicationIcon());
    setMenuWidget(ribbon_);
    setStatusBar(statusBar_);

    // The client area: the stack of screens, and below it the upgrade log,
    // hidden unless the schema upgrade has something the user must see.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A screen taller or wider than the window scrolls inside it: the
    // window keeps the size its screen gives it, and no screen's minimum
    // pushes the window past the edge of a small screen.
    auto* screenView = new QScrollArea(client);
    screenView->setObjectName(QStringLiteral("screenView"));
    screenView->setFrameShape(QFrame::NoFrame);
    screenView->setWidgetResizable(true);
    screenView->setWidget(new ScreenViewPage(screens_, screenView));
    layout->addWidget(screenView, 1);
    upgradeLog_->setObjectName(QStringLiteral("upgradeLog"));
    upgradeLog_->setAccessibleName(QStringLiteral("Opdateringslog"));
    upgradeLog_->setMinimumHeight(220);
    upgradeLog_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // One line per entry: the list measures one, not each of its hundreds.
    upgradeLog_->setUniformItemSizes(true);
    upgradeLog_->hide();
    layout->addWidget(upgradeLog_);
    setCentralWidget(client);

    const WindowPlacement placement;
    resize(placement.width, placement.height);
    setWindowTitle(mainWindowCaption(state_.programTitle.isEmpty()
                                         ? programTitle(majorMinorVersionText(), QString())
                                         : state_.programTitle));

    connect(ribbon_, &Ribbon::commandTriggered, this, [this](Command command) {
        runCommand(command);
    });
    connect(ribbon_, &Ribbon::tabActivated, this, &MainWindow::onTabActivated);
    registerDefaultHandlers();

    idleTimer_->setInterval(kIdleCheckIntervalMs);
    connect(idleTimer_, &QTimer::timeout, this, &MainWindow::checkIdle);
    idleTimer_->start();
}

MainWindow::~MainWindow() = default;

void MainWindow::registerDefaultHandlers()
{
    // A screen command's handler until its subsystem registers its own:
    // hide all, show the screen (still its placeholder).
    for (Command command : allCommands()) {
        if (const std::optional<Screen> screen = commandScreen(command))
            commands_.set(command, [this, s = *screen] { openScreen(s); });
    }
    commands_.set(Command::ShowSetupTab, [this] { ribbon_->setCurrentTab(RibbonTab::Setup); });
}

bool MainWindow::runCommand(Command command)
{
    return commands_.run(command);
}

void MainWindow::setProgramTitle(const QString& title)
{
    state_.programTitle = title;
    setWindowTitle(mainWindowCaption(title));
}

void MainWindow::onTabActivated(RibbonTab tab)
{
    // During the start-up a tab change opens nothing.
    if (!state_.startUpDone)
        return;
    if (const std::optional<Command> command = defaultCommandForTab(tab))
        runCommand(*command);
}

void MainWindow::hideAllPanels()
{
    state_.webOrderOnScreen = false;
    state_.employeeEditMode = EmployeeEditMode::None;
    state_.lastOrderField = OrderField::None;
    // Steps of the screens themselves: the order screen enables its "Gem".
    for (const auto& step : hideAllSteps_)
        step();
    screens_->hideAll();
}

void MainWindow::showScreen(Screen screen)
{
    screens_->showScreen(screen);
}

std::optional<Screen> MainWindow::visibleScreen() const
{
    return screens_->visibleScreen();
}

QWidget* MainWindow::screenWidget(Screen screen) const
{
    return screens_->screenWidget(screen);
}

void MainWindow::setScreenWidget(Screen screen, QWidget* widget)
{
    screens_->setScreenWidget(screen, widget);
}

void MainWindow::setScreenMaker(Screen screen, std::function<void()> make)
{
    screens_->setScreenMaker(screen, std::move(make));
}

void MainWindow::addHideAllPanelsStep(std::function<void()> step)
{
    if (step)
        hideAllSteps_.push_back(std::move(step));
}

void MainWindow::setUpgradeLog(const QStringList& lines)
{
    upgradeLog_->clear();
    upgradeLog_->addItems(lines);
    if (upgradeLog_->count() > 0) {
        upgradeLog_->setCurrentRow(upgradeLog_->count() - 1);
        // A hidden log scrolls to its end when it is shown.
        if (!upgradeLog_->isHidden())
            upgradeLog_->scrollToBottom();
    }
}

void MainWindow::setUpgradeLogVisible(bool visible)
{
    upgradeLog_->setVisible(visible);
    if (visible)
        upgradeLog_->scrollToBottom();
}

bool MainWindow::isUpgradeLogVisible() const
{
    return !upgradeLog_->isHidden();
}

void MainWindow::bindFullScreenBox(QCheckBox* box)
{
    fullScreenBox_ = box;
    updateFullScreenBox();
}

void MainWindow::updateFullScreenBox()
{
    if (fullScreenBox_)
        fullScreenBox_->setChecked(isMaximized());
}

void MainWindow::setIdleSource(std::function<qint64()> idleSeconds)
{
    idleSeconds_ = std::move(idleSeconds);
}

void MainWindow::checkIdle()
{
    if (!idleSeconds_ || !shouldIdleClose(idleSeconds_()))
        return;
    state_.idleClose = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Without a program folder there is no settings file to write to.
    if (!state_.programFolderPath.isEmpty()) {
        saveSettingsAtClose(settingsFilePath(state_.programFolderPath), normalGeometry(),
                            state_.idleClose, state_.confirmationPrintPasses, state_.workstationDepartment,
                            prompter_);
    }
    event->accept();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        updateFullScreenBox();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    updateFullScreenBox();
}

} // namespace vardolin
