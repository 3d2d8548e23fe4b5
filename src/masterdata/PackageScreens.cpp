/*
 * Builds the package list screen, the package editor screen, and the PackageScreens controller
 * that connects them to the database and to the add-item dialog. The two screens only show what
 * they are given and turn keys and clicks into signals. PackageScreens handles those signals,
 * loads and saves through the database calls, and holds the editing state: loaded groups, current
 * pick rows, members, chosen group, and the opened package's id and number. Opening or starting a
 * package sets AppState's order-edit mode, and draft and save read that mode later to tell a new
 * package from an edited one. A member is added by choosing a group and then pressing a key on a
 * pick-list row; the key goes through packageMemberRequest and the dialog link, and the rows that
 * come back are merged into the sorted member list.
 */
#include "masterdata/PackageScreens.h"

#include "masterdata/Items.h"
#include "masterdata/LabelledField.h"
#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vardolin {

namespace {

// Caption of the editor screen, and also of every information box the controller shows for it.
const QString editorCaption = QStringLiteral("Vare Pakke");
// Ids looked up in LanguageTexts to build the delete confirmation in deleteFromList.
constexpr int deleteQuestionText = 1111; // "Skal pakke"
constexpr int deleteCaptionText = 1112;  // "Slet pakke"

// Placeholder label placed inside a view's viewport at (8, 28). Each caller shows it only while
// its view has no rows. Plain text keeps the angle brackets of the placeholders visible as
// characters.
QLabel* emptyText(const QString& text, QWidget* view)
{
    auto* label = new QLabel(text, view);
    label->setTextFormat(Qt::PlainText);
    label->move(8, 28);
    label->adjustSize();
    return label;
}

// Creates one new item for each text, in columns 0 onward; the column indexes listed in
// rightAligned are right-aligned. The row must already exist, so callers set the row count first.
void setRow(QTableWidget* grid, int row, const QStringList& texts, const QList<int>& rightAligned = {})
{
    for (int c = 0; c < texts.size(); ++c) {
        auto* cell = new QTableWidgetItem(texts[c]);
        if (rightAligned.contains(c))
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, c, cell);
    }
}

// The column count comes from the headers, and the `stretch` column takes the remaining width;
// every caller here stretches column 1, the name.
QTableWidget* makeGrid(QWidget* parent, const QStringList& headers, const QString& name, int stretch)
{
    auto* grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setHorizontalHeaderLabels(headers);
    makeReadOnlyGrid(grid, name);
    grid->horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
    return grid;
}

} // namespace

// ---------------------------------------------------------------------------

PackageListScreen::PackageListScreen(QWidget* parent)
    : KeyedListScreen(QString(), QStringLiteral("PackageListScreen"), 5,
                      {QString(), QStringLiteral("Pakke Nr"), QStringLiteral("Pakkenavn"), QStringLiteral("Pris"),
                       QStringLiteral("Tekst")},
                      QStringLiteral("Vare pakker"), parent)
{
    setCaption(QString());
    // Columns 1 to 3 get fixed widths; the unnamed column 0 and "Tekst" keep their defaults.
    list()->header()->resizeSection(1, 120);
    list()->header()->resizeSection(2, 300);
    list()->header()->resizeSection(3, 100);
    // Routes the tree's keys through eventFilter so that Delete can be caught before the tree
    // handles it.
    list()->installEventFilter(this);
    empty_ = emptyText(QStringLiteral("<Ingen vare pakker>"), list()->viewport());
}

void PackageListScreen::fill(const QList<PackageListRow>& rows)
{
    // simplified() collapses line breaks and runs of spaces, so a text of several lines fits on
    // one list row.
    fillKeyedList(list(), rows, [](const PackageListRow& row) {
        return QStringList{row.nr, row.navn, row.pris, row.tekst.simplified()};
    });
    // Makes the first line current so the keyboard works on the list straight after a refill.
    if (list()->topLevelItemCount() > 0)
        list()->setCurrentItem(list()->topLevelItem(0));
    empty_->setVisible(rows.isEmpty());
}

bool PackageListScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Delete is consumed even when no line is selected, so the tree never receives it.
    if (watched == list() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (const std::optional<qint64> id = selectedLineId(list()))
            Q_EMIT deleteWanted(*id);
        return true;
    }
    return KeyedListScreen::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

