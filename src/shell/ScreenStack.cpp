/*
 * Builds the stack of screen pages and the captioned panel each page is drawn in. The ScreenStack
 * constructor puts an empty page first, then one ScreenPanel per screen in allScreens order, each
 * marked as a placeholder. setScreenWidget later swaps a subsystem's own widget in at the same
 * index. A maker registered with setScreenMaker is run by makeIfWanted on the first showScreen or
 * screenWidget of its screen, and it calls back into setScreenWidget. A ScreenPanel stores its
 * caption from the start but builds its CaptionBar only on its first showEvent.
 */
#include "shell/ScreenStack.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// The caption bar of a screen: its gradient and the line below it, then
// the label's text.
class CaptionBar final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The painter is closed in its own scope before QLabel::paintEvent opens another on the same
    // widget, as Qt lets only one painter paint a device at a time. The gradient runs light at the
    // top to darker at the bottom, and the last pixel row gets the dividing line.
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(this);
            QLinearGradient gradient(0, 0, 0, height());
            gradient.setColorAt(0, QColor(0xf7, 0xf9, 0xfc));
            gradient.setColorAt(1, QColor(0xd8, 0xe0, 0xea));
            painter.fillRect(rect(), gradient);
            painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0x9e, 0xad, 0xc2));
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

