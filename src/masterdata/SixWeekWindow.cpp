/*
 * Shows the six-week forecast in a floating window and lets the user change the chosen items on
 * the ViewVare screen of the main stack. SixWeekModule loads the forecast base and the rows and
 * hands captions and rows to SixWeekWindow::showRows, which fills the grid and sizes its columns.
 * "Vælg varer" hides the window if it is open, fills the chooser with the groups and the saved
 * choice, and shows it. Picking a group loads its items into choices_, and picking an item adds it
 * to chosen_. Saving writes chosen_, reloads it and refreshes the window if it was open or
 * waiting.
 */
#include "masterdata/SixWeekWindow.h"

#include "masterdata/Forecast.h"
#include "masterdata/ItemGroups.h"
#include "shell/LabelledField.h"
#include "masterdata/ViewVareScreen.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Screens.h"

#include <utility>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

const QString sixWeekCaption = QStringLiteral("Uge Forcast");

} // namespace

SixWeekWindow::SixWeekWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , grid_(new QTableWidget(0, 2 + sixWeekCount, this))
    , choose_(new QPushButton(QStringLiteral("Vælg varer"), this))
    , close_(new QPushButton(QStringLiteral("Luk"), this))
{
    setWindowTitle(sixWeekCaption);
    resize(760, 480);
    makeReadOnlyGrid(grid_, sixWeekCaption);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_->setColumnWidth(0, 90);
    for (QPushButton* button : {choose_, close_})
        button->setAccessibleName(button->text());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(choose_);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
}

void SixWeekWindow::showRows(const QStringList& captions, const QList<SixWeekRow>& rows)
{
    grid_->setHorizontalHeaderLabels(captions);
    // clearContents deletes the old items but keeps the header labels set just before; the row
    // count then follows the new rows, so an empty list leaves only the headings.
    grid_->clearContents();
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        grid_->setItem(r, 0, new QTableWidgetItem(rows[r].number));
        grid_->setItem(r, 1, new QTableWidgetItem(rows[r].name));
        for (int w = 0; w < sixWeekCount; ++w) {
            // A week with no day inside the forecast has no value and shows an empty cell.
            auto* cell = new QTableWidgetItem(sixWeekCellText(rows[r].out[w]));
            cell->setTextAlignment(Qt::AlignCenter);
            grid_->setItem(r, 2 + w, cell);
        }
    }
    fitColumns(captions);
}

void SixWeekWindow::fitColumns(const QStringList& captions)
{
    // The week columns as wide as their heading or a count, with or without
    // rows; the name column takes the rest, never less than its heading.
    const QFontMetrics heading = grid_->horizontalHeader()->fontMetrics();
    // Example: a header margin of 4 pixels gives 2 × 4 + 8 = 16 pixels of padding on every
    // measured column.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    const auto headingWidth = [&](int column) {
        // A column without a caption gets only the padding.
        return column < captions.size() ? heading.horizontalAdvance(captions.at(column)) + margin : margin;
    };
    int fixed = 0;
    grid_->setColumnWidth(0, std::max(90, headingWidth(0)));
    fixed += grid_->columnWidth(0);
    // Each week column is at least as wide as a six-character count such as "-00000" plus padding,
    // so its width does not depend on the rows shown.
    const int count = grid_->fontMetrics().horizontalAdvance(QStringLiteral("-00000")) + margin;
    for (int w = 0; w < sixWeekCount; ++w) {
        grid_->setColumnWidth(2 + w, std::max(headingWidth(2 + w), count));
        fixed += grid_->columnWidth(2 + w);
    }
    const int frame = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
    // The name column keeps its stretch mode, so only a minimum is set: the fixed columns, the
    // larger of 120 pixels and the name heading, and the frame with the vertical scroll bar.
    grid_->setMinimumWidth(fixed + std::max(headingWidth(1), 120) + frame);
}

SixWeekModule::SixWeekModule(Database& db, Prompter& prompter, ScreenHost& host, CommandRegistry& commands,
                             QWidget* windowParent)
    : db_(db)
    , prompter_(prompter)
    , host_(host)
    , window_(new SixWeekWindow(windowParent))
    , screen_(new ViewVareScreen)
    , today_([] { return QDate::currentDate(); })
{
    host.setScreenWidget(Screen::ItemView, screen_);
    commands.set(Command::SixWeekView, [this] { showSixWeekView(); });
    connect(window_->chooseButton(), &QPushButton::clicked, this, &SixWeekModule::openItemChoice);
    connect(screen_, &ViewVareScreen::groupPicked, this, &SixWeekModule::pickGroup);
    connect(screen_, &ViewVareScreen::itemPicked, this, &SixWeekModule::pickItem);
    connect(screen_, &ViewVareScreen::saveClicked, this, &SixWeekModule::save);
}

SixWeekModule::~SixWeekModule()
{
    // window_ is a QPointer, so if its parent has already destroyed the window this deletes a null
    // pointer, which does nothing.
    delete window_;
}

void SixWeekModule::showSixWeekView()
{
    const QDate today = today_();
    QList<SixWeekRow> rows;
    // If the load fails or no forecast base exists, rows stay empty and the window still opens
    // with this week's captions.
    runAction(prompter_, [&] {
        const std::optional<QDateTime> base = loadForecastBase(db_);
        if (base)
            rows = sixWeekRows(db_, sixWeekRanges(*base, today));
    });
    window_->showRows(sixWeekCaptions(today), rows);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void SixWeekModule::openItemChoice()
{
    QList<ItemGroup> groups;
    QList<ViewVareItem> chosen;
    runAction(prompter_, [&] {
        groups = loadItemGroups(db_);
        chosen = loadViewVare(db_);
    });
    // A failed load makes chosen_ the empty list.
    chosen_ = std::move(chosen);
    // The floating window would stand over the chooser and take the clicks
    // meant for its "Gem": it steps aside until the choice is saved.
    if (window_->isVisible()) {
        windowWaitsForChoice_ = true;
        window_->hide();
    }
    host_.hideAllPanels();
    screen_->showGroups(groups);
    screen_->showChosen(chosen_);
    host_.showScreen(Screen::ItemView);
    screen_->backToGroups();
}

void SixWeekModule::pickGroup(const QString& groupNr)
{
    QList<ViewVareChoice> choices;
    // A failed load keeps the earlier choices_ and the screen as they were, so the row numbers
    // passed to pickItem still match what is shown.
    if (!runAction(prompter_, [&] { choices = viewVareChoices(db_, groupNr); }))
        return;
    choices_ = std::move(choices);
    screen_->showChoices(choices_);
}

void SixWeekModule::pickItem(int row)
{
    // Rows outside choices_ and rows whose id is not positive add nothing.
    if (row < 0 || row >= choices_.size() || choices_[row].id <= 0)
        return;
    insertViewVareItem(chosen_, {choices_[row].number, choices_[row].name});
    screen_->showChosen(chosen_);
}

void SixWeekModule::save()
{
    // Nothing is reloaded or shown again when the save fails.
    if (!runAction(prompter_, [&] { saveViewVare(db_, chosen_); }))
        return;
    // The list as it is kept now; the open six-week window follows it.
    runAction(prompter_, [&] { chosen_ = loadViewVare(db_); });
    screen_->showChosen(chosen_);
    // std::exchange clears the waiting flag as it reads it, so a window hidden by the chooser
    // comes back once; the flag is read only when the window is not visible.
    if (window_->isVisible() || std::exchange(windowWaitsForChoice_, false))
        showSixWeekView();
}

} // namespace vardolin
