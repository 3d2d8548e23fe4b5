#pragma once

#include "documents/ReportLayout.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vardolin {

// A plain list printout: a title, a line under it, column heads, one line
// per row, and "Side" with the page number at the foot of every page. The
// driving list and the item information window print through it.
struct ListReportColumn {
    QString caption;
    double width = 30; // mm
    bool rightAligned = false;
};

struct ListReport {
    QString title;
    QString subtitle;      // the line under the title; may be empty
    bool landscape = false;
    QList<ListReportColumn> columns;
    QList<QStringList> rows; // one text per column
    QDateTime printed;       // shown as "Udskrevet dd-MM-yyyy hh:mm"
};

// The layout of such a list (A4, DejaVu Sans), columns left to right.
std::shared_ptr<const ReportTemplate> listReportLayout(const ListReport& report);

// The list laid out into pages.
LaidOutDocument layoutListReport(const ListReport& report);

} // namespace vardolin
