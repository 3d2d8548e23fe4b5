#pragma once

#include "documents/ReportLayout.h"
#include "shell/StockListLine.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace vardolin {

// The list's layout (A4 landscape, DejaVu Sans): heading "Lager Liste" with
// the print date and "Side n af m", the column titles, one line per item.
std::shared_ptr<const ReportTemplate> stockListLayout();

BoundDocument bindStockList(const QList<StockListLine>& lines);

// The list laid out into pages.
LaidOutDocument layoutStockList(const QList<StockListLine>& lines, const QDate& printDate);

} // namespace vardolin
