/*
 * Builds the order-entry screen and keeps it in step with the order held by OrderEditor::entry().
 * The left column holds the head's fields; on the right, a splitter holds the group and item pick
 * grids above the order-line list. The screen keeps no order state of its own. Edits are written
 * into the entry by trackText and the change handlers only while refreshing_ is false, and
 * refresh() writes the entry back into every field with refreshing_ set, so its own updates are
 * not taken as edits. eventFilter catches field exits, copies text back with readBack, calls the
 * editor's handler through runAction and refreshes. PickListPanel and LineListPanel drive the
 * grids and the line list, and their signals update the total and move the focus.
 */
#include "orders/OrderScreen.h"

#include "masterdata/CustomerCardDialog.h"
#include "masterdata/Customers.h"
#include "masterdata/LabelledField.h"
#include "orders/DeliveryAddressDialog.h"
#include "orders/LineListPanel.h"
#include "orders/OrderDatesDialog.h"
#include "orders/PackingSlipNoteDialog.h"
#include "orders/PickListPanel.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace vardolin {

namespace {

// The line list's rows of a web order's lines: a heading shows its name
// alone; every other line its quantity, price and line total.
QList<LineListRow> webOrderLineRows(const QList<WebOrderLine>& lines)
{
    // One row per web line, in the web lines' order, keyed by the line's id.
    QList<LineListRow> rows;
    rows.reserve(lines.size());
    for (const WebOrderLine& line : lines) {
        LineListRow row;
        row.lineId = line.id;
        row.name = line.name;
        // A group heading keeps number, quantity, price and total empty. Any other line's total is
        // quantity times price: 3 at 12.5 passes 37.5 to formatTwoDecimals.
        if (!isLineType(line.type, LineType::GroupHeading)) {
            row.number = line.itemNumber;
            row.quantity = QString::number(line.quantity);
            row.price = formatTwoDecimals(line.price);
            row.total = formatTwoDecimals(line.quantity * line.price);
        }
        rows.append(row);
    }
    return rows;
}

} // namespace