PackageEditorScreen::PackageEditorScreen(QWidget* parent)
    : ScreenPanel(centred(editorCaption), parent)
{
    setObjectName(QStringLiteral("PackageEditorScreen"));
    auto* fields = new QWidget(body());
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    // Two form columns side by side with a 24-pixel gap: head fields on the left, prices, price
    // list and text on the right.
    auto* columns = new QHBoxLayout(fields);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(left);
    columns->addSpacing(24);
    columns->addLayout(right);
    // Creates a line edit capped at the given packageLength limit, adds it to `form` with its
    // label, and returns it.
    const auto field = [&](QFormLayout* form, const QString& label, int maxLength) {
        auto* edit = new QLineEdit(fields);
        limitLength(edit, maxLength);
        form->addRow(labelFor(label, edit), edit);
        return edit;
    };
    number_ = field(left, QStringLiteral("Pakke Nr"), packageLength::number);
    name_ = field(left, QStringLiteral("Pakkenavn"), packageLength::name);
    groupBox_ = new QComboBox(fields);
    groupBox_->setMinimumContentsLength(20);
    left->addRow(labelFor(QStringLiteral("Vises i Gruppe"), groupBox_), groupBox_);
    account_ = field(left, QStringLiteral("Finans"), packageLength::account);
    vat_ = field(left, QStringLiteral("Moms"), packageLength::vat);
    replacement_ = field(left, QStringLiteral("Erstatning"), packageLength::replacement);
    noDiscount_ = new QCheckBox(QStringLiteral("Ingen rabat"), fields);
    left->addRow(QString(), noDiscount_);
    // Creates "Salgspris1" to "Salgspris5" at indexes 0 to 4, matching a draft's prices[0..4];
    // price list n maps to index n-1.
    for (int i = 0; i < 5; ++i)
        prices_[i] = field(right, QStringLiteral("Salgspris%1").arg(i + 1), packageLength::price);
    priceList_ = new QComboBox(fields);
    // The entries are the digits "1" to "5", because priceList() turns the shown text back into a
    // number.
    priceList_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                          QStringLiteral("5")});
    right->addRow(labelFor(QStringLiteral("Prisliste"), priceList_), priceList_);
    text_ = new QPlainTextEdit(fields);
    // Tab moves focus on instead of being typed into the memo.
    text_->setTabChangesFocus(true);
    text_->setMaximumHeight(90);
    right->addRow(labelFor(QStringLiteral("Tekst"), text_), text_);

    // The group grid and the pick grid share the right-hand column, and showGroups or showPickList
    // shows one of them at a time.
    groupGrid_ = makeGrid(body(), {QStringLiteral("Gruppe Nr:"), QStringLiteral("Gruppe Navn")},
                          QStringLiteral("Grupper"), 1);
    noGroups_ = emptyText(QStringLiteral("<Ingen Grupper>"), groupGrid_->viewport());
    pickGrid_ = makeGrid(body(),
                         {QStringLiteral("Vare Nr:"), QStringLiteral("Vare Navn:"), QStringLiteral("Antal "),
                          QStringLiteral("Pris")},
                         QStringLiteral("Varer i gruppen"), 1);
    noItems_ = emptyText(QStringLiteral("<Ingen vare i denne gruppe>"), pickGrid_->viewport());
    pickGrid_->hide();
    memberGrid_ = makeGrid(body(),
                           {QStringLiteral("Vare Nr:"), QStringLiteral("Vare Navn"), QStringLiteral("Pris"),
                            QStringLiteral("Antal"), QStringLiteral("Total")},
                           QStringLiteral("Varer i pakken"), 1);
    noMembers_ = emptyText(QStringLiteral("<Ingen vare>"), memberGrid_->viewport());

    save_ = new QPushButton(QStringLiteral("Gem"), body());
    cancel_ = new QPushButton(QStringLiteral("Anullere"), body());
    print_ = new QPushButton(QStringLiteral("Print varepakke"), body());

    // Layout: fields at (0,0); the group and pick grids span rows 0 and 1 of column 1; members at
    // (1,0); buttons across row 2. Columns split width 3:2, and row 1 takes the extra height.
    auto* layout = new QGridLayout(body());
    layout->addWidget(fields, 0, 0);
    auto* picking = new QVBoxLayout;
    picking->addWidget(groupGrid_);
    picking->addWidget(pickGrid_);
    layout->addLayout(picking, 0, 1, 2, 1);
    layout->addWidget(memberGrid_, 1, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    buttons->addWidget(print_);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setRowStretch(1, 1);

    // A double-click reports byMouse true, and the keyboard path in eventFilter reports false;
    // chooseGroup uses this to decide whether place-number ordering may apply.
    connect(groupGrid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Q_EMIT groupChosen(row, true); });
    groupGrid_->installEventFilter(this);
    pickGrid_->installEventFilter(this);
    memberGrid_->installEventFilter(this);
}

