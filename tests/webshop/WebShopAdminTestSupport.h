/*
 * Shared fixtures and helpers for the web-shop administration tests. WebShopAdminTest holds two
 * test databases, a main one and one built with the WebShop schema, and offers helpers that insert
 * shop categories and read them back as short strings. WebShopModuleTest builds on it: it loads
 * the language texts, sets the program folder and company name in the app state, connects the shop
 * database and then builds a WebShopAdminModule over references to its own members. The free
 * functions write one-colour JPEGs, build FTP upload settings aimed at a local test peer, and list
 * the files in a folder.
 */
#pragma once

#include "platform/Jpeg.h"
#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Screens.h"
#include "shell/StartUp.h"
#include "shell/Texts.h"
#include "support/ScriptedPrompter.h"
#include "webshop/WebShopAdminModule.h"
#include "webshop/WebShopUploads.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/LocalPeers.h"
#include "support/TestDatabase.h"
#include "webshop/RecordingScreenHost.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace vardolin::test {

// A main database and the shop's own.
class WebShopAdminTest : public ::testing::Test {
protected:
    // Only the shop database gets the WebShop schema; mainDb_ is built with TestDatabase's default
    // and is declared first, so it is constructed first.
    WebShopAdminTest() : shopDb_(TestDatabase::Schema::WebShop) {}

    Database& db() { return mainDb_.db(); }
    Database& shop() { return shopDb_.db(); }

    // gr_id goes in through QString::toInt, so "30" is stored as 30 and text that is not a number
    // becomes 0; under_gr2 is always 0. The tests keep the returned value as the row's ID.
    qint64 addCategory(const QString& grId, const QString& name, qint64 underGr, const QString& visible = "j")
    {
        return insertRow(shop(), QStringLiteral("produktkategorier"),
                         {{QStringLiteral("gr_id"), grId.toInt()},
                          {QStringLiteral("katnavn"), name},
                          {QStringLiteral("under_gr"), underGr},
                          {QStringLiteral("under_gr2"), 0},
                          {QStringLiteral("vis_menu"), visible}});
    }

    // The categories as "gr_id katnavn under_gr vis_menu", by ID.
    QStringList categories()
    {
        // Rows come in ID order, which is insertion order, so a row edited in place keeps its
        // position. Only the first four columns reach the string, for example "30 Glas 1 j".
        QSqlQuery q = shop().exec(QStringLiteral("SELECT gr_id, katnavn, under_gr, vis_menu, gruppe_tekst, "
                                                 "COALESCE(menubillede, '') FROM produktkategorier ORDER BY ID"));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(),
                                                      q.value(2).toString(), q.value(3).toString());
        return rows;
    }

    // A query that finds no row (invalid variant) and an SQL NULL both give the literal "NULL", so
    // tests can compare either case to one string.
    QString shopText(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = shop().scalar(sql, values);
        return v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("NULL");
    }

    TestDatabase mainDb_;
    TestDatabase shopDb_;
};

// Screens that only record which one is shown, and own the widgets set on
// them.
class ShownScreenHost final : public RecordingScreenHost {
public:
    // Deletes the second of each entry in the widgets map it inherits, so the host owns every
    // widget the module sets on it.
    ~ShownScreenHost() override
    {
        for (auto& entry : widgets)
            delete entry.second;
    }
};

// The administration module over both databases, the shop connected.
class WebShopModuleTest : public WebShopAdminTest {
protected:
    // The module takes references to texts, state, prompter, host, commands and connections, so
    // all of these are set up before it is built. The address provider lambda reads the addresses
    // member on each call, so the ftpPauseMs change made after it still takes effect.
    WebShopModuleTest()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        state.programFolderPath = program.path() + QStringLiteral("/");
        state.companyName = QStringLiteral("Festudlejning");
        connections.webShop = shopDb_.connect();
        module = std::make_unique<WebShopAdminModule>(db(), connections, state, prompter, texts, host, commands);
        module->connection().setAddresses([this] { return addresses; });
        addresses.ftpPauseMs = 0;
    }
    // Resets the module in the destructor body, before any of the members it holds references to
    // is destroyed.
    ~WebShopModuleTest() override { module.reset(); }

    // The texts the prompter showed of a kind.
    QStringList shownTexts(ScriptedPrompter::Kind kind) const
    {
        // Keeps the order in which the prompter showed the texts and drops every other kind.
        QStringList texts;
        for (const auto& shown : prompter.shown())
            if (shown.kind == kind)
                texts << shown.text;
        return texts;
    }

    // Its path, with a "/" appended, becomes the app state's programFolderPath.
    QTemporaryDir program;
    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
    ShownScreenHost host;
    CommandRegistry commands;
    Connections connections;
    OutsideAddresses addresses;
    std::unique_ptr<WebShopAdminModule> module;
};

// Writes a plain JPEG of the given size.
inline void writeJpeg(const QString& path, int width, int height)
{
    // A solid RGB888 image in a single colour, encoded with encodeJpeg and written with
    // writeBytes.
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(200, 120, 40));
    writeBytes(path, encodeJpeg(image));
}

// The upload settings of a shop whose FTP server is `peer`, its folder
// "shopdb", without pauses between files.
inline ShopUploadConfig uploadConfigFor(const FtpPeer& peer)
{
    // The server and the fixed host both point at the peer, and so do the two folder fields;
    // pauseMs 0 keeps the tests from waiting between files.
    ShopUploadConfig config;
    config.ftpServer = peer.host();
    config.fixedHost = peer.host();
    config.shopdb = "shopdb";
    config.fixedFolder = "shopdb";
    config.user = "Festudlejning";
    config.password = "tesmuq2741";
    config.pauseMs = 0;
    return config;
}

// The names in a folder, sorted.
inline QStringList filesIn(const QString& folder)
{
    // Lists only files, sorted by name, so subfolders never appear in the comparisons.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace vardolin::test
