/*
 * Checks a widget tree before or after it is shown, looking for text cut off by its widget or by
 * the widgets around it, text decoded with the wrong character set, Danish letters the font cannot
 * draw, and "Gem" buttons outside the visible part of the screen. shownWidgets collects the
 * widgets that would be visible, and each widget is passed to a checker for its type. Each checker
 * appends readable messages to a list. cutTexts, shownTexts, badLetters and saveButtonsOutOfSight
 * return those lists. expectScreenWhole turns them into GoogleTest expectations. The widgets need
 * their final geometry, since every measurement compares text sizes with the widgets' current
 * sizes.
 */
#include "support/ScreenCheck.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace vardolin::test {

namespace {

// The six letters whose glyphs must be in each widget's font, at least one of which must appear on
// screens that expect Danish text.
const QString danishLetters = QStringLiteral("æøåÆØÅ");

// The widgets of the screen that would be on it once `root` is shown.
QList<const QWidget*> shownWidgets(const QWidget* root)
{
    QList<const QWidget*> widgets{root};
    // findChildren searches the whole tree; isVisibleTo(root) keeps the widgets that will show
    // with root even while root itself is hidden. Separate windows such as dialogs and popups are
    // left out because they are not part of this screen.
    for (const QWidget* child : root->findChildren<QWidget*>()) {
        if (child->isVisibleTo(root) && !child->isWindow())
            widgets << child;
    }
    return widgets;
}

// A caption as drawn: "&" marks the mnemonic and "&&" stands for "&".
QString withoutMnemonic(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&Gem" becomes "Gem" and "A&&B" becomes "A&B": an '&' is dropped and the character after
        // it is kept as it is, while an '&' at the very end stays.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    // Each line is measured on its own, because a caption with "\n" is drawn as several lines;
    // empty text gives 0.
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString quoted(const QString& text)
{
    // simplified() folds line breaks and runs of spaces, so each message stays on one line.
    return QStringLiteral("\u00ab") + text.simplified() + QStringLiteral("\u00bb");
}

QString widgetName(const QWidget* widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    // An object name is preferred, then the accessible name, so the message points at one
    // particular widget.
    if (!widget->objectName().isEmpty())
        name += QLatin1Char(' ') + widget->objectName();
    else if (!widget->accessibleName().isEmpty())
        name += QStringLiteral(" \"") + widget->accessibleName() + QLatin1Char('"');
    return name;
}

// The width of the widget that is not cut off by the widgets around it
// (scrolled areas aside: scrolling shows the rest).
int unclippedWidth(const QWidget* widget, const QWidget* root)
{
    QRect visible = widget->rect();
    const QWidget* child = widget;
    // The widget's rect is moved into each parent's coordinates in turn and cut down to that
    // parent's rect. A label at x = 150 with width 100 inside a parent 200 px wide keeps 150..200,
    // a width of 50.
    for (const QWidget* parent = widget->parentWidget(); parent && child != root;
         child = parent, parent = parent->parentWidget()) {
        visible.translate(child->pos());
        // When the parent sits directly inside a scroll area, the parent is the viewport, and the
        // loop stops before clipping against it.
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
            break; // inside a scrolled viewport
        visible &= parent->rect();
    }
    // A widget lying wholly outside its parents gives an empty rect; the result is held at 0 so
    // the width is never negative.
    return std::max(0, visible.width());
}

void checkLabel(const QLabel* label, const QWidget* root, QStringList& cut)
{
    if (label->text().trimmed().isEmpty())
        return;
    // AutoText counts as rich only when Qt's guess says the text looks like markup.
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    // The room is the contents width less the margin on both sides and any indent, and no more
    // than the part of the label that its parents leave visible.
    const int room = std::min(label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent()),
                              unclippedWidth(label, root));
    // Wrapped text is never too wide, so only the height it needs at the label's current width is
    // compared.
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            cut << QStringLiteral("%1 %2: %3 px of text in %4 px height")
                       .arg(widgetName(label), quoted(label->text()))
                       .arg(needed)
                       .arg(label->height());
        return;
    }
    int needed = 0;
    int neededHeight = 0;
    if (rich) {
        const QSize hint = label->minimumSizeHint();
        // The size hint is measured against the full label width, so the clipped part (width −
        // room) is taken off. With width 200, room 150 and hint 180, needed is 130, which fits.
        needed = hint.width() - (label->width() - room);
        neededHeight = hint.height();
    } else {
        // The '&' is taken as a mnemonic only when the label has a buddy; otherwise it is drawn as
        // a plain character and counts toward the width.
        const QString text = label->buddy() ? withoutMnemonic(label->text()) : label->text();
        const QFontMetrics metrics(label->font());
        needed = widestLine(metrics, text);
        neededHeight = int(text.count(QLatin1Char('\n')) + 1) * metrics.height();
    }
    // Width is reported first; height is checked only when the width fits, with one pixel of
    // tolerance.
    if (needed > room)
        cut << QStringLiteral("%1 %2: %3 px wide in %4 px").arg(widgetName(label), quoted(label->text())).arg(needed).arg(room);
    else if (neededHeight > label->contentsRect().height() + 1)
        cut << QStringLiteral("%1 %2: %3 px high in %4 px")
                   .arg(widgetName(label), quoted(label->text()))
                   .arg(neededHeight)
                   .arg(label->contentsRect().height());
}

