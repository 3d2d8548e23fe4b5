/*
 * Lays a bound document out into pages of draw operations at one reference resolution, and paints
 * those pages on a device. Layouter runs once per copy. It plans each band: it resolves every item
 * against the document's and the line's overrides, sets its text in its box, and moves items down
 * below those that grew. It then places the plan at the current height, starting a new page when a
 * body band would cross the reserved footer. Page-number variables are filled in only after all
 * pages of that run exist. The free functions join copies, replay operations on a painter, refit
 * an amount set later, and read texts back.
 */
#include "documents/ReportLayout.h"

#include "shell/Numbers.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

namespace vardolin {

namespace {

// Reference units per millimetre: 720 / 25.4 ≈ 28.35, so a 10 mm box is about 283.5 units wide.
const double mm = referenceDpi / 25.4;
// Items whose tops differ by less than this (mm) stand on one row.
const double rowTolerance = 0.05;

struct FontKey {
    QString family;
    int pixels;
    bool bold;
    bool italic;
    bool operator<(const FontKey& other) const
    {
        // std::tie compares the members in order, the strict ordering std::map needs.
        return std::tie(family, pixels, bold, italic) < std::tie(other.family, other.pixels, other.bold, other.italic);
    }
};

// Fonts and their metrics, made once per layout run.
class Fonts {
public:
    const QFont& font(const QString& family, double pointSize, bool bold, bool italic)
    {
        return entry(family, pointSize, bold, italic).first;
    }
    const QFontMetricsF& metrics(const QString& family, double pointSize, bool bold, bool italic)
    {
        return entry(family, pointSize, bold, italic).second;
    }

private:
    // Builds the font and its metrics on first use. std::map nodes do not move when others are
    // inserted, so the references handed out stay valid for the whole run while further sizes are
    // added.
    const std::pair<QFont, QFontMetricsF>& entry(const QString& family, double pointSize, bool bold, bool italic)
    {
        const FontKey key{family, qRound(pointSize * referenceDpi / 72.0), bold, italic};
        auto found = cache_.find(key);
        if (found == cache_.end()) {
            QFont font = referenceFont(family, pointSize, bold, italic);
            found = cache_.emplace(key, std::make_pair(font, QFontMetricsF(font))).first;
        }
        return found->second;
    }
    std::map<FontKey, std::pair<QFont, QFontMetricsF>> cache_;
};

// An item's properties after the document-level and then the line-level component states are
// applied.
struct Resolved {
    bool visible = true;
    bool bold = false;
    bool autoSize = false;
    QRectF rect; // mm, band-relative
    QString text;
};

// An unnamed item, or a band with no line (null states), takes no overrides.
const ComponentState* stateOf(const ComponentStates* states, const QString& name)
{
    if (!states || name.isEmpty())
        return nullptr;
    const auto found = states->constFind(name);
    return found == states->constEnd() ? nullptr : &*found;
}

// An amount wider than its box is set smaller, down to two thirds of its
// size, in quarter steps: the size it fits at, or the smallest.
// `advanceAt` gives the amount's width at a size.
double fittedAmountSize(double size, double width, const std::function<double(double)>& advanceAt)
{
    // Example: size 9 that is too wide tries 8.75, 8.5, … and stops at the first size within width
    // + 0.5, or at 6. std::max makes the last step land exactly on 6, which ends the loop.
    const double smallest = size * 2 / 3;
    double fitted = size;
    while (fitted > smallest && advanceAt(fitted) > width + 0.5)
        fitted = std::max(smallest, fitted - 0.25);
    return fitted;
}

// The box an amount of this width is drawn in: its own, or wider by what the
// amount still needs, away from the side it is aligned to.
QRectF widenedForAmount(QRectF box, double advance, Qt::Alignment alignment)
{
    // Box and advance must be in the same units: mm from fitAmount, reference units from
    // setLaidOutAmount. Example: box left 50, width 20, advance 26 gives grow 6. Right-aligned,
    // left becomes 44 and the right edge stays. Centred, it gains 3 on each side. Otherwise it
    // grows to the right.
    const double grow = advance - box.width();
    if (grow <= 0)
        return box;
    if (alignment & Qt::AlignRight)
        box.setLeft(std::max(0.0, box.left() - grow));
    else if (alignment & Qt::AlignHCenter)
        box.adjust(-grow / 2, 0, grow / 2, 0);
    else
        box.setWidth(advance);
    return box;
}

// Lays one copy out. y_ is the next free height on the current page, in mm from the page's top
// edge.
class Layouter {
public:
    Layouter(const ReportTemplate& layout, const BoundDocument& document, const QString& title,
             const QDate& printDate, int copy)
        : layout_(layout), document_(document), title_(title), printDate_(printDate), copy_(copy)
    {
        output_.pageSize = layout.pageSize;
        output_.landscape = layout.landscape;
    }

