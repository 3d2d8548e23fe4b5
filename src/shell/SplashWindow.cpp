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
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace vardolin {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , versionLabel_(new QLabel(this))
    , progressBar_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("splashWindow"));
    setWindowTitle(QStringLiteral("Vardolin"));
    setAccessibleName(QStringLiteral("Vardolin"));
    setFixedSize(520, 320);

    versionLabel_->setObjectName(QStringLiteral("splashVersion"));
    versionLabel_->setText(splashVersionText(fileVersionText()));
    versionLabel_->setAlignment(Qt::AlignCenter);
    versionLabel_->setStyleSheet(QStringLiteral("color: #ffffff; font-size: 10pt;"));

    progressBar_->setObjectName(QStringLiteral("splashProgress"));
    progressBar_->setAccessibleName(QStringLiteral("Starter"));
    progressBar_->setRange(0, kProgressMaximum);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
    progressBar_->setFixedHeight(10);
    progressBar_->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid rgba(255,255,255,140); border-radius: 4px;"
        "  background: rgba(0,0,0,60); }"
        "QProgressBar::chunk { border-radius: 3px;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff3c5, stop:1 #f2b233); }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 0, 40, 28);
    layout->addStretch(1);
    layout->addWidget(versionLabel_);
    layout->addSpacing(10);
    layout->addWidget(progressBar_);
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
    if (progressBar_->value() < kProgressMaximum) {
        progressBar_->setValue(progressBar_->value() + 1);
        // Painted at once, as no event loop runs during the start; steps
        // that follow each other within a frame are painted together.
        if (isVisible() && (!lastPaint_.isValid() || lastPaint_.elapsed() >= 16)) {
            progressBar_->repaint();
            lastPaint_.start();
        }
    }
}

int SplashWindow::progress() const
{
    return progressBar_->value();
}

void SplashWindow::paintEvent(QPaintEvent* event)
{
    // The picture is drawn once; a step of the bar paints its part of it.
    const qreal ratio = devicePixelRatioF();
    if (picture_.isNull() || picture_.size() != size() * ratio)
        picture_ = picture(size() * ratio, ratio);
    QPainter p(this);
    p.drawPixmap(QRectF(event->rect()), picture_,
                 QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
}

QPixmap SplashWindow::picture(QSize pixels, qreal ratio)
{
    // Named for everything the picture is drawn from: another version, size
    // or font draws it anew.
    const QString key = QStringLiteral("%1|%2x%3|%4|%5|1")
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
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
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
        paintPicture(p);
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

    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace vardolin
