#pragma once

#include <QDialog>

#include <QList>
#include <QPair>

class QLineEdit;

namespace vardolin {

class OrderEditor;
class Prompter;
struct DeliveryAddress;

// "Leverings Adresse": the order's delivery address, with a search by
// customer number, the town from the post code, "Ok" (which may take the
// post code's driving price) and "Slet". Esc closes it.
class DeliveryAddressDialog final : public QDialog {
    Q_OBJECT
public:
    DeliveryAddressDialog(OrderEditor& editor, Prompter& prompter, QWidget* parent = nullptr);

    // The fields again from the order's delivery address.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An edit of the address's field, taking at most `maxLength` characters.
    QLineEdit* addEdit(const QString& label, QString DeliveryAddress::*field, int maxLength);

    OrderEditor& editor_;
    Prompter& prompter_;
    // Each edit with the address field it shows.
    QList<QPair<QLineEdit*, QString*>> edits_;
    QLineEdit* postCode_ = nullptr;
    bool refreshing_ = false;
};

} // namespace vardolin
