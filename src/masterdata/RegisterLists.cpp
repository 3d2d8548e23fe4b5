#include "masterdata/RegisterLists.h"

#include "masterdata/LabelledField.h"

#include <QLabel>

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

namespace vardolin {

QTreeWidget* makeKeyedList(QWidget* parent, int columns, const QStringList& headers, const QString& accessibleName)
{
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(columns);
    if (headers.isEmpty())
        list->setHeaderHidden(true);
    else
        list->setHeaderLabels(headers);
    list->header()->setMinimumSectionSize(0);
    list->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    list->header()->resizeSection(0, 0);
    list->header()->setStretchLastSection(true);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAccessibleName(accessibleName);
    return list;
}

QTreeWidgetItem* addKeyedLine(QTreeWidget* list, const QStringList& texts, qint64 id)
{
    auto* item = new QTreeWidgetItem(list, QStringList{QStringLiteral(" ")} + texts);
    item->setData(0, Qt::UserRole, id);
    return item;
}

qint64 lineId(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toLongLong();
}

std::optional<qint64> selectedLineId(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return lineId(selected.first());
}

QLineEdit* addField(QWidget* parent, QFormLayout* form, const QString& label, int maxLength)
{
    auto* field = new QLineEdit(parent);
    field->setMaxLength(maxLength);
    field->setMinimumWidth(220);
    form->addRow(labelFor(label, field), field);
    return field;
}

} // namespace vardolin
