/*
 * Shows the customers held by a CustomerPickList in a four-column tree and returns the one the
 * user double-clicks. Each opening through exec clears the last pick and sorts by the number
 * column again. Clicking a header makes that column the list's sort column, which also decides
 * whether the search field takes digits only. "Søg" narrows the list's candidates, emits the new
 * filter and rebuilds the view. Column 0 is hidden at zero width and carries each customer's id in
 * Qt::UserRole, which the double-click reads back.
 */
#include "masterdata/CustomerPickDialog.h"

#include "masterdata/LabelledField.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vardolin {

CustomerPickDialog::CustomerPickDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Søg Kunde"));
    setObjectName(QStringLiteral("CustomerPickDialog"));
    resize(640, 420);

    search_ = new QLineEdit(this);
    // Built once and attached to the search field only while sorting by number; "\\d*" also
    // accepts an empty field.
    digitsOnly_ = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    auto* find = new QPushButton(QStringLiteral("Søg"), this);
    find->setDefault(true);
    view_ = new QTreeWidget(this);
    view_->setColumnCount(4);
    view_->setHeaderLabels({QString(), QStringLiteral("Telefon"), QStringLiteral("Navn"), QStringLiteral("Adresse")});
    view_->header()->setMinimumSectionSize(0);
    // Column 0 is kept at zero width and fixed so the user cannot drag it open; it exists only to
    // carry the id.
    view_->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    view_->header()->resizeSection(0, 0);
    view_->header()->resizeSection(1, 120);
    view_->header()->resizeSection(2, 240);
    view_->setRootIsDecorated(false);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Sorting stays off so items are never reordered as they are inserted; sortBy and refresh sort
    // by hand, always ascending.
    view_->setSortingEnabled(false);
    view_->header()->setSectionsClickable(true);
    view_->header()->setSortIndicatorShown(true);
    view_->setAccessibleName(QStringLiteral("Kunder"));

    auto* top = new QHBoxLayout;
    top->addWidget(labelFor(QStringLiteral("Søg"), search_));
    top->addWidget(search_, 1);
    top->addWidget(find);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view_, 1);

    connect(view_->header(), &QHeaderView::sectionClicked, this, &CustomerPickDialog::sortBy);
    // The order matters: the list narrows first, so the signal carries the new filter and refresh
    // draws the new lines.
    connect(find, &QPushButton::clicked, this, [this] {
        list_.search(search_->text());
        Q_EMIT filterChanged(list_.filter());
        refresh();
    });
    connect(view_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        // Column 0 of each item holds the customer id set in refresh.
        picked_ = item->data(0, Qt::UserRole).toLongLong();
        accept();
    });
}

int CustomerPickDialog::exec()
{
    // Clearing the pick first means a dialog closed without a double-click reports no customer,
    // not the one from an earlier use.
    picked_.reset();
    // Every opening starts sorted by number, which also puts the digits-only validator back on the
    // search field.
    sortBy(1);
    return QDialog::exec();
}

void CustomerPickDialog::sortBy(int column)
{
    // The list's sort column decides what the next "Søg" filters on: 1 is the number, 2 the name,
    // and any other column leaves the filter as it was.
    list_.setSortColumn(column);
    view_->sortItems(column, Qt::AscendingOrder);
    view_->header()->setSortIndicator(column, Qt::AscendingOrder);
    if (list_.numericSearch())
        search_->setValidator(digitsOnly_);
    else
        search_->setValidator(nullptr);
}

void CustomerPickDialog::refresh()
{
    // Painting is held off while the items are rebuilt one by one, and turned back on once they
    // are sorted.
    view_->setUpdatesEnabled(false);
    view_->clear();
    for (const CustomerPickLine& line : list_.lines()) {
        auto* item = new QTreeWidgetItem(view_, {QStringLiteral(" "), line.number, line.name, line.address});
        item->setData(0, Qt::UserRole, line.id);
    }
    // Items are inserted in candidate order, so they are sorted here by the list's current column
    // to match the header's indicator.
    view_->sortItems(list_.sortColumn(), Qt::AscendingOrder);
    // With no lines, nothing is selected and focus stays where it was.
    if (view_->topLevelItemCount() > 0) {
        view_->setCurrentItem(view_->topLevelItem(0));
        view_->setFocus();
    }
    view_->setUpdatesEnabled(true);
}

} // namespace vardolin
