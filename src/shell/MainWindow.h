#pragma once

#include "shell/Commands.h"
#include "shell/RibbonLayout.h"
#include "shell/Screens.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <vector>

class QCheckBox;
class QListWidget;
class QTimer;

namespace vardolin {

struct AppState;
class MainWindowStatusBar;
class Prompter;
class Ribbon;
class ScreenStack;

// The main window: the ribbon on top, the stack of full-size screens in the
// client area, the status bar below. It owns the command registry through
// which every ribbon button reaches its handler, switches screens for every
// part of the program (ScreenHost), opens a tab's default screen when the
// tab becomes active, and closes itself after a long idle time.
//
// How a subsystem plugs in (wired in app/main.cpp):
//   window.setScreenWidget(Screen::OrderList, new OrderListScreen(...));
//   window.commands().set(Command::OrderList, [&] { orderList.open(); });
// where open() fills its screen and calls host.openScreen(Screen::OrderList).
class MainWindow final : public QMainWindow, public ScreenHost {
    Q_OBJECT
public:
    MainWindow(AppState& state, Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppState& state() { return state_; }
    CommandRegistry& commands() { return commands_; }
    Ribbon* ribbon() const { return ribbon_; }
    ScreenStack* screens() const { return screens_; }
    MainWindowStatusBar* statusPanels() const { return statusBar_; }

    // Runs a command as its button does; false when it has no handler.
    bool runCommand(Command command);

    // Sets the program title in the state and the window's caption from it.
    void setProgramTitle(const QString& title);

    // ScreenHost
    void hideAllPanels() override;
    void showScreen(Screen screen) override;
    std::optional<Screen> visibleScreen() const override;
    QWidget* screenWidget(Screen screen) const override;
    void setScreenWidget(Screen screen, QWidget* widget) override;
    void addHideAllPanelsStep(std::function<void()> step) override;
    void setScreenMaker(Screen screen, std::function<void()> make) override;

    // The schema upgrade's log list below the screens: hidden until the
    // upgrade fails, then shown with its error block.
    QListWidget* upgradeLogList() const { return upgradeLog_; }
    // The log's lines; the last one is selected, so the list shows the end.
    void setUpgradeLog(const QStringList& lines);
    void setUpgradeLogVisible(bool visible);
    bool isUpgradeLogVisible() const;

    // The settings screen's "Fuldskærm" box: checked exactly while the
    // window is maximised, from now on.
    void bindFullScreenBox(QCheckBox* box);

    // Where the idle check reads the user's idle seconds from (the platform's
    // idle tracker). Without a source the check does nothing.
    void setIdleSource(std::function<qint64()> idleSeconds);
    // The idle check the timer runs every 10 seconds: after more than
    // 17 000 idle seconds the window is closed, asking and writing nothing.
    void checkIdle();
    QTimer* idleTimer() const { return idleTimer_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onTabActivated(RibbonTab tab);
    void updateFullScreenBox();
    void registerDefaultHandlers();

    AppState& state_;
    Prompter& prompter_;
    CommandRegistry commands_;
    Ribbon* ribbon_;
    ScreenStack* screens_;
    MainWindowStatusBar* statusBar_;
    QListWidget* upgradeLog_;
    QTimer* idleTimer_;
    std::function<qint64()> idleSeconds_;
    std::vector<std::function<void()>> hideAllSteps_;
    QPointer<QCheckBox> fullScreenBox_;
};

} // namespace vardolin
