/*
 * Reads a report template from XML into a ReportTemplate of page settings, a default font, and
 * bands holding items, and caches parsed templates by path. Parser reads the root element's
 * children in order (page, font, band) and stops at the first unknown element or bad value,
 * keeping only that first error together with the XML line it was on. Items take the default font
 * from a font element read before them, and pictures are decoded while parsing, from paths
 * relative to the template's folder. ReportTemplateCache::load reuses a parse while the file's
 * modification time and size are unchanged and parses again otherwise. loadDocument also requires
 * a fixed set of named items to be present.
 */
#include "documents/ReportTemplate.h"

#include "platform/PictureFile.h"
#include "shell/Texts.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace vardolin {

namespace {

// The template's first element must have this name, or parsing fails with the not-a-template
// message.
const QString rootName = QStringLiteral("vardolin-report");

// An absent attribute succeeds and leaves *value as it was, so the caller's default stands. A
// present one must parse as a whole number after trimming: " 12.5 " gives 12.5, while "12mm"
// fails.
bool readNumber(const QXmlStreamAttributes& attributes, const QString& name, double* value)
{
    if (!attributes.hasAttribute(name))
        return true;
    bool ok = false;
    const double parsed = attributes.value(name).toString().trimmed().toDouble(&ok);
    if (!ok)
        return false;
    *value = parsed;
    return true;
}

// An attribute that is present but not 1, true or yes (in any case) reads as false: "no", "on" and
// "" all give false.
bool readFlag(const QXmlStreamAttributes& attributes, const QString& name, bool fallback)
{
    if (!attributes.hasAttribute(name))
        return fallback;
    const QString value = attributes.value(name).toString().trimmed().toLower();
    return value == QLatin1String("1") || value == QLatin1String("true") || value == QLatin1String("yes");
}

// Absent or unknown values give top-left. For example, align="center" valign="bottom" gives
// AlignHCenter | AlignBottom.
Qt::Alignment readAlignment(const QXmlStreamAttributes& attributes)
{
    Qt::Alignment alignment = Qt::AlignTop;
    const QString horizontal = attributes.value(QStringLiteral("align")).toString().trimmed().toLower();
    if (horizontal == QLatin1String("right"))
        alignment |= Qt::AlignRight;
    else if (horizontal == QLatin1String("center"))
        alignment |= Qt::AlignHCenter;
    else
        alignment |= Qt::AlignLeft;
    const QString vertical = attributes.value(QStringLiteral("valign")).toString().trimmed().toLower();
    if (vertical == QLatin1String("center")) {
        // Top is cleared first, so the result holds only one vertical flag.
        alignment &= ~Qt::AlignTop;
        alignment |= Qt::AlignVCenter;
    } else if (vertical == QLatin1String("bottom")) {
        alignment &= ~Qt::AlignTop;
        alignment |= Qt::AlignBottom;
    }
    return alignment;
}

// Element names are matched exactly as written, without trimming or lowering, unlike band types.
bool itemKind(QStringView element, ReportItemKind* kind)
{
    static const QHash<QString, ReportItemKind> kinds{
        {QStringLiteral("label"), ReportItemKind::Label},     {QStringLiteral("memo"), ReportItemKind::Memo},
        {QStringLiteral("field"), ReportItemKind::Field},     {QStringLiteral("line"), ReportItemKind::Line},
        {QStringLiteral("rect"), ReportItemKind::Rect},       {QStringLiteral("image"), ReportItemKind::Image},
        {QStringLiteral("variable"), ReportItemKind::Variable}, {QStringLiteral("richtext"), ReportItemKind::RichText},
    };
    const auto found = kinds.constFind(element.toString());
    if (found == kinds.constEnd())
        return false;
    *kind = *found;
    return true;
}

// The type is trimmed and lowered, so " Detail " finds ReportBandKind::Detail.
bool bandKind(const QString& type, ReportBandKind* kind)
{
    static const QHash<QString, ReportBandKind> kinds{
        {QStringLiteral("title"), ReportBandKind::Title},
        {QStringLiteral("pageheader"), ReportBandKind::PageHeader},
        {QStringLiteral("detail"), ReportBandKind::Detail},
        {QStringLiteral("summary"), ReportBandKind::Summary},
        {QStringLiteral("pagefooter"), ReportBandKind::PageFooter},
    };
    const auto found = kinds.constFind(type.trimmed().toLower());
    if (found == kinds.constEnd())
        return false;
    *kind = *found;
    return true;
}

class Parser {
public:
    // path is used only in error messages, as the template's path and folder, and to find
    // pictures.
    Parser(const QByteArray& content, const QString& path) : xml_(content), path_(path) {}