void PackageEditorScreen::setHead(const PackageDraft& draft)
{
    // Fills the head fields from the draft and chooses the group last. That only works when
    // setGroups has already filled the group box.
    number_->setText(draft.nr);
    name_->setText(draft.navn);
    for (int i = 0; i < 5; ++i)
        prices_[i]->setText(draft.prices[i]);
    vat_->setText(draft.moms);
    account_->setText(draft.finans);
    replacement_->setText(draft.erstat);
    text_->setPlainText(draft.tekst);
    noDiscount_->setChecked(draft.noDiscount);
    chooseGroup(draft.group);
}

// The group number comes from the box's item data and the name from its text; both stay empty
// while no group is chosen.
PackageDraft PackageEditorScreen::head() const
{
    PackageDraft draft;
    draft.nr = number_->text();
    draft.navn = name_->text();
    for (int i = 0; i < 5; ++i)
        draft.prices[i] = prices_[i]->text();
    draft.moms = vat_->text();
    draft.finans = account_->text();
    draft.erstat = replacement_->text();
    draft.tekst = text_->toPlainText();
    draft.noDiscount = noDiscount_->isChecked();
    if (groupBox_->currentIndex() >= 0) {
        draft.group = groupBox_->currentData().toString();
        draft.groupName = groupBox_->currentText();
    }
    return draft;
}

void PackageEditorScreen::clearFields()
{
    // Resets only the texts: "Ingen rabat", the group box and the price list keep their values.
    for (QLineEdit* edit : {number_, name_, vat_, account_, replacement_})
        edit->clear();
    for (QLineEdit* edit : prices_)
        edit->clear();
    text_->clear();
}

void PackageEditorScreen::setGroups(const QList<PackageGroup>& groups)
{
    // Remembers the chosen group number before the box is cleared, so chooseGroup can restore it
    // after the refill if the group still exists.
    const QString chosen = groupBox_->currentIndex() >= 0 ? groupBox_->currentData().toString() : QString();
    // Repainting is paused while every row is rebuilt and resumed afterwards.
    groupGrid_->setUpdatesEnabled(false);
    groupBox_->clear();
    groupGrid_->clearContents();
    groupGrid_->setRowCount(int(groups.size()));
    for (int r = 0; r < groups.size(); ++r) {
        setRow(groupGrid_, r, {groups[r].nr, groups[r].navn});
        // The box shows the group name and stores the group number as item data, which head and
        // chooseGroup read. The box and the grid rows stay in the same order as `groups`.
        groupBox_->addItem(groups[r].navn, groups[r].nr);
    }
    groupGrid_->setUpdatesEnabled(true);
    if (groupGrid_->rowCount() > 0)
        groupGrid_->setCurrentCell(0, 0);
    noGroups_->setVisible(groups.isEmpty());
    chooseGroup(chosen);
}

void PackageEditorScreen::chooseGroup(const QString& nr)
{
    // Both an empty number and a number not in the box give index -1, which leaves the box with no
    // choice.
    groupBox_->setCurrentIndex(nr.isEmpty() ? -1 : groupBox_->findData(nr));
}

void PackageEditorScreen::setPickRows(const QList<PackagePickRow>& rows)
{
    pickGrid_->setUpdatesEnabled(false);
    pickGrid_->clearContents();
    pickGrid_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        setRow(pickGrid_, r, {rows[r].nr, rows[r].navn, rows[r].antal, rows[r].pris}, {2, 3});
    pickGrid_->setUpdatesEnabled(true);
    if (pickGrid_->rowCount() > 0)
        pickGrid_->setCurrentCell(0, 0);
    noItems_->setVisible(rows.isEmpty());
}

void PackageEditorScreen::setMembers(const QList<PackageMemberLine>& members)
{
    // Keeps the cursor near its old place: the old row is clamped into the new range. With the
    // cursor on row 4 and 3 members left it lands on row 2; with no current row (-1) it lands on
    // row 0.
    const int current = memberGrid_->currentRow();
    memberGrid_->setUpdatesEnabled(false);
    memberGrid_->clearContents();
    memberGrid_->setRowCount(int(members.size()));
    for (int r = 0; r < members.size(); ++r) {
        const PackageMemberLine& m = members[r];
        setRow(memberGrid_, r, {m.nr, m.navn, m.pris, m.antal, m.total}, {2, 3, 4});
    }
    memberGrid_->setUpdatesEnabled(true);
    if (!members.isEmpty())
        memberGrid_->setCurrentCell(std::clamp(current, 0, int(members.size()) - 1), 0);
    noMembers_->setVisible(members.isEmpty());
}

