#pragma once

#include <QByteArrayView>

class QTextDocument;

namespace quorvane
{
// Reads RTF into a QTextDocument, replacing its content: what our writer and the export write, and what
// rich-edit controls and word processors write. Bytes that are not RTF are read as plain text. Damaged
// input never stops it: the document shows whatever could be read. Time and memory grow in proportion to
// the input.
class CRtfReader
{
public:
    enum class Content
    {
        Formatted,
        // The text alone, in the document's default character format, for a caller that wants nothing else:
        // Qt takes time for every run of formatted text, so this is read in much less.
        TextOnly,
    };
    // False when memory ran out; the document is then empty.
    [[nodiscard]] static bool Read(QByteArrayView bytes, QTextDocument& document,
                                   Content content = Content::Formatted);
};
} // namespace quorvane
