/*
 * Lays out a status bar of six labels built once in the constructor and indexed by the Panel enum.
 * A one-second timer calls refresh, which asks the replaceable clock for the time and writes the
 * date and time panels. A 600 ms timer runs only while an update notice is set and flips it
 * between red bold and transparent. An application-wide event filter reads lock state from
 * window-system key events and enables or greys the caps and num panels. The stylesheet reaches
 * the bar through its object name and the labels through their statusPanel property.
 */
#include "shell/MainWindowStatusBar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace vardolin {

namespace {

// The ":disabled" rule is what greys an off lock lamp, since setLockKeys disables those labels.
const char* const statusStyle = R"(
QStatusBar#mainStatusBar {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eef2f7, stop:1 #d3dbe6);
    border-top: 1px solid #a7b3c4;
}
QStatusBar#mainStatusBar::item { border: none; }
QLabel[statusPanel="true"] {
    color: #1d2c45;
    padding: 1px 8px;
    border-right: 1px solid #aebbd0;
}
QLabel[statusPanel="true"]:disabled { color: #a3acb9; }
)";

} // namespace

MainWindowStatusBar::MainWindowStatusBar(QWidget* parent)
    : QStatusBar(parent)
    , clockTimer_(new QTimer(this))
    , blinkTimer_(new QTimer(this))
    , clock_([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("mainStatusBar"));
    setSizeGripEnabled(true);
    setStyleSheet(QString::fromLatin1(statusStyle));

    const char* const names[] = {"Dato", "Klokken", "Caps Lock", "Num Lock", "Firma",
                                 "Opdatering"};
    // Labels are created in the enum's order, so panels_[i] is the panel of Panel value i. The
    // names array must keep that same order.
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(this);
        label->setProperty("statusPanel", true);
        label->setObjectName(QStringLiteral("statusPanel%1").arg(i));
        label->setAccessibleName(QString::fromUtf8(names[i]));
        label->setAlignment(Qt::AlignCenter);
        panels_[i] = label;
    }
    panels_[CapsLockPanel]->setText(QStringLiteral("CAPS"));
    panels_[NumLockPanel]->setText(QStringLiteral("NUM"));
    panels_[DatePanel]->setMinimumWidth(90);
    panels_[TimePanel]->setMinimumWidth(70);
    panels_[CompanyPanel]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panels_[UpdatePanel]->setTextFormat(Qt::PlainText);
    panels_[UpdatePanel]->setMinimumWidth(160);

    // Only the company panel gets stretch 1, so it takes all spare width while the others keep
    // their size.
    for (int i = 0; i < 6; ++i)
        addWidget(panels_[i], i == CompanyPanel ? 1 : 0);

    // Both lamps start greyed until a key event reports the real state.
    setLockKeys({});
    // Fills date and time at once rather than a second later at the first tick.
    refresh();

    clockTimer_->setInterval(1000);
    connect(clockTimer_, &QTimer::timeout, this, &MainWindowStatusBar::refresh);
    clockTimer_->start();

    blinkTimer_->setInterval(600);
    // Transparent text keeps its space in the layout, so the notice vanishes and returns without
    // the panels moving.
    connect(blinkTimer_, &QTimer::timeout, this, [this] {
        blinkOn_ = !blinkOn_;
        panels_[UpdatePanel]->setStyleSheet(blinkOn_ ? QStringLiteral("color: #c00000; font-weight: bold;")
                                                     : QStringLiteral("color: transparent;"));
    });

    // Without a QApplication there is nothing to filter. With one, the bar sees key events sent to
    // every object.
    if (qApp)
        qApp->installEventFilter(this);
}

QLabel* MainWindowStatusBar::panel(Panel which) const
{
    return panels_[which];
}

void MainWindowStatusBar::setCompanyText(const QString& text)
{
    panels_[CompanyPanel]->setText(text);
}

void MainWindowStatusBar::setUpdateNotice(const QString& text)
{
    panels_[UpdatePanel]->setText(text);
    // Room for the notice in bold, so that its blinking never moves the
    // panels or cuts it (the panel's padding of 8 on each side and its line).
    QFont bold = panels_[UpdatePanel]->font();
    bold.setBold(true);
    // For example, bold text 100 px wide gives max(160, 118) = 160, and 200 px gives 218.
    panels_[UpdatePanel]->setMinimumWidth(std::max(160, QFontMetrics(bold).horizontalAdvance(text) + 2 * 8 + 2));
    // Each new notice starts in the visible phase. An empty text clears the style and stops the
    // blinking.
    blinkOn_ = true;
    panels_[UpdatePanel]->setStyleSheet(
        text.isEmpty() ? QString() : QStringLiteral("color: #c00000; font-weight: bold;"));
    if (text.isEmpty())
        blinkTimer_->stop();
    else
        blinkTimer_->start();
}

void MainWindowStatusBar::setClock(std::function<QDateTime()> clock)
{
    // Refreshes at once so the panels show the new clock's time without waiting for the timer.
    clock_ = std::move(clock);
    refresh();
}

void MainWindowStatusBar::refresh()
{
    const QDateTime now = clock_();
    panels_[DatePanel]->setText(statusDateText(now));
    panels_[TimePanel]->setText(statusTimeText(now));
}

void MainWindowStatusBar::setLockKeys(LockKeys keys)
{
    lockKeys_ = keys;
    // An indicator that is off is shown greyed, as a keyboard's lamp.
    panels_[CapsLockPanel]->setEnabled(keys.capsLock);
    panels_[NumLockPanel]->setEnabled(keys.numLock);
}

bool MainWindowStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // Only spontaneous events, which come from the window system, are read; events sent by the
    // program itself are ignored.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && event->spontaneous()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A window system that gives no native state reports 0: keep what
        // is shown rather than switch every lamp off.
        if (key->nativeModifiers() != 0 || key->nativeScanCode() != 0)
            setLockKeys(lockKeysFromNativeModifiers(key->nativeModifiers()));
    }
    // The event is never consumed; it always goes on to its target.
    return QStatusBar::eventFilter(watched, event);
}

} // namespace vardolin
