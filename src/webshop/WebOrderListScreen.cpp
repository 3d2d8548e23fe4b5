/*
 * Shows the waiting web orders of a WebOrderListModel in a sortable table behind a
 * QSortFilterProxyModel, with a text field that filters every column. A double-click or a key
 * press is read through the proxy, mapped back to the model's row and turned into the order number
 * that importRequested or removeRequested carries. A label over the view's viewport stands in for
 * an empty table. It is updated after each filter change and each model reset, and a reset also
 * makes the first row current.
 */
#include "webshop/WebOrderListScreen.h"

#include "webshop/WebOrders.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace vardolin {

WebOrderListScreen::WebOrderListScreen(WebOrderListModel& model, QWidget* parent)
    : ScreenPanel(centred(QStringLiteral("WebOrdre Liste")), parent)
    , model_(model)
    , proxy_(new QSortFilterProxyModel(this))
    , filter_(new QLineEdit(body()))
    , view_(new QTableView(body()))
    , empty_(new QLabel(QStringLiteral("<Ingen WebOrdre at vise>"), view_->viewport()))
{
    setObjectName(QStringLiteral("WebOrderListScreen"));
    proxy_->setSourceModel(&model_);
    // Column -1 makes the filter match text in any column, so both a customer name and a phone
    // number find the row.
    proxy_->setFilterKeyColumn(-1);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    filter_->setObjectName(QStringLiteral("webOrderFilter"));
    filter_->setPlaceholderText(QStringLiteral("Klik her for at definere et filter"));
    filter_->setAccessibleName(QStringLiteral("Filter"));
    filter_->setClearButtonEnabled(true);
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A fixed string, not a pattern, so characters such as '.' or '*' typed by the user match
        // themselves; spaces around the text are dropped.
        proxy_->setFilterFixedString(text.trimmed());
        showEmptyText();
    });

    view_->setObjectName(QStringLiteral("webOrderList"));
    view_->setAccessibleName(QStringLiteral("WebOrdre"));
    view_->setModel(proxy_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAlternatingRowColors(true);
    view_->setSortingEnabled(true);
    // Column -1 leaves the rows in the order the model gives them until the user clicks a header.
    view_->sortByColumn(-1, Qt::AscendingOrder);
    view_->verticalHeader()->hide();
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(WebOrderListModel::CustomerNumber, 110);
    header->resizeSection(WebOrderListModel::CustomerName, 220);
    header->resizeSection(WebOrderListModel::Received, 130);
    header->resizeSection(WebOrderListModel::UseDate, 95);
    header->resizeSection(WebOrderListModel::Price, 95);
    header->resizeSection(WebOrderListModel::Approved, 75);
    header->setSectionResizeMode(WebOrderListModel::Message, QHeaderView::Stretch);
    view_->installEventFilter(this);
    // A row whose order number the model rejects emits nothing.
    connect(view_, &QTableView::doubleClicked, this, [this] {
        if (const std::optional<qint64> number = currentOrderNumber())
            Q_EMIT importRequested(*number);
    });

    empty_->setTextFormat(Qt::PlainText);
    // A child of the viewport, so it sits inside the table's area and is not part of the layout
    // below.
    empty_->move(8, 8);
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        showEmptyText();
        selectFirstRow();
    });
    showEmptyText();

    auto* layout = new QVBoxLayout(body());
    layout->addWidget(filter_);
    layout->addWidget(view_, 1);
}

std::optional<qint64> WebOrderListScreen::currentOrderNumber() const
{
    const QModelIndex index = view_->currentIndex();
    if (!index.isValid())
        return std::nullopt;
    // The current index belongs to the proxy, and after sorting or filtering its row differs from
    // the model's, so it is mapped back first.
    return model_.orderNumberAt(proxy_->mapToSource(index).row());
}

void WebOrderListScreen::selectFirstRow()
{
    // Row 0 of the proxy is the first row as sorted and filtered; with no rows nothing is made
    // current.
    if (proxy_->rowCount() > 0)
        view_->setCurrentIndex(proxy_->index(0, 0));
}

void WebOrderListScreen::showEmptyText()
{
    empty_->setVisible(proxy_->rowCount() == 0);
    empty_->adjustSize();
}

bool WebOrderListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const std::optional<qint64> number = currentOrderNumber();
        if (key == Qt::Key_Delete) {
            if (number)
                Q_EMIT removeRequested(*number);
            // Delete and Enter are consumed even with no current row, so the view never acts on
            // them itself.
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (number)
                Q_EMIT importRequested(*number);
            return true;
        }
    }
    return ScreenPanel::eventFilter(watched, event);
}

} // namespace vardolin
