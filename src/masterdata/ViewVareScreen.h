#pragma once

#include "masterdata/ItemGroups.h"
#include "masterdata/ViewVare.h"
#include "shell/ScreenStack.h"

#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vardolin {

// The "ViewVare" screen: the item groups, or a group's items, in one place
// beside the items chosen for the six-week view and "Gem". Only shows and
// reports; SixWeekModule decides.
class ViewVareScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit ViewVareScreen(QWidget* parent = nullptr);

    void showGroups(const QList<ItemGroup>& groups);
    void showChoices(const QList<ViewVareChoice>& choices);
    void showChosen(const QList<ViewVareItem>& items);
    // The group grid shown and focused (the item grid hidden).
    void backToGroups();

    QTableWidget* groupGrid() const { return groups_; }
    QTableWidget* itemGrid() const { return items_; }
    QTableWidget* chosenGrid() const { return chosen_; }
    QPushButton* saveButton() const { return save_; }

Q_SIGNALS:
    // A group row picked (double-click, Right arrow or Enter): its number.
    void groupPicked(const QString& groupNr);
    // An item row picked (double-click or Enter): its row.
    void itemPicked(int row);
    void saveClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickGroup(int row);

    QTableWidget* groups_;
    QTableWidget* items_;
    QTableWidget* chosen_;
    QLabel* noGroups_;
    QLabel* noItems_;
    QLabel* noneChosen_;
    QPushButton* save_;
};

} // namespace vardolin
