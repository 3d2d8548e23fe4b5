#pragma once

#include "shell/LocalSettings.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vardolin {

class Database;
class Prompter;
class SetupRow;
class ShopConnectingWindow;
struct AppState;
struct Connections;
struct ShopUploadConfig;

// The web shop as its administration reaches it: the shop's database,
// opened when it is not (with a wait window), and the FTP settings its
// pictures are sent with.
class WebShopConnection {
public:
    WebShopConnection(Database& main, Connections& connections, AppState& state, Prompter& prompter);
    ~WebShopConnection();
    WebShopConnection(const WebShopConnection&) = delete;
    WebShopConnection& operator=(const WebShopConnection&) = delete;

    // The wait window, made over one of the administration's screens so
    // that it stands over the main window. Called once, before any connect.
    void makeWindow(QWidget* parent);

    // The shop's connection, opened when it is not (with the wait window);
    // nullptr after telling the user `failureText` when it can't be.
    Database* connectedShop(const QString& failureText);
    // The shop's connection opened when it is not, saying nothing when that
    // fails (the settings screen is where a failing connection is mended).
    void connectQuietly();
    // The shop's connection as it is, without trying to open it.
    Database* current() const;

    // Where the shop's pictures go by FTP, from the setup row and the
    // settings file; nothing after a failed read (the user was told).
    std::optional<ShopUploadConfig> uploadConfig();

    // How the shop is connected and where the settings file's addresses come
    // from (tests point them elsewhere).
    void setConnector(std::function<std::unique_ptr<Database>(const SetupRow&)> connect)
    {
        connect_ = std::move(connect);
    }
    void setAddresses(std::function<OutsideAddresses()> addresses) { addresses_ = std::move(addresses); }

    ShopConnectingWindow* window() const { return window_; }

private:
    Database& main_;
    Connections& connections_;
    AppState& state_;
    Prompter& prompter_;
    ShopConnectingWindow* window_ = nullptr;
    std::function<std::unique_ptr<Database>(const SetupRow&)> connect_;
    std::function<OutsideAddresses()> addresses_;
};

} // namespace vardolin
