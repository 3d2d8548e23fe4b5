/*
 * Draws every ribbon picture with QPainter on a 32 by 32 grid instead of loading image files.
 * drawGlyph sends a Glyph to its draw function, and drawBadge adds an optional mark at the bottom
 * right. ribbonIcon and applicationIcon wrap such a paint function in a DrawnIconEngine. The
 * engine scales the grid to the requested pixmap size, renders once for each size, mode and state,
 * and keeps the result. cachedIcon keeps one QIcon per key in a program-wide hash, which a Qt post
 * routine clears, so repeated requests share one engine and its pixmaps.
 */
#include "shell/RibbonIcons.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QStyle>
#include <QStyleOption>

#include <cmath>
#include <functional>
#include <numbers>

namespace vardolin {

namespace {

// The palette of the pictures: calm Office-like colours.
const QColor outline(0x3b, 0x5a, 0x8c);
// paperTop and paperBottom are the two ends of the paper gradient that paper, drawPrinter,
// drawDisk and several others use.
const QColor paperTop(0xff, 0xff, 0xff);
const QColor paperBottom(0xe4, 0xeb, 0xf5);
const QColor ruling(0x8f, 0xa8, 0xcf);
const QColor blue(0x2f, 0x74, 0xc9);
const QColor lightBlue(0x8c, 0xbc, 0xf0);
const QColor green(0x3a, 0xa6, 0x3a);
const QColor red(0xd0, 0x3b, 0x2f);
const QColor orange(0xe8, 0x8a, 0x1f);
const QColor gold(0xf2, 0xc1, 0x3d);
const QColor brown(0xb0, 0x7d, 0x48);
const QColor grey(0x7d, 0x86, 0x92);

// The gradient runs along y in grid units. Passing a shape's own top and bottom stretches the full
// colour range over that shape alone.
QLinearGradient vertical(qreal top, qreal bottom, const QColor& a, const QColor& b)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// Round caps and joins. The width is in grid units, so it scales with the picture; 1.2 is the
// default.
void pen(QPainter& p, const QColor& colour, qreal width = 1.2)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A sheet of paper with a folded corner.
void paper(QPainter& p, QRectF r)
{
    // The fold cuts 5 units off the top-right corner. For QRectF(7, 3, 18, 26) the cut runs from
    // (20, 3) to (25, 8).
    const qreal fold = 5;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    pen(p, outline);
    p.setBrush(vertical(r.top(), r.bottom(), paperTop, paperBottom));
    p.drawPath(path);
    // The corner triangle is filled separately over the sheet, with the outline pen still set.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xc9, 0xd5, 0xe6));
    p.drawPath(corner);
}

// Draws count lines, each step units below the previous one. drawDocument's call gives y = 11, 15,
// 19 and 23 from x 10 to 22. The ruling pen stays set after the call.
void rulings(QPainter& p, qreal left, qreal right, qreal top, int count, qreal step = 4)
{
    pen(p, ruling, 1.4);
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
}

void drawDocument(QPainter& p)
{
    paper(p, QRectF(7, 3, 18, 26));
    rulings(p, 10, 22, 11, 4);
}

void drawList(QPainter& p)
{
    paper(p, QRectF(7, 3, 18, 26));
    for (int i = 0; i < 4; ++i) {
        // The rows fall at y = 10, 14.5, 19 and 23.5. Each square spans y - 1.2 to y + 1.4, so it
        // sits about centred on its line.
        const qreal y = 10 + i * 4.5;
        // The pen is cleared for the square and set again for the line on every row, because both
        // are drawn in the same pass.
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? green : blue);
        p.drawRect(QRectF(9.5, y - 1.2, 2.6, 2.6));
        pen(p, ruling, 1.4);
        p.drawLine(QPointF(14, y), QPointF(22, y));
    }
}

void drawPrinter(QPainter& p)
{
    // Paper going in.
    pen(p, outline);
    p.setBrush(paperTop);
    // The sheet going in is drawn first, so the body drawn next covers its lower part.
    p.drawRect(QRectF(9, 3, 14, 10));
    // Body.
    p.setBrush(vertical(11, 24, QColor(0xe9, 0xec, 0xf0), QColor(0x9a, 0xa3, 0xaf)));
    p.drawRoundedRect(QRectF(3.5, 11, 25, 12), 2.5, 2.5);
    // Paper coming out.
    p.setBrush(vertical(19, 29, paperTop, paperBottom));
    p.drawRect(QRectF(8, 19, 16, 10));
    rulings(p, 10.5, 21.5, 22.5, 2, 3.2);
    // Lamp.
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawEllipse(QPointF(25, 14.5), 1.3, 1.3);
}

void drawPages(QPainter& p)
{
    // Three sheets are drawn back to front, each 3 units lower and further left, so the last one
    // covers the others and alone gets rulings.
    paper(p, QRectF(11, 2, 16, 21));
    paper(p, QRectF(8, 5, 16, 21));
    paper(p, QRectF(5, 8, 16, 21));
    rulings(p, 8, 18, 15, 3);
}

void drawEye(QPainter& p)
{
    QPainterPath lens;
    // Two quadratic curves between (3,16) and (29,16) bulge up and down to form the eye's outline.
    lens.moveTo(3, 16);
    lens.quadTo(16, 2, 29, 16);
    lens.quadTo(16, 30, 3, 16);
    pen(p, outline, 1.4);
    p.setBrush(paperTop);
    p.drawPath(lens);
    // The gradient's centre sits above and left of the iris centre, which gives a lit side.
    QRadialGradient iris(QPointF(15, 14), 7);
    iris.setColorAt(0, lightBlue);
    iris.setColorAt(1, blue);
    p.setBrush(iris);
    p.drawEllipse(QPointF(16, 16), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1c, 0x2a, 0x40));
    p.drawEllipse(QPointF(16, 16), 2.6, 2.6);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(14.3, 14.3), 1.1, 1.1);
}

