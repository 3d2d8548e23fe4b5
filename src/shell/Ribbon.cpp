/*
 * Builds the ribbon from the definitions returned by ribbonLayout() and applicationMenuLayout().
 * The constructor makes one clipping scroll area per tab and records which tab each group and
 * command belongs to, but fills only the current tab. buildTab fills the other tabs when they are
 * first activated, or when buttons(), buildAllTabs() or groupWidget() need them. Every button and
 * menu entry goes through bind, which tags it with its command, files it in byCommand_ and
 * forwards its click as commandTriggered. Enabled states and group visibility set before a tab
 * exists are kept in commandEnabled_ and groupVisible_, and are applied as the widgets are made.
 */
#include "shell/Ribbon.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vardolin {

namespace {

// Name of the dynamic property that bind writes a command's integer value to and commandOf reads
// it back from; both must use this one name.
const char* const commandProperty = "vardolinCommand";

// Office 2007 silver, more or less.
const char* const ribbonStyle = R"(
QWidget#ribbon {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f6f9, stop:1 #dde3eb);
}
QTabWidget#ribbonTabs::pane {
    border: 1px solid #a7b3c4;
    border-radius: 3px;
    top: -1px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
                stop:0 #ffffff, stop:0.75 #e9eef4, stop:1 #d9e1ea);
}
QTabWidget#ribbonTabs > QTabBar::tab {
    color: #15428b;
    padding: 5px 14px 6px 14px;
    margin-right: 2px;
    border: 1px solid transparent;
    border-bottom: none;
    border-top-left-radius: 3px;
    border-top-right-radius: 3px;
}
QTabWidget#ribbonTabs > QTabBar::tab:hover:!selected {
    border-color: #c3ccd9;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfd, stop:1 #e8edf3);
}
QTabWidget#ribbonTabs > QTabBar::tab:selected {
    border-color: #a7b3c4;
    background: #ffffff;
    font-weight: bold;
}
QScrollArea#ribbonTabClip, QScrollArea#ribbonTabClip > QWidget > QWidget { background: transparent; }
QFrame#ribbonGroup {
    border: none;
    border-right: 1px solid #bcc7d6;
}
QLabel#ribbonGroupCaption {
    color: #3e5a86;
    font-size: 8pt;
    padding: 1px 4px 2px 4px;
}
QToolButton {
    border: 1px solid transparent;
    border-radius: 3px;
    padding: 2px 2px;
    color: #1d2c45;
}
QToolButton:hover {
    border-color: #e3b33c;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff8dc, stop:0.5 #ffe7a0,
                stop:1 #ffd66b);
}
QToolButton:pressed, QToolButton:checked, QToolButton:open {
    border-color: #c28a30;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fcd9a0, stop:1 #f6b55a);
}
QToolButton:disabled {
    color: #8d96a3;
}
QToolButton#ribbonApplicationButton {
    border-radius: 14px;
    padding: 0px;
}
QToolButton::menu-indicator { image: none; width: 0px; }
)";

// A large button's caption on two lines, as a ribbon shows it: a caption of
// several words is split at the blank that makes the longer line shortest;
// a single word stays on the first line, so every icon sits at the same height.
QString twoLineText(const QString& caption)
{
    // The caption is trimmed first, so a leading or trailing blank is never chosen as the break.
    const QString text = caption.trimmed();
    int best = -1;
    // Starts at the whole length, so the first blank found always wins here: both sides of any
    // split are shorter than the whole.
    qsizetype bestLonger = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char(' '))
            continue;
        // Trimming both halves means a run of several blanks measures the same wherever inside the
        // run it is split.
        const qsizetype longer =
            std::max(text.left(i).trimmed().size(), text.mid(i + 1).trimmed().size());
        // The comparison is strict, so on a tie the earlier blank is kept. For "Print preview
        // list", splitting at index 5 gives 5 and 12 (longer 12) and splitting at 13 gives 13 and
        // 4 (longer 13), so the result is "Print\npreview list".
        if (longer < bestLonger) {
            bestLonger = longer;
            best = int(i);
        }
    }
    // With no blank, the trailing newline adds an empty second line, so a one-word button keeps
    // two text lines like the others.
    if (best < 0)
        return text + QLatin1Char('\n');
    return text.left(best).trimmed() + QLatin1Char('\n') + text.mid(best + 1).trimmed();
}

