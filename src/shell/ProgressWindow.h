#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vardolin {

// How far a long job in the window's own thread has come (a batch print, the
// forecast rebuild): a text and a bar over the window it blocks. It shows
// itself only from setProgress, once the job has run for the minimum
// duration, never by a timer of its own; and while a question, a message or
// any other modal dialog is open it stands aside (hidden), so that the
// dialog is never covered and takes the mouse. The next setProgress brings
// it back.
class ProgressWindow final : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(const QString& caption, const QString& text, QWidget* parent);
    ~ProgressWindow() override;

    // Jobs shorter than this show no window (500 ms unless set).
    void setMinimumDuration(int milliseconds) { minimumDuration_ = milliseconds; }
    // `done` of `total` steps; repaints at once.
    void setProgress(int done, int total);
    // What the job is doing now (shown from the next setProgress on).
    void setText(const QString& text);
    // Gives the window the button "Afbryd". The job asks cancelled() as it
    // goes and stops once the user has pressed it.
    void setCancellable();
    bool cancelled() const { return cancelled_; }

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* cancel_ = nullptr;
    bool cancelled_ = false;
    QElapsedTimer started_;
    int minimumDuration_ = 500;
    bool steppedAside_ = false;
};

} // namespace vardolin
