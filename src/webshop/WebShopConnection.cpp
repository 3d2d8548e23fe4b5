/*
 * Opens the shared shop database on demand behind a wait window and reports failures. open is the
 * only path: it returns at once when connections_.webShop is already open. Otherwise it shows the
 * window and builds the connection from the setup row through the replaceable connect_. The result
 * is stored in connections_, where every WebShopConnection over the same Connections sees it.
 * connectedShop and connectQuietly differ only in whether a failure is shown, and open uses
 * window_ directly, so makeWindow must run before either.
 */
#include "webshop/WebShopConnection.h"

#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/SetupRow.h"
#include "shell/StartUp.h"
#include "webshop/WebShopDatabase.h"
#include "webshop/WebShopUploads.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace vardolin {

WebShopConnectingWindow::WebShopConnectingWindow(const QString& line, bool modal, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WebShopConnectingWindow"));
    setWindowTitle(QStringLiteral("Forbinder..."));
    setModal(modal);
    line_ = new QLabel(line, this);
    line_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 24, 30, 24);
    layout->addWidget(line_);
    setMinimumWidth(300);
}

void WebShopConnectingWindow::setLine(const QString& line)
{
    line_->setText(line);
}

void WebShopConnectingWindow::showAndPaint()
{
    show();
    raise();
    repaint();
    // Events are processed without user input, so the window paints before the blocking connect
    // while clicks are held back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// By default the connector is openWebShop, and addresses are read from the settings file again on
// each uploadConfig call.
WebShopConnection::WebShopConnection(Database& main, Connections& connections, AppState& state, Prompter& prompter,
                                     Manner manner)
    : main_(main)
    , connections_(connections)
    , state_(state)
    , prompter_(prompter)
    , manner_(std::move(manner))
    , connect_([](const SetupRow& setup) { return openWebShop(setup); })
    , addresses_([this] { return loadLocalSettings(settingsFilePath(state_.programFolderPath)).addresses; })
{
}

WebShopConnection::~WebShopConnection() = default;

void WebShopConnection::makeWindow(QWidget* parent)
{
    window_ = new WebShopConnectingWindow(manner_.waitLine, manner_.modalWait, parent);
}

Database* WebShopConnection::current() const
{
    return connections_.webShop.get();
}

bool WebShopConnection::open(const QString& waitLine, QString* detail)
{
    // A connection that exists but is closed gets a new attempt, not a reuse.
    if (connections_.webShop && connections_.webShop->isOpen())
        return true;
    // An empty waitLine falls back to the part's own line from Manner.
    window_->setLine(waitLine.isEmpty() ? manner_.waitLine : waitLine);
    window_->showAndPaint();
    runAction(prompter_, [&] {
        try {
            // DbError is caught here, so the connection is cleared and the server's text reaches
            // detail; any other exception is left to runAction.
            connections_.webShop = connect_(SetupRow::read(main_));
        } catch (const DbError& error) {
            connections_.webShop.reset();
            *detail = error.userMessage();
        }
    });
    window_->close();
    // Success is judged by a connection being stored, not by any return from runAction.
    return connections_.webShop != nullptr;
}

Database* WebShopConnection::connectedShop(const QString& failureText, const QString& waitLine)
{
    QString detail;
    if (open(waitLine, &detail))
        return connections_.webShop.get();
    // The server's text follows after a blank line, as in "failure\n\nserver text".
    prompter_.error(manner_.caption(),
                    detail.isEmpty() ? failureText : failureText + QStringLiteral("\n\n") + detail);
    return nullptr;
}

void WebShopConnection::connectQuietly()
{
    QString detail;
    open(QString(), &detail);
}

std::optional<ShopUploadConfig> WebShopConnection::uploadConfig()
{
    std::optional<ShopUploadConfig> config;
    const OutsideAddresses addresses = addresses_();
    // A failed setup read leaves config empty; runAction has already told the user.
    runAction(prompter_, [&] { config = shopUploadConfig(SetupRow::read(main_), addresses, state_.companyName); });
    return config;
}

} // namespace vardolin
