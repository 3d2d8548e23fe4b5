/*
 * Builds the admin screens' widgets and moves data between them and the shop's value types. The
 * screens are the category lists, the mail texts, the rich-text pages, the connection settings and
 * the sorting grids. Each screen lays out its fields, fills them from a loaded value with load or
 * fill, and reads them back into a fresh value. Its buttons re-emit as signals for the owning part
 * to act on. The sorting screen alone answers while editing: a typed sort number goes out through
 * a signal with a keep flag, and the cell is reverted when the flag comes back false.
 */
#include "webshop/WebShopAdminScreens.h"

#include "shell/LabelledField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// Applies the shared read-only setup, then lets the last column take the spare width. The category
// screen turns that stretch off again so that column 3 stretches instead.
void readOnlyGrid(QTableWidget* grid, const QString& name)
{
    makeReadOnlyGrid(grid, name);
    grid->horizontalHeader()->setStretchLastSection(true);
}

// Display cells are made non-editable here. The sorting grids build their sort-number items
// directly instead, so only that column accepts typing.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// A null or invalid sort number shows as an empty cell rather than whatever text the empty value
// would convert to.
QString sortText(const QVariant& value)
{
    return value.isNull() || !value.isValid() ? QString() : value.toString();
}

} // namespace

// ---- categories ----

WebShopCategoryScreen::WebShopCategoryScreen(CategoryLevel level, QWidget* parent)
    : ScreenPanel(level == CategoryLevel::Main ? QStringLiteral("WebShop") : QStringLiteral("WebShop grupper"), parent)
    , level_(level)
{
    // The object name differs by level, so the main screen and the groups screen can be told
    // apart.
    setObjectName(level == CategoryLevel::Main ? QStringLiteral("WebShopMenuScreen")
                                               : QStringLiteral("WebShopGroupsScreen"));
    // Five columns. Hidden column 0 carries each row's id in UserRole; the others are number,
    // name, group text and the shown flag.
    list_ = new QTableWidget(0, 5, body());
    readOnlyGrid(list_, level == CategoryLevel::Main ? QStringLiteral("Menuer") : QStringLiteral("Grupper"));
    list_->setHorizontalHeaderLabels({QStringLiteral("Vis"), QStringLiteral("Nr"), QStringLiteral("Navn"),
                                      QStringLiteral("Gruppe tekst"), QStringLiteral("Vis")});
    // Column 0 is sized to zero and hidden, yet fill() and selectedId() depend on it. Dropping it
    // would shift every column index used here and in fill().
    list_->horizontalHeader()->resizeSection(0, 0);
    list_->setColumnHidden(0, true);
    list_->horizontalHeader()->resizeSection(1, 70);
    list_->horizontalHeader()->resizeSection(2, 200);
    // The group text takes what the list's width leaves; "Vis" stays whole.
    list_->horizontalHeader()->setStretchLastSection(false);
    list_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    list_->horizontalHeader()->resizeSection(4, 60);

    auto* inputs = new QWidget(body());
    auto* form = new QFormLayout(inputs);
    number_ = new QLineEdit(inputs);
    // Each input is capped at its category field's length, so typed text fits the shop's columns.
    limitLength(number_, categoryLength::grId);
    form->addRow(labelFor(QStringLiteral("GruppeNr."), number_), number_);
    name_ = new QLineEdit(inputs);
    limitLength(name_, categoryLength::katnavn);
    form->addRow(labelFor(QStringLiteral("Gruppenavn"), name_), name_);
    // The numbers: 16383 characters at four bytes each is 65532 bytes, which is under a TEXT
    // column's 65535.
    text_ = new QLineEdit(inputs);
    limitLength(text_, 16383); // TEXT in bytes, four to a character at most
    form->addRow(labelFor(QStringLiteral("Gruppetekst"), text_), text_);
    // Only the sub-group level gets the menu combo and the picture field. On the main level menu_
    // and picture_ stay null, and input(), load(), clearInputs() and setMenuNames() all check for
    // that.
    if (level == CategoryLevel::Sub) {
        menu_ = new QComboBox(inputs);
        // The combo is editable, so a menu name can be typed as well as picked.
        menu_->setEditable(true);
        limitLength(menu_->lineEdit(), categoryLength::katnavn);
        form->addRow(labelFor(QStringLiteral("Menu felt"), menu_), menu_);
        picture_ = new QLineEdit(inputs);
        limitLength(picture_, categoryLength::menubillede);
        form->addRow(labelFor(QStringLiteral("Gruppebillede"), picture_), picture_);
    }
    visible_ = new QCheckBox(QStringLiteral("Vises på shoppen"), inputs);
    // A new category starts as shown on the shop; clearInputs() ticks the box again.
    visible_->setChecked(true);
    form->addRow(QString(), visible_);

    save_ = new QPushButton(QStringLiteral("Gem"), body());
    cancel_ = new QPushButton(QStringLiteral("Anullere"), body());
    edit_ = new QPushButton(QStringLiteral("Ret"), body());
    delete_ = new QPushButton(QStringLiteral("Slet"), body());
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {save_, cancel_, edit_, delete_})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* side = new QVBoxLayout;
    side->addWidget(inputs);
    side->addLayout(buttons);
    // "Import fra lager" exists only on the sub-group level; import_ stays null on the main level.
    if (level == CategoryLevel::Sub) {
        import_ = new QPushButton(QStringLiteral("Import fra lager"), body());
        side->addSpacing(20);
        side->addWidget(import_, 0, Qt::AlignLeft);
        connect(import_, &QPushButton::clicked, this, &WebShopCategoryScreen::importClicked);
    }
    side->addStretch(1);
    auto* layout = new QHBoxLayout(body());
    // The list gets three shares of the width and the inputs column two.
    layout->addWidget(list_, 3);
    layout->addLayout(side, 2);

    connect(save_, &QPushButton::clicked, this, &WebShopCategoryScreen::saveClicked);
    connect(cancel_, &QPushButton::clicked, this, &WebShopCategoryScreen::cancelClicked);
    connect(edit_, &QPushButton::clicked, this, &WebShopCategoryScreen::editClicked);
    connect(delete_, &QPushButton::clicked, this, &WebShopCategoryScreen::deleteClicked);
}