void drawGlobe(QPainter& p)
{
    QRadialGradient sea(QPointF(12, 11), 16);
    sea.setColorAt(0, lightBlue);
    sea.setColorAt(1, blue);
    pen(p, outline, 1.4);
    p.setBrush(sea);
    p.drawEllipse(QPointF(16, 16), 12, 12);
    pen(p, QColor(255, 255, 255, 200), 1.1);
    p.setBrush(Qt::NoBrush);
    // A narrow ellipse and straight lines over the sphere make the meridian and parallels, drawn
    // in translucent white.
    p.drawEllipse(QPointF(16, 16), 5.5, 12);
    p.drawLine(QPointF(16, 4), QPointF(16, 28));
    p.drawLine(QPointF(4, 16), QPointF(28, 16));
    p.drawLine(QPointF(6, 10), QPointF(26, 10));
    p.drawLine(QPointF(6, 22), QPointF(26, 22));
}

// All sizes scale with scale. The head is a circle of radius 5, and the body is a cubic dome 20
// wide and 12 high starting 6 below the head's centre. With head (16,9) and scale 1, the body
// spans x 6 to 26 and y 15 to 27.
void person(QPainter& p, QPointF head, qreal scale, const QColor& shirt)
{
    pen(p, outline, 1.2);
    QRadialGradient face(head - QPointF(1, 1) * scale, 5 * scale);
    face.setColorAt(0, QColor(0xff, 0xe3, 0xc4));
    face.setColorAt(1, QColor(0xe8, 0xb8, 0x8a));
    p.setBrush(face);
    p.drawEllipse(head, 5 * scale, 5 * scale);
    QPainterPath body;
    const qreal top = head.y() + 6 * scale;
    body.moveTo(head.x() - 10 * scale, top + 12 * scale);
    body.cubicTo(head.x() - 10 * scale, top, head.x() + 10 * scale, top,
                 head.x() + 10 * scale, top + 12 * scale);
    body.closeSubpath();
    p.setBrush(vertical(top, top + 12 * scale, shirt.lighter(130), shirt));
    p.drawPath(body);
}

void drawPerson(QPainter& p)
{
    person(p, QPointF(16, 9), 1.0, blue);
}

void drawPeople(QPainter& p)
{
    // The smaller figure at the back is drawn first, so the front figure overlaps it.
    person(p, QPointF(21, 8), 0.8, green);
    person(p, QPointF(12, 11), 0.9, blue);
}

void cube(QPainter& p, const QColor& colour)
{
    pen(p, QColor(0x6b, 0x4a, 0x28), 1.2);
    QPolygonF top{QPointF(16, 4), QPointF(28, 9), QPointF(16, 14), QPointF(4, 9)};
    QPolygonF left{QPointF(4, 9), QPointF(16, 14), QPointF(16, 29), QPointF(4, 23)};
    QPolygonF right{QPointF(16, 14), QPointF(28, 9), QPointF(28, 23), QPointF(16, 29)};
    // All three faces use fixed grid coordinates. The top is lightened and the right face darkened
    // to suggest light from the upper left.
    p.setBrush(colour.lighter(135));
    p.drawPolygon(top);
    p.setBrush(colour);
    p.drawPolygon(left);
    p.setBrush(colour.darker(118));
    p.drawPolygon(right);
}

