#pragma once

#include "orders/PickList.h"

#include <QObject>

#include <memory>

class QLabel;
class QTableWidget;
class QWidget;

namespace vardolin {

class AddItemDialog;
class AddItemService;
class Database;
class LanguageTexts;
class OrderEditor;
class Prompter;

// The order screen's pick list: the group grid and the item grid that
// share one place, driven by mouse and keyboard, and the add-item dialog a
// picked row opens. Works on the editor's order and tells the screen when
// the work lines changed.
class PickListPanel final : public QObject {
    Q_OBJECT
public:
    PickListPanel(Database& db, Prompter& prompter, const LanguageTexts& texts, OrderEditor& editor,
                  QTableWidget* groupGrid, QTableWidget* itemGrid, QWidget* dialogParent);
    ~PickListPanel() override;

    PickList& pickList() { return *pickList_; }
    AddItemService& addItemService() { return *addItemService_; }
    AddItemDialog* addItemDialog() const { return dialog_; }

    // The group on row `row` of the group grid picked.
    void pickGroupAt(int row, PickPath path);
    // Row `row` of the item grid picked; `typed` is a quick entry's character.
    void pickRowAt(int row, RowGesture gesture, QChar typed = QChar());
    // The item grid hidden, the group grid shown and focused.
    void backToGroups();

Q_SIGNALS:
    // Lines were added: the screen shows the lines and the total again.
    void linesChanged();
    // A group cannot be listed before the order has a use date: the focus
    // goes to the use date.
    void useDateWanted();
    // The price list was blank or "0" and became "1": the screen shows it.
    void priceListChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillItemGrid();
    void showItemGrid();
    void ensurePriceList();
    bool groupGridKey(int key);
    bool itemGridKey(int key, const QString& text);

    Database& db_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    OrderEditor& editor_;
    QTableWidget* groupGrid_;
    QTableWidget* itemGrid_;
    QLabel* noItems_ = nullptr;
    std::unique_ptr<PickList> pickList_;
    std::unique_ptr<AddItemService> addItemService_;
    AddItemDialog* dialog_ = nullptr;
};

} // namespace vardolin