    LaidOutDocument run()
    {
        // The footer is planned first, without a line, so its height can be reserved on every
        // page. bottomLimit_ is the lowest point a body band may reach.
        const ReportBand* footer = layout_.band(ReportBandKind::PageFooter);
        footerHeight_ = footer ? plan(*footer, nullptr).height : 0;
        bottomLimit_ = layout_.pageSize.height() - layout_.marginBottom - footerHeight_;
        newPage();
        if (const ReportBand* detail = layout_.band(ReportBandKind::Detail)) {
            for (const BoundLine& line : document_.lines) {
                if (!line.visible)
                    continue;
                const BandPlan band = plan(*detail, &line);
                // A page is broken only when the band would cross the limit and the page already
                // holds body bands. A band taller than the whole body is therefore placed rather
                // than starting empty pages without end. 1e-6 absorbs rounding.
                if (y_ + band.height > bottomLimit_ + 1e-6 && y_ > bodyTop_ + 1e-6)
                    newPage();
                place(band, y_);
                y_ += band.height;
            }
        }
        const ReportBand* summary = layout_.band(ReportBandKind::Summary);
        if (summary && document_.summaryVisible) {
            const BandPlan band = plan(*summary, nullptr);
            if (y_ + band.height > bottomLimit_ + 1e-6 && y_ > bodyTop_ + 1e-6)
                newPage();
            if (summary->atBottom)
                y_ = std::max(y_, bottomLimit_ - band.height);
            place(band, y_);
            y_ += band.height;
        }
        // The last page's footer is placed here. Page counts are known only now, so the variables
        // are filled after it.
        finishPage();
        resolveVariables();
        return std::move(output_);
    }

private:
    // Called first with no pages, so no footer is placed then. Later calls close the previous page
    // with its footer before opening the next.
    void newPage()
    {
        if (!output_.pages.isEmpty())
            finishPage();
        output_.pages.append(LaidOutPage{});
        output_.pages.last().copy = copy_;
        y_ = layout_.marginTop;
        const bool first = output_.pages.size() == 1;
        // Title comes before the page header. Both are placed on the first page; on later pages,
        // only a band marked everyPage is placed.
        for (ReportBandKind kind : {ReportBandKind::Title, ReportBandKind::PageHeader}) {
            const ReportBand* band = layout_.band(kind);
            if (!band || (!first && !band->everyPage))
                continue;
            const BandPlan planned = plan(*band, nullptr);
            place(planned, y_);
            y_ += planned.height;
        }
        bodyTop_ = y_;
    }

    void finishPage()
    {
        if (const ReportBand* footer = layout_.band(ReportBandKind::PageFooter))
            place(plan(*footer, nullptr), layout_.pageSize.height() - layout_.marginBottom - footerHeight_);
    }

    // Overrides apply in order: the template, the line's field value, the copy title for ppLabel5,
    // then the document's states, then the line's. A line state therefore wins over a document
    // state. ppLabel5's text never takes a state's text.
    Resolved resolve(const ReportItem& item, const BoundLine* line)
    {
        Resolved r;
        r.visible = item.visible;
        r.bold = item.bold;
        r.autoSize = item.autoSize;
        r.rect = item.rect;
        r.text = item.text;
        if (item.kind == ReportItemKind::Field)
            r.text = line ? line->fields.value(item.field) : QString();
        if (item.name == QLatin1String("ppLabel5"))
            r.text = title_;
        for (const ComponentStates* states : {&document_.components, line ? &line->components : nullptr}) {
            const ComponentState* state = stateOf(states, item.name);
            if (!state)
                continue;
            if (state->text && item.name != QLatin1String("ppLabel5"))
                r.text = *state->text;
            if (state->visible)
                r.visible = *state->visible;
            if (state->bold)
                r.bold = *state->bold;
            if (state->autoSize)
                r.autoSize = *state->autoSize;
            if (state->left)
                r.rect.moveLeft(*state->left);
            if (state->top)
                r.rect.moveTop(*state->top);
            if (state->width)
                r.rect.setWidth(*state->width);
        }
        // Nothing is drawn past the right margin.
        r.rect.setWidth(std::max(0.0, std::min(r.rect.width(), layout_.contentWidth() - r.rect.left())));
        return r;
    }

