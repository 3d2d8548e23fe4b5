/*
 * Builds the program version from the VARDOLIN_VERSION_* values the build defines and formats it
 * as dotted text.
 */
#include "platform/Version.h"

namespace vardolin {

ProgramVersion programVersion()
{
    // The tweak value becomes the build part.
    return {VARDOLIN_VERSION_MAJOR, VARDOLIN_VERSION_MINOR, VARDOLIN_VERSION_PATCH,
            VARDOLIN_VERSION_TWEAK};
}

QString fileVersionText()
{
    const ProgramVersion v = programVersion();
    return QStringLiteral("%1.%2.%3.%4").arg(v.major).arg(v.minor).arg(v.release).arg(v.build);
}

QString majorMinorVersionText()
{
    const ProgramVersion v = programVersion();
    return QStringLiteral("%1.%2").arg(v.major).arg(v.minor);
}

} // namespace vardolin
