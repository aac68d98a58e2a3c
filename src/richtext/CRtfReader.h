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
    // False when memory ran out; the document is then empty.
    [[nodiscard]] static bool Read(QByteArrayView bytes, QTextDocument& document);
};
} // namespace quorvane
