#pragma once

#include "webshop/WebOrderImport.h"
#include "webshop/WebOrders.h"
#include "webshop/WebShopConnection.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace vardolin {

class CommandRegistry;
class Database;
class LanguageTexts;
class OrderEditorModule;
class Prompter;
class ScreenHost;
class SetupRow;
class WebOrderListScreen;
struct AppState;
struct Connections;
struct DbConfig;

// The web orders as the main window uses them: the list screen in the
// screen stack, the ribbon's "Liste" of the group "webshop" (which connects
// to the shop afresh), removing a web order from the list, and importing one
// into the order screen, whose save reaches the shop through this
// module's connection. Made once by the program's start (app/main.cpp).
class WebOrderModule final : public QObject {
    Q_OBJECT
public:
    WebOrderModule(Database& main, Connections& connections, AppState& state, Prompter& prompter,
                   const LanguageTexts& texts, ScreenHost& host, CommandRegistry& commands,
                   OrderEditorModule& orders);
    ~WebOrderModule() override;

    // "Liste": no order is being entered any more; the shop is connected
    // again (giving up after its connect timeout with "Kan ikke forbinde til
    // webserveren") and the waiting web orders listed.
    void showList();
    // The waiting web orders read again, with the post-code range of the
    // settings when the newer shop is in use.
    void refill();
    // The waiting web orders the start-up read.
    void showWaitingOrders(const QList<WebOrder>& orders) { model_.setOrders(orders); }
    // Delete on the list: asks, then removes the web order and reads the
    // list again.
    void removeOrder(qint64 orderNumber);
    // Double-click or Enter on the list: the web order on the order screen.
    bool importOrder(qint64 orderNumber);

    // How the shop is connected (tests point it elsewhere).
    void setConnector(std::function<std::unique_ptr<Database>(const SetupRow&)> connect)
    {
        shop_.setConnector(std::move(connect));
    }

    WebOrderListModel& model() { return model_; }
    // Owned by the screen stack.
    WebOrderListScreen* screen() const { return screen_; }
    WebShopConnectingWindow* connectingWindow() const { return shop_.window(); }

private:
    QString caption() const;

    Database& main_;
    Connections& connections_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    ScreenHost& host_;
    WebOrderListModel model_;
    WebOrderImport import_;
    WebOrderListScreen* screen_;
    WebShopConnection shop_;
};

} // namespace vardolin
