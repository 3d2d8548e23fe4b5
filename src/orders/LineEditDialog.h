#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vardolin {

class LanguageTexts;
class LineEditSession;
class Prompter;
struct LineEditForm;

// "Ret vare": one work line's text, quantity, price, discount, the units
// free for the order, the texts of its order-text and follow-text lines and
// whether it follows the cover count. "OK" saves and closes whatever the save
// said; Enter saves and closes only once the line was saved; Esc and
// "Afbryd(ESC)" close without saving. The dialog sees Enter and Esc before
// its fields.
class LineEditDialog final : public QDialog {
    Q_OBJECT
public:
    LineEditDialog(const LanguageTexts& texts, Prompter& prompter, QWidget* parent = nullptr);

    // Shows the session's line under this caption; the session must outlive
    // the showing.
    void start(LineEditSession& session, const QString& caption);

    QLineEdit* quantityField() const { return quantity_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void showForm(const LineEditForm& form);
    void readForm(LineEditForm& form) const;
    // Saves by the OK button or by Enter.
    void save(bool okButton);

    Prompter& prompter_;
    LineEditSession* session_ = nullptr;
    bool filling_ = false;

    QLabel* itemNumber_;
    QLineEdit* text_;
    QLineEdit* quantity_;
    QLineEdit* price_;
    QLineEdit* discount_;
    QLineEdit* forecast_;
    QLineEdit* orderText_;
    QLineEdit* followText_;
    QCheckBox* covers_;
    QPushButton* cancel_;
    QPushButton* ok_;
};

} // namespace vardolin