OrderScreen::OrderScreen(Database& db, Prompter& prompter, const LanguageTexts& texts, OrderEditor& editor,
                         QWidget* parent)
    : ScreenPanel(QString(), parent)
    , db_(db)
    , prompter_(prompter)
    , texts_(texts)
    , editor_(editor)
{
    setObjectName(QStringLiteral("OrderScreen"));
    // The caption used while the entry has none; refresh() falls back to the same text when
    // head.caption is empty.
    setCaption(centred(QStringLiteral("Opret ny ordre")));

    auto* head = new QWidget(body());
    buildHead(head);

    groupGrid_ = new QTableWidget(body());
    groupGrid_->setObjectName(QStringLiteral("groupGrid"));
    // The third column holds each group's ID as text (filled in fillGroups) and stays hidden from
    // view.
    groupGrid_->setColumnCount(3);
    groupGrid_->setHorizontalHeaderLabels({QStringLiteral("Gr. Nr."), QStringLiteral("Gruppenavn"), QStringLiteral("ID")});
    groupGrid_->setColumnHidden(2, true);
    groupGrid_->horizontalHeader()->setStretchLastSection(true);
    makeReadOnlyGrid(groupGrid_, QStringLiteral("Varegrupper"));
    // Parented to the grid's viewport so it sits over the empty cells; fillGroups shows it only
    // when the entry has no groups.
    noGroups_ = new QLabel(QStringLiteral("<Ingen grupper>"), groupGrid_->viewport());
    noGroups_->setTextFormat(Qt::PlainText);
    noGroups_->move(8, 8);

    itemGrid_ = new QTableWidget(body());
    itemGrid_->setObjectName(QStringLiteral("itemGrid"));
    makeReadOnlyGrid(itemGrid_, QStringLiteral("Varer i gruppen"));
    // The group grid and the item grid are never both shown; refresh() picks one from
    // head.groupGridShown.
    itemGrid_->hide();

    lineList_ = new QTreeWidget(body());
    lineList_->setObjectName(QStringLiteral("lineList"));
    lineList_->setAccessibleName(QStringLiteral("Ordrelinjer"));
    // Their columns and behaviour are the pick list's and the line list's (below).

    auto* pick = new QWidget(body());
    auto* pickLayout = new QVBoxLayout(pick);
    pickLayout->setContentsMargins(0, 0, 0, 0);
    pickLayout->addWidget(groupGrid_);
    pickLayout->addWidget(itemGrid_);

    auto* right = new QSplitter(Qt::Vertical, body());
    right->addWidget(pick);
    right->addWidget(lineList_);
    // Equal stretch: the pick grids and the line list share the splitter's height half and half.
    right->setStretchFactor(0, 1);
    right->setStretchFactor(1, 1);

    auto* layout = new QHBoxLayout(body());
    layout->addWidget(head, 0);
    layout->addWidget(right, 1);

    // The customer card and the dates dialog are built when first wanted.
    deliveryDialog_ = new DeliveryAddressDialog(editor, prompter, this);
    // However the address dialog is closed, the screen is refreshed, so the address toggle's text
    // follows head.separateAddress.
    connect(deliveryDialog_, &QDialog::finished, this, [this] { refresh(); });
    // The dialog is handed the entry's packingSlipNote itself, and refresh() calls its refresh()
    // to keep it in step.
    noteDialog_ = new PackingSlipNoteDialog(editor.entry().packingSlipNote, this);

    pickList_ = new PickListPanel(db, prompter, texts, editor, groupGrid_, itemGrid_, this);
    lineListPanel_ = new LineListPanel(db, prompter, texts, editor, lineList_, covers_, this);
    // Lines added, edited or deleted: the total again.
    connect(pickList_, &PickListPanel::linesChanged, this, &OrderScreen::showTotal);
    connect(lineListPanel_, &LineListPanel::linesChanged, this, &OrderScreen::showTotal);
    // The line list asks for the groups again: the item grid gives way to the group grid.
    connect(lineListPanel_, &LineListPanel::groupGridWanted, this, [this] {
        itemGrid_->hide();
        groupGrid_->show();
    });
    connect(lineListPanel_, &LineListPanel::useDateWanted, this,
            [this] { useDate_->setFocus(Qt::OtherFocusReason); });
    connect(pickList_, &PickListPanel::useDateWanted, this, [this] { useDate_->setFocus(Qt::OtherFocusReason); });
    // The price list was changed from the pick list: the combo follows the entry with refreshing_
    // set, so its currentTextChanged handler does not write the same text back. A name that is not
    // among the combo's items gives index -1 and an empty combo.
    connect(pickList_, &PickListPanel::priceListChanged, this, [this] {
        refreshing_ = true;
        priceList_->setCurrentIndex(priceList_->findText(editor_.entry().head.customer.priceList));
        refreshing_ = false;
    });

    // The editor gets this screen as its dialogs and its lines view, so it can call back into the
    // dialog and line-list methods below.
    editor_.setDialogs(this);
    editor_.setLinesView(this);
    // A document opened, copied or imported: the screen shows it, ready for
    // the customer number.
    editor_.setEntryReloaded([this] {
        loadDepartments();
        refresh();
        customerNumber_->setFocus(Qt::OtherFocusReason);
    });
    // The first fill, before the screen is shown.
    loadDepartments();
    refresh();
}

OrderScreen::~OrderScreen() = default;

