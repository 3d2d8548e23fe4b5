/*
 * Builds and drives the item information dialog, with three read-only tables: an order list, a
 * two-row strip of dates and free counts, and a day list. load fills all three from the ItemInfo
 * queries. calculate refills only the order list from the typed date. Choosing a strip cell
 * refills only the day list through chooseDay and listDay. Each query runs inside runAction with
 * the prompter. The first cell of each list row holds the order's ID under Qt::UserRole, which is
 * why sorting uses a separate role.
 */
#include "masterdata/ItemInfoDialog.h"

#include "masterdata/Forecast.h"
#include "shell/LabelledField.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

const QString windowCaption = QStringLiteral("Vare Info");
// One above Qt::UserRole, which setRow uses for the order's ID on the first cell, so the sort
// value and the ID never overwrite each other.
constexpr int sortRole = Qt::UserRole + 1;

// A cell that sorts by its sort value (a date or a number) when it has one,
// else by its text.
class SortedCell final : public QTableWidgetItem {
public:
    SortedCell(const QString& text, const QVariant& sortValue = {}) : QTableWidgetItem(text)
    {
        if (sortValue.isValid())
            setData(sortRole, sortValue);
    }
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant mine = data(sortRole);
        const QVariant theirs = other.data(sortRole);
        // When both cells have a value, QVariant::compare orders dates and numbers by value; an
        // unordered result counts as not less.
        if (mine.isValid() && theirs.isValid())
            return QVariant::compare(mine, theirs) == QPartialOrdering::Less;
        // A cell without a sort value is less than one with a value, so in ascending order it
        // comes before all valued cells.
        if (mine.isValid() != theirs.isValid())
            return theirs.isValid();
        // When neither cell has a value, the base class compares the display text.
        return QTableWidgetItem::operator<(other);
    }
};

QVariant quantityValue(const QString& text)
{
    const std::optional<double> value = parseAmount(text);
    // A quantity parseAmount cannot read gets no sort value, so it sorts before every readable
    // quantity.
    return value ? QVariant(*value) : QVariant();
}

QTableWidget* list(QWidget* parent, const QStringList& heads, const QString& name)
{
    auto* table = new QTableWidget(0, int(heads.size()), parent);
    table->setHorizontalHeaderLabels(heads);
    makeReadOnlyGrid(table, name);
    // Columns default to 80 pixels; column 1, the name column in both lists, takes the spare
    // width.
    table->horizontalHeader()->setDefaultSectionSize(80);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return table;
}

void setRow(QTableWidget* table, int row, const QList<QTableWidgetItem*>& cells, qint64 id)
{
    for (int c = 0; c < cells.size(); ++c)
        table->setItem(row, c, cells[c]);
    // The table takes ownership of the cells. The ID goes on the first cell only, and an empty
    // cell list sets nothing.
    if (!cells.isEmpty())
        cells.first()->setData(Qt::UserRole, id);
}

QTableWidgetItem* rightAligned(QTableWidgetItem* cell)
{
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return cell;
}

} // namespace