    // Returns null and sets *errorText (when given) on any failure; otherwise the template with
    // every band read.
    std::shared_ptr<ReportTemplate> parse(QString* errorText)
    {
        auto layout = std::make_shared<ReportTemplate>();
        layout->path = path_;
        layout->folder = QFileInfo(path_).absolutePath();
        // readNextStartElement skips the prolog and comments, so the first real element must be
        // the root.
        if (!xml_.readNextStartElement() || xml_.name() != rootName) {
            fail(QStringLiteral("filen er ikke en skabelon"));
        } else {
            while (!failed_ && xml_.readNextStartElement()) {
                const auto name = xml_.name();
                if (name == QLatin1String("page"))
                    readPage(*layout);
                else if (name == QLatin1String("font"))
                    readDefaultFont(*layout);
                else if (name == QLatin1String("band"))
                    readBand(*layout);
                else
                    fail(QStringLiteral("ukendt element <%1>").arg(name.toString()));
            }
        }
        // Malformed XML also ends the loop through readNextStartElement returning false, so the
        // reader's error is checked once the loop is done.
        if (!failed_ && xml_.hasError())
            fail(xml_.errorString());
        if (failed_) {
            if (errorText)
                *errorText = error_;
            return nullptr;
        }
        return layout;
    }

private:
    // Only the first failure is kept; the line is the reader's line when the failure was found.
    void fail(const QString& why)
    {
        if (failed_)
            return;
        failed_ = true;
        error_ = QStringLiteral("Skabelonen %1 kan ikke læses (linje %2): %3")
                     .arg(path_)
                     .arg(xml_.lineNumber())
                     .arg(why);
    }

    // Only A4 (or no size) is allowed. Any orientation other than "landscape" gives portrait, and
    // the page size is set in millimetres: 297 by 210 for landscape.
    void readPage(ReportTemplate& layout)
    {
        const auto attributes = xml_.attributes();
        const QString size = attributes.value(QStringLiteral("size")).toString().trimmed().toUpper();
        if (!size.isEmpty() && size != QLatin1String("A4"))
            fail(QStringLiteral("papirformatet %1 kendes ikke").arg(size));
        layout.landscape = attributes.value(QStringLiteral("orientation")).toString().trimmed().toLower()
                           == QLatin1String("landscape");
        layout.pageSize = layout.landscape ? QSizeF(297, 210) : QSizeF(210, 297);
        // Missing margins keep their defaults; the first one that is not a number stops the others
        // from being read.
        if (!readNumber(attributes, QStringLiteral("left"), &layout.marginLeft)
            || !readNumber(attributes, QStringLiteral("top"), &layout.marginTop)
            || !readNumber(attributes, QStringLiteral("right"), &layout.marginRight)
            || !readNumber(attributes, QStringLiteral("bottom"), &layout.marginBottom))
            fail(QStringLiteral("margen er ikke et tal"));
        // Leaves the reader after this element's end tag, so anything inside it is ignored and the
        // next sibling is read.
        xml_.skipCurrentElement();
    }

    void readDefaultFont(ReportTemplate& layout)
    {
        const auto attributes = xml_.attributes();
        if (attributes.hasAttribute(QStringLiteral("family")))
            layout.fontFamily = attributes.value(QStringLiteral("family")).toString();
        // A size of zero or less fails just as one that is not a number does.
        if (!readNumber(attributes, QStringLiteral("size"), &layout.fontSize) || layout.fontSize <= 0)
            fail(QStringLiteral("skriftstørrelsen er ikke et tal"));
        xml_.skipCurrentElement();
    }

