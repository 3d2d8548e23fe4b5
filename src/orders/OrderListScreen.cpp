/*
 * Shows a list of document rows in a table whose columns fit the window. OrderListModel holds
 * every row of a fill in rows_ and, in shown_, the rows_ indexes of the rows that pass the
 * customer filter; view rows map through shown_, so filtering and sorting rearrange shown_ without
 * touching rows_, and placeRow keeps both in step when one row moves. OrderListScreen owns the
 * view and model: a fill sets the rows, then measureColumns works out each column's natural,
 * whole-heading and least width, and fitColumns divides the viewport among the visible columns,
 * again on each resize and sort change. Key presses, double-clicks, heading clicks and the "fak"
 * box become signals for the owning module.
 */
#include "orders/OrderListScreen.h"

#include "shell/Numbers.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace vardolin {

namespace {

// Headings in column order; the invoice-number heading is replaced by numberCaption_ in
// headerData.
const char* const headers[OrderListModel::ColumnCount] = {
    "",           "Kunde Nr.", "Kunde Navn", "Anledning", "Lev. Dato", "Brugs Dato", "Retur Dato",
    "Modt. Dato", "Status",    "Faktura Nr", "Fak. Dato", "Opret",     "Afdeling",   "Total",
    "Retur",      "hh",        "ikpak",      "pak",       "fak",
};

// These columns show a box and never text.
bool isCheckColumn(int column)
{
    return column == OrderListModel::Ticked || column == OrderListModel::NotPacked
           || column == OrderListModel::Packed || column == OrderListModel::InvoiceReady;
}

bool checkOf(const OrderListRow& row, int column)
{
    switch (column) {
    case OrderListModel::Ticked:
        return row.ticked;
    case OrderListModel::NotPacked:
        return row.notPacked;
    case OrderListModel::Packed:
        return row.packed;
    case OrderListModel::InvoiceReady:
        return row.invoiceReady;
    default:
        return false;
    }
}

// Check columns and unknown columns give an empty string; dates go through formatDate.
QString textOf(const OrderListRow& row, int column)
{
    switch (column) {
    case OrderListModel::Customer:
        return row.customer;
    case OrderListModel::Name:
        return row.name;
    case OrderListModel::Occasion:
        return row.occasion;
    case OrderListModel::Delivery:
        return formatDate(row.delivery);
    case OrderListModel::UseFrom:
        return formatDate(row.useFrom);
    case OrderListModel::ReturnDate:
        return formatDate(row.returnDate);
    case OrderListModel::Made:
        return formatDate(row.made);
    case OrderListModel::Status:
        return row.status;
    case OrderListModel::InvoiceNumber:
        return row.invoiceNumber;
    case OrderListModel::InvoiceDate:
        return formatDate(row.invoiceDate);
    case OrderListModel::Employee:
        return row.employee;
    case OrderListModel::Department:
        return row.department;
    case OrderListModel::Total:
        return row.total;
    case OrderListModel::Returned:
        return row.returned;
    case OrderListModel::Id:
        return QString::number(row.id);
    default:
        return {};
    }
}

// What the total column sorts by: the amount, a blank one as 0.
double sortedAmount(const OrderListRow& row)
{
    // An amount parseAmount cannot read also counts as 0.
    return parseAmount(row.total).value_or(0);
}

// Whether row a goes before row b when the list is sorted by `column`.
bool sortsBefore(const OrderListRow& a, const OrderListRow& b, int column)
{
    switch (column) {
    case OrderListModel::Delivery:
        // Dates are compared by value, not by their shown text.
        return a.delivery < b.delivery;
    case OrderListModel::UseFrom:
        return a.useFrom < b.useFrom;
    case OrderListModel::ReturnDate:
        return a.returnDate < b.returnDate;
    case OrderListModel::Made:
        return a.made < b.made;
    case OrderListModel::InvoiceDate:
        return a.invoiceDate < b.invoiceDate;
    case OrderListModel::Total:
        return sortedAmount(a) < sortedAmount(b);
    case OrderListModel::Id:
        return a.id < b.id;
    default:
        // false sorts before true, so unchecked rows come first when ascending.
        if (isCheckColumn(column))
            return checkOf(a, column) < checkOf(b, column);
        // Text columns compare without regard to case.
        return textOf(a, column).compare(textOf(b, column), Qt::CaseInsensitive) < 0;
    }
}

} // namespace

