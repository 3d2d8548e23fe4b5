#pragma once

#include "orders/OrderEditor.h"
#include "shell/ScreenStack.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QCalendarWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;

namespace vardolin {

class CustomerCardDialog;
class Database;
class LineListPanel;
class PickListPanel;
class DeliveryAddressDialog;
class LanguageTexts;
class OrderDatesDialog;
class PackingSlipNoteDialog;
class Prompter;

// The order screen ("Opret ny ordre"): the head of the order (customer,
// terms, delivery, use date, occasion), the pick list's group grid and the
// order's lines. A thin window over OrderEditor; it owns the order's dialogs
// and lists the work lines plainly until the line list is completed.
class OrderScreen final : public ScreenPanel, public OrderDialogs, public OrderLinesView {
    Q_OBJECT
public:
    OrderScreen(Database& db, Prompter& prompter, const LanguageTexts& texts, OrderEditor& editor,
                QWidget* parent = nullptr);
    ~OrderScreen() override;

    // "Ny Ordre", "Nyt Tilbud", "Ny  Kredit Nota".
    void startNewDocument(NewDocumentKind kind);
    // The controls again from the order on screen.
    void refresh();
    // Fills the department box from the departments in use; hides it when
    // departments are not in use.
    void loadDepartments();
    // Shows or hides the department box with its label ("Brug Afdelinger"
    // switched on the settings screen).
    void setDepartmentsShown(bool shown);
    // The customer card's "Søg på internettet": the phone look-up, shown
    // modally over the card, which then shows what the look-up left in it.
    void setPhoneLookup(std::function<void()> lookUp);
    // "se gamle ordre", beside the customer number it looks up; the button
    // shows once it is set.
    void setEarlierOrdersHandler(std::function<void()> show);
    QToolButton* earlierOrdersButton() const { return earlierOrdersButton_; }
    // "Vare Info": the item of the pick list or of the line list, whichever
    // was left last; the button shows once it is set.
    void setItemInfoHandler(std::function<void()> show);
    QPushButton* itemInfoButton() const { return itemInfoButton_; }
    // The save ("Gem"); the button shows once it is set.
    void setSaveHandler(std::function<void()> save);
    void enableSave();

    // OrderDialogs
    void showCustomerCard() override;
    void showDatesDialog() override;
    void showDeliveryAddress() override;
    // OrderLinesView: the line list.
    void fillOrderLinesView() override;
    void fillOrderLinesView(QList<WorkLine>& lines) override;

    // Built when first wanted.
    CustomerCardDialog* customerCard();
    DeliveryAddressDialog* deliveryAddressDialog() const { return deliveryDialog_; }
    OrderDatesDialog* datesDialog();
    PackingSlipNoteDialog* packingSlipNoteDialog() const { return noteDialog_; }
    PickListPanel* pickList() const { return pickList_; }
    LineListPanel* lineListPanel() const { return lineListPanel_; }
    QTableWidget* itemGrid() const { return itemGrid_; }
    QTableWidget* groupGrid() const { return groupGrid_; }
    QTreeWidget* lineList() const { return lineList_; }
    QLineEdit* customerNumberField() const { return customerNumber_; }
    QLineEdit* useDateField() const { return useDate_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHead(QWidget* head);
    // "Total" computed again and shown.
    void showTotal();
    void readBack();
    void fillGroups();
    void openCalendar();

    Database& db_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    OrderEditor& editor_;
    std::function<void()> save_;
    bool refreshing_ = false;

    QLineEdit* customerNumber_ = nullptr;
    QToolButton* customerButton_ = nullptr;
    QToolButton* earlierOrdersButton_ = nullptr;
    std::function<void()> showEarlierOrders_;
    QPushButton* itemInfoButton_ = nullptr;
    std::function<void()> showItemInfo_;
    QLineEdit* otherAddress_ = nullptr;
    QComboBox* payment_ = nullptr;
    QComboBox* priceList_ = nullptr;
    QLabel* departmentLabel_ = nullptr;
    QComboBox* department_ = nullptr;
    QLineEdit* useDate_ = nullptr;
    QToolButton* calendarButton_ = nullptr;
    QMenu* calendarMenu_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    QToolButton* datesButton_ = nullptr;
    QLineEdit* covers_ = nullptr;
    QLineEdit* discount_ = nullptr;
    QLineEdit* occasion_ = nullptr;
    QLineEdit* contact_ = nullptr;
    QLineEdit* drivingCharge_ = nullptr;
    QLineEdit* total_ = nullptr;
    QLineEdit* copiedOrderNumber_ = nullptr;
    QLineEdit* webOrderNumber_ = nullptr;
    QLineEdit* customerRow_ = nullptr;
    QPushButton* deliveryToggle_ = nullptr;
    QPushButton* addressToggle_ = nullptr;
    QPushButton* packingNoteButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QLabel* history_ = nullptr;
    QPlainTextEdit* customerInfo_ = nullptr;
    QTextEdit* orderText_ = nullptr;
    QTableWidget* groupGrid_ = nullptr;
    QLabel* noGroups_ = nullptr;
    QTableWidget* itemGrid_ = nullptr;
    QTreeWidget* lineList_ = nullptr;

    CustomerCardDialog* cardDialog_ = nullptr;
    DeliveryAddressDialog* deliveryDialog_ = nullptr;
    OrderDatesDialog* datesDialog_ = nullptr;
    std::function<void()> phoneLookup_;
    PackingSlipNoteDialog* noteDialog_ = nullptr;
    PickListPanel* pickList_ = nullptr;
    LineListPanel* lineListPanel_ = nullptr;
};

} // namespace vardolin