    void readBand(ReportTemplate& layout)
    {
        ReportBand band;
        const auto attributes = xml_.attributes();
        if (!bandKind(attributes.value(QStringLiteral("type")).toString(), &band.kind)) {
            fail(QStringLiteral("ukendt sektion \"%1\"").arg(attributes.value(QStringLiteral("type"))));
            return;
        }
        // band returns the first band of a kind, so a second band of the same kind would never be
        // found; it is refused.
        if (layout.band(band.kind)) {
            fail(QStringLiteral("sektionen \"%1\" findes to gange").arg(attributes.value(QStringLiteral("type"))));
            return;
        }
        // A negative height fails; reading continues to the end of this function, but the item
        // loop below then stops at once.
        if (!readNumber(attributes, QStringLiteral("height"), &band.height) || band.height < 0)
            fail(QStringLiteral("sektionens højde er ikke et tal"));
        // Title bands default to once only; every other kind defaults to every page.
        band.everyPage = readFlag(attributes, QStringLiteral("every-page"), band.kind != ReportBandKind::Title);
        band.atBottom = readFlag(attributes, QStringLiteral("at-bottom"), false);
        // readNextStartElement returns false at the band's end tag, which ends the loop.
        while (!failed_ && xml_.readNextStartElement())
            readItem(layout, band);
        // Appended even after a failure; parse then throws the whole template away.
        layout.bands.append(band);
    }

    void readItem(const ReportTemplate& layout, ReportBand& band)
    {
        ReportItem item;
        if (!itemKind(xml_.name(), &item.kind)) {
            fail(QStringLiteral("ukendt element <%1>").arg(xml_.name().toString()));
            return;
        }
        const auto attributes = xml_.attributes();
        item.name = attributes.value(QStringLiteral("name")).toString().trimmed();
        // Missing coordinates count as 0, so an item without x, y, w and h is an empty box at the
        // band's origin.
        double x = 0, y = 0, w = 0, h = 0;
        if (!readNumber(attributes, QStringLiteral("x"), &x) || !readNumber(attributes, QStringLiteral("y"), &y)
            || !readNumber(attributes, QStringLiteral("w"), &w) || !readNumber(attributes, QStringLiteral("h"), &h)) {
            fail(QStringLiteral("placeringen af %1 er ikke et tal").arg(item.name));
            return;
        }
        item.rect = QRectF(x, y, w, h);
        // Items read before any font element get the template's initial font, not one set later in
        // the file.
        item.fontFamily = attributes.hasAttribute(QStringLiteral("font"))
                              ? attributes.value(QStringLiteral("font")).toString()
                              : layout.fontFamily;
        item.fontSize = layout.fontSize;
        // The template's size is the default; an item's own size attribute overrides it.
        if (!readNumber(attributes, QStringLiteral("size"), &item.fontSize) || item.fontSize <= 0)
            fail(QStringLiteral("skriftstørrelsen af %1 er ikke et tal").arg(item.name));
        if (!readNumber(attributes, QStringLiteral("width"), &item.lineWidth))
            fail(QStringLiteral("stregbredden af %1 er ikke et tal").arg(item.name));
        item.bold = readFlag(attributes, QStringLiteral("bold"), false);
        item.italic = readFlag(attributes, QStringLiteral("italic"), false);
        item.visible = readFlag(attributes, QStringLiteral("visible"), true);
        item.stretch = readFlag(attributes, QStringLiteral("stretch"), false);
        item.autoSize = readFlag(attributes, QStringLiteral("autosize"), false);
        item.alignment = readAlignment(attributes);
        // Lowered, so field names match without regard to case.
        item.field = attributes.value(QStringLiteral("field")).toString().trimmed().toLower();
        item.source = attributes.value(QStringLiteral("src")).toString();
        // Decoded now, so a picture too large to read rejects the whole template at load time.
        if (item.kind == ReportItemKind::Image && !item.source.isEmpty())
            readPicture(item);
        // A missing kind reads as the empty string and fails as an unknown variable.
        if (item.kind == ReportItemKind::Variable) {
            const QString kind = attributes.value(QStringLiteral("kind")).toString().trimmed().toLower();
            if (kind == QLatin1String("page"))
                item.variable = ReportVariable::Page;
            else if (kind == QLatin1String("pages"))
                item.variable = ReportVariable::Pages;
            else if (kind == QLatin1String("pageofpages"))
                item.variable = ReportVariable::PageOfPages;
            else if (kind == QLatin1String("date"))
                item.variable = ReportVariable::Date;
            else
                fail(QStringLiteral("ukendt variabel \"%1\"").arg(kind));
        }
        if (item.kind == ReportItemKind::Field && item.field.isEmpty())
            fail(QStringLiteral("datafeltet %1 har intet felt").arg(item.name));
        // On failure the reader is left inside the item; parse stops at the next check of failed_,
        // so it does not matter.
        if (failed_)
            return;
        // Reads up to the item's end tag, keeping the text of nested elements without their tags,
        // so the band's loop continues at the next item.
        item.text = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
        band.items.append(item);
    }