// The body starts as the layout's only item, with stretch 1 so it takes all the height the caption
// bar leaves. setCaption here only stores the text and sets the accessible name, since no bar
// exists yet.
ScreenPanel::ScreenPanel(const QString& caption, QWidget* parent)
    : QWidget(parent)
    , body_(new QWidget(this))
{
    body_->setObjectName(QStringLiteral("screenBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(body_, 1);
    setCaption(caption);
}

void ScreenPanel::insertAtTop(QWidget* widget)
{
    // Nothing is inserted when the body has no layout or has a layout of another kind, such as a
    // QHBoxLayout.
    if (auto* layout = qobject_cast<QVBoxLayout*>(body_->layout()))
        layout->insertWidget(0, widget);
}

void ScreenPanel::setCaption(const QString& caption)
{
    caption_ = caption;
    if (captionLabel_) {
        captionLabel_->setText(caption);
        captionLabel_->setVisible(!caption.isEmpty());
    }
    // The accessible name is the caption without markup: centred("Ordre 12") is rich text and
    // becomes "Ordre 12". An empty caption leaves the earlier accessible name as it was.
    if (!caption.isEmpty()) {
        const QString plain = Qt::mightBeRichText(caption)
            ? QTextDocumentFragment::fromHtml(caption).toPlainText()
            : caption;
        setAccessibleName(plain.trimmed());
    }
}

void ScreenPanel::showEvent(QShowEvent* event)
{
    if (!captionLabel_) {
        captionLabel_ = new CaptionBar(this);
        captionLabel_->setObjectName(QStringLiteral("screenCaption"));
        captionLabel_->setTextFormat(Qt::AutoText);
        captionLabel_->setMinimumHeight(28);
        captionLabel_->setContentsMargins(10, 0, 10, 0);
        // Bold 11 pt in dark blue on a light blue-grey gradient with a line
        // below, painted by the label itself: a style sheet on each of the
        // stack's pages costs the start a style of its own per page.
        QFont font = captionLabel_->font();
        font.setBold(true);
        font.setPointSize(11);
        captionLabel_->setFont(font);
        QPalette palette = captionLabel_->palette();
        palette.setColor(QPalette::WindowText, QColor(0x15, 0x42, 0x8b));
        captionLabel_->setPalette(palette);
        captionLabel_->setText(caption_);
        // Index 0 puts the bar above the body. The cast holds because the constructor gave the
        // panel a QVBoxLayout.
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, captionLabel_);
        captionLabel_->setVisible(!caption_.isEmpty());
        // In place before anything is painted.
        layout()->activate();
    }
    QWidget::showEvent(event);
}

QString ScreenPanel::centred(const QString& text)
{
    return QStringLiteral("<P align=\"center\">%1</P>").arg(text);
}

QString ScreenPanel::blueCentred(const QString& text)
{
    // The centred paragraph goes inside the font element, so blueCentred("Ordre 5") is a blue
    // element holding a centred paragraph of "Ordre 5".
    return QStringLiteral("<FONT color=\"#0000FF\">%1</FONT>").arg(centred(text));
}

ScreenStack::ScreenStack(QWidget* parent)
    : QStackedWidget(parent)
    , blank_(new QWidget(this))
{
    setObjectName(QStringLiteral("screenStack"));
    blank_->setObjectName(QStringLiteral("noScreen"));
    // The empty page goes in first, so it is index 0 and the screen pages follow in allScreens
    // order.
    addWidget(blank_);
    for (Screen screen : allScreens()) {
        auto* page = new ScreenPanel(screenCaption(screen));
        page->setObjectName(QStringLiteral("screen") + screenName(screen));
        // This replaces the name ScreenPanel derived from the caption. It uses the trimmed caption
        // ("Links" for "Links "), or the description when the caption is blank.
        page->setAccessibleName(screenCaption(screen).trimmed().isEmpty()
                                    ? screenDescription(screen)
                                    : screenCaption(screen).trimmed());
        page->setAccessibleDescription(screenDescription(screen));
        addWidget(page);
        pages_[screen] = page;
        placeholder_[screen] = true;
    }
    setCurrentWidget(blank_);
    // Another page on view may want another size.
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize ScreenStack::sizeHint() const
{
    const QWidget* page = currentWidget();
    // Returns an invalid QSize when no page is current; a page's minimum size wins over a smaller
    // hint.
    return page ? page->sizeHint().expandedTo(page->minimumSize()) : QSize();
}

QSize ScreenStack::minimumSizeHint() const
{
    const QWidget* page = currentWidget();
    return page ? page->minimumSizeHint().expandedTo(page->minimumSize()) : QSize();
}

bool ScreenStack::hasHeightForWidth() const
{
    const QWidget* page = currentWidget();
    return page && page->hasHeightForWidth();
}

int ScreenStack::heightForWidth(int width) const
{
    const QWidget* page = currentWidget();
    return page ? page->heightForWidth(width) : -1;
}

QWidget* ScreenStack::screenWidget(Screen screen) const
{
    // A const lookup may still build the screen, which is why makers_ is mutable. pages_ holds
    // every screen from the constructor on, so at() finds it.
    makeIfWanted(screen);
    return pages_.at(screen);
}

void ScreenStack::setScreenWidget(Screen screen, QWidget* widget)
{
    Q_ASSERT(widget);
    QWidget* old = pages_.at(screen);
    if (old == widget)
        return;
    const bool wasVisible = currentWidget() == old;
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("screen") + screenName(screen));
    // The new page takes the old one's index and becomes current before the old one is removed.
    // Removing it therefore does not leave the stack to pick another page as current.
    insertWidget(indexOf(old), widget);
    pages_[screen] = widget;
    placeholder_[screen] = false;
    // A maker still pending for this screen would otherwise replace the widget set here when it
    // runs later.
    makers_.erase(screen);
    if (wasVisible)
        setCurrentWidget(widget);
    removeWidget(old);
    old->deleteLater();
    if (madeStep_)
        madeStep_(screen, widget);
}

void ScreenStack::showScreen(Screen screen)
{
    makeIfWanted(screen);
    setCurrentWidget(pages_.at(screen));
    Q_EMIT screenShown(screen);
}

void ScreenStack::hideAll()
{
    setCurrentWidget(blank_);
}

std::optional<Screen> ScreenStack::visibleScreen() const
{
    const QWidget* current = currentWidget();
    // The empty page is not in pages_, so after hideAll this returns nullopt.
    for (const auto& [screen, page] : pages_) {
        if (page == current)
            return screen;
    }
    return std::nullopt;
}

bool ScreenStack::isPlaceholder(Screen screen) const
{
    return placeholder_.at(screen);
}

void ScreenStack::setScreenMaker(Screen screen, std::function<void()> make)
{
    // Ignored for an empty function or for a screen whose own widget is already in; a second maker
    // for the same screen replaces the first.
    if (make && placeholder_.at(screen))
        makers_[screen] = std::move(make);
}

void ScreenStack::setScreenMadeStep(std::function<void(Screen, QWidget*)> step)
{
    madeStep_ = std::move(step);
}

void ScreenStack::makeIfWanted(Screen screen) const
{
    const auto maker = makers_.find(screen);
    if (maker == makers_.end())
        return;
    // Taken out first: the maker puts the widget in place through this stack.
    const std::function<void()> make = std::move(maker->second);
    // The entry is erased before the call, so the iterator is not touched after setScreenWidget
    // erases the same key. A call back into screenWidget or showScreen for this screen finds no
    // maker and does not recurse. A maker that puts no widget in leaves the placeholder and is
    // never run again.
    makers_.erase(maker);
    make();
}

} // namespace vardolin