void drawBox(QPainter& p)
{
    cube(p, brown);
}

void drawParcel(QPainter& p)
{
    cube(p, QColor(0xc9, 0x9a, 0x5c));
    // The tape across the lid and down the front.
    pen(p, red, 2.2);
    // The tape runs along the top face's diagonal and then straight down the right face.
    p.drawLine(QPointF(10, 6.5), QPointF(22, 11.5));
    p.drawLine(QPointF(22, 11.5), QPointF(22, 26));
}

void drawFolder(QPainter& p)
{
    pen(p, QColor(0xa5, 0x7a, 0x12), 1.2);
    QPainterPath back;
    // The back panel carries the tab; the lighter front panel drawn next covers everything below
    // the tab.
    back.moveTo(3, 8);
    back.lineTo(12, 8);
    back.lineTo(14, 10.5);
    back.lineTo(28, 10.5);
    back.lineTo(28, 26);
    back.lineTo(3, 26);
    back.closeSubpath();
    p.setBrush(QColor(0xe8, 0xb9, 0x3c));
    p.drawPath(back);
    p.setBrush(vertical(13, 26, QColor(0xff, 0xe3, 0x8a), gold));
    p.drawRect(QRectF(3, 13.5, 25, 12.5));
}

void drawTruck(QPainter& p)
{
    pen(p, outline, 1.2);
    p.setBrush(vertical(7, 22, paperTop, QColor(0xc9, 0xd3, 0xe0)));
    p.drawRect(QRectF(2.5, 7, 17, 15));
    QPainterPath cab;
    cab.moveTo(19.5, 11);
    cab.lineTo(25, 11);
    cab.lineTo(29, 16);
    cab.lineTo(29, 22);
    cab.lineTo(19.5, 22);
    cab.closeSubpath();
    // The cab's gradient is lightened red at the top and full red at the bottom.
    p.setBrush(vertical(11, 22, red.lighter(130), red));
    p.drawPath(cab);
    p.setBrush(lightBlue);
    p.drawRect(QRectF(21.5, 12.8, 3.5, 3.5));
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.drawEllipse(QPointF(8, 23.5), 3, 3);
    p.drawEllipse(QPointF(24, 23.5), 3, 3);
    p.setBrush(QColor(0xbb, 0xbb, 0xbb));
    p.drawEllipse(QPointF(8, 23.5), 1.1, 1.1);
    p.drawEllipse(QPointF(24, 23.5), 1.1, 1.1);
}

void drawCalendar(QPainter& p)
{
    pen(p, outline, 1.2);
    p.setBrush(vertical(5, 29, paperTop, paperBottom));
    p.drawRoundedRect(QRectF(4, 6, 24, 22), 2, 2);
    p.setBrush(vertical(6, 12, red.lighter(120), red));
    p.drawRoundedRect(QRectF(4, 6, 24, 6), 2, 2);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            // One cell (row 1, column 2) is orange; the other eleven use the ruling colour.
            p.setBrush(row == 1 && col == 2 ? orange : ruling);
            p.drawRect(QRectF(7.5 + col * 5, 14.5 + row * 4.3, 3, 2.6));
        }
    }
    pen(p, grey, 1.8);
    // The two ring posts cross the red header's top edge.
    p.drawLine(QPointF(10, 3.5), QPointF(10, 8));
    p.drawLine(QPointF(22, 3.5), QPointF(22, 8));
}

void drawEnvelope(QPainter& p)
{
    pen(p, outline, 1.2);
    p.setBrush(vertical(7, 26, paperTop, QColor(0xf3, 0xe6, 0xc0)));
    p.drawRect(QRectF(3, 8, 26, 18));
    p.setBrush(Qt::NoBrush);
    // The flap is an open polyline, so the brush is cleared first to keep the area under it
    // unfilled.
    p.drawPolyline(QPolygonF{QPointF(3, 8), QPointF(16, 18), QPointF(29, 8)});
    p.drawLine(QPointF(3, 26), QPointF(12.5, 15.5));
    p.drawLine(QPointF(29, 26), QPointF(19.5, 15.5));
}

