/*
 * Shows the return list for a date range in a read-only grid keyed by order id, and links that
 * screen to the database, prompter and shared AppState through ReturnListModule. The module's open
 * sets the bar to the range derived from today, shows the screen and runs find. find reads the
 * bar's range, loads rows inside runAction and hands them to showRows. A double-click, or "r" or
 * "R" on the grid, emits returnRequested with the row's key. recordReturnOf asks the question,
 * records the return if the answer is yes, and reloads the list either way. Other keys and header
 * clicks write confirmDefaultOk and lastColumnIndex into AppState.
 */
#include "orders/ReturnListScreen.h"

#include "shell/LabelledField.h"
#include "orders/DrivingListRange.h"
#include "orders/DrivingListScreen.h"
#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// This order must match the header labels set in the constructor and the text order built in
// showRows, and ColumnCount sizes the grid, so all three change together.
enum ReturnColumn {
    Customer,
    Name,
    UseFrom,
    ReturnDate,
    Status,
    InvoiceNumber,
    InvoiceDate,
    Department,
    Returned,
    ColumnCount
};

const QString returnCaption = QStringLiteral("Varene er retur");
const QString returnQuestion = QStringLiteral("Er varene kommet retur?");

} // namespace

ReturnListScreen::ReturnListScreen(QWidget* parent)
    : ScreenPanel(QStringLiteral("Retur Liste"), parent)
    , bar_(new DateRangeBar(QStringLiteral("Print ReturListe"), body()))
    , grid_(new QTableWidget(0, ColumnCount, body()))
{
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar_);
    layout->addWidget(grid_, 1);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Kunde Nr."), QStringLiteral("Kunde Navn"),
                                      QStringLiteral("Brugs Dato"), QStringLiteral("Returdato"),
                                      QStringLiteral("Status"), QStringLiteral("Faktura Nr"),
                                      QStringLiteral("Fak. Dato"), QStringLiteral("Afdeling"),
                                      QStringLiteral("Retur")});
    makeReadOnlyGrid(grid_, QStringLiteral("Retur Liste"));
    grid_->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    // The filter lets eventFilter see "r" and "R" on the grid before the table acts on the key.
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { Q_EMIT returnRequested(keyOfGridRow(grid_, row)); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &ReturnListScreen::columnClicked);
}

void ReturnListScreen::showRows(const QList<ReturnListRow>& rows)
{
    QList<QStringList> texts;
    QList<qint64> keys;
    for (const ReturnListRow& row : rows) {
        texts.append({row.customer, row.name, formatDate(row.useFrom), formatDate(row.returnDate), row.status,
                      row.invoiceNumber, formatDate(row.invoiceDate), row.department, QString()});
        keys.append(row.id);
    }
    fillKeyedGrid(grid_, texts, keys, {InvoiceNumber});
    // "Retur": a read-only check box, never ticked on the list.
    for (int r = 0; r < grid_->rowCount(); ++r) {
        // rows[r] is indexed by grid row, so this loop relies on the grid holding one row per
        // entry of rows, in the same order, with an item in the Returned column (the empty text
        // added above).
        QTableWidgetItem* box = grid_->item(r, Returned);
        // With ItemIsUserCheckable cleared the user cannot toggle the box, but setCheckState still
        // draws it.
        box->setFlags(box->flags() & ~Qt::ItemIsUserCheckable);
        box->setCheckState(rows[r].returned ? Qt::Checked : Qt::Unchecked);
    }
}

bool ReturnListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Returning true consumes the key so the table does not act on it too; currentRow() is -1
        // when no row is current.
        if (text == QLatin1String("r") || text == QLatin1String("R")) {
            Q_EMIT returnRequested(keyOfGridRow(grid_, grid_->currentRow()));
            return true;
        }
        // Keys with no text, such as the arrows or Shift alone, emit nothing, so moving through
        // the list leaves confirmDefaultOk as it is.
        if (!text.isEmpty())
            Q_EMIT otherKeyPressed();
    }
    return ScreenPanel::eventFilter(watched, event);
}

ReturnListModule::ReturnListModule(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                   ScreenHost& host, CommandRegistry& commands)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , host_(host)
    , screen_(new ReturnListScreen)
    , today_([] { return QDate::currentDate(); })
{
    host.setScreenWidget(Screen::ReturnList, screen_);
    commands.set(Command::ReturnList, [this] { open(); });
    // Print stays disabled until setPrintHandler gives a non-empty handler; the click lambda still
    // checks print_ before calling it.
    screen_->rangeBar()->printButton()->setEnabled(false);
    connect(screen_->rangeBar(), &DateRangeBar::findClicked, this, &ReturnListModule::find);
    connect(screen_->rangeBar(), &DateRangeBar::printClicked, this, [this] {
        if (print_)
            print_();
    });
    connect(screen_, &ReturnListScreen::returnRequested, this, &ReturnListModule::recordReturnOf);
    // confirmDefaultOk is cleared by any other typed key, while recordReturnOf sets it only for
    // the span of its question.
    connect(screen_, &ReturnListScreen::otherKeyPressed, this, [this] { state_.confirmDefaultOk = false; });
    connect(screen_, &ReturnListScreen::columnClicked, this, [this](int column) { state_.lastColumnIndex = column; });
}

void ReturnListModule::setPrintHandler(std::function<void()> print)
{
    print_ = std::move(print);
    screen_->rangeBar()->printButton()->setEnabled(bool(print_));
}

void ReturnListModule::open()
{
    host_.hideAllPanels();
    const auto [from, to] = returnListOpeningRange(today_());
    screen_->rangeBar()->setRange(from, to);
    host_.showScreen(Screen::ReturnList);
    find();
    screen_->grid()->setFocus(Qt::OtherFocusReason);
}

void ReturnListModule::find()
{
    // On a range the bar cannot read, nothing is loaded and the previous rows stay on screen.
    const auto range = screen_->rangeBar()->readRange(prompter_);
    if (!range)
        return;
    QList<ReturnListRow> rows;
    // rows is filled only inside runAction; when runAction returns false, rows_ and the grid keep
    // the previous list.
    if (!runAction(prompter_, [&] { rows = returnList(db_, texts_, range->first, range->second); }))
        return;
    // rows_ is what rows() returns, so it always matches the last list shown.
    rows_ = std::move(rows);
    screen_->showRows(rows_);
}

void ReturnListModule::recordReturnOf(qint64 id)
{
    if (id <= 0)
        return;
    state_.confirmDefaultOk = true;
    // runAction's result is ignored here, so the list is reloaded even when recording the return
    // fails.
    if (prompter_.confirm(returnCaption, returnQuestion, QString(), true))
        runAction(prompter_, [&] { recordReturn(db_, id); });
    // Whatever the answer: the list as the database has it now.
    find();
    // Cleared after find, so the flag is true throughout the question and the reload.
    state_.confirmDefaultOk = false;
}

} // namespace vardolin
