#include "platform/Jpeg.h"

#include "platform/SharedLibrary.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <functional>

#include <jpeglib.h>
// After jpeglib.h: the message codes (JERR_…) as an enum.
#include <jerror.h>

namespace vardolin {

namespace {

// libjpeg's functions, taken from the library when the first picture needs
// them rather than loaded with the program at every start.
static_assert(JPEG_LIB_VERSION == 62, "the header must match the library opened below");
struct LibJpeg {
    SharedLibrary library{"libjpeg.so.62"};
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, std_error);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, CreateDecompress);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, mem_src);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, stdio_src);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, read_header);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, calc_output_dimensions);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, start_decompress);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, read_scanlines);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, finish_decompress);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, destroy_decompress);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, CreateCompress);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, mem_dest);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, set_defaults);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, set_quality);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, start_compress);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, write_scanlines);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, finish_compress);
    VARDOLIN_LIBRARY_FUNCTION(jpeg_, destroy_compress);
};

const LibJpeg& libjpeg()
{
    static const LibJpeg functions;
    return functions;
}

// libjpeg reports errors by calling error_exit, which must not return: it
// jumps back to the decoder with the library's message.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jumpBack(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void quiet(j_common_ptr, int) {}

// The eighths (1..8) the decoder keeps so that a picture of `width` × `height`
// fitted into `box` loses nothing: at least the box's width or its height.
unsigned int eighthsToFit(unsigned int width, unsigned int height, QSize box)
{
    if (!box.isValid() || width == 0 || height == 0)
        return 8;
    auto eighths = [](qint64 wanted, qint64 has) { return (8 * wanted + has - 1) / has; };
    const qint64 needed = std::min(eighths(box.width(), width), eighths(box.height(), height));
    return unsigned(std::clamp<qint64>(needed, 1, 8));
}

// The decoder's own memory beside the coefficients: row buffers and tables.
constexpr qint64 decoderRoom = 1024 * 1024;

// What the coefficients of the whole picture take (known after the header):
// each component's blocks, whole sampling units, 64 coefficients of 2 bytes.
qint64 coefficientBytes(const jpeg_decompress_struct& info)
{
    qint64 bytes = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& component = info.comp_info[i];
        const auto roundUp = [](qint64 value, qint64 unit) { return unit > 0 ? (value + unit - 1) / unit * unit : value; };
        bytes += roundUp(component.width_in_blocks, component.h_samp_factor)
                 * roundUp(component.height_in_blocks, component.v_samp_factor) * qint64(sizeof(JBLOCK));
    }
    return bytes;
}

} // namespace