void drawBarChart(QPainter& p)
{
    pen(p, outline, 1.2);
    p.drawLine(QPointF(4, 4), QPointF(4, 28));
    p.drawLine(QPointF(4, 28), QPointF(29, 28));
    const QColor colours[] = {blue, green, orange};
    const qreal heights[] = {11, 19, 14};
    for (int i = 0; i < 3; ++i) {
        // Bars stand on the axis at y = 28, 7 units apart. For example the second bar spans x 14.5
        // to 19.5 and y 9 to 28.
        const QRectF bar(7.5 + i * 7, 28 - heights[i], 5, heights[i]);
        p.setBrush(vertical(bar.top(), bar.bottom(), colours[i].lighter(140), colours[i]));
        p.drawRect(bar);
    }
}

void drawLineChart(QPainter& p)
{
    pen(p, outline, 1.2);
    p.setBrush(vertical(4, 28, paperTop, paperBottom));
    p.drawRect(QRectF(3, 4, 26, 24));
    pen(p, ruling, 0.8);
    // Three faint lines at y = 10, 16 and 22 divide the 24-unit frame into quarters.
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(3, 4 + i * 6), QPointF(29, 4 + i * 6));
    pen(p, red, 2.0);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(5, 23), QPointF(11, 17), QPointF(16, 20), QPointF(21, 11),
                             QPointF(27, 8)});
}

void drawGear(QPainter& p)
{
    QPainterPath gear;
    const int teeth = 8;
    const QPointF c(16, 16);
    for (int i = 0; i < teeth * 2; ++i) {
        // Sixteen segments, each pi/8 wide and centred on i * pi/8, alternate between radius 13
        // (teeth) and radius 10 (gaps). Segment 0 spans -pi/16 to pi/16 at radius 13. The lineTo
        // to the next p0 draws the radial flank of each tooth.
        const qreal a0 = (i - 0.5) * std::numbers::pi / teeth;
        const qreal a1 = (i + 0.5) * std::numbers::pi / teeth;
        const qreal r = i % 2 ? 10.0 : 13.0;
        const QPointF p0 = c + QPointF(std::cos(a0) * r, std::sin(a0) * r);
        const QPointF p1 = c + QPointF(std::cos(a1) * r, std::sin(a1) * r);
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 4.2, 4.2);
    pen(p, QColor(0x4d, 0x55, 0x60), 1.2);
    QRadialGradient metal(QPointF(12, 11), 18);
    metal.setColorAt(0, QColor(0xf0, 0xf2, 0xf5));
    metal.setColorAt(1, QColor(0x8e, 0x97, 0xa3));
    p.setBrush(metal);
    // Subtracting the hole path leaves a real opening instead of painting a disc over the gear.
    p.drawPath(gear.subtracted(hole));
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, qreal width = 3.4)
{
    // u is the unit direction from from to to, and n is its perpendicular. The shaft is width
    // wide. The head is width * 1.9 long and head * 0.9 to each side. With width 3.4 the head is
    // 6.46 long and reaches about 5.8 either side of the shaft.
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const qreal head = width * 1.9;
    pen(p, colour.darker(130), 1.0);
    p.setBrush(colour);
    const QPointF base = to - u * head;
    // Seven points: along one side of the shaft, out to the barb, to the tip, and back along the
    // other side.
    QPolygonF shape{from + n * width / 2, base + n * width / 2, base + n * head * 0.9, to,
                    base - n * head * 0.9, base - n * width / 2, from - n * width / 2};
    p.drawPolygon(shape);
}

void tray(QPainter& p)
{
    pen(p, outline, 1.2);
    p.setBrush(vertical(19, 28, QColor(0xe9, 0xec, 0xf0), QColor(0xa9, 0xb2, 0xbe)));
    QPainterPath t;
    // The tray's top edge dips between x 9 and 23 to form a recess that the download arrow points
    // into.
    t.moveTo(3, 19);
    t.lineTo(9, 19);
    t.lineTo(11, 22);
    t.lineTo(21, 22);
    t.lineTo(23, 19);
    t.lineTo(29, 19);
    t.lineTo(29, 28);
    t.lineTo(3, 28);
    t.closeSubpath();
    p.drawPath(t);
}