// The little "more" sign of a group's caption button.
QIcon launcherIcon()
{
    // 24 by 24 device pixels at ratio 2: the drawing below uses 12 by 12 logical coordinates and
    // stays sharp on high-density screens.
    QPixmap pixmap(QSize(12, 12) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x3e, 0x5a, 0x86), 1.0));
    // Three strokes outline a box that is open at its top right, and the diagonal from (5,5) ends
    // in a two-stroke arrowhead at the corner (10,10).
    p.drawLine(QPointF(2, 2), QPointF(2, 10));
    p.drawLine(QPointF(2, 10), QPointF(10, 10));
    p.drawLine(QPointF(10, 10), QPointF(10, 6));
    p.drawLine(QPointF(2, 2), QPointF(6, 2));
    p.drawLine(QPointF(5, 5), QPointF(10, 10));
    p.drawLine(QPointF(10, 10), QPointF(10, 7));
    p.drawLine(QPointF(10, 10), QPointF(7, 10));
    return QIcon(pixmap);
}

// A large button is as wide as its caption's longer line needs, and the
// layout never squeezes it narrower (a window too narrow for the tab cuts the
// groups off at the right rather than showing a piece of a word). The width
// follows the caption when it is translated after the button is built, and is
// kept tight so that every tab fits a window 1024 pixels wide.
class LargeButton final : public QToolButton {
public:
    // Measures every line of the current text() on each call, so a caption set later changes the
    // width. Example: lines of 30 and 52 pixels give max(52 + 8, 38) = 60. The height is the one
    // QToolButton computes.
    QSize sizeHint() const override
    {
        constexpr int narrowest = 38;
        // The frame and padding of the style sheet and a little air.
        constexpr int around = 8;
        const QFontMetrics metrics(font());
        int widest = 0;
        for (const QString& line : text().split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return {std::max(widest + around, narrowest), QToolButton::sizeHint().height()};
    }
    // Returning the full hint as the minimum stops a layout from shrinking the button below its
    // caption's width.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// Only QToolButton and QAction are handled; any other object is left as it is.
void setObjectEnabled(QObject* object, bool enabled)
{
    if (auto* button = qobject_cast<QToolButton*>(object))
        button->setEnabled(enabled);
    else if (auto* action = qobject_cast<QAction*>(object))
        action->setEnabled(enabled);
}

} // namespace

Ribbon::Ribbon(QWidget* parent)
    : QWidget(parent)
    , tabs_(new QTabWidget(this))
{
    // The name matches the QWidget#ribbon selector, and WA_StyledBackground makes a plain QWidget
    // subclass paint the style sheet's background.
    setObjectName(QStringLiteral("ribbon"));
    setAttribute(Qt::WA_StyledBackground);
    // Set on the ribbon itself, the sheet reaches every child: tabs, groups and buttons.
    setStyleSheet(QString::fromLatin1(ribbonStyle));

    tabs_->setObjectName(QStringLiteral("ribbonTabs"));
    tabs_->setDocumentMode(false);
    tabs_->tabBar()->setDrawBase(false);
    tabs_->tabBar()->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    // Built before the tabs are filled, so the corner bar's buttons come first in buttons_. Their
    // commands get no entry in commandTabs_, so isCommandEnabled always reads those widgets
    // directly.
    tabs_->setCornerWidget(buildCornerBar(), Qt::TopLeftCorner);

    // Records the tab index of every group and every command on every tab before any tab is built;
    // groupWidget and isCommandEnabled depend on this for tabs that have not been built yet.
    const QList<RibbonTabDef>& layoutDefs = ribbonLayout();
    for (int index = 0; index < layoutDefs.size(); ++index) {
        const RibbonTabDef& tab = layoutDefs.at(index);
        for (const RibbonGroupDef& group : tab.groups) {
            // A group id listed on two tabs maps to the later tab.
            groupTab_[group.id] = index;
            for (const RibbonButtonDef& button : group.buttons) {
                // A multimap, so a command placed on several tabs keeps one entry per placement.
                if (button.command)
                    commandTabs_.emplace(*button.command, index);
            }
            if (group.captionButton)
                commandTabs_.emplace(*group.captionButton, index);
        }
        // A window narrower than the tab's groups cuts them off at the right
        // instead of squeezing their buttons.
        auto* clip = new QScrollArea;
        clip->setObjectName(QStringLiteral("ribbonTabClip"));
        clip->setFrameShape(QFrame::NoFrame);
        clip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        clip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The page is sized to the viewport, but it cannot get narrower than its fixed-size
        // buttons allow. With both scroll bars off, the overflow is simply cut off.
        clip->setWidgetResizable(true);
        clip->viewport()->setAutoFillBackground(false);
        // clips_ and built_ grow in step with the tabs, so one index names the tab, its layout
        // definition and its entries here.
        clips_.append(clip);
        built_.append(false);
        tabs_->addTab(clip, tab.caption);
        tabs_->setTabToolTip(tabs_->count() - 1, QString());
    }
    // Builds the first tab (index 0) explicitly, or nothing when the layout is empty (index -1,
    // which buildTab ignores).
    buildTab(tabs_->currentIndex());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    // A fixed vertical policy keeps the ribbon at its preferred height when the window grows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // Connected only after all tabs are added, so the currentChanged from the first addTab is not
    // seen; the build above covers that tab.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // -1 arrives only when no tab remains current.
        if (index < 0)
            return;
        buildTab(index);
        // The index is cast straight to RibbonTab, so the layout must list tabs in the enum's
        // order. currentTab and setCurrentTab rely on the same order.
        Q_EMIT tabActivated(static_cast<RibbonTab>(index));
    });
}

