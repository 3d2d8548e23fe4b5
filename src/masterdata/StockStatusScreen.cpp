/*
 * Shows one group's free counts on a typed date. StockStatusScreen emits listWanted when a group
 * row is clicked or when the date text is edited and left. StockStatusModule::list answers by
 * checking the group, the date and the forecast range, and then fills the item list. open resets
 * the date to today, reloads the groups with none selected and empties the list, so nothing is
 * listed until a group is clicked.
 */
#include "masterdata/StockStatusScreen.h"

#include "masterdata/Forecast.h"
#include "masterdata/ItemGroupGrid.h"
#include "shell/LabelledField.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

const QString stockCaption = QStringLiteral("Lager Status");

} // namespace

StockStatusScreen::StockStatusScreen(QWidget* parent)
    : ScreenPanel(stockCaption, parent)
    , date_(new QLineEdit(body()))
    , groups_(itemGroupGrid(body()))
    , items_(readOnlyNameGrid(body(), {QStringLiteral("Nr."), QStringLiteral("Navn"), QStringLiteral("Antal")},
                              QStringLiteral("Varer")))
{
    limitLength(date_, 10);
    date_->setPlaceholderText(QStringLiteral("dd-mm-åååå"));
    date_->setMaximumWidth(110);
    auto* bar = new QHBoxLayout;
    bar->addWidget(labelFor(QStringLiteral("Fra : "), date_));
    bar->addWidget(date_);
    bar->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(groups_, 2);
    lists->addWidget(items_, 3);
    auto* layout = new QVBoxLayout(body());
    layout->addLayout(bar);
    layout->addLayout(lists, 1);
    connect(groups_, &QTableWidget::cellClicked, this, &StockStatusScreen::listWanted);
    // editingFinished also fires on Return or when the field is left without a change; the
    // modified flag limits refills to real edits, and it is reset so the next unchanged exit does
    // not refill.
    connect(date_, &QLineEdit::editingFinished, this, [this] {
        if (date_->isModified()) {
            date_->setModified(false);
            Q_EMIT listWanted();
        }
    });
}

void StockStatusScreen::showGroups(const QList<ItemGroup>& groups)
{
    fillItemGroupGrid(groups_, groups);
    // No group stays selected after a reload, so list() does nothing until the user picks one.
    groups_->setCurrentCell(-1, -1);
    groups_->clearSelection();
}

void StockStatusScreen::showItems(const QList<StockStatusItem>& items)
{
    items_->clearContents();
    items_->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        auto* nr = new QTableWidgetItem(items[r].number);
        // The item's id is kept in the user data of the number cell.
        nr->setData(Qt::UserRole, items[r].id);
        items_->setItem(r, 0, nr);
        items_->setItem(r, 1, new QTableWidgetItem(items[r].name));
        auto* free = new QTableWidgetItem(items[r].free);
        free->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        items_->setItem(r, 2, free);
    }
    // When there are rows, the first becomes current and the list takes focus; an empty list
    // leaves focus where it was.
    if (!items.isEmpty()) {
        items_->setCurrentCell(0, 0);
        items_->setFocus(Qt::OtherFocusReason);
    }
}

std::optional<QString> StockStatusScreen::selectedGroup() const
{
    const QList<QTableWidgetItem*> selected = groups_->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // Only the first selected cell counts, and the group number is read from column 0 of its row
    // whichever cell was clicked.
    const QTableWidgetItem* nr = groups_->item(selected.first()->row(), 0);
    if (!nr)
        return std::nullopt;
    return nr->text();
}

StockStatusModule::StockStatusModule(Database& db, Prompter& prompter, ScreenHost& host, CommandRegistry& commands)
    : db_(db)
    , prompter_(prompter)
    , host_(host)
    , screen_(new StockStatusScreen)
    , today_([] { return QDate::currentDate(); })
{
    host.setScreenWidget(Screen::StockStatus, screen_);
    commands.set(Command::StockStatus, [this] { open(); });
    connect(screen_, &StockStatusScreen::listWanted, this, &StockStatusModule::list);
}

void StockStatusModule::open()
{
    // setText clears the line edit's modified flag, so putting in today's date does not itself ask
    // for a list.
    screen_->dateField()->setText(formatDate(today_()));
    QList<ItemGroup> groups;
    // If the load fails, the screen is shown with no groups.
    runAction(prompter_, [&] { groups = loadItemGroups(db_); });
    host_.hideAllPanels();
    screen_->showGroups(groups);
    screen_->showItems({});
    host_.showScreen(Screen::StockStatus);
}

void StockStatusModule::list()
{
    const std::optional<QString> group = screen_->selectedGroup();
    if (!group)
        return;
    const QString text = screen_->dateField()->text().trimmed();
    // A refused date leaves no figures of another day on screen.
    if (text.isEmpty()) {
        screen_->showItems({});
        prompter_.information(stockCaption, QStringLiteral("Mangler dato"));
        screen_->dateField()->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<QDate> date = parseDate(text);
    if (!date) {
        screen_->showItems({});
        prompter_.warning(stockCaption, QStringLiteral("\"%1\" er ikke en dato. Skriv datoen som dd-mm-åååå.").arg(text));
        screen_->dateField()->setFocus(Qt::OtherFocusReason);
        return;
    }
    runAction(prompter_, [&] {
        const std::optional<QDateTime> base = loadForecastBase(db_);
        // Without a forecast base there is no day, and the message says no forecast exists yet
        // instead of naming a span of dates.
        const std::optional<int> day = base ? stockStatusDay(*base, *date) : std::nullopt;
        if (!day) {
            screen_->showItems({});
            prompter_.information(stockCaption, base ? stockStatusOutsideText(*base)
                                                : QStringLiteral("Der er endnu ikke oprettet en forcast."));
            return;
        }
        // The list is replaced only once stockStatus has returned; if it throws, showItems is not
        // reached.
        screen_->showItems(stockStatus(db_, *group, *day));
    });
}

} // namespace vardolin
