#pragma once

#include "support/ScreenCheck.h"

#include <QSize>
#include <QString>
#include <QTemporaryDir>

class QWidget;

namespace vardolin::test {

// Pictures of widgets for review without a display: saved as PNG files to
// VARDOLIN_SCREENSHOT_DIR (scripts/screens sets it), else to a temporary
// folder of their own.
class ScreenshotFolder {
public:
    ScreenshotFolder();

    // The folder the pictures go to; the caller makes sure it is there.
    const QString& folder() const { return folder_; }

    // Saves the widget's picture as name.png and checks it as a reviewer
    // would: something was drawn (not a single flat colour), no caption or
    // column heading is cut and the Danish letters can be shown
    // (expectScreenWhole); with DanishLetters::Expected æ, ø or å must be
    // among the texts shown. The main window is checked (and, for
    // scripts/screens, pictured as name-1100x750, name-1024x700 and
    // name-1280x800) in its default size and on the two screen sizes it is
    // made for as well, its "Gem" in sight (saveButtonsOutOfSight).
    void shoot(QWidget* widget, const QString& name, DanishLetters danish = DanishLetters::NotExpected) const;

    // Shows the widget, resized to `size` when one is given, saves its
    // picture as shoot() does and hides it again.
    void shootShown(QWidget* widget, const QString& name, QSize size = {},
                    DanishLetters danish = DanishLetters::NotExpected) const;

private:
    QTemporaryDir temporary_;
    QString folder_;
    bool keepsPictures_ = false;
};

} // namespace vardolin::test
