/*
 * Provides the customer list's table model and screen, plus CustomerRegister, which ties the list
 * and the editor to the database, the prompter and the screen host. The register's constructor
 * gives both screens to the host, connects their signals to its own methods and registers the two
 * ribbon commands. Every database step runs inside runAction, and where its result is checked, the
 * screens change only after that step succeeds. newCustomer and open set mode_ and openedId_,
 * which decide whether save inserts or updates and which screen save and cancel lead to.
 */
#include "masterdata/CustomerList.h"

#include "masterdata/Customers.h"
#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Screens.h"
#include "shell/Texts.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// Numbers passed to texts_.textById for captions and questions.
constexpr int newCustomerText = 175;
constexpr int openedCustomerText = 1171;
constexpr int saveText = 104;
constexpr int cancelText = 91;
constexpr int deleteCaptionText = 1142;
constexpr int deleteQuestionText = 1170;

const QString customerCaption = QStringLiteral("Kunde");

} // namespace

// ---------------------------------------------------------------------------
// The list

void CustomerListModel::setLines(QList<CustomerListLine> lines)
{
    // The reset makes attached views drop their rows and selection and read the lines again.
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int CustomerListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no child rows.
    return parent.isValid() ? 0 : int(lines_.size());
}

int CustomerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant CustomerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lines_.size())
        return {};
    const CustomerListLine& line = lines_[index.row()];
    // Qt::UserRole gives the line's id whatever the column; the double-click handler and currentId
    // read it this way.
    if (role == Qt::UserRole)
        return line.id;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0: return line.number;
    case 1: return line.name;
    default: return line.address;
    }
}

QVariant CustomerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The headers are in the same order as data's columns, so "Telefon" heads the customer number.
    static const QStringList headers{QStringLiteral("Telefon"), QStringLiteral("Navn"), QStringLiteral("Adresse")};
    return section >= 0 && section < headers.size() ? QVariant(headers[section]) : QVariant();
}

CustomerListScreen::CustomerListScreen(QWidget* parent)
    : ScreenPanel(centred(QStringLiteral("Kunde liste")), parent)
    , model_(new CustomerListModel(this))
    , view_(new QTableView(body()))
{
    setObjectName(QStringLiteral("CustomerListScreen"));
    view_->setModel(model_);
    view_->setAccessibleName(QStringLiteral("Kunder"));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(22);
    view_->horizontalHeader()->resizeSection(0, 140);
    view_->horizontalHeader()->resizeSection(1, 320);
    view_->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter see key presses on the view before the view handles them.
    view_->installEventFilter(this);
    auto* layout = new QVBoxLayout(body());
    layout->addWidget(view_, 1);
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT opened(model_->data(index, Qt::UserRole).toLongLong());
    });
}

void CustomerListScreen::setLines(QList<CustomerListLine> lines)
{
    model_->setLines(std::move(lines));
    // Makes the first row current so that Delete and currentId have a row at once; an empty list
    // leaves no current row.
    if (model_->rowCount() > 0)
        view_->setCurrentIndex(model_->index(0, 0));
}

std::optional<qint64> CustomerListScreen::currentId() const
{
    const QModelIndex index = view_->currentIndex();
    if (!index.isValid())
        return std::nullopt;
    return model_->data(index, Qt::UserRole).toLongLong();
}

bool CustomerListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (const std::optional<qint64> id = currentId())
            Q_EMIT deleteRequested(*id);
        // Delete is consumed even when no row is current, so the view never handles the key
        // itself.
        return true;
    }
    return ScreenPanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The register

CustomerRegister::CustomerRegister(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                   ScreenHost& host, CommandRegistry& commands)
    : db_(db), state_(state), prompter_(prompter), texts_(texts), host_(host)
    , list_(new CustomerListScreen)
    , editor_(new CustomerEditorScreen)
{
    host.setScreenWidget(Screen::CustomerList, list_);
    host.setScreenWidget(Screen::CustomerEditor, editor_);
    editor_->setPaymentTerms(paymentTermTexts(texts_));
    editor_->setButtonCaptions(text(saveText), text(cancelText));

    // Using the screen as the context object ends each connection when that screen is destroyed.
    QObject::connect(list_, &CustomerListScreen::opened, list_, [this](qint64 id) { open(id); });
    QObject::connect(list_, &CustomerListScreen::deleteRequested, list_,
                     [this](qint64 id) { deleteCustomer(id); });
    QObject::connect(editor_, &CustomerEditorScreen::saveClicked, editor_, [this] { save(); });
    QObject::connect(editor_, &CustomerEditorScreen::cancelClicked, editor_, [this] { cancel(); });
    QObject::connect(editor_, &CustomerEditorScreen::deleteContactClicked, editor_,
                     [this] { deleteSelectedContact(); });

    commands.set(Command::CustomerList, [this] { showList(); });
    commands.set(Command::NewCustomer, [this] { newCustomer(); });
}

QString CustomerRegister::text(int number) const
{
    return texts_.textById(number);
}

void CustomerRegister::setPaymentTerms(const QStringList& terms)
{
    editor_->setPaymentTerms(terms);
}

void CustomerRegister::showList()
{
    QList<CustomerListLine> lines;
    // When reading fails, the screen is not opened and the list keeps its old lines.
    if (!runAction(prompter_, [&] { lines = customerListLines(db_); }))
        return;
    host_.openScreen(Screen::CustomerList);
    list_->setLines(std::move(lines));
}

