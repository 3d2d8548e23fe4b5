#pragma once

#include "masterdata/EmployeePick.h"
#include "orders/OrderEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;
class ScreenHost;
struct AppState;
struct ColumnValues;
struct HoldingLine;
struct SavedOrderHead;

// The web order's lines that name a number an item gave up in a renumber
// are given the item's number of today.
void followItemRenumbers(Database& db, QList<WebOrderLine>& lines);

// What follows a save: the list the user returns to and the printing of the
// saved document, which is handed its `ID` (AppState::documentNumberOnScreen holds its
// number when these are called). The list and print screens implement it;
// until they do nothing follows.
class OrderSaveFollowUp {
public:
    virtual ~OrderSaveFollowUp() = default;
    // The order-list screen again, reloaded: the quote list when it showed
    // the quotes (AppState::orderListKind), else the order list; with the
    // customer filter (AppState::listFilterText) applied again. Not after a
    // credit note.
    virtual void showOrderList(bool quotes) { (void)quotes; }
    virtual void printOrder(qint64 orderId) { (void)orderId; }
    virtual void printQuote(qint64 orderId) { (void)orderId; }
    virtual void printCreditNote(qint64 orderId) { (void)orderId; }
};

// How a press of "Gem" ended.
enum class OrderSaveOutcome {
    Saved,
    // A check failed or the employee pick was closed: the message (if any)
    // has been shown; nothing was written.
    Stopped,
    // A statement failed: everything was rolled back and the user told.
    Failed,
    // The mode names no document being entered: nothing to save.
    NothingToSave,
    // The web order was taken by another workstation: nothing of it is kept.
    WebOrderTakenElsewhere,
    // The work lines stored for this workstation are not the ones the screen
    // shows (another program window on the same workstation changed them):
    // nothing was written, and the user was told to look at them again.
    WorkLinesChanged,
    // The saved document was saved by someone else after it was opened here:
    // nothing was written, the user was told who, and every further save is
    // refused until the document is opened again.
    ChangedElsewhere,
    // The document is an invoice or a numbered credit note, and the save
    // would change what sets its amount: nothing was written, and the user
    // was told that a credit note is the way.
    AmountLocked,
    // Another program has taken this program's workstation id over, and the
    // work lines under it are no longer this program's: nothing was written,
    // and the user was told.
    WorkstationIdLost,
};

// The save of the order screen ("Gem"): checks the head, asks who takes the
// order, and writes in one transaction the customer, the order number and
// the customer's counter, the head, the lines (moved from this
// workstation's work lines, or for an imported web order, AppState::webOrderOnScreen,
// the web lines OrderEntry::webLines of the shop's order
// OrderHead::webOrderNumber), the driving line, the
// group headings, the stock of sold items and the forecast. Afterwards the
// editing ends: the order screen is hidden and the follow-up shows the list
// and prints the document.
class OrderSave {
public:
    using EmployeePicker = std::function<std::optional<EmployeePick>()>;

    OrderSave(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
              OrderEntry& entry, EmployeePicker pickEmployee);

    // The web shop's database, asked for when a web order is saved; it may
    // give null while the shop cannot be reached.
    void setWebShop(std::function<Database*()> webShop) { webShop_ = std::move(webShop); }
    void setFollowUp(OrderSaveFollowUp* followUp) { followUp_ = followUp ? followUp : &defaultFollowUp_; }
    void setEmployeePicker(EmployeePicker pickEmployee) { pickEmployee_ = std::move(pickEmployee); }
    void setScreenHost(ScreenHost* host) { host_ = host; }
    // The time written as the order's and lines' date (tests fix it).
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    OrderSaveOutcome save();
    // The `ID` of the document the last save() saved; 0 when it saved nothing.
    qint64 savedOrderId() const { return savedOrderId_; }

private:
    enum class Branch { None, New, Credit, Edit };
    struct Prepared;

    Branch branch() const;
    bool checkHead();
    void offerDrivingChargeAsPostagePrice();
    bool webOrderStillFree();
    // The document a save wrote: its head's `ID` and its number.
    struct Written {
        qint64 id = 0;
        qint64 number = 0;
    };
    // The save's writes, inside the transaction the caller holds.
    Written write(Branch branch, const Prepared& prepared);
    qint64 writeCustomer(Branch branch, const Prepared& prepared);
    ColumnValues headColumns(Branch branch, const Prepared& prepared, const QString& orderNumber,
                             const QString& status, qint64 counter) const;
    // `issuedElsewhere` gets the message when the only change since the
    // document was opened is that another workstation issued it: the save
    // is refused after the check of the issued amount, whose refusal comes
    // first.
    SavedOrderHead guardEdit(const QString& orderNumber, std::optional<QString>& issuedElsewhere);
    QList<HoldingLine> writeLines(Branch branch, const Prepared& prepared, const QString& orderNumber);
    QList<HoldingLine> writeWebLines(const Prepared& prepared, const QString& orderNumber,
                                     const QVariantList& lineDates);
    QList<HoldingLine> moveWorkLines(Branch branch, const Prepared& prepared, const QString& orderNumber,
                                     const QVariantList& lineDates);
    void insertDrivingLine(const Prepared& prepared, const QString& orderNumber);
    // Inside the save's transaction: this program still holds its
    // workstation id, and keeps it until the commit.
    void guardWorkstationId();
    bool markWebOrderTaken(qint64 orderNumber);
    // Ends the editing; after a save (`savedId` above 0) the follow-up shows
    // the list and prints the saved document.
    void finish(qint64 savedId);

    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    OrderEntry& entry_;
    EmployeePicker pickEmployee_;
    std::function<Database*()> webShop_;
    OrderSaveFollowUp defaultFollowUp_;
    OrderSaveFollowUp* followUp_ = &defaultFollowUp_;
    ScreenHost* host_ = nullptr;
    std::function<QDateTime()> now_;
    qint64 savedOrderId_ = 0;
};

} // namespace vardolin