void Ribbon::buildTab(int index)
{
    // The guard makes repeated calls cheap and harmless, which buildAllTabs and groupWidget depend
    // on.
    if (index < 0 || index >= built_.size() || built_.at(index))
        return;
    // Marked as built before any widget is made, so a call that reaches this tab again while it is
    // being built returns at once.
    built_[index] = true;
    const RibbonTabDef& tab = ribbonLayout().at(index);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ribbonTab%1").arg(static_cast<int>(tab.id)));
    // Leaves the page unpainted so the pane's gradient shows through.
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(3, 3, 3, 1);
    row->setSpacing(0);
    for (const RibbonGroupDef& group : tab.groups) {
        QWidget* frame = buildGroup(group);
        // Groups with no stored entry keep their default visibility.
        if (const auto visible = groupVisible_.find(group.id); visible != groupVisible_.end())
            frame->setVisible(visible->second);
        row->addWidget(frame);
    }
    // The stretch keeps the groups packed at the left when the window is wider than they need.
    row->addStretch(1);
    // Every entry of clips_ is a QScrollArea made in the constructor.
    auto* clip = static_cast<QScrollArea*>(clips_.at(index));
    clip->setWidget(page);
    // Without this minimum the clip, whose scroll bars are off, could be laid out shorter than its
    // buttons.
    clip->setMinimumHeight(page->sizeHint().height());
    // Runs once per tab, and only for tabs built after the step was set. The tab built in the
    // constructor is never passed to it.
    if (tabBuiltStep_)
        tabBuiltStep_(page);
}

void Ribbon::buildAllTabs()
{
    for (int index = 0; index < built_.size(); ++index)
        buildTab(index);
}

QList<QToolButton*> Ribbon::buttons()
{
    // Builds every tab first so the list also covers buttons on tabs not yet opened.
    buildAllTabs();
    return buttons_;
}

