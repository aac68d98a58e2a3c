#pragma once

#include <QByteArray>
#include <QImage>

namespace quorvane
{
class CImageDecoder;
}

// A device-independent bitmap (BITMAPINFOHEADER, colours, pixels) as an image; null when damaged or when the
// decoder refuses its size.
QImage ImageFromDib(QByteArrayView dib, quorvane::CImageDecoder& decoder);

// The largest bitmap a Windows metafile carries in its bitmap records; null when it holds none.
QImage BitmapOfMetafile(QByteArrayView metafile, quorvane::CImageDecoder& decoder);
