#pragma once

#include "shell/Commands.h"
#include "shell/RibbonLayout.h"

#include <QWidget>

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
    QWidget* groupWidget(RibbonGroup group) const;

    // Every button of the ribbon (the tabs' buttons, the group caption
    // button and the quick access button) and every command entry of the
    // application menu, for tests and checks.
    QList<QToolButton*> buttons() const { return buttons_; }
    QList<QAction*> menuActions() const { return menuActions_; }
    QToolButton* applicationButton() const { return applicationButton_; }
    QMenu* applicationMenu() const { return applicationMenu_; }
    QTabWidget* tabs() const { return tabs_; }

    // The command a button or menu entry runs, if any.
    static std::optional<Command> commandOf(const QObject* buttonOrAction);

Q_SIGNALS:
    // A button or menu entry was clicked.
    void commandTriggered(vardolin::Command command);
    // A tab became active (by a click or by setCurrentTab).
    void tabActivated(vardolin::RibbonTab tab);

private:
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
};

} // namespace vardolin