void WebShopCategoryScreen::fill(const QList<ShopCategory>& categories)
{
    // Repaints are held off while the rows are rebuilt, so the grid draws once at the end.
    list_->setUpdatesEnabled(false);
    // clearContents() drops the old items, and setRowCount() then sizes the grid to the new list.
    // An empty list therefore leaves no rows.
    list_->clearContents();
    list_->setRowCount(int(categories.size()));
    for (int row = 0; row < categories.size(); ++row) {
        const ShopCategory& c = categories[row];
        // The hidden first cell shows a blank but carries the category id for selectedId().
        auto* first = cell(QStringLiteral(" "));
        first->setData(Qt::UserRole, c.id);
        list_->setItem(row, 0, first);
        list_->setItem(row, 1, cell(c.grId));
        list_->setItem(row, 2, cell(c.katnavn));
        list_->setItem(row, 3, cell(c.gruppeTekst));
        list_->setItem(row, 4, cell(c.visible ? QStringLiteral("Ja") : QStringLiteral("Nej")));
    }
    list_->setUpdatesEnabled(true);
}

// Takes the row of the first selected item, whichever column was clicked, and reads the id from
// that row's column 0. Returns nothing when there is no selection or the row has no id cell.
std::optional<qint64> WebShopCategoryScreen::selectedId() const
{
    const QList<QTableWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    const QTableWidgetItem* first = list_->item(selected.first()->row(), 0);
    if (!first)
        return std::nullopt;
    return first->data(Qt::UserRole).toLongLong();
}

void WebShopCategoryScreen::selectRow(int row)
{
    list_->selectRow(row);
}

