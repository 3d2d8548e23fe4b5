#pragma once

#include <QString>

namespace vardolin {

// A line of the printed stock list "Lager Liste", every item by group, then
// place: the item register reads them and the report prints them.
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

} // namespace vardolin
