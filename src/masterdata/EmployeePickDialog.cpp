#include "masterdata/EmployeePickDialog.h"

#include "masterdata/RegisterLists.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

constexpr int initialsColumn = 1;

} // namespace

EmployeePickDialog::EmployeePickDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("valg"));
    setObjectName(QStringLiteral("EmployeePickDialog"));
    resize(360, 320);
    list_ = makeKeyedList(this, 3, {QString(), QStringLiteral("Initialer"), QStringLiteral("Navn")},
                          QStringLiteral("Medarbejdere"));
    list_->header()->resizeSection(initialsColumn, 90);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        list_->setCurrentItem(item);
        item->setSelected(true);
        accept();
    });
}

void EmployeePickDialog::setEmployees(const QList<Employee>& employees)
{
    list_->setUpdatesEnabled(false);
    list_->clear();
    for (const Employee& e : employees)
        addKeyedLine(list_, {e.initials, e.name}, e.id);
    list_->clearSelection();
    list_->setCurrentItem(nullptr);
    list_->setUpdatesEnabled(true);
}

std::optional<EmployeePick> EmployeePickDialog::selected() const
{
    const QList<QTreeWidgetItem*> lines = list_->selectedItems();
    if (lines.isEmpty())
        return std::nullopt;
    return EmployeePick{lineId(lines.first()), lines.first()->text(initialsColumn)};
}

} // namespace vardolin
