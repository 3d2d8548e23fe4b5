#include "platform/IdleTracker.h"
#include "platform/Version.h"
#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/LocalSettings.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowFrame.h"
#include "shell/Prompter.h"
#include "shell/SplashWindow.h"
#include "shell/Texts.h"

#include <QApplication>

#include <memory>

using namespace vardolin;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The application's title is fixed; the window's caption carries the
    // version of the program file.
    QApplication::setApplicationName(QStringLiteral("Vardolin 2.19"));
    // The toolkit's own texts (standard buttons, dialogs) in Danish.
    installToolkitTranslation(&app);

    auto splash = std::make_unique<SplashWindow>();
    splash->showAndPaint();

    IdleTracker idle;
    idle.watch(&app);

    AppState state;
    MessageBoxPrompter prompter;
    MainWindow window(state, prompter);
    prompter.setParent(&window);
    window.setIdleSource([&idle] { return idle.idleSeconds(); });

    // The start-up as far as it stands: program folder, title, the window's
    // place from the settings file, the order list.
    state.pathToFile = programFolder();
    splash->advance();
    window.setProgramTitle(
        programTitle(majorMinorVersionText(), firstCommandLineArgument(app.arguments())));
    splash->advance();
    const LocalSettings settings = loadLocalSettings(settingsFilePath(state.pathToFile));
    state.dbServer = settings.dbServer;
    state.dbName = settings.dbName;
    state.printpass = settings.printpass;
    state.afdelingStr = settings.afdeling;
    window.setGeometry(settings.window.left, settings.window.top, settings.window.width,
                       settings.window.height);
    splash->advance();
    window.hideAllPanels();
    window.runCommand(Command::OrderList);
    state.startet = true;
    splash.reset();

    window.show();
    return QApplication::exec();
}
