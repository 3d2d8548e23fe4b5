/*
 * Shows a laid-out document as pages in a modal dialog and prints it on request. PageView sizes
 * itself from the page size times a pixels-per-millimetre scale, and paints only the pages that
 * overlap the exposed rectangle. PagePreview holds the document, a zoom combo box and a scroll
 * area around the view. Changing the zoom, or resizing the viewport while a fitted zoom is chosen,
 * calls applyZoom, which computes the scale and passes it to setScale. Printing asks the print
 * system for its printers, lets the user pick one, and reports any failure through the prompter.
 */
#include "documents/PagePreview.h"

#include "documents/ReportOutput.h"
#include "shell/Prompter.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vardolin {

namespace {

const QString printCaption = QStringLiteral("Udskriv");

struct ZoomChoice {
    PreviewZoom zoom;
    const char* text;
    int percent; // 0: fitted to the window
};

constexpr ZoomChoice zoomChoices[] = {
    {PreviewZoom::PageWidth, "Sidebredde", 0}, {PreviewZoom::WholePage, "Hel side", 0},
    {PreviewZoom::Percent50, "50 %", 50},      {PreviewZoom::Percent75, "75 %", 75},
    {PreviewZoom::Percent100, "100 %", 100},   {PreviewZoom::Percent150, "150 %", 150},
    {PreviewZoom::Percent200, "200 %", 200},
};

const ZoomChoice& choiceOf(PreviewZoom zoom)
{
    // There is no end check: each of the seven PreviewZoom values has an entry in zoomChoices.
    return *std::find_if(std::begin(zoomChoices), std::end(zoomChoices),
                         [zoom](const ZoomChoice& choice) { return choice.zoom == zoom; });
}

QString pageCountText(qsizetype pages)
{
    return pages == 1 ? QStringLiteral("1 side") : QStringLiteral("%1 sider").arg(pages);
}

} // namespace