void drawExport(QPainter& p)
{
    paper(p, QRectF(4, 4, 15, 20));
    // The arrow is drawn after the sheet, so it crosses over it and out to the right.
    rulings(p, 7, 15, 11, 3);
    arrow(p, QPointF(12, 18), QPointF(29, 18), green);
}

void drawDownload(QPainter& p)
{
    tray(p);
    arrow(p, QPointF(16, 3), QPointF(16, 21), blue, 4.0);
}

void drawReturnArrow(QPainter& p)
{
    pen(p, QColor(0x8a, 0x5a, 0x10), 3.4);
    p.setBrush(Qt::NoBrush);
    QPainterPath curve;
    curve.moveTo(24, 26);
    curve.cubicTo(30, 14, 22, 8, 12, 9);
    // The curve is stroked with a wide orange pen and round cap. The triangle at (4..13,
    // 2.5..15.5) forms the head pointing left.
    p.setPen(QPen(orange, 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);
    pen(p, orange.darker(130), 1.0);
    p.setBrush(orange);
    p.drawPolygon(QPolygonF{QPointF(4, 9), QPointF(13, 2.5), QPointF(13, 15.5)});
}

void drawBuilding(QPainter& p)
{
    pen(p, outline, 1.2);
    p.setBrush(vertical(4, 29, QColor(0xdf, 0xe6, 0xef), QColor(0xa8, 0xb6, 0xc8)));
    p.drawRect(QRectF(6, 4, 14, 25));
    p.drawRect(QRectF(20, 12, 7, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(lightBlue);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 2; ++col)
            p.drawRect(QRectF(8.5 + col * 5.5, 7 + row * 4.2, 3.2, 2.6));
    }
    for (int row = 0; row < 3; ++row)
        p.drawRect(QRectF(22, 15 + row * 4.2, 3, 2.6));
}

void drawLink(QPainter& p)
{
    // translate and rotate are undone by restore, so drawBadge, which runs after every glyph,
    // draws in the plain grid.
    p.save();
    p.translate(16, 16);
    p.rotate(-45);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(grey.darker(120), 3.2));
    // Two rounded links on the rotated axis meet at x = -1 to 1, so they overlap like a chain.
    p.drawRoundedRect(QRectF(-13, -4.5, 14, 9), 4.5, 4.5);
    p.setPen(QPen(blue, 3.2));
    p.drawRoundedRect(QRectF(-1, -4.5, 14, 9), 4.5, 4.5);
    p.restore();
}

void drawFilm(QPainter& p)
{
    pen(p, QColor(0x22, 0x22, 0x22), 1.0);
    p.setBrush(QColor(0x3a, 0x3f, 0x46));
    p.drawRect(QRectF(5, 3, 22, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Six perforations run down each edge of the strip, 4.2 units apart.
    for (int i = 0; i < 6; ++i) {
        p.drawRect(QRectF(6.3, 4.5 + i * 4.2, 2.2, 2.2));
        p.drawRect(QRectF(23.5, 4.5 + i * 4.2, 2.2, 2.2));
    }
    p.setBrush(vertical(5, 15, lightBlue, blue));
    p.drawRect(QRectF(10, 5, 12, 9.5));
    p.setBrush(vertical(17, 27, QColor(0xff, 0xd5, 0x80), orange));
    p.drawRect(QRectF(10, 17.5, 12, 9.5));
}

void drawBook(QPainter& p)
{
    pen(p, QColor(0x1e, 0x3f, 0x73), 1.2);
    p.setBrush(paperTop);
    p.drawRect(QRectF(8, 5, 19, 23));
    p.setBrush(vertical(3, 26, lightBlue, blue));
    p.drawRoundedRect(QRectF(5, 3, 19, 23), 1.5, 1.5);
    p.setBrush(QColor(255, 255, 255, 210));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(9, 8, 11, 3));
}

void drawDisk(QPainter& p)
{
    pen(p, QColor(0x1e, 0x2c, 0x40), 1.2);
    QPainterPath body;
    body.moveTo(4, 4);
    body.lineTo(24, 4);
    body.lineTo(28, 8);
    body.lineTo(28, 28);
    body.lineTo(4, 28);
    body.closeSubpath();
    p.setBrush(vertical(4, 28, QColor(0x4f, 0x6f, 0x9e), QColor(0x2b, 0x45, 0x6e)));
    p.drawPath(body);
    p.setBrush(QColor(0xc8, 0xcf, 0xd8));
    p.drawRect(QRectF(9, 4, 13, 8));
    p.setBrush(QColor(0x2b, 0x45, 0x6e));
    p.drawRect(QRectF(17, 5.5, 3, 5));
    p.setBrush(paperTop);
    p.drawRect(QRectF(8, 16, 16, 12));
    rulings(p, 10, 22, 20, 2, 3.5);
}

void drawCoins(QPainter& p)
{
    pen(p, QColor(0x9a, 0x6d, 0x0a), 1.1);
    // The coins are drawn from the bottom one (i = 4, y = 24.4) up to the top (y = 10), so each
    // higher coin covers the one below.
    for (int i = 4; i >= 0; --i) {
        const qreal y = 10 + i * 3.6;
        p.setBrush(vertical(y - 3, y + 3, QColor(0xff, 0xe8, 0x8f), gold));
        p.drawEllipse(QPointF(13, y), 9, 3.4);
    }
    p.setBrush(vertical(6, 22, QColor(0xff, 0xe8, 0x8f), gold));
    p.drawEllipse(QPointF(22, 19), 7, 7);
    pen(p, QColor(0x9a, 0x6d, 0x0a), 1.4);
    QFont font;
    // The pixel size is in grid units, so the text grows with the icon along with everything else.
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(15, 12, 14, 14), Qt::AlignCenter, QStringLiteral("kr"));
}