QWidget* Ribbon::buildCornerBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("ribbonCornerBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 8, 2);
    row->setSpacing(4);

    applicationButton_ = new QToolButton(bar);
    applicationButton_->setObjectName(QStringLiteral("ribbonApplicationButton"));
    applicationButton_->setIcon(applicationIcon());
    applicationButton_->setIconSize(QSize(24, 24));
    applicationButton_->setFixedSize(28, 28);
    applicationButton_->setAutoRaise(true);
    applicationButton_->setAccessibleName(QStringLiteral("Programmenu"));
    applicationButton_->setToolTip(QStringLiteral("Programmenu"));
    // A click opens the menu. No command is bound to the application button itself.
    applicationButton_->setPopupMode(QToolButton::InstantPopup);

    applicationMenu_ = new QMenu(applicationButton_);
    applicationMenu_->setObjectName(QStringLiteral("ribbonApplicationMenu"));
    applicationMenu_->setTitle(QStringLiteral("Programmenu"));
    // An entry without sub-entries becomes a direct action; otherwise it becomes a submenu. Only
    // one level of nesting is read: a sub-entry's own entries are ignored.
    for (const AppMenuEntryDef& entry : applicationMenuLayout()) {
        if (entry.entries.isEmpty()) {
            QAction* action = applicationMenu_->addAction(ribbonIcon(entry.glyph), entry.caption);
            // Menu actions go into menuActions_ through bind, not into buttons_.
            bind(action, entry.command);
            continue;
        }
        QMenu* sub = applicationMenu_->addMenu(ribbonIcon(entry.glyph), entry.caption);
        sub->setObjectName(QStringLiteral("ribbonMenu") + entry.caption);
        for (const AppMenuEntryDef& item : entry.entries) {
            QAction* action = sub->addAction(ribbonIcon(item.glyph), item.caption);
            bind(action, item.command);
        }
    }
    applicationButton_->setMenu(applicationMenu_);
    row->addWidget(applicationButton_);

    const RibbonButtonDef& setup = quickAccessSetupButton();
    auto* quick = new QToolButton(bar);
    quick->setObjectName(QStringLiteral("ribbonQuickAccessSetup"));
    quick->setText(setup.caption);
    quick->setAccessibleName(setup.caption);
    quick->setIcon(ribbonIcon(setup.glyph));
    quick->setIconSize(QSize(16, 16));
    quick->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    quick->setAutoRaise(true);
    // The quick access button is bound like a ribbon button and listed in buttons_.
    bind(quick, setup.command);
    buttons_.append(quick);
    row->addWidget(quick);
    return bar;
}

QWidget* Ribbon::buildGroup(const RibbonGroupDef& def)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("ribbonGroup"));
    frame->setAccessibleName(def.caption);
    // A later group with the same id replaces the earlier frame here.
    groups_[def.id] = frame;

    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(2, 1, 2, 0);
    column->setSpacing(0);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(0);
    for (const RibbonButtonDef& button : def.buttons)
        buttonRow->addWidget(buildLargeButton(button), 0, Qt::AlignTop);
    column->addLayout(buttonRow);
    // The stretch pushes the caption row to the bottom of the frame.
    column->addStretch(1);

    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(0);
    auto* caption = new QLabel(def.caption);
    caption->setObjectName(QStringLiteral("ribbonGroupCaption"));
    caption->setAlignment(Qt::AlignCenter);
    // The caption takes the spare width, so the launcher sits at the row's right end.
    captionRow->addWidget(caption, 1);
    if (def.captionButton) {
        auto* launcher = new QToolButton;
        launcher->setObjectName(QStringLiteral("ribbonGroupCaptionButton"));
        launcher->setIcon(launcherIcon());
        launcher->setIconSize(QSize(12, 12));
        launcher->setFixedSize(16, 16);
        launcher->setAutoRaise(true);
        launcher->setToolTip(def.captionButtonHint);
        // No caption of its own: it is named for the dialog it opens.
        launcher->setAccessibleName(def.caption + QLatin1Char(' ') + def.captionButtonHint);
        // Counted in buttons_ and commandTabs_ like a large button, so it obeys setCommandEnabled
        // in the same way.
        bind(launcher, def.captionButton);
        buttons_.append(launcher);
        captionRow->addWidget(launcher, 0, Qt::AlignBottom);
    }
    column->addLayout(captionRow);
    return frame;
}

