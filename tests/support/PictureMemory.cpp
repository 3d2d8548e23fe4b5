/*
 * Makes JPEG and PNG test pictures at run time and measures how far this process's peak memory
 * rises while some work runs. jpegClaiming encodes a tiny grey image with Qt and rewrites the size
 * in its frame header. cameraPhoto draws a patterned image and encodes it fully. writeLargePng
 * leaves the work to a Python child process, so the large picture is never held here.
 * measurePeakMemory resets the kernel's peak figure through /proc, runs the work, and compares the
 * new peak with the resident size from just before.
 */
#include "support/PictureMemory.h"

#include "platform/Jpeg.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>

#include <cstdio>
#include <cstring>

namespace vardolin::test {

namespace {

QByteArray encodeWithQt(const QImage& image, bool progressive)
{
    // The encoder writes into an in-memory buffer; if writing fails, whatever bytes were produced
    // so far come back, possibly none.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(85);
    writer.write(image);
    return bytes;
}

// A figure from /proc/self/status, in bytes.
qint64 statusBytes(const char* field)
{
    // Lines look like "VmRSS:   123456 kB"; the figure is in kilobytes, so that line gives 123456
    // × 1024 bytes. It returns -1 when the file or the field is missing.
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    qint64 value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        // Requiring ':' straight after the name makes the whole field name match, not just a
        // prefix of a longer one.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::atoll(line + length + 1) * 1024;
            break;
        }
    }
    std::fclose(status);
    return value;
}

} // namespace

QByteArray jpegClaiming(int width, int height, bool progressive)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray bytes = encodeWithQt(small, progressive);
    // The marker searched for depends on the kind of encoding, so a progressive file is matched
    // with its own frame header; when it is not found, an empty array comes back.
    const qsizetype frame = bytes.indexOf(QByteArray(progressive ? "\xFF\xC2" : "\xFF\xC0", 2));
    if (frame < 0)
        return {};
    // Height and width are written big-endian, height at offsets 5–6 and width at 7–8 past the
    // marker; a width of 40000 (0x9C40) becomes the bytes 0x9C and 0x40. The image data still
    // decodes as 16 × 16.
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

QByteArray cameraPhoto(int width, int height, bool progressive)
{
    QImage photo(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 255) / width, (y * 255) / height, ((x ^ y) & 0x3F) * 4);
    }
    // Only the progressive case uses Qt's writer; the other goes through encodeJpeg, at the same
    // quality of 85.
    return progressive ? encodeWithQt(photo, true) : encodeJpeg(photo, 85);
}

bool writeLargePng(const QString& path, int width, int height, QString* errorText)
{
    static const char* script = R"(
import struct, sys, zlib
path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
packer = zlib.compressobj(9)
row = b'\x00' + b'\x40\x80\xc0\xff' * width
data = b''.join(packer.compress(row) for _ in range(height)) + packer.flush()
with open(path, 'wb') as out:
    out.write(b'\x89PNG\r\n\x1a\n')
    out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)))
    out.write(chunk(b'IDAT', data))
    out.write(chunk(b'IEND', b''))
)";
    QProcess python;
    // The script receives the path, width and height as arguments and writes compressed rows one
    // at a time, so this process never holds the pixels.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), path, QString::number(width), QString::number(height)});
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        *errorText = QString::fromLocal8Bit(python.readAllStandardError()) + python.errorString();
        return false;
    }
    return true;
}

MeasuredRun measurePeakMemory(const std::function<QByteArray()>& work)
{
    MeasuredRun run;
    // The peak starts again from what the process holds now.
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return run;
    // Writing "5" to clear_refs resets the kernel's peak resident figure (VmHWM) to the current
    // resident size.
    const bool reset = std::fputs("5", refs) >= 0;
    if (std::fclose(refs) != 0 || !reset)
        return run;
    const qint64 before = statusBytes("VmRSS");
    run.report = work();
    // With 200 MB resident before and a peak of 260 MB during the work, addedBytes is 60 MB.
    run.addedBytes = statusBytes("VmHWM") - before;
    run.measured = before >= 0;
    return run;
}

} // namespace vardolin::test
