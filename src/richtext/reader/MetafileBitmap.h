#pragma once

#include <QByteArray>
#include <QImage>

// A device-independent bitmap (BITMAPINFOHEADER, colours, pixels) as an image; null when damaged.
QImage ImageFromDib(QByteArrayView dib);

// The largest bitmap a Windows metafile carries in its bitmap records; null when it holds none.
QImage BitmapOfMetafile(QByteArrayView metafile);
