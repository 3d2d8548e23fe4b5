#pragma once

#include "orders/EarlierOrders.h"
#include "orders/OrderArchive.h"
#include "orders/OrderEditor.h"
#include "orders/OrderList.h"
#include "orders/OrderSave.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>


namespace vardolin {

class CommandRegistry;
class Database;
class EarlierOrdersDialog;
class LanguageTexts;
class OrderEditorModule;
class OrderListScreen;
class OrderPreviewDialog;
class Prompter;
class ScreenHost;
struct AppState;

// The order and quote lists as the main window uses them: the list screen
// in the screen stack, the ribbon's "Liste" of "Ordre Menu" and of "Tilbud
// Menu", the grid's Delete, Esc and "fak" box, and the order screen's "se
// gamle ordre" with its list and preview. The list on screen is the one
// AppState::orderListKind names; every command on it acts on the ID of the
// selected row. It is also what follows a save of the order screen: the list
// returns. Made once by the program's start (app/main.cpp).
class OrderListModule final : public QObject, public OrderListControl, public OrderSaveFollowUp {
    Q_OBJECT
public:
    OrderListModule(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                    ScreenHost& host, CommandRegistry& commands, OrderEditorModule& orders);
    ~OrderListModule() override;

    // "Liste" of "Ordre Menu": the order list on screen.
    void showOrderList();
    // "Liste" of "Tilbud Menu": the quote list on screen; no order is being
    // entered any more.
    void showQuoteList();
    // "KreditNota Liste": the credit-note list on screen.
    void showCreditNoteList();
    // "Dato Faktura Liste" and "Fuld Faktura Liste": the invoice list on screen.
    void showInvoiceList(bool full);
    // The list of the kind on screen filled again from the database;
    // `gone`: a document just deleted.
    void rebuildList(qint64 gone = 0);
    // The list on screen filled again after a print, its ticks and its
    // current row kept.
    void reloadList();
    // The IDs of the ticked documents in the order the list shows them.
    QList<qint64> tickedDocumentIds() const;
    // Shows rows another list filled (credit notes, invoices, a print's
    // documents) as the list of that kind, on the list screen.
    void showDocuments(OrderListKind kind, QList<OrderListRow> rows);

    // The ID of the document on the list's current row; 0 when none.
    qint64 selectedDocumentId() const;
    // What a double-click on a row does with the row's document: by default
    // it opens it in the order screen.
    void setOpenHandler(std::function<void(qint64 id)> open) { open_ = std::move(open); }

    // Delete on the list: the current row's document, after the question.
    void deleteSelected();
    // Esc on the list: the customer filter is forgotten.
    void clearFilter();

    // "se gamle ordre": the customer's earlier documents.
    void showEarlierOrders();
    // The earlier document with this ID in the preview.
    void previewEarlierOrder(qint64 id);
    // "Flyt": the previewed lines become the order's lines.
    void takeOverPreview();

    // OrderListControl
    void ensureQuoteList() override;
    void unfilterOrderList() override;

    // OrderSaveFollowUp: after a save the list returns (the screens are
    // hidden already); the prints go to the print follow-up, when there is one.
    void showOrderList(bool quotes) override;
    void printOrder(qint64 orderId) override;
    void printQuote(qint64 orderId) override;
    void printCreditNote(qint64 orderId) override;
    void setPrintFollowUp(OrderSaveFollowUp* print) { print_ = print; }

    OrderLists& lists() { return lists_; }
    EarlierOrdersService& earlierOrders() { return earlier_; }
    // Owned by the screen stack; built when first needed (shown, filled or
    // asked for here).
    OrderListScreen* screen();
    // The earlier-orders windows, built when first needed.
    EarlierOrdersDialog* earlierOrdersDialog();
    OrderPreviewDialog* previewDialog();

private:
    void fill(OrderListKind kind);
    void showRows(OrderListKind kind, QList<OrderListRow> rows);

    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    ScreenHost& host_;
    CommandRegistry& commands_;
    OrderEditorModule& orders_;
    OrderLists lists_;
    EarlierOrdersService earlier_;
    OrderListScreen* screen_ = nullptr;
    EarlierOrdersDialog* earlierDialog_ = nullptr;
    OrderPreviewDialog* previewDialog_ = nullptr;
    std::optional<OrderPreview> preview_;
    std::function<void(qint64)> open_;
    OrderSaveFollowUp* print_ = nullptr;
    // The kind of list whose whole fill is on screen, if one is.
    std::optional<OrderListKind> filled_;
};

} // namespace vardolin