void checkButton(const QAbstractButton* button, const QWidget* root, QStringList& cut)
{
    const QString text = withoutMnemonic(button->text());
    if (text.trimmed().isEmpty())
        return;
    const QFontMetrics metrics(button->font());
    int needed = widestLine(metrics, text);
    // The whole button width is used for any button type not handled below.
    int room = button->width();
    QStyle* style = button->style();
    // The option is filled in from the button's own state, so the style reports the same contents
    // rect it would use when painting.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.rect = button->rect();
    if (!button->icon().isNull()) {
        option.icon = button->icon();
        option.iconSize = button->iconSize();
    }
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->autoDefault() || push->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->menu()) {
            option.features |= QStyleOptionButton::HasMenu;
            // A push button with a menu draws an arrow as well, which takes part of the room.
            needed += style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
        }
        room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
    } else if (qobject_cast<const QCheckBox*>(button)) {
        room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, button).width();
    } else if (qobject_cast<const QRadioButton*>(button)) {
        room = style->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
    } else if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return;
        room = button->width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
            needed += tool->iconSize().width() + 4;
        if (tool->popupMode() == QToolButton::MenuButtonPopup)
            needed += style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
    }
    // The part of the button outside its contents is taken from the visible width as well. With
    // width 100, room 80 and 90 px visible, the room becomes 90 − 20 = 70.
    room = std::min(room, unclippedWidth(button, root) - (button->width() - room));
    if (needed > room)
        cut << QStringLiteral("%1 %2: %3 px wide in %4 px").arg(widgetName(button), quoted(text)).arg(needed).arg(room);
}

void checkHeader(const QHeaderView* header, WideLists wide, QStringList& cut)
{
    // Only horizontal headings with a model have column texts to check.
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    // A list that scrolls sideways shows its last columns when scrolled to.
    const auto* list = qobject_cast<const QAbstractScrollArea*>(header->parentWidget());
    // Columns past the right edge count as cut only when sideways scrolling is either not allowed
    // by the caller or not possible for this list.
    const bool scrolls = wide == WideLists::MayScroll && list
                         && list->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
                         && list->horizontalScrollBar()->maximum() > 0;
    const QAbstractItemModel* model = header->model();
    const QFontMetrics metrics(header->font());
    const int edge = header->viewport()->width();
    // Sections are walked in the order they appear on screen, and logicalIndex maps each one to
    // its model column.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const QString text = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        const int size = header->sectionSize(logical);
        const int position = header->sectionPosition(logical);
        // A section that reaches past the viewport is reported once and is not measured further;
        // sections of size 0 are skipped here.
        if (size > 0 && position + size > edge && !scrolls) {
            cut << QStringLiteral("%1: column %2 (%3) lies at %4..%5 px beyond the list's %6 px")
                       .arg(widgetName(header->parentWidget()))
                       .arg(logical)
                       .arg(quoted(text))
                       .arg(position)
                       .arg(position + size)
                       .arg(edge);
            continue;
        }
        if (text.trimmed().isEmpty())
            continue;
        // The option mirrors how the header paints the section, sort indicator included, so that
        // SE_HeaderLabel gives the room the text really has.
        QStyleOptionHeader option;
        option.initFrom(header);
        option.rect = QRect(0, 0, size, header->height());
        option.section = logical;
        option.text = text;
        option.orientation = Qt::Horizontal;
        option.state |= QStyle::State_Horizontal;
        option.textAlignment = header->defaultAlignment();
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
            option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                      : QStyleOptionHeader::SortUp;
        const QRect label =
            size <= 0 ? QRect() : header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
        const int room = label.width();
        int needed = widestLine(metrics, text);
        if (int(header->defaultAlignment()) & Qt::TextWordWrap) {
            // A heading that wraps at its blanks: each word within the
            // section, the lines within the heading's height.
            const QRect wrapped =
                metrics.boundingRect(QRect(0, 0, std::max(room, 1), 10000), Qt::TextWordWrap | Qt::AlignLeft, text);
            // Two pixels of tolerance are allowed before a wrapped heading counts as too tall.
            if (wrapped.height() > label.height() + 2) {
                cut << QStringLiteral("%1: heading %2 takes %3 px height in %4 px")
                           .arg(widgetName(header->parentWidget()), quoted(text))
                           .arg(wrapped.height())
                           .arg(label.height());
                continue;
            }
            // After wrapping, the widest line is what has to fit, so a single word longer than the
            // section is still caught.
            needed = wrapped.width();
        }
        if (needed > room)
            cut << QStringLiteral("%1: heading %2 is %3 px wide in %4 px")
                       .arg(widgetName(header->parentWidget()), quoted(text))
                       .arg(needed)
                       .arg(room);
    }
}

