#pragma once

#include "masterdata/SixWeekWindow.h"
#include "masterdata/StockStatusScreen.h"
#include "orders/CalendarScreen.h"
#include "orders/DrivingListScreen.h"
#include "orders/ReturnListScreen.h"

namespace vardolin {

class Database;
class ItemInfoDialog;
class LanguageTexts;
class MainWindow;
class OrderEditorModule;
class Prompter;
struct AppState;

// The driving list, the return list and the planning calendar, the stock
// status, the six-week view with its item choice, and the order screen's
// "Vare Info"; their printouts go through the document renderer.
class LogisticsAndStockViews final {
public:
    LogisticsAndStockViews(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                           MainWindow& window, OrderEditorModule& orders);

    // "Vare Info": the item of the pick list's row or of the selected order
    // line, whichever list was left last; nothing after any other field.
    void showItemInfo();

private:
    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    OrderEditorModule& orders_;
    MainWindow& window_;
    DrivingListModule drivingList_;
    ReturnListModule returnList_;
    CalendarModule calendar_;
    StockStatusModule stockStatus_;
    SixWeekModule sixWeeks_;
    ItemInfoDialog* itemInfo_;
};

} // namespace vardolin
