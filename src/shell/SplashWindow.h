#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace vardolin {

// The window shown while the program starts: borderless, on top, centred on
// the screen, a picture filling it, the program's version and a progress bar
// that the start-up advances step by step. Drawing the picture, version
// included, is a noticeable part of a start, so the first start keeps it in
// the user's cache folder ("vardolin/" below $XDG_CACHE_HOME) for the next
// ones; the bar is painted over it. A start that finds the picture kept
// shows the window before any text has been measured, while the fonts are
// still being read.
class SplashWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kProgressMaximum = 24;

    explicit SplashWindow(QWidget* parent = nullptr);

    // Shows the window centred and paints it at once, before any event loop runs.
    void showAndPaint();
    // One step further; the bar stays full once it is full.
    void advance();
    int progress() const { return progress_; }
    // A line under the bar saying what the start waits for, painted at once;
    // an empty text takes it away.
    void showWaiting(const QString& text);
    const QString& waitingText() const { return waiting_; }
    // The version line under the picture's name.
    QString versionText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPicture(QPainter& p);
    static void paintBar(QPainter& p, int progress);
    // The picture at this size: read from the cache folder when an earlier
    // start drew it, else drawn and kept there.
    QPixmap picture(QSize pixels, qreal ratio);

    QPixmap picture_;
    int progress_ = 0;
    QString waiting_;
    QElapsedTimer lastPaint_;
};

} // namespace vardolin
