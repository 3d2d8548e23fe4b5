#pragma once

#include "masterdata/ItemBrowserScreen.h"
#include "masterdata/ItemEditorScreen.h"
#include "masterdata/ItemScreens.h"
#include "masterdata/ItemsModule.h"
#include "platform/ShellOpener.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/Texts.h"
#include "support/Fixtures.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QTreeWidget>

#include <memory>

namespace vardolin::test {

// The items module in a main window over a fresh database, with the shipped
// language file; the shop's web address is whatever `shopAddress` holds.
class ItemsTest : public DatabaseTest {
protected:
    ItemsTest()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        state.startUpDone = true;
        state.webShopInUse = false;
        window = std::make_unique<MainWindow>(state, prompter);
        module = std::make_unique<ItemsModule>(db(), state, prompter, texts, *window, window->commands());
        module->setShopWebAddress([this] { return shopAddress; });
        module->setShellOpener(&opener);
    }

    ItemScreens& screens() { return module->screens(); }
    ItemEditorScreen* editor() { return module->itemEditor(); }

    // The texts of the browser's lines, columns 1 .. `columns` joined by "|".
    QStringList browserLines(int columns = 2) const
    {
        QStringList lines;
        const QTreeWidget* list = module->browser()->list();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList texts;
            for (int c = 1; c <= columns; ++c)
                texts << list->topLevelItem(i)->text(c);
            lines << texts.join(QLatin1Char('|'));
        }
        return lines;
    }

    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
    RecordingShellOpener opener;
    QString shopAddress;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ItemsModule> module;
};

} // namespace vardolin::test