void checkTabs(const QTabBar* tabs, QStringList& cut)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        // A tab is reported when any part of it lies outside the bar on either side.
        if (tabs->tabRect(i).right() >= tabs->width() || tabs->tabRect(i).left() < 0)
            cut << QStringLiteral("%1: tab %2 lies beyond the bar").arg(widgetName(tabs), quoted(tabs->tabText(i)));
    }
}

void addModelTexts(const QAbstractItemView* view, QStringList& texts)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    // Only the first 200 rows and 40 columns are read, which keeps large models cheap to scan.
    const int rows = std::min(model->rowCount(view->rootIndex()), 200);
    const int columns = std::min(model->columnCount(view->rootIndex()), 40);
    for (int column = 0; column < columns; ++column) {
        const QString heading = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!heading.isEmpty())
            texts << heading;
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QString cell = model->index(row, column, view->rootIndex()).data(Qt::DisplayRole).toString();
            if (!cell.isEmpty())
                texts << cell;
        }
    }
}

// Text decoded the wrong way: UTF-8 read as Latin-1 or Windows-1252
// ("Ã¸" for "ø"), or a byte that could not be read at all.
bool misread(const QString& text)
{
    // A replacement character means some bytes could not be decoded at all.
    if (text.contains(QChar::ReplacementCharacter))
        return true;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const char16_t lead = text.at(i).unicode();
        const char16_t next = text.at(i + 1).unicode();
        // "Ã" or "Â" followed by a character from U+0080 to U+00BF is the two-character pattern
        // UTF-8 text leaves when it is read as Latin-1. The three further characters are what some
        // second bytes turn into under Windows-1252.
        if ((lead == u'\u00c3' || lead == u'\u00c2') && ((next >= 0x80 && next <= 0xbf) || next == u'\u2020'
                                                          || next == u'\u02dc' || next == u'\u2026'))
            return true;
    }
    return false;
}

// The texts a widget itself puts on screen (not those of its children).
QStringList ownTexts(const QWidget* widget)
{
    QStringList texts;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // Markup is converted to plain text, so that tags and entities are not checked as if they
        // were shown letters.
        if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
            QTextDocument document;
            document.setHtml(label->text());
            texts << document.toPlainText();
        } else {
            texts << label->text();
        }
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        texts << withoutMnemonic(button->text());
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        // A line edit shows both its text and its placeholder, so both are returned.
        texts << edit->text() << edit->placeholderText();
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        texts << plain->toPlainText();
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) {
        texts << rich->toPlainText();
    } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        texts << combo->currentText();
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        addModelTexts(view, texts);
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << withoutMnemonic(tabs->tabText(i));
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        texts << withoutMnemonic(group->title());
    }
    // Empty strings, such as an unset placeholder, are dropped before the list is returned.
    texts.removeAll(QString());
    return texts;
}

} // namespace

QStringList cutTexts(const QWidget* root, WideLists wide)
{
    QStringList cut;
    for (const QWidget* widget : shownWidgets(root)) {
        // Each widget goes to at most one checker; widgets of other types are not checked for cut
        // text.
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            checkLabel(label, root, cut);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            checkButton(button, root, cut);
        else if (const auto* header = qobject_cast<const QHeaderView*>(widget))
            checkHeader(header, wide, cut);
        else if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
            checkTabs(tabs, cut);
    }
    return cut;
}