    bool isText(const ReportItem& item) const
    {
        return item.kind == ReportItemKind::Label || item.kind == ReportItemKind::Memo
               || item.kind == ReportItemKind::Field || item.kind == ReportItemKind::Variable;
    }

    // One item as it stands in its band: its box (mm, band-relative) after
    // the items above it have grown, and the lines its text is set in.
    struct Placed {
        // The item's template entry. It points into the layout, which must outlive the plan.
        const ReportItem* item = nullptr;
        Resolved r;
        QString text;   // the text as drawn: the lines that fit, joined by line breaks
        double fontSize = 0; // the size the text is drawn in, when not the item's own
        // Band-relative mm, after the shift from items above that grew.
        double top = 0;     // final
        // The template height, or taller for a stretching text.
        double height = 0;  // final
    };
    struct BandPlan {
        QList<Placed> items;
        double height = 0;
    };

    // Sets the item's text in its box: wrapped at word boundaries, growing
    // the box when it stretches, else as many lines as the box holds, the
    // last one cut with "…" when more text follows. A word wider than the
    // box (a long item number) is set smaller first, as an amount is, and
    // broken inside only where it is wider than the box even so.
    void fitText(Placed& placed)
    {
        const ReportItem& item = *placed.item;
        Resolved& r = placed.r;
        double size = item.fontSize;
        const double room = std::max(0.0, layout_.contentWidth() - r.rect.left());
        // An auto-sized box takes the text's width at the item's size plus 0.5 mm, but no more
        // than the room left to the right margin.
        if (r.autoSize) {
            r.rect.setWidth(std::min(
                fonts_.metrics(item.fontFamily, size, r.bold, item.italic).horizontalAdvance(r.text) / mm + 0.5,
                room));
        }
        // From here on, width is in reference units, to compare with font metrics.
        const double width = r.rect.width() * mm;
        // Amounts are left to fitAmount. Other text whose widest unbreakable word overflows is
        // shrunk by the same steps, and the size is kept so place draws it at that size.
        if (!isAmount(r.text)) {
            const auto widestAt = [&](double at) {
                return widestWord(r.text, fonts_.metrics(item.fontFamily, at, r.bold, item.italic));
            };
            if (widestAt(size) > width + 0.5) {
                size = fittedAmountSize(size, width, widestAt);
                placed.fontSize = size;
            }
        }
        const QFont& font = fonts_.font(item.fontFamily, size, r.bold, item.italic);
        const QFontMetricsF& metrics = fonts_.metrics(item.fontFamily, size, r.bold, item.italic);
        const QList<TextLine> lines = wrappedLines(r.text, font, metrics, width);
        auto joined = [&](qsizetype count) {
            QStringList texts;
            for (qsizetype i = 0; i < count; ++i)
                texts.append(lines[i].text);
            return texts.join(QLatin1Char('\n'));
        };
        // Line height in mm, with positive leading added and negative leading ignored.
        const double lineHeight = (metrics.height() + std::max(0.0, metrics.leading())) / mm;
        // An amount that would wrap is set whole on one line instead. An amount that fits falls
        // through to the normal path.
        if (lines.size() > 1 && isAmount(r.text)) {
            fitAmount(placed);
            return;
        }
        // A stretching item keeps every line and grows to at least lines × line height. plan then
        // pushes what stands below it.
        if (item.stretch) {
            placed.text = joined(lines.size());
            placed.height = std::max(r.rect.height(), lines.size() * lineHeight);
            return;
        }
        const qsizetype fits = std::max<qsizetype>(1, qsizetype((r.rect.height() + 0.3) / lineHeight));
        if (lines.size() <= fits) {
            placed.text = joined(lines.size());
            return;
        }
        // The last line that fits takes the rest of the text, cut.
        const QString rest = normalisedText(r.text).mid(lines[fits - 1].start).replace(QLatin1Char('\n'), QLatin1Char(' '));
        QString last = metrics.elidedText(rest, Qt::ElideRight, width);
        // When the flattened rest already fits the width, elidedText adds no "…". Eliding again
        // with "…" appended still marks the cut.
        if (!last.endsWith(QChar(0x2026)))
            last = metrics.elidedText(rest + QChar(0x2026), Qt::ElideRight, width);
        placed.text = joined(fits - 1);
        if (fits > 1)
            placed.text += QLatin1Char('\n');
        placed.text += last;
    }