void OrderScreen::buildHead(QWidget* head)
{
    head->setMinimumWidth(430);
    auto* grid = new QGridLayout(head);
    int row = 0;

    customerNumber_ = new QLineEdit(head);
    customerNumber_->setObjectName(QStringLiteral("customerNumber"));
    limitLength(customerNumber_, fieldLength::customerNumber);
    customerButton_ = new QToolButton(head);
    customerButton_->setText(QStringLiteral("…"));
    customerButton_->setToolTip(QStringLiteral("Kunde data"));
    customerButton_->setAccessibleName(QStringLiteral("Kunde data"));
    earlierOrdersButton_ = new QToolButton(head);
    earlierOrdersButton_->setText(QStringLiteral("se gamle ordre"));
    earlierOrdersButton_->setAccessibleName(QStringLiteral("se gamle ordre"));
    earlierOrdersButton_->setToolTip(QStringLiteral("Kundens tidligere ordrer"));
    // Hidden until setEarlierOrdersHandler gives it a handler.
    earlierOrdersButton_->hide();
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(customerNumber_, 1);
    numberRow->addWidget(customerButton_);
    numberRow->addWidget(earlierOrdersButton_);
    grid->addWidget(labelFor(QStringLiteral("Kunde Nr."), customerNumber_), row, 0);
    grid->addLayout(numberRow, row++, 1);

    otherAddress_ = new QLineEdit(head);
    nameField(otherAddress_, QStringLiteral("Lev. adresse"));
    otherAddress_->setEnabled(false);
    limitLength(otherAddress_, fieldLength::customerNumber);
    otherAddress_->hide();

    contact_ = new QLineEdit(head);
    contact_->setReadOnly(true);
    limitLength(contact_, fieldLength::contactName);
    grid->addWidget(labelFor(QStringLiteral("Att."), contact_), row, 0);
    grid->addWidget(contact_, row++, 1);

    payment_ = new QComboBox(head);
    // The combo's index is the payment term: the handler below stores the index in
    // customer.paymentTerm, and refresh() selects by it. The item count is paymentTermCount.
    for (int i = 0; i < paymentTermCount; ++i)
        payment_->addItem(texts_.textById(1331 + i));
    grid->addWidget(labelFor(QStringLiteral("Betaling"), payment_), row, 0);
    grid->addWidget(payment_, row++, 1);

    priceList_ = new QComboBox(head);
    // The price lists are named "1" to "5". refresh() selects by name, so any other priceList
    // leaves the combo with no selection.
    priceList_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                          QStringLiteral("5")});
    grid->addWidget(labelFor(QStringLiteral("Prisliste"), priceList_), row, 0);
    grid->addWidget(priceList_, row++, 1);

    discount_ = new QLineEdit(head);
    limitLength(discount_, fieldLength::orderDiscount);
    grid->addWidget(labelFor(QStringLiteral("R/T. "), discount_), row, 0);
    grid->addWidget(discount_, row++, 1);

    department_ = new QComboBox(head);
    // Editable, so a department that is not in head.departments can still be typed; its text is
    // stored through currentTextChanged.
    department_->setEditable(true);
    limitLength(department_->lineEdit(), fieldLength::department);
    departmentLabel_ = labelFor(QStringLiteral("Afdeling"), department_);
    grid->addWidget(departmentLabel_, row, 0);
    grid->addWidget(department_, row++, 1);

    useDate_ = new QLineEdit(head);
    useDate_->setObjectName(QStringLiteral("useDate"));
    useDate_->setPlaceholderText(QStringLiteral("dd-mm-åååå"));
    calendarButton_ = new QToolButton(head);
    calendarButton_->setText(QStringLiteral("▾"));
    calendarButton_->setAccessibleName(QStringLiteral("Kalender"));
    calendarButton_->setToolTip(QStringLiteral("Kalender"));
    // The calendar in it is built when first opened.
    calendarMenu_ = new QMenu(calendarButton_);
    datesButton_ = new QToolButton(head);
    datesButton_->setText(QStringLiteral("D"));
    datesButton_->setToolTip(QStringLiteral("Datoer"));
    datesButton_->setAccessibleName(QStringLiteral("Datoer"));
    // Disabled until refresh() applies head.datesButtonEnabled.
    datesButton_->setEnabled(false);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(useDate_, 1);
    dateRow->addWidget(calendarButton_);
    dateRow->addWidget(datesButton_);
    grid->addWidget(labelFor(QStringLiteral("Brugsdato"), useDate_), row, 0);
    grid->addLayout(dateRow, row++, 1);

    occasion_ = new QLineEdit(head);
    limitLength(occasion_, fieldLength::occasion);
    grid->addWidget(labelFor(QStringLiteral("Anledning "), occasion_), row, 0);
    grid->addWidget(occasion_, row++, 1);

    // Whole numbers and amounts are read when the field is left: what can't
    // be read is refused there, never cut down to what can while typing.
    covers_ = new QLineEdit(head);
    limitLength(covers_, fieldLength::covers);
    grid->addWidget(labelFor(texts_.textById(77), covers_), row, 0);
    grid->addWidget(covers_, row++, 1);

    // Its caption is set by refresh(): "Kørsel" while the customer delivers, else "Afhenter". The
    // driving charge beside it can be edited only while the customer delivers.
    deliveryToggle_ = new QPushButton(QStringLiteral("Kørsel"), head);
    drivingCharge_ = new QLineEdit(head);
    limitLength(drivingCharge_, fieldLength::drivingCharge);
    nameField(drivingCharge_, QStringLiteral("Pris for kørsel"));
    auto* deliveryRow = new QHBoxLayout;
    deliveryRow->addWidget(deliveryToggle_);
    deliveryRow->addWidget(drivingCharge_, 1);
    addressToggle_ = new QPushButton(QStringLiteral("Samme"), head);
    addressToggle_->setToolTip(QStringLiteral("Leverings Adresse"));
    deliveryRow->addWidget(addressToggle_);
    grid->addLayout(deliveryRow, row++, 0, 1, 2);

    total_ = new QLineEdit(head);
    total_->setReadOnly(true);
    total_->setAlignment(Qt::AlignRight);
    grid->addWidget(labelFor(texts_.textById(123), total_), row, 0);
    grid->addWidget(total_, row++, 1);

    // Hidden fields that carry the copied order number, the web order number and the customer's
    // row id. refresh() keeps them equal to the entry.
    copiedOrderNumber_ = new QLineEdit(head);
    copiedOrderNumber_->hide();
    nameField(copiedOrderNumber_, QStringLiteral("Ordrenr."));
    webOrderNumber_ = new QLineEdit(head);
    webOrderNumber_->hide();
    nameField(webOrderNumber_, QStringLiteral("Webordre nr."));
    customerRow_ = new QLineEdit(head);
    customerRow_->hide();
    nameField(customerRow_, QStringLiteral("Kunde id"));

    history_ = new QLabel(head);
    history_->setWordWrap(true);
    // The line asks for the height its wrapped text needs at the width it
    // is given (set on each resize), not for a height that follows its
    // width: the head's minimum stays the height it really needs, and the
    // screen is laid out in the room the window has.
    QSizePolicy historyPolicy = history_->sizePolicy();
    historyPolicy.setHeightForWidth(false);
    history_->setSizePolicy(historyPolicy);
    // The filter watches its resizes; eventFilter sets the minimum height from the wrapped text.
    history_->installEventFilter(this);
    history_->hide();
    grid->addWidget(history_, row++, 0, 1, 2);

    customerInfo_ = new QPlainTextEdit(head);
    customerInfo_->setMaximumHeight(70);
    grid->addWidget(labelFor(QStringLiteral("Kunde info"), customerInfo_), row, 0, Qt::AlignTop);
    grid->addWidget(customerInfo_, row++, 1);

    orderText_ = new QTextEdit(head);
    orderText_->setAcceptRichText(false);
    grid->addWidget(labelFor(QStringLiteral("Ordre tekst"), orderText_), row, 0, Qt::AlignTop);
    grid->addWidget(orderText_, row++, 1);

    packingNoteButton_ = new QPushButton(QStringLiteral("Pakke seddel vigtigt"), head);
    // Hidden until setSaveHandler gives it a handler.
    saveButton_ = new QPushButton(texts_.textById(104), head);
    saveButton_->hide();
    itemInfoButton_ = new QPushButton(QStringLiteral("Vare Info"), head);
    itemInfoButton_->setAccessibleName(itemInfoButton_->text());
    itemInfoButton_->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(packingNoteButton_);
    buttons->addWidget(itemInfoButton_);
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    grid->addLayout(buttons, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);

    // Exits, entries and keys on these fields are handled in eventFilter: the customer number, the
    // use date, the discount, the driving charge, the covers, the occasion and the delivery
    // toggle.
    for (QWidget* field : {static_cast<QWidget*>(customerNumber_), static_cast<QWidget*>(useDate_),
                           static_cast<QWidget*>(deliveryToggle_), static_cast<QWidget*>(discount_),
                           static_cast<QWidget*>(drivingCharge_), static_cast<QWidget*>(covers_),
                           static_cast<QWidget*>(occasion_)})
        field->installEventFilter(this);

    OrderEntry& entry = editor_.entry();
    // Each field's edits land in the entry member given. The address of refreshing_ is passed so
    // the binding can see the flag at the moment of each change.
    trackText(customerNumber_, &entry.head.customer.number, &refreshing_);
    trackText(discount_, &entry.head.customer.discount, &refreshing_);
    trackText(occasion_, &entry.head.occasion, &refreshing_);
    trackText(covers_, &entry.head.covers, &refreshing_);
    trackText(drivingCharge_, &entry.head.customer.drivingCharge, &refreshing_);
    // A changed driving charge, typed or set from code, changes the total.
    connect(drivingCharge_, &QLineEdit::textChanged, this, [this] {
        runAction(prompter_, [this] { editor_.drivingChargeChanged(); });
        if (!refreshing_)
            setTextIfChanged(total_, editor_.entry().head.total);
    });
    // A typed or pasted use date goes into the entry, and the pick area falls back to the group
    // grid. A date set by refresh() is ignored here.
    connect(useDate_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (refreshing_)
            return;
        editor_.entry().head.useDate = text;
        editor_.useDateTextChanged();
        itemGrid_->hide();
        groupGrid_->show();
    });
    // textEdited fires only for the user's typing, never for setText, so code that sets the date
    // calls useDateEdited itself (see openCalendar).
    connect(useDate_, &QLineEdit::textEdited, this, [this] { editor_.useDateEdited(); });
    // Index -1 comes from a cleared combo and is not stored as a payment term.
    connect(payment_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!refreshing_ && index >= 0)
            editor_.entry().head.customer.paymentTerm = index;
    });
    connect(priceList_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!refreshing_)
            editor_.entry().head.customer.priceList = text;
    });
    connect(department_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!refreshing_)
            editor_.entry().head.department = text;
    });
    connect(customerInfo_, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_)
            editor_.entry().head.customerInfo = customerInfo_->toPlainText();
    });
    connect(orderText_, &QTextEdit::textChanged, this, [this] {
        if (!refreshing_)
            editor_.entry().head.orderText = orderText_->toPlainText();
    });

    // A click that reaches a hidden screen is ignored.
    connect(customerButton_, &QToolButton::clicked, this, [this] {
        if (!isVisible())
            return;
        runAction(prompter_, [this] { editor_.customerButtonClicked(); });
        refresh();
    });
    connect(deliveryToggle_, &QPushButton::clicked, this, [this] {
        runAction(prompter_, [this] { editor_.deliveryToggleClicked(); });
        refresh();
    });
    connect(addressToggle_, &QPushButton::clicked, this, [this] {
        runAction(prompter_, [this] { editor_.deliveryAddressButtonClicked(); });
        refresh();
    });
    // Shown without waiting; the dialog edits the entry's packing-slip note directly.
    connect(packingNoteButton_, &QPushButton::clicked, this, [this] {
        noteDialog_->show();
        noteDialog_->raise();
    });
    connect(calendarButton_, &QToolButton::clicked, this, &OrderScreen::openCalendar);
    // Whether the use date still had the focus is read before the editor runs, and is passed on to
    // the editor.
    connect(datesButton_, &QToolButton::clicked, this, [this] {
        const bool focus = useDate_->hasFocus();
        runAction(prompter_, [this, focus] { editor_.datesButtonClicked(focus); });
        refresh();
    });
    connect(itemInfoButton_, &QPushButton::clicked, this, [this] {
        if (showItemInfo_)
            showItemInfo_();
    });
    connect(earlierOrdersButton_, &QToolButton::clicked, this, [this] {
        if (showEarlierOrders_)
            showEarlierOrders_();
    });
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        if (save_)
            save_();
    });
}

