/*
 * Builds read-only table grids whose second column takes the spare width, and fills the item-group
 * grid with one row per group. Each row keeps the group's database id on its number cell, so a
 * selected row leads back to its record.
 */
#include "masterdata/ItemGroupGrid.h"

#include "shell/LabelledField.h"

#include <QHeaderView>
#include <QTableWidget>

namespace vardolin {

QTableWidget* readOnlyNameGrid(QWidget* parent, const QStringList& heads, const QString& accessibleName)
{
    auto* table = new QTableWidget(0, int(heads.size()), parent);
    table->setHorizontalHeaderLabels(heads);
    makeReadOnlyGrid(table, accessibleName);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return table;
}

QTableWidget* itemGroupGrid(QWidget* parent)
{
    return readOnlyNameGrid(parent, {QStringLiteral("Gr. Nr."), QStringLiteral("Gruppenavn")},
                            QStringLiteral("Grupper"));
}

void fillItemGroupGrid(QTableWidget* grid, const QList<ItemGroup>& groups)
{
    // clearContents deletes the old items but keeps the headers, and setRowCount then sizes the
    // grid to exactly these groups, so an empty list leaves no rows.
    grid->clearContents();
    grid->setRowCount(int(groups.size()));
    for (int r = 0; r < groups.size(); ++r) {
        auto* nr = new QTableWidgetItem(QString::number(groups[r].nr));
        // The id is kept under Qt::UserRole of column 0, so a caller reads it from the number
        // cell, not from the name cell.
        nr->setData(Qt::UserRole, groups[r].id);
        grid->setItem(r, 0, nr);
        grid->setItem(r, 1, new QTableWidgetItem(groups[r].name));
    }
}

} // namespace vardolin
