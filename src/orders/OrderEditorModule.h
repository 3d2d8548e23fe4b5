#pragma once

#include "orders/OrderEditor.h"
#include "orders/OrderEntry.h"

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
// Ordre", "Nyt Tilbud" and "Ny  Kredit Nota". Made once by the program's
// start (app/main.cpp) and kept for the whole run.
class OrderEditorModule {
public:
    OrderEditorModule(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                      ScreenHost& host, CommandRegistry& commands);
    ~OrderEditorModule();

    OrderEntry& entry() { return entry_; }
    // The phone look-up that the customer card's "Søg på internettet" opens.
    void setPhoneLookup(std::function<void()> lookUp);
    OrderEditor& editor() { return editor_; }
    // Owned by the screen stack.
    OrderScreen* screen() const { return screen_; }

private:
    OrderEntry entry_;
    OrderEditor editor_;
    OrderScreen* screen_;
};

} // namespace vardolin
