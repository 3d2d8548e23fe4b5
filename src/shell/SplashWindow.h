#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPainter;
class QProgressBar;

namespace vardolin {

// The window shown while the program starts: borderless, on top, centred on
// the screen, a picture filling it, the program's version and a progress bar
// that the start-up advances step by step. Drawing the picture is a
// noticeable part of a start, so the first start keeps it in the user's
// cache folder ("vardolin/" below $XDG_CACHE_HOME) for the next ones.
class SplashWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kProgressMaximum = 24;

    explicit SplashWindow(QWidget* parent = nullptr);

    // Shows the window centred and paints it at once, before any event loop runs.
    void showAndPaint();
    // One step further; the bar stays full once it is full.
    void advance();
    int progress() const;

    QLabel* versionLabel() const { return versionLabel_; }
    QProgressBar* progressBar() const { return progressBar_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPicture(QPainter& p);
    // The picture at this size: read from the cache folder when an earlier
    // start drew it, else drawn and kept there.
    QPixmap picture(QSize pixels, qreal ratio);

    QLabel* versionLabel_;
    QProgressBar* progressBar_;
    QPixmap picture_;
    QElapsedTimer lastPaint_;
};

} // namespace vardolin