void OrderScreen::openCalendar()
{
    // The text the editor wants in the field when the calendar opens. The field is set only when
    // the text differs, which spares a textChanged.
    const QString text = editor_.useDateCalendarText();
    if (text != useDate_->text())
        useDate_->setText(text);
    // Built on first use and kept inside the menu afterwards.
    if (!calendar_) {
        calendar_ = new QCalendarWidget(calendarMenu_);
        calendar_->setFirstDayOfWeek(Qt::Monday);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
        calendar_->setAccessibleName(QStringLiteral("Brugsdato"));
        auto* calendarAction = new QWidgetAction(calendarMenu_);
        calendarAction->setDefaultWidget(calendar_);
        calendarMenu_->addAction(calendarAction);
        // A picked day closes the menu and writes the date into the field, so the textChanged
        // handler stores it. useDateEdited is then called by hand, because setText emits no
        // textEdited.
        connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& date) {
            calendarMenu_->close();
            useDate_->setFocus(Qt::OtherFocusReason);
            useDate_->setText(formatDate(date));
            editor_.useDateEdited();
        });
    }
    // A text that parseDate cannot read leaves the calendar's selection as it was.
    if (const std::optional<QDate> date = parseDate(text))
        calendar_->setSelectedDate(*date);
    // The calendar drops down just below the use-date field.
    calendarMenu_->popup(useDate_->mapToGlobal(QPoint(0, useDate_->height())));
}

