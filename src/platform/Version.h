#pragma once

#include <QString>

namespace vardolin {

// The program's own version, major.minor.release.build, as set in the build.
struct ProgramVersion {
    int major;
    int minor;
    int release;
    int build;
};

ProgramVersion programVersion();

// "2.19.0.1": the four parts joined by ".".
QString fileVersionText();
// "2.19": major and minor.
QString majorMinorVersionText();

} // namespace vardolin
