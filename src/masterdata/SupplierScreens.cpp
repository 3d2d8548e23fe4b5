/*
 * Provides the supplier list and supplier editor screens, and SupplierScreens, which registers
 * both with the screen host and drives them. The list emits opened with a supplier's id, and open
 * then loads that supplier and fills the editor in edit mode. newSupplier empties the editor in
 * new mode. The shared flag state_.editingExistingSupplier decides on save whether the editor's
 * content updates a kept row or inserts a new one. Cancel and a saved edit both return the flag to
 * new mode.
 */
#include "masterdata/SupplierScreens.h"

#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace vardolin {

namespace {

const QString messageCaption = QStringLiteral("Opret leverandør");
constexpr int noNumberText = 273;
constexpr int cancelQuestionText = 1099;
constexpr int confirmCaptionText = 154;

} // namespace

SupplierListScreen::SupplierListScreen(QWidget* parent)
    : KeyedListScreen(QStringLiteral("Leverandør Liste"), QStringLiteral("SupplierListScreen"), 4, {},
                      QStringLiteral("Leverandører"), parent)
{
    list()->header()->resizeSection(1, 120);
    list()->header()->resizeSection(2, 280);
}

void SupplierListScreen::fill(const QList<Supplier>& suppliers)
{
    // Each supplier gives its number, name and address as the row's texts.
    fillKeyedList(list(), suppliers,
                  [](const Supplier& s) { return QStringList{s.number, s.name, s.address}; });
}

SupplierEditorScreen::SupplierEditorScreen(QWidget* parent)
    : RegisterEditorScreen(QStringLiteral("Opret leverandør"), QStringLiteral("SupplierEditorScreen"), parent)
{
    number_ = leftField(QStringLiteral("Lev Nr."), supplierLength::number);
    name_ = leftField(QStringLiteral("Navn"), supplierLength::name);
    co_ = leftField(QStringLiteral("c/o"), supplierLength::co);
    address_ = leftField(QStringLiteral("Adresse"), supplierLength::address);
    postCode_ = leftField(QStringLiteral("Post Nr."), supplierLength::postCode);
    town_ = leftField(QStringLiteral("By"), supplierLength::town);
    phone_ = rightField(QStringLiteral("Telefon"), supplierLength::phone);
    fax_ = rightField(QStringLiteral("Fax"), supplierLength::fax);
    mobile_ = rightField(QStringLiteral("Mobil"), supplierLength::mobile);
    email_ = rightField(QStringLiteral("E-mail"), supplierLength::email);
    rightColumn()->setAlignment(Qt::AlignTop);

    auto* save = new QPushButton(QStringLiteral("Gem"), body());
    auto* cancel = new QPushButton(QStringLiteral("Anullere"), body());
    layOut({save, cancel});
    connect(save, &QPushButton::clicked, this, &SupplierEditorScreen::saveClicked);
    connect(cancel, &QPushButton::clicked, this, &SupplierEditorScreen::cancelClicked);
}

void SupplierEditorScreen::setSupplier(const Supplier& s)
{
    // id_ has no field on screen but is kept so supplier() can return it and save can tell an edit
    // from a new supplier.
    id_ = s.id;
    number_->setText(s.number);
    phone_->setText(s.phone);
    fax_->setText(s.fax);
    email_->setText(s.email);
    mobile_->setText(s.mobile);
    name_->setText(s.name);
    co_->setText(s.co);
    address_->setText(s.address);
    postCode_->setText(s.postCode);
    town_->setText(s.town);
}

Supplier SupplierEditorScreen::supplier() const
{
    Supplier s;
    s.id = id_;
    s.number = number_->text();
    s.phone = phone_->text();
    s.fax = fax_->text();
    s.email = email_->text();
    s.mobile = mobile_->text();
    s.name = name_->text();
    s.co = co_->text();
    s.address = address_->text();
    s.postCode = postCode_->text();
    s.town = town_->text();
    return s;
}

void SupplierEditorScreen::clear()
{
    // A default Supplier goes through the same path as a loaded one, so every field and id_ return
    // to Supplier's defaults.
    setSupplier(Supplier{});
}

SupplierScreens::SupplierScreens(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                 ScreenHost& host)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , host_(host)
    , list_(new SupplierListScreen)
    , editor_(new SupplierEditorScreen)
{
    host_.setScreenWidget(Screen::SupplierList, list_);
    host_.setScreenWidget(Screen::SupplierEditor, editor_);
    // The connections use the screen widgets as context, so they end when those widgets are
    // destroyed.
    QObject::connect(list_, &SupplierListScreen::opened, list_, [this](qint64 id) { open(id); });
    QObject::connect(editor_, &SupplierEditorScreen::saveClicked, editor_, [this] { save(); });
    QObject::connect(editor_, &SupplierEditorScreen::cancelClicked, editor_, [this] { cancel(); });
}

void SupplierScreens::showList()
{
    // The screen opens before the load, so a failed load leaves it showing an empty list.
    host_.openScreen(Screen::SupplierList);
    QList<Supplier> suppliers;
    runAction(prompter_, [&] { suppliers = loadSuppliers(db_); });
    list_->fill(suppliers);
}

void SupplierScreens::newSupplier()
{
    host_.openScreen(Screen::SupplierEditor);
    state_.editingExistingSupplier = false;
    editor_->clear();
}

void SupplierScreens::open(qint64 id)
{
    std::optional<Supplier> supplier;
    // A failed load or an unknown id leaves both the screen and the mode unchanged.
    if (!runAction(prompter_, [&] { supplier = supplierById(db_, id); }) || !supplier)
        return;
    state_.editingExistingSupplier = true;
    host_.openScreen(Screen::SupplierEditor);
    editor_->setSupplier(*supplier);
}

void SupplierScreens::save()
{
    const Supplier supplier = editor_->supplier();
    // The checks run before any database access; a refusal shows a message and keeps the typed
    // fields.
    if (const std::optional<SupplierRefusal> refusal = checkSupplier(supplier)) {
        prompter_.information(messageCaption, *refusal == SupplierRefusal::NoNumber
                                                  ? texts_.textById(noNumberText)
                                                  : QStringLiteral("Der skal være et Leverandør navn"));
        return;
    }
    // An update needs both the edit flag and a non-zero id; otherwise the supplier is inserted, so
    // the flag set with id 0 still inserts.
    const bool editing = state_.editingExistingSupplier && supplier.id != 0;
    const bool saved = runAction(prompter_, [&] {
        if (editing)
            updateSupplier(db_, supplier);
        else
            insertSupplier(db_, supplier);
    });
    if (!saved)
        return;
    // When the flag is set, newSupplier then reopens the editor in new mode and clears the flag;
    // otherwise only the fields are cleared.
    editor_->clear();
    if (state_.editingExistingSupplier)
        newSupplier();
}

void SupplierScreens::cancel()
{
    // The mode returns to new before the question is asked, so after a "no" the typed fields stay
    // but the next save inserts.
    state_.editingExistingSupplier = false;
    if (prompter_.askYesNo(texts_.textById(confirmCaptionText), texts_.textById(cancelQuestionText)))
        editor_->clear();
}

} // namespace vardolin
