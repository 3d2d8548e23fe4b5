#include "shell/SplashWindow.h"

#include <QEvent>
#include <QImage>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The rows of the window an image differs from another in, as a range.
std::pair<int, int> differingRows(const QImage& a, const QImage& b)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

TEST(SplashWindowTest, WhatTheStartWaitsForIsALineUnderTheBarPaintedAtOnce)
{
    SplashWindow splash;
    splash.showAndPaint();
    splash.advance();
    const QImage before = splash.grab().toImage();
    PaintCounter counter;
    splash.installEventFilter(&counter);

    // No event loop runs while the start waits: the line is painted there and then.
    const QString text = QStringLiteral("Venter på KONTOR-PC (proces 4711) …");
    splash.showWaiting(text);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(splash.waitingText(), text);
    EXPECT_TRUE(splash.accessibleDescription().endsWith(text)) << splash.accessibleDescription().toStdString();
    const QImage waiting = splash.grab().toImage();
    ASSERT_EQ(waiting.size(), before.size());
    const auto [first, last] = differingRows(before, waiting);
    // Only under the bar, and something is written there.
    EXPECT_GE(first, 293);
    EXPECT_LT(last, splash.height());
    EXPECT_GE(last, first);

    // The same text again paints nothing; the wait over, the line goes.
    counter.paints = 0;
    splash.showWaiting(text);
    EXPECT_EQ(counter.paints, 0);
    splash.showWaiting(QString());
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(splash.accessibleDescription(), splash.versionText());
    EXPECT_EQ(differingRows(before, splash.grab().toImage()), std::make_pair(-1, -1));
}

} // namespace
