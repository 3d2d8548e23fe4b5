/*
 * Builds the ViewVare screen. On the left, the group grid and the item grid share one place, and
 * only one is visible at a time. On the right are the chosen grid and "Gem". Picking a group emits
 * groupPicked, and showChoices then swaps the item grid in. Left, Escape or showGroups swaps back
 * to the groups. Each grid has a label inside its viewport that is shown only while the grid is
 * empty. The screen changes no data itself: picks and the "Gem" click leave only as signals.
 */
#include "masterdata/ViewVareScreen.h"

#include "masterdata/ItemGroupGrid.h"
#include "shell/LabelledField.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

QLabel* emptyText(const QString& text, QTableWidget* table)
{
    // As a child of the table's viewport, the label sits inside the grid's top left and is hidden
    // along with the grid. It is in no layout, so adjustSize gives it the size of its text.
    auto* label = new QLabel(text, table->viewport());
    label->move(8, 8);
    label->adjustSize();
    return label;
}

} // namespace

ViewVareScreen::ViewVareScreen(QWidget* parent)
    : ScreenPanel(QStringLiteral("ViewVare"), parent)
    , groups_(itemGroupGrid(body()))
    , items_(readOnlyNameGrid(body(),
                              {QStringLiteral("Vare Nr"), QStringLiteral("Vare Navn"), QStringLiteral("Antal"),
                               QStringLiteral("Pris")},
                              QStringLiteral("Varer")))
    , chosen_(readOnlyNameGrid(body(), {QStringLiteral("Vare Nr"), QStringLiteral("Vare Navn")},
                               QStringLiteral("Valgte varer")))
    , noGroups_(emptyText(QStringLiteral("<Ingen grupper>"), groups_))
    , noItems_(emptyText(QStringLiteral("<Ingen vare>"), items_))
    , noneChosen_(emptyText(QStringLiteral("<Ingen vare valgt>"), chosen_))
    , save_(new QPushButton(QStringLiteral("Gem"), body()))
{
    save_->setAccessibleName(save_->text());
    auto* pick = new QVBoxLayout;
    pick->addWidget(groups_, 1);
    pick->addWidget(items_, 1);
    // The screen starts on the groups; the item grid appears only through showChoices.
    items_->hide();
    auto* right = new QVBoxLayout;
    right->addWidget(chosen_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(body());
    layout->addLayout(pick, 1);
    layout->addLayout(right, 1);

    // Only these two grids get the key filter; the chosen grid keeps its default keys.
    for (QTableWidget* table : {groups_, items_})
        table->installEventFilter(this);
    connect(groups_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pickGroup(row); });
    connect(items_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Q_EMIT itemPicked(row); });
    connect(save_, &QPushButton::clicked, this, &ViewVareScreen::saveClicked);
}

void ViewVareScreen::showGroups(const QList<ItemGroup>& groups)
{
    fillItemGroupGrid(groups_, groups);
    noGroups_->setVisible(groups.isEmpty());
    backToGroups();
}

void ViewVareScreen::showChoices(const QList<ViewVareChoice>& choices)
{
    items_->clearContents();
    items_->setRowCount(int(choices.size()));
    for (int r = 0; r < choices.size(); ++r) {
        auto* nr = new QTableWidgetItem(choices[r].number);
        // itemPicked carries only the row, so the item id is stored in UserRole of the number
        // cell, where itemGrid() lets a receiver read it back.
        nr->setData(Qt::UserRole, choices[r].id);
        items_->setItem(r, 0, nr);
        items_->setItem(r, 1, new QTableWidgetItem(choices[r].name));
        // Columns 2 and 3 (stock and price) are right-aligned; their texts arrive already
        // formatted.
        for (int c : {2, 3}) {
            auto* cell = new QTableWidgetItem(c == 2 ? choices[r].stock : choices[r].price);
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items_->setItem(r, c, cell);
        }
    }
    noItems_->setVisible(choices.isEmpty());
    groups_->hide();
    items_->show();
    // Selecting the first row lets Enter pick an item at once; an empty list has no row to select.
    if (!choices.isEmpty())
        items_->setCurrentCell(0, 0);
    items_->setFocus(Qt::OtherFocusReason);
}

void ViewVareScreen::showChosen(const QList<ViewVareItem>& items)
{
    chosen_->clearContents();
    chosen_->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        chosen_->setItem(r, 0, new QTableWidgetItem(items[r].number));
        chosen_->setItem(r, 1, new QTableWidgetItem(items[r].name));
    }
    noneChosen_->setVisible(items.isEmpty());
}

void ViewVareScreen::backToGroups()
{
    items_->hide();
    groups_->show();
    groups_->setFocus(Qt::OtherFocusReason);
}

void ViewVareScreen::pickGroup(int row)
{
    // A current row of -1, a row without a number cell, or a row whose UserRole id is not positive
    // is ignored. A row that carries no group id therefore emits nothing.
    const QTableWidgetItem* nr = row >= 0 ? groups_->item(row, 0) : nullptr;
    if (!nr || nr->data(Qt::UserRole).toLongLong() <= 0)
        return;
    Q_EMIT groupPicked(nr->text());
}

bool ViewVareScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return ScreenPanel::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Right arrow opens a group like Enter does, and Left goes back from the items, so the arrows
    // move between the two levels. Returning true keeps the table from also handling the key.
    if (watched == groups_ && (key == Qt::Key_Right || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        pickGroup(groups_->currentRow());
        return true;
    }
    if (watched == items_) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // With no current row, currentRow is -1 and the signal carries -1.
            Q_EMIT itemPicked(items_->currentRow());
            return true;
        }
        if (key == Qt::Key_Left || key == Qt::Key_Escape) {
            backToGroups();
            return true;
        }
    }
    return ScreenPanel::eventFilter(watched, event);
}

} // namespace vardolin
