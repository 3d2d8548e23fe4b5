#pragma once

#include "masterdata/ItemGroups.h"
#include "masterdata/StockStatus.h"
#include "shell/ScreenStack.h"

#include <QDate>
#include <QList>
#include <QObject>

#include <functional>

class QLineEdit;
class QTableWidget;

namespace vardolin {

class CommandRegistry;
class Database;
class Prompter;

// The stock status screen ("Lager Status"): the date "Fra : ", the item
// groups, and the free counts of the chosen group's items on that day.
class StockStatusScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit StockStatusScreen(QWidget* parent = nullptr);

    void showGroups(const QList<ItemGroup>& groups);
    void showItems(const QList<StockStatusItem>& items);

    QLineEdit* dateField() const { return date_; }
    QTableWidget* groupList() const { return groups_; }
    QTableWidget* itemList() const { return items_; }
    // The group number of the selected group row; nothing when none.
    std::optional<QString> selectedGroup() const;

Q_SIGNALS:
    // A group clicked, or the date changed.
    void listWanted();

private:
    QLineEdit* date_;
    QTableWidget* groups_;
    QTableWidget* items_;
};

// The stock status as the main window uses it: the screen in the stack and
// the ribbon's "Lager Status". Made once by the program's start.
class StockStatusModule final : public QObject {
    Q_OBJECT
public:
    StockStatusModule(Database& db, Prompter& prompter, ScreenHost& host, CommandRegistry& commands);

    // "Lager Status": today's date and the groups.
    void open();
    // The chosen group's items on the chosen day.
    void list();

    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    // Owned by the screen stack.
    StockStatusScreen* screen() const { return screen_; }

private:
    Database& db_;
    Prompter& prompter_;
    ScreenHost& host_;
    StockStatusScreen* screen_;
    std::function<QDate()> today_;
};

} // namespace vardolin