// On the main level menuField and picture keep CategoryInput's defaults, because those widgets do
// not exist there.
CategoryInput WebShopCategoryScreen::input() const
{
    CategoryInput input;
    input.grId = number_->text();
    input.katnavn = name_->text();
    input.gruppeTekst = text_->text();
    input.visible = visible_->isChecked();
    if (menu_)
        input.menuField = menu_->currentText();
    if (picture_)
        input.picture = picture_->text();
    return input;
}

// setEditText is used instead of choosing an item, so the menu name shows even when it is not
// among the combo's items.
void WebShopCategoryScreen::load(const ShopCategory& category, const QString& menuName)
{
    number_->setText(category.grId);
    name_->setText(category.katnavn);
    text_->setText(category.gruppeTekst);
    visible_->setChecked(category.visible);
    if (menu_)
        menu_->setEditText(menuName);
    if (picture_)
        picture_->setText(category.menubillede);
}

void WebShopCategoryScreen::clearInputs()
{
    number_->clear();
    name_->clear();
    text_->clear();
    if (menu_)
        menu_->setEditText(QString());
    if (picture_)
        picture_->clear();
    visible_->setChecked(true);
}

// Replacing the items would wipe what the user typed, so the current text is saved first and put
// back after the new names go in. On the main level there is no combo and the call does nothing.
void WebShopCategoryScreen::setMenuNames(const QStringList& names)
{
    if (!menu_)
        return;
    const QString typed = menu_->currentText();
    menu_->clear();
    menu_->addItems(names);
    menu_->setEditText(typed);
}

// Only "Ret" follows the editing state; save, cancel and delete stay enabled either way.
void WebShopCategoryScreen::setEditing(bool editing)
{
    edit_->setEnabled(!editing);
}

// ---- mail texts ----

WebShopMailScreen::WebShopMailScreen(QWidget* parent)
    : ScreenPanel(QStringLiteral("websetup"), parent)
{
    setObjectName(QStringLiteral("WebShopMailScreen"));
    auto* form = new QFormLayout(body());
    // Fields keep their size hint instead of stretching; each one sets its own minimum width.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setContentsMargins(12, 12, 12, 12);
    orderText_ = new QPlainTextEdit(body());
    // Tab moves focus to the next field instead of inserting a tab character into the order text.
    orderText_->setTabChangesFocus(true);
    orderText_->setMinimumSize(520, 160);
    form->addRow(labelFor(QStringLiteral("Mailordre tekst"), orderText_), orderText_);
    // Makes one single-line text capped at mailTextLength::line, adds it as a labelled row, and
    // returns it so the member can keep it.
    const auto line = [&](const QString& label) {
        auto* edit = new QLineEdit(body());
        limitLength(edit, mailTextLength::line);
        edit->setMinimumWidth(420);
        form->addRow(labelFor(label, edit), edit);
        return edit;
    };
    orderBottom_ = line(QStringLiteral("Mailordre Bund Tekst"));
    approved_ = line(QStringLiteral("Godkendt ordre tekst"));
    shopBottom_ = line(QStringLiteral("Shop BundTekst"));
    subject_ = line(QStringLiteral("Emne fra webshop ordre"));
    save_ = new QPushButton(QStringLiteral("Gem"), body());
    form->addRow(QString(), save_);
    connect(save_, &QPushButton::clicked, this, &WebShopMailScreen::saveClicked);
}

void WebShopMailScreen::load(const ShopMailTexts& texts)
{
    orderText_->setPlainText(texts.ordretekst);
    orderBottom_->setText(texts.ordrebBund);
    approved_->setText(texts.godkendtTekst);
    shopBottom_->setText(texts.bundtekst);
    subject_->setText(texts.mailSubject);
}

// The screen does not keep the row id, so the caller passes back the id of the row it loaded.
// Everything else is read from the fields.
ShopMailTexts WebShopMailScreen::texts(qint64 rowId) const
{
    ShopMailTexts texts;
    texts.rowId = rowId;
    texts.ordretekst = orderText_->toPlainText();
    texts.ordrebBund = orderBottom_->text();
    texts.godkendtTekst = approved_->text();
    texts.bundtekst = shopBottom_->text();
    texts.mailSubject = subject_->text();
    return texts;
}

