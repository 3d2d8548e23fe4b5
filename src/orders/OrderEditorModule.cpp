/*
 * Wires the order editor into the main window. One OrderEntry is shared by the editor and the
 * save. The order screen is built on the first call to screen(), whether that comes from the
 * editor, the screen host or a ribbon command. Handlers set before the screen exists are stored
 * and handed to it when it is built; handlers set later go straight to it.
 */
#include "orders/OrderEditorModule.h"

#include "masterdata/EmployeePick.h"
#include "orders/OrderScreen.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Screens.h"

namespace vardolin {

// entry_ is declared before editor_ and save_, so it already exists when they take a reference to
// it; reordering those members would break that.
OrderEditorModule::OrderEditorModule(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                     ScreenHost& host, CommandRegistry& commands)
    : db_(db)
    , prompter_(prompter)
    , texts_(texts)
    , host_(host)
    , editor_(db, state, prompter, texts, entry_)
    , save_(db, state, prompter, texts, entry_, {})
{
    editor_.setScreenHost(&host);
    editor_.setViewMaker([this] { screen(); });
    save_.setScreenHost(&host);
    save_.setEmployeePicker([this, &db, &state, &prompter] {
        return pickOrderEmployee(db, state, prompter, screen()->window());
    });
    host.setScreenMaker(Screen::OrderEditor, [this] { screen(); });
    // Only a screen already built gets its save button re-enabled, so hiding the panels never
    // builds the screen.
    host.addHideAllPanelsStep([this] {
        if (screen_)
            screen_->enableSave();
    });
    commands.set(Command::NewOrder, [this] { screen()->startNewDocument(NewDocumentKind::Order); });
    commands.set(Command::NewQuote, [this] { screen()->startNewDocument(NewDocumentKind::Quote); });
    commands.set(Command::NewCreditNote, [this] { screen()->startNewDocument(NewDocumentKind::CreditNote); });
}

OrderEditorModule::~OrderEditorModule() = default;

OrderScreen* OrderEditorModule::screen()
{
    if (screen_)
        return screen_;
    screen_ = new OrderScreen(db_, prompter_, texts_, editor_);
    screen_->setSaveHandler([this] {
        // Only a save that rewrote the work lines needs the total recalculated and the line list
        // redrawn, but every save refreshes the screen.
        if (save_.save() == OrderSaveOutcome::WorkLinesChanged) {
            // The lines as they are stored now, and their total.
            runAction(prompter_, [this] { editor_.updateTotal(); });
            editor_.refreshLinesView();
        }
        screen_->refresh();
    });
    if (phoneLookup_)
        screen_->setPhoneLookup(phoneLookup_);
    if (itemInfo_)
        screen_->setItemInfoHandler(itemInfo_);
    if (earlierOrders_)
        screen_->setEarlierOrdersHandler(earlierOrders_);
    host_.setScreenWidget(Screen::OrderEditor, screen_);
    return screen_;
}

void OrderEditorModule::setPhoneLookup(std::function<void()> lookUp)
{
    phoneLookup_ = std::move(lookUp);
    if (screen_)
        screen_->setPhoneLookup(phoneLookup_);
}

void OrderEditorModule::departmentSaved(bool inUse, const QString& department)
{
    if (inUse)
        entry_.head.department = department;
    screen()->loadDepartments();
}

void OrderEditorModule::setItemInfoHandler(std::function<void()> show)
{
    itemInfo_ = std::move(show);
    if (screen_)
        screen_->setItemInfoHandler(itemInfo_);
}

void OrderEditorModule::setEarlierOrdersHandler(std::function<void()> show)
{
    earlierOrders_ = std::move(show);
    if (screen_)
        screen_->setEarlierOrdersHandler(earlierOrders_);
}

} // namespace vardolin
