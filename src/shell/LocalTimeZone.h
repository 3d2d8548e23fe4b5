#pragma once

#include <QByteArray>

namespace vardolin {

// The C library converts every date-time read from the database to local
// time. Without TZ it looks at /etc/localtime again on each conversion; with
// TZ set it reads the zone once. When TZ is unset this sets it to the zone
// /etc/localtime names ("Europe/Copenhagen" for a link into the zone
// folder), else to ":/etc/localtime", the same zone either way. A TZ already
// set is left as it is. Called first thing by the program.
void settleLocalTimeZone();

// What settleLocalTimeZone sets TZ to for a local-time file at `path`.
QByteArray timeZoneSetting(const QString& path);

} // namespace vardolin
