/*
 * Shows the earlier-documents list and the preview of one document as two dialogs that are not
 * modal. The table model holds EarlierOrderRow values; it gives display text per column and the
 * document's ID under Qt::UserRole. The list dialog turns a double-click or Return on a row into
 * previewRequested with that ID. The preview dialog is read-only: showPreview copies an
 * OrderPreview into its fields, disabled controls and line list. Its Flyt button only emits
 * takeOverClicked, so the writing is done by whoever listens.
 */
#include "orders/EarlierOrdersDialog.h"

#include "masterdata/CustomerCard.h"
#include "masterdata/LabelledField.h"
#include "orders/LineListPanel.h"
#include "shell/Numbers.h"
#include "shell/Texts.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// One header per model column, in the column enum's order; the array's length is tied to
// ColumnCount.
const char* const earlierHeaders[EarlierOrdersModel::ColumnCount] = {
    "Kunde Nr.", "Kunde Navn", "Brugs Dato", "Modt. Dato", "Status", "Faktura",
};

QLineEdit* readOnlyField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    return field;
}

} // namespace

// ---------------------------------------------------------------------------

EarlierOrdersModel::EarlierOrdersModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void EarlierOrdersModel::setRows(QList<EarlierOrderRow> rows)
{
    // A full reset, because the whole list is replaced; attached views drop their current index
    // and selection.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int EarlierOrdersModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int EarlierOrdersModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EarlierOrdersModel::data(const QModelIndex& index, int role) const
{
    // An index past the last row gives an empty value instead of reading outside rows_.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const EarlierOrderRow& row = rows_.at(index.row());
    // The ID is returned under Qt::UserRole for every column, not only the first.
    if (role == Qt::UserRole)
        return row.id;
    // Accessible text is the same as the display text.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Customer:
        return row.customer;
    case Name:
        return row.name;
    case UseFrom:
        return formatDate(row.useFrom);
    case Made:
        return formatDate(row.made);
    case Status:
        return row.status;
    case Invoice:
        return row.invoice;
    default:
        return {};
    }
}

QVariant EarlierOrdersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal headers have text; the vertical header is hidden by the dialog.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return QString::fromUtf8(earlierHeaders[section]);
    return {};
}

// ---------------------------------------------------------------------------

EarlierOrdersDialog::EarlierOrdersDialog(QWidget* parent)
    : QDialog(parent)
    , view_(new QTableView(this))
    , model_(new EarlierOrdersModel(this))
{
    setObjectName(QStringLiteral("EarlierOrdersDialog"));
    setWindowTitle(QStringLiteral("Vælg en ordre"));
    // Not modal, so the window under it still takes input while the list is open.
    setModal(false);
    view_->setModel(model_);
    view_->setAccessibleName(QStringLiteral("Tidligere ordrer"));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAlternatingRowColors(true);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setStretchLastSection(true);
    // Sample texts as wide as the expected content. Each column gets the wider of its sample and
    // its header, plus 18 pixels, and the dialog opens at the sum of these widths plus 40.
    const char* const samples[EarlierOrdersModel::ColumnCount] = {
        "20456789-12", "Vestergaard Catering", "00-00-0000", "00-00-0000", "Web Faktureret/Krediteret",
        "500100 - 00-00-0000",
    };
    int total = 0;
    for (int column = 0; column < EarlierOrdersModel::ColumnCount; ++column) {
        const int width = std::max(view_->fontMetrics().horizontalAdvance(QString::fromUtf8(samples[column])),
                                   view_->horizontalHeader()->fontMetrics().horizontalAdvance(
                                       QString::fromUtf8(earlierHeaders[column])))
                          + 18;
        view_->setColumnWidth(column, width);
        total += width;
    }
    // The filter turns Return and Enter on the view into a preview request; see eventFilter.
    view_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    resize(total + 40, 360);

    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double-click below the last row gives an invalid index and is ignored.
        if (index.isValid())
            Q_EMIT previewRequested(model_->rowAt(index.row()).id);
    });
}

void EarlierOrdersDialog::showList(const EarlierOrders& list)
{
    // The caption from listFor becomes the window title.
    setWindowTitle(list.caption);
    model_->setRows(list.rows);
    // The first row is made current, so Return previews it without a click.
    if (model_->rowCount() > 0)
        view_->setCurrentIndex(model_->index(0, 0));
    // show, raise and activateWindow also bring a dialog that is already open to the front.
    show();
    raise();
    activateWindow();
}

bool EarlierOrdersDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Acts only when a row is current. The key is consumed, so the view does not handle it as
        // well.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && view_->currentIndex().isValid()) {
            Q_EMIT previewRequested(model_->rowAt(view_->currentIndex().row()).id);
            return true;
        }
    }
    // Every other event goes on to the base class.
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

