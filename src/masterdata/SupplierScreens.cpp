#include "masterdata/SupplierScreens.h"

#include "masterdata/RegisterLists.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

const QString messageCaption = QStringLiteral("Opret leverandør");
constexpr int noNumberText = 273;
constexpr int cancelQuestionText = 1099;
constexpr int confirmCaptionText = 154;

} // namespace

SupplierListScreen::SupplierListScreen(QWidget* parent)
    : ScreenPanel(centred(QStringLiteral("Leverandør Liste")), parent)
{
    setObjectName(QStringLiteral("SupplierListScreen"));
    list_ = makeKeyedList(body(), 4, {}, QStringLiteral("Leverandører"));
    list_->header()->resizeSection(1, 120);
    list_->header()->resizeSection(2, 280);
    auto* layout = new QVBoxLayout(body());
    layout->addWidget(list_);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            Q_EMIT opened(lineId(item));
    });
}

void SupplierListScreen::fill(const QList<Supplier>& suppliers)
{
    list_->setUpdatesEnabled(false);
    list_->clear();
    for (const Supplier& s : suppliers)
        addKeyedLine(list_, {s.number, s.name, s.address}, s.id);
    list_->setUpdatesEnabled(true);
}

SupplierEditorScreen::SupplierEditorScreen(QWidget* parent)
    : ScreenPanel(centred(QStringLiteral("Opret leverandør")), parent)
{
    setObjectName(QStringLiteral("SupplierEditorScreen"));
    auto* fields = new QWidget(body());
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    auto* columns = new QHBoxLayout(fields);
    columns->addLayout(left);
    columns->addSpacing(24);
    columns->addLayout(right);
    auto field = [fields](QFormLayout* form, const QString& label, int length) {
        return addField(fields, form, label, length);
    };
    number_ = field(left, QStringLiteral("Lev Nr."), supplierLength::number);
    name_ = field(left, QStringLiteral("Navn"), supplierLength::name);
    co_ = field(left, QStringLiteral("c/o"), supplierLength::co);
    address_ = field(left, QStringLiteral("Adresse"), supplierLength::address);
    postCode_ = field(left, QStringLiteral("Post Nr."), supplierLength::postCode);
    town_ = field(left, QStringLiteral("By"), supplierLength::town);
    phone_ = field(right, QStringLiteral("Telefon"), supplierLength::phone);
    fax_ = field(right, QStringLiteral("Fax"), supplierLength::fax);
    mobile_ = field(right, QStringLiteral("Mobil"), supplierLength::mobile);
    email_ = field(right, QStringLiteral("E-mail"), supplierLength::email);
    right->setAlignment(Qt::AlignTop);

    auto* save = new QPushButton(QStringLiteral("Gem"), body());
    auto* cancel = new QPushButton(QStringLiteral("Anullere"), body());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(body());
    layout->addWidget(fields, 0, Qt::AlignLeft);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(save, &QPushButton::clicked, this, &SupplierEditorScreen::saveClicked);
    connect(cancel, &QPushButton::clicked, this, &SupplierEditorScreen::cancelClicked);
}

void SupplierEditorScreen::setSupplier(const Supplier& s)
{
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
    QObject::connect(list_, &SupplierListScreen::opened, list_, [this](qint64 id) { open(id); });
    QObject::connect(editor_, &SupplierEditorScreen::saveClicked, editor_, [this] { save(); });
    QObject::connect(editor_, &SupplierEditorScreen::cancelClicked, editor_, [this] { cancel(); });
}

void SupplierScreens::showList()
{
    host_.openScreen(Screen::SupplierList);
    QList<Supplier> suppliers;
    runAction(prompter_, [&] { suppliers = loadSuppliers(db_); });
    list_->fill(suppliers);
}

void SupplierScreens::newSupplier()
{
    host_.openScreen(Screen::SupplierEditor);
    state_.ret = false;
    editor_->clear();
}

void SupplierScreens::open(qint64 id)
{
    std::optional<Supplier> supplier;
    if (!runAction(prompter_, [&] { supplier = supplierById(db_, id); }) || !supplier)
        return;
    state_.ret = true;
    host_.openScreen(Screen::SupplierEditor);
    editor_->setSupplier(*supplier);
}

void SupplierScreens::save()
{
    const Supplier supplier = editor_->supplier();
    if (const std::optional<SupplierRefusal> refusal = checkSupplier(supplier)) {
        prompter_.information(messageCaption, *refusal == SupplierRefusal::NoNumber
                                                  ? texts_.textById(noNumberText)
                                                  : QStringLiteral("Der skal være et Leverandør navn"));
        return;
    }
    const bool editing = state_.ret && supplier.id != 0;
    const bool saved = runAction(prompter_, [&] {
        if (editing)
            updateSupplier(db_, supplier);
        else
            insertSupplier(db_, supplier);
    });
    if (!saved)
        return;
    editor_->clear();
    if (state_.ret)
        newSupplier();
}

void SupplierScreens::cancel()
{
    state_.ret = false;
    if (prompter_.askYesNo(texts_.textById(confirmCaptionText), texts_.textById(cancelQuestionText)))
        editor_->clear();
}

} // namespace vardolin
