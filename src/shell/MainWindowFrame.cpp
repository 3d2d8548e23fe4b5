/*
 * Builds the main window's texts and start position from plain values. The title and caption come
 * from the version and the first argument, and the splash and status bar texts from a version and
 * a date. The start geometry is fitted into the available screen area, and the caps and num lock
 * state is read from native modifier bits. Each function is stateless, so they can be called in
 * any order.
 */
#include "shell/MainWindowFrame.h"

#include <algorithm>

namespace vardolin {

QString programTitle(const QString& majorMinorVersion, const QString& firstArgument)
{
    QString title = QStringLiteral("Vardolin ") + majorMinorVersion;
    // A blank or whitespace-only argument adds nothing, and a non-blank one is appended as given,
    // untrimmed.
    if (!firstArgument.trimmed().isEmpty())
        title += QLatin1Char(' ') + firstArgument;
    return title;
}

QString firstCommandLineArgument(const QStringList& arguments)
{
    // QStringList::value gives an empty string past the end, so a list holding only the program
    // yields "".
    return arguments.value(1);
}

QString mainWindowCaption(const QString& programTitle)
{
    return programTitle + QStringLiteral(" (32-bit)");
}

QRect windowGeometryOnScreen(const QRect& stored, const QRect& available)
{
    // With no valid available area, such as no screen, the stored geometry is used unchanged.
    if (!available.isValid())
        return stored;
    const int width = std::min(stored.width(), available.width());
    const int height = std::min(stored.height(), available.height());
    // Width is at most the available width, so the upper bound never falls below the lower. For
    // example, with available 0,0 1920x1080 and stored left 1800 width 400, the result is left
    // clamp(1800, 0, 1520) = 1520.
    const int left = std::clamp(stored.left(), available.left(), available.left() + available.width() - width);
    const int top = std::clamp(stored.top(), available.top(), available.top() + available.height() - height);
    return QRect(left, top, width, height);
}

QString splashVersionText(const QString& fileVersion)
{
    return QStringLiteral("Version : ") + QLatin1Char(' ') + fileVersion;
}

QString statusDateText(const QDateTime& now)
{
    return now.toString(QStringLiteral("dd-MM-yyyy"));
}

QString statusTimeText(const QDateTime& now)
{
    return now.toString(QStringLiteral("HH:mm:ss"));
}

LockKeys lockKeysFromNativeModifiers(quint32 nativeModifiers)
{
    constexpr quint32 lockMask = 1u << 1;  // Lock
    constexpr quint32 mod2Mask = 1u << 4;  // Mod2, num lock on every common keymap
    return {(nativeModifiers & lockMask) != 0, (nativeModifiers & mod2Mask) != 0};
}

} // namespace vardolin