void drawSort(QPainter& p)
{
    arrow(p, QPointF(10, 28), QPointF(10, 4), blue, 3.6);
    arrow(p, QPointF(22, 4), QPointF(22, 28), green, 3.6);
}

void drawInfo(QPainter& p)
{
    QRadialGradient g(QPointF(12, 10), 18);
    g.setColorAt(0, lightBlue);
    g.setColorAt(1, blue);
    pen(p, outline, 1.2);
    p.setBrush(g);
    p.drawEllipse(QPointF(16, 16), 12.5, 12.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 9.5), 2, 2);
    p.drawRoundedRect(QRectF(14.2, 13.5, 3.6, 11), 1, 1);
}

void drawHouse(QPainter& p)
{
    pen(p, outline, 1.2);
    p.setBrush(vertical(14, 29, paperTop, paperBottom));
    p.drawRect(QRectF(7, 14, 18, 14));
    p.setBrush(vertical(3, 15, red.lighter(120), red));
    p.drawPolygon(QPolygonF{QPointF(3, 15.5), QPointF(16, 3.5), QPointF(29, 15.5)});
    p.setBrush(brown);
    p.drawRect(QRectF(13.5, 19, 5, 9));
    p.setBrush(lightBlue);
    p.drawRect(QRectF(20, 17, 3.5, 3.5));
}

void drawNewspaper(QPainter& p)
{
    pen(p, outline, 1.2);
    p.setBrush(vertical(4, 28, paperTop, paperBottom));
    p.drawRect(QRectF(4, 5, 24, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x33, 0x44, 0x5c));
    p.drawRect(QRectF(7, 8, 18, 3.5));
    p.setBrush(lightBlue);
    p.drawRect(QRectF(7, 14, 8, 8));
    rulings(p, 17, 25, 15, 3, 3.2);
    rulings(p, 7, 25, 24.5, 1);
}

