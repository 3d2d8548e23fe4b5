#include "shell/SplashWindow.h"

#include "platform/Version.h"
#include "shell/MainWindowFrame.h"
#include "shell/RibbonIcons.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QtMath>

namespace vardolin {

namespace {

// Where the version line and the bar stand, in the window's coordinates.
const QRectF versionArea(40, 249, 440, 18);
const QRectF barArea(40, 282, 440, 10);
// The line of what the start waits for, under the bar.
const QRectF waitingArea(40, 296, 440, 18);

} // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("splashWindow"));
    setWindowTitle(QStringLiteral("Vardolin"));
    setAccessibleName(QStringLiteral("Vardolin"));
    setAccessibleDescription(versionText());
    setFixedSize(520, 320);
}

QString SplashWindow::versionText() const
{
    return splashVersionText(fileVersionText());
}

void SplashWindow::showAndPaint()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    repaint();
    QCoreApplication::processEvents();
}

void SplashWindow::advance()
{
    if (progress_ < kProgressMaximum) {
        ++progress_;
        // Painted at once, as no event loop runs during the start; steps
        // that follow each other within a frame are painted together.
        if (isVisible() && (!lastPaint_.isValid() || lastPaint_.elapsed() >= 16)) {
            repaint(barArea.toAlignedRect());
            lastPaint_.start();
        }
    }
}

void SplashWindow::showWaiting(const QString& text)
{
    if (text == waiting_)
        return;
    waiting_ = text;
    setAccessibleDescription(text.isEmpty() ? versionText() : versionText() + QLatin1Char('\n') + text);
    // No event loop runs while the start waits: painted at once.
    if (isVisible())
        repaint(waitingArea.toAlignedRect());
}

void SplashWindow::paintEvent(QPaintEvent* event)
{
    // The picture is drawn once, with the bar empty and, below it, the bar's
    // strip full; a step of the bar copies its part of the full strip.
    const qreal ratio = devicePixelRatioF();
    const int stripRows = qCeil(barArea.height() * ratio);
    const QSize pixels = size() * ratio;
    if (picture_.isNull() || picture_.size() != QSize(pixels.width(), pixels.height() + stripRows))
        picture_ = picture(pixels, ratio);
    QPainter p(this);
    const QRectF area(event->rect());
    p.drawPixmap(area, picture_, QRectF(area.topLeft() * ratio, area.size() * ratio));
    if (!waiting_.isEmpty() && area.intersects(waitingArea)) {
        QFont line = font();
        line.setPixelSize(12);
        p.setFont(line);
        p.setPen(QColor(0xdc, 0xe7, 0xf7));
        p.drawText(waitingArea, Qt::AlignCenter,
                   p.fontMetrics().elidedText(waiting_, Qt::ElideMiddle, int(waitingArea.width())));
    }
    if (progress_ <= 0 || !area.intersects(barArea))
        return;
    const QRectF done(barArea.topLeft(),
                      QSizeF(1 + (barArea.width() - 2) * progress_ / kProgressMaximum, barArea.height()));
    p.drawPixmap(done, picture_,
                 QRectF(QPointF(done.left() * ratio, pixels.height()), done.size() * ratio));
}

void SplashWindow::paintBar(QPainter& p, int progress)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = barArea.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1));
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(frame, 4, 4);
    if (progress > 0) {
        const QRectF inner = barArea.adjusted(1, 1, -1, -1);
        const QRectF chunk(inner.topLeft(), QSizeF(inner.width() * progress / kProgressMaximum, inner.height()));
        QLinearGradient fill(chunk.topLeft(), chunk.bottomLeft());
        fill.setColorAt(0, QColor(0xff, 0xf3, 0xc5));
        fill.setColorAt(1, QColor(0xf2, 0xb2, 0x33));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(chunk, 3, 3);
    }
    p.restore();
}

QPixmap SplashWindow::picture(QSize pixels, qreal ratio)
{
    // Named for everything the picture is drawn from: another version, size
    // or font draws it anew.
    const QString key = QStringLiteral("%1|%2x%3|%4|%5|3")
                            .arg(fileVersionText())
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(ratio)
                            .arg(font().key());
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/vardolin");
    const QString path = folder + QStringLiteral("/splash-")
        + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16))
        + QStringLiteral(".argb");
    // The file holds the pixels as drawn, uncompressed: reading it back
    // must cost a fraction of drawing them.
    const int stripRows = qCeil(barArea.height() * ratio);
    QImage image(QSize(pixels.width(), pixels.height() + stripRows), QImage::Format_ARGB32_Premultiplied);
    const qint64 bytes = image.sizeInBytes();
    QFile cached(path);
    if (cached.open(QIODevice::ReadOnly) && cached.size() == bytes
        && cached.read(reinterpret_cast<char*>(image.bits()), bytes) == bytes) {
        image.setDevicePixelRatio(ratio);
        return QPixmap::fromImage(std::move(image));
    }
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    {
        QPainter p(&image);
        p.setClipRect(rect());
        paintPicture(p);
        paintBar(p, 0);
        // Below the picture: the bar's strip as it looks when full.
        p.translate(0, height() - barArea.top());
        p.setClipRect(barArea);
        paintPicture(p);
        paintBar(p, kProgressMaximum);
    }
    // Kept for the next start; without a cache folder each start draws it.
    if (QDir().mkpath(folder)) {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)
            && file.write(reinterpret_cast<const char*>(image.constBits()), bytes) == bytes)
            file.commit();
    }
    return QPixmap::fromImage(std::move(image));
}

void SplashWindow::paintPicture(QPainter& p)
{
    // The picture: a deep blue ground with a soft light, the program's mark
    // and name.
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient ground(r.topLeft(), r.bottomRight());
    ground.setColorAt(0, QColor(0x24, 0x5c, 0xa8));
    ground.setColorAt(1, QColor(0x0f, 0x2c, 0x5c));
    p.fillRect(r, ground);

    QRadialGradient glow(QPointF(r.width() * 0.25, r.height() * 0.1), r.width() * 0.7);
    glow.setColorAt(0, QColor(255, 255, 255, 70));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(r, glow);

    // A few gentle arcs across the picture.
    p.setPen(QPen(QColor(255, 255, 255, 28), 2));
    for (int i = 0; i < 4; ++i) {
        QPainterPath arc;
        arc.moveTo(-20, r.height() * (0.55 + i * 0.1));
        arc.cubicTo(r.width() * 0.3, r.height() * (0.35 + i * 0.1), r.width() * 0.7,
                    r.height() * (0.85 + i * 0.05), r.width() + 20, r.height() * (0.5 + i * 0.1));
        p.drawPath(arc);
    }

    const QPixmap mark = applicationIcon().pixmap(QSize(48, 48));
    p.drawPixmap(QPointF(40, 58), mark);

    QFont name = font();
    name.setPixelSize(44);
    name.setBold(true);
    p.setFont(name);
    p.setPen(Qt::white);
    p.drawText(QRectF(100, 48, r.width() - 120, 64), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Vardolin"));

    QFont line = font();
    line.setPixelSize(15);
    p.setFont(line);
    p.setPen(QColor(0xdc, 0xe7, 0xf7));
    p.drawText(QRectF(102, 110, r.width() - 120, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Udlejning · ordrer · lager · faktura"));

    QFont version = font();
    version.setPointSizeF(10);
    p.setFont(version);
    p.setPen(Qt::white);
    p.drawText(versionArea, Qt::AlignCenter, versionText());

    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace vardolin
