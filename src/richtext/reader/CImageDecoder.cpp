#include "richtext/reader/CImageDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace quorvane
{
namespace
{
// Neither deflate (PNG) nor JPEG makes more than about a thousand bytes of pixels of one byte of data.
constexpr qint64 MAX_EXPANSION = 1032;
// Every document may hold this much of pictures, and more in proportion to its size.
constexpr qint64 BASE_BUDGET = qint64(64) << 20;
constexpr qint64 BUDGET_PER_BYTE = 64;
} // namespace

CImageDecoder::CImageDecoder(qsizetype inputSize) : m_budget(BASE_BUDGET + BUDGET_PER_BYTE * inputSize) {}

QImage CImageDecoder::Decode(const QByteArray& data, const char* format)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    // Only these formats are read: every handler of Qt's could be tried on bytes of any kind otherwise.
    const QByteArray name = format ? QByteArray(format) : QImageReader::imageFormat(&buffer);
    if (name != "png" && name != "jpeg" && name != "bmp")
        return {};
    buffer.seek(0);
    QImageReader reader(&buffer, name);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    const int depth = reader.imageFormat() == QImage::Format_Invalid
                          ? 32
                          : int(QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel());
    const qint64 bytes = (qint64(size.width()) * depth + 7) / 8 * size.height();
    if (bytes > qint64(data.size()) * MAX_EXPANSION || bytes > m_budget)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    m_budget -= image.sizeInBytes();
    return image;
}
} // namespace quorvane
