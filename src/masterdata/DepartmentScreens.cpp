/*
 * Builds the "Afdelinger" screen and the "Ret Afdeling" dialog, and wires them to the database
 * through DepartmentScreens. DepartmentsScreen only shows departments and hands out its inputs,
 * and its two buttons raise signals. DepartmentScreens answers those signals: it checks the
 * pick-up text length, writes through the Departments functions inside runAction, and reloads the
 * grid. After an add it also refills every registered combo box and runs the registered steps.
 * refillDepartmentBox keeps a box's chosen department by name across such a refill.
 */
#include "masterdata/DepartmentScreens.h"

#include "masterdata/LabelledField.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/Prompter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

const QString messageCaption = QStringLiteral("Afdelinger");

QString tooLongText()
{
    // The limit in the message is the same constant both add and edit check against.
    return QStringLiteral("Afhenter teksten er for lang: højst %1 tegn").arg(departmentLength::pickUpText);
}

QPlainTextEdit* pickUpTextEdit(QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    // Tab moves to the next field instead of typing a tab into the text.
    edit->setTabChangesFocus(true);
    edit->setMinimumHeight(90);
    return edit;
}

} // namespace

void refillDepartmentBox(QComboBox* box, const QStringList& names)
{
    // The chosen name is read before clearing, because clear() empties the current text.
    const QString chosen = box->currentText();
    // Signals are blocked so listeners see no selection changes while the box is emptied and
    // refilled.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(names);
    // The name is found wherever it now stands. For example, "Køkken" chosen in ["Bar", "Køkken"]
    // and refilled with ["Bar", "Café", "Køkken"] becomes index 2. A vanished name gives -1, which
    // leaves nothing chosen.
    box->setCurrentIndex(names.indexOf(chosen));
    // An editable box shows the old text even when index -1 cleared the choice.
    if (box->isEditable())
        box->setEditText(chosen);
}

