#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;

namespace vardolin {

class Prompter;

// The bar above the driving list and the return list: the dates "Fra : " and
// "Til : " (dd-mm-åååå), "Find" and the list's print button.
class DateRangeBar final : public QWidget {
    Q_OBJECT
public:
    DateRangeBar(const QString& printCaption, QWidget* parent = nullptr);

    void setRange(const QDate& from, const QDate& to);
    // Both dates as typed; nothing, after a Danish message and with the
    // focus on the field, when one can't be read.
    std::optional<std::pair<QDate, QDate>> readRange(Prompter& prompter);

    QLineEdit* fromField() const { return from_; }
    QLineEdit* toField() const { return to_; }
    QPushButton* findButton() const { return find_; }
    QPushButton* printButton() const { return print_; }

Q_SIGNALS:
    void findClicked();
    void printClicked();

private:
    QLineEdit* from_;
    QLineEdit* to_;
    QPushButton* find_;
    QPushButton* print_;
};

} // namespace vardolin