    // The picture decoded once, as large as its box on paper needs at
    // 300 dpi. One whose decoding would take more memory than a picture may
    // refuses the layout; a missing file draws nothing.
    void readPicture(ReportItem& item)
    {
        // About 11.81 dots per millimetre. A box 50 mm wide needs ceil(590.55) = 591 dots, and a
        // zero-width box still asks for 1.
        constexpr double dotsPerMillimetre = 300 / 25.4;
        const QSize box(std::max(1, int(std::ceil(item.rect.width() * dotsPerMillimetre))),
                        std::max(1, int(std::ceil(item.rect.height() * dotsPerMillimetre))));
        // src is joined to the template's folder with a slash.
        const DecodedJpeg decoded = decodePictureFile(QFileInfo(path_).absolutePath() + QLatin1Char('/') + item.source, box);
        if (decoded.tooLarge) {
            // The budget is shown in whole megabytes, by integer division of pictureMemoryBudget.
            fail(QStringLiteral("billedet %1 er for stort (%2 × %3 punkter) til at blive læst med højst %4 MB hukommelse")
                     .arg(item.source)
                     .arg(decoded.originalSize.width())
                     .arg(decoded.originalSize.height())
                     .arg(pictureMemoryBudget / (1024 * 1024)));
            return;
        }
        item.picture = decoded.image;
    }

    QXmlStreamReader xml_;
    QString path_;
    bool failed_ = false;
    QString error_;
};

} // namespace

// The pointer points into bands and stays valid only while bands is not changed.
const ReportBand* ReportTemplate::band(ReportBandKind kind) const
{
    for (const ReportBand& candidate : bands) {
        if (candidate.kind == kind)
            return &candidate;
    }
    return nullptr;
}

// Searches the bands in file order and returns the first item with that name.
const ReportItem* ReportTemplate::item(const QString& name) const
{
    for (const ReportBand& candidate : bands) {
        for (const ReportItem& item : candidate.items) {
            if (item.name == name)
                return &item;
        }
    }
    return nullptr;
}

// Items without a name are left out; a missing band gives an empty list.
QStringList ReportTemplate::names(ReportBandKind kind) const
{
    QStringList result;
    if (const ReportBand* found = band(kind)) {
        for (const ReportItem& item : found->items) {
            if (!item.name.isEmpty())
                result.append(item.name);
        }
    }
    return result;
}

std::shared_ptr<ReportTemplate> parseReportTemplate(const QByteArray& content, const QString& path,
                                                    QString* errorText)
{
    return Parser(content, path).parse(errorText);
}

QStringList documentComponentNames()
{
    // Built once; the static initialisation runs once even when threads race to it. ppMemo1
    // follows ppLabel5 and ppMemo2 follows ppLabel18, then come the detail names, more labels and
    // the two lines.
    static const QStringList names = [] {
        QStringList list;
        for (int n : {5, 18, 6, 12, 7, 13, 8, 14, 9, 15, 10, 16, 11, 40, 44, 45, 46, 47, 48, 57, 58, 19, 59, 60, 20,
                      21, 22, 23, 24, 25}) {
            list.append(QStringLiteral("ppLabel%1").arg(n));
            if (n == 5)
                list.append(QStringLiteral("ppMemo1"));
            if (n == 18)
                list.append(QStringLiteral("ppMemo2"));
        }
        list.append(documentDetailComponentNames());
        for (int n : {29, 38, 30, 31, 32, 33, 34, 35, 36, 37, 39})
            list.append(QStringLiteral("ppLabel%1").arg(n));
        list << QStringLiteral("ppLine4") << QStringLiteral("ppLine5");
        return list;
    }();
    return names;
}

