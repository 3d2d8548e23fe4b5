/*
 * Builds the item editor form and moves item data in and out of it. The constructor lays out three
 * form columns (the item; supplier, handling and texts; the web shop with thumbnail and coverage),
 * a description editor, and the group's item list with the buttons. Callers fill the choice boxes
 * with setGroups, setSuppliers and setWebCategories before setValues, because setValues picks the
 * group and web category from rows already in those boxes. values() reads every field back into
 * ItemEditorValues, and returns the description and web category as last given unless the user
 * changed them. Buttons, leaving the group box and double-clicking the thumbnail reach the caller
 * through signals or the update handler; ItemPictureWindow shows a picture scaled to its window.
 */
#include "masterdata/ItemEditorScreen.h"

#include "masterdata/ItemsModule.h"
#include "masterdata/RegisterLists.h"
#include "shell/LabelledField.h"
#include "shell/RichText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

QLineEdit* lineEdit(QWidget* parent, int maxLength)
{
    // The edit is owned by parent and has its length capped through limitLength; most plain text
    // fields of the form are made here.
    auto* edit = new QLineEdit(parent);
    limitLength(edit, maxLength);
    return edit;
}

void addRow(QFormLayout* form, const QString& label, QWidget* field)
{
    // labelFor is handed the field as well as the caption, so the caption and the field are built
    // together.
    form->addRow(labelFor(label, field), field);
}

// A box of two columns, number (width 50) and name (width 190); the box
// shows the number.
QComboBox* twoColumnBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    // The model starts with two columns and no rows; fillTwoColumnBox casts box->model() back to
    // QStandardItemModel, so this model must stay set on the box.
    auto* model = new QStandardItemModel(0, 2, box);
    box->setModel(model);
    // A headerless tree view with no expand decorations shows both columns as a flat table in the
    // popup, while setModelColumn(0) makes the closed box show only the number.
    auto* view = new QTreeView(box);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    box->setView(view);
    view->setColumnWidth(0, 50);
    view->setColumnWidth(1, 190);
    // The popup's minimum of 260 is wider than the two columns' combined 240.
    view->setMinimumWidth(260);
    box->setModelColumn(0);
    box->setMinimumContentsLength(6);
    return box;
}

void fillTwoColumnBox(QComboBox* box, const QList<std::pair<QString, QString>>& entries)
{
    // The static_cast requires a box made by twoColumnBox.
    auto* model = static_cast<QStandardItemModel*>(box->model());
    // Old rows are removed first, so a refill replaces the list instead of adding to it.
    model->removeRows(0, model->rowCount());
    for (const auto& [number, name] : entries)
        model->appendRow({new QStandardItem(number), new QStandardItem(name)});
    // No row is chosen after a fill; setValues picks one later through lineOfNumber.
    box->setCurrentIndex(-1);
}

QDateEdit* dateEdit(QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    edit->setCalendarPopup(true);
    // A date before this shows as blank: the field holds no date.
    edit->setMinimumDate(QDate(1900, 1, 1));
    // Qt shows the special value text while the date equals the minimum, so 1 January 1900
    // displays as blank; a single space is used because an empty text would switch the special
    // value off.
    edit->setSpecialValueText(QStringLiteral(" "));
    return edit;
}

QDate dateOf(const QDateEdit* edit)
{
    // Maps the minimum back to a null QDate, so a blank field reads as no date; a deliberate
    // choice of 1 January 1900 also reads as no date.
    return edit->date() == edit->minimumDate() ? QDate() : edit->date();
}

void setDate(QDateEdit* edit, const QDate& date)
{
    // A null or invalid date is shown as the minimum, which displays blank.
    edit->setDate(date.isValid() ? date : edit->minimumDate());
}

} // namespace

