#pragma once

#include "documents/DocumentBinding.h"
#include "documents/ReportTemplate.h"

#include <QDate>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;
class QPaintDevice;

namespace vardolin {

// Documents are laid out at one fixed resolution, whatever they are painted
// on, with fonts sized in its pixels: page breaks fall in the same places on
// the screen, the printer and in a PDF file.
inline constexpr double referenceDpi = 720.0;
double millimetresToReference(double mm);

// The font documents use unless a layout names another.
inline constexpr const char* documentFontFamily = "DejaVu Sans";
QFont referenceFont(const QString& family, double pointSize, bool bold, bool italic);

struct DrawOperation {
    enum class Kind { Text, RichText, Line, Rect, Image };
    Kind kind = Kind::Text;
    QRectF rect; // reference units, from the page's top left corner
    QString text;
    QFont font;
    int flags = 0; // Qt::AlignmentFlag | Qt::TextFlag
    double penWidth = 0;
    QImage image;
    // The item that drew it ("" for unnamed ones); tests look items up by it.
    QString name;
    std::optional<ReportVariable> variable;
};

// Puts an amount into a text laid out before it was known (a page's running
// total): set smaller or given more room as the layout sets amounts, so that
// it is printed whole and stays inside its box.
void setLaidOutAmount(DrawOperation& op, const QString& amount);

struct LaidOutPage {
    QList<DrawOperation> operations;
    int copy = 1; // which copy the page belongs to
};

struct LaidOutDocument {
    QSizeF pageSize{210, 297}; // mm
    bool landscape = false;
    QList<LaidOutPage> pages;
};

// Moves the name column into the item-number column's place when the
// business hides item numbers (hidevnr "1"), with its heading.
void placeItemNumberColumn(BoundDocument& document, const ReportTemplate& layout, bool hideItemNumbers);

// Lays one copy of the document out into pages: title band on the first
// page, page header and footer on every page, one detail band per visible
// line, a band that would cross the footer moved to a new page, the summary
// once after the last line. `title` is the copy's title.
LaidOutDocument layoutDocument(const ReportTemplate& layout, const BoundDocument& document,
                               const QString& title, const QDate& printDate, int copy = 1);
// Every copy, one after the other, each titled by copyTitle.
LaidOutDocument layoutCopies(const ReportTemplate& layout, const BoundDocument& document, int copies,
                             const QDate& printDate);

// Paints a page in reference units; the caller's transform maps them to the device.
void paintPage(QPainter& painter, const LaidOutPage& page);
// Paints a page on a device of any resolution, the page's corner at the device's origin.
void paintPageOn(QPainter& painter, const LaidOutPage& page, const QPaintDevice& device);

// The texts a page shows, top to bottom, left to right (for tests and checks).
QStringList pageTexts(const LaidOutPage& page);

} // namespace vardolin