QToolButton* Ribbon::buildLargeButton(const RibbonButtonDef& def)
{
    auto* button = new LargeButton;
    // Several buttons for one command get the same object name. Buttons without a command share
    // "ribbonInert".
    button->setObjectName(def.command ? QStringLiteral("ribbon") + commandName(*def.command)
                                       : QStringLiteral("ribbonInert"));
    button->setText(twoLineText(def.caption));
    button->setAccessibleName(def.caption);
    // Without a hint, the tool tip falls back to the caption, and no accessible description is
    // set.
    button->setToolTip(def.hint.isEmpty() ? def.caption : def.hint);
    if (!def.hint.isEmpty())
        button->setAccessibleDescription(def.hint);
    button->setIcon(ribbonIcon(def.glyph, def.badge));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // The font is set before the button is laid out, because LargeButton measures its width with
    // this smaller font.
    QFont small = button->font();
    small.setPointSizeF(8);
    button->setFont(small);
    // The height is fixed and the width comes from LargeButton's size hint.
    button->setFixedHeight(70);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The menu starts empty, belongs to the button, and opens on a plain click.
    if (def.subMenu) {
        auto* menu = new QMenu(button);
        menu->setTitle(def.caption);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    bind(button, def.command);
    buttons_.append(button);
    return button;
}

void Ribbon::bind(QObject* object, std::optional<Command> command)
{
    // An object without a command gets no property and no byCommand_ entry. commandOf returns
    // nothing for it, and setCommandEnabled never reaches it.
    if (!command) {
        // A button without a handler does nothing: show it as such.
        setObjectEnabled(object, false);
        return;
    }
    object->setProperty(commandProperty, static_cast<int>(*command));
    byCommand_.emplace(*command, object);
    // A button built after setCommandEnabled was called for its command takes the stored state
    // here.
    if (const auto kept = commandEnabled_.find(*command); kept != commandEnabled_.end())
        setObjectEnabled(object, kept->second);
    // Captured by value, so each connection keeps its own command after bind returns.
    const Command id = *command;
    if (auto* button = qobject_cast<QToolButton*>(object)) {
        // The ribbon is the context object, so the connection ends when the ribbon is destroyed.
        connect(button, &QToolButton::clicked, this, [this, id] { Q_EMIT commandTriggered(id); });
    } else if (auto* action = qobject_cast<QAction*>(object)) {
        menuActions_.append(action);
        connect(action, &QAction::triggered, this, [this, id] { Q_EMIT commandTriggered(id); });
    }
}

std::optional<Command> Ribbon::commandOf(const QObject* buttonOrAction)
{
    // A null object or one never tagged by bind gives an invalid QVariant, and so no command.
    const QVariant value = buttonOrAction ? buttonOrAction->property(commandProperty) : QVariant();
    if (!value.isValid())
        return std::nullopt;
    return static_cast<Command>(value.toInt());
}

RibbonTab Ribbon::currentTab() const
{
    // With no tabs the index is -1, which is cast as it is.
    return static_cast<RibbonTab>(tabs_->currentIndex());
}

void Ribbon::setCurrentTab(RibbonTab tab)
{
    // Emits currentChanged only if the tab changes. That handler builds the tab and emits
    // tabActivated.
    tabs_->setCurrentIndex(static_cast<int>(tab));
}

void Ribbon::setCommandEnabled(Command command, bool enabled)
{
    // Stored first, so buttons built later receive the same state in bind.
    commandEnabled_[command] = enabled;
    const auto [first, last] = byCommand_.equal_range(command);
    for (auto it = first; it != last; ++it)
        setObjectEnabled(it->second, enabled);
}

bool Ribbon::isCommandEnabled(Command command) const
{
    // A button not built yet shows what was set for its command.
    for (auto [tab, end] = commandTabs_.equal_range(command); tab != end; ++tab) {
        if (!built_.at(tab->second)) {
            const auto kept = commandEnabled_.find(command);
            return kept == commandEnabled_.end() || kept->second;
        }
    }
    const auto [first, last] = byCommand_.equal_range(command);
    // Otherwise one enabled button or action is enough. A command with no widgets at all reports
    // false.
    for (auto it = first; it != last; ++it) {
        if (auto* button = qobject_cast<QToolButton*>(it->second); button && button->isEnabled())
            return true;
        if (auto* action = qobject_cast<QAction*>(it->second); action && action->isEnabled())
            return true;
    }
    return false;
}

void Ribbon::setGroupVisible(RibbonGroup group, bool visible)
{
    // Kept even for built groups, so a group that has not been built yet picks it up in buildTab.
    groupVisible_[group] = visible;
    if (const auto built = groups_.find(group); built != groups_.end())
        built->second->setVisible(visible);
}

bool Ribbon::isGroupVisible(RibbonGroup group) const
{
    if (const auto built = groups_.find(group); built != groups_.end())
        return !built->second->isHidden();
    const auto kept = groupVisible_.find(group);
    // A group never built and never set counts as visible.
    return kept == groupVisible_.end() || kept->second;
}

QWidget* Ribbon::groupWidget(RibbonGroup group)
{
    // at throws std::out_of_range for a group that is not in the layout. Building the tab first
    // guarantees that groups_ holds the group for the second lookup.
    buildTab(groupTab_.at(group));
    return groups_.at(group);
}

} // namespace vardolin