void PackageEditorScreen::showGroups()
{
    pickGrid_->hide();
    groupGrid_->show();
    // Focus moves with the visible grid so its keys reach eventFilter at once.
    groupGrid_->setFocus(Qt::OtherFocusReason);
}

void PackageEditorScreen::showPickList()
{
    groupGrid_->hide();
    pickGrid_->show();
    pickGrid_->setFocus(Qt::OtherFocusReason);
}

int PackageEditorScreen::priceList() const
{
    // A blank or non-numeric text yields toInt 0, which itemKey treats as "no price list chosen".
    return priceList_->currentText().trimmed().toInt();
}

void PackageEditorScreen::setPriceList(int list)
{
    // Clamped to 1..5 and turned into index 0..4; 0 selects "1".
    priceList_->setCurrentIndex(std::clamp(list, 1, 5) - 1);
}

bool PackageEditorScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled here; every other event goes to the base class unchanged.
    if (event->type() != QEvent::KeyPress)
        return ScreenPanel::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == groupGrid_) {
        // Right arrow or Enter chooses the current group, reported as not by mouse.
        if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Q_EMIT groupChosen(groupGrid_->currentRow(), false);
            return true;
        }
    } else if (watched == pickGrid_) {
        switch (key->key()) {
        // Left returns to the group grid without notifying the controller.
        case Qt::Key_Left:
            showGroups();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter is sent with a null QChar, which downstream means "use the order screen's
            // cover count".
            Q_EMIT itemKey(pickGrid_->currentRow(), QChar());
            return true;
        case Qt::Key_Escape:
            // Escape is sent as the ESC character, and the controller answers it by showing the
            // groups again.
            Q_EMIT itemKey(pickGrid_->currentRow(), QChar(0x1b));
            return true;
        default:
            // Every single printable character is passed on, and the controller decides which ones
            // start a member. Other keys fall through, so arrow keys still move the grid's cursor.
            if (key->text().size() == 1 && key->text().at(0).isPrint()) {
                Q_EMIT itemKey(pickGrid_->currentRow(), key->text().at(0));
                return true;
            }
            break;
        }
    } else if (watched == memberGrid_ && key->key() == Qt::Key_Delete) {
        // Sends -1 when no row is current; removeMember ignores that.
        Q_EMIT memberDeleteWanted(memberGrid_->currentRow());
        return true;
    }
    return ScreenPanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

PackageScreens::PackageScreens(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                               ScreenHost& host, CommandRegistry& commands)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , host_(host)
    , list_(new PackageListScreen)
    , editor_(new PackageEditorScreen)
{
    // Registers both widgets with the host so that openScreen can switch to them.
    host_.setScreenWidget(Screen::PackageList, list_);
    host_.setScreenWidget(Screen::PackageEditor, editor_);
    // Each connection uses the screen widget as its context, so the lambdas stop being called once
    // that widget is destroyed.
    QObject::connect(list_, &PackageListScreen::opened, list_, [this](qint64 id) { open(id); });
    QObject::connect(list_, &PackageListScreen::deleteWanted, list_, [this](qint64 id) { deleteFromList(id); });
    QObject::connect(editor_, &PackageEditorScreen::groupChosen, editor_,
                     [this](int row, bool byMouse) { chooseGroup(row, byMouse); });
    QObject::connect(editor_, &PackageEditorScreen::itemKey, editor_, [this](int row, QChar typed) { itemKey(row, typed); });
    QObject::connect(editor_, &PackageEditorScreen::memberDeleteWanted, editor_,
                     [this](int row) { removeMember(row); });
    QObject::connect(editor_->saveButton(), &QPushButton::clicked, editor_, [this] { save(); });
    QObject::connect(editor_->cancelButton(), &QPushButton::clicked, editor_, [this] { showList(); });
    QObject::connect(editor_->printButton(), &QPushButton::clicked, editor_, [this] { printSheet(); });
    commands.set(Command::PackageList, [this] { showList(); });
    commands.set(Command::NewPackage, [this] { newPackage(); });
}