// ---------------------------------------------------------------------------

OrderListModel::OrderListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// applyFilter also clears sorted_, so a fresh fill counts as being in fill order.
void OrderListModel::setRows(QList<OrderListRow> rows, const QString& filterColumn, const QString& filterText)
{
    beginResetModel();
    rows_ = std::move(rows);
    filterColumn_ = filterColumn;
    filterText_ = filterText;
    applyFilter();
    endResetModel();
}

bool OrderListModel::showsFillOrderThrough(const QString& filterColumn, const QString& filterText) const
{
    // True only while shown_ is in fill order and the caller's filter is the one applied, the case
    // in which a position in the fill is a position on screen.
    return !sorted_ && filterColumn_ == filterColumn && filterText_ == filterText;
}

// position counts in rows_ with the old row already removed. Example: shown_ {0,2,5}; removing
// rows_ index 2 gives at = 1, erases it and lowers the rest: {0,4}; inserting at position 3 gives
// at = 1, raises the rest to {0,5} and, if the row passes the filter, inserts 3: {0,3,5}.
void OrderListModel::placeRow(OrderListRow row, int position)
{
    // The shown rows stay in the fill's order: shown_ is ascending.
    const auto shownAt = [this](int index) {
        // Index of the first shown_ entry not below `index`, found by binary search since shown_
        // is ascending.
        return static_cast<int>(std::lower_bound(shown_.begin(), shown_.end(), index) - shown_.begin());
    };
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_.at(i).id != row.id)
            continue;
        const int at = shownAt(i);
        const bool shown = at < int(shown_.size()) && shown_[size_t(at)] == i;
        if (shown)
            beginRemoveRows({}, at, at);
        rows_.removeAt(i);
        if (shown)
            shown_.erase(shown_.begin() + at);
        // Entries after the removed row point one lower because rows_ shifted; done whether or not
        // the row was shown.
        for (size_t k = size_t(at); k < shown_.size(); ++k)
            --shown_[k];
        if (shown)
            endRemoveRows();
        break;
    }
    // A position past the end appends.
    position = std::clamp(position, 0, int(rows_.size()));
    const int at = shownAt(position);
    for (size_t k = size_t(at); k < shown_.size(); ++k)
        ++shown_[k];
    // A row that fails the filter goes into rows_ only and stays unseen.
    const bool shows = passesCustomerFilter(row, filterColumn_, filterText_);
    if (shows)
        beginInsertRows({}, at, at);
    rows_.insert(position, std::move(row));
    if (shows) {
        shown_.insert(shown_.begin() + at, position);
        endInsertRows();
    }
}

void OrderListModel::setCustomerFilter(const QString& column, const QString& text)
{
    beginResetModel();
    filterColumn_ = column;
    filterText_ = text;
    applyFilter();
    endResetModel();
}

void OrderListModel::applyFilter()
{
    // shown_ is rebuilt in rows_ order, so any heading sort is undone.
    sorted_ = false;
    shown_.clear();
    shown_.reserve(rows_.size());
    for (int i = 0; i < rows_.size(); ++i) {
        if (passesCustomerFilter(rows_.at(i), filterColumn_, filterText_))
            shown_.push_back(i);
    }
}

const OrderListRow& OrderListModel::rowAt(int row) const
{
    return rows_.at(shown_.at(static_cast<size_t>(row)));
}

// Linear scan of the shown rows; -1 when the document is absent or filtered out.
int OrderListModel::rowOf(qint64 id) const
{
    for (size_t i = 0; i < shown_.size(); ++i) {
        if (rows_.at(shown_[i]).id == id)
            return static_cast<int>(i);
    }
    return -1;
}

