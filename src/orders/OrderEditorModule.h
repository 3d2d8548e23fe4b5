#pragma once

#include "orders/OrderEditor.h"
#include "orders/OrderEntry.h"
#include "orders/OrderSave.h"

#include <functional>
#include <memory>

namespace vardolin {

class CommandRegistry;
class Database;
class LanguageTexts;
class OrderScreen;
class Prompter;
class ScreenHost;
struct AppState;

// The order editor as the main window uses it: the order on screen, its
// rules and its screen, put into the screen stack, with the ribbon's "Ny
// Ordre", "Nyt Tilbud" and "Ny  Kredit Nota" and the screen's "Gem". Made
// once by the program's start (app/main.cpp) and kept for the whole run.
class OrderEditorModule {
public:
    OrderEditorModule(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                      ScreenHost& host, CommandRegistry& commands);
    ~OrderEditorModule();

    OrderEntry& entry() { return entry_; }
    // The phone look-up that the customer card's "Søg på internettet" opens.
    void setPhoneLookup(std::function<void()> lookUp);
    OrderEditor& editor() { return editor_; }
    OrderSave& save() { return save_; }
    // The web shop's database for saving web orders (null while the shop
    // cannot be reached), and what follows a save: the list and the print.
    void setWebShop(std::function<Database*()> webShop) { save_.setWebShop(std::move(webShop)); }
    void setSaveFollowUp(OrderSaveFollowUp* followUp) { save_.setFollowUp(followUp); }
    // The order screen, owned by the screen stack. It is built when first
    // needed: by this call, by the editor when it first shows an order, or
    // when the screen stack first shows it.
    OrderScreen* screen();
    // The handlers of the order screen's "Vare Info" and earlier-orders
    // buttons, kept for the screen until it is built.
    void setItemInfoHandler(std::function<void()> show);
    // The department "Prog Setup" saved for this workstation: the order in
    // hand takes it while departments are in use, and the screen's box is
    // read again.
    void departmentSaved(bool inUse, const QString& department);
    void setEarlierOrdersHandler(std::function<void()> show);

private:
    Database& db_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    ScreenHost& host_;
    OrderEntry entry_;
    OrderEditor editor_;
    OrderSave save_;
    OrderScreen* screen_ = nullptr;
    std::function<void()> phoneLookup_;
    std::function<void()> itemInfo_;
    std::function<void()> earlierOrders_;
};

} // namespace vardolin