OrderPreviewDialog::OrderPreviewDialog(const LanguageTexts& texts, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OrderPreviewDialog"));
    setWindowTitle(QStringLiteral("Ordre"));
    setModal(false);

    auto* head = new QWidget(this);
    auto* grid = new QGridLayout(head);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;

    customerNumber_ = readOnlyField(head);
    grid->addWidget(labelFor(QStringLiteral("Kunde Nr."), customerNumber_), row, 0);
    grid->addWidget(customerNumber_, row++, 1);

    contact_ = readOnlyField(head);
    grid->addWidget(labelFor(QStringLiteral("Att."), contact_), row, 0);
    grid->addWidget(contact_, row++, 1);

    // One entry per payment term, from consecutive text IDs. The preview's paymentTerm picks among
    // them by index.
    payment_ = new QComboBox(head);
    for (int i = 0; i < paymentTermCount; ++i)
        payment_->addItem(texts.textById(1331 + i));
    // Disabled, like the delivery toggle, so the preview shows the term but it can't be changed.
    payment_->setEnabled(false);
    grid->addWidget(labelFor(QStringLiteral("Betaling"), payment_), row, 0);
    grid->addWidget(payment_, row++, 1);

    priceList_ = readOnlyField(head);
    grid->addWidget(labelFor(QStringLiteral("Prisliste"), priceList_), row, 0);
    grid->addWidget(priceList_, row++, 1);

    discount_ = readOnlyField(head);
    grid->addWidget(labelFor(QStringLiteral("R/T. "), discount_), row, 0);
    grid->addWidget(discount_, row++, 1);

    useDate_ = readOnlyField(head);
    grid->addWidget(labelFor(QStringLiteral("Brugsdato"), useDate_), row, 0);
    grid->addWidget(useDate_, row++, 1);

    occasion_ = readOnlyField(head);
    grid->addWidget(labelFor(QStringLiteral("Anledning "), occasion_), row, 0);
    grid->addWidget(occasion_, row++, 1);

    covers_ = readOnlyField(head);
    grid->addWidget(labelFor(texts.textById(77), covers_), row, 0);
    grid->addWidget(covers_, row++, 1);

    deliveryToggle_ = new QPushButton(QStringLiteral("Kørsel"), head);
    // Checkable so that its checked state can show pickup; showPreview checks it for an order that
    // is not delivered.
    deliveryToggle_->setCheckable(true);
    deliveryToggle_->setEnabled(false);
    drivingCharge_ = readOnlyField(head);
    nameField(drivingCharge_, QStringLiteral("Pris for kørsel"));
    auto* deliveryRow = new QHBoxLayout;
    deliveryRow->addWidget(deliveryToggle_);
    deliveryRow->addWidget(drivingCharge_, 1);
    grid->addLayout(deliveryRow, row++, 0, 1, 2);

    history_ = new QLabel(head);
    history_->setWordWrap(true);
    // Plain text, so the names in the history are never read as markup.
    history_->setTextFormat(Qt::PlainText);
    grid->addWidget(history_, row++, 0, 1, 2);

    orderText_ = new QTextEdit(head);
    orderText_->setReadOnly(true);
    orderText_->setMaximumHeight(90);
    grid->addWidget(labelFor(QStringLiteral("Ordre tekst"), orderText_), row, 0, Qt::AlignTop);
    grid->addWidget(orderText_, row++, 1);
    // The stretch row below the fields keeps them packed at the top.
    grid->setRowStretch(row, 1);

    lineList_ = new QTreeWidget(this);
    lineList_->setObjectName(QStringLiteral("previewLineList"));
    lineList_->setAccessibleName(QStringLiteral("Ordrelinjer"));
    setUpLineList(lineList_);

    takeOver_ = new QPushButton(QStringLiteral("Flyt"), this);
    takeOver_->setToolTip(QStringLiteral("Linjerne overtages af ordren på ordreskærmen"));
    close_ = new QPushButton(QStringLiteral("Luk"), this);
    // Neither button becomes an automatic default, so pressing Return while a button has focus
    // doesn't fire Flyt or Luk.
    close_->setAutoDefault(false);
    takeOver_->setAutoDefault(false);

    auto* body = new QHBoxLayout;
    body->addWidget(head, 0);
    body->addWidget(lineList_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(takeOver_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // Sizes follow the width of M in the dialog's font. With an 8-pixel M, the head is at least
    // 208 pixels wide, the line list at least 480, and the dialog opens at 720 by 272.
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    head->setMinimumWidth(26 * em);
    // Room for the line list's item names beside the head.
    lineList_->setMinimumWidth(60 * em);
    resize(90 * em, 34 * em);

    connect(takeOver_, &QPushButton::clicked, this, &OrderPreviewDialog::takeOverClicked);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
}

void OrderPreviewDialog::showPreview(const OrderPreview& preview)
{
    setWindowTitle(QStringLiteral("Ordre ") + preview.orderNumber);
    history_->setText(preview.history);
    orderText_->clear();
    // Cleared first, so a document without order text doesn't show the previous one's.
    if (!preview.orderText.isEmpty())
        orderText_->setPlainText(preview.orderText);
    customerNumber_->setText(preview.customerNumber);
    customerNumber_->setToolTip(preview.customerName);
    contact_->setText(preview.contact);
    // With no readable term, the box keeps whatever the last preview set.
    if (preview.paymentTerm)
        payment_->setCurrentIndex(*preview.paymentTerm);
    priceList_->setText(preview.priceList);
    useDate_->setText(preview.useDate);
    discount_->setText(preview.discount);
    occasion_->setText(preview.occasion);
    covers_->setText(preview.covers);
    // Checked means pickup: the button then reads Afhenter, and Kørsel when the order is
    // delivered.
    deliveryToggle_->setChecked(!preview.delivers);
    deliveryToggle_->setText(preview.delivers ? QStringLiteral("Kørsel") : QStringLiteral("Afhenter"));
    drivingCharge_->setEnabled(preview.delivers);
    // For a pickup order the charge field is emptied and disabled.
    drivingCharge_->setText(preview.delivers ? preview.drivingCharge : QString());
    fillLineList(lineList_, preview.rows);

    // show runs only when the dialog is hidden; raise and activate run every time, so a repeated
    // preview comes to the front.
    if (!isVisible())
        show();
    raise();
    activateWindow();
    // Focus goes to the customer number field each time a preview is shown.
    customerNumber_->setFocus(Qt::OtherFocusReason);
}

} // namespace vardolin