void WebShopMailScreen::clearInputs()
{
    // Loading a default-constructed ShopMailTexts puts every field back to that type's defaults.
    load(ShopMailTexts{});
}

// ---- pages ----

WebShopPageScreen::WebShopPageScreen(ShopPage page, const QString& caption, const QString& saveCaption,
                                     QWidget* parent)
    : ScreenPanel(caption, parent)
    , page_(page)
{
    editor_ = new QTextEdit(body());
    // Rich text is accepted, so pasted formatting is kept.
    editor_->setAcceptRichText(true);
    editor_->setTabChangesFocus(true);
    editor_->setAccessibleName(caption.trimmed());
    // Shown at twice the size.
    QFont font = editor_->font();
    // The editor's default font is doubled, e.g. 9 pt shows as 18 pt. It lives in the document's
    // default font rather than in the text's own formats, which html() relies on when it drops the
    // body style.
    font.setPointSizeF(font.pointSizeF() * 2);
    editor_->document()->setDefaultFont(font);

    // Builds one format button. On a click, apply reads the format at the cursor and sets only the
    // property it toggles in an empty format. mergeCurrentCharFormat then lays that over the
    // selection or the typing position and leaves every other property alone. Focus returns to the
    // editor afterwards.
    const auto toggle = [this](const QString& caption, const QString& name, auto apply) {
        auto* button = new QToolButton(body());
        button->setText(caption);
        button->setAccessibleName(name);
        button->setToolTip(name);
        // apply is captured by value, because the slot runs long after toggle has returned.
        connect(button, &QToolButton::clicked, this, [this, apply] {
            QTextCharFormat format;
            apply(format, editor_->currentCharFormat());
            editor_->mergeCurrentCharFormat(format);
            editor_->setFocus();
        });
        return button;
    };
    auto* tools = new QHBoxLayout;
    tools->addWidget(toggle(QStringLiteral("F"), QStringLiteral("Fed"), [](QTextCharFormat& f, const QTextCharFormat& now) {
        // Any weight above Normal counts as bold. So weight 600 toggles to Normal, and weight 400
        // toggles to Bold.
        f.setFontWeight(now.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    }));
    tools->addWidget(toggle(QStringLiteral("K"), QStringLiteral("Kursiv"),
                            [](QTextCharFormat& f, const QTextCharFormat& now) { f.setFontItalic(!now.fontItalic()); }));
    tools->addWidget(toggle(QStringLiteral("U"), QStringLiteral("Understreget"), [](QTextCharFormat& f, const QTextCharFormat& now) {
        f.setFontUnderline(!now.fontUnderline());
    }));
    tools->addStretch(1);
    // The save caption comes from the caller, so each page can label its button differently.
    save_ = new QPushButton(saveCaption, body());
    tools->addWidget(save_);

    auto* layout = new QVBoxLayout(body());
    layout->addLayout(tools);
    layout->addWidget(editor_, 1);
    connect(save_, &QPushButton::clicked, this, &WebShopPageScreen::saveClicked);
}

void WebShopPageScreen::setHtml(const QString& html)
{
    editor_->clear();
    editor_->setHtml(html);
}

QString WebShopPageScreen::html() const
{
    // The body alone: the doubled size of the screen lies in the body's
    // style, which is left out.
    return htmlBodyFragment(editor_->toHtml());
}

// ---- connection settings ----

WebShopSettingsScreen::WebShopSettingsScreen(QWidget* parent)
    : ScreenPanel(QString(), parent)
{
    // The panel has no caption; the screen is described to assistive tools instead.
    setObjectName(QStringLiteral("WebShopSettingsScreen"));
    setAccessibleDescription(QStringLiteral("Webshoppens forbindelse og billedmappe"));
    auto* form = new QFormLayout(body());
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setContentsMargins(12, 12, 12, 12);
    const auto add = [&](QLineEdit* edit, const QString& label) { form->addRow(labelFor(label, edit), edit); };
    // line() also registers each edit in fields_ and sets its object name to the label.
    user_ = line(QStringLiteral("Brugernavn"), shopSettingsLength::shopnavn);
    add(user_, QStringLiteral("Brugernavn"));
    password_ = line(QStringLiteral("Password"), shopSettingsLength::shoppass);
    // Passwords are masked except while being edited.
    password_->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    add(password_, QStringLiteral("Password"));
    server_ = line(QStringLiteral("Server"), shopSettingsLength::shopserver);
    add(server_, QStringLiteral("Server"));
    database_ = line(QStringLiteral("Shop database"), shopSettingsLength::shopdb);
    add(database_, QStringLiteral("Shop database"));
    ftpUser_ = line(QStringLiteral("FTP - Brugernavn"), shopSettingsLength::ftpnavn);
    add(ftpUser_, QStringLiteral("FTP - Brugernavn"));
    ftpPassword_ = line(QStringLiteral("FTP - Password"), shopSettingsLength::ftppass);
    ftpPassword_->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    add(ftpPassword_, QStringLiteral("FTP - Password"));
    ftpServer_ = line(QStringLiteral("FTP - Server"), shopSettingsLength::ftpserver);
    add(ftpServer_, QStringLiteral("FTP - Server"));
    fromPostCode_ = line(QStringLiteral("Fra post Nr."), shopSettingsLength::postnr);
    // The form label carries a trailing colon, while the object name set by line() does not.
    add(fromPostCode_, QStringLiteral("Fra post Nr.:"));
    toPostCode_ = line(QStringLiteral("Til Post Nr."), shopSettingsLength::postnr);
    add(toPostCode_, QStringLiteral("Til Post Nr.:"));
    newShop_ = new QCheckBox(QStringLiteral("Ny Webshop"), body());
    form->addRow(QString(), newShop_);
    paging_ = line(QStringLiteral("Antalvare pr side"), shopSettingsLength::paging);
    add(paging_, QStringLiteral("Antalvare pr side"));
    pictureFolder_ = line(QStringLiteral("Webshop Billied sti"), shopSettingsLength::billedsti);
    pictureFolder_->setMinimumWidth(420);
    auto* choose = new QToolButton(body());
    choose->setText(QStringLiteral("..."));
    choose->setAccessibleName(QStringLiteral("Vælg billedmappe"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(pictureFolder_, 1);
    folderRow->addWidget(choose);
    auto* folderLabel = labelFor(QStringLiteral("Webshop Billied sti"), pictureFolder_);
    form->addRow(folderLabel, folderRow);
    save_ = new QPushButton(QStringLiteral("Gem"), body());
    save_->setMinimumWidth(100);
    form->addRow(QString(), save_);
    // The dialog opens at the current folder. A cancelled dialog returns an empty path, which
    // leaves the field as it was.
    connect(choose, &QToolButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Webshop Billied sti"),
                                                                 pictureFolder_->text());
        if (!folder.isEmpty())
            pictureFolder_->setText(folder);
    });
    connect(save_, &QPushButton::clicked, this, &WebShopSettingsScreen::saveClicked);
}

// Every edit made here ends up in fields_, which field() searches. Fields made any other way are
// not found by field().
QLineEdit* WebShopSettingsScreen::line(const QString& label, int maxLength)
{
    auto* edit = new QLineEdit(body());
    edit->setObjectName(label);
    limitLength(edit, maxLength);
    edit->setMinimumWidth(300);
    fields_.append(edit);
    return edit;
}

// Compares each field's accessibleName, which line() itself does not set; the object name it sets
// is not compared here. Returns nullptr when no field matches.
QLineEdit* WebShopSettingsScreen::field(const QString& accessibleName) const
{
    for (QLineEdit* edit : fields_)
        if (edit->accessibleName() == accessibleName)
            return edit;
    return nullptr;
}

void WebShopSettingsScreen::load(const ShopSettings& s)
{
    user_->setText(s.shopnavn);
    password_->setText(s.shoppass);
    server_->setText(s.shopserver);
    ftpUser_->setText(s.ftpnavn);
    ftpPassword_->setText(s.ftppass);
    ftpServer_->setText(s.ftpserver);
    fromPostCode_->setText(s.fraPostnr);
    toPostCode_->setText(s.tilPostnr);
    newShop_->setChecked(s.nywebshop);
    database_->setText(s.shopdb);
    paging_->setText(s.paging);
    // Paging is editable only when the settings carry a shop row id. Without one it is greyed out,
    // and its tooltip says the count can be neither seen nor saved.
    paging_->setEnabled(s.shopRowId.has_value());
    paging_->setToolTip(s.shopRowId ? QString()
                                    : QStringLiteral("Webshoppen er ikke forbundet: antallet kan ikke ses eller gemmes"));
    pictureFolder_->setText(s.billedsti);
    // The row id is kept out of the fields so settings() can hand back the same id unchanged.
    shopRowId_ = s.shopRowId;
}

// shopRowId comes from the last load(), not from any field, so a save goes back to the row that
// was loaded. Before any load it is empty.
ShopSettings WebShopSettingsScreen::settings() const
{
    ShopSettings s;
    s.shopnavn = user_->text();
    s.shoppass = password_->text();
    s.shopserver = server_->text();
    s.ftpnavn = ftpUser_->text();
    s.ftppass = ftpPassword_->text();
    s.ftpserver = ftpServer_->text();
    s.fraPostnr = fromPostCode_->text();
    s.tilPostnr = toPostCode_->text();
    s.nywebshop = newShop_->isChecked();
    s.shopdb = database_->text();
    s.billedsti = pictureFolder_->text();
    s.shopRowId = shopRowId_;
    s.paging = paging_->text();
    return s;
}

void WebShopSettingsScreen::setSaveCaption(const QString& caption)
{
    save_->setText(caption);
}

// ---- sorting ----

WebShopSortingScreen::WebShopSortingScreen(QWidget* parent)
    : ScreenPanel(QStringLiteral("<b>webshop sortering</b>"), parent)
{
    setObjectName(QStringLiteral("WebShopSortingScreen"));
    categories_ = new QTableWidget(0, 3, body());
    categories_->setHorizontalHeaderLabels(
        {QStringLiteral("Gruppenavn"), QStringLiteral("gr_id"), QStringLiteral("Sorterings nr.")});
    products_ = new QTableWidget(0, 4, body());
    products_->setHorizontalHeaderLabels({QStringLiteral("VareNr."), QStringLiteral("Vare navn"),
                                          QStringLiteral("kat"), QStringLiteral("Sorterings Nr.")});
    for (QTableWidget* grid : {categories_, products_}) {
        // One cell at a time is selected, so a click names one sort cell.
        grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->verticalHeader()->setVisible(false);
        grid->horizontalHeader()->setStretchLastSection(true);
        // Typing starts an edit at once. Only the last column's edits are acted on, and the other
        // columns are built with cell() and cannot be edited.
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    }
    categories_->setAccessibleName(QStringLiteral("Grupper"));
    products_->setAccessibleName(QStringLiteral("Varer"));
    categories_->horizontalHeader()->resizeSection(0, 180);
    categories_->horizontalHeader()->resizeSection(1, 60);
    products_->horizontalHeader()->resizeSection(1, 240);

    save_ = new QPushButton(QStringLiteral("Gem"), body());
    cancel_ = new QPushButton(QStringLiteral("Anuller"), body());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    auto* grids = new QHBoxLayout;
    grids->addWidget(categories_, 2);
    grids->addWidget(products_, 3);
    auto* layout = new QVBoxLayout(body());
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);

    // A click on any cell of a category row emits that row's gr_id from column 1. Rows without
    // that cell emit nothing.
    connect(categories_, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (const QTableWidgetItem* item = categories_->item(row, 1))
            Q_EMIT categoryChosen(item->text());
    });
    // cellChanged also fires for every setItem() during filling and for sortEdited's own writes.
    // The filling_ flag tells those apart from real edits.
    connect(categories_, &QTableWidget::cellChanged, this,
            [this](int row, int column) { sortEdited(categories_, row, column, true); });
    connect(products_, &QTableWidget::cellChanged, this,
            [this](int row, int column) { sortEdited(products_, row, column, false); });
    connect(save_, &QPushButton::clicked, this, &WebShopSortingScreen::saveClicked);
    connect(cancel_, &QPushButton::clicked, this, &WebShopSortingScreen::cancelClicked);
}