ItemInfoDialog::ItemInfoDialog(Database& db, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , prompter_(prompter)
    , today_([] { return QDate::currentDate(); })
    , orders_(list(this, {QStringLiteral("KundeNr."), QStringLiteral("Navn"), QStringLiteral("Dato"),
                          QStringLiteral("Antal"), QStringLiteral("R-Dato")},
                   QStringLiteral("Ordrer med varen")))
    , strip_(new QTableWidget(2, itemStripDays, this))
    , days_(list(this, {QStringLiteral("KundeNr."), QStringLiteral("Navn"), QStringLiteral("Lev. Dato"),
                        QStringLiteral("Retur Dato"), QStringLiteral("Antal"), QStringLiteral("Info")},
                 QStringLiteral("Ude på dagen")))
    , from_(new QLineEdit(this))
    , calculate_(new QPushButton(QStringLiteral("Beregn"), this))
    , close_(new QPushButton(QStringLiteral("Luk"), this))
    , printButton_(new QPushButton(QStringLiteral("Udskriv"), this))
{
    setWindowTitle(windowCaption);
    resize(1100, 640);

    strip_->setAccessibleName(QStringLiteral("Ledige pr. dag"));
    strip_->horizontalHeader()->hide();
    strip_->setVerticalHeaderLabels({QStringLiteral("Dato"), QStringLiteral("Ledig")});
    strip_->verticalHeader()->setFixedWidth(50);
    strip_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strip_->setSelectionMode(QAbstractItemView::SingleSelection);
    strip_->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    for (int c = 0; c < itemStripDays; ++c)
        strip_->setColumnWidth(c, 88);
    // Tall enough for both rows plus the horizontal scroll bar, with 6 pixels to spare, so the
    // strip never scrolls vertically.
    strip_->setFixedHeight(strip_->verticalHeader()->defaultSectionSize() * 2
                           + strip_->horizontalScrollBar()->sizeHint().height() + 6);

    // Listed by delivery until a column head is clicked.
    orders_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    orders_->setSortingEnabled(true);
    // Ten characters hold a date typed as dd-mm-åååå.
    limitLength(from_, 10);
    from_->setPlaceholderText(QStringLiteral("dd-mm-åååå"));
    from_->setMaximumWidth(110);
    calculate_->setAccessibleName(calculate_->text());
    close_->setAccessibleName(close_->text());
    printButton_->setAccessibleName(printButton_->text());
    printButton_->setEnabled(false);

    auto* fromRow = new QHBoxLayout;
    fromRow->addWidget(labelFor(QStringLiteral("Fra dato"), from_));
    fromRow->addWidget(from_);
    fromRow->addWidget(calculate_);
    fromRow->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(fromRow);
    left->addWidget(orders_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Ude på den valgte dag"), this));
    right->addWidget(days_, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(strip_);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    connect(calculate_, &QPushButton::clicked, this, &ItemInfoDialog::calculate);
    connect(from_, &QLineEdit::returnPressed, this, &ItemInfoDialog::calculate);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(printButton_, &QPushButton::clicked, this, [this] {
        if (print_)
            print_(printout());
    });
    connect(strip_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // Ignored while fillStrip moves the current cell, and ignored for the -1 row or column
        // reported when no cell is current.
        if (!filling_ && row >= 0 && column >= 0)
            chooseDay(column);
    });
}

void ItemInfoDialog::setPrintHandler(std::function<void(const ItemInfoPrint&)> print)
{
    print_ = std::move(print);
    // An empty function leaves the button disabled, so a click reaches print_ only when it is set.
    printButton_->setEnabled(bool(print_));
}

void ItemInfoDialog::load(const ItemInfoItem& item, const QDate& useDate, const QDate& deliveryDate)
{
    item_ = item;
    setWindowTitle(itemInfoCaption(item));
    // The order list starts 180 days before today, and the field shows that date so that Beregn
    // starts from the same point.
    const QDate from = today_().addDays(-180);
    from_->setText(formatDate(from));
    // Reset before the queries, so that with no forecast base the strip shows blank cells instead
    // of the previous item's days.
    stripDays_ = {};
    QList<ItemOrderRow> rows;
    runAction(prompter_, [&] {
        rows = itemOrders(db_, item.number, from);
        if (const std::optional<QDateTime> base = loadForecastBase(db_))
            stripDays_ = itemStrip(db_, *base, item.number, useDate);
    });
    fillOrders(rows);
    fillStrip();
    // A valid delivery date wins; otherwise the date in the strip's chosen column is used. With no
    // strip days, day_ is invalid and the day list ends up empty.
    day_ = deliveryDate.isValid() ? deliveryDate
        : stripDays_.days.isEmpty() ? QDate()
                                    : stripDays_.days[stripDays_.chosenColumn].date;
    listDay();
}

void ItemInfoDialog::showFor(const ItemInfoItem& item, const QDate& useDate, const QDate& deliveryDate)
{
    load(item, useDate, deliveryDate);
    // exec blocks until the dialog closes; Luk closes it by accepting.
    exec();
}

void ItemInfoDialog::calculate()
{
    const std::optional<QDate> from = parseDate(from_->text().trimmed());
    // A date that cannot be read brings a warning and puts focus back in the field, and the order
    // list stays as it was.
    if (!from) {
        prompter_.warning(windowCaption,
                          QStringLiteral("\"%1\" er ikke en dato. Skriv datoen som dd-mm-åååå.").arg(from_->text()));
        from_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QList<ItemOrderRow> rows;
    // The list is refilled only when runAction returns true; otherwise the rows already shown
    // stay.
    if (runAction(prompter_, [&] { rows = itemOrders(db_, item_.number, *from); }))
        fillOrders(rows);
}

void ItemInfoDialog::chooseDay(int column)
{
    // Guards against a column past the strip's days, as when there was no forecast base and the
    // strip is empty.
    if (column < 0 || column >= stripDays_.days.size())
        return;
    day_ = stripDays_.days[column].date;
    listDay();
}

void ItemInfoDialog::listDay()
{
    QList<ItemOrderRow> rows;
    // With no valid day, the list is emptied and no query runs.
    if (day_.isValid())
        runAction(prompter_, [&] { rows = itemOrdersOnDay(db_, item_.number, day_); });
    fillDays(rows);
}

void ItemInfoDialog::fillOrders(const QList<ItemOrderRow>& rows)
{
    // Sorting is off while cells are set, because a sorting QTableWidget moves rows as items
    // arrive and would split one row's cells across several rows.
    orders_->setSortingEnabled(false);
    // Clearing the indicator lets the refilled list keep the query's delivery order when sorting
    // is switched back on.
    orders_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    orders_->clearContents();
    orders_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ItemOrderRow& row = rows[r];
        setRow(orders_, r,
               {new SortedCell(row.customer), new SortedCell(row.name),
                new SortedCell(formatDate(row.delivery.date()), row.delivery),
                rightAligned(new SortedCell(row.quantity, quantityValue(row.quantity))),
                new SortedCell(formatDate(row.returnDate.date()), row.returnDate)},
               row.id);
    }
    orders_->setSortingEnabled(true);
}

void ItemInfoDialog::fillDays(const QList<ItemOrderRow>& rows)
{
    days_->clearContents();
    days_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ItemOrderRow& row = rows[r];
        setRow(days_, r,
               {new QTableWidgetItem(row.customer), new QTableWidgetItem(row.name),
                new QTableWidgetItem(formatDate(row.delivery.date())),
                new QTableWidgetItem(formatDate(row.returnDate.date())),
                rightAligned(new QTableWidgetItem(row.quantity)), new QTableWidgetItem(row.info)},
               row.id);
    }
}

void ItemInfoDialog::fillStrip()
{
    // Keeps the currentCellChanged handler from calling chooseDay for the cell chosen here,
    // because load picks the day itself afterwards.
    filling_ = true;
    for (int c = 0; c < itemStripDays; ++c) {
        // Columns past the strip's days, as when there is no forecast base, get blank date and
        // count cells.
        const bool has = c < stripDays_.days.size();
        const StripDay day = has ? stripDays_.days[c] : StripDay{};
        auto* date = new QTableWidgetItem(has ? formatDate(day.date) : QString());
        date->setTextAlignment(Qt::AlignCenter);
        strip_->setItem(0, c, date);
        auto* free = new QTableWidgetItem(day.free ? formatQuantity(*day.free) : QString());
        free->setTextAlignment(Qt::AlignCenter);
        // A count of zero or less shows in red; a day without a count keeps the default colour.
        if (day.free)
            free->setForeground(*day.free <= 0 ? Qt::red : Qt::black);
        strip_->setItem(1, c, free);
    }
    // The day before the use date, the usual delivery day, chosen and the
    // first day in view.
    const int chosen = stripDays_.chosenColumn;
    strip_->setCurrentCell(1, chosen);
    // With ScrollPerItem the scroll value counts columns, so setting it to the column index puts
    // that column at the left edge.
    strip_->horizontalScrollBar()->setValue(chosen);
    strip_->setFocus(Qt::OtherFocusReason);
    filling_ = false;
}

ItemInfoPrint ItemInfoDialog::printout() const
{
    ItemInfoPrint print;
    print.title = itemInfoTitle(item_);
    // Rows are read in the table's current order, so any sort the user chose carries into the
    // printout.
    for (int r = 0; r < orders_->rowCount(); ++r) {
        auto text = [&](int c) { return orders_->item(r, c) ? orders_->item(r, c)->text() : QString(); };
        // Columns 1, 2 and 3 are Navn, Dato and Antal; a missing cell prints as empty text.
        print.rows.append({text(1), text(2), text(3)});
    }
    return print;
}

} // namespace vardolin
