#pragma once

#include <QTextFormat>

// Properties the reader puts on image characters so that the writer can give back what it read.
namespace RichTextProperty
{
// QByteArray: an RTF group the editor cannot show (an embedded object, a metafile), written back unchanged.
constexpr int ORIGINAL_GROUP = QTextFormat::UserProperty + 1;
// QByteArray: the PNG bytes of a picture, so that it is written back without encoding it again.
constexpr int PNG_DATA = QTextFormat::UserProperty + 2;
} // namespace RichTextProperty
