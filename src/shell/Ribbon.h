#pragma once

#include "shell/Commands.h"
#include "shell/RibbonLayout.h"

#include <QWidget>

#include <functional>
#include <map>

class QAbstractButton;
class QAction;
class QMenu;
class QTabWidget;
class QToolButton;

namespace vardolin {

// The main window's ribbon: an application button with its menu, the quick
// access bar and five tabs of labelled groups of large buttons, built from
// ribbonLayout(). A button does nothing itself: it reports its command, and
// the main window runs it through the command registry.
//
// Only the active tab's groups are built with the ribbon; another tab's are
// built when it is first shown or reached through this interface. A
// command's enabled state and a group's visibility set before then are
// kept and given to the buttons as they are built.
class Ribbon final : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    RibbonTab currentTab() const;
    // Makes a tab active; a tab that is active already stays so and
    // reports nothing.
    void setCurrentTab(RibbonTab tab);

    // Enables or disables every button and menu entry of a command.
    void setCommandEnabled(Command command, bool enabled);
    bool isCommandEnabled(Command command) const;

    void setGroupVisible(RibbonGroup group, bool visible);
    bool isGroupVisible(RibbonGroup group) const;
    QWidget* groupWidget(RibbonGroup group);

    // Every button of the ribbon (the tabs' buttons, the group caption
    // button and the quick access button) and every command entry of the
    // application menu, for tests and checks.
    QList<QToolButton*> buttons();
    QList<QAction*> menuActions() const { return menuActions_; }
    QToolButton* applicationButton() const { return applicationButton_; }
    QMenu* applicationMenu() const { return applicationMenu_; }
    QTabWidget* tabs() const { return tabs_; }
    // Builds every tab's groups now.
    void buildAllTabs();
    // Runs for a tab's page once its groups are built after the start-up's
    // translation (the page, to translate its captions).
    void setTabBuiltStep(std::function<void(QWidget*)> step) { tabBuiltStep_ = std::move(step); }

    // The command a button or menu entry runs, if any.
    static std::optional<Command> commandOf(const QObject* buttonOrAction);

Q_SIGNALS:
    // A button or menu entry was clicked.
    void commandTriggered(vardolin::Command command);
    // A tab became active (by a click or by setCurrentTab).
    void tabActivated(vardolin::RibbonTab tab);

private:
    void buildTab(int index);
    QWidget* buildGroup(const RibbonGroupDef& def);
    QToolButton* buildLargeButton(const RibbonButtonDef& def);
    QWidget* buildCornerBar();
    void bind(QObject* object, std::optional<Command> command);

    QTabWidget* tabs_;
    QToolButton* applicationButton_ = nullptr;
    QMenu* applicationMenu_ = nullptr;
    QList<QToolButton*> buttons_;
    QList<QAction*> menuActions_;
    std::multimap<Command, QObject*> byCommand_;
    std::map<RibbonGroup, QWidget*> groups_;
    // Per tab: its scrolling clip, and whether its groups are built.
    QList<QWidget*> clips_;
    QList<bool> built_;
    // The tab each group and each command's button stands on.
    std::map<RibbonGroup, int> groupTab_;
    std::multimap<Command, int> commandTabs_;
    // What was set for a command or group, for the buttons built later.
    std::map<Command, bool> commandEnabled_;
    std::map<RibbonGroup, bool> groupVisible_;
    std::function<void(QWidget*)> tabBuiltStep_;
};

} // namespace vardolin
