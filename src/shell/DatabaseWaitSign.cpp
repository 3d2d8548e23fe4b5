#include "shell/DatabaseWaitSign.h"

#include <QApplication>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

namespace vardolin {

class DatabaseWaitSign::Watcher final : public DatabaseWaitObserver {
public:
    Watcher(DatabaseWaitSign& sign, QString text)
        : sign_(sign), text_(std::move(text))
    {
    }
    const QString& text() const { return text_; }

    // A connection working for another thread (a long job's) shows nothing.
    void waitBegins() override
    {
        if (onWindowThread())
            sign_.begin(text_);
    }
    void waitEnds() override
    {
        if (onWindowThread())
            sign_.end();
    }

private:
    static bool onWindowThread() { return qApp && QThread::currentThread() == qApp->thread(); }

    DatabaseWaitSign& sign_;
    QString text_;
};

DatabaseWaitSign::DatabaseWaitSign(QStatusBar* statusBar, QObject* parent)
    : QObject(parent)
    , statusBar_(statusBar)
{
}

DatabaseWaitSign::~DatabaseWaitSign()
{
    waits_ = 0;
    takeDown();
}

void DatabaseWaitSign::watch(Database& db, const QString& text)
{
    for (const auto& watcher : watchers_) {
        if (watcher->text() == text) {
            db.setWaitObserver(watcher.get());
            return;
        }
    }
    watchers_.push_back(std::make_unique<Watcher>(*this, text));
    db.setWaitObserver(watchers_.back().get());
}

void DatabaseWaitSign::begin(const QString& text)
{
    ++waits_;
    if (!cursorSet_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
    // The bar is painted now, since the window paints nothing more until the
    // server has answered; a text already shown is not painted again, so
    // that a run of statements costs one painting.
    if (statusBar_ && statusBar_->currentMessage() != text) {
        statusBar_->showMessage(text);
        statusBar_->repaint();
        shownText_ = text;
    }
}

void DatabaseWaitSign::end()
{
    if (waits_ > 0)
        --waits_;
    if (waits_ > 0 || takeDownQueued_)
        return;
    // The window takes input again when its event loop runs: the sign goes
    // then, not between two statements of one action.
    takeDownQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        takeDownQueued_ = false;
        if (waits_ == 0)
            takeDown();
    });
}

void DatabaseWaitSign::takeDown()
{
    if (cursorSet_) {
        QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
    if (statusBar_ && !shownText_.isEmpty() && statusBar_->currentMessage() == shownText_)
        statusBar_->clearMessage();
    shownText_.clear();
}

} // namespace vardolin
