#pragma once

#include <QByteArrayView>

class QTextDocument;

// Reads RTF into a QTextDocument, replacing its content: what our writer and the export write, and what
// rich-edit controls and word processors write. Bytes that are not RTF are read as plain text. Damaged
// input never stops it: the document shows whatever could be read.
class CRtfReader
{
public:
    static void Read(QByteArrayView bytes, QTextDocument& document);
};