PageView::PageView(const LaidOutDocument& document, QWidget* parent) : QWidget(parent), document_(document)
{
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

QSizeF PageView::pageSize() const
{
    QSizeF size = document_.pageSize;
    // The size is transposed only when the stored size is portrait, so a size already given as
    // landscape is not turned a second time.
    if (document_.landscape && size.width() < size.height())
        size.transpose();
    return size;
}

void PageView::setScale(double pixelsPerMillimetre)
{
    scale_ = pixelsPerMillimetre;
    const QRect first = pageRect(0);
    const auto pages = int(document_.pages.size());
    // The width is one page plus a gap on each side; the height stacks every page with a gap after
    // each, plus one gap on top. For example, 3 pages of 500 px give 3*(500+16)+16 = 1564.
    resize(first.width() + 2 * gap, pages * (first.height() + gap) + gap);
    update();
}

QRect PageView::pageRect(int index) const
{
    const QSizeF size = pageSize();
    // Each side is at least 1 pixel, so a tiny scale never yields an empty page rectangle.
    const int width = std::max(1, int(std::lround(size.width() * scale_)));
    const int height = std::max(1, int(std::lround(size.height() * scale_)));
    return {gap, gap + index * (height + gap), width, height};
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRect first = pageRect(0);
    const int step = first.height() + gap;
    // Only the pages in sight are drawn.
    const int from = std::max(0, (event->rect().top() - gap) / step);
    const int to = std::min(int(document_.pages.size()) - 1, event->rect().bottom() / step);
    // scale_ is in pixels per mm and 25.4 mm make an inch, so this gives pixels per 1/referenceDpi
    // inch, the unit the page is painted in.
    const double units = scale_ * 25.4 / referenceDpi;
    for (int i = from; i <= to; ++i) {
        const QRect page = pageRect(i);
        // The shadow is offset 2 px down and to the right; the white page painted next covers all
        // of it except that edge.
        painter.fillRect(page.translated(2, 2), palette().shadow());
        painter.fillRect(page, Qt::white);
        // save and restore stop one page's clip and transform from reaching the next page.
        painter.save();
        painter.setClipRect(page);
        painter.translate(page.topLeft());
        painter.scale(units, units);
        paintPage(painter, document_.pages[i]);
        painter.restore();
    }
}

PagePreview::PagePreview(LaidOutDocument document, const QString& title, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , document_(std::move(document))
    , title_(title)
    , prompter_(prompter)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    auto* zoomLabel = new QLabel(QStringLiteral("Visning"), this);
    bar->addWidget(zoomLabel);
    zoomBox_ = new QComboBox(this);
    for (const ZoomChoice& choice : zoomChoices)
        zoomBox_->addItem(QString::fromUtf8(choice.text), int(choice.zoom));
    zoomLabel->setBuddy(zoomBox_);
    bar->addWidget(zoomBox_);
    pageCount_ = new QLabel(pageCountText(document_.pages.size()), this);
    bar->addSpacing(12);
    bar->addWidget(pageCount_);
    bar->addStretch();
    printButton_ = new QPushButton(QStringLiteral("Udskriv…"), this);
    bar->addWidget(printButton_);
    auto* close = new QPushButton(QStringLiteral("Luk"), this);
    bar->addWidget(close);
    close->setDefault(true);

    area_ = new QScrollArea(this);
    area_->setBackgroundRole(QPalette::Dark);
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A bar that is always there keeps the room for the pages' width the
    // same whichever scale is chosen.
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_ = new PageView(document_, area_);
    area_->setWidget(view_);
    // The viewport, not the dialog, is watched, because its size is the room a fitted zoom has to
    // fill.
    area_->viewport()->installEventFilter(this);
    layout->addWidget(area_, 1);

    connect(zoomBox_, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });
    connect(printButton_, &QPushButton::clicked, this, [this] { print(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // As large as the screen gives room for, the width of a page and a bit.
    const QRect room = (parent ? parent->screen() : screen())->availableGeometry();
    // The window is at most 920 px wide and at least 400 px high, leaving a margin inside the
    // available screen.
    resize(std::min(920, room.width() - 40), std::max(400, room.height() - 60));
    // The items were added before the connect, so their index change never reached applyZoom; the
    // first scale is applied here.
    applyZoom();
}

PagePreview::~PagePreview() = default;

void PagePreview::setZoom(PreviewZoom zoom)
{
    zoomBox_->setCurrentIndex(zoomBox_->findData(int(zoom)));
}

PreviewZoom PagePreview::zoom() const
{
    return PreviewZoom(zoomBox_->currentData().toInt());
}

bool PagePreview::eventFilter(QObject* watched, QEvent* event)
{
    // Only the fitted choices (percent 0) follow viewport resizes; fixed percentages keep their
    // scale.
    if (watched == area_->viewport() && event->type() == QEvent::Resize && choiceOf(zoom()).percent == 0)
        applyZoom();
    return QDialog::eventFilter(watched, event);
}

void PagePreview::applyZoom()
{
    const ZoomChoice& choice = choiceOf(zoom());
    const QSizeF page = view_->pageSize();
    // A fixed zoom is screen pixels per mm times the percentage; for example, 96 dpi at 100 %
    // gives 96/25.4 ≈ 3.78 px per mm.
    double scale = logicalDpiX() / 25.4 * choice.percent / 100.0;
    if (choice.percent == 0) {
        const QSize room = area_->viewport()->size();
        // A fitted zoom is the viewport width minus both side gaps, divided by the page width in
        // mm; WholePage also limits it by height so that one page fits entirely.
        scale = (room.width() - 2 * PageView::gap) / page.width();
        if (choice.zoom == PreviewZoom::WholePage)
            scale = std::min(scale, (room.height() - 2 * PageView::gap) / page.height());
    }
    // A floor of 0.2 px per mm keeps a very small viewport from producing a zero or negative
    // scale.
    view_->setScale(std::max(scale, 0.2));
}

std::optional<QString> PagePreview::askForPrinter(const QStringList& names, const QString& preselected)
{
    QDialog dialog(this);
    dialog.setWindowTitle(printCaption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    auto* label = new QLabel(QStringLiteral("Printer"), &dialog);
    row->addWidget(label);
    auto* printers = new QComboBox(&dialog);
    printers->addItems(names);
    // indexOf gives -1 when the preselected name is missing, and max turns that into the first
    // printer.
    printers->setCurrentIndex(std::max<qsizetype>(0, names.indexOf(preselected)));
    printers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(printers);
    row->addWidget(printers, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    auto* ok = new QPushButton(printCaption, &dialog);
    auto* cancel = new QPushButton(QStringLiteral("Afbryd"), &dialog);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return printers->currentText();
}

void PagePreview::print()
{
    printButton_->setEnabled(false);
    // The button stays disabled for the whole call and the guard re-enables it on every return
    // path, so a second click cannot start another print while this one is running.
    const auto enable = qScopeGuard([this] { printButton_->setEnabled(true); });
    // The list is asked as the print dialog asks it; a job is given the
    // time a printer needs to take it.
    const PrinterList printers = askPrinters(PrintSystemWait{5000, 700, this});
    if (printers.names.isEmpty()) {
        prompter_.warning(printCaption, printers.problem);
        return;
    }
    // Without a default printer, the first listed name is preselected; the list is known to be
    // non-empty here.
    const QString preselected = printers.defaultName.isEmpty() ? printers.names.first() : printers.defaultName;
    const std::optional<QString> printer =
        choosePrinter_ ? choosePrinter_(printers.names, preselected) : askForPrinter(printers.names, preselected);
    if (!printer)
        return;
    QString errorText;
    // A failed print is reported as an error, whereas an empty printer list above is only a
    // warning.
    if (!printDocument(document_, *printer, title_, &errorText, PrintSystemWait{30000, 700, this}))
        prompter_.error(printCaption, errorText);
}

void previewDocument(const LaidOutDocument& document, const QString& title, Prompter& prompter, QWidget* parent)
{
    PagePreview preview(document, title, prompter, parent);
    // exec blocks until the dialog closes, and the preview is destroyed when the function returns.
    preview.exec();
}

} // namespace vardolin