void CustomerRegister::newCustomer()
{
    // Default data clears the editor: empty texts, term -1, price list 0 and an empty "R/T".
    editor_->setData(CustomerEditorData{});
    editor_->setContacts({});
    mode_ = CustomerEditorMode::New;
    // With no id in New mode, save inserts a new row.
    openedId_.reset();
    host_.openScreen(Screen::CustomerEditor);
    editor_->setCaption(ScreenPanel::centred(text(newCustomerText)));
    editor_->numberField()->setFocus(Qt::OtherFocusReason);
}

void CustomerRegister::open(qint64 id)
{
    std::optional<CustomerEditorData> data;
    QList<ContactRow> contacts;
    if (!runAction(prompter_, [&] {
            // Contacts are looked up by the customer's number, and only when its row still exists.
            data = loadCustomerForEditor(db_, id);
            if (data)
                contacts = contactsOf(db_, data->number);
        }))
        return;
    // The row may have been deleted since the list was filled; the user is told and the list is
    // reloaded.
    if (!data) {
        prompter_.information(customerCaption, QStringLiteral("Kunden findes ikke længere."));
        showList();
        return;
    }
    mode_ = CustomerEditorMode::Opened;
    openedId_ = id;
    host_.openScreen(Screen::CustomerEditor);
    editor_->setCaption(ScreenPanel::centred(text(openedCustomerText)));
    editor_->setData(*data);
    editor_->setContacts(contacts);
}

void CustomerRegister::save()
{
    const CustomerEditorData data = editor_->data();
    // Validation runs before any database access; the first problem is shown and nothing is
    // written.
    if (const std::optional<QString> problem =
            customerEditorProblem(data, [this](int number) { return text(number); })) {
        prompter_.information(customerCaption, *problem);
        return;
    }
    // In New mode the save gets no id, so it inserts.
    const std::optional<qint64> id = mode_ == CustomerEditorMode::Opened ? openedId_ : std::nullopt;
    qint64 savedId = 0;
    if (!runAction(prompter_, [&] { savedId = saveCustomerFromEditor(db_, id, data); }))
        return;
    // After a successful save the mode is unchanged. In New mode the editor stays open, with its
    // fields emptied, for the next customer.
    editor_->clearFields();
    if (mode_ == CustomerEditorMode::Opened) {
        // The list shows the customer just saved until it is filled again.
        QList<CustomerListLine> lines;
        // The result is not checked: if this read fails, the list opens with no lines.
        runAction(prompter_, [&] { lines = customerListLine(db_, savedId); });
        host_.openScreen(Screen::CustomerList);
        list_->setLines(std::move(lines));
    }
}

void CustomerRegister::cancel()
{
    // In New mode, cancelling stays on the editor with its eleven fields emptied.
    editor_->clearFields();
    if (mode_ == CustomerEditorMode::Opened)
        host_.openScreen(Screen::CustomerList);
}

void CustomerRegister::deleteCustomer(qint64 id)
{
    // The question names the customer it deletes.
    std::optional<CustomerRow> customer;
    if (!runAction(prompter_, [&] { customer = customerById(db_, id); }))
        return;
    // The customer is already gone: the list is refreshed and nothing is asked.
    if (!customer) {
        QList<CustomerListLine> lines;
        if (runAction(prompter_, [&] { lines = customerListLines(db_); }))
            list_->setLines(std::move(lines));
        return;
    }
    // Example: number "12345678" and name "Hansen" give "12345678 Hansen"; an empty number gives
    // "Hansen" because of the outer trim.
    const QString named = (customer->number.trimmed() + QLatin1Char(' ') + customer->name.trimmed()).trimmed();
    if (!prompter_.confirm(text(deleteCaptionText), text(deleteQuestionText) + QStringLiteral("n slettes"), named,
                           state_.confirmDefaultOk))
        return;
    QList<CustomerListLine> lines;
    if (!runAction(prompter_, [&] {
            // Qualified so it calls the free function, not this member of the same name, which
            // would recurse.
            vardolin::deleteCustomer(db_, id);
            lines = customerListLines(db_);
        }))
        return;
    // The list is refilled only when both the delete and the reload succeed.
    list_->setLines(std::move(lines));
}

void CustomerRegister::deleteSelectedContact()
{
    const std::optional<qint64> id = editor_->selectedContact();
    if (!id)
        return;
    std::optional<ContactRow> contact;
    // Stops without a word when the read fails or the contact no longer exists.
    if (!runAction(prompter_, [&] { contact = contactById(db_, QString::number(*id)); }) || !contact)
        return;
    if (!prompter_.askYesNo(QStringLiteral("SLETTE !!"),
                            QStringLiteral("Er du sikker på at du vil slette ") + contact->name + QStringLiteral("?")))
        return;
    // The delete's result is not checked; the contacts are reloaded either way.
    runAction(prompter_, [&] { deleteContact(db_, *id); });
    // Reloads by the deleted contact's own customer number, not by the editor's number field.
    showContactsOf(contact->customerNumber);
}

void CustomerRegister::showContactsOf(const QString& customerNumber)
{
    QList<ContactRow> contacts;
    runAction(prompter_, [&] { contacts = contactsOf(db_, customerNumber); });
    editor_->setContacts(contacts);
}

} // namespace vardolin
