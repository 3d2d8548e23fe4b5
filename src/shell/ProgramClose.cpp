/*
 * Decides when the program closes for idleness. On an ordinary close it writes this workstation's
 * settings to the settings file and, after asking the user, also writes the window's new size and
 * place.
 */
#include "shell/ProgramClose.h"

#include "shell/IniFile.h"
#include "shell/LocalSettings.h"
#include "shell/Prompter.h"

namespace vardolin {

bool shouldIdleClose(qint64 idleSeconds)
{
    // Strictly longer: at exactly 17 000 idle seconds the program stays open, and at 17 001 it
    // closes.
    return idleSeconds > kIdleCloseAfterSeconds;
}

void saveSettingsAtClose(const QString& settingsPath, const QRect& normalGeometry,
                         bool idleClose, int printpass, const QString& department,
                         Prompter& prompter)
{
    if (idleClose)
        return;
    try {
        const auto file = IniFile::load(settingsPath);
        // When no file can be loaded, nothing is written and nothing is asked.
        if (!file)
            return;
        const WindowPlacement defaults;
        // The stored placement is read before anything is written; a missing key compares against
        // WindowPlacement's default.
        const int storedHeight = file->intValue(QStringLiteral("PLAS"), QStringLiteral("hoj"),
                                                defaults.height);
        const int storedWidth = file->intValue(QStringLiteral("PLAS"), QStringLiteral("bred"),
                                               defaults.width);
        const int storedLeft = file->intValue(QStringLiteral("PLAS"), QStringLiteral("venstre"),
                                              defaults.left);
        const int storedTop = file->intValue(QStringLiteral("PLAS"), QStringLiteral("top"),
                                             defaults.top);

        // If this write fails, the close stops here, before any question is asked.
        if (!saveWorkstationSettings(settingsPath, printpass, department))
            return;

        // The window is given exactly the stored size at start, so the
        // sizes compare directly.
        if (normalGeometry.height() != storedHeight || normalGeometry.width() != storedWidth) {
            if (prompter.askYesNo(QStringLiteral("Ændret størelse"),
                                  QStringLiteral("Vil du gemme ny størelse på programmets "
                                                 "brugerflade?"))) {
                // When the size cannot be written, the question about the place is not asked
                // either.
                if (!saveWindowSize(settingsPath, normalGeometry.height(), normalGeometry.width()))
                    return;
            }
        }
        if (normalGeometry.left() != storedLeft || normalGeometry.top() != storedTop) {
            if (prompter.askYesNo(QStringLiteral("Ændret placering"),
                                  QStringLiteral("Vil du gemme ny placering af programmets "
                                                 "brugerflade?")))
                saveWindowPlace(settingsPath, normalGeometry.left(), normalGeometry.top());
        }
    } catch (...) {
        // Closing never fails on the settings file.
    }
}

} // namespace vardolin