CustomerCardDialog* OrderScreen::customerCard()
{
    // Built once and kept; each later call returns the same dialog.
    if (cardDialog_)
        return cardDialog_;
    cardDialog_ = new CustomerCardDialog(db_, prompter_, &texts_, editor_.cardService(), editor_.entry().card,
                                         editor_.entry().contact, this);
    cardDialog_->setOrderEditMode([this] { return editor_.state().orderEditMode; });
    // The card's customer filter is kept in the AppState list filter, which the order list reuses
    // when it is shown again.
    cardDialog_->setFilterListener([this](const CustomerFilter& filter) {
        editor_.state().listFilterColumn = filter.columnName();
        editor_.state().listFilterText = filter.prefix;
    });
    cardDialog_->setDeliveryAddressOpener([this] {
        // "Levering" opens the address without waiting for it. Over the modal
        // card it must be modal itself, or it could take no input.
        if (!deliveryDialog_->isVisible())
            deliveryDialog_->setWindowModality(QApplication::activeModalWidget() ? Qt::ApplicationModal
                                                                                 : Qt::NonModal);
        deliveryDialog_->show();
        deliveryDialog_->raise();
        deliveryDialog_->activateWindow();
    });
    // A look-up set before the card existed is handed over here; setPhoneLookup hands over any
    // later one.
    if (phoneLookup_)
        cardDialog_->setPhoneLookup(phoneLookup_);
    return cardDialog_;
}