    // An amount as documents print it ("1.234,50", "-12,35", "152407296,00"):
    // a figure is never cut.
    static bool isAmount(const QString& text)
    {
        // Optional minus, a digit, then digits or dots, then an optional comma with digits, all
        // after trimming. "1.234,50" and a bare "10025" match; "1,2,3" and "12 stk" do not.
        static const QRegularExpression amount(QStringLiteral("^-?\\d[\\d.]*(,\\d+)?$"));
        return amount.match(text.trimmed()).hasMatch();
    }

    // An amount wider than its box is set smaller or given more room
    // (fittedAmountSize, widenedForAmount): it is printed whole on one line.
    void fitAmount(Placed& placed)
    {
        const ReportItem& item = *placed.item;
        Resolved& r = placed.r;
        // The size is fitted to the box width in reference units. The box is then widened by the
        // remaining need plus one unit, converted back to mm. The height stays the template's.
        placed.text = r.text.trimmed();
        placed.fontSize = fittedAmountSize(item.fontSize, r.rect.width() * mm, [&](double size) {
            return fonts_.metrics(item.fontFamily, size, r.bold, item.italic).horizontalAdvance(placed.text);
        });
        const double advance =
            fonts_.metrics(item.fontFamily, placed.fontSize, r.bold, item.italic).horizontalAdvance(placed.text);
        r.rect = widenedForAmount(r.rect, (advance + 1) / mm, item.alignment);
    }

    // The width of the widest part of the text that a line may not break
    // inside: a word with what sticks to it ("VARENUMMER-").
    static double widestWord(const QString& text, const QFontMetricsF& metrics)
    {
        // Each paragraph is split at line-break opportunities. toNextBoundary returns -1 after the
        // last one, which ends the inner loop. Each piece is measured without its surrounding
        // spaces.
        double widest = 0;
        for (const QString& paragraph : normalisedText(text).split(QLatin1Char('\n'))) {
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
            qsizetype start = 0;
            for (qsizetype at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary()) {
                widest = std::max(widest, metrics.horizontalAdvance(paragraph.mid(start, at - start).trimmed()));
                start = at;
            }
        }
        return widest;
    }

    static QString normalisedText(const QString& text)
    {
        // "\r\n" is replaced before a lone "\r", so a Windows line break counts once, not twice.
        QString normalised = text;
        return normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }

    // One line of a text set in a box, and where it starts in the text.
    struct TextLine {
        QString text;
        qsizetype start = 0;
    };

    static QList<TextLine> wrappedLines(const QString& text, const QFont& font, const QFontMetricsF& metrics,
                                        double width)
    {
        const QString normalised = normalisedText(text);
        QList<TextLine> lines;
        qsizetype offset = 0;
        for (const QString& paragraph : normalised.split(QLatin1Char('\n'))) {
            // An empty paragraph still makes an empty line, so blank lines count toward a box's
            // height. A paragraph within width + 0.5 is kept whole.
            if (paragraph.isEmpty() || metrics.horizontalAdvance(paragraph) <= width + 0.5) {
                lines.append({paragraph, offset});
            } else {
                QTextLayout layout(paragraph, font);
                QTextOption option;
                // Breaks at word boundaries, and inside a word only when the word alone is wider
                // than the line.
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                layout.setTextOption(option);
                layout.beginLayout();
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                    // The width is clamped to at least 1 for a box of zero width.
                    line.setLineWidth(std::max(1.0, width));
                    QString part = paragraph.mid(line.textStart(), line.textLength());
                    // Trailing spaces are dropped from the drawn line, but its start offset is
                    // kept.
                    while (!part.isEmpty() && part.back().isSpace())
                        part.chop(1);
                    lines.append({part, offset + line.textStart()});
                }
                layout.endLayout();
            }
            // +1 for the break that split removed, so offsets keep indexing the normalised text.
            offset += paragraph.size() + 1;
        }
        return lines;
    }

