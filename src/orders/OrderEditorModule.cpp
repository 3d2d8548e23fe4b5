#include "orders/OrderEditorModule.h"

#include "masterdata/EmployeePick.h"
#include "orders/OrderScreen.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Screens.h"

namespace vardolin {

OrderEditorModule::OrderEditorModule(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                     ScreenHost& host, CommandRegistry& commands)
    : editor_(db, state, prompter, texts, entry_)
    , save_(db, state, prompter, texts, entry_, {})
    , screen_(new OrderScreen(db, prompter, texts, editor_))
{
    editor_.setScreenHost(&host);
    save_.setScreenHost(&host);
    save_.setEmployeePicker([this, &db, &state, &prompter] {
        return pickOrderEmployee(db, state, prompter, screen_->window());
    });
    screen_->setSaveHandler([this, &prompter] {
        if (save_.save() == OrderSaveOutcome::WorkLinesChanged) {
            // The lines as they are stored now, and their total.
            runAction(prompter, [this] { editor_.updateTotal(); });
            editor_.refreshLinesView();
        }
        screen_->refresh();
    });
    host.setScreenWidget(Screen::OrderEditor, screen_);
    host.addHideAllPanelsStep([this] { screen_->enableSave(); });
    commands.set(Command::NewOrder, [this] { screen_->startNewDocument(NewDocumentKind::Order); });
    commands.set(Command::NewQuote, [this] { screen_->startNewDocument(NewDocumentKind::Quote); });
    commands.set(Command::NewCreditNote, [this] { screen_->startNewDocument(NewDocumentKind::CreditNote); });
}

OrderEditorModule::~OrderEditorModule() = default;

void OrderEditorModule::setPhoneLookup(std::function<void()> lookUp)
{
    screen_->setPhoneLookup(std::move(lookUp));
}

} // namespace vardolin
