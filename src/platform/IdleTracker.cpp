/*
 * Measures idle time as the gap between the clock now and the clock at the last user input, both
 * in milliseconds. The application-wide event filter installed by watch calls recordInput for each
 * spontaneous input event. idleSeconds turns the gap into whole seconds.
 */
#include "platform/IdleTracker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <memory>

namespace vardolin {

namespace {

IdleTracker::Clock steadyClock()
{
    // The shared pointer keeps the timer alive in every copy of the returned std::function.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

} // namespace

IdleTracker::IdleTracker(QObject* parent)
    : IdleTracker(steadyClock(), parent)
{
}

IdleTracker::IdleTracker(Clock clock, QObject* parent)
    : QObject(parent)
    , clock_(std::move(clock))
    , lastInput_(clock_())
{
}

void IdleTracker::watch(QCoreApplication* application)
{
    // A null application is ignored, and the tracker then counts only recordInput calls.
    if (application)
        application->installEventFilter(this);
}

void IdleTracker::recordInput()
{
    lastInput_ = clock_();
}

qint64 IdleTracker::idleSeconds() const
{
    const qint64 elapsed = clock_() - lastInput_;
    // A gap of 2999 ms gives 2; a gap that is zero or negative gives 0 rather than a negative
    // count.
    return elapsed > 0 ? elapsed / 1000 : 0;
}

bool IdleTracker::isUserInput(const QEvent* event)
{
    // Events the program sends or posts itself are not spontaneous, so they never reset the idle
    // time.
    if (!event || !event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

bool IdleTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (isUserInput(event))
        recordInput();
    // The filter only observes: each event still reaches its target.
    return QObject::eventFilter(watched, event);
}

} // namespace vardolin