void PackageScreens::fillList()
{
    QList<PackageListRow> rows;
    // The list is refilled even when runAction returns false; rows then stays empty and the list
    // shows its placeholder.
    runAction(prompter_, [&] { rows = loadPackageList(db_); });
    list_->fill(rows);
}

void PackageScreens::showList()
{
    host_.openScreen(Screen::PackageList);
    fillList();
}

void PackageScreens::refillGroups()
{
    // groups_ is kept because chooseGroup looks groups up by grid row, and setGroups builds the
    // rows in the same order.
    runAction(prompter_, [&] { groups_ = loadPackageGroups(db_); });
    editor_->setGroups(groups_);
}

void PackageScreens::newPackage()
{
    host_.openScreen(Screen::PackageEditor);
    // The mode is set before anything else, so draft() gives the new package id 0 and save keeps
    // the editor open afterwards.
    state_.orderEditMode = OrderEditMode::NewPackage;
    openedId_ = 0;
    openedNr_.clear();
    members_.clear();
    editor_->setMembers(members_);
    editor_->setPriceList(1);
    editor_->clearFields();
    // The group box is not reset here, so setGroups keeps whatever group the box last showed, if
    // that group is still loaded.
    refillGroups();
    editor_->showGroups();
}

void PackageScreens::open(qint64 id)
{
    std::optional<PackageDraft> package;
    // If runAction returns false, the current screen stays as it is.
    if (!runAction(prompter_, [&] { package = loadPackage(db_, id); }))
        return;
    // No package for the id: it is reported, and the list is refreshed so the stale line
    // disappears.
    if (!package) {
        prompter_.information(editorCaption, QStringLiteral("Pakken findes ikke længere"));
        fillList();
        return;
    }
    host_.openScreen(Screen::PackageEditor);
    state_.orderEditMode = OrderEditMode::EditPackage;
    // The opened id and number feed draft(): the id is used only in EditPackage mode, and the
    // number always becomes originalNr.
    openedId_ = package->id;
    openedNr_ = package->nr;
    editor_->setPriceList(1);
    // Groups are loaded before setHead so that the package's group can be found in the refilled
    // box.
    refillGroups();
    editor_->setHead(*package);
    members_ = package->members;
    editor_->setMembers(members_);
    editor_->showGroups();
}

void PackageScreens::deleteFromList(qint64 id)
{
    QTreeWidgetItem* line = nullptr;
    // Looks for the list line that carries the id; if no line has it, nothing is asked or deleted.
    for (int i = 0; i < list_->list()->topLevelItemCount(); ++i) {
        if (lineId(list_->list()->topLevelItem(i)) == id)
            line = list_->list()->topLevelItem(i);
    }
    if (!line)
        return;
    const QString nr = line->text(1);
    const QString navn = line->text(2);
    // Caption is text 1112, a space and the package number; question is text 1111, then "n ", the
    // name and " slettes". The default button comes from state_.confirmDefaultOk.
    if (!prompter_.confirm(texts_.textById(deleteCaptionText) + QLatin1Char(' ') + nr,
                           texts_.textById(deleteQuestionText) + QStringLiteral("n ") + navn
                               + QStringLiteral(" slettes"),
                           QString(), state_.confirmDefaultOk))
        return;
    runAction(prompter_, [&] { deletePackage(db_, id); });
    // The list is refilled after the attempt, whatever runAction returned.
    fillList();
}

void PackageScreens::chooseGroup(int row, bool byMouse)
{
    // Ignores rows outside groups_ (such as -1 when no row is current) and groups whose id is 0.
    if (row < 0 || row >= groups_.size() || groups_[row].id == 0)
        return;
    // The group number is kept because itemKey passes it into each member request.
    currentGroup_ = groups_[row].nr;
    const int priceList = editor_->priceList();
    const bool ran = runAction(prompter_, [&] {
        // Place-number ordering applies only to a mouse choice, and only when itemsByPlaceNumber
        // is true; the keyboard path always uses the default order.
        const bool byLocation = byMouse && itemsByPlaceNumber(db_);
        pickRows_ = loadPackagePickList(db_, currentGroup_, priceList, byLocation);
    });
    if (!ran)
        return;
    editor_->setPickRows(pickRows_);
    editor_->showPickList();
}

