#pragma once

#include <QByteArray>
#include <QImage>

namespace quorvane
{
// A picture or an object as the document shows it, with what the writer needs to give it back.
struct InlineImage
{
    QImage image; // null where the picture cannot be shown: the document shows a placeholder of its size
    int widthTwips = 0;
    int heightTwips = 0;
    QByteArray original; // the RTF group, where the image cannot stand for it
    QByteArray png;      // the PNG bytes, where the picture was one
};
} // namespace quorvane