void drawRefresh(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(green, 3.6, Qt::SolidLine, Qt::FlatCap));
    const QRectF ring(6, 6, 20, 20);
    // drawArc takes sixteenths of a degree. The two arcs each cover 150 degrees, from 30 and from
    // 210, leaving 30-degree gaps where the arrowheads sit.
    p.drawArc(ring, 30 * 16, 150 * 16);
    p.setPen(QPen(blue, 3.6, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(ring, 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(QPolygonF{QPointF(2.5, 14), QPointF(11, 14), QPointF(6.2, 21)});
    p.setBrush(blue);
    p.drawPolygon(QPolygonF{QPointF(29.5, 18), QPointF(21, 18), QPointF(25.8, 11)});
}

void drawShelves(QPainter& p)
{
    pen(p, QColor(0x55, 0x5d, 0x68), 1.6);
    p.drawLine(QPointF(4, 3), QPointF(4, 29));
    p.drawLine(QPointF(28, 3), QPointF(28, 29));
    p.drawLine(QPointF(4, 15), QPointF(28, 15));
    p.drawLine(QPointF(4, 28), QPointF(28, 28));
    pen(p, QColor(0x6b, 0x4a, 0x28), 1.0);
    const QColor colours[] = {brown, QColor(0xc9, 0x9a, 0x5c), brown.lighter(120)};
    p.setBrush(colours[0]);
    p.drawRect(QRectF(6.5, 7, 8, 8));
    p.setBrush(colours[1]);
    p.drawRect(QRectF(16, 9, 9, 6));
    p.setBrush(colours[2]);
    p.drawRect(QRectF(6.5, 21, 6, 7));
    p.setBrush(colours[0]);
    p.drawRect(QRectF(14, 19, 11, 9));
}

void drawInvoice(QPainter& p)
{
    // The same paper and rulings as drawContract. Only the mark placed in the lower part differs.
    paper(p, QRectF(7, 3, 18, 26));
    rulings(p, 10, 22, 9, 3);
    pen(p, green.darker(120), 1.5);
    QFont font;
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(9, 19, 14, 9), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("kr"));
}

void drawContract(QPainter& p)
{
    paper(p, QRectF(7, 3, 18, 26));
    rulings(p, 10, 22, 9, 3);
    pen(p, red.darker(120), 1.0);
    // The seal's gradient centre is slightly above and left of the disc, giving it a lit side.
    QRadialGradient seal(QPointF(19, 22), 5);
    seal.setColorAt(0, red.lighter(140));
    seal.setColorAt(1, red);
    p.setBrush(seal);
    p.drawEllipse(QPointF(19.5, 22.5), 4.2, 4.2);
}

void drawBadge(QPainter& p, Badge badge)
{
    if (badge == Badge::None)
        return;
    const QPointF c(25, 25);
    // The print badge is a small printer over the bottom-right corner and returns early. It skips
    // the round mark below.
    if (badge == Badge::Print) {
        pen(p, outline, 1.0);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(21.5, 17.5, 7, 5));
        p.setBrush(vertical(21, 28, QColor(0xe9, 0xec, 0xf0), QColor(0x8a, 0x93, 0x9f)));
        p.drawRoundedRect(QRectF(18.5, 21.5, 13, 7), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(21.5, 26, 7, 4.5));
        return;
    }
    // Any badge other than None, Print or Plus is drawn red with only the horizontal bar. Plus is
    // green and also gets the vertical bar.
    const QColor colour = badge == Badge::Plus ? green : red;
    pen(p, Qt::white, 1.4);
    QRadialGradient g(c - QPointF(2, 2), 8);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.drawEllipse(c, 6.2, 6.2);
    pen(p, Qt::white, 2.2);
    p.drawLine(c - QPointF(3.2, 0), c + QPointF(3.2, 0));
    if (badge == Badge::Plus)
        p.drawLine(c - QPointF(0, 3.2), c + QPointF(0, 3.2));
}

void drawGlyph(QPainter& p, Glyph glyph)
{
    // The switch has no default, so a Glyph value not listed draws nothing, and only the badge
    // shows on a transparent picture.
    switch (glyph) {
    case Glyph::Document: drawDocument(p); break;
    case Glyph::List: drawList(p); break;
    case Glyph::Printer: drawPrinter(p); break;
    case Glyph::Pages: drawPages(p); break;
    case Glyph::Eye: drawEye(p); break;
    case Glyph::Globe: drawGlobe(p); break;
    case Glyph::Person: drawPerson(p); break;
    case Glyph::People: drawPeople(p); break;
    case Glyph::Box: drawBox(p); break;
    case Glyph::Parcel: drawParcel(p); break;
    case Glyph::Folder: drawFolder(p); break;
    case Glyph::Truck: drawTruck(p); break;
    case Glyph::Calendar: drawCalendar(p); break;
    case Glyph::Envelope: drawEnvelope(p); break;
    case Glyph::BarChart: drawBarChart(p); break;
    case Glyph::LineChart: drawLineChart(p); break;
    case Glyph::Gear: drawGear(p); break;
    case Glyph::Export: drawExport(p); break;
    case Glyph::Download: drawDownload(p); break;
    case Glyph::ReturnArrow: drawReturnArrow(p); break;
    case Glyph::Building: drawBuilding(p); break;
    case Glyph::Link: drawLink(p); break;
    case Glyph::Film: drawFilm(p); break;
    case Glyph::Book: drawBook(p); break;
    case Glyph::Disk: drawDisk(p); break;
    case Glyph::Coins: drawCoins(p); break;
    case Glyph::Sort: drawSort(p); break;
    case Glyph::Info: drawInfo(p); break;
    case Glyph::House: drawHouse(p); break;
    case Glyph::Newspaper: drawNewspaper(p); break;
    case Glyph::Refresh: drawRefresh(p); break;
    case Glyph::Shelves: drawShelves(p); break;
    case Glyph::Invoice: drawInvoice(p); break;
    case Glyph::Contract: drawContract(p); break;
    }
}

} // namespace

