#pragma once

#include "masterdata/CustomerCard.h"
#include "orders/OrderDatesEditor.h"
#include "orders/OrderEntry.h"
#include "orders/OrderOpen.h"
#include "orders/WorkLines.h"
#include "shell/AppState.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;
class ScreenHost;
struct AppState;

// The order screen's line list.
class OrderLinesView {
public:
    virtual ~OrderLinesView() = default;
    // Rebuilds the line list from this workstation's work lines.
    virtual void fillOrderLinesView() = 0;
    // The same from the work lines just read; a tallied quantity the list
    // writes to a line is written to `lines` too.
    virtual void fillOrderLinesView(QList<WorkLine>& lines) = 0;
};

// The order list as the new-document commands leave it. Nothing until the
// list is there.
class OrderListControl {
public:
    virtual ~OrderListControl() = default;
    // Makes the order list the quote list unless it already is, so that the
    // quote list returns after a new quote is saved.
    virtual void ensureQuoteList() {}
    // Switches off the customer filter of the order list.
    virtual void unfilterOrderList() {}
};

// The modal dialogs of the order screen, shown over the entry they work on.
class OrderDialogs {
public:
    virtual ~OrderDialogs() = default;
    virtual void showCustomerCard() = 0;
    virtual void showDatesDialog() = 0;
    virtual void showDeliveryAddress() = 0;
};

// The kinds of document the new-document commands start.
enum class NewDocumentKind { Order, Quote, CreditNote };

// The order screen's rules: the commands that start a document, the
// customer, the delivery and the dates. Works on the entry (the screen and
// its dialogs), the program state and the database; widgets call it and
// show what it leaves in the entry.
class OrderEditor {
public:
    OrderEditor(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                OrderEntry& entry);
    ~OrderEditor();

    void setLinesView(OrderLinesView* view) { linesView_ = view; }
    void setListControl(OrderListControl* lists);
    void setDialogs(OrderDialogs* dialogs) { dialogs_ = dialogs; }
    // Hides the other screens and shows the order screen; optional.
    void setScreenHost(ScreenHost* host) { host_ = host; }
    // Called whenever a command has filled the entry anew (a document opened,
    // copied or imported), so that the screen shows it.
    void setEntryReloaded(std::function<void()> reloaded) { entryReloaded_ = std::move(reloaded); }
    // Builds the screen that sets the lines view, the dialogs and the
    // reload step, when it is built on first use: run before the editor
    // first needs one of them.
    void setViewMaker(std::function<void()> make) { viewMaker_ = std::move(make); }
    // Today, for the use date (tests fix it).
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

    OrderEntry& entry() { return entry_; }
    AppState& state() { return state_; }
    // Where the editor's dialogs tell the user of a failed action.
    Prompter& prompter() { return prompter_; }
    CustomerCardService& cardService() { return *cardService_; }
    OrderDatesEditor& datesEditor() { return *datesEditor_; }

    // "Ny Ordre", "Nyt Tilbud", "Ny  Kredit Nota": clear the screen and its
    // dialogs, put the fee lines (and for orders and quotes the washing
    // lines) on the new document, and set the mode.
    void startNewDocument(NewDocumentKind kind);
    // Opens the saved order, quote or credit note whose `mainordre` row has
    // this ID for editing: the screen and its dialogs from the document and
    // its customer, its lines as this workstation's work lines in line order,
    // the mode by its status ("retkred" for credit notes, 6 and 8;
    // "rettilbud" for quotes, 2 and 5; "ret" otherwise). False, with a
    // message and the screen as it was, when the document no longer exists
    // or cannot be read.
    bool openSavedDocument(qint64 headId);
    // "Kopi Ordre": a new order copied from the saved document with this ID:
    // its customer, terms and lines (by item number) without its dates, so
    // that the copy reserves nothing until its use date is set. False, with a
    // message and the screen as it was, when the document no longer exists.
    bool copyOrder(qint64 headId);
    // At start: the lines of a document this workstation had on screen when
    // the program last ended without saving it are shown again, with a
    // message. Lines opened from a saved document reopen it for editing,
    // the rest come back as a new order. Nothing happens without such lines.
    void resumeUnsavedWork();

    // The dates dialog's use (and "Ibrug til"), delivery and return dates,
    // each change handled as the user's, with their weekdays and the order's
    // forecast period.
    void setRentalDates(const QDate& use, const QDate& delivery, const QDate& returnDate);
    // The dates dialog, shown modally for the user to check the dates.
    void showDatesDialog();
    // The screen shows what the entry now holds.
    void notifyEntryReloaded();

