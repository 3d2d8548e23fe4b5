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
    auto* label = new QLabel(line, this);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 24, 30, 24);
    layout->addWidget(label);
    setMinimumWidth(300);
}

void WebShopConnectingWindow::showAndPaint()
{
    show();
    raise();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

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

Database* WebShopConnection::connectedShop(const QString& failureText)
{
    if (connections_.webShop && connections_.webShop->isOpen())
        return connections_.webShop.get();
    window_->showAndPaint();
    QString detail;
    runAction(prompter_, [&] {
        const SetupRow setup = SetupRow::read(main_);
        try {
            connections_.webShop = connect_(setup);
        } catch (const DbError& error) {
            connections_.webShop.reset();
            detail = error.userMessage();
        }
    });
    window_->close();
    if (!connections_.webShop) {
        prompter_.error(manner_.caption(), detail.isEmpty() || !manner_.serverText
                                               ? failureText
                                               : failureText + QStringLiteral("\n\n") + detail);
        return nullptr;
    }
    return connections_.webShop.get();
}

void WebShopConnection::connectQuietly()
{
    if (connections_.webShop && connections_.webShop->isOpen())
        return;
    window_->showAndPaint();
    runAction(prompter_, [&] {
        try {
            connections_.webShop = connect_(SetupRow::read(main_));
        } catch (const DbError&) {
            connections_.webShop.reset();
        }
    });
    window_->close();
}

std::optional<ShopUploadConfig> WebShopConnection::uploadConfig()
{
    std::optional<ShopUploadConfig> config;
    const OutsideAddresses addresses = addresses_();
    runAction(prompter_, [&] { config = shopUploadConfig(SetupRow::read(main_), addresses, state_.companyName); });
    return config;
}

} // namespace vardolin