ItemEditorScreen::ItemEditorScreen(const LanguageTexts* texts, QWidget* parent)
    : ScreenPanel(QString(), parent)
{
    setObjectName(QStringLiteral("ItemEditorScreen"));
    QWidget* b = body();
    // Captions that have a text number go through numberedText with the Danish text as fallback;
    // captions written as plain literals are fixed.
    auto text = [texts](int number, const char* fallback) {
        return numberedText(texts, number, QString::fromUtf8(fallback));
    };

    // The item.
    auto* first = new QFormLayout;
    number_ = lineEdit(b, itemLength::itemNumber);
    addRow(first, QStringLiteral("VareNr."), number_);
    name_ = lineEdit(b, itemLength::name);
    addRow(first, QStringLiteral("Vare Navn"), name_);
    group_ = twoColumnBox(b);
    addRow(first, QStringLiteral("Vare"), group_);
    // The filter lets eventFilter emit groupLeft when focus leaves this box.
    group_->installEventFilter(this);
    kind_ = new QComboBox(b);
    // Being editable, the kind box accepts a kind not in itemKindTexts, and values() reads it back
    // as typed.
    kind_->setEditable(true);
    kind_->addItems(itemKindTexts());
    // Starting at -1 leaves the box empty until setValues picks a kind.
    kind_->setCurrentIndex(-1);
    addRow(first, text(1177, "Varetype"), kind_);
    stock_ = lineEdit(b, 10);
    addRow(first, text(58, "Antal"), stock_);
    costPrice_ = lineEdit(b, itemLength::price);
    addRow(first, text(2015, "Indkøbspris"), costPrice_);
    // Five price fields use text numbers 1650 to 1654, with fallbacks "Pris 1" to "Pris 5".
    for (int i = 0; i < 5; ++i) {
        prices_[i] = lineEdit(b, itemLength::price);
        // The fallback goes through UTF-8 and back via the lambda's fromUtf8; the temporary
        // QByteArray lives to the end of the full expression, so constData() stays valid during
        // the call.
        addRow(first, text(1650 + i, QStringLiteral("Pris %1").arg(i + 1).toUtf8().constData()), prices_[i]);
    }
    replacement_ = lineEdit(b, itemLength::price);
    addRow(first, QStringLiteral("Erstatning"), replacement_);
    reference_ = lineEdit(b, itemLength::referenceItem);
    addRow(first, text(1180, "Referencevare"), reference_);
    location_ = lineEdit(b, itemLength::location);
    addRow(first, text(1317, "Lokation"), location_);
    vat_ = lineEdit(b, itemLength::vat);
    addRow(first, text(348, "Moms %"), vat_);

    // Supplier, handling and texts.
    auto* second = new QFormLayout;
    supplier_ = new QComboBox(b);
    supplier_->setEditable(true);
    // The length limit is put on the editable box's own line edit, where names are typed.
    limitLength(supplier_->lineEdit(), itemLength::supplier);
    addRow(second, text(403, "Leverandør"), supplier_);
    supplierItem_ = lineEdit(b, itemLength::supplierItemNumber);
    addRow(second, QStringLiteral("Lev.varenr."), supplierItem_);
    weight_ = lineEdit(b, itemLength::price);
    addRow(second, QStringLiteral("Vægt"), weight_);
    // Surrounding spaces are trimmed when the user leaves the weight field.
    connect(weight_, &QLineEdit::editingFinished, this, [this] { weight_->setText(weight_->text().trimmed()); });
    unit_ = new QComboBox(b);
    unit_->addItems(unitTexts());
    unit_->setCurrentIndex(-1);
    addRow(second, QStringLiteral("Enhed"), unit_);
    freight_ = lineEdit(b, itemLength::extraFreight);
    addRow(second, QStringLiteral("Extra fragt"), freight_);
    place_ = lineEdit(b, itemLength::placeNumber);
    place_->setToolTip(QStringLiteral("Placering på vare liste"));
    addRow(second, QStringLiteral("Placering"), place_);
    cleaning_ = lineEdit(b, itemLength::extraCleaning);
    addRow(second, QStringLiteral("Extra rengøring"), cleaning_);
    bought_ = dateEdit(b);
    addRow(second, QStringLiteral("Købs Dato"), bought_);
    counted_ = dateEdit(b);
    addRow(second, QStringLiteral("Optalt d."), counted_);
    obtainable_ = new QComboBox(b);
    obtainable_->addItems(obtainableTexts());
    obtainable_->setCurrentIndex(-1);
    obtainable_->setToolTip(QStringLiteral("Kan der skaffes flere af denne vare"));
    addRow(second, QStringLiteral("Skaf"), obtainable_);
    ledger_ = lineEdit(b, itemLength::ledgerAccount);
    addRow(second, text(1181, "Finanskonto"), ledger_);
    dealerLink_ = lineEdit(b, itemLength::dealerLink);
    // The "..." button only emits dealerLinkClicked; the screen itself does nothing else with the
    // link.
    auto* openLink = new QToolButton(b);
    openLink->setText(QStringLiteral("..."));
    openLink->setAccessibleName(QStringLiteral("Åbn ForhandlerLink"));
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(dealerLink_, 1);
    linkRow->addWidget(openLink);
    second->addRow(labelFor(QStringLiteral("ForhandlerLink"), dealerLink_), linkRow);
    connect(openLink, &QToolButton::clicked, this, &ItemEditorScreen::dealerLinkClicked);
    // A caption row above the two text rows; their checkboxes are the "Vis i ny/ret ordre"
    // choices.
    second->addRow(new QLabel(QStringLiteral("Vis i ny/ret ordre "), b));
    deliveryText_ = lineEdit(b, itemLength::text);
    deliveryText_->setToolTip(QStringLiteral("Denne tekst kommer på følge og pakke seddel"));
    showDeliveryText_ = new QCheckBox(b);
    showDeliveryText_->setAccessibleName(QStringLiteral("Vis Følge tekst i ny/ret ordre"));
    auto* deliveryRow = new QHBoxLayout;
    deliveryRow->addWidget(deliveryText_, 1);
    deliveryRow->addWidget(showDeliveryText_);
    second->addRow(labelFor(QStringLiteral("Følge tekst"), deliveryText_), deliveryRow);
    orderText_ = lineEdit(b, itemLength::text);
    orderText_->setToolTip(QStringLiteral("Denne tekst kommer på tilbud, ordre og faktura seddel"));
    showOrderText_ = new QCheckBox(b);
    showOrderText_->setAccessibleName(QStringLiteral("Vis Ordre tekst i ny/ret ordre"));
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(orderText_, 1);
    orderRow->addWidget(showOrderText_);
    second->addRow(labelFor(QStringLiteral("Ordre tekst"), orderText_), orderRow);
    noDiscount_ = new QCheckBox(QStringLiteral("Beregn IKKE rabat på denne vare"), b);
    second->addRow(noDiscount_);

    // The web shop, the picture and "Dækning".
    auto* web = new QGroupBox(QStringLiteral("Webshop"), b);
    // The web fields are children of the group box rather than body, so they sit inside its frame.
    auto* third = new QFormLayout(web);
    pictureName_ = lineEdit(web, itemLength::pictureName);
    addRow(third, text(95, "Billednavn"), pictureName_);
    webQuantity_ = lineEdit(web, itemLength::price);
    addRow(third, QStringLiteral("Web"), webQuantity_);
    showInShop_ = new QCheckBox(QStringLiteral("Vis på Shop"), web);
    photoInShop_ = new QCheckBox(QStringLiteral("Foto på Shop"), web);
    largePicture_ = new QCheckBox(QStringLiteral("Stort"), web);
    largePicture_->setToolTip(QStringLiteral("Er der et stort billed på webshoppen"));
    third->addRow(showInShop_);
    third->addRow(photoInShop_);
    third->addRow(largePicture_);
    webCategory_ = twoColumnBox(web);
    addRow(third, QStringLiteral("WebGruppe"), webCategory_);
    // activated fires only on a user's choice, not on setCurrentIndex, so this flag records a real
    // pick and stops values() falling back to shownWebCategory_.
    connect(webCategory_, &QComboBox::activated, this, [this] { webCategoryChosen_ = true; });
    // obtainable_ sits in the second column but is switched on and off with the web controls.
    webControls_ = {pictureName_, webQuantity_, showInShop_, photoInShop_, largePicture_, webCategory_, obtainable_};

    thumbnail_ = new QLabel(b);
    thumbnail_->setObjectName(QStringLiteral("ItemThumbnail"));
    thumbnail_->setAccessibleName(QStringLiteral("Billede"));
    thumbnail_->setFixedSize(200, 150);
    thumbnail_->setAlignment(Qt::AlignCenter);
    thumbnail_->setWordWrap(true);
    thumbnail_->setFrameShape(QFrame::StyledPanel);
    // The filter turns a double-click on the thumbnail into thumbnailDoubleClicked.
    thumbnail_->installEventFilter(this);
    coverage_ = new QLineEdit(b);
    // The coverage is shown, not typed; setCoverage and the clear methods write it.
    coverage_->setReadOnly(true);
    auto* coverageForm = new QFormLayout;
    addRow(coverageForm, QStringLiteral("Dækning"), coverage_);

    auto* webColumn = new QVBoxLayout;
    webColumn->addWidget(web);
    webColumn->addWidget(thumbnail_, 0, Qt::AlignHCenter);
    webColumn->addLayout(coverageForm);
    webColumn->addStretch(1);

    description_ = new QTextEdit(b);
    description_->setAcceptRichText(true);
    description_->setAccessibleName(QStringLiteral("Beskrivelse"));
    description_->setMinimumHeight(90);
    // textChanged fires for every change, including those made by setValues and the clear methods;
    // they raise fillingDescription_ around their changes, so only the user's edits set
    // descriptionEdited_.
    connect(description_, &QTextEdit::textChanged, this, [this] {
        if (!fillingDescription_)
            descriptionEdited_ = true;
    });

    // Five columns: an unnamed first one, then number, place, name and price.
    groupItems_ = makeKeyedList(b, 5,
                                {QString(), QStringLiteral("Nr"), QStringLiteral("Placering"), QStringLiteral("Navn"),
                                 QStringLiteral("Pris")},
                                QStringLiteral("Varer i gruppen"));
    groupItems_->header()->resizeSection(1, 80);
    groupItems_->header()->resizeSection(2, 60);
    // The name takes what the list's width leaves; the price stays whole.
    groupItems_->header()->setStretchLastSection(false);
    groupItems_->header()->setSectionResizeMode(3, QHeaderView::Stretch);
    // The price column is as wide as the text "Ingen pris" plus 16 pixels.
    groupItems_->header()->resizeSection(4, groupItems_->fontMetrics().horizontalAdvance(QStringLiteral("Ingen pris")) + 16);
    groupItems_->setMinimumWidth(360);

    save_ = new QPushButton(text(104, "Gem"), b);
    updateShop_ = new QPushButton(QStringLiteral("Opdater Webshop"), b);
    back_ = new QPushButton(QStringLiteral("Tilbage"), b);
    connect(save_, &QPushButton::clicked, this, &ItemEditorScreen::saveClicked);
    connect(back_, &QPushButton::clicked, this, &ItemEditorScreen::backClicked);
    // The current values go to the handler; the if guards the call even though updateShopButton
    // keeps the button disabled without a handler.
    connect(updateShop_, &QPushButton::clicked, this, [this] {
        if (updateHandler_)
            updateHandler_(values());
    });
    // No handler is set yet, so the button starts disabled.
    updateShopButton();

    auto* columns = new QHBoxLayout;
    columns->addLayout(first);
    columns->addSpacing(16);
    columns->addLayout(second);
    columns->addSpacing(16);
    columns->addLayout(webColumn);
    // The fields take the height of the default window: the description
    // stands beside its caption, and the buttons under the group's items.
    auto* description = new QHBoxLayout;
    description->addWidget(labelFor(QStringLiteral("Beskrivelse"), description_), 0, Qt::AlignTop);
    description->addWidget(description_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(updateShop_);
    buttons->addWidget(back_);
    buttons->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(columns);
    left->addLayout(description, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(groupItems_, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(b);
    // The form side takes three parts of the width, and the list with its buttons one part.
    layout->addLayout(left, 3);
    layout->addLayout(right, 1);
}

void ItemEditorScreen::setMode(ItemEditorMode mode)
{
    // Only stored here and returned by mode(); nothing else in this file reads it.
    mode_ = mode;
}

void ItemEditorScreen::setGroups(const QList<ItemGroupRecord>& groups)
{
    QList<std::pair<QString, QString>> entries;
    for (const ItemGroupRecord& g : groups)
        entries.append({g.nr, g.name});
    fillTwoColumnBox(group_, entries);
}

void ItemEditorScreen::setSuppliers(const QStringList& names)
{
    // clear() would drop the typed text, so it is saved first and restored as edit text with no
    // row chosen.
    const QString text = supplier_->currentText();
    supplier_->clear();
    supplier_->addItems(names);
    supplier_->setCurrentIndex(-1);
    supplier_->setEditText(text);
}

void ItemEditorScreen::setWebCategories(const QList<WebCategoryChoice>& categories)
{
    QList<std::pair<QString, QString>> entries;
    for (const WebCategoryChoice& c : categories)
        entries.append({c.grId, c.name});
    fillTwoColumnBox(webCategory_, entries);
}

namespace {

// The line of a two-column box whose number equals `number` (as numbers
// when both are numbers, else as texts); -1 for none.
int lineOfNumber(const QComboBox* box, const QString& number)
{
    const QString wanted = number.trimmed();
    // A blank number matches no row, so the box is left empty.
    if (wanted.isEmpty())
        return -1;
    bool wantedIsNumber = false;
    const qlonglong wantedValue = wanted.toLongLong(&wantedIsNumber);
    for (int row = 0; row < box->count(); ++row) {
        // itemText reads column 0, the number, because twoColumnBox made it the model column.
        const QString text = box->itemText(row).trimmed();
        bool isNumber = false;
        const qlonglong value = text.toLongLong(&isNumber);
        // Example: wanted "07" and a row " 7 " both parse as 7 after trimming and match; wanted
        // "A7" against row "a7" is compared as text and does not match.
        if (wantedIsNumber && isNumber ? value == wantedValue : text == wanted)
            return row;
    }
    return -1;
}

} // namespace

void ItemEditorScreen::setValues(const ItemEditorValues& v)
{
    // The id is shown in no field; values() hands it back unchanged.
    id_ = v.id;
    number_->setText(v.itemNumber);
    name_->setText(v.name);
    // The lookup runs over rows already in the box, so setGroups has to come before this call.
    group_->setCurrentIndex(lineOfNumber(group_, v.group));
    // The index picks a listed kind when itemKindIndex finds one, else -1; setEditText then shows
    // v.kind as stored, so an unlisted kind still appears and reads back unchanged.
    kind_->setCurrentIndex(itemKindIndex(v.kind).value_or(-1));
    kind_->setEditText(v.kind);
    stock_->setText(v.stock);
    costPrice_->setText(v.costPrice);
    for (int i = 0; i < 5; ++i)
        prices_[i]->setText(v.prices[i]);
    replacement_->setText(v.replacementPrice);
    reference_->setText(v.referenceItem);
    location_->setText(v.location);
    vat_->setText(v.vat);
    // No row is chosen; the supplier is shown as edit text whether or not it is in the list.
    supplier_->setCurrentIndex(-1);
    supplier_->setEditText(v.supplier);
    supplierItem_->setText(v.supplierItemNumber);
    weight_->setText(v.weight);
    // indexOf gives -1 for a unit not in unitTexts, leaving the box empty, and values() then
    // returns an empty unit.
    unit_->setCurrentIndex(unitTexts().indexOf(v.unit));
    freight_->setText(v.extraFreight);
    place_->setText(v.placeNumber);
    cleaning_->setText(v.extraCleaning);
    setDate(bought_, v.boughtDate);
    setDate(counted_, v.countedDate);
    // v.obtainable is used directly as the row; -1 leaves nothing chosen.
    obtainable_->setCurrentIndex(v.obtainable);
    ledger_->setText(v.ledgerAccount);
    dealerLink_->setText(v.dealerLink);
    deliveryText_->setText(v.deliveryNoteText);
    showDeliveryText_->setChecked(v.showDeliveryNoteText);
    orderText_->setText(v.orderText);
    showOrderText_->setChecked(v.showOrderText);
    noDiscount_->setChecked(v.noDiscount);
    fillingDescription_ = true;
    if (v.description.isEmpty())
        description_->clear();
    else
        description_->setHtml(v.description);
    fillingDescription_ = false;
    descriptionEdited_ = false;
    // While descriptionEdited_ stays false, values() builds the description from this stored text
    // rather than from the editor's own HTML, so opening and saving an item does not rewrite it.
    shownDescription_ = v.description;
    pictureName_->setText(v.pictureName);
    webQuantity_->setText(v.webQuantity);
    showInShop_->setChecked(v.showInShop);
    photoInShop_->setChecked(v.photoInShop);
    largePicture_->setChecked(v.largePicture);
    webCategory_->setCurrentIndex(lineOfNumber(webCategory_, v.webCategory));
    // The stored category is kept even when no row matches, for example when no categories were
    // loaded; clearing webCategoryChosen_ lets values() fall back to it.
    shownWebCategory_ = v.webCategory;
    webCategoryChosen_ = false;
    // A text longer than its field shows its beginning, not its end.
    for (QLineEdit* edit : body()->findChildren<QLineEdit*>()) {
        // findChildren searches recursively, so the web group's fields are included; the focused
        // field is skipped so the user's cursor stays put.
        if (!edit->hasFocus())
            edit->setCursorPosition(0);
    }
}

ItemEditorValues ItemEditorScreen::values() const
{
    ItemEditorValues v;
    v.id = id_;
    v.itemNumber = number_->text();
    v.name = name_->text();
    // With no row chosen the group is empty; otherwise it is the chosen row's number from column
    // 0.
    v.group = group_->currentIndex() >= 0 ? group_->currentText() : QString();
    // The kind box is editable, so its text is read whether typed or chosen.
    v.kind = kind_->currentText();
    v.stock = stock_->text();
    v.costPrice = costPrice_->text();
    for (int i = 0; i < 5; ++i)
        v.prices[i] = prices_[i]->text();
    v.replacementPrice = replacement_->text();
    v.referenceItem = reference_->text();
    v.location = location_->text();
    v.vat = vat_->text();
    v.supplier = supplier_->currentText();
    v.supplierItemNumber = supplierItem_->text();
    v.weight = weight_->text();
    v.unit = unit_->currentIndex() >= 0 ? unit_->currentText() : QString();
    v.extraFreight = freight_->text();
    v.placeNumber = place_->text();
    v.extraCleaning = cleaning_->text();
    v.boughtDate = dateOf(bought_);
    v.countedDate = dateOf(counted_);
    // -1 when nothing is chosen.
    v.obtainable = obtainable_->currentIndex();
    v.ledgerAccount = ledger_->text();
    v.dealerLink = dealerLink_->text();
    v.deliveryNoteText = deliveryText_->text();
    v.showDeliveryNoteText = showDeliveryText_->isChecked();
    v.orderText = orderText_->text();
    v.showOrderText = showOrderText_->isChecked();
    v.noDiscount = noDiscount_->isChecked();
    // The description is kept as the inside of the editor's document, as
    // the shop pages are.
    if (!descriptionEdited_)
        v.description = htmlBodyFragment(shownDescription_);
    else
        v.description = description_->toPlainText().isEmpty() ? QString() : htmlBodyFragment(description_->toHtml());
    v.pictureName = pictureName_->text();
    v.webQuantity = webQuantity_->text();
    v.showInShop = showInShop_->isChecked();
    v.photoInShop = photoInShop_->isChecked();
    v.largePicture = largePicture_->isChecked();
    // A chosen row wins; with none, the shown category is handed back unless the user picked in
    // the box since setValues, in which case it stays empty. Example: the item has category "12"
    // and the box has no rows, so no row is chosen, the flag is false, and "12" is returned.
    if (webCategory_->currentIndex() >= 0)
        v.webCategory = webCategory_->currentText();
    else if (!webCategoryChosen_)
        v.webCategory = shownWebCategory_;
    return v;
}

void ItemEditorScreen::clearForNewItem(const QDate& today)
{
    // Fields not reset here (kind, location, VAT, supplier item number, ledger account, dealer
    // link, both order texts and their checkboxes, and "Stort") keep what was last shown.
    id_ = 0;
    // clear() removes the supplier list as well as the text, so setSuppliers is needed again
    // before suppliers can be chosen.
    supplier_->clear();
    supplier_->setEditText(QString());
    obtainable_->setCurrentIndex(-1);
    webCategory_->setCurrentIndex(-1);
    shownWebCategory_.clear();
    webCategoryChosen_ = false;
    group_->setCurrentIndex(-1);
    fillingDescription_ = true;
    description_->clear();
    fillingDescription_ = false;
    descriptionEdited_ = false;
    shownDescription_.clear();
    noDiscount_->setChecked(false);
    photoInShop_->setChecked(false);
    showInShop_->setChecked(false);
    unit_->setCurrentIndex(-1);
    for (QLineEdit* edit : {number_, name_, costPrice_, weight_, webQuantity_, stock_, replacement_, reference_,
                            pictureName_, freight_, place_, cleaning_})
        edit->clear();
    for (QLineEdit* edit : prices_)
        edit->clear();
    // Both dates start at today rather than blank.
    setDate(bought_, today);
    setDate(counted_, today);
    coverage_->clear();
    // The group's item list is emptied until setGroupItems refills it.
    groupItems_->clear();
    // {} is a null image, so the thumbnail shows the default empty text.
    setThumbnail({});
}

void ItemEditorScreen::clearAfterSave()
{
    // Unlike clearForNewItem, this keeps group, kind, unit, web category, dates, weight, freight,
    // place, cleaning and the supplier list, so those carry over to the next item; values() then
    // returns id 0.
    id_ = 0;
    fillingDescription_ = true;
    description_->clear();
    fillingDescription_ = false;
    descriptionEdited_ = false;
    shownDescription_.clear();
    for (QLineEdit* edit : {number_, name_, costPrice_, webQuantity_, reference_, replacement_, stock_, location_,
                            vat_, supplierItem_, pictureName_, ledger_, dealerLink_, deliveryText_, orderText_})
        edit->clear();
    for (QLineEdit* edit : prices_)
        edit->clear();
    photoInShop_->setChecked(false);
    showInShop_->setChecked(false);
    noDiscount_->setChecked(false);
    supplier_->setEditText(QString());
    supplier_->setCurrentIndex(-1);
    coverage_->clear();
    setThumbnail({});
}

void ItemEditorScreen::setGroupItems(const QList<ItemListRow>& items, const QString& noPriceText)
{
    // Each row shows number, place, name and only the first price, formatted by itemListPrice with
    // noPriceText for the no-price case.
    fillKeyedList(groupItems_, items, [&](const ItemListRow& r) {
        return QStringList{r.vnr, r.plasnr, r.vnavn, itemListPrice(r.price1, noPriceText)};
    });
}

void ItemEditorScreen::setCoverage(const QString& text)
{
    coverage_->setText(text);
}

QString ItemEditorScreen::coverage() const
{
    return coverage_->text();
}

void ItemEditorScreen::setThumbnail(const QImage& image, const QString& text)
{
    // A null image removes the pixmap and shows the given text instead.
    if (image.isNull()) {
        thumbnail_->setPixmap(QPixmap());
        thumbnail_->setText(text);
        return;
    }
    thumbnail_->setText(QString());
    // Scaled to the label's fixed 200x150 keeping the aspect ratio; for example, 800x400 becomes
    // 200x100.
    thumbnail_->setPixmap(QPixmap::fromImage(
        image.scaled(thumbnail_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool ItemEditorScreen::hasThumbnail() const
{
    // True only while a pixmap is shown; setThumbnail with a null image clears it.
    return !thumbnail_->pixmap().isNull();
}

QSize ItemEditorScreen::thumbnailSize() const
{
    // The size fixed in the constructor, 200x150, since the label's size is set nowhere else.
    return thumbnail_->size();
}

void ItemEditorScreen::setWebControlsEnabled(bool enabled)
{
    // Kept so updateShopButton can combine it with whether a handler is set.
    webEnabled_ = enabled;
    for (QWidget* control : webControls_)
        control->setEnabled(enabled);
    updateShopButton();
}

void ItemEditorScreen::setBackVisible(bool visible)
{
    back_->setVisible(visible);
}

void ItemEditorScreen::setWebShopUpdateHandler(std::function<void(const ItemEditorValues&)> handler)
{
    updateHandler_ = std::move(handler);
    updateShopButton();
}

void ItemEditorScreen::updateShopButton()
{
    // Enabled only when the web controls are on and a handler is set.
    updateShop_->setEnabled(webEnabled_ && bool(updateHandler_));
}

bool ItemEditorScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == thumbnail_ && event->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT thumbnailDoubleClicked();
        // The double-click is consumed, so it is not passed on to the label.
        return true;
    }
    // Only a focus-out that isFieldExit accepts emits groupLeft, and the event is still passed on,
    // not consumed.
    if (watched == group_ && event->type() == QEvent::FocusOut && isFieldExit(event))
        Q_EMIT groupLeft();
    return ScreenPanel::eventFilter(watched, event);
}

ItemPictureWindow::ItemPictureWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ItemPictureWindow"));
    // Non-modal, so the editor stays usable while the picture is open.
    setModal(false);
    label_ = new QLabel(this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setMinimumSize(200, 150);
    label_->setAccessibleName(QStringLiteral("Stort billede"));
    auto* layout = new QVBoxLayout(this);
    // With zero margins the label fills the window, and the picture scales to the window's whole
    // area.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    resize(800, 600);
}

void ItemPictureWindow::showPicture(const QImage& image, const QString& caption)
{
    // The full image is kept, so each rescale starts from the original rather than from an already
    // scaled copy.
    image_ = image;
    setWindowTitle(caption);
    scalePicture();
    show();
    // show then raise also bring an already open window to the front with the new picture.
    raise();
}

void ItemPictureWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Each resize scales the kept image again to the label's current size.
    scalePicture();
}

void ItemPictureWindow::scalePicture()
{
    // With no image the label is emptied.
    if (image_.isNull()) {
        label_->setPixmap(QPixmap());
        return;
    }
    label_->setPixmap(QPixmap::fromImage(image_.scaled(label_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace vardolin