QList<qint64> OrderListModel::tickedIds() const
{
    QList<qint64> ids;
    // Only shown rows, in their view order, including a sorted one.
    for (const int index : shown_) {
        if (rows_.at(index).ticked)
            ids << rows_.at(index).id;
    }
    return ids;
}

void OrderListModel::setTicked(const QList<qint64>& ids)
{
    // Every row in rows_, hidden ones too; rows whose ID is not given lose their tick.
    for (OrderListRow& row : rows_)
        row.ticked = ids.contains(row.id);
    if (!shown_.empty())
        Q_EMIT dataChanged(index(0, Ticked), index(rowCount() - 1, Ticked), {Qt::CheckStateRole});
}

void OrderListModel::setNumberCaption(const QString& caption)
{
    // The heading is only signalled as changed when it really changes.
    if (caption == numberCaption_)
        return;
    numberCaption_ = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, InvoiceNumber, InvoiceNumber);
}

int OrderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int OrderListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const OrderListRow& row = rowAt(index.row());
    const int column = index.column();
    // Check columns give only a state and "Ja"/"Nej" for screen readers, no display text.
    if (isCheckColumn(column)) {
        if (role == Qt::CheckStateRole)
            return checkOf(row, column) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::AccessibleTextRole)
            return checkOf(row, column) ? QStringLiteral("Ja") : QStringLiteral("Nej");
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return textOf(row, column);
    case Qt::TextAlignmentRole:
        if (column == Total)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    // The document ID, for any view code that asks by role.
    case Qt::UserRole:
        return row.id;
    default:
        return {};
    }
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    const QString caption = section == InvoiceNumber ? numberCaption_ : QString::fromUtf8(headers[section]);
    if (role == Qt::DisplayRole)
        return caption;
    if (role == Qt::AccessibleTextRole)
        return section == Ticked ? QStringLiteral("Udskriv") : caption;
    return {};
}

Qt::ItemFlags OrderListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Only the tick and "fak" boxes can be clicked; "ikpak" and "pak" only show.
    if (index.column() == Ticked || index.column() == InvoiceReady)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool OrderListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.row() >= rowCount())
        return false;
    // The view row is mapped to its rows_ index through shown_.
    OrderListRow& row = rows_[shown_.at(static_cast<size_t>(index.row()))];
    if (index.column() == Ticked) {
        row.ticked = value.toInt() == Qt::Checked;
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    if (index.column() == InvoiceReady) {
        // What the box means is asked and written by the list; the row shows
        // the stored state once the list is filled again.
        Q_EMIT invoiceReadyClicked(row.id);
        return false;
    }
    return false;
}

