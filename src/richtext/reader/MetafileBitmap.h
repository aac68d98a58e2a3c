#pragma once

#include <QByteArray>
#include <QImage>

namespace quorvane
{
class CImageDecoder;

// A device-independent bitmap (BITMAPINFOHEADER, colours, pixels) as an image; null when damaged or when the
// decoder refuses its size.
QImage ImageFromDib(QByteArrayView dib, CImageDecoder& decoder);

// The largest bitmap a Windows metafile carries in its bitmap records; null when it holds none.
QImage BitmapOfMetafile(QByteArrayView metafile, CImageDecoder& decoder);
} // namespace quorvane
