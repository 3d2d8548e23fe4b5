/*
 * Wires the order-list screen, the list commands and the earlier-orders windows to the order
 * editor. The constructor registers a screen maker and the command handlers and hooks this object
 * into the editor as its list control and save follow-up; the destructor unhooks both. Each show
 * command hides the panels, fills the list of one kind through OrderLists and raises the list
 * screen; fill records in filled_ which kind's whole fill is on screen, so a save can re-place one
 * row instead of reading the whole list again. Earlier orders go from showEarlierOrders to a
 * preview kept in preview_, then to takeOverPreview, which hands it to the earlier-orders service,
 * refreshes the editor and closes both windows.
 */
#include "orders/OrderListModule.h"

#include "orders/EarlierOrdersDialog.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderListScreen.h"
#include "orders/OrderScreen.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Screens.h"

#include <QTableView>

namespace vardolin {

namespace {

} // namespace

OrderListModule::OrderListModule(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                 ScreenHost& host, CommandRegistry& commands, OrderEditorModule& orders)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , host_(host)
    , commands_(commands)
    , orders_(orders)
    , lists_(db, prompter, texts)
    , earlier_(db, state, prompter, texts)
{
    // The screen is not built here: the host calls this maker when it needs the screen, and
    // screen() builds it only once.
    host.setScreenMaker(Screen::OrderList, [this] { screen(); });
    commands.set(Command::OrderList, [this] { showOrderList(); });
    commands.set(Command::QuoteList, [this] { showQuoteList(); });
    commands.set(Command::CreditNoteList, [this] { showCreditNoteList(); });
    commands.set(Command::DatedInvoiceList, [this] { showInvoiceList(false); });
    commands.set(Command::FullInvoiceList, [this] { showInvoiceList(true); });
    // The editor keeps pointers to this object, so the destructor must clear both before the
    // object goes.
    orders.editor().setListControl(this);
    orders.setSaveFollowUp(this);
    // A double-click opens the row's document in the order screen; "Kopi
    // Ordre" starts a new order from the selected one.
    open_ = [this](qint64 id) { orders_.editor().openSavedDocument(id); };
    // selectedDocumentId gives 0 when no row is current, so the copy then does nothing.
    commands.set(Command::CopyOrder, [this] {
        if (const qint64 id = selectedDocumentId())
            orders_.editor().copyOrder(id);
    });

    orders.setEarlierOrdersHandler([this] { showEarlierOrders(); });
}

OrderListModule::~OrderListModule()
{
    orders_.editor().setListControl(nullptr);
    orders_.setSaveFollowUp(nullptr);
}

OrderListScreen* OrderListModule::screen()
{
    // Built on the first call and handed to the host; every later call returns the same widget
    // with its connections.
    if (screen_)
        return screen_;
    screen_ = new OrderListScreen;
    connect(screen_, &OrderListScreen::deletePressed, this, [this] { deleteSelected(); });
    connect(screen_, &OrderListScreen::escapePressed, this, &OrderListModule::clearFilter);
    connect(screen_, &OrderListScreen::openRequested, this, [this](qint64 id) {
        if (open_)
            open_(id);
    });
    // The model never changes the box itself, so the whole order list is read again to show the
    // state the list code stored.
    connect(screen_, &OrderListScreen::invoiceReadyClicked, this, [this](qint64 id) {
        runAction(prompter_, [&] { lists_.invoiceReadyChanged(id); });
        showOrderList();
    });
    connect(screen_, &OrderListScreen::columnClicked, this,
            [this](int column) { state_.lastColumnIndex = column; });
    host_.setScreenWidget(Screen::OrderList, screen_);
    return screen_;
}

// ---------------------------------------------------------------------------
// The lists

void OrderListModule::fill(OrderListKind kind)
{
    // rows starts empty and is shown whether or not the read inside runAction assigned it.
    QList<OrderListRow> rows;
    runAction(prompter_, [&] {
        switch (kind) {
        case OrderListKind::Orders: rows = lists_.orderList(); break;
        case OrderListKind::Quotes: rows = lists_.quoteList(); break;
        case OrderListKind::CreditNotes: rows = lists_.creditNoteList(); break;
        case OrderListKind::Invoices: rows = lists_.datedInvoiceList(); break;
        case OrderListKind::FullInvoices: rows = lists_.fullInvoiceList(); break;
        }
    });
    showRows(kind, std::move(rows));
    // Set after showRows, which clears it; only a fill marks the list as the kind's whole content,
    // rows from showDocuments do not.
    filled_ = kind;
}

void OrderListModule::showDocuments(OrderListKind kind, QList<OrderListRow> rows)
{
    showRows(kind, std::move(rows));
}

void OrderListModule::showRows(OrderListKind kind, QList<OrderListRow> rows)
{
    // Rows handed in from elsewhere are not a whole fill of the kind, so the mark is dropped here
    // and fill sets it again afterwards.
    filled_.reset();
    state_.orderListKind = kind;
    // The stored customer filter goes with each fill, so a refilled list stays filtered as it was.
    screen()->showRows(kind, orderListCaption(texts_, kind), std::move(rows), state_.listFilterColumn,
                      state_.listFilterText);
}

void OrderListModule::showOrderList()
{
    host_.hideAllPanels();
    fill(OrderListKind::Orders);
    host_.showScreen(Screen::OrderList);
    if (state_.startUpDone)
        screen()->view()->setFocus(Qt::OtherFocusReason);
}

void OrderListModule::showQuoteList()
{
    // Showing quotes ends any order entry mode.
    state_.orderEditMode = OrderEditMode::None;
    host_.hideAllPanels();
    fill(OrderListKind::Quotes);
    host_.showScreen(Screen::OrderList);
}

void OrderListModule::showCreditNoteList()
{
    host_.hideAllPanels();
    fill(OrderListKind::CreditNotes);
    host_.showScreen(Screen::OrderList);
}

void OrderListModule::showInvoiceList(bool full)
{
    host_.hideAllPanels();
    fill(full ? OrderListKind::FullInvoices : OrderListKind::Invoices);
    host_.showScreen(Screen::OrderList);
}

void OrderListModule::rebuildList(qint64 gone)
{
    // A rebuild reads the whole list whatever was deleted.
    Q_UNUSED(gone);
    // The order list goes through showOrderList so panels are hidden and the screen raised; other
    // kinds are refilled in place.
    if (state_.orderListKind == OrderListKind::Orders)
        showOrderList();
    else
        fill(state_.orderListKind);
}

void OrderListModule::reloadList()
{
    // Ticks and the current ID are read before the rebuild, because a fill brings rows without
    // ticks and moves the current row to the first one; setTicked then ticks only IDs still in the
    // list.
    QList<qint64> ticked;
    for (const OrderListRow& row : screen()->model()->allRows()) {
        if (row.ticked)
            ticked << row.id;
    }
    // screen_ is set by the screen() call above.
    const qint64 current = screen_->currentId();
    rebuildList();
    screen_->model()->setTicked(ticked);
    screen_->selectDocument(current);
}

QList<qint64> OrderListModule::tickedDocumentIds() const
{
    // No list has been shown: none is ticked.
    return screen_ ? screen_->model()->tickedIds() : QList<qint64>();
}

qint64 OrderListModule::selectedDocumentId() const
{
    return screen_ ? screen_->currentId() : 0;
}

void OrderListModule::deleteSelected()
{
    const qint64 id = selectedDocumentId();
    if (id <= 0)
        return;
    ArchiveOutcome outcome = ArchiveOutcome::Cancelled;
    runAction(prompter_, [&] {
        // The kind on screen is passed so deletion follows the rules of that list.
        outcome = deleteListedDocument(db_, state_, prompter_, texts_, state_.orderListKind, id);
    });
    // Whether deleted, cancelled or gone: the list as the database has it.
    rebuildList(outcome == ArchiveOutcome::Cancelled ? 0 : id);
}

void OrderListModule::clearFilter()
{
    // The state is cleared too, so the next fill also comes unfiltered.
    state_.listFilterColumn.clear();
    state_.listFilterText.clear();
    if (screen_)
        screen_->showUnfiltered();
}

void OrderListModule::ensureQuoteList()
{
    // Only fills when another kind is current; the screen is not raised.
    if (state_.orderListKind != OrderListKind::Quotes)
        fill(OrderListKind::Quotes);
}

void OrderListModule::unfilterOrderList()
{
    if (screen_)
        screen_->showUnfiltered();
}

void OrderListModule::showOrderList(bool quotes)
{
    // The list the save left is on screen already: only the saved
    // document's row is read again and put in its place, where a fill
    // would read every row of the list.
    const OrderListKind kind = quotes ? OrderListKind::Quotes : OrderListKind::Orders;
    bool placed = false;
    // filled_ says the model holds this kind's whole fill, and orderListKind says that list is the
    // one on screen; both must hold for a single row to be placed.
    if (filled_ == kind && state_.orderListKind == kind) {
        runAction(prompter_, [&] {
            // The row is read by the document number on the order screen; when none is found
            // placed stays false and the whole list is filled.
            const std::optional<OrderListRow> row = lists_.listedRow(kind, state_.documentNumberOnScreen.trimmed());
            if (!row)
                return;
            // After every row the list puts before it, its own old row left out.
            const QList<OrderListRow>& rows = screen_->model()->allRows();
            // The saved document's current row, or -1 when it is not in the list yet.
            qsizetype old = -1;
            for (qsizetype i = 0; i < rows.size() && old < 0; ++i) {
                if (rows.at(i).id == row->id)
                    old = i;
            }
            // Views the list as if the old row were gone: with old = 2, at(0) and at(1) are rows 0
            // and 1, at(2) is row 3.
            const auto at = [&](qsizetype k) -> const OrderListRow& {
                return rows.at(old >= 0 && k >= old ? k + 1 : k);
            };
            // Binary search for the first position whose row the saved one lists before, counted
            // in the list without the old row, which matches placeRow removing it first. If
            // listsBefore is true only for at(2) and at(3) of four, low ends at 2.
            qsizetype low = 0;
            qsizetype high = rows.size() - (old >= 0 ? 1 : 0);
            while (low < high) {
                const qsizetype middle = low + (high - low) / 2;
                if (lists_.listsBefore(kind, *row, at(middle)))
                    high = middle;
                else
                    low = middle + 1;
            }
            // placeRow refuses when the filter differs or the user sorted by a heading; the list
            // is then filled whole.
            placed = screen_->placeRow(*row, int(low), state_.listFilterColumn, state_.listFilterText);
        });
    }
    if (!placed)
        fill(kind);
    host_.showScreen(Screen::OrderList);
}

void OrderListModule::printOrder(qint64 orderId)
{
    // Without a print follow-up the print requests are dropped.
    if (print_)
        print_->printOrder(orderId);
}

void OrderListModule::printQuote(qint64 orderId)
{
    if (print_)
        print_->printQuote(orderId);
}

void OrderListModule::printCreditNote(qint64 orderId)
{
    if (print_)
        print_->printCreditNote(orderId);
}

// ---------------------------------------------------------------------------
// Earlier orders

// The earlier-orders windows belong to the order screen.
EarlierOrdersDialog* OrderListModule::earlierOrdersDialog()
{
    // Parented to the order screen and connected once, on first use.
    if (!earlierDialog_) {
        earlierDialog_ = new EarlierOrdersDialog(orders_.screen());
        connect(earlierDialog_, &EarlierOrdersDialog::previewRequested, this, &OrderListModule::previewEarlierOrder);
    }
    return earlierDialog_;
}

OrderPreviewDialog* OrderListModule::previewDialog()
{
    if (!previewDialog_) {
        previewDialog_ = new OrderPreviewDialog(texts_, orders_.screen());
        connect(previewDialog_, &OrderPreviewDialog::takeOverClicked, this, &OrderListModule::takeOverPreview);
    }
    return previewDialog_;
}

void OrderListModule::showEarlierOrders()
{
    std::optional<EarlierOrders> list;
    // The earlier documents are those of the customer on the order being entered.
    runAction(prompter_, [&] { list = earlier_.listFor(orders_.entry().head.customer.number); });
    if (list)
        earlierOrdersDialog()->showList(*list);
}

void OrderListModule::previewEarlierOrder(qint64 id)
{
    std::optional<OrderPreview> preview;
    // A failed read or no preview leaves the window and any earlier preview as they were.
    if (!runAction(prompter_, [&] { preview = earlier_.preview(id); }) || !preview)
        return;
    // Kept so "Flyt" takes over exactly the preview shown.
    preview_ = std::move(preview);
    previewDialog()->showPreview(*preview_);
}

void OrderListModule::takeOverPreview()
{
    if (!preview_)
        return;
    if (!runAction(prompter_, [&] { earlier_.takeOver(*preview_); }))
        return;
    // Cleared only after a successful take-over; on failure the preview stays for another try.
    preview_.reset();
    OrderEditor& editor = orders_.editor();
    // The editor's lines and total are refreshed before the order screen redraws.
    runAction(prompter_, [&] {
        editor.refreshLinesView();
        editor.updateTotal();
    });
    orders_.screen()->refresh();
    if (previewDialog_)
        previewDialog_->close();
    if (earlierDialog_)
        earlierDialog_->close();
}

} // namespace vardolin
