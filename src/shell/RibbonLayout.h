#pragma once

#include "shell/Commands.h"
#include "shell/RibbonIcons.h"

#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

// The ribbon's tabs, by their visible index.
enum class RibbonTab { Orders = 0, Stock = 1, Office = 2, Accounting = 3, Setup = 4 };

// The ribbon's groups that code refers to (to show, hide or look them up).
enum class RibbonGroup {
    OrderMenu,
    WebShop,
    Customers,
    QuoteMenu,
    Archive,
    Statistics,
    ItemMenu,
    SupplierMenu,
    Packages,
    Calendar,
    EMail,
    Internal,
    External,
    Lists,
    ContributionMargin,
    EmployeeMenu,
    WebShopMenu,
    MiscMenu,
};

struct RibbonButtonDef {
    QString caption;
    // The command the button runs; none for the buttons that have no handler
    // (they are shown disabled).
    std::optional<Command> command;
    Glyph glyph = Glyph::Document;
    Badge badge = Badge::None;
    QString hint;
    // A drop-down button with a sub-menu of its own (empty here).
    bool subMenu = false;
};

struct RibbonGroupDef {
    RibbonGroup id;
    QString caption;
    QList<RibbonButtonDef> buttons;
    // The small button beside the group's caption, and its hint.
    std::optional<Command> captionButton;
    QString captionButtonHint;
};

struct RibbonTabDef {
    RibbonTab id;
    QString caption;
    QList<RibbonGroupDef> groups;
};

// An entry of the application menu: a command, or a sub-menu of entries.
struct AppMenuEntryDef {
    QString caption;
    std::optional<Command> command;
    Glyph glyph = Glyph::Document;
    QList<AppMenuEntryDef> entries;
};

// The ribbon's five tabs in their order, with their groups and buttons.
const QList<RibbonTabDef>& ribbonLayout();

// The application menu, top level in order.
const QList<AppMenuEntryDef>& applicationMenuLayout();

// The quick access bar's button.
const RibbonButtonDef& quickAccessSetupButton();

// The command a tab runs when it becomes active (once the program has
// started); none for the accounting tab, which leaves the screen as it is.
std::optional<Command> defaultCommandForTab(RibbonTab tab);

} // namespace vardolin
