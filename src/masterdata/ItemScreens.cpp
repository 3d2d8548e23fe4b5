/*
 * Drives the item browser, the item group screen and the item editor. The constructor hands the
 * three screens to the screen host and connects their signals to the methods here. Each method
 * reads or writes through the masterdata functions inside runAction and then refills a screen. The
 * browser's mode decides whether an id names a group or an item, and currentGroupNr_ remembers
 * whose items it shows. The group screen keeps editedGroupId_ for the group its Ret loaded, and
 * the editor keeps opened_, the opened item as shown, as the base a save compares against. The web
 * shop access, the shop address and the link opener are hooks the owner can replace after
 * construction.
 */
#include "masterdata/ItemScreens.h"

#include "masterdata/ItemBrowserScreen.h"
#include "masterdata/ItemEditorScreen.h"
#include "masterdata/ItemGroups.h"
#include "masterdata/ItemPictures.h"
#include "masterdata/Items.h"
#include "masterdata/RegisterLists.h"
#include "platform/ShellOpener.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/LocalSettings.h"
#include "shell/Prompter.h"
#include "shell/Screens.h"
#include "shell/Texts.h"

#include <QComboBox>
#include <QDate>
#include <QScreen>
#include <QTreeWidget>

namespace vardolin {

namespace {

// Order numbers for a question: the first ten, and how many more.
QString orderNumberList(const QStringList& numbers)
{
    // Example: 13 numbers give the first ten joined by commas and then " og 3 flere"; ten or fewer
    // are all listed with no tail.
    constexpr qsizetype shown = 10;
    QString list = numbers.mid(0, shown).join(QStringLiteral(", "));
    if (numbers.size() > shown)
        list += QStringLiteral(" og %1 flere").arg(numbers.size() - shown);
    return list;
}

const QString browserCaption = QStringLiteral("Vare liste");
// Fixed Danish captions used where no numbered text is looked up: the group caption titles the
// group screen's questions and warnings, the editor caption every message of the item editor.
const QString groupCaption = QStringLiteral("vare gruppe");
const QString editorCaption = QStringLiteral("Opret ny vare");

// Numbers looked up through text() in the loaded language texts; each use passes a Danish fallback
// for when the number has no text.
constexpr int noPriceText = 57;
constexpr int groupsText = 362;
constexpr int groupItemsText = 363;
constexpr int deleteItemText = 1090;
constexpr int deleteItemCaption = 1091;
constexpr int deleteGroupText = 1092;
constexpr int deleteGroupCaption = 1093;
constexpr int confirmCaption = 154;
constexpr int sureToDeleteText = 250;
constexpr int numberTakenText = 260;
constexpr int newItemText = 1153;
constexpr int openedItemText = 1155;

// Shown both in the thumbnail's place and as a message when an item names a picture but the shop
// address is blank.
const QString notConfiguredText = QStringLiteral(
    "Webshoppens adresse er ikke sat op (nøglen webshop i afsnittet ADRESSER i setings.ini)");

} // namespace

// The three screen widgets are created here and registered with the host below; opener_ starts on
// the desktop opener held in ownOpener_, which setShellOpener falls back to when given null.
ItemScreens::ItemScreens(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                         ScreenHost& host)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , host_(host)
    , browser_(new ItemBrowserScreen)
    , groups_(new ItemGroupScreen(&texts))
    , editor_(new ItemEditorScreen(&texts))
    , picture_(new ItemPictureWindow(editor_))
    , ownOpener_(std::make_unique<DesktopShellOpener>())
    , opener_(ownOpener_.get())
    , shopAddress_([&state] {
        // Reads the local settings file again on every call, so an address changed there is used
        // at the next thumbnail; setShopWebAddress can replace this hook.
        return loadLocalSettings(settingsFilePath(state.programFolderPath)).addresses.shopWebAddress;
    })
{
    host_.setScreenWidget(Screen::ItemList, browser_);
    host_.setScreenWidget(Screen::ItemGroupEditor, groups_);
    host_.setScreenWidget(Screen::ItemEditor, editor_);
    // Each connection uses the emitting screen as its context, so Qt drops it when that screen is
    // destroyed; the browser's two signals carry an id whose meaning depends on the browser's
    // mode.
    QObject::connect(browser_, &ItemBrowserScreen::opened, browser_, [this](qint64 id) { openFromBrowser(id); });
    QObject::connect(browser_, &ItemBrowserScreen::deleteRequested, browser_,
                     [this](qint64 id) { deleteFromBrowser(id); });
    QObject::connect(groups_, &ItemGroupScreen::saveClicked, groups_, [this] { saveGroup(); });
    QObject::connect(groups_, &ItemGroupScreen::cancelClicked, groups_, [this] { cancelGroup(); });
    QObject::connect(groups_, &ItemGroupScreen::editClicked, groups_, [this] { editGroup(); });
    QObject::connect(groups_, &ItemGroupScreen::deleteClicked, groups_, [this] { deleteGroup(); });
    QObject::connect(editor_, &ItemEditorScreen::saveClicked, editor_, [this] { saveItem(); });
    QObject::connect(editor_, &ItemEditorScreen::backClicked, editor_, [this] { backToBrowser(); });
    QObject::connect(editor_, &ItemEditorScreen::groupLeft, editor_, [this] { groupLeft(); });
    QObject::connect(editor_, &ItemEditorScreen::dealerLinkClicked, editor_, [this] { openDealerLink(); });
    QObject::connect(editor_, &ItemEditorScreen::thumbnailDoubleClicked, editor_, [this] { showLargePicture(); });
}

ItemScreens::~ItemScreens() = default;

QString ItemScreens::text(int number, const QString& fallback) const
{
    // numberedText gives the language text with this number, or the fallback when there is none.
    return numberedText(&texts_, number, fallback);
}

// ---- The browser ----

void ItemScreens::showGroups()
{
    // The screen opens before the load, so a failed load still shows the browser, with an empty
    // group list.
    host_.openScreen(Screen::ItemList);
    QList<ItemGroupRecord> groups;
    runAction(prompter_, [&] { groups = loadItemGroupRecords(db_); });
    browser_->showGroups(groups, ScreenPanel::centred(QStringLiteral("<b>%1</b>")
                                                          .arg(text(groupsText, QStringLiteral("Varegrupper")))));
}

void ItemScreens::openGroup(qint64 groupId)
{
    std::optional<ItemGroupRecord> group;
    // A failed read or a group id with no row leaves currentGroupNr_ and the shown screen
    // unchanged.
    if (!runAction(prompter_, [&] { group = itemGroupById(db_, groupId); }) || !group)
        return;
    // Remembered so that showGroupItems, the delete in the browser and the save from the editor
    // refill the same group later.
    currentGroupNr_ = group->nr;
    host_.openScreen(Screen::ItemList);
    showGroupItems();
}

void ItemScreens::showGroupItems()
{
    QList<ItemListRow> items;
    // The setup's place-number setting is read again each time, so a change to it applies at the
    // next refill; a failed load shows an empty list.
    runAction(prompter_, [&] { items = loadGroupItems(db_, currentGroupNr_, itemsByPlaceNumber(db_)); });
    browser_->showItems(items,
                        ScreenPanel::centred(QStringLiteral("<b>%1</b>")
                                                 .arg(text(groupItemsText, QStringLiteral("Varer i gruppen")))),
                        text(noPriceText, QStringLiteral("Ingen pris")));
}

void ItemScreens::openFromBrowser(qint64 id)
{
    // In group mode the double-clicked id is an item group's id, in items mode an item's id.
    if (browser_->mode() == ItemBrowserMode::Groups)
        openGroup(id);
    else
        openItem(id);
}

void ItemScreens::deleteFromBrowser(qint64 id)
{
    if (browser_->mode() == ItemBrowserMode::Items) {
        if (!prompter_.confirm(text(deleteItemCaption, QStringLiteral("Slet vare")),
                               text(deleteItemText, QStringLiteral("Skal vare")) + QStringLiteral("n slettes"),
                               QString(), state_.confirmDefaultOk))
            return;
        // The open documents that name the item, and the packages that have
        // it among their members, lose it: said before anything goes.
        QString number;
        QStringList documents;
        QStringList packages;
        // When the id gives no item number, documents and packages stay empty, no second question
        // is asked and the delete goes on.
        if (!runAction(prompter_, [&] {
                number = itemNumberById(db_, id);
                if (number.isEmpty())
                    return;
                documents = openDocumentsNamingItem(db_, number);
                packages = packagesWithMember(db_, number);
            }))
            return;
        // Example: an item on 2 open orders and in one package gets a single question naming both,
        // and only a yes lets the delete continue.
        if (!documents.isEmpty() || !packages.isEmpty()) {
            QString question;
            if (!documents.isEmpty())
                question += QStringLiteral("Varen %1 står på %2 åbne ordrer og tilbud: %3.\n")
                                .arg(number)
                                .arg(documents.size())
                                .arg(orderNumberList(documents));
            if (!packages.isEmpty())
                question += QStringLiteral("Varen %1 indgår i disse pakker:\n%2\n"
                                           "Pakkerne mangler varen, når den er slettet.\n")
                                .arg(number, packages.join(QLatin1Char('\n')));
            if (!prompter_.askYesNo(text(deleteItemCaption, QStringLiteral("Slet vare")),
                                    question + QStringLiteral("Vil du slette varen alligevel?")))
                return;
        }
        Database* shop = nullptr;
        // Without the web shop in use, or without a connection hook, shop stays null and
        // deleteItem touches only the local database.
        if (state_.webShopInUse && shopConnection_) {
            // The connection's hook has told the user when the shop cannot
            // be reached: then nothing is deleted.
            shop = shopConnection_();
            if (!shop)
                return;
        }
        runAction(prompter_, [&] { deleteItem(db_, id, shop); });
        // Refills the group the browser showed, so the deleted item leaves the list.
        showGroupItems();
        return;
    }
    // In groups mode the id names a group; afterwards the group list is reloaded under the
    // browser's current caption.
    if (!prompter_.confirm(text(deleteGroupCaption, QStringLiteral("Slet varegruppe")),
                           text(deleteGroupText, QStringLiteral("Skal varegruppe")) + QStringLiteral("n slettes"),
                           QString(), state_.confirmDefaultOk))
        return;
    runAction(prompter_, [&] { deleteItemGroup(db_, id); });
    QList<ItemGroupRecord> groups;
    runAction(prompter_, [&] { groups = loadItemGroupRecords(db_); });
    browser_->showGroups(groups, browser_->caption());
}

// ---- The group screen ----

void ItemScreens::refillGroupScreen()
{
    // A failed load fills the list empty.
    QList<ItemGroupRecord> groups;
    runAction(prompter_, [&] { groups = loadItemGroupRecords(db_); });
    groups_->fill(groups);
}

std::optional<ItemGroupRecord> ItemScreens::selectedGroup()
{
    // The chosen line gives only the id; the group is read again so its stored values are used,
    // and null comes back when nothing is chosen, the read fails or the row is gone.
    const std::optional<qint64> id = selectedLineId(groups_->list());
    if (!id)
        return std::nullopt;
    std::optional<ItemGroupRecord> group;
    if (!runAction(prompter_, [&] { group = itemGroupById(db_, *id); }))
        return std::nullopt;
    return group;
}

void ItemScreens::startNewGroup()
{
    // Edit-enabled marks the new-group state: saveGroup then saves with id 0, and editedGroupId_
    // is cleared here too.
    groups_->setFields({}, {});
    groups_->setEditEnabled(true);
    editedGroupId_.reset();
}

void ItemScreens::newGroupScreen()
{
    host_.openScreen(Screen::ItemGroupEditor);
    refillGroupScreen();
    startNewGroup();
}

void ItemScreens::editGroup()
{
    const std::optional<ItemGroupRecord> group = selectedGroup();
    if (!group)
        return;
    // With editing disabled, saveGroup takes editedGroupId_ as the record's id, so the save
    // updates this group instead of adding one.
    groups_->setFields(group->name, group->nr);
    groups_->setEditEnabled(false);
    editedGroupId_ = group->id;
}

void ItemScreens::saveGroup()
{
    // A blank or all-space number saves nothing and shows no message.
    if (groups_->number().trimmed().isEmpty())
        return;
    ItemGroupRecord record;
    record.id = groups_->editEnabled() ? 0 : editedGroupId_.value_or(0);
    record.nr = groups_->number();
    record.name = groups_->name();
    // A new number for a group that has items: asked first, and the items
    // move with it.
    if (record.id != 0) {
        std::optional<ItemGroupRecord> stored;
        int items = 0;
        if (!runAction(prompter_, [&] {
                stored = itemGroupById(db_, record.id);
                // The new number is compared trimmed. Example: group 10 holding 4 items renumbered
                // to 12 gives items 4 and the question below; an unchanged number leaves items at
                // 0 and asks nothing.
                if (stored && stored->nr != record.nr.trimmed())
                    items = itemsInGroup(db_, stored->nr);
            }))
            return;
        if (items > 0
            && !prompter_.askYesNo(groupCaption,
                                   QStringLiteral("Der er %1 varer i gruppe %2 %3.\n"
                                                  "De flyttes med til gruppe %4.\n"
                                                  "Vil du ændre gruppens nummer?")
                                       .arg(items)
                                       .arg(stored->nr, stored->name, record.nr.trimmed())))
            return;
    }
    ItemGroupSave result;
    if (!runAction(prompter_, [&] { result = saveItemGroup(db_, record); }))
        return;
    // A refusal whose text is empty stops the save without a message; the fields keep what the
    // user typed.
    if (result.refusal) {
        const QString message = itemGroupRefusalText(*result.refusal);
        if (!message.isEmpty())
            prompter_.warning(groupCaption, message);
        return;
    }
    // After a save the list is reloaded and the fields are emptied for the next new group.
    refillGroupScreen();
    startNewGroup();
}

void ItemScreens::cancelGroup()
{
    startNewGroup();
    state_.editingExistingSupplier = false;
}

void ItemScreens::deleteGroup()
{
    const std::optional<ItemGroupRecord> group = selectedGroup();
    if (!group)
        return;
    if (!prompter_.askYesNo(text(confirmCaption, QStringLiteral("Bekræft")),
                            text(sureToDeleteText, QStringLiteral("Er du sikker på, at du vil slette")) +
                                QStringLiteral(" ") + group->name))
        return;
    // A failed delete leaves the list and the fields as they were.
    if (!runAction(prompter_, [&] { deleteItemGroup(db_, group->id); }))
        return;
    // When the deleted group is the one Ret loaded, the fields are reset so a later save cannot
    // update a group that no longer exists.
    if (editedGroupId_ == group->id)
        cancelGroup();
    refillGroupScreen();
}

// ---- The item editor ----

void ItemScreens::fillEditorChoices()
{
    QStringList suppliers;
    QList<ItemGroupRecord> groups;
    // A failed load leaves both choice lists empty in the editor.
    runAction(prompter_, [&] {
        suppliers = supplierNames(db_);
        groups = loadItemGroupRecords(db_);
    });
    editor_->setSuppliers(suppliers);
    editor_->setGroups(groups);
    // The shop's categories as they are now, not as they were at start.
    if (state_.webShopInUse && webCategorySource_) {
        // When the source gives nothing, the editor keeps the categories it was given before.
        if (const std::optional<QList<WebCategoryChoice>> categories = webCategorySource_())
            editor_->setWebCategories(*categories);
    }
}

void ItemScreens::newItem()
{
    // This mode makes saveItem stay in the editor after saving and lets groupLeft list the chosen
    // group's items.
    editor_->setMode(ItemEditorMode::New);
    editor_->setCaption(ScreenPanel::centred(text(newItemText, QStringLiteral("Opret ny vare"))));
    host_.openScreen(Screen::ItemEditor);
    editor_->setWebControlsEnabled(state_.webShopInUse);
    editor_->setBackVisible(false);
    editor_->clearForNewItem(QDate::currentDate());
    fillEditorChoices();
    // No opened item: saveItem then has no comparison base, and no large picture address is left
    // from an earlier item.
    largePictureUrl_.clear();
    opened_.reset();
}

void ItemScreens::openItem(qint64 id)
{
    std::optional<ItemEditorValues> values;
    if (!runAction(prompter_, [&] { values = loadItemForEditor(db_, id); }))
        return;
    // No values means the id has no item any more; the editor is then not opened.
    if (!values) {
        prompter_.information(editorCaption, itemProblemText({ItemProblem::Gone, {}}, {}));
        return;
    }
    editor_->setMode(ItemEditorMode::Opened);
    editor_->setCaption(ScreenPanel::centred(text(openedItemText, QStringLiteral("Ret vare"))));
    host_.openScreen(Screen::ItemEditor);
    editor_->setBackVisible(true);
    editor_->setWebControlsEnabled(state_.webShopInUse);
    // Cleared and refilled before setValues, so no field keeps a value from the item shown before
    // and the choice lists are current when the item's values are set.
    editor_->clearForNewItem(QDate::currentDate());
    fillEditorChoices();
    editor_->setValues(*values);
    // What the editor shows now is what the save compares the user's values
    // with: it writes only what was changed.
    opened_ = normalisedForSave(editor_->values());
    showThumbnail(values->pictureName);
    // No group leaves the side list empty rather than showing the last group's items.
    if (editor_->values().group.isEmpty())
        editor_->groupItemList()->clear();
    else
        showGroupItemsInEditor(editor_->values().group);
    // Stays Ingen when the read fails; the coverage is for the current year.
    QString coverage = QStringLiteral("Ingen");
    runAction(prompter_, [&] { coverage = itemCoverage(db_, values->itemNumber, QDate::currentDate().year()); });
    editor_->setCoverage(coverage);
}

void ItemScreens::showGroupItemsInEditor(const QString& groupNr)
{
    QList<ItemListRow> items;
    runAction(prompter_, [&] { items = loadGroupItems(db_, groupNr, itemsByPlaceNumber(db_)); });
    editor_->setGroupItems(items, text(noPriceText, QStringLiteral("Ingen pris")));
}

void ItemScreens::showThumbnail(const QString& pictureName)
{
    // Cleared first so the previous item's picture never stays beside this one, including when
    // this item has no picture name.
    editor_->setThumbnail({});
    largePictureUrl_.clear();
    if (pictureName.trimmed().isEmpty())
        return;
    const QString address = shopAddress_ ? shopAddress_() : QString();
    if (address.trimmed().isEmpty()) {
        editor_->setThumbnail({}, notConfiguredText);
        return;
    }
    // Kept even when the thumbnail below cannot be fetched, so a double-click still tries the
    // large picture.
    largePictureUrl_ = itemPictureUrl(address, QStringLiteral("images/vare/"), pictureName);
    // A picture that cannot be fetched or read leaves the place empty; one
    // too large to show says so there.
    const FetchedPicture picture = fetchItemPicture(
        itemPictureUrl(address, QStringLiteral("images/thumb/"), pictureName), editor_->thumbnailSize());
    // Only the too-large case puts text in the thumbnail's place; other failures leave it empty.
    editor_->setThumbnail(picture.image, picture.tooLarge ? picture.errorText : QString());
}

ItemEditorValues ItemScreens::normalisedForSave(ItemEditorValues values)
{
    // Example: weight " 1,5 " becomes "1,5" and a blank stock becomes "0"; a stock with text is
    // left untrimmed.
    values.weight = values.weight.trimmed();
    if (values.stock.trimmed().isEmpty())
        values.stock = QStringLiteral("0");
    return values;
}

bool ItemScreens::confirmOpenedItemSave(const ItemEditorValues& values, const ItemEditorValues* opened,
                                        const QString& takenText)
{
    const QString number = values.itemNumber.trimmed();
    QString stored;
    bool taken = false;
    QStringList documents;
    QStringList packages;
    std::optional<int> storedStock;
    if (!runAction(prompter_, [&] {
            stored = itemNumberById(db_, values.id);
            storedStock = storedItemStock(db_, values.id);
            // Compared without case, so AB1 to ab1 is no renumbering: no taken check and no
            // document or package questions. An id with no stored number skips them too; the
            // stored stock is read in every case.
            if (stored.isEmpty() || QString::compare(stored, number, Qt::CaseInsensitive) == 0)
                return;
            // The taken check runs before documents and packages are read, so a taken number ends
            // with one message.
            taken = itemNumberTaken(db_, number, values.id);
            if (taken)
                return;
            documents = openDocumentsNamingItem(db_, stored);
            packages = packagesWithMember(db_, stored);
        }))
        return false;
    // A number another item has: said before anything is asked.
    if (taken) {
        prompter_.information(editorCaption, takenText);
        return false;
    }
    // The open documents take the item along; invoiced ones keep the number
    // they were printed with.
    if (!documents.isEmpty()
        && !prompter_.askYesNo(editorCaption,
                               QStringLiteral("Varenummeret %1 står på %2 åbne ordrer og tilbud: %3.\n"
                                              "Deres linjer flytter med til det nye nummer %4; fakturerede ordrer "
                                              "og kreditnotaer beholder det gamle.\n"
                                              "Vil du ændre varenummeret?")
                                   .arg(stored)
                                   .arg(documents.size())
                                   .arg(orderNumberList(documents), number)))
        return false;
    // The packages take the item along under its new number.
    if (!packages.isEmpty()
        && !prompter_.askYesNo(editorCaption,
                               QStringLiteral("Varenummeret %1 indgår i disse pakker:\n%2\n"
                                              "Pakkerne får varen med under det nye nummer %3.\n"
                                              "Vil du ændre varenummeret?")
                                   .arg(stored, packages.join(QLatin1Char('\n')), number)))
        return false;
    // The stock was changed elsewhere since the item was opened.
    if (opened && storedStock) {
        // An opened stock that cannot be parsed counts as the stored one, and a typed one that
        // cannot be parsed counts as unchanged. Example: opened 10, stored now 12, typed 15: the
        // question names +5 and a total of 17; typed 10 only says 12 stays; typed 7 names -3 and
        // 9.
        const int openedStock = itemStockValue(opened->stock).value_or(*storedStock);
        const int typed = itemStockValue(values.stock).value_or(openedStock);
        // No stock question when the stored stock still equals what was opened.
        if (*storedStock != openedStock) {
            const QString moved = QStringLiteral("Antal på lager er ændret fra %1 til %2 på en anden arbejdsplads, "
                                                 "siden varen blev åbnet.")
                                      .arg(openedStock)
                                      .arg(*storedStock);
            if (typed == openedStock) {
                prompter_.information(editorCaption,
                                      moved + QStringLiteral("\nAntal %1 bliver stående.").arg(*storedStock));
            } else if (!prompter_.askYesNo(editorCaption,
                                           moved
                                               + QStringLiteral("\nDin ændring på %1 lægges til, så antal bliver %2.\n"
                                                                "Vil du gemme?")
                                                     .arg(typed - openedStock > 0
                                                              ? QStringLiteral("+%1").arg(typed - openedStock)
                                                              : QString::number(typed - openedStock))
                                                     .arg(*storedStock + typed - openedStock))) {
                return false;
            }
        }
    }
    return true;
}

bool ItemScreens::saveItem()
{
    const ItemEditorValues values = normalisedForSave(editor_->values());
    // For a missing group or a bad kind the focus goes to the box at fault; other problems only
    // show the message.
    if (const std::optional<ItemCheck> check = checkItemValues(values)) {
        prompter_.information(editorCaption, itemProblemText(*check, {}));
        if (check->problem == ItemProblem::NoGroup)
            editor_->groupBox()->setFocus();
        else if (check->problem == ItemProblem::BadKind)
            editor_->kindBox()->setFocus();
        return false;
    }
    const QString takenText = text(numberTakenText, QStringLiteral("Varenummeret findes allerede"));
    // The base is used only when it belongs to the item being saved; a new item (id 0) or a base
    // from another item gives null.
    const ItemEditorValues* opened = values.id != 0 && opened_ && opened_->id == values.id ? &*opened_ : nullptr;
    // Only an existing item goes through the questions; any no stops the save with the editor
    // unchanged.
    if (values.id != 0 && !confirmOpenedItemSave(values, opened, takenText))
        return false;
    ItemSaveResult result;
    if (!runAction(prompter_, [&] { result = vardolin::saveItem(db_, values, opened); }))
        return false;
    if (result.refusal) {
        // A refusal from the save itself uses the same taken text as the questions.
        prompter_.information(editorCaption, itemProblemText(*result.refusal, takenText));
        return false;
    }
    // The base is dropped after a save, so a second save without reopening has nothing to compare
    // with.
    opened_.reset();
    // The group is read before clearAfterSave clears the fields, so the side list shows the group
    // the item was saved in.
    const QString group = values.group.trimmed();
    editor_->clearAfterSave();
    largePictureUrl_.clear();
    showGroupItemsInEditor(group);
    // An opened item returns to the browser, which then shows the saved item's group; a new item
    // keeps the editor open for the next one.
    if (editor_->mode() == ItemEditorMode::Opened) {
        currentGroupNr_ = group;
        host_.openScreen(Screen::ItemList);
        showGroupItems();
    }
    return true;
}

void ItemScreens::groupLeft()
{
    // In opened mode the side list was filled at open and is not refilled here; an empty group
    // changes nothing.
    if (editor_->mode() != ItemEditorMode::New)
        return;
    const QString group = editor_->values().group;
    if (group.isEmpty())
        return;
    showGroupItemsInEditor(group);
}

void ItemScreens::openDealerLink()
{
    const QString link = editor_->values().dealerLink;
    if (link.trimmed().isEmpty())
        return;
    // dealerLinkUrl gives nothing for a link it will not open; the message names http and https as
    // the only schemes opened.
    const std::optional<QUrl> url = dealerLinkUrl(link);
    if (!url) {
        prompter_.information(editorCaption,
                              QStringLiteral("ForhandlerLink kan ikke åbnes: kun adresser med http eller https åbnes"));
        return;
    }
    // A failed open names the address tried.
    if (!opener_->open(*url))
        prompter_.information(editorCaption, QStringLiteral("ForhandlerLink kunne ikke åbnes: ") + url->toString());
}

void ItemScreens::showLargePicture()
{
    const ItemEditorValues values = editor_->values();
    // Only a named picture with no shop address gets the settings message; otherwise the kept
    // address is fetched, and an empty one fails in fetchItemPicture and ends in the not-found
    // message below.
    if (largePictureUrl_.isEmpty() && !values.pictureName.trimmed().isEmpty()
        && (shopAddress_ ? shopAddress_() : QString()).trimmed().isEmpty()) {
        prompter_.information(editorCaption, notConfiguredText);
        return;
    }
    // Decoded no larger than the window can show: the screen it opens on.
    const QScreen* screen = picture_->screen();
    // The screen's available size in device pixels: e.g. 1280x800 at ratio 1.5 gives 1920x1200,
    // the same size used when the window has no screen.
    const QSize shown = screen ? (QSizeF(screen->availableSize()) * screen->devicePixelRatio()).toSize()
                               : QSize(1920, 1200);
    const FetchedPicture picture = fetchItemPicture(largePictureUrl_, shown);
    if (picture.image.isNull()) {
        // Only a too-large refusal shows the fetch's own text; every other failure shows the
        // not-found message.
        prompter_.information(editorCaption,
                              picture.tooLarge ? picture.errorText : QStringLiteral("Billedet kunne ikke findes"));
        return;
    }
    picture_->showPicture(picture.image, values.pictureName);
}

void ItemScreens::backToBrowser()
{
    // Panels are hidden and the list screen is shown without reloading, so the browser stays as it
    // was left.
    host_.hideAllPanels();
    host_.showScreen(Screen::ItemList);
}

void ItemScreens::setWebShopUpdateHandler(std::function<void(const ItemEditorValues&)> handler)
{
    editor_->setWebShopUpdateHandler(std::move(handler));
}

void ItemScreens::setWebCategories(const QList<WebCategoryChoice>& categories)
{
    editor_->setWebCategories(categories);
}

void ItemScreens::setShellOpener(ShellOpener* opener)
{
    // Null brings back the desktop opener this object owns.
    opener_ = opener ? opener : ownOpener_.get();
}

} // namespace vardolin
