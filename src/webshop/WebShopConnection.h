#pragma once

#include "shell/LocalSettings.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QWidget;

namespace vardolin {

class Database;
class Prompter;
class SetupRow;
struct AppState;
struct Connections;
struct ShopUploadConfig;

// The window shown while the web shop's server is being reached: "Forbinder..."
// over the line of the place that connects.
class WebShopConnectingWindow final : public QDialog {
    Q_OBJECT
public:
    WebShopConnectingWindow(const QString& line, bool modal, QWidget* parent = nullptr);
    void setLine(const QString& line);
    // Shows the window and paints it at once: the connect that follows
    // blocks the event loop.
    void showAndPaint();

private:
    QLabel* line_;
};

// The web shop as a part of the program reaches it: the shop's database,
// opened when it is not (with a wait window), and the FTP settings its
// pictures are sent with. The web shop's administration and the web-order
// list each have one, over the same shared connection.
class WebShopConnection {
public:
    // How the connecting shows where it is used: the wait window's line and
    // whether it is modal, and the caption of the failure message (which
    // the server's own text follows).
    struct Manner {
        QString waitLine;
        bool modalWait = true;
        std::function<QString()> caption;
    };

    WebShopConnection(Database& main, Connections& connections, AppState& state, Prompter& prompter,
                      Manner manner);
    ~WebShopConnection();
    WebShopConnection(const WebShopConnection&) = delete;
    WebShopConnection& operator=(const WebShopConnection&) = delete;

    // The wait window, made over a screen of the part that connects so that
    // it stands over the main window. Called once, before any connect.
    void makeWindow(QWidget* parent);

    // The shop's connection, opened when it is not (with the wait window,
    // showing `waitLine` where given, else the part's own line); nullptr
    // after telling the user `failureText` and the server's text when it
    // can't be.
    Database* connectedShop(const QString& failureText, const QString& waitLine = QString());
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

    WebShopConnectingWindow* window() const { return window_; }

private:
    // Opens the shop's connection unless it is open, with the wait window;
    // false, with the server's text in `detail`, when it can't be opened.
    bool open(const QString& waitLine, QString* detail);

    Database& main_;
    Connections& connections_;
    AppState& state_;
    Prompter& prompter_;
    Manner manner_;
    WebShopConnectingWindow* window_ = nullptr;
    std::function<std::unique_ptr<Database>(const SetupRow&)> connect_;
    std::function<OutsideAddresses()> addresses_;
};

} // namespace vardolin
