#pragma once

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>

namespace vardolin {

// The program's title: "Vardolin " + major.minor, and when the first
// command-line argument is not blank, a blank and that argument as given.
QString programTitle(const QString& majorMinorVersion, const QString& firstArgument);

// The first command-line argument (after the program itself), or "".
QString firstCommandLineArgument(const QStringList& arguments);

// The main window's caption: the program title + " (32-bit)".
QString mainWindowCaption(const QString& programTitle);

// Where the main window opens: the stored place and size, shrunk to the
// screen's available area where larger and moved into it where it would
// lie partly outside.
QRect windowGeometryOnScreen(const QRect& stored, const QRect& available);

// The splash window's version label: "Version : " + " " + the file version.
QString splashVersionText(const QString& fileVersion);

// The status bar's date and time panels.
QString statusDateText(const QDateTime& now);
QString statusTimeText(const QDateTime& now);

// The state of the lock keys, read from a key event's native modifiers as
// the window system reports them (the X11/xkb modifier mask: Lock is caps
// lock, Mod2 is num lock).
struct LockKeys {
    bool capsLock = false;
    bool numLock = false;
    bool operator==(const LockKeys&) const = default;
};
LockKeys lockKeysFromNativeModifiers(quint32 nativeModifiers);

} // namespace vardolin
