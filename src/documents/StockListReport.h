#pragma once

#include "documents/ReportLayout.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace vardolin {

// The printed stock list "Lager Liste": every item by group, then place.
struct StockListLine {
    QString vnr;
    QString vnavn;
    QString antal;
    QString price1;
    QString indpris;
    QString price2;
    QString erstat;
    QString refnr1;   // "Tillæg"
    QString varetype; // "Type"
    bool webvis = false; // "Web": a ticked box
};

// The list's layout (A4 landscape, DejaVu Sans): heading "Lager Liste" with
// the print date and "Side n af m", the column titles, one line per item.
std::shared_ptr<const ReportTemplate> stockListLayout();

BoundDocument bindStockList(const QList<StockListLine>& lines);

// The list laid out into pages.
LaidOutDocument layoutStockList(const QList<StockListLine>& lines, const QDate& printDate);

} // namespace vardolin
