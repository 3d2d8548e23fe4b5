/*
 * Wires the employee list and editor into the screen host and turns their signals into loads,
 * saves and deletes through the Employees functions, each run through runAction with the prompter.
 * A false return from runAction stops the step there. The state's employeeEditMode tells save
 * whether the editor holds a new employee or an opened one. The editor keeps the opened row's id,
 * so an Edit save writes that row. A successful save sets the mode back to None and shows the list
 * again.
 */
#include "masterdata/EmployeeScreens.h"

#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Prompter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vardolin {

EmployeeListScreen::EmployeeListScreen(QWidget* parent)
    : KeyedListScreen(QStringLiteral("Medarbejdere liste"), QStringLiteral("EmployeeListScreen"), 7,
                      {QString(), QStringLiteral("Nr."), QStringLiteral("Navn"), QStringLiteral("Initialer"),
                       QStringLiteral("Telefon"), QStringLiteral("ModtagerOrdre"), QStringLiteral("Gruppe")},
                      QStringLiteral("Medarbejdere"), parent)
{
    // Column 0 is the headerless key column, so widths start at column 1; "Gruppe" keeps its
    // default width.
    list()->header()->resizeSection(1, 80);
    list()->header()->resizeSection(2, 240);
    list()->header()->resizeSection(3, 90);
    list()->header()->resizeSection(4, 120);
    list()->header()->resizeSection(5, 120);
    auto* add = new QPushButton(QStringLiteral("Ny"), body());
    auto* remove = new QPushButton(QStringLiteral("slet"), body());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    bodyLayout()->addLayout(buttons);
    // The list only re-emits the clicks as its own signals; EmployeeScreens connects them to the
    // work.
    connect(add, &QPushButton::clicked, this, &EmployeeListScreen::newClicked);
    connect(remove, &QPushButton::clicked, this, &EmployeeListScreen::deleteClicked);
}

void EmployeeListScreen::fill(const QList<Employee>& employees)
{
    // "Gruppe" stays empty.
    fillKeyedList(list(), employees, [](const Employee& e) {
        // Six texts for the six columns after the key column, in header order; the count must
        // follow the headers.
        return QStringList{e.number, e.name, e.initials, e.phone, takesOrdersText(e.takesOrders), QString()};
    });
}

EmployeeEditorScreen::EmployeeEditorScreen(QWidget* parent)
    : RegisterEditorScreen(QStringLiteral("Medarbejdre"), QStringLiteral("EmployeeEditorScreen"), parent)
{
    number_ = leftField(QStringLiteral("Medarbejdre Nummer"), employeeLength::number);
    password_ = leftField(QStringLiteral("Password"), employeeLength::password);
    name_ = leftField(QStringLiteral("Navn"), employeeLength::name);
    initials_ = leftField(QStringLiteral("Initialer"), employeeLength::initials);
    address_ = leftField(QStringLiteral("Adresse"), employeeLength::address);
    postCode_ = rightField(QStringLiteral("Post Nr."), employeeLength::postCode);
    town_ = rightField(QStringLiteral("Post By."), employeeLength::town);
    phone_ = rightField(QStringLiteral("Telefon Nr."), employeeLength::phone);
    mobile_ = rightField(QStringLiteral("Mobil Nr."), employeeLength::mobile);
    employedSince_ = rightField(QStringLiteral("Ansat siden"), employeeLength::employedSince);
    // The password is shown as typed, not masked.
    password_->setEchoMode(QLineEdit::Normal);

    // The first caption is the one for the unchecked state the button starts in, so it matches
    // before any toggle.
    takesOrders_ = new QPushButton(takesOrdersCaption(false), body());
    takesOrders_->setCheckable(true);
    takesOrders_->setMinimumWidth(180);
    auto* save = new QPushButton(QStringLiteral("Gem"), body());
    layOut({takesOrders_, save});
    // The caption follows the state, whether the user or the editor set it.
    connect(takesOrders_, &QPushButton::toggled, this,
            [this](bool down) { takesOrders_->setText(takesOrdersCaption(down)); });
    connect(save, &QPushButton::clicked, this, &EmployeeEditorScreen::saveClicked);
}

void EmployeeEditorScreen::setEmployee(const Employee& e)
{
    id_ = e.id;
    number_->setText(e.number);
    password_->setText(e.password);
    name_->setText(e.name);
    initials_->setText(e.initials);
    address_->setText(e.address);
    postCode_->setText(e.postCode);
    town_->setText(e.town);
    phone_->setText(e.phone);
    mobile_->setText(e.mobile);
    employedSince_->setText(e.employedSince);
    // setChecked emits toggled only when the state changes, so the caption set for the old state
    // still fits when it does not.
    takesOrders_->setChecked(e.takesOrders);
}

