#pragma once

#include <QRect>
#include <QString>

namespace vardolin {

class Prompter;

// The idle close: the main window checks every 10 seconds how long the user
// has left the program alone, and closes it after 17 000 seconds
// (4 hours 43 minutes 20 seconds).
constexpr int kIdleCheckIntervalMs = 10'000;
constexpr qint64 kIdleCloseAfterSeconds = 17'000;

// True when the program has been idle longer than kIdleCloseAfterSeconds.
bool shouldIdleClose(qint64 idleSeconds);

// What the main window's close writes to the settings file at `settingsPath`.
// `normalGeometry` is the window's rectangle when neither maximised nor
// minimised, as the window system has it (QWidget::normalGeometry(), the
// same rectangle the start-up sets from the settings).
//
// After an idle close nothing happens. Otherwise printpass and afdeling of
// section set are written; when the size differs from the stored one the user
// is asked "Vil du gemme ny størelse på programmets brugerflade?" and on Yes
// it is stored; likewise the place with "Vil du gemme ny placering af
// programmets brugerflade?". Every failure is swallowed: the window closes
// all the same. A file that cannot be written asks nothing.
void saveSettingsAtClose(const QString& settingsPath, const QRect& normalGeometry,
                         bool idleClose, int printpass, const QString& department,
                         Prompter& prompter);

} // namespace vardolin
