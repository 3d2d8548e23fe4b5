/*
 * Builds the modal pick list of employees, where the pick lives in the list's selection.
 * setEmployees adds one keyed line per employee, and the buttons and line activation only steer
 * that selection and accept or reject. selected() reads the selection after exec returns.
 */
#include "masterdata/EmployeePickDialog.h"

#include "masterdata/RegisterLists.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// Column 0 is the hidden key column, so the initials sit in column 1.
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
    // The key column holds no text: the initials come first.
    list_->setColumnHidden(0, true);
    list_->header()->resizeSection(initialsColumn, 90);
    auto* hint = new QLabel(QStringLiteral("Vælg den medarbejder, der tager ordren:"), this);
    hint->setBuddy(list_);
    hint->setWordWrap(true);
    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    cancel_ = new QPushButton(QStringLiteral("Afbryd"), this);
    for (QPushButton* button : {ok_, cancel_}) {
        button->setAccessibleName(button->text());
        // With auto-default off, a button that gets focus does not take over Enter, which keeps
        // going to Ok.
        button->setAutoDefault(false);
    }
    // Enter on a line picks it, as a double-click does.
    ok_->setDefault(true);
    // The itemSelectionChanged connection below enables Ok once a line is selected.
    ok_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        // Activation alone need not select the line, so it is made current and selected for
        // selected() to find after accept.
        list_->setCurrentItem(item);
        item->setSelected(true);
        accept();
    });
    connect(list_, &QTreeWidget::itemSelectionChanged, this,
            [this] { ok_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (!list_->selectedItems().isEmpty())
            accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // Clearing the selection makes selected() return nothing after Afbryd, unlike a close from
        // the window frame, which keeps the selection.
        list_->clearSelection();
        reject();
    });
}

void EmployeePickDialog::setEmployees(const QList<Employee>& employees)
{
    list_->setUpdatesEnabled(false);
    list_->clear();
    for (const Employee& e : employees)
        addKeyedLine(list_, {e.initials, e.name}, e.id);
    // A refill leaves nothing selected, so every pick is an explicit one.
    list_->clearSelection();
    list_->setCurrentItem(nullptr);
    list_->setUpdatesEnabled(true);
}

std::optional<EmployeePick> EmployeePickDialog::selected() const
{
    const QList<QTreeWidgetItem*> lines = list_->selectedItems();
    if (lines.isEmpty())
        return std::nullopt;
    // Only the first selected line is read.
    return EmployeePick{lineId(lines.first()), lines.first()->text(initialsColumn)};
}

} // namespace vardolin