    // Lays the band's items out: text set in its boxes, and every item moved
    // down by as much as the items standing above it (overlapping it
    // sideways) grew; items that start on one height move together. So a
    // growing box pushes what stands below it and nothing overprints.
    BandPlan plan(const ReportBand& band, const BoundLine* line)
    {
        BandPlan result;
        for (const ReportItem& item : band.items) {
            Placed placed;
            placed.item = &item;
            placed.r = resolve(item, line);
            if (!placed.r.visible)
                continue;
            placed.text = placed.r.text;
            placed.height = placed.r.rect.height();
            if (isText(item) && item.kind != ReportItemKind::Variable && !placed.r.text.isEmpty())
                fitText(placed);
            result.items.append(placed);
        }
        // Indices sorted by template top. stable_sort keeps template order among equal tops.
        QList<qsizetype> order(result.items.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return result.items[a].r.rect.top() < result.items[b].r.rect.top();
        });
        auto overlapSideways = [](const QRectF& a, const QRectF& b) {
            return a.left() < b.right() - 0.01 && b.left() < a.right() - 0.01;
        };
        QList<qsizetype> done;
        // A row is every item whose top lies within 0.05 mm of the row's first item. The whole row
        // takes one shift: the largest growth of any item already placed that ended above it and
        // overlaps it sideways. Example: an item at 10 mm, 5 mm high, that grows to 12 ends at 22
        // instead of 15. An overlapping item at 16 then moves to 23.
        for (qsizetype first = 0; first < order.size();) {
            const double rowTop = result.items[order[first]].r.rect.top();
            qsizetype end = first;
            while (end < order.size() && result.items[order[end]].r.rect.top() < rowTop + rowTolerance)
                ++end;
            double shift = 0;
            for (qsizetype k = first; k < end; ++k) {
                const QRectF& box = result.items[order[k]].r.rect;
                for (qsizetype j : std::as_const(done)) {
                    const Placed& above = result.items[j];
                    if (above.r.rect.bottom() <= box.top() + rowTolerance && overlapSideways(above.r.rect, box))
                        shift = std::max(shift, above.top + above.height - above.r.rect.bottom());
                }
            }
            for (qsizetype k = first; k < end; ++k) {
                Placed& placed = result.items[order[k]];
                placed.top = placed.r.rect.top() + shift;
                done.append(order[k]);
            }
            first = end;
        }
        // The band keeps the gap the template left under each item. Example: band 30, item from 10
        // to 25 grown to 22 high: 10 + 22 + 5 = 37.
        result.height = band.height;
        for (const Placed& placed : std::as_const(result.items))
            result.height = std::max(result.height, placed.top + placed.height
                                                        + std::max(0.0, band.height - placed.r.rect.bottom()));
        return result;
    }

    // top is the band's page position in mm, already including the top margin. Boxes are converted
    // to reference units with the left margin added, and take the item's final height.
    void place(const BandPlan& plan, double top)
    {
        LaidOutPage& page = output_.pages.last();
        for (const Placed& placed : plan.items) {
            const ReportItem& item = *placed.item;
            const Resolved& r = placed.r;
            DrawOperation op;
            op.name = item.name;
            const QRectF box(millimetresToReference(layout_.marginLeft + r.rect.left()),
                             millimetresToReference(top + placed.top), r.rect.width() * mm, placed.height * mm);
            switch (item.kind) {
            case ReportItemKind::Line:
                op.kind = DrawOperation::Kind::Line;
                op.penWidth = item.lineWidth * mm;
                op.rect = box;
                break;
            case ReportItemKind::Rect:
                op.kind = DrawOperation::Kind::Rect;
                op.penWidth = item.lineWidth * mm;
                op.rect = box;
                break;
            case ReportItemKind::Image:
                op.kind = DrawOperation::Kind::Image;
                op.image = item.picture;
                // An image item without a picture draws nothing.
                if (op.image.isNull())
                    continue;
                op.rect = box;
                break;
            case ReportItemKind::RichText:
                op.kind = DrawOperation::Kind::RichText;
                op.text = r.text;
                op.font = fonts_.font(item.fontFamily, item.fontSize, r.bold, item.italic);
                op.rect = box;
                break;
            case ReportItemKind::Variable:
                op.variable = item.variable;
                op.kind = DrawOperation::Kind::Text;
                // Date is filled from the print date now. Other variables keep a placeholder and
                // their kind, so resolveVariables can fill them once the page count is known.
                op.text = item.variable == ReportVariable::Date ? formatDate(printDate_) : r.text;
                op.font = fonts_.font(item.fontFamily, item.fontSize, r.bold, item.italic);
                op.flags = int(item.alignment) | Qt::TextDontClip;
                op.rect = box;
                break;
            case ReportItemKind::Label:
            case ReportItemKind::Memo:
            case ReportItemKind::Field:
                // A text item with nothing to show adds no operation.
                if (placed.text.isEmpty())
                    continue;
                op.kind = DrawOperation::Kind::Text;
                op.text = placed.text;
                op.font = fonts_.font(item.fontFamily, placed.fontSize > 0 ? placed.fontSize : item.fontSize, r.bold,
                                      item.italic);
                op.flags = int(item.alignment) | Qt::TextDontClip;
                op.rect = box;
                break;
            }
            page.operations.append(std::move(op));
        }
    }

