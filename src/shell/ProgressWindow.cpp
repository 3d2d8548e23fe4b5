/*
 * Shows a text and a bar for a job that runs on the window's own thread, driven only by the job's
 * calls to setProgress. The window stays hidden until the job has run for the minimum duration. It
 * hides whenever another modal window opens, and the next setProgress brings it back. The
 * application-wide event filter, installed here and removed in the destructor, is what notices
 * those windows. Close and Escape are refused, so the optional cancel button's flag, polled by the
 * job, is the only way to stop.
 */
#include "shell/ProgressWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vardolin {

ProgressWindow::ProgressWindow(const QString& caption, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , text_(new QLabel(text, this))
    , bar_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(caption);
    setWindowModality(Qt::WindowModal);
    bar_->setAccessibleName(text);
    bar_->setMinimumWidth(300);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    qApp->installEventFilter(this);
}

ProgressWindow::~ProgressWindow()
{
    qApp->removeEventFilter(this);
}

void ProgressWindow::setProgress(int done, int total)
{
    // The clock starts at the first report, not at construction.
    if (!started_.isValid())
        started_.start();
    // A total of 0 or less becomes a maximum of 1 and done is clamped into that range, so
    // setProgress(5, 0) shows a full bar.
    bar_->setMaximum(std::max(total, 1));
    bar_->setValue(std::clamp(done, 0, std::max(total, 1)));
    if (!isVisible()) {
        // Not over a dialog that is still open, nor before the job has run
        // for a while.
        const QWidget* modal = QApplication::activeModalWidget();
        const bool dialogOpen = modal && modal != this;
        // After standing aside, the window returns at once rather than waiting out the minimum
        // duration again.
        if (!dialogOpen && (steppedAside_ || started_.elapsed() >= minimumDuration_)) {
            steppedAside_ = false;
            show();
        }
    }
    if (isVisible())
        QCoreApplication::processEvents();
}

void ProgressWindow::setText(const QString& text)
{
    text_->setText(text);
}

void ProgressWindow::setCancellable()
{
    if (cancel_)
        return;
    cancel_ = new QPushButton(QStringLiteral("Afbryd"), this);
    layout()->addWidget(cancel_);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancelled_ = true;
        cancel_->setEnabled(false);
    });
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched != this && isVisible()) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && widget->isModal()) {
            // A question or message comes first: it is never covered.
            steppedAside_ = true;
            hide();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    // The job is stopped by its own button, where it has one.
    event->ignore();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace vardolin
