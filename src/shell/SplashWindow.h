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
// that the start-up advances step by step.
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

    QLabel* versionLabel_;
    QProgressBar* progressBar_;
    QPixmap picture_;
    QElapsedTimer lastPaint_;
};

} // namespace vardolin