    // Numbers count pages of this run only, so each copy starts again at 1. Example: page 2 of 5
    // gives "2 af 5".
    void resolveVariables()
    {
        const int pages = int(output_.pages.size());
        for (int i = 0; i < pages; ++i) {
            for (DrawOperation& op : output_.pages[i].operations) {
                if (!op.variable)
                    continue;
                switch (*op.variable) {
                case ReportVariable::Page: op.text = QString::number(i + 1); break;
                case ReportVariable::Pages: op.text = QString::number(pages); break;
                case ReportVariable::PageOfPages:
                    op.text = QStringLiteral("%1 af %2").arg(i + 1).arg(pages);
                    break;
                case ReportVariable::Date: break;
                }
            }
        }
    }

    // Held by reference: the template and the document must outlive the Layouter, as they do
    // within layoutDocument.
    const ReportTemplate& layout_;
    const BoundDocument& document_;
    QString title_;
    QDate printDate_;
    int copy_;
    LaidOutDocument output_;
    Fonts fonts_;
    double y_ = 0;
    double bodyTop_ = 0;
    double footerHeight_ = 0;
    double bottomLimit_ = 0;
};

} // namespace

double millimetresToReference(double value)
{
    return value * mm;
}

// Works in reference units on the operation's own box. The starting size is the font's pixel size,
// as referenceFont sets it. Each trial size is rounded to whole pixels, so neighbouring quarter
// steps can give the same width.
void setLaidOutAmount(DrawOperation& op, const QString& amount)
{
    op.text = amount;
    QFont font = op.font;
    const int pixels = font.pixelSize();
    const double fitted = fittedAmountSize(pixels, op.rect.width(), [&](double size) {
        font.setPixelSize(std::max(1, qRound(size)));
        return QFontMetricsF(font).horizontalAdvance(amount);
    });
    op.font.setPixelSize(std::max(1, qRound(fitted)));
    // One extra unit of room, as fitAmount gives, aligned by the operation's horizontal flags.
    op.rect = widenedForAmount(op.rect, QFontMetricsF(op.font).horizontalAdvance(amount) + 1,
                               Qt::Alignment(op.flags & Qt::AlignHorizontal_Mask));
}

