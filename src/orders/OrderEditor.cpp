/*
 * Handles the order screen's work: starting a new order, quote or credit note, resuming unsaved
 * work lines, taking a customer, the delivery address, the driving charge, and the use date with
 * the dates dialog. The editor shares OrderEntry and AppState with the views and dialogs, which
 * viewMaker_ creates the first time they are asked for. Date changes go through OrderDatesEditor,
 * which writes the forecast days into AppState through forecastPeriod. The total is recomputed
 * from this workstation's work lines after each change, except while a web order is on screen.
 */
#include "orders/OrderEditor.h"

#include "masterdata/CustomerEditor.h"
#include "masterdata/Customers.h"
#include "masterdata/ItemGroups.h"
#include "masterdata/PostCodeLookup.h"
#include "orders/OrderForecast.h"
#include "orders/UseDate.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "ordermodel/OrderColumns.h"
#include "ordermodel/OrderTotal.h"
#include "ordermodel/QuantityEntry.h"
#include "shell/Prompter.h"
#include "shell/Screens.h"
#include "shell/Texts.h"

#include <QDateTime>
#include <QSqlQuery>

namespace vardolin {

namespace {

// Caption of the messages shown from the order screen.
const QString orderCaption = QStringLiteral("Ordre");
// Caption of the delivery address messages.
const QString deliveryAddressCaption = QStringLiteral("Leverings Adresse");

// The washing items that follow the dish-wash item of the settings.
const QStringList washingItems{QStringLiteral("90-200"), QStringLiteral("90-300"),
                               QStringLiteral("90-400"), QStringLiteral("90-500")};

// What a new document takes from the first setup row.
struct StartSettings {
    // Empty when bt names none of the payment terms.
    std::optional<int> paymentTerm; // bt
    bool washing = false;           // autovask = 1
    QString dishWashItem;           // opvask
};

// Without a setup row the defaults stand: no payment term, no washing lines, no dish-wash item.
StartSettings readStartSettings(Database& db)
{
    StartSettings settings;
    QSqlQuery query = db.exec(QStringLiteral("SELECT bt, autovask, opvask FROM setup LIMIT 1"));
    if (!query.next())
        return settings;
    settings.paymentTerm = paymentTermIndex(query.value(0).toString());
    // A null autovask counts as off; only the value 1 turns washing on.
    settings.washing = !query.value(1).isNull() && query.value(1).toInt() == 1;
    settings.dishWashItem = query.value(2).toString();
    return settings;
}

// The item columns a fee or washing line copies; all empty for an item
// that does not exist.
struct StartItem {
    // The fields follow the order of startItemColumns.
    QString number, name, price, group, reference, vat, noDiscount;
};

// Reads by position, so the query must select startItemColumns in that column order.
StartItem readStartItem(const QSqlQuery& q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString(), q.value(5).toString(), q.value(6).toString()};
}

const QString startItemColumns = QStringLiteral("vnr, vnavn, price1, gruppe, refnr1, moms, norabat");

// Writes one fee-type work line for this workstation into gemvare. rt, chang and kuvert are "0",
// and the status follows the tally. Fee items come in with quantity "1", washing items with "0".
void insertStartLine(Database& db, const QString& workstationId, int lineNo, const StartItem& item,
                     const QString& quantity)
{
    ColumnValues line;
    line.text("pcnr", workstationId);
    line.set("linienr", lineNo);
    line.text("vnr", item.number);
    line.text("vnavn", item.name);
    line.text("price1", item.price);
    line.text("gruppe", item.group);
    line.text("refnr1", item.reference);
    line.text("moms", item.vat);
    line.text("norabat", item.noDiscount);
    line.set("antal", quantity);
    for (const char* column : {"rt", "chang"})
        line.set(column, QStringLiteral("0"));
    line.set("status", QString(storedText(QuantityEntry::FollowsTally)));
    line.set("varetype", QString(storedText(LineType::Fee)));
    line.set("kuvert", QStringLiteral("0"));
    db.exec(line.insertInto(QStringLiteral("gemvare")), line.values);
}

// A count as typed: digits only (no sign, no decimals, no exponent), small
// enough to count with.
std::optional<int> wholeNumber(const QString& text)
{
    // The character check refuses a sign, a space, a comma or a point. For example, "12" passes,
    // but "-3", " 4" and "1,5" do not.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    // A run of digits too large for an int fails here, and so does an empty text. coversLeft only
    // calls this for a non-empty text.
    const int number = text.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

// lists_ starts on the editor's own defaultLists_ and today_ returns the current date. The dates
// editor calls back into forecastPeriod, so every period it computes reads the database.
OrderEditor::OrderEditor(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                         OrderEntry& entry)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , entry_(entry)
    , lists_(&defaultLists_)
    , today_([] { return QDate::currentDate(); })
    , cardService_(std::make_unique<CustomerCardService>(db, prompter, entry.card, entry.contact,
                                                         entry.head.customer))
    , datesEditor_(std::make_unique<OrderDatesEditor>(
          state, entry.dates,
          [this](const QDate& delivery, const QDate& returnDate) { return forecastPeriod(delivery, returnDate); }))
{
    cardService_->setTextLookup([this](int number) { return texts_.textById(number); });
}

OrderEditor::~OrderEditor() = default;

void OrderEditor::setListControl(OrderListControl* lists)
{
    // A null pointer falls back to the default list control, so lists_ is never null.
    lists_ = lists ? lists : &defaultLists_;
}

// Copying and editing an order share one caption. Any mode not listed gets an empty caption
// instead of a text lookup.
QString OrderEditor::captionOfMode(OrderEditMode mode) const
{
    int number = 0;
    switch (mode) {
    case OrderEditMode::NewOrder:
        number = 1196;
        break;
    case OrderEditMode::CopyOrder:
    case OrderEditMode::EditOrder:
        number = 1197;
        break;
    case OrderEditMode::NewQuote:
        number = 1198;
        break;
    case OrderEditMode::EditQuote:
        number = 1199;
        break;
    case OrderEditMode::NewCredit:
        number = 1202;
        break;
    case OrderEditMode::EditCredit:
        number = 1203;
        break;
    default:
        break;
    }
    return number ? texts_.textById(number) : QString();
}

std::pair<int, int> OrderEditor::forecastPeriod(const QDate& delivery, const QDate& returnDate)
{
    return orderForecastPeriod(db_, delivery, returnDate);
}

// Asks viewMaker_ to build the views when none exists yet. The result is whatever linesView_ holds
// afterwards, which is null when no maker is set.
OrderLinesView* OrderEditor::linesView()
{
    if (!linesView_ && viewMaker_)
        viewMaker_();
    return linesView_;
}

// Same lazy creation as linesView, for the dialogs.
OrderDialogs* OrderEditor::dialogs()
{
    if (!dialogs_ && viewMaker_)
        viewMaker_();
    return dialogs_;
}

void OrderEditor::refreshLinesView()
{
    if (OrderLinesView* view = linesView())
        view->fillOrderLinesView();
}

void OrderEditor::refreshLinesView(QList<WorkLine>& lines)
{
    if (OrderLinesView* view = linesView())
        view->fillOrderLinesView(lines);
}

// A web order's total is its own, so nothing is computed for it.
std::optional<QString> OrderEditor::calcOrderTotal()
{
    if (state_.webOrderOnScreen)
        return std::nullopt;
    return calcOrderTotal(workLines());
}

// Each work line contributes its type, quantity, first price, line discount and no-discount mark.
// The customer's order discount and driving charge are applied to the sum. An empty text is the
// failure result.
std::optional<QString> OrderEditor::calcOrderTotal(const QList<WorkLine>& workLines)
{
    if (state_.webOrderOnScreen)
        return std::nullopt;
    QList<TotalLine> lines;
    for (const WorkLine& line : workLines)
        lines.append({line.type, line.quantity, line.prices[0], line.discount, line.noDiscount});
    const OrderCustomer& customer = entry_.head.customer;
    return vardolin::calcOrderTotal(lines, customer.discount, customer.drivingCharge);
}

bool OrderEditor::updateTotal()
{
    // A web order's total is its own: no work lines are read for it.
    if (state_.webOrderOnScreen)
        return true;
    return updateTotal(workLines());
}

// Returns false only when a total was computed and came out empty. The stored total is then left
// as it was.
bool OrderEditor::updateTotal(const QList<WorkLine>& lines)
{
    const std::optional<QString> total = calcOrderTotal(lines);
    if (total)
        entry_.head.total = *total;
    return !total || !total->isEmpty();
}

// Checks the order discount field when it is left. The discount is compared with the subtotal of
// the work lines, and a web order checks it without a subtotal. The total is then updated.
bool OrderEditor::orderDiscountLeft()
{
    OrderCustomer& customer = entry_.head.customer;
    if (!customer.discount.trimmed().isEmpty())
        customer.discount = customer.discount.trimmed();
    // The field is marked as the last one left before any check, so a refused discount is marked
    // too.
    state_.lastOrderField = OrderField::OrderDiscount;
    // The discount's own rule first, an amount against the lines it is taken
    // from; a web order's lines are the shop's.
    std::optional<QList<WorkLine>> lines;
    if (!state_.webOrderOnScreen)
        lines = workLines();
    std::optional<double> discounted;
    if (lines) {
        QList<TotalLine> amounts;
        for (const WorkLine& line : *lines)
            amounts.append({line.type, line.quantity, line.prices[0], line.discount, line.noDiscount});
        // Empty discount and driving texts give the subtotal the discount is taken from. When the
        // amounts cannot be summed, the check runs without one.
        if (const std::optional<OrderAmounts> sum = orderAmounts(amounts, QString(), QString()))
            discounted = sum->subtotal;
    }
    if (const std::optional<QString> problem =
            discountFieldProblem(QStringLiteral("R/T."), customer.discount, discounted)) {
        prompter_.information(orderCaption, *problem);
        return false;
    }
    // The lines already read are reused, so the work lines are read only once. A web order gets no
    // total here.
    const std::optional<QString> total = lines ? calcOrderTotal(*lines) : calcOrderTotal();
    bool ok = true;
    // An empty total means a field could not be read. The message is shown and the stored total is
    // kept.
    if (total && total->isEmpty()) {
        prompter_.information(orderCaption, QStringLiteral("Fejl i felt"));
        ok = false;
    } else if (total) {
        entry_.head.total = *total;
    }
    return ok;
}

// ---------------------------------------------------------------------------
// Starting a new document

void OrderEditor::startNewDocument(NewDocumentKind kind)
{
    // The new document's lines first: until they are in, the screen stays as
    // it was, so that a failure leaves the old document whole on screen.
    const StartSettings settings = readStartSettings(db_);
    // The work lines are replaced in one transaction. A failure leaves the old lines, and the
    // screen has not been touched yet.
    runTransaction(db_, [&] {
        // This workstation's earlier work lines are deleted first, so the new document starts with
        // only its start lines.
        deleteWorkLines(db_, state_);
        int lineNo = 0;
        QSqlQuery fees = db_.exec(
            QStringLiteral("SELECT %1 FROM vare WHERE varetype = %2 ORDER BY ID")
                .arg(startItemColumns)
                .arg(lineTypeNumber(LineType::Fee)));
        while (fees.next())
            insertStartLine(db_, state_.workstationId, ++lineNo, readStartItem(fees), QStringLiteral("1"));
        // Credit notes never get washing lines.
        if (kind != NewDocumentKind::CreditNote && settings.washing) {
            QStringList numbers{settings.dishWashItem};
            numbers += washingItems;
            for (const QString& number : numbers) {
                QSqlQuery item = db_.exec(
                    QStringLiteral("SELECT %1 FROM vare WHERE vnr = ? ORDER BY ID LIMIT 1").arg(startItemColumns),
                    {textValue(number)});
                // An item number without a vare row still gets a line, with all item columns
                // empty.
                insertStartLine(db_, state_.workstationId, ++lineNo, item.next() ? readStartItem(item) : StartItem{},
                                QStringLiteral("0"));
            }
        }
    });
    // Runs only after the transaction has committed. The settings were read before it, outside the
    // transaction.
    showNewDocument(kind, settings.paymentTerm, loadItemGroups(db_));
}

// Resets the lists and the screen for the new kind, then shows the order screen with the start
// lines and their total. The settings' payment term replaces the cleared one only when it names a
// term.
void OrderEditor::showNewDocument(NewDocumentKind kind, std::optional<int> paymentTerm, const QList<ItemGroup>& groups)
{
    if (kind == NewDocumentKind::Quote)
        lists_->ensureQuoteList();
    lists_->unfilterOrderList();
    clearForNewDocument(kind);
    if (paymentTerm)
        entry_.head.customer.paymentTerm = *paymentTerm;
    switch (kind) {
    case NewDocumentKind::Order:
        state_.orderEditMode = OrderEditMode::NewOrder;
        break;
    case NewDocumentKind::Quote:
        state_.orderEditMode = OrderEditMode::NewQuote;
        break;
    case NewDocumentKind::CreditNote:
        state_.orderEditMode = OrderEditMode::NewCredit;
        break;
    }
    entry_.head.caption = captionOfMode(state_.orderEditMode);
    if (host_)
        host_->showScreen(Screen::OrderEditor);
    // The lines are shown with workLinesByLineNumber off, as for a freshly opened document.
    state_.workLinesByLineNumber = false;
    entry_.head.groups = groups;
    refreshLinesView();
    updateTotal();
}

void OrderEditor::resumeUnsavedWork()
{
    UnsavedWork work;
    // A failed lookup (runAction returns false) or zero lines leaves the screen alone.
    if (!runAction(prompter_, [&] { work = findUnsavedWork(db_, state_.workstationId); }) || work.lineCount == 0)
        return;
    // For example, 1 gives "1 linje" and 3 gives "3 linjer".
    const QString lineCount =
        work.lineCount == 1 ? QStringLiteral("1 linje") : QStringLiteral("%1 linjer").arg(work.lineCount);
    // Lines that were opened from a saved document reopen that document. When it cannot be opened,
    // they fall through to a new order below.
    if (work.openedHeadId && openDocument(*work.openedHeadId, std::nullopt)) {
        QString text = QStringLiteral("Programmet sluttede sidst, før rettelserne i ordre %1 var gemt. Ordren er "
                                      "åbnet igen med de %2, der ikke blev gemt; ordrens øvrige felter er, som "
                                      "de sidst blev gemt.")
                           .arg(work.orderNumber, lineCount);
        if (work.savedSince) {
            // The version these lines were opened under, older than the
            // stored one: the save refuses them, saying why.
            entry_.openedVersion->lastLineId = work.lastOpenedLineId;
            text += QStringLiteral("\n\nOrdren er siden gemt fra en anden arbejdsplads, så linjerne kan ikke "
                                   "gemmes over den. Åbn ordren igen fra listen for at se, hvad der er gemt.");
        }
        prompter_.information(orderCaption, text);
        return;
    }
    std::optional<int> paymentTerm;
    QList<ItemGroup> groups;
    // Each database step runs through runAction. A failure stops the resume with the screen as it
    // was.
    if (!runAction(prompter_, [&] {
            paymentTerm = readStartSettings(db_).paymentTerm;
            groups = loadItemGroups(db_);
        }))
        return;
    showNewDocument(NewDocumentKind::Order, paymentTerm, groups);
    QList<WorkLine> lines;
    if (runAction(prompter_, [&] { lines = workLines(); }))
        state_.referenceTally = copiedLinesOf(lines).tally;
    prompter_.information(orderCaption,
                          QStringLiteral("Programmet sluttede sidst, før ordren på skærmen var gemt. Dens %1 "
                                         "vises igen som en ny ordre; kunde, datoer og ordrens øvrige felter "
                                         "skal indtastes igen.")
                              .arg(lineCount));
}

// Clears the screen for a new document of this kind. The card's customer type and category survive
// the clearing of its customer.
void OrderEditor::clearForNewDocument(NewDocumentKind kind)
{
    OrderEntry& e = entry_;
    OrderHead& head = e.head;
    OrderCustomer& customer = head.customer;

    // The dialogs that belong to the order screen.
    e.contact = ContactFields{};
    CustomerCard& card = e.card;
    const QString type = card.customerType;
    const QString category = card.category;
    card.clearCustomer();
    card.customerType = type;
    card.category = category;
    e.deliveryAddress.clear();
    // Only a quote clears the packing-slip note, and only an order resets Heldag.
    if (kind == NewDocumentKind::Quote)
        e.packingSlipNote.clear();
    if (kind == NewDocumentKind::Order)
        e.dates.wholeDay = false;

    // The screen's fields.
    head.customerInfo.clear();
    head.orderText.clear();
    head.history.clear();
    head.historyVisible = false;
    // A credit note starts in this workstation's department; other kinds start with none.
    head.department = kind == NewDocumentKind::CreditNote ? state_.workstationDepartment : QString();
    head.useDate.clear();
    head.covers = QStringLiteral("0");
    customer.discount.clear();
    head.occasion.clear();
    customer.contact.clear();
    // Only a new order forgets the customer's row ID; a quote or credit note keeps it.
    if (kind == NewDocumentKind::Order)
        customer.rowId.clear();
    head.groupGridShown = true;
    head.amountLocked = false;

    if (host_)
        host_->hideAllPanels();
    state_.webOrderOnScreen = false;
    state_.referenceTally.clear();
    // The explicit-dates mark goes, so the next use date entered sets the default period again.
    state_.orderDatesChanged = false;
    customer.drivingCharge.clear();
    head.webOrderNumber.clear();
    e.webLines.clear();
    e.webCustomerReplaced.reset();
    e.openedVersion.reset();
    customer.number.clear();
    customer.name.clear();
    head.separateAddress = false;
    customer.delivers = true;
    customer.priceList = QStringLiteral("1");
}

// Sets the three dates through the dates editor, so the change handling runs. It then overwrites
// the weekday labels with the language texts and recomputes the period from the final delivery and
// return dates.
void OrderEditor::setRentalDates(const QDate& use, const QDate& delivery, const QDate& returnDate)
{
    OrderDates& dates = entry_.dates;
    datesEditor_->setUse(use);
    dates.useTill = use;
    datesEditor_->setDelivery(delivery);
    datesEditor_->setReturn(returnDate);
    const auto weekday = [this](const QDate& date) {
        // The text number is 6000 plus the weekday, so Monday (1) gives 6001 and Sunday (7) gives
        // 6007. A null date gets an empty label.
        return date.isValid() ? texts_.textById(6000 + date.dayOfWeek()) : QString();
    };
    dates.deliveryWeekday = weekday(delivery);
    dates.useWeekday = weekday(use);
    dates.returnWeekday = weekday(returnDate);
    const auto [from, to] = forecastPeriod(delivery, returnDate);
    state_.forecastFromDay = from;
    state_.forecastToDay = to;
}

void OrderEditor::showDatesDialog()
{
    if (OrderDialogs* shown = dialogs())
        shown->showDatesDialog();
}

void OrderEditor::notifyEntryReloaded()
{
    // Called for its side effect: the views exist before the listeners react to the reload.
    linesView();
    if (entryReloaded_)
        entryReloaded_();
}

void OrderEditor::refreshDepartments()
{
    OrderHead& head = entry_.head;
    // Departments are in use only when the first setup row's afdeling, trimmed, is "1". Otherwise
    // the list stays empty.
    head.departmentsInUse =
        db_.scalar(QStringLiteral("SELECT afdeling FROM setup ORDER BY ID LIMIT 1")).toString().trimmed()
        == QLatin1String("1");
    head.departments.clear();
    if (!head.departmentsInUse)
        return;
    QSqlQuery query = db_.exec(QStringLiteral("SELECT afdeling FROM afdelinger ORDER BY ID"));
    while (query.next())
        head.departments << query.value(0).toString();
}

QList<WorkLine> OrderEditor::workLines()
{
    QList<WorkLine> lines = loadWorkLines(db_, state_.workstationId, state_.workLinesByLineNumber);
    // Each read is recorded as the lines shown, so every total or resume works from what was last
    // loaded.
    rememberShownWorkLines(state_, lines);
    return lines;
}

// ---------------------------------------------------------------------------
// The customer

void OrderEditor::fillFromCustomer(const CustomerRow& row, bool replacesCustomer)
{
    OrderCustomer& customer = entry_.head.customer;
    CustomerCard& card = entry_.card;
    ContactFields& contact = entry_.contact;

    customer.rowId = QString::number(row.id);
    // A percentage kept without its "%" (procent 1) is one on the order too.
    customer.discount = discountText(row.discount, row.percent);
    // A price list the customer doesn't name leaves "Prisliste" as it is;
    // after another customer, as a new order starts.
    if (const std::optional<QString> list = priceListOf(row.priceList))
        customer.priceList = *list;
    else if (replacesCustomer)
        customer.priceList = QStringLiteral("1");

    card.contactNames.clear();
    contact.names.clear();
    cardService_->addContactNames(customer.number);

    card.caption = customerCardCaption;
    card.fillFrom(row);
    // The type's handling, as when the user picks it; the customer's own
    // payment term stays the order's.
    cardService_->takeCustomerType(row);
    if (replacesCustomer)
        entry_.head.customerInfo.clear();
    addCustomerInfo(row.info);

    const std::optional<ContactRow> person = contactById(db_, row.contactId);
    // A contact is written when the row names one, or emptied when another customer is replaced.
    // Otherwise the order's contact stays.
    if (person || replacesCustomer) {
        const QString name = person ? person->name : QString();
        card.contact = name;
        contact.name = name;
        customer.contact = name;
    }
    contact.showMailAndPhone(person ? &*person : nullptr);
    rememberShownCustomer(entry_);
}

void OrderEditor::customerNumberLeft()
{
    state_.lastOrderField = OrderField::None;
    OrderCustomer& customer = entry_.head.customer;
    customer.number = customer.number.trimmed();
    // The lookup is skipped for a web order, a locked amount, an empty number, an order being
    // edited, or a leave that follows the customer button.
    if (!state_.webOrderOnScreen && !entry_.head.amountLocked && !customer.number.isEmpty()
        && state_.orderEditMode != OrderEditMode::EditOrder && !entry_.customerButtonPressed) {
        const QList<CustomerRow> rows = customersByNumber(db_, customer.number);
        if (rows.isEmpty()) {
            cardService_->prepareForNewCustomer(customer.number);
            if (OrderDialogs* shown = dialogs())
                shown->showCustomerCard();
            // The name of the customer the card ended on, if it ended on one.
            std::optional<CustomerRow> shown;
            // The name comes from the customer the card ended on, or stays empty when the card
            // saved none.
            if (entry_.card.loadedId)
                shown = customerById(db_, *entry_.card.loadedId);
            customer.name = shown ? shown->name : QString();
        } else {
            // The customer the order has taken, when the number is still its;
            // a number corrected to another customer takes that one whole.
            const CustomerRow* taken = nullptr;
            for (const CustomerRow& row : rows) {
                if (QString::number(row.id) == customer.rowId)
                    taken = &row;
            }
            // For example, with rowId "17" and a number that now matches rows 23 and 31, no row is
            // taken: the order replaces its customer with row 23. An empty rowId means nothing is
            // replaced, and the first row fills the order only when it has no contact yet.
            const bool replacesCustomer = !taken && !customer.rowId.isEmpty();
            const CustomerRow& row = taken ? *taken : rows.front();
            // A contact already on the order stays, unless it was another
            // customer's.
            if (replacesCustomer || customer.contact.isEmpty())
                fillFromCustomer(row, replacesCustomer);
            // A customer who collects pays no driving: the charge stays empty.
            // Another customer's charge goes, unless a delivery address of the
            // order's own priced it.
            if (replacesCustomer && customer.delivers && !entry_.head.separateAddress)
                customer.drivingCharge.clear();
            // An empty charge for a delivering customer is priced from the customer's post code.
            // When no such post code is found, the charge stays empty.
            if (customer.delivers && customer.drivingCharge.trimmed().isEmpty()) {
                if (const std::optional<PostCode> code = locatePostCode(db_, row.postCode))
                    customer.drivingCharge = code->drivingCharge();
            }
            customer.name = row.name;
        }
        updateTotal();
        state_.lastOrderField = OrderField::CustomerNumber;
    }
    // A card without a customer type is shown even when the lookup above was skipped.
    if (entry_.card.customerType.trimmed().isEmpty() && dialogs())
        dialogs_->showCustomerCard();
    // The flag lasts for one leave only, so the next leave looks the number up again.
    entry_.customerButtonPressed = false;
}

// Opens the customer card for the number typed: a new-customer card when no customer has it,
// otherwise the matching customer. The flag set here makes the next customerNumberLeft skip its
// lookup.
void OrderEditor::customerButtonClicked()
{
    CustomerCard& card = entry_.card;
    ContactFields& contact = entry_.contact;
    OrderCustomer& customer = entry_.head.customer;

    card.contactNames.clear();
    contact.names.clear();
    contact.showMailAndPhone(nullptr);
    entry_.customerButtonPressed = true;
    customer.number = customer.number.trimmed();

    if (!state_.webOrderOnScreen) {
        const QList<CustomerRow> rows = customersByNumber(db_, customer.number);
        if (rows.isEmpty()) {
            // Another customer from here on: what the card carries unseen goes.
            card.caption = newCustomerCaption;
            card.number = customer.number;
            card.fillHidden(CustomerRow{});
            card.phone = customer.number;
            card.loadedId.reset();
            card.customerType.clear();
            card.category.clear();
        } else {
            // The customer the order has taken, when the number is still its.
            const CustomerRow* taken = &rows.front();
            for (const CustomerRow& candidate : rows)
                if (QString::number(candidate.id) == customer.rowId)
                    taken = &candidate;
            const CustomerRow& row = *taken;
            const QList<ContactRow> people = cardService_->addContactNames(row.number);
            card.caption = customerCardCaption;
            const QString requisition = card.requisition;
            const QString type = card.customerType;
            const QString category = card.category;
            // The order's own fields still show what they showed of this customer.
            const std::optional<CustomerRow> shownBefore =
                card.loadedId == row.id ? std::optional<CustomerRow>(card.shown) : std::nullopt;
            card.fillFrom(row);
            if (shownBefore) {
                card.shown.discount = shownBefore->discount;
                card.shown.priceList = shownBefore->priceList;
                card.shown.paymentTerm = shownBefore->paymentTerm;
                card.shown.info = shownBefore->info;
            }
            // The requisition, type and category typed on the card outlive the refill from the
            // row.
            card.requisition = requisition;
            card.customerType = type;
            card.category = category;
            addCustomerInfo(row.info);
            contact.name = card.contact;
            // The mail and phone shown are those of the last contact the customer's names
            // returned.
            contact.showMailAndPhone(people.isEmpty() ? nullptr : &people.back());
        }
    }
    if (OrderDialogs* shown = dialogs())
        shown->showCustomerCard();
}

void OrderEditor::addCustomerInfo(const QString& info)
{
    // The trim drops the joining newline when there was no info yet. For example, "" and "VIP"
    // give "VIP".
    entry_.head.customerInfo = (entry_.head.customerInfo + QLatin1Char('\n') + info).trimmed();
}

void OrderEditor::drivingChargeChanged()
{
    updateTotal();
}

void OrderEditor::setDrivingChargeFromCode(const QString& charge)
{
    entry_.head.customer.drivingCharge = charge;
    drivingChargeChanged();
}

void OrderEditor::setContactName(const QString& name)
{
    entry_.head.customer.contact = name;
}

bool OrderEditor::drivingChargeLeft()
{
    const QString charge = entry_.head.customer.drivingCharge.trimmed();
    // An empty charge is allowed; anything else must read as an amount.
    if (!charge.isEmpty() && !parseAmount(charge)) {
        prompter_.information(orderCaption,
                              QStringLiteral("Pris for kørsel skal være et beløb, f.eks. 350 eller 412,50"));
        return false;
    }
    return true;
}

bool OrderEditor::coversLeft()
{
    OrderHead& head = entry_.head;
    const QString covers = head.covers.trimmed();
    // The check runs on the trimmed text, which is stored only when valid. For example, "12 "
    // becomes "12", and "1,5" is refused with the field left unchanged.
    if (!covers.isEmpty() && !wholeNumber(covers)) {
        prompter_.information(orderCaption, QStringLiteral("Kuverter skal være et helt tal"));
        return false;
    }
    head.covers = covers;
    return true;
}

void OrderEditor::deliveryToggleClicked()
{
    // A locked amount blocks the toggle, so the delivery mark and charge stay as they are.
    if (entry_.head.amountLocked)
        return;
    OrderCustomer& customer = entry_.head.customer;
    if (customer.delivers) {
        customer.delivers = false;
        customer.drivingCharge.clear();
    } else {
        customer.delivers = true;
        std::optional<PostCode> code;
        // The delivery address's post code wins over the card's. When neither finds a code, the
        // charge is left as it was.
        if (!entry_.deliveryAddress.postCode.trimmed().isEmpty())
            code = locatePostCode(db_, entry_.deliveryAddress.postCode);
        else if (!entry_.card.postCode.trimmed().isEmpty())
            code = locatePostCode(db_, entry_.card.postCode);
        if (code)
            customer.drivingCharge = code->drivingCharge();
    }
    // A web order's total is its own, so it is not recomputed.
    if (!state_.webOrderOnScreen)
        updateTotal();
}

// ---------------------------------------------------------------------------
// The delivery address

void OrderEditor::deliveryAddressButtonClicked()
{
    // The mark is set while the dialog runs and dropped again if the address is still empty after
    // the call.
    entry_.head.separateAddress = true;
    entry_.deliveryAddress.caption = QStringLiteral("Opret ny lev adresse");
    if (OrderDialogs* shown = dialogs())
        shown->showDeliveryAddress();
    if (entry_.deliveryAddress.isEmpty())
        entry_.head.separateAddress = false;
}

void OrderEditor::deliveryPostCodeLeft()
{
    if (const std::optional<PostCode> code = locatePostCode(db_, entry_.deliveryAddress.postCode))
        entry_.deliveryAddress.town = code->town;
}

bool OrderEditor::deliveryAddressSearch()
{
    DeliveryAddress& address = entry_.deliveryAddress;
    address.customerNumber = address.customerNumber.trimmed();
    const QList<CustomerRow> rows = customersByNumber(db_, address.customerNumber);
    if (rows.isEmpty()) {
        prompter_.information(deliveryAddressCaption, QStringLiteral("Fandt ingen med det kunde nr"));
        return false;
    }
    address.caption = customerCardCaption;
    // The first customer with the number fills the address.
    address.fillFrom(rows.front());
    return true;
}

void OrderEditor::deliveryAddressOk()
{
    if (!entry_.deliveryAddress.isEmpty())
        entry_.head.separateAddress = true;
    // A customer who collects pays no driving, and an issued document's
    // charge stays: nothing to ask.
    OrderCustomer& customer = entry_.head.customer;
    if (!customer.delivers || entry_.head.amountLocked)
        return;
    // The charge is replaced only when the post code is found and the user answers yes.
    if (const std::optional<PostCode> code = locatePostCode(db_, entry_.deliveryAddress.postCode)) {
        if (prompter_.askYesNo(deliveryAddressCaption, drivingPriceQuestion))
            customer.drivingCharge = code->drivingCharge();
    }
}

void OrderEditor::deliveryAddressDelete()
{
    if (!prompter_.askYesNo(deliveryAddressCaption,
                            QStringLiteral("Er du HELT sikker på at du vil slette lev. adressen???")))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // The deletion is logged with time and dato both set to now, an empty order number, the
    // customer number and the workstation. The address is cleared after the log row is written.
    db_.exec(QStringLiteral("INSERT INTO log (time, dato, ordrenr, tlfnr, pc, hvad) VALUES (?, ?, '', ?, ?, ?)"),
             {now, now, textValue(entry_.head.customer.number.trimmed()), textValue(state_.workstationId),
              QStringLiteral("Slet lev.adr.")});
    entry_.deliveryAddress.clear();
}

// ---------------------------------------------------------------------------
// The use date and the dates dialog

void OrderEditor::useDateEntered()
{
    // Records how the field looked on entry, so useDateLeft can tell a new or changed date from an
    // untouched one.
    state_.useDateFilledOnEntry = !entry_.head.useDate.isEmpty();
    entry_.useDateOnEntry = entry_.head.useDate;
    entry_.useDateModified = false;
}

void OrderEditor::useDateEdited()
{
    entry_.useDateModified = true;
}

bool OrderEditor::useDateEnterPressed()
{
    // Enter in an empty field fills in today and returns true. A filled field returns false and is
    // left alone.
    if (!entry_.head.useDate.isEmpty())
        return false;
    setUseDate(formatDate(today_()));
    return true;
}

QString OrderEditor::useDateCalendarText() const
{
    QString text = entry_.head.useDate;
    // Commas become dashes before the text is handed to the calendar.
    text.replace(QLatin1Char(','), QLatin1Char('-'));
    if (text == QLatin1String("01-01-0001"))
        text = QStringLiteral("01-01-2016");
    return text;
}

void OrderEditor::useDateTextChanged()
{
    entry_.head.groupGridShown = true;
}

void OrderEditor::setUseDate(const QString& text)
{
    // Only a real change marks the group grid as shown.
    if (entry_.head.useDate == text)
        return;
    entry_.head.useDate = text;
    useDateTextChanged();
}

std::optional<QDate> OrderEditor::completeUseDate()
{
    // A text that does not complete to a date is refused with a message, and the field is emptied.
    const std::optional<QDate> date = completeDateText(entry_.head.useDate, today_());
    if (!date) {
        prompter_.information(orderCaption, QStringLiteral("Ikke gyldig Dato"));
        setUseDate(QString());
        return std::nullopt;
    }
    setUseDate(formatDate(*date));
    entry_.head.datesButtonEnabled = true;
    return date;
}

void OrderEditor::useDateLeft()
{
    OrderHead& head = entry_.head;
    // Changed means the field was empty on entry and is filled now, or was typed in.
    const bool changed = (!state_.useDateFilledOnEntry && !head.useDate.isEmpty()) || entry_.useDateModified;
    state_.lastOrderField = OrderField::None;
    // Commas become dashes before the text is checked.
    setUseDate(QString(head.useDate).replace(QLatin1Char(','), QLatin1Char('-')));

    // The default period applies only while the dates were never set explicitly. The dates
    // editor's setters then set that mark, so later leaves keep the dates.
    if (!head.useDate.isEmpty() && changed && !state_.orderDatesChanged) {
        if (const std::optional<QDate> use = completeUseDate()) {
            const RentalDates period = defaultPeriodByWeekday(*use);
            datesEditor_->setUse(*use);
            entry_.dates.useTill = *use;
            datesEditor_->setDelivery(period.delivery);
            datesEditor_->setReturn(period.returnDate);
            // The weekday labels are overwritten with the language texts, for example text 6001
            // for a Monday.
            entry_.dates.deliveryWeekday = texts_.textById(6000 + period.delivery.dayOfWeek());
            entry_.dates.useWeekday = texts_.textById(6000 + use->dayOfWeek());
            entry_.dates.returnWeekday = texts_.textById(6000 + period.returnDate.dayOfWeek());
            const auto [from, to] = forecastPeriod(period.delivery, period.returnDate);
            state_.forecastFromDay = from;
            state_.forecastToDay = to;
            state_.lastOrderField = OrderField::UseDate;
        }
    }

    // When an order being edited gets a different use date, the dates dialog opens. The entry text
    // is then updated so the next leave does not open it again.
    if (head.useDate != entry_.useDateOnEntry && state_.orderEditMode == OrderEditMode::EditOrder) {
        completeUseDate();
        state_.lastOrderField = OrderField::UseDate;
        entry_.useDateOnEntry = head.useDate;
        if (OrderDialogs* shown = dialogs())
            shown->showDatesDialog();
    }
    entry_.useDateModified = false;
}

void OrderEditor::datesButtonClicked(bool useDateHasFocus)
{
    // A use date still being typed is taken first, as if the field had been left.
    if (useDateHasFocus)
        useDateLeft();
    OrderHead& head = entry_.head;
    if (head.useDate == QLatin1String("01-01-0001"))
        setUseDate(QStringLiteral("01-01-2019"));
    // An unreadable use date leaves the dialog's use date unchanged.
    if (const std::optional<QDate> use = parseDate(head.useDate))
        datesEditor_->setUse(*use);
    if (!state_.orderDatesChanged)
        useDateLeft();
    // The dialog opens only when a use date is filled in.
    if (!head.useDate.trimmed().isEmpty() && dialogs())
        dialogs_->showDatesDialog();
}

bool OrderEditor::datesDialogDateTyped(OrderDateField field, const QString& text)
{
    // An empty text gives a null date, which clears that date. A text that is no date is refused
    // with "Datofejl", and nothing changes.
    const std::optional<QDate> date = OrderDatesEditor::readTyped(text, today_());
    if (!date) {
        prompter_.information(QStringLiteral("Datoer"), QStringLiteral("Datofejl"));
        return false;
    }
    datesEditor_->set(field, *date);
    return true;
}

std::optional<QString> OrderEditor::datesDialogOk()
{
    // The refusal is shown and returned, so the dialog stays open.
    const std::optional<QString> refusal = datesEditor_->ok();
    if (refusal) {
        prompter_.information(QStringLiteral("Datoer"), *refusal);
        return refusal;
    }
    // After an accepted OK, the screen's use date field shows the dialog's use date.
    setUseDate(formatDate(entry_.dates.use));
    return std::nullopt;
}

} // namespace vardolin
