#pragma once

#include "documents/SmallPrintouts.h"
#include "documents/StockListReport.h"
#include "masterdata/Items.h"
#include "masterdata/Packages.h"

#include <QList>

namespace vardolin {

// The item register's rows as the document renderer's printouts take them.
// The registers and the renderer do not know each other: the program's
// start hands the one to the other through these.

// The package sheet shows the package editor as it stands.
PackageSheet packageSheetOf(const PackageDraft& package);

} // namespace vardolin