QFont referenceFont(const QString& family, double pointSize, bool bold, bool italic)
{
    // An empty family falls back to the documents' font.
    QFont font(family.isEmpty() ? QString::fromLatin1(documentFontFamily) : family);
    // At 720 dpi one point is 10 pixels: 9 pt gives 90 px, and the minimum is 1.
    font.setPixelSize(std::max(1, qRound(pointSize * referenceDpi / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    // Without hinting, glyph widths do not depend on a device's pixel grid, so measurements here
    // match every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: the text read back from a PDF, copied or searched, is the
    // text printed ("fl", not one glyph).
    font.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferAntialias | QFont::PreferNoShaping));
    return font;
}

void placeItemNumberColumn(BoundDocument& document, const ReportTemplate& layout, bool hideItemNumbers)
{
    // All four items must exist, or the document is left unchanged.
    const ReportItem* number = layout.item(QStringLiteral("ppDBText3"));
    const ReportItem* name = layout.item(QStringLiteral("ppDBText4"));
    const ReportItem* numberHeading = layout.item(QStringLiteral("ppLabel20"));
    const ReportItem* nameHeading = layout.item(QStringLiteral("ppLabel21"));
    if (!number || !name || !numberHeading || !nameHeading)
        return;
    document.components[QStringLiteral("ppLabel20")].visible = !hideItemNumbers;
    if (!hideItemNumbers)
        return;
    // The name heading moves to the number heading's place. Each line's name field takes the
    // number field's left edge and, unless a width is already set, spans to the name field's right
    // edge. These are line-level states, so they win over document-level ones.
    document.components[QStringLiteral("ppLabel21")].left = numberHeading->rect.left();
    for (BoundLine& line : document.lines) {
        ComponentState& state = line.components[QStringLiteral("ppDBText4")];
        state.left = number->rect.left();
        if (!state.width)
            state.width = name->rect.right() - number->rect.left();
        line.components[QStringLiteral("ppDBText3")].visible = false;
    }
}

LaidOutDocument layoutDocument(const ReportTemplate& layout, const BoundDocument& document, const QString& title,
                               const QDate& printDate, int copy)
{
    // A Layouter serves one run; its font cache and pages do not outlive the call.
    return Layouter(layout, document, title, printDate, copy).run();
}

LaidOutDocument layoutCopies(const ReportTemplate& layout, const BoundDocument& document, int copies,
                             const QDate& printDate)
{
    LaidOutDocument result;
    result.pageSize = layout.pageSize;
    result.landscape = layout.landscape;
    // At least one copy, even for zero or negative counts. Pages are appended in copy order, each
    // keeping its copy number.
    for (int copy = 1; copy <= std::max(1, copies); ++copy) {
        const QString title = copyTitle(document.title, copy, document.titleHasCopyMark);
        result.pages.append(layoutDocument(layout, document, title, printDate, copy).pages);
    }
    return result;
}

void paintPage(QPainter& painter, const LaidOutPage& page)
{
    // save/restore keeps the painter's state unchanged for the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const DrawOperation& op : page.operations) {
        switch (op.kind) {
        case DrawOperation::Kind::Text:
            painter.setFont(op.font);
            painter.setPen(Qt::black);
            // TextDontClip from the layout lets text that outgrew its box still draw in full.
            painter.drawText(op.rect, op.flags, op.text);
            break;
        // The HTML wraps to the box width with no document margin, and drawing is clipped to the
        // box height.
        case DrawOperation::Kind::RichText: {
            QTextDocument text;
            text.setDefaultFont(op.font);
            text.setDocumentMargin(0);
            text.setHtml(op.text);
            text.setTextWidth(op.rect.width());
            painter.save();
            painter.translate(op.rect.topLeft());
            text.drawContents(&painter, QRectF(0, 0, op.rect.width(), op.rect.height()));
            painter.restore();
            break;
        }
        case DrawOperation::Kind::Line:
            painter.setPen(QPen(Qt::black, op.penWidth));
            // Drawn from corner to corner, so a box of zero height gives a horizontal line.
            painter.drawLine(op.rect.topLeft(), op.rect.bottomRight());
            break;
        case DrawOperation::Kind::Rect:
            painter.setPen(QPen(Qt::black, op.penWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(op.rect);
            break;
        case DrawOperation::Kind::Image:
            painter.drawImage(op.rect, op.image);
            break;
        }
    }
    painter.restore();
}

void paintPageOn(QPainter& painter, const LaidOutPage& page, const QPaintDevice& device)
{
    painter.save();
    // Example: a 300 dpi printer scales by 300 / 720 ≈ 0.417.
    painter.scale(device.logicalDpiX() / referenceDpi, device.logicalDpiY() / referenceDpi);
    paintPage(painter, page);
    painter.restore();
}

QStringList pageTexts(const LaidOutPage& page)
{
    // Only Text operations, variables included. Rich text is not read back.
    QList<const DrawOperation*> texts;
    for (const DrawOperation& op : page.operations) {
        if (op.kind == DrawOperation::Kind::Text)
            texts.append(&op);
    }
    // Tops within one reference unit (about 0.035 mm) count as one row, read left to right.
    std::stable_sort(texts.begin(), texts.end(), [](const DrawOperation* a, const DrawOperation* b) {
        if (qAbs(a->rect.top() - b->rect.top()) > 1.0)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList result;
    for (const DrawOperation* op : texts)
        result.append(op->text);
    return result;
}

} // namespace vardolin
