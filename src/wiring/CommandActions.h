#pragma once

class QWidget;

namespace vardolin {

class Database;
class OrderEditorModule;
class Prompter;
struct AppState;

// What a ribbon command or a button runs where it joins two parts of the
// program; the program's start sets them as the handlers.

// "Forcast": the rebuild, with today's day index from its new base; a
// progress window shows once the question is answered Yes and the build
// has begun.
void rebuildForecastShowingProgress(Database& db, Prompter& prompter, AppState& state, QWidget* window);

// "Udskriv" of the stock tab: the stock list in the preview, printed from there.
void previewStockList(Database& db, Prompter& prompter, QWidget* window);

// The customer card's "Søg på internettet": the phone look-up at the address
// the settings file names (read each time); "Brug" fills the card and the
// order's customer number.
void lookUpCustomerPhone(OrderEditorModule& orders, Prompter& prompter, QWidget* window);

} // namespace vardolin
