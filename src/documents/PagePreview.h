#pragma once

#include "documents/ReportLayout.h"

#include <QDialog>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace vardolin {

class Prompter;

// The pages one under the other on a grey ground, each drawn as it comes
// into sight, at a scale given in pixels per millimetre.
class PageView final : public QWidget {
public:
    explicit PageView(const LaidOutDocument& document, QWidget* parent = nullptr);

    void setScale(double pixelsPerMillimetre);
    double scale() const { return scale_; }
    // The page's size as it stands (a landscape page lies on its side).
    QSizeF pageSize() const;
    // Where page `index` stands in the view.
    QRect pageRect(int index) const;
    // The grey border around and between the pages, in pixels.
    static constexpr int gap = 16;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const LaidOutDocument& document_;
    double scale_ = 1.0;
};

// How large the pages show.
enum class PreviewZoom { PageWidth, WholePage, Percent50, Percent75, Percent100, Percent150, Percent200 };

// The pages of a document on the screen. The window draws them itself, so
// showing them asks the print system nothing; only "Udskriv…" does, through
// the calls that keep the window alive and give up within their limits.
class PagePreview final : public QDialog {
    Q_OBJECT

public:
    PagePreview(LaidOutDocument document, const QString& title, Prompter& prompter, QWidget* parent = nullptr);
    ~PagePreview() override;

    void setZoom(PreviewZoom zoom);
    PreviewZoom zoom() const;

    // "Udskriv…": asks the print system for its printers, lets the user
    // choose one and prints the pages on it. What keeps it from printing is
    // told through the prompter.
    void print();

    // Chooses the printer from the names, the preselected one first in
    // sight; nothing when the user cancels. The running program asks in a
    // small window; tests answer themselves.
    using PrinterChoice =
        std::function<std::optional<QString>(const QStringList& names, const QString& preselected)>;
    void setPrinterChoice(PrinterChoice choice) { choosePrinter_ = std::move(choice); }

    QComboBox* zoomBox() const { return zoomBox_; }
    QPushButton* printButton() const { return printButton_; }
    QScrollArea* pageArea() const { return area_; }
    PageView* pageView() const { return view_; }

protected:
    // Fitted scales follow the room the window gives the pages.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<QString> askForPrinter(const QStringList& names, const QString& preselected);
    void applyZoom();

    LaidOutDocument document_;
    QString title_;
    Prompter& prompter_;
    PrinterChoice choosePrinter_;
    QComboBox* zoomBox_ = nullptr;
    QLabel* pageCount_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QScrollArea* area_ = nullptr;
    PageView* view_ = nullptr;
};

// Shows the pages in a PagePreview (modal).
void previewDocument(const LaidOutDocument& document, const QString& title, Prompter& prompter, QWidget* parent);

} // namespace vardolin
