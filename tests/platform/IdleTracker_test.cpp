/*
 * Drives an IdleTracker with a hand-advanced millisecond clock. Its idle time must count whole
 * seconds since construction or the last recorded input. Key presses and mouse clicks arriving as
 * window-system events must reset it, while events the program sends itself and non-input events
 * must leave it running.
 */
#include "platform/IdleTracker.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

// The clock lambda captures this, so the FakeClock must outlive every tracker built from it.
struct FakeClock {
    qint64 now = 1'000'000;
    IdleTracker::Clock clock()
    {
        return [this] { return now; };
    }
};

// Delivers `event` as the window system does: marked as coming from outside.
void deliverFromWindowSystem(QObject* receiver, QEvent* event)
{
    // Marking the event spontaneous and passing it through notify makes it look like window-system
    // input; sendEvent alone leaves it non-spontaneous, which the third test relies on.
    QSpontaneKeyEvent::setSpontaneous(event);
    QCoreApplication::instance()->notify(receiver, event);
}

TEST(IdleTracker, CountsWholeSecondsSinceTheLastInput)
{
    FakeClock time;
    IdleTracker tracker(time.clock());
    EXPECT_EQ(tracker.idleSeconds(), 0);
    time.now += 999;
    EXPECT_EQ(tracker.idleSeconds(), 0);
    time.now += 1;
    EXPECT_EQ(tracker.idleSeconds(), 1);
    // Elapsed time is now 1,000 + 16,999,999 = 17,000,999 ms, which truncates to 17,000 whole
    // seconds.
    time.now += 17'000'999 - 1000;
    EXPECT_EQ(tracker.idleSeconds(), 17'000);
    tracker.recordInput();
    EXPECT_EQ(tracker.idleSeconds(), 0);
}

TEST(IdleTracker, KeyAndMouseInputFromTheWindowSystemResetTheIdleTime)
{
    FakeClock time;
    IdleTracker tracker(time.clock());
    tracker.watch(QCoreApplication::instance());
    QObject receiver;

    time.now += 60'000;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    deliverFromWindowSystem(&receiver, &key);
    EXPECT_EQ(tracker.idleSeconds(), 0);

    time.now += 30'000;
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    deliverFromWindowSystem(&receiver, &click);
    EXPECT_EQ(tracker.idleSeconds(), 0);

    time.now += 45'000;
    EXPECT_EQ(tracker.idleSeconds(), 45);
}

TEST(IdleTracker, EventsTheProgramSendsItselfAndOtherEventsDoNotCount)
{
    FakeClock time;
    IdleTracker tracker(time.clock());
    tracker.watch(QCoreApplication::instance());
    QObject receiver;
    time.now += 20'000;

    QKeyEvent sentByCode(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&receiver, &sentByCode);
    QEvent paint(QEvent::Paint);
    deliverFromWindowSystem(&receiver, &paint);
    QEvent timer(QEvent::Timer);
    deliverFromWindowSystem(&receiver, &timer);

    EXPECT_EQ(tracker.idleSeconds(), 20);
}

} // namespace