namespace {

// A picture drawn from its vector description at the size it is shown, the
// first time that size is asked for, and kept: buttons on ribbon tabs not yet
// opened cost nothing.
class DrawnIconEngine final : public QIconEngine {
public:
    // The paint function is copied into each clone, together with any pixmaps already drawn.
    explicit DrawnIconEngine(std::function<void(QPainter&)> paint) : paint_(std::move(paint)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap is drawn at device resolution: a 32 by 32 rect at ratio 2 asks for a 64 by 64
        // pixmap. Without a device, the ratio is 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The key combines size, mode and state, so each combination is drawn at most once per
        // engine.
        const QString key = QStringLiteral("%1x%2/%3/%4").arg(size.width()).arg(size.height()).arg(int(mode)).arg(
            int(state));
        if (const auto found = drawn_.constFind(key); found != drawn_.constEnd())
            return *found;
        QPixmap picture;
        // Normal and Active are painted directly. Without a QApplication there is no widget style
        // to derive other modes from, so they are painted directly too.
        if (mode == QIcon::Normal || mode == QIcon::Active || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
            picture = QPixmap(size);
            picture.fill(Qt::transparent);
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            // Maps the 32-unit grid onto the requested size. A size that is not square stretches
            // the picture.
            p.scale(size.width() / 32.0, size.height() / 32.0);
            paint_(p);
        } else {
            // Disabled and selected looks as the style makes them of the picture.
            QStyleOption option;
            option.palette = QApplication::palette();
            // Derives the look from the Normal pixmap through the style. The recursive call also
            // caches that Normal pixmap.
            picture = QApplication::style()->generatedIconPixmap(mode, pixmap(size, QIcon::Normal, state), &option);
        }
        drawn_.insert(key, picture);
        return picture;
    }

    // Any requested size can be drawn, so the request is returned unchanged.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(16, 16), QSize(32, 32)}; }
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }

private:
    std::function<void(QPainter&)> paint_;
    QHash<QString, QPixmap> drawn_;
};

// One icon per picture for the whole program, dropped with the application.
QHash<int, QIcon>& iconCache()
{
    // Allocated once and never deleted. The post routine empties it while the application is being
    // torn down, so the cached icons and pixmaps are released while Qt still exists.
    static QHash<int, QIcon>* cache = [] {
        auto* made = new QHash<int, QIcon>;
        // The lambda runs only at shutdown, after the initialisation above has finished, so
        // calling iconCache() from it returns the finished cache.
        qAddPostRoutine([] { iconCache().clear(); });
        return made;
    }();
    return *cache;
}

// paint is used only when the key is missing. A second caller with the same key but a different
// function gets the first picture.
QIcon cachedIcon(int key, const std::function<void(QPainter&)>& paint)
{
    QHash<int, QIcon>& cache = iconCache();
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    const QIcon icon(new DrawnIconEngine(paint));
    cache.insert(key, icon);
    return icon;
}

} // namespace

QIcon ribbonIcon(Glyph glyph, Badge badge)
{
    // The key is glyph * 16 + badge, unique while badge values stay below 16. For example, glyph 3
    // with badge 2 gives 50.
    return cachedIcon(int(glyph) * 16 + int(badge), [glyph, badge](QPainter& p) {
        drawGlyph(p, glyph);
        drawBadge(p, badge);
    });
}

QIcon applicationIcon()
{
    // -1 stays apart from ribbonIcon's keys as long as glyph and badge values are not negative.
    return cachedIcon(-1, [](QPainter& p) {
        QRadialGradient g(QPointF(11, 9), 26);
        g.setColorAt(0, QColor(0x6f, 0xa8, 0xea));
        g.setColorAt(1, QColor(0x1d, 0x4f, 0x98));
        p.setPen(QPen(QColor(0x16, 0x3d, 0x75), 1.0));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 7, 7);
        QFont font;
        font.setPixelSize(21);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        // The letter is centred on the whole 32-unit grid in white, over the rounded square.
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("V"));
    });
}

} // namespace vardolin