void OrderListModel::sort(int column, Qt::SortOrder order)
{
    // The view calls sort with the indicator's section, which is -1 when no heading is sorted;
    // this returns at once then, keeping the fill order.
    if (column < 0 || column >= ColumnCount)
        return;
    Q_EMIT layoutAboutToBeChanged();
    sorted_ = true;
    // The view's persistent indexes (current row, selection) are taken before the sort and moved
    // after it, so they follow their documents.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> oldShown = shown_;
    if (column == Total) {
        // Each amount read once, not at every comparison.
        std::vector<double> amounts(size_t(rows_.size()));
        for (int index : shown_)
            amounts[size_t(index)] = sortedAmount(rows_.at(index));
        // Stable sort, with the arguments swapped rather than the result negated for descending,
        // so equal rows keep their previous order either way.
        std::stable_sort(shown_.begin(), shown_.end(), [&](int a, int b) {
            return order == Qt::AscendingOrder ? amounts[size_t(a)] < amounts[size_t(b)]
                                               : amounts[size_t(b)] < amounts[size_t(a)];
        });
    } else {
        std::stable_sort(shown_.begin(), shown_.end(), [&](int a, int b) {
            return order == Qt::AscendingOrder ? sortsBefore(rows_.at(a), rows_.at(b), column)
                                               : sortsBefore(rows_.at(b), rows_.at(a), column);
        });
    }
    QModelIndexList after;
    for (const QModelIndex& index : before) {
        // Old view row to rows_ index, then to its new view row: with old shown_ {4,1,7} and new
        // {1,7,4}, an index on row 0 (rows_ 4) moves to row 2.
        const int source = oldShown.at(static_cast<size_t>(index.row()));
        const auto found = std::find(shown_.begin(), shown_.end(), source);
        after << createIndex(static_cast<int>(found - shown_.begin()), index.column());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

// ---------------------------------------------------------------------------

OrderListScreen::OrderListScreen(QWidget* parent)
    : ScreenPanel(QString(), parent)
    , view_(new QTableView(body()))
    , model_(new OrderListModel(this))
{
    setObjectName(QStringLiteral("OrderListScreen"));
    view_->setObjectName(QStringLiteral("orderList"));
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAlternatingRowColors(true);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    // Rows of one height: the view never measures the rows of a long list.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 8);
    view_->horizontalHeader()->setHighlightSections(false);
    // -1: no column is sorted, so rows stay in fill order until a heading is clicked.
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view_->setSortingEnabled(true);
    // Key presses on the view and resizes of its viewport go through eventFilter.
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    // Headings wrap at their blanks rather than be cut when the list is
    // narrow.
    view_->horizontalHeader()->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    view_->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    // Height of a one-line heading row, measured before any heading wraps; the base for the
    // two-line height and the sort-mark width.
    oneLineHeader_ = view_->horizontalHeader()->sizeHint().height();
    // Returned and Id stay in the model but are never shown.
    view_->setColumnHidden(OrderListModel::Returned, true);
    view_->setColumnHidden(OrderListModel::Id, true);
    // With no rows yet, the widths come from the samples and headings alone.
    measureColumns();
    fitColumns();

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT openRequested(model_->rowAt(index.row()).id);
    });
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, &OrderListScreen::columnClicked);
    connect(view_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] { fitColumns(); });
    // Queued, so the module refills the list after setData has returned, not while the view is
    // still inside the click.
    connect(model_, &OrderListModel::invoiceReadyClicked, this, &OrderListScreen::invoiceReadyClicked,
            Qt::QueuedConnection);
}

