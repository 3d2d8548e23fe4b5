#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vardolin {

// The confirmation dialog: a caption, two lines of text, "Ok" and "Afbryd".
// exec() gives 1 for "Ok" and 2 for "Afbryd" or a closed window. Left arrow
// moves the focus to "Ok", Right arrow to "Afbryd". Centred on the screen.
class ConfirmDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int Ok = 1;
    static constexpr int Cancel = 2;

    explicit ConfirmDialog(QWidget* parent = nullptr);

    // Caption, lines and which button has the focus as it opens.
    void prepare(const QString& caption, const QString& firstLine, const QString& secondLine, bool defaultOk);

    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Closing the window or Esc: "Afbryd".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* first_;
    QLabel* second_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool defaultOk_ = false;
};

} // namespace vardolin
