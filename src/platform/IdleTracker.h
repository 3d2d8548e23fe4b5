#pragma once

#include <QObject>

#include <functional>

class QCoreApplication;
class QEvent;

namespace vardolin {

// How long the user has left the program alone: the time since the last
// keyboard, mouse, wheel, touch or pen input the program received. Installed
// as an event filter on the application, it sees every input event of every
// window of the program.
class IdleTracker final : public QObject {
public:
    // Monotonic milliseconds.
    using Clock = std::function<qint64()>;

    explicit IdleTracker(QObject* parent = nullptr);
    // For tests: time comes from `clock`.
    explicit IdleTracker(Clock clock, QObject* parent = nullptr);

    // Starts watching the application's input events.
    void watch(QCoreApplication* application);

    // Counts as input now.
    void recordInput();

    // Whole seconds since the last input (or since the tracker was made),
    // the remainder dropped.
    qint64 idleSeconds() const;

    // Input from the user: key, mouse, wheel, touch and pen events that
    // came from the window system (events sent by the program itself do not count).
    static bool isUserInput(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Clock clock_;
    qint64 lastInput_ = 0;
};

} // namespace vardolin