OrderDatesDialog* OrderScreen::datesDialog()
{
    if (!datesDialog_)
        datesDialog_ = new OrderDatesDialog(editor_, this);
    return datesDialog_;
}

void OrderScreen::setPhoneLookup(std::function<void()> lookUp)
{
    phoneLookup_ = std::move(lookUp);
    if (cardDialog_)
        cardDialog_->setPhoneLookup(phoneLookup_);
}

void OrderScreen::setItemInfoHandler(std::function<void()> show)
{
    showItemInfo_ = std::move(show);
    // The button is shown only while a handler is set; an empty function hides it again.
    itemInfoButton_->setVisible(bool(showItemInfo_));
}

void OrderScreen::setEarlierOrdersHandler(std::function<void()> show)
{
    showEarlierOrders_ = std::move(show);
    earlierOrdersButton_->setVisible(bool(showEarlierOrders_));
}

void OrderScreen::setSaveHandler(std::function<void()> save)
{
    save_ = std::move(save);
    saveButton_->setVisible(bool(save_));
}

void OrderScreen::enableSave()
{
    // Only enables the button; nothing in this screen disables it.
    saveButton_->setEnabled(true);
}

void OrderScreen::loadDepartments()
{
    // The editor reloads the department list into the head first.
    runAction(prompter_, [&] { editor_.refreshDepartments(); });
    const OrderHead& head = editor_.entry().head;
    // With refreshing_ set, clearing and refilling the combo cannot overwrite head.department.
    // Index -1 followed by the edit text shows the entry's department even when it is not in the
    // list.
    refreshing_ = true;
    department_->clear();
    department_->addItems(head.departments);
    department_->setCurrentIndex(-1);
    department_->setEditText(head.department);
    refreshing_ = false;
    // The combo and its label are shown only when departments are in use.
    setDepartmentsShown(head.departmentsInUse);
}

void OrderScreen::setDepartmentsShown(bool shown)
{
    department_->setVisible(shown);
    departmentLabel_->setVisible(shown);
}

void OrderScreen::startNewDocument(NewDocumentKind kind)
{
    // The entry is reset by the editor; departments are reloaded before the refresh, as in the
    // entry-reloaded callback.
    runAction(prompter_, [&] { editor_.startNewDocument(kind); });
    loadDepartments();
    refresh();
    customerNumber_->setFocus(Qt::OtherFocusReason);
}