void PackageScreens::itemKey(int row, QChar typed)
{
    // This check comes before the Escape check, so while the box shows no entry every key, Escape
    // included, only brings up this message.
    if (editor_->priceList() == 0) {
        prompter_.information(editorCaption, QStringLiteral("Der er ikke valgt prisliste"));
        return;
    }
    if (typed == QChar(0x1b)) {
        editor_->showGroups();
        return;
    }
    if (row < 0 || row >= pickRows_.size())
        return;
    // The same key filter as packageMemberRequest, applied here before anything is loaded, so keys
    // such as letters or "0" never reach the database.
    if (!typed.isNull() && !startsPackageMember(typed))
        return;
    // The id is taken before the dialog opens because the row is looked up again by id afterwards.
    const qint64 id = pickRows_[row].id;
    std::optional<PackageItem> item;
    if (!runAction(prompter_, [&] { item = loadPackageItem(db_, id); }) || !item)
        return;
    // An item with no first price is skipped silently, before the missing-dialog message could
    // appear.
    if (item->prices[0].trimmed().isEmpty())
        return;
    if (!dialog_) {
        prompter_.information(editorCaption, QStringLiteral("Varer kan ikke tilføjes: bestillingsvinduet mangler"));
        return;
    }
    // The cover count is taken only for Enter. When the count is blank, takeCoverCount writes "0"
    // back to the order screen.
    const QString covers = typed.isNull() ? dialog_->takeCoverCount() : QString();
    const std::optional<PackageMemberRequest> request
        = packageMemberRequest(*item, editor_->priceList(), typed, covers, currentGroup_);
    if (!request)
        return;
    // The dialog returns no rows when it is cancelled or refuses, and addMembers then does
    // nothing.
    addMembers(dialog_->pickMember(*request));
    // Puts the cursor back on the picked item's row, found by its id.
    for (int r = 0; r < pickRows_.size(); ++r) {
        if (pickRows_[r].id == id) {
            editor_->pickGrid()->setCurrentCell(r, 0);
            break;
        }
    }
}

void PackageScreens::addMembers(const QList<PackageMemberLine>& members)
{
    if (members.isEmpty())
        return;
    for (const PackageMemberLine& member : members) {
        // Kept sorted by item number; the same item may be added again.
        const auto at = std::upper_bound(members_.begin(), members_.end(), member,
                                         [](const PackageMemberLine& a, const PackageMemberLine& b) {
                                             return a.nr.compare(b.nr, Qt::CaseInsensitive) < 0;
                                         });
        members_.insert(at, member);
    }
    // The grid is refilled once, after all rows have been inserted.
    editor_->setMembers(members_);
}

void PackageScreens::removeMember(int row)
{
    // Guards against the -1 that memberDeleteWanted sends when no member row is current.
    if (row < 0 || row >= members_.size())
        return;
    members_.removeAt(row);
    editor_->setMembers(members_);
}

PackageDraft PackageScreens::draft() const
{
    PackageDraft draft = editor_->head();
    // Only an edited package keeps its stored id; a new package goes to savePackage with id 0.
    draft.id = state_.orderEditMode == OrderEditMode::EditPackage ? openedId_ : 0;
    draft.originalNr = openedNr_;
    draft.members = members_;
    return draft;
}

void PackageScreens::save()
{
    const OrderEditMode mode = state_.orderEditMode;
    // Saving does nothing unless a package mode is active; the mode read here also picks the
    // follow-up below.
    if (!isPackageMode(mode))
        return;
    PackageDraft package = draft();
    std::optional<PackageRefusal> refusal;
    if (!runAction(prompter_, [&] { refusal = savePackage(db_, package); }))
        return;
    // A refusal is shown, and the editor keeps everything so the user can correct the package and
    // save again.
    if (refusal) {
        prompter_.information(editorCaption, refusal->message);
        return;
    }
    // After a successful save the editor is reset: no members, price list 1, no group, fields
    // cleared, group grid shown.
    members_.clear();
    editor_->setMembers(members_);
    editor_->setPriceList(1);
    editor_->chooseGroup(QString());
    editor_->clearFields();
    editor_->showGroups();
    // A new package keeps the editor open for the next one, with fresh groups and focus on the
    // number; an edited package returns to the list.
    if (mode == OrderEditMode::NewPackage) {
        refillGroups();
        editor_->numberField()->setFocus(Qt::OtherFocusReason);
    } else {
        showList();
    }
}

void PackageScreens::printSheet()
{
    // Nothing happens until a printer has been set with setSheetPrinter.
    if (printSheet_)
        printSheet_(draft());
}

} // namespace vardolin