bool looksLikeJpeg(const QByteArray& bytes)
{
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

namespace {

// Decodes from whatever source `setSource` gives the decompressor, within
// pictureMemoryBudget: the decoder's working memory (a progressive JPEG keeps
// the coefficients of the whole picture) and the decoded picture together.
DecodedJpeg decodeWithinBudget(const std::function<void(const LibJpeg&, jpeg_decompress_struct&)>& setSource,
                               QSize fitInto)
{
    DecodedJpeg result;
    const LibJpeg& jpeg = libjpeg();
    if (!jpeg.library.isComplete()) {
        result.errorText = QStringLiteral("Billedet kunne ikke læses: %1").arg(jpeg.library.errorText());
        return result;
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg.std_error(&errors.base);
    errors.base.error_exit = jumpBack;
    errors.base.emit_message = quiet;
    const auto tooLarge = [&result, &info] {
        result.tooLarge = true;
        result.errorText = QStringLiteral("Billedet er for stort: %1 × %2 punkter kan ikke læses med højst %3 MB "
                                          "hukommelse")
                               .arg(info.image_width)
                               .arg(info.image_height)
                               .arg(pictureMemoryBudget / (1024 * 1024));
        return result;
    };
    QImage image;
    if (setjmp(errors.jump)) {
        jpeg.destroy_decompress(&info);
        // The decoder asked for more than its limit (it has no disk to spill to).
        if (errors.base.msg_code == JERR_NO_BACKING_STORE || errors.base.msg_code == JERR_OUT_OF_MEMORY)
            return tooLarge();
        result.errorText = QStringLiteral("Billedet kunne ikke læses: %1").arg(QString::fromLatin1(errors.message));
        return result;
    }
    jpeg.CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    setSource(jpeg, info);
    jpeg.read_header(&info, TRUE);
    result.originalSize = QSize(int(info.image_width), int(info.image_height));
    if (qint64(info.image_width) * info.image_height > maxJpegPixels) {
        jpeg.destroy_decompress(&info);
        result.tooLarge = true;
        result.errorText = QStringLiteral("Billedet er for stort: %1 × %2 punkter (højst %3 megapixel)")
                               .arg(info.image_width)
                               .arg(info.image_height)
                               .arg(maxJpegPixels / 1'000'000);
        return result;
    }
    info.out_color_space = JCS_RGB;
    info.scale_denom = 8;
    // A progressive picture is decoded into the coefficients of the whole
    // picture first, whatever its scale; a picture for a box gets what they
    // leave, smaller than the box if need be. The whole picture is not
    // made smaller: it fits or is refused.
    const qint64 coefficients = info.progressive_mode ? coefficientBytes(info) : 0;
    qint64 pictureBytes = 0;
    for (unsigned int eighths = eighthsToFit(info.image_width, info.image_height, fitInto);; --eighths) {
        info.scale_num = eighths;
        jpeg.calc_output_dimensions(&info);
        pictureBytes = qint64(info.output_height) * ((qint64(info.output_width) * 3 + 3) / 4 * 4);
        if (eighths == 1 || !fitInto.isValid() || pictureBytes + coefficients + decoderRoom <= pictureMemoryBudget)
            break;
    }
    // What is left for the decoder; at least room for its row buffers.
    const qint64 workingMemory = pictureMemoryBudget - pictureBytes;
    if (workingMemory < coefficients + decoderRoom) {
        jpeg.destroy_decompress(&info);
        return tooLarge();
    }
    info.mem->max_memory_to_use = long(workingMemory);
    jpeg.start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (image.isNull()) {
        jpeg.destroy_decompress(&info);
        return tooLarge();
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg.read_scanlines(&info, &row, 1);
    }
    jpeg.finish_decompress(&info);
    jpeg.destroy_decompress(&info);
    result.image = image;
    return result;
}

} // namespace

DecodedJpeg decodeJpegPicture(const QByteArray& bytes, QSize fitInto)
{
    if (!looksLikeJpeg(bytes)) {
        DecodedJpeg result;
        result.errorText = QStringLiteral("Billedet er ikke en JPEG-fil");
        return result;
    }
    return decodeWithinBudget(
        [&bytes](const LibJpeg& jpeg, jpeg_decompress_struct& info) {
            jpeg.mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<unsigned long>(bytes.size()));
        },
        fitInto);
}

DecodedJpeg decodeJpegPictureFile(const QString& path, QSize fitInto)
{
    DecodedJpeg result;
    // Read as it is decoded: the file's bytes are not held in memory as well.
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) {
        result.errorText = QStringLiteral("Billedfilen %1 kunne ikke læses: %2").arg(path, qt_error_string(errno));
        return result;
    }
    unsigned char start[3] = {};
    const bool jpegFile = std::fread(start, 1, 3, file) == 3
                          && looksLikeJpeg(QByteArray(reinterpret_cast<const char*>(start), 3));
    if (!jpegFile) {
        std::fclose(file);
        result.errorText = QStringLiteral("Billedet er ikke en JPEG-fil");
        return result;
    }
    std::rewind(file);
    result = decodeWithinBudget([file](const LibJpeg& jpeg, jpeg_decompress_struct& info) { jpeg.stdio_src(&info, file); },
                                fitInto);
    std::fclose(file);
    return result;
}

QImage decodeJpeg(const QByteArray& bytes, QString* errorText, QSize fitInto)
{
    DecodedJpeg decoded = decodeJpegPicture(bytes, fitInto);
    if (errorText && decoded.image.isNull())
        *errorText = decoded.errorText;
    return decoded.image;
}

QImage decodeJpegFile(const QString& path, QString* errorText, QSize fitInto)
{
    DecodedJpeg decoded = decodeJpegPictureFile(path, fitInto);
    if (errorText && decoded.image.isNull())
        *errorText = decoded.errorText;
    return decoded.image;
}

QByteArray encodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        return {};
    const LibJpeg& jpeg = libjpeg();
    if (!jpeg.library.isComplete())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg.std_error(&errors.base);
    errors.base.error_exit = jumpBack;
    errors.base.emit_message = quiet;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(errors.jump)) {
        jpeg.destroy_compress(&info);
        free(buffer);
        return {};
    }
    jpeg.CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg.mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg.set_defaults(&info);
    jpeg.set_quality(&info, quality, TRUE);
    jpeg.start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar*>(rgb.constScanLine(int(info.next_scanline)));
        jpeg.write_scanlines(&info, &row, 1);
    }
    jpeg.finish_compress(&info);
    QByteArray result(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg.destroy_compress(&info);
    free(buffer);
    return result;
}

QSize scaledToHeight(QSize original, int height)
{
    if (original.height() <= 0 || height <= 0)
        return {};
    // width × height / original height, halves to the even neighbour.
    const qint64 numerator = qint64(original.width()) * height;
    const qint64 denominator = original.height();
    qint64 width = numerator / denominator;
    const qint64 twiceRest = 2 * (numerator % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && width % 2 == 1))
        ++width;
    return QSize(int(std::max<qint64>(width, 1)), height);
}

QImage scaleToHeight(const QImage& image, int height)
{
    const QSize size = scaledToHeight(image.size(), height);
    if (!size.isValid())
        return {};
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace vardolin