DepartmentsScreen::DepartmentsScreen(QWidget* parent)
    : ScreenPanel(centred(QStringLiteral("Afdelinger")), parent)
{
    setObjectName(QStringLiteral("DepartmentsScreen"));
    grid_ = new QTableWidget(0, 2, body());
    makeReadOnlyGrid(grid_, QStringLiteral("Afdelinger"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Afdeling"), QStringLiteral("Afhenter tekst")});
    grid_->horizontalHeader()->resizeSection(0, 220);
    grid_->horizontalHeader()->setStretchLastSection(true);

    auto* inputs = new QWidget(body());
    auto* form = new QFormLayout(inputs);
    form->setContentsMargins(0, 0, 0, 0);
    name_ = new QLineEdit(inputs);
    limitLength(name_, departmentLength::name);
    name_->setMinimumWidth(260);
    form->addRow(labelFor(QStringLiteral("Afdeling"), name_), name_);
    pickUpText_ = pickUpTextEdit(inputs);
    form->addRow(labelFor(QStringLiteral("Afhenter tekst"), pickUpText_), pickUpText_);

    auto* save = new QPushButton(QStringLiteral("Gem"), body());
    auto* edit = new QPushButton(QStringLiteral("Ret"), body());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(edit);
    buttons->addStretch(1);
    auto* side = new QVBoxLayout;
    side->addWidget(inputs);
    side->addLayout(buttons);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(body());
    layout->addWidget(grid_, 3);
    layout->addLayout(side, 2);
    connect(save, &QPushButton::clicked, this, &DepartmentsScreen::saveClicked);
    connect(edit, &QPushButton::clicked, this, &DepartmentsScreen::editClicked);
}

void DepartmentsScreen::fill(const QList<Department>& departments)
{
    grid_->setRowCount(int(departments.size()));
    for (int row = 0; row < departments.size(); ++row) {
        const Department& d = departments[row];
        auto* name = new QTableWidgetItem(d.name);
        // The id rides on the name cell; currentId reads it back from column 0.
        name->setData(Qt::UserRole, d.id);
        grid_->setItem(row, 0, name);
        // One line per row: the lines of the text side by side.
        grid_->setItem(row, 1, new QTableWidgetItem(QString(d.pickUpText).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    }
    // A row already current is kept across a refill; otherwise the first row becomes current so
    // "Ret" has a target.
    if (!departments.isEmpty() && grid_->currentRow() < 0)
        grid_->setCurrentCell(0, 0);
}

std::optional<qint64> DepartmentsScreen::currentId() const
{
    // With no current row the row is -1, item() gives null, and "Ret" does nothing.
    const QTableWidgetItem* item = grid_->item(grid_->currentRow(), 0);
    if (!item)
        return std::nullopt;
    return item->data(Qt::UserRole).toLongLong();
}

QString DepartmentsScreen::newName() const
{
    return name_->text();
}

QString DepartmentsScreen::newPickUpText() const
{
    return pickUpText_->toPlainText();
}

void DepartmentsScreen::clearInputs()
{
    name_->clear();
    pickUpText_->clear();
}

DepartmentEditDialog::DepartmentEditDialog(const Department& department, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ret Afdeling"));
    setObjectName(QStringLiteral("DepartmentEditDialog"));
    auto* name = new QLineEdit(department.name, this);
    name->setReadOnly(true);
    name->setMinimumWidth(260);
    pickUpText_ = pickUpTextEdit(this);
    // The text is set before textChanged is connected, so filling the dialog does not count as a
    // change.
    pickUpText_->setPlainText(department.pickUpText);
    auto* save = new QPushButton(QStringLiteral("Gem"), this);
    auto* form = new QFormLayout;
    form->addRow(labelFor(QStringLiteral("Afdeling "), name), name);
    form->addRow(labelFor(QStringLiteral("Afhent tekst "), pickUpText_), pickUpText_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(save, 0, Qt::AlignRight);
    // Any edit marks the dialog changed, even when the text is typed back to what it was.
    connect(pickUpText_, &QPlainTextEdit::textChanged, this, [this] { changed_ = true; });
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
}

QString DepartmentEditDialog::pickUpText() const
{
    return pickUpText_->toPlainText();
}

DepartmentScreens::DepartmentScreens(Database& db, Prompter& prompter, ScreenHost& host)
    : db_(db)
    , prompter_(prompter)
    , host_(host)
    , screen_(new DepartmentsScreen)
{
    host_.setScreenWidget(Screen::Departments, screen_);
    // The screen is the context object, so these connections end when the screen is destroyed.
    QObject::connect(screen_, &DepartmentsScreen::saveClicked, screen_, [this] { addDepartment(); });
    QObject::connect(screen_, &DepartmentsScreen::editClicked, screen_, [this] { editCurrent(); });
}

void DepartmentScreens::addDepartmentBox(QComboBox* box)
{
    // Held by QPointer, so a box deleted since it was added becomes null and is skipped on refill.
    boxes_.emplace_back(box);
}

void DepartmentScreens::addDepartmentsChangedStep(std::function<void()> step)
{
    changedSteps_.push_back(std::move(step));
}

void DepartmentScreens::fill()
{
    QList<Department> departments;
    // If the load does not complete, departments stays empty and the grid is cleared.
    runAction(prompter_, [&] { departments = loadDepartments(db_); });
    screen_->fill(departments);
}

void DepartmentScreens::show()
{
    // Every opening reloads the grid, so it shows departments added elsewhere.
    host_.openScreen(Screen::Departments);
    fill();
}

void DepartmentScreens::refillBoxes()
{
    QStringList names;
    // If the names cannot be read, neither the boxes nor the registered steps are touched.
    if (!runAction(prompter_, [&] { names = departmentNames(db_); }))
        return;
    for (const QPointer<QComboBox>& box : boxes_) {
        if (box)
            refillDepartmentBox(box, names);
    }
    for (const auto& step : changedSteps_)
        step();
}

void DepartmentScreens::addDepartment()
{
    const QString pickUpText = screen_->newPickUpText();
    // The length is checked before anything is written; the inputs stay filled so the text can be
    // shortened.
    if (pickUpText.size() > departmentLength::pickUpText) {
        prompter_.information(messageCaption, tooLongText());
        return;
    }
    // A failed insert keeps the inputs and skips the refresh.
    if (!runAction(prompter_, [&] { insertDepartment(db_, screen_->newName(), pickUpText); }))
        return;
    screen_->clearInputs();
    // The grid and then every department list are refreshed, because a new name must appear
    // everywhere departments are chosen.
    fill();
    refillBoxes();
}

void DepartmentScreens::editCurrent()
{
    const std::optional<qint64> id = screen_->currentId();
    if (!id)
        return;
    std::optional<Department> department;
    // The department is read again from the database, so the dialog opens with its stored text; a
    // row deleted since it was shown yields nothing.
    if (!runAction(prompter_, [&] { department = departmentById(db_, *id); }) || !department)
        return;
    DepartmentEditDialog dialog(*department, screen_);
    // Closing without "Gem", or saving without typing, writes nothing.
    if (dialog.exec() != QDialog::Accepted || !dialog.isChanged())
        return;
    // The length is checked only after the dialog has closed, so an overlong text is reported and
    // nothing is written.
    if (dialog.pickUpText().size() > departmentLength::pickUpText) {
        prompter_.information(messageCaption, tooLongText());
        return;
    }
    // Only the pick-up text changes and names stay the same, so the department boxes need no
    // refill here.
    runAction(prompter_, [&] { updateDepartmentPickUpText(db_, *id, dialog.pickUpText()); });
    fill();
}

} // namespace vardolin
