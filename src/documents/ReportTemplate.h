#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <Qt>

#include <memory>

namespace vardolin {

class LanguageTexts;

// A document layout: our own XML format, read with QXmlStreamReader.
//
//   <vardolin-report version="1">
//     <page size="A4" orientation="portrait" left="15" top="12" right="12" bottom="12"/>
//     <font family="DejaVu Sans" size="9"/>
//     <band type="pageheader" height="95">
//       <label name="ppLabel5" x="110" y="0" w="88" h="8" size="14" bold="1">ORDRE</label>
//       <memo name="ppMemo1" x="0" y="12" w="90" h="20" stretch="1"/>
//       <field name="ppDBText4" field="vnavn" x="24" y="0" w="63" h="4.5"/>
//       <line name="ppLine4" x="110" y="5" w="88" h="0" width="0.3"/>
//       <rect x="0" y="0" w="198" h="30"/>
//       <image x="150" y="0" w="40" h="15" src="logo.png"/>
//       <variable kind="page|pages|pageofpages|date" x=".." y=".." w=".." h=".."/>
//       <richtext x=".." y=".." w=".." h="..">&lt;b&gt;html&lt;/b&gt;</richtext>
//     </band>
//   </vardolin-report>
//
// Positions and sizes are millimetres; an item's position is relative to its
// band's top and the page's left margin. Bands: "title" (first page only,
// unless every-page="1"), "pageheader" (every page, unless every-page="0"),
// "detail" (once per line), "summary" (once after the last line; at-bottom="1"
// puts it at the foot of the last page) and "pagefooter" (foot of every page).

enum class ReportItemKind { Label, Memo, Field, Line, Rect, Image, Variable, RichText };
enum class ReportVariable { Page, Pages, PageOfPages, Date };
enum class ReportBandKind { Title, PageHeader, Detail, Summary, PageFooter };

struct ReportItem {
    ReportItemKind kind = ReportItemKind::Label;
    QString name;
    QRectF rect; // mm, relative to the band
    QString text; // label and memo text, rich text's HTML
    QString field; // data field of a field item
    QString source; // image file, relative to the template's folder
    QImage picture; // the image file decoded, as large as its box needs at 300 dpi
    ReportVariable variable = ReportVariable::Page;
    QString fontFamily;
    double fontSize = 9;
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool visible = true;
    // Text items: wrap and grow downwards, moving what stands below them and
    // their band's foot. Without it a text wraps inside its box as far as the
    // box is high and is cut with "…" where it would run out of it.
    bool stretch = false;
    bool autoSize = false; // label: as wide as its text
    double lineWidth = 0.25; // mm, lines and rectangles
};

struct ReportBand {
    ReportBandKind kind = ReportBandKind::Detail;
    double height = 0; // mm
    bool everyPage = true;
    bool atBottom = false;
    QList<ReportItem> items;
};

struct ReportTemplate {
    QString path;
    QString folder; // for images
    QSizeF pageSize{210, 297}; // mm, as oriented
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;
    QList<ReportBand> bands;

    const ReportBand* band(ReportBandKind kind) const;
    // The item of that name, in whichever band; nullptr when there is none.
    const ReportItem* item(const QString& name) const;
    // The names of every named item of the band kind.
    QStringList names(ReportBandKind kind) const;
    double contentWidth() const { return pageSize.width() - marginLeft - marginRight; }
};

// Reads a layout. On failure gives nothing and *errorText says why (in
// Danish): not a layout of ours, bad XML, a band or item it cannot read.
std::shared_ptr<ReportTemplate> parseReportTemplate(const QByteArray& content, const QString& path,
                                                    QString* errorText = nullptr);

// The components every order document's layout must carry, by name, and
// whether they must sit in the detail band.
QStringList documentComponentNames();
QStringList documentDetailComponentNames();
// The contract's names the layout lacks (a per-line component outside the
// detail band counts as missing), in contract order.
QStringList missingDocumentComponents(const ReportTemplate& layout);
// "Skabelonen <path> mangler disse felter: ppLabel5, ppMemo1"
QString missingComponentsMessage(const QString& path, const QStringList& missing);

// The placeholders ("[Firmanavn]", "[CVR-nr.]" and the others) still standing
// in the layout's seller block, the memo "SellerBlock", in the order they
// stand; empty when the business has filled it in or the layout has none.
QStringList sellerPlaceholders(const ReportTemplate& layout);

// Parsed layouts by path; a file changed on disk (time or size) is read anew.
// Thread-safe.
class ReportTemplateCache {
public:
    struct Result {
        std::shared_ptr<const ReportTemplate> layout;
        QString errorText; // Danish, for the user; empty when layout is set
    };

    // Loads an order document's layout: a file that cannot be read or is in
    // another format gives numbered text 786 + " " + path; one that lacks a
    // component of the contract the list of what it lacks.
    Result loadDocument(const QString& path, const LanguageTexts& texts);
    // Any layout, without the contract check.
    Result load(const QString& path, const LanguageTexts& texts);
    void clear();

private:
    struct Entry {
        QDateTime modified;
        qint64 size = 0;
        std::shared_ptr<const ReportTemplate> layout;
    };
    QMutex mutex_;
    QHash<QString, Entry> entries_;
};

} // namespace vardolin