QStringList documentDetailComponentNames()
{
    return {QStringLiteral("ppDBText3"), QStringLiteral("ppDBText4"), QStringLiteral("ppDBText5"),
            QStringLiteral("ppLabel26"), QStringLiteral("ppLabel27"), QStringLiteral("ppLabel28"),
            QStringLiteral("ppLabel43")};
}

// A detail name counts only when it is in the Detail band; any other name counts in any band. The
// missing names keep the order of documentComponentNames.
QStringList missingDocumentComponents(const ReportTemplate& layout)
{
    const QStringList detail = documentDetailComponentNames();
    const QStringList inDetail = layout.names(ReportBandKind::Detail);
    QStringList missing;
    for (const QString& name : documentComponentNames()) {
        const bool present = detail.contains(name) ? inDetail.contains(name) : layout.item(name) != nullptr;
        if (!present)
            missing.append(name);
    }
    return missing;
}

QString missingComponentsMessage(const QString& path, const QStringList& missing)
{
    return QStringLiteral("Skabelonen %1 mangler disse felter: %2").arg(path, missing.join(QStringLiteral(", ")));
}

// Each bracketed token in the SellerBlock item's text, brackets included and in order, with
// repeats kept. A token may not hold brackets or a line break: "[Name], [City]" gives "[Name]" and
// "[City]". The list is empty when there is no such item.
QStringList sellerPlaceholders(const ReportTemplate& layout)
{
    const ReportItem* seller = layout.item(QStringLiteral("SellerBlock"));
    if (!seller)
        return {};
    static const QRegularExpression placeholder(QStringLiteral("\\[[^\\[\\]\\n]+\\]"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(seller->text))
        found << match.captured();
    return found;
}

ReportTemplateCache::Result ReportTemplateCache::load(const QString& path, const LanguageTexts& texts)
{
    // Every failure message starts with this language text and the path.
    const QString cannotLoad = texts.textById(786) + QLatin1Char(' ') + path;
    const QFileInfo info(path);
    // A path that is not a regular file is never cached or parsed.
    if (!info.isFile())
        return {nullptr, cannotLoad};
    {
        QMutexLocker lock(&mutex_);
        const auto found = entries_.constFind(path);
        // A cached template is reused only while both the modification time and the size match
        // what was stored.
        if (found != entries_.constEnd() && found->modified == info.lastModified() && found->size == info.size())
            return {found->layout, {}};
    }
    // Read and parsed without the lock, so two threads may parse the same file at once; the later
    // insert replaces the earlier.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, cannotLoad};
    QString why;
    std::shared_ptr<const ReportTemplate> layout = parseReportTemplate(file.readAll(), path, &why);
    // Every parser message starts with "Skabelonen", and all of them are shown after the first
    // line except the not-a-template one. Failed parses are not cached, so the file is read again
    // on the next load.
    if (!layout)
        return {nullptr, why.startsWith(QLatin1String("Skabelonen")) && !why.contains(QLatin1String("ikke en skabelon"))
                             ? cannotLoad + QLatin1Char('\n') + why
                             : cannotLoad};
    QMutexLocker lock(&mutex_);
    entries_.insert(path, Entry{info.lastModified(), info.size(), layout});
    return {layout, {}};
}

ReportTemplateCache::Result ReportTemplateCache::loadDocument(const QString& path, const LanguageTexts& texts)
{
    Result result = load(path, texts);
    if (result.layout) {
        // Checked on every call, including cache hits, because the cache stores templates without
        // this check.
        const QStringList missing = missingDocumentComponents(*result.layout);
        if (!missing.isEmpty())
            return {nullptr, missingComponentsMessage(path, missing)};
    }
    return result;
}

void ReportTemplateCache::clear()
{
    // Every path is parsed again on its next load.
    QMutexLocker lock(&mutex_);
    entries_.clear();
}

} // namespace vardolin