void OrderScreen::refresh()
{
    // Set for the whole body so that no change handler writes the shown values back into the
    // entry.
    refreshing_ = true;
    const OrderEntry& entry = editor_.entry();
    const OrderHead& head = entry.head;
    const OrderCustomer& customer = head.customer;
    setCaption(centred(head.caption.isEmpty() ? QStringLiteral("Opret ny ordre") : head.caption));
    setTextIfChanged(customerNumber_, customer.number);
    customerNumber_->setToolTip(customer.name);
    setTextIfChanged(customerRow_, customer.rowId);
    setTextIfChanged(contact_, customer.contact);
    payment_->setCurrentIndex(customer.paymentTerm);
    payment_->setEnabled(customer.paymentTermEnabled);
    priceList_->setCurrentIndex(priceList_->findText(customer.priceList));
    // Set only when the text differs, so an unchanged department keeps its cursor and fires no
    // change.
    if (department_->currentText() != head.department)
        department_->setEditText(head.department);
    setTextIfChanged(discount_, customer.discount);
    setTextIfChanged(useDate_, head.useDate);
    datesButton_->setEnabled(head.datesButtonEnabled);
    setTextIfChanged(occasion_, head.occasion);
    setTextIfChanged(covers_, head.covers);
    setTextIfChanged(drivingCharge_, customer.drivingCharge);
    drivingCharge_->setEnabled(customer.delivers);
    deliveryToggle_->setText(customer.delivers ? QStringLiteral("Kørsel") : QStringLiteral("Afhenter"));
    addressToggle_->setText(head.separateAddress ? QStringLiteral("Anden") : QStringLiteral("Samme"));
    setTextIfChanged(total_, head.total);
    setTextIfChanged(copiedOrderNumber_, head.copiedOrderNumber);
    setTextIfChanged(webOrderNumber_, head.webOrderNumber);
    history_->setText(head.history);
    history_->setVisible(head.historyVisible);
    // Compared first, because setPlainText would reset the cursor and fire textChanged even for
    // the same text.
    if (customerInfo_->toPlainText() != head.customerInfo)
        customerInfo_->setPlainText(head.customerInfo);
    if (orderText_->toPlainText() != head.orderText)
        orderText_->setPlainText(head.orderText);
    groupGrid_->setVisible(head.groupGridShown);
    itemGrid_->setVisible(!head.groupGridShown);
    // An issued document: what sets its amount is shown, not changed; its
    // texts, dates and delivery address stay open.
    const bool locked = head.amountLocked;
    for (QLineEdit* field : {customerNumber_, discount_, covers_, drivingCharge_})
        field->setReadOnly(locked);
    for (QWidget* control : {static_cast<QWidget*>(priceList_), static_cast<QWidget*>(deliveryToggle_),
                             static_cast<QWidget*>(groupGrid_), static_cast<QWidget*>(itemGrid_)})
        control->setEnabled(!locked);
    // Cleared before fillGroups and the note dialog's refresh; neither of them goes through the
    // guarded handlers.
    refreshing_ = false;
    fillGroups();
    noteDialog_->refresh();
}

void OrderScreen::fillGroups()
{
    const QList<ItemGroup>& groups = editor_.entry().head.groups;
    // Painting is paused while every row is replaced, and resumed afterwards.
    groupGrid_->setUpdatesEnabled(false);
    groupGrid_->setRowCount(int(groups.size()));
    for (int r = 0; r < groups.size(); ++r) {
        auto* nr = new QTableWidgetItem;
        // The group number is stored as data rather than text, so the cell keeps the value's own
        // type.
        nr->setData(Qt::DisplayRole, groups[r].nr);
        groupGrid_->setItem(r, 0, nr);
        groupGrid_->setItem(r, 1, new QTableWidgetItem(groups[r].name));
        groupGrid_->setItem(r, 2, new QTableWidgetItem(QString::number(groups[r].id)));
    }
    groupGrid_->setUpdatesEnabled(true);
    noGroups_->setVisible(groups.isEmpty());
    noGroups_->adjustSize();
    // With groups present, the first one becomes current.
    if (!groups.isEmpty())
        groupGrid_->setCurrentCell(0, 0);
}

void OrderScreen::fillOrderLinesView()
{
    // A web order on screen lists the web shop's lines, not work lines.
    if (editor_.state().webOrderOnScreen)
        fillLineList(lineList_, webOrderLineRows(editor_.entry().webLines));
    else
        lineListPanel_->fill();
}

// As the overload above, except that work lines are shown from the list passed in.
void OrderScreen::fillOrderLinesView(QList<WorkLine>& lines)
{
    if (editor_.state().webOrderOnScreen)
        fillLineList(lineList_, webOrderLineRows(editor_.entry().webLines));
    else
        lineListPanel_->fill(lines);
}