Employee EmployeeEditorScreen::employee() const
{
    Employee e;
    e.id = id_;
    e.number = number_->text();
    e.password = password_->text();
    e.name = name_->text();
    e.initials = initials_->text();
    e.address = address_->text();
    e.postCode = postCode_->text();
    e.town = town_->text();
    e.phone = phone_->text();
    e.mobile = mobile_->text();
    e.employedSince = employedSince_->text();
    e.takesOrders = takesOrders_->isChecked();
    return e;
}

void EmployeeEditorScreen::clearFields()
{
    Employee empty;
    // The empty employee has id 0, so the id is forgotten; only the toggle's state is carried
    // over.
    empty.takesOrders = takesOrders_->isChecked();
    setEmployee(empty);
}

EmployeeScreens::EmployeeScreens(Database& db, AppState& state, Prompter& prompter, ScreenHost& host)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , host_(host)
    , list_(new EmployeeListScreen)
    , editor_(new EmployeeEditorScreen)
{
    // The lambdas below use the widgets as context objects, so each connection ends when its
    // widget is destroyed.
    host_.setScreenWidget(Screen::EmployeeList, list_);
    host_.setScreenWidget(Screen::EmployeeEditor, editor_);
    QObject::connect(list_, &EmployeeListScreen::opened, list_, [this](qint64 id) { open(id); });
    QObject::connect(list_, &EmployeeListScreen::newClicked, list_, [this] { newEmployee(); });
    QObject::connect(list_, &EmployeeListScreen::deleteClicked, list_, [this] { deleteSelected(); });
    QObject::connect(editor_, &EmployeeEditorScreen::saveClicked, editor_, [this] { save(); });
}

void EmployeeScreens::fillList()
{
    QList<Employee> employees;
    runAction(prompter_, [&] { employees = loadEmployees(db_); });
    list_->fill(employees);
}

void EmployeeScreens::showList()
{
    host_.openScreen(Screen::EmployeeList);
    fillList();
}

void EmployeeScreens::newEmployee()
{
    // Showing a screen leaves the editor's mode at None: the mode is set after.
    host_.openScreen(Screen::EmployeeEditor);
    editor_->clearFields();
    state_.employeeEditMode = EmployeeEditMode::New;
}

void EmployeeScreens::open(qint64 id)
{
    std::optional<Employee> employee;
    // A failed load or a row no longer there leaves the current screen as it is.
    if (!runAction(prompter_, [&] { employee = employeeById(db_, id); }) || !employee)
        return;
    host_.openScreen(Screen::EmployeeEditor);
    state_.employeeEditMode = EmployeeEditMode::Edit;
    editor_->setEmployee(*employee);
}

void EmployeeScreens::save()
{
    const Employee employee = editor_->employee();
    const EmployeeEditMode mode = state_.employeeEditMode;
    // With mode None nothing is checked and nothing is written, yet the list is still shown: None
    // skips the check, the action below does nothing, and the mode stays None.
    if (mode != EmployeeEditMode::None) {
        if (const std::optional<QString> problem = employeeProblem(employee)) {
            prompter_.information(QStringLiteral("Medarbejdre"), *problem);
            return;
        }
    }
    // An Edit with id 0 writes nothing and still counts as saved.
    const bool saved = runAction(prompter_, [&] {
        if (mode == EmployeeEditMode::New)
            insertEmployee(db_, employee);
        else if (mode == EmployeeEditMode::Edit && employee.id != 0)
            updateEmployee(db_, employee);
    });
    // On a failed write the editor keeps its fields and mode, so the save can be tried again.
    if (!saved)
        return;
    state_.employeeEditMode = EmployeeEditMode::None;
    showList();
}

void EmployeeScreens::deleteSelected()
{
    // With no line selected the click does nothing.
    const std::optional<qint64> id = selectedLineId(list_->list());
    if (!id)
        return;
    std::optional<Employee> employee;
    // The row is read again before asking, so the question uses its current name.
    if (!runAction(prompter_, [&] { employee = employeeById(db_, *id); }))
        return;
    if (!employee) {
        // Another workstation deleted it meanwhile.
        fillList();
        return;
    }
    if (!prompter_.askYesNo(QStringLiteral("SLETTE !!"),
                            QStringLiteral("Er du sikker på at du vil slette ") + employee->name
                                + QStringLiteral("?")))
        return;
    // The list is refilled whether or not the delete succeeded.
    runAction(prompter_, [&] { deleteEmployee(db_, *id); });
    fillList();
}

} // namespace vardolin