void OrderListScreen::measureColumns()
{
    // A typical value of each column: its widest value for the dates,
    // numbers and amounts, which are never cut; a long one for the text
    // columns, which may shrink to their heading.
    const char* const samples[OrderListModel::ColumnCount] = {
        "",          "20456789-12", "Vestergaard Catering", "Rund fødselsdag", "00-00-0000", "00-00-0000",
        "00-00-0000", "00-00-0000", "Web Faktureret/Krediteret", "500100", "00-00-0000", "KJLP",
        "Odense C",  "123.456,00",  "",          "",           "",           "",           "",
    };
    // These four columns may go below their widest value down to their least width; the others
    // keep room for their whole value.
    const auto shrinks = [](int column) {
        return column == OrderListModel::Name || column == OrderListModel::Occasion
               || column == OrderListModel::Status || column == OrderListModel::Department;
    };
    const QFontMetrics cell = view_->fontMetrics();
    const QFontMetrics heading = view_->horizontalHeader()->fontMetrics();
    // The cell's and the heading's margins and the grid line.
    const int margin = 2 * view_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
    // Room for a check box with the same margins.
    const int tick = view_->style()->pixelMetric(QStyle::PM_IndicatorWidth) + margin;
    // A shown list is measured by what its first rows hold: an empty column
    // narrows to its heading, and a name keeps room to be read.
    const int measured = std::min(model_->rowCount(), 1000);
    for (int column = 0; column < OrderListModel::ColumnCount; ++column) {
        const QString header = model_->headerData(column, Qt::Horizontal).toString();
        int longestWord = 0;
        // A heading may wrap at its blanks, so its widest word is the narrowest the column's
        // heading can go.
        for (const QString& word : header.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longestWord = std::max(longestWord, heading.horizontalAdvance(word));
        const int sample = cell.horizontalAdvance(QString::fromUtf8(samples[column]));
        int value = sample;
        if (measured > 0) {
            int held = 0;
            for (int row = 0; row < measured; ++row)
                held = std::max(held, cell.horizontalAdvance(model_->index(row, column).data().toString()));
            // Shrinking columns take the widest held value but no more than the sample; others
            // take the widest held value, even one wider or narrower than the sample.
            value = shrinks(column) ? std::min(held, sample) : held;
        }
        const int line = heading.horizontalAdvance(header);
        // The name keeps its sample width as its least; other shrinking columns about seven
        // characters.
        const int readable = column == OrderListModel::Name
                                 ? sample
                                 : cell.horizontalAdvance(QStringLiteral("Xxxxxxx"));
        ColumnRoom& room = rooms_[static_cast<size_t>(column)];
        // natural fits the widest value and the whole heading; headingWhole the heading on one
        // line; least the narrowest allowed.
        room.natural = std::max({value, line, 0}) + margin;
        room.headingWhole = line + margin;
        room.least = (shrinks(column) ? std::max(longestWord, std::min(value, readable))
                                      : std::max(value, longestWord))
                     + margin;
        if (isCheckColumn(column)) {
            room.natural = std::max(room.natural, tick);
            room.least = std::max(room.least, tick);
        }
        // The heading row keeps no column narrower than this.
        room.natural = std::max(room.natural, view_->horizontalHeader()->minimumSectionSize());
        room.least = std::max(room.least, view_->horizontalHeader()->minimumSectionSize());
        // Clamped so that least ≤ headingWhole ≤ natural, which fitColumns relies on.
        room.headingWhole = std::min(std::max(room.headingWhole, room.least), room.natural);
        room.least = std::min(room.least, room.natural);
    }
}

// Starts every column at its natural width, shrinks the shown ones first towards their whole
// heading and then towards their least width, and gives any room left to the name.
void OrderListScreen::fitColumns()
{
    QHeaderView* header = view_->horizontalHeader();
    const int available = view_->viewport()->width();
    std::vector<int> shown;
    std::array<int, OrderListModel::ColumnCount> widths{};
    int total = 0;
    for (int column = 0; column < OrderListModel::ColumnCount; ++column) {
        widths[static_cast<size_t>(column)] = rooms_[static_cast<size_t>(column)].natural;
        if (!view_->isColumnHidden(column)) {
            shown.push_back(column);
            total += widths[static_cast<size_t>(column)];
        }
    }
    // Takes the excess from the shown columns in proportion to what each
    // can give above `floor`.
    const auto shrink = [&](auto floorOf) {
        int excess = total - available;
        if (excess <= 0)
            return;
        int slack = 0;
        for (int column : shown)
            slack += std::max(0, widths[static_cast<size_t>(column)] - floorOf(column));
        if (slack <= 0)
            return;
        for (int column : shown) {
            int& width = widths[static_cast<size_t>(column)];
            const int give = std::max(0, width - floorOf(column));
            // Each column gives in proportion to its slack, plus 1 so rounding cannot leave excess
            // untaken, never more than it can give or than is left. With excess 30, slack 100 and
            // a column able to give 40: min(40, 30, 13) = 13.
            const int taken = std::min({give, excess, (total - available) * give / slack + 1});
            width -= taken;
            excess -= taken;
        }
        // total ends at the available width plus whatever could not be taken.
        total = available + excess;
    };
    shrink([this](int column) {
        const ColumnRoom& room = rooms_[static_cast<size_t>(column)];
        return room.headingWhole < room.natural ? room.headingWhole : room.natural;
    });
    shrink([this](int column) { return rooms_[static_cast<size_t>(column)].least; });
    // Room left over goes to the name, the one column whose values run
    // longer than its typical width: a long name is read whole where the
    // window has room for it.
    if (total < available && !view_->isColumnHidden(OrderListModel::Name))
        widths[static_cast<size_t>(OrderListModel::Name)] += available - total;

    bool wrapped = false;
    // The sort mark takes room beside the heading of the sorted column.
    const int mark = oneLineHeader_ / 2 + 2 * view_->style()->pixelMetric(QStyle::PM_HeaderMargin);
    for (int column = 0; column < OrderListModel::ColumnCount; ++column) {
        const int width = widths[static_cast<size_t>(column)];
        // A width is set only when it differs from the section's current size.
        if (header->sectionSize(column) != width)
            view_->setColumnWidth(column, width);
        const int marked = header->sortIndicatorSection() == column ? mark : 0;
        // A shown column narrower than its one-line heading, plus the sort mark if it is the
        // sorted column, wraps that heading.
        if (!view_->isColumnHidden(column) && width < rooms_[static_cast<size_t>(column)].headingWhole + marked)
            wrapped = true;
    }
    // A wrapped heading takes a second line.
    header->setMinimumHeight(wrapped ? oneLineHeader_ + header->fontMetrics().lineSpacing() : 0);
}

void OrderListScreen::showRows(OrderListKind kind, const QString& heading, QList<OrderListRow> rows,
                               const QString& filterColumn, const QString& filterText)
{
    setCaption(centred(heading));
    view_->setAccessibleName(heading);
    // A fill comes in the list's own order.
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Set before measuring so the number column is measured by its own heading.
    model_->setNumberCaption(numberColumnCaption(kind));
    model_->setRows(std::move(rows), filterColumn, filterText);
    // "ikpak", "pak" and "fak" are shown only for the order list.
    const bool checks = kind == OrderListKind::Orders;
    for (int column : {OrderListModel::NotPacked, OrderListModel::Packed, OrderListModel::InvoiceReady})
        view_->setColumnHidden(column, !checks);
    // The number column's heading is the list's own.
    measureColumns();
    fitColumns();
    // The current row moves to the first row of each fill.
    if (model_->rowCount() > 0)
        view_->setCurrentIndex(model_->index(0, OrderListModel::Customer));
}

bool OrderListScreen::placeRow(OrderListRow row, int position, const QString& filterColumn,
                               const QString& filterText)
{
    // Refuses when a heading sort is on or the filter differs, since position then does not match
    // the screen; the caller fills the whole list instead.
    if (!model_->showsFillOrderThrough(filterColumn, filterText)
        || view_->horizontalHeader()->sortIndicatorSection() != -1)
        return false;
    model_->placeRow(std::move(row), position);
    // A fill comes without ticks.
    model_->setTicked({});
    // The current row moves to the first row, as after a fill.
    if (model_->rowCount() > 0)
        view_->setCurrentIndex(model_->index(0, OrderListModel::Customer));
    return true;
}

void OrderListScreen::showUnfiltered()
{
    // The current document stays current when the filter is lifted, else the first row becomes
    // current.
    const qint64 current = currentId();
    model_->setCustomerFilter(QString(), QString());
    if (!selectDocument(current) && model_->rowCount() > 0)
        view_->setCurrentIndex(model_->index(0, OrderListModel::Customer));
}

qint64 OrderListScreen::currentId() const
{
    const QModelIndex index = view_->currentIndex();
    if (!index.isValid() || index.row() >= model_->rowCount())
        return 0;
    return model_->rowAt(index.row()).id;
}

bool OrderListScreen::selectDocument(qint64 id)
{
    // An ID of 0 or below never selects a row.
    const int row = id > 0 ? model_->rowOf(id) : -1;
    if (row < 0)
        return false;
    view_->setCurrentIndex(model_->index(row, OrderListModel::Customer));
    view_->scrollTo(view_->currentIndex());
    return true;
}

bool OrderListScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Each viewport resize divides the new width among the columns again.
    if (watched == view_->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            Q_EMIT deletePressed(currentId());
            // Returning true keeps the view from handling Delete and Esc itself.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Q_EMIT escapePressed();
            return true;
        }
    }
    return ScreenPanel::eventFilter(watched, event);
}

} // namespace vardolin
