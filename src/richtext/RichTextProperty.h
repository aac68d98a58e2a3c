#pragma once

#include <QTextFormat>

namespace quorvane
{
// Properties the reader puts on the formats it makes: on image characters, so that the writer can give back
// what it read, and on text, so that formats are told apart quickly.
namespace RichTextProperty
{
// QByteArray: an RTF group the editor cannot show (an embedded object, a metafile), written back unchanged.
constexpr int ORIGINAL_GROUP = QTextFormat::UserProperty + 1;
// QByteArray: the PNG bytes of a picture, so that it is written back without encoding it again.
constexpr int PNG_DATA = QTextFormat::UserProperty + 2;
// int: a hash of the font's family. Qt hashes a format's list of families by its type alone: without this,
// formats that differ only in their font share one hash, and the document takes time in proportion to the
// number of fonts to find a format among them.
constexpr int FAMILY_HASH = QTextFormat::UserProperty + 3;
} // namespace RichTextProperty
} // namespace quorvane
