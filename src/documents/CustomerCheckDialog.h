#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vardolin {

class CustomerCheck;
class LanguageTexts;
class Prompter;

// "Er dette den rigtige adresse?": the customer's data for an order without
// an address of its own, corrected and written into the order by "JA - Gem",
// or left by "Afbryd". A thin window over CustomerCheck.
class CustomerCheckDialog final : public QDialog {
    Q_OBJECT
public:
    CustomerCheckDialog(CustomerCheck& check, Prompter& prompter, const LanguageTexts& texts,
                        QWidget* parent = nullptr);

    // Shows the check modally when the order with this ID needs it; false
    // when it was not shown. The printing goes on either way.
    bool runFor(qint64 orderId);

    // The fields again from the check.
    void refresh();

    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QToolButton* contactButton() const { return contactButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addEdit(const QString& label, QString* value, int maxLength);
    void readContact();

    CustomerCheck& check_;
    Prompter& prompter_;
    QList<QPair<QLineEdit*, QString*>> edits_;
    QLineEdit* postCode_ = nullptr;
    QComboBox* contact_ = nullptr;
    QToolButton* contactButton_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool refreshing_ = false;
};

} // namespace vardolin
