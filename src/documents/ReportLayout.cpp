#include "documents/ReportLayout.h"

#include "shell/Numbers.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <map>

namespace vardolin {

namespace {

const double mm = referenceDpi / 25.4;

struct FontKey {
    QString family;
    int pixels;
    bool bold;
    bool italic;
    bool operator<(const FontKey& other) const
    {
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

struct Resolved {
    bool visible = true;
    bool bold = false;
    bool autoSize = false;
    QRectF rect; // mm, band-relative
    QString text;
};

const ComponentState* stateOf(const ComponentStates* states, const QString& name)
{
    if (!states || name.isEmpty())
        return nullptr;
    const auto found = states->constFind(name);
    return found == states->constEnd() ? nullptr : &*found;
}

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
        const ReportBand* footer = layout_.band(ReportBandKind::PageFooter);
        footerHeight_ = footer ? bandHeight(*footer, nullptr) : 0;
        bottomLimit_ = layout_.pageSize.height() - layout_.marginBottom - footerHeight_;
        newPage();
        if (const ReportBand* detail = layout_.band(ReportBandKind::Detail)) {
            for (const BoundLine& line : document_.lines) {
                if (!line.visible)
                    continue;
                const double height = bandHeight(*detail, &line);
                if (y_ + height > bottomLimit_ + 1e-6 && y_ > bodyTop_ + 1e-6)
                    newPage();
                place(*detail, y_, &line);
                y_ += height;
            }
        }
        const ReportBand* summary = layout_.band(ReportBandKind::Summary);
        if (summary && document_.summaryVisible) {
            const double height = bandHeight(*summary, nullptr);
            if (y_ + height > bottomLimit_ + 1e-6 && y_ > bodyTop_ + 1e-6)
                newPage();
            if (summary->atBottom)
                y_ = std::max(y_, bottomLimit_ - height);
            place(*summary, y_, nullptr);
            y_ += height;
        }
        finishPage();
        resolveVariables();
        return std::move(output_);
    }

private:
    void newPage()
    {
        if (!output_.pages.isEmpty())
            finishPage();
        output_.pages.append(LaidOutPage{});
        output_.pages.last().copy = copy_;
        y_ = layout_.marginTop;
        const bool first = output_.pages.size() == 1;
        for (ReportBandKind kind : {ReportBandKind::Title, ReportBandKind::PageHeader}) {
            const ReportBand* band = layout_.band(kind);
            if (!band || (!first && !band->everyPage))
                continue;
            const double height = bandHeight(*band, nullptr);
            place(*band, y_, nullptr);
            y_ += height;
        }
        bodyTop_ = y_;
    }

    void finishPage()
    {
        if (const ReportBand* footer = layout_.band(ReportBandKind::PageFooter))
            place(*footer, layout_.pageSize.height() - layout_.marginBottom - footerHeight_, nullptr);
    }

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

    // The height the item needs in mm when it stretches.
    double stretchedHeight(const ReportItem& item, const Resolved& r)
    {
        const QFontMetricsF& metrics = fonts_.metrics(item.fontFamily, item.fontSize, r.bold, item.italic);
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, r.rect.width() * mm, 1e7),
                                                   int(item.alignment) | Qt::TextWordWrap, r.text);
        return std::max(r.rect.height(), bounds.height() / mm);
    }

    double bandHeight(const ReportBand& band, const BoundLine* line)
    {
        double height = band.height;
        for (const ReportItem& item : band.items) {
            const bool moved = !item.name.isEmpty()
                               && (stateOf(&document_.components, item.name)
                                   || (line && stateOf(&line->components, item.name)));
            if (!item.stretch && !moved)
                continue;
            const Resolved r = resolve(item, line);
            if (!r.visible)
                continue;
            const double itemHeight = item.stretch && isText(item) ? stretchedHeight(item, r) : r.rect.height();
            height = std::max(height, r.rect.top() + itemHeight);
        }
        return height;
    }