// Handles only edits in the last column, and none while filling_ is set. UserRole holds the row id
// and UserRole+1 the text last accepted. keep starts true, so with no slot connected every edit is
// kept. Kept text is trimmed and becomes the new accepted value; refused text reverts. Example:
// accepted "5", the user types " 7 ". If kept, the cell and UserRole+1 become "7"; if refused, the
// cell shows "5" again.
void WebShopSortingScreen::sortEdited(QTableWidget* grid, int row, int column, bool category)
{
    if (filling_ || column != grid->columnCount() - 1)
        return;
    QTableWidgetItem* item = grid->item(row, column);
    if (!item)
        return;
    const qint64 id = item->data(Qt::UserRole).toLongLong();
    const QString shown = item->data(Qt::UserRole + 1).toString();
    bool keep = true;
    if (category)
        Q_EMIT categorySortTyped(id, item->text(), &keep);
    else
        Q_EMIT productSortTyped(id, item->text(), &keep);
    // filling_ is raised around these writes, because setText() fires cellChanged again and would
    // re-enter this method.
    filling_ = true;
    if (keep) {
        item->setText(item->text().trimmed());
        item->setData(Qt::UserRole + 1, item->text());
    } else {
        item->setText(shown);
    }
    filling_ = false;
}

// filling_ stays set for the whole fill, so the setItem() calls do not reach sortEdited.
void WebShopSortingScreen::fillCategories(const QList<SortCategory>& rows)
{
    filling_ = true;
    categories_->clearContents();
    categories_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        categories_->setItem(r, 0, cell(rows[r].katnavn));
        categories_->setItem(r, 1, cell(rows[r].grId));
        auto* sort = new QTableWidgetItem(sortText(rows[r].sortnr));
        sort->setData(Qt::UserRole, rows[r].id);
        // The text filled in counts as the first accepted value, so a refused edit can go back to
        // it.
        sort->setData(Qt::UserRole + 1, sort->text());
        categories_->setItem(r, 2, sort);
    }
    filling_ = false;
}

// Works like fillCategories, with the sort number in column 3 and the product id in its UserRole.
void WebShopSortingScreen::fillProducts(const QList<SortProduct>& rows)
{
    filling_ = true;
    products_->clearContents();
    products_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        products_->setItem(r, 0, cell(rows[r].varenr));
        products_->setItem(r, 1, cell(rows[r].varenavn));
        products_->setItem(r, 2, cell(rows[r].kat));
        auto* sort = new QTableWidgetItem(sortText(rows[r].sortnr));
        sort->setData(Qt::UserRole, rows[r].id);
        sort->setData(Qt::UserRole + 1, sort->text());
        products_->setItem(r, 3, sort);
    }
    filling_ = false;
}

// Uses the grid's current row rather than its selection. Returns nothing when there is no current
// row or that row has no gr_id cell.
std::optional<QString> WebShopSortingScreen::chosenCategory() const
{
    const int row = categories_->currentRow();
    const QTableWidgetItem* item = row < 0 ? nullptr : categories_->item(row, 1);
    if (!item)
        return std::nullopt;
    return item->text();
}

} // namespace vardolin