void OrderScreen::showTotal()
{
    // The editor recomputes head.total through runAction, so a failure reaches the prompter.
    runAction(prompter_, [this] { editor_.updateTotal(); });
    // May run inside refresh(), when the cover count it sets moves lines.
    const bool wasRefreshing = refreshing_;
    // The earlier flag is restored rather than cleared, so a refresh() around this call stays
    // guarded to its end.
    refreshing_ = true;
    setTextIfChanged(total_, editor_.entry().head.total);
    refreshing_ = wasRefreshing;
}

void OrderScreen::showCustomerCard()
{
    // The screen is brought up to the entry before the modal card and again after it, since the
    // card edits the entry's card and contact.
    refresh();
    customerCard()->exec();
    refresh();
}

void OrderScreen::showDatesDialog()
{
    refresh();
    datesDialog()->exec();
    refresh();
}

void OrderScreen::showDeliveryAddress()
{
    // Modal, and unlike the card with no refresh before; the screen is refreshed after it closes.
    deliveryDialog_->exec();
    refresh();
}

void OrderScreen::readBack()
{
    // Only these two fields are copied back here; the others reach the entry as they are edited.
    OrderHead& head = editor_.entry().head;
    head.customer.number = customerNumber_->text();
    head.useDate = useDate_->text();
}

bool OrderScreen::eventFilter(QObject* watched, QEvent* event)
{
    // When the width changes, the label's minimum height becomes the height its wrapped text needs
    // at that width: a narrower label wraps to more lines and asks for more height.
    if (watched == history_ && event->type() == QEvent::Resize) {
        const int needed = history_->heightForWidth(history_->width());
        // A height of 0 or less, or one already set, is skipped, so setting the minimum does not
        // start another round of layout. Returning false lets the label handle its own resize.
        if (needed > 0 && needed != history_->minimumHeight())
            history_->setMinimumHeight(needed);
        return false;
    }
    // The focus taken by the ribbon (a button an accessibility client
    // presses) or by nothing leaves the customer number unfinished, not for
    // another field: no look-up, no card.
    const QWidget* next = QApplication::focusWidget();
    // Only a move to a widget inside this screen counts as leaving the customer number: the
    // current text is copied back, the editor looks the customer up, and the screen follows.
    if (watched == customerNumber_ && isFieldExit(event) && next && isAncestorOf(next)) {
        readBack();
        runAction(prompter_, [this] { editor_.customerNumberLeft(); });
        refresh();
    } else if (watched == useDate_) {
        // On entering the field only the text is copied back and the editor told; the screen is
        // not refreshed.
        if (isFieldEntry(event)) {
            readBack();
            editor_.useDateEntered();
        } else if (isFieldExit(event)) {
            readBack();
            runAction(prompter_, [this] { editor_.useDateLeft(); });
            refresh();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return or Enter is taken here and not passed on: the date is settled, the screen
            // refreshed, and the focus moved to the occasion.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                readBack();
                editor_.useDateEnterPressed();
                refresh();
                occasion_->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    } else if (watched == discount_ && isFieldExit(event)) {
        // The screen is refreshed before the refusal is applied, so the discount shown is the
        // entry's; the focus stays in the field when the editor refuses it.
        bool ok = true;
        runAction(prompter_, [&] { ok = editor_.orderDiscountLeft(); });
        refresh();
        if (!ok)
            keepFocus(discount_);
    } else if (isFieldExit(event) && (watched == drivingCharge_ || watched == covers_ || watched == occasion_)) {
        // A count or an amount that can't be read is refused: the focus stays.
        const bool ok = watched == covers_ ? editor_.coversLeft()
            : watched == drivingCharge_    ? editor_.drivingChargeLeft()
                                           : true;
        if (!ok) {
            keepFocus(static_cast<QWidget*>(watched));
        } else {
            refresh();
            // The field left last, for the item-info command.
            editor_.state().lastOrderField = watched == covers_ ? OrderField::Covers
                : watched == occasion_                          ? OrderField::Occasion
                                                                : OrderField::None;
        }
    } else if (watched == deliveryToggle_ && isFieldExit(event)) {
        // Leaving the delivery toggle also forgets the last order field.
        editor_.state().lastOrderField = OrderField::None;
    }
    // Every event, handled above or not, also goes on to ScreenPanel's filter.
    return ScreenPanel::eventFilter(watched, event);
}

} // namespace vardolin