    void place(const ReportBand& band, double top, const BoundLine* line)
    {
        LaidOutPage& page = output_.pages.last();
        for (const ReportItem& item : band.items) {
            Resolved r = resolve(item, line);
            if (!r.visible)
                continue;
            DrawOperation op;
            op.name = item.name;
            const double x = layout_.marginLeft + r.rect.left();
            const double y = top + r.rect.top();
            double height = r.rect.height();
            switch (item.kind) {
            case ReportItemKind::Line: {
                op.kind = DrawOperation::Kind::Line;
                op.penWidth = item.lineWidth * mm;
                op.rect = QRectF(x * mm, y * mm, r.rect.width() * mm, r.rect.height() * mm);
                break;
            }
            case ReportItemKind::Rect:
                op.kind = DrawOperation::Kind::Rect;
                op.penWidth = item.lineWidth * mm;
                op.rect = QRectF(x * mm, y * mm, r.rect.width() * mm, r.rect.height() * mm);
                break;
            case ReportItemKind::Image: {
                op.kind = DrawOperation::Kind::Image;
                op.image = image(item.source);
                if (op.image.isNull())
                    continue;
                op.rect = QRectF(x * mm, y * mm, r.rect.width() * mm, r.rect.height() * mm);
                break;
            }
            case ReportItemKind::RichText:
                op.kind = DrawOperation::Kind::RichText;
                op.text = r.text;
                op.font = fonts_.font(item.fontFamily, item.fontSize, r.bold, item.italic);
                op.rect = QRectF(x * mm, y * mm, r.rect.width() * mm, r.rect.height() * mm);
                break;
            case ReportItemKind::Variable:
                op.variable = item.variable;
                if (item.variable == ReportVariable::Date)
                    r.text = formatDate(printDate_);
                [[fallthrough]];
            case ReportItemKind::Label:
            case ReportItemKind::Memo:
            case ReportItemKind::Field: {
                if (r.text.isEmpty() && !op.variable)
                    continue;
                op.kind = DrawOperation::Kind::Text;
                op.text = r.text;
                op.font = fonts_.font(item.fontFamily, item.fontSize, r.bold, item.italic);
                op.flags = int(item.alignment) | Qt::TextDontClip;
                double width = r.rect.width();
                if (r.autoSize)
                    width = fonts_.metrics(item.fontFamily, item.fontSize, r.bold, item.italic).horizontalAdvance(r.text) / mm
                            + 0.5;
                if (item.stretch) {
                    op.flags |= Qt::TextWordWrap;
                    height = stretchedHeight(item, r);
                }
                op.rect = QRectF(x * mm, y * mm, width * mm, height * mm);
                break;
            }
            }
            page.operations.append(std::move(op));
        }
    }

    QImage image(const QString& source)
    {
        auto found = images_.constFind(source);
        if (found == images_.constEnd())
            found = images_.insert(source, QImage(layout_.folder + QLatin1Char('/') + source));
        return *found;
    }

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

    const ReportTemplate& layout_;
    const BoundDocument& document_;
    QString title_;
    QDate printDate_;
    int copy_;
    LaidOutDocument output_;
    Fonts fonts_;
    QHash<QString, QImage> images_;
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

QFont referenceFont(const QString& family, double pointSize, bool bold, bool italic)
{
    QFont font(family.isEmpty() ? QString::fromLatin1(documentFontFamily) : family);
    font.setPixelSize(std::max(1, qRound(pointSize * referenceDpi / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: the text read back from a PDF, copied or searched, is the
    // text printed ("fl", not one glyph).
    font.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferAntialias | QFont::PreferNoShaping));
    return font;
}

void placeItemNumberColumn(BoundDocument& document, const ReportTemplate& layout, bool hideItemNumbers)
{
    const ReportItem* number = layout.item(QStringLiteral("ppDBText3"));
    const ReportItem* name = layout.item(QStringLiteral("ppDBText4"));
    const ReportItem* numberHeading = layout.item(QStringLiteral("ppLabel20"));
    const ReportItem* nameHeading = layout.item(QStringLiteral("ppLabel21"));
    if (!number || !name || !numberHeading || !nameHeading)
        return;
    document.components[QStringLiteral("ppLabel20")].visible = !hideItemNumbers;
    if (!hideItemNumbers)
        return;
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
    return Layouter(layout, document, title, printDate, copy).run();
}

LaidOutDocument layoutCopies(const ReportTemplate& layout, const BoundDocument& document, int copies,
                             const QDate& printDate)
{
    LaidOutDocument result;
    result.pageSize = layout.pageSize;
    result.landscape = layout.landscape;
    for (int copy = 1; copy <= std::max(1, copies); ++copy) {
        const QString title = copyTitle(document.title, copy, document.titleHasCopyMark);
        result.pages.append(layoutDocument(layout, document, title, printDate, copy).pages);
    }
    return result;
}

void paintPage(QPainter& painter, const LaidOutPage& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const DrawOperation& op : page.operations) {
        switch (op.kind) {
        case DrawOperation::Kind::Text:
            painter.setFont(op.font);
            painter.setPen(Qt::black);
            painter.drawText(op.rect, op.flags, op.text);
            break;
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
    painter.scale(device.logicalDpiX() / referenceDpi, device.logicalDpiY() / referenceDpi);
    paintPage(painter, page);
    painter.restore();
}

QStringList pageTexts(const LaidOutPage& page)
{
    QList<const DrawOperation*> texts;
    for (const DrawOperation& op : page.operations) {
        if (op.kind == DrawOperation::Kind::Text)
            texts.append(&op);
    }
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