QStringList shownTexts(const QWidget* root)
{
    QStringList texts;
    // The title belongs to the window rather than to any widget inside it, so it is added
    // separately.
    if (!root->windowTitle().isEmpty())
        texts << root->windowTitle();
    for (const QWidget* widget : shownWidgets(root))
        texts << ownTexts(widget);
    // A menu's entries are actions rather than widgets, so shownWidgets does not find them; they
    // are read from the actions when root is a menu.
    if (const auto* menu = qobject_cast<const QMenu*>(root)) {
        for (const QAction* action : menu->actions())
            texts << withoutMnemonic(action->text());
    }
    texts.removeAll(QString());
    return texts;
}

QStringList badLetters(const QWidget* root)
{
    QStringList bad;
    for (const QWidget* widget : shownWidgets(root)) {
        // Each widget's own font decides which glyphs it can draw, so the letters are tested
        // against that font.
        const QFontMetrics metrics(widget->font());
        QStringList own = ownTexts(widget);
        if (widget == root)
            own << root->windowTitle();
        for (const QString& text : own) {
            if (misread(text))
                bad << QStringLiteral("%1: %2 was decoded the wrong way").arg(widgetName(widget), quoted(text));
            for (const QChar letter : text) {
                if (danishLetters.contains(letter) && !metrics.inFont(letter))
                    bad << QStringLiteral("%1: the font has no \"%2\"").arg(widgetName(widget), QString(letter));
            }
        }
    }
    // The same missing letter would otherwise be reported once for every time it occurs.
    bad.removeDuplicates();
    return bad;
}

QStringList saveButtonsOutOfSight(QWidget* window, SaveButtonReach reach)
{
    QStringList outOfSight;
    // Only the scroll area named "screenView" is checked; a window without one, or without content
    // in it, gives an empty list.
    auto* view = window->findChild<QScrollArea*>(QStringLiteral("screenView"));
    if (!view || !view->widget())
        return outOfSight;
    // The scroll position is saved so that it can be restored after each button, and every button
    // is then judged from the same starting point.
    const QPoint scrolled(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    for (QPushButton* button : view->widget()->findChildren<QPushButton*>()) {
        // Only visible buttons that are not separate windows and whose caption reads "Gem" once
        // the mnemonic is removed are checked.
        if (!button->isVisibleTo(view->widget()) || button->isWindow()
            || withoutMnemonic(button->text()) != QLatin1String("Gem"))
            continue;
        if (reach == SaveButtonReach::ByScrolling)
            view->ensureWidgetVisible(button, 0, 0);
        // The button's origin is mapped into viewport coordinates, and the whole rectangle must
        // lie inside the viewport.
        const QRect shown(button->mapTo(view->viewport(), QPoint(0, 0)), button->size());
        if (!view->viewport()->rect().contains(shown)) {
            outOfSight << QStringLiteral("\"Gem\" (%1) at %2,%3 %4x%5 outside the visible %6x%7")
                              .arg(button->parentWidget() ? button->parentWidget()->objectName() : QString())
                              .arg(shown.x())
                              .arg(shown.y())
                              .arg(shown.width())
                              .arg(shown.height())
                              .arg(view->viewport()->width())
                              .arg(view->viewport()->height());
        }
        view->horizontalScrollBar()->setValue(scrolled.x());
        view->verticalScrollBar()->setValue(scrolled.y());
    }
    return outOfSight;
}

void expectScreenWhole(const QWidget* root, const QString& name, DanishLetters danish, WideLists wide)
{
    const QStringList cut = cutTexts(root, wide);
    // EXPECT rather than ASSERT lets all the checks run and report, even when an earlier one
    // fails.
    EXPECT_TRUE(cut.isEmpty()) << name.toStdString() << ": cut\n  " << cut.join(QStringLiteral("\n  ")).toStdString();
    const QStringList bad = badLetters(root);
    EXPECT_TRUE(bad.isEmpty()) << name.toStdString() << ":\n  " << bad.join(QStringLiteral("\n  ")).toStdString();
    if (danish == DanishLetters::Expected) {
        // Any one of the six letters anywhere among the shown texts is enough to pass.
        const QString all = shownTexts(root).join(QLatin1Char(' '));
        const bool found = std::any_of(danishLetters.begin(), danishLetters.end(),
                                       [&all](QChar letter) { return all.contains(letter); });
        EXPECT_TRUE(found) << name.toStdString() << ": no æ, ø or å among the texts shown";
    }
}

} // namespace vardolin::test
