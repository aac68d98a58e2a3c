/*
 * Gets a raster image out of a Windows metafile without playing its drawing commands.
 * BitmapOfMetafile walks the records, hands the bitmap in each suitable one to ImageFromDib, and
 * keeps the largest result. ImageFromDib checks the bitmap header and puts a BMP file header
 * before it, so that the decoder can read it as a file.
 */
#include "richtext/reader/MetafileBitmap.h"

#include "richtext/reader/CImageDecoder.h"

#include <QtEndian>

namespace quorvane
{
namespace
{
// Does not check bounds: the caller makes sure that four bytes follow at.
quint32 Read32(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.data() + at);
}

quint16 Read16(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.data() + at);
}

// Where the bitmap starts inside a record's parameters, for the records that carry one.
qsizetype DibOffset(quint16 function)
{
    switch (function)
    {
    case 0x0F43: // StretchDIBits
        return 22;
    case 0x0B41: // DIBStretchBlt
        return 20;
    case 0x0940: // DIBBitBlt
        return 16;
    case 0x0D33: // SetDIBitsToDevice
        return 18;
    default:
        return -1;
    }
}
} // namespace

QImage ImageFromDib(QByteArrayView dib, CImageDecoder& decoder)
{
    if (dib.size() < 40)
        return {};
    const quint32 headerSize = Read32(dib, 0);
    if (headerSize < 40 || headerSize > quint32(dib.size()))
        return {};
    const quint16 bitCount = Read16(dib, 14);
    const quint32 compression = Read32(dib, 16);
    quint32 colours = Read32(dib, 32);
    // Zero means a full palette: 256 colours at 8 bits. With a 40-byte header the pixels then
    // start at 14 + 40 + 1024 = 1078. Above 8 bits, zero means no palette.
    if (colours == 0 && bitCount <= 8)
        colours = 1u << bitCount;
    if (colours > 256)
        return {};
    quint64 pixelOffset = 14 + quint64(headerSize) + quint64(colours) * 4;
    if (compression == 3 && headerSize == 40)
        pixelOffset += 12; // the three colour masks follow the header
    // A file header in front makes it a BMP file that the image readers know.
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + dib.size()), file.data() + 2);
    qToLittleEndian<quint32>(quint32(pixelOffset), file.data() + 10);
    file.append(dib.data(), dib.size());
    return decoder.Decode(file, "bmp");
}

QImage BitmapOfMetafile(QByteArrayView metafile, CImageDecoder& decoder)
{
    qsizetype at = 0;
    if (metafile.size() >= 22 && Read32(metafile, 0) == 0x9AC6CDD7u)
        at = 22; // placeable header
    if (metafile.size() < at + 18)
        return {};
    at += qsizetype(Read16(metafile, at + 2)) * 2; // header size in words
    QImage best;
    while (at + 6 <= metafile.size())
    {
        const quint64 recordBytes = quint64(Read32(metafile, at)) * 2;
        // A size below 6 would keep the loop from moving past the record's own header. Function 0
        // is the record that ends a metafile.
        const quint16 function = Read16(metafile, at + 4);
        if (recordBytes < 6 || recordBytes > quint64(metafile.size() - at) || function == 0)
            break;
        const qsizetype offset = DibOffset(function);
        if (offset >= 0 && qsizetype(recordBytes) > 6 + offset + 40)
        {
            QImage image =
                ImageFromDib(metafile.sliced(at + 6 + offset, qsizetype(recordBytes) - 6 - offset), decoder);
            // A null best has area 0, so the first image that decodes is taken; of two equal areas
            // the earlier stays.
            if (!image.isNull() &&
                qint64(image.width()) * image.height() > qint64(best.width()) * best.height())
                best = image;
        }
        at += qsizetype(recordBytes);
    }
    return best;
}
} // namespace quorvane