    // Empties the screen and its dialogs for a document of this kind; the
    // work lines are left to the caller. Copying, opening and importing a
    // document start from here too.
    void clearForNewDocument(NewDocumentKind kind);
    // This workstation's work lines, in the order the screen lists them.
    QList<WorkLine> workLines();
    // Whether departments are in use, and which there are, read again into
    // the head (the order screen does so when it takes up a document).
    void refreshDepartments();
    // The screen's line list again, after the work lines changed.
    void refreshLinesView();
    // The same from the work lines just read (see OrderLinesView).
    void refreshLinesView(QList<WorkLine>& lines);
    // The order's total over the work lines, the order discount and the
    // driving charge: the empty text when a number cannot be read, nothing
    // while a web order is on screen ("Total" then keeps the web order's own).
    std::optional<QString> calcOrderTotal();
    // The same over the work lines just read.
    std::optional<QString> calcOrderTotal(const QList<WorkLine>& lines);
    // "Total" := calcOrderTotal, unless it gave nothing. False when a number
    // could not be read ("Total" is then empty).
    bool updateTotal();
    // The same over the work lines just read.
    bool updateTotal(const QList<WorkLine>& lines);
    // "R/T. " left: the total again. A number that cannot be read shows
    // "Fejl i felt", leaves "Total" as it was and gives false: the caller
    // puts the focus back into the field.
    bool orderDiscountLeft();
    // The forecast day range of a rental period.
    std::pair<int, int> forecastPeriod(const QDate& delivery, const QDate& returnDate);

    // The customer number left (without the blanks typed around it): the
    // order takes the customer's terms; a number that is no customer yet
    // opens the customer card. A number corrected to another customer takes
    // that customer whole; the same customer again keeps the order's contact.
    void customerNumberLeft();
    // The customer number's button: the customer card.
    void customerButtonClicked();
    // "Kørsel" / "Afhenter".
    void deliveryToggleClicked();
    // The driving charge changed, typed or set from code: "Total" again.
    void drivingChargeChanged();
    // The driving charge and "Att." set from outside the screen (the
    // customer-data check before printing): the charge runs its change
    // handling, as typed; the screen shows both once told.
    void setDrivingChargeFromCode(const QString& charge);
    void setContactName(const QString& name);
    // The driving charge left: false, with a message, when it is no amount;
    // the caller keeps the focus in the field.
    bool drivingChargeLeft();
    // "Kuverter" left: false, with a message, when it is no whole number
    // (the caller keeps the focus in the field); else the count without
    // blanks around it.
    bool coversLeft();

    // "Samme" / "Anden": the delivery-address dialog.
    void deliveryAddressButtonClicked();
    void deliveryPostCodeLeft();
    // "Søg": false (with a message) when the number is no customer.
    bool deliveryAddressSearch();
    // "Ok": the dialog closes.
    void deliveryAddressOk();
    // "Slet": asks, then empties the address and logs it. The dialog stays.
    void deliveryAddressDelete();

    // The use date.
    void useDateEntered();
    // Typed into or a day picked.
    void useDateEdited();
    // Enter in the field; true when the field was empty and got today's date.
    // The caller moves the focus to "Anledning " either way.
    bool useDateEnterPressed();
    // The text to give the calendar before it drops down.
    QString useDateCalendarText() const;
    // The use date's text changed, typed or set from code: the pick list goes
    // back to the groups, so that items are chosen again for the new date.
    void useDateTextChanged();
    void useDateLeft();
    // "D".
    void datesButtonClicked(bool useDateHasFocus);
    // A date typed into the dates dialog and left: an empty field is no
    // date. A text that is no date shows "Datofejl", changes nothing and
    // gives false; the caller keeps the focus in the field.
    bool datesDialogDateTyped(OrderDateField field, const QString& text);
    // The dates dialog's "OK": nothing when it closes, else the message shown.
    std::optional<QString> datesDialogOk();

    // The screen caption of a mode ("" when the mode has none).
    QString captionOfMode(OrderEditMode mode) const;

private:
    // The order and its dialogs take the customer's row; `replacesCustomer`:
    // in place of another customer, whose terms, contact and note all go.
    void fillFromCustomer(const CustomerRow& row, bool replacesCustomer);
    void addCustomerInfo(const QString& info);
    void setUseDate(const QString& text);
    std::optional<QDate> completeUseDate();
    // A saved document read for opening or copying, the screen cleared for
    // it; nothing (with `goneText` shown) when it no longer exists, or a
    // failure was shown. The work lines are the document's.
    std::optional<LoadedDocument> takeSavedDocument(qint64 headId, std::optional<SavedLinesUse> use,
                                                    const QString& goneText);
    // openSavedDocument; without `use` the work lines stay as they are.
    bool openDocument(qint64 headId, std::optional<SavedLinesUse> use);
    // The screen set up for a new document of this kind around the work
    // lines as they are.
    void showNewDocument(NewDocumentKind kind, std::optional<int> paymentTerm, const QList<ItemGroup>& groups);

    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    OrderEntry& entry_;
    OrderLinesView* linesView_ = nullptr;
    // The screen's parts, once the screen is built.
    OrderLinesView* linesView();
    OrderDialogs* dialogs();
    OrderListControl defaultLists_;
    OrderListControl* lists_;
    OrderDialogs* dialogs_ = nullptr;
    ScreenHost* host_ = nullptr;
    std::function<QDate()> today_;
    std::function<void()> entryReloaded_;
    std::function<void()> viewMaker_;
    std::unique_ptr<CustomerCardService> cardService_;
    std::unique_ptr<OrderDatesEditor> datesEditor_;
};

} // namespace vardolin
