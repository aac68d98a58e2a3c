#include "richtext/CRtfReader.h"

#include "export/CCodePage.h"
#include "richtext/reader/CRtfParser.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

#include <new>

namespace quorvane
{
namespace
{
QString PlainText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
    {
        // Not UTF-8: text of the Windows era, in its usual code page.
        std::u16string decoded;
        CCodePage(1252).Decode(bytes.data(), static_cast<std::size_t>(bytes.size()), decoded);
        text = QString::fromStdU16String(decoded);
    }
    text.remove(QChar(0));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}
} // namespace

bool CRtfReader::Read(QByteArrayView bytes, QTextDocument& document, Content content)
{
    const bool undo = document.isUndoRedoEnabled();
    document.clear();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool read = true;
    try
    {
        QByteArrayView start = bytes;
        if (start.startsWith("\xEF\xBB\xBF"))
            start = start.sliced(3);
        while (!start.isEmpty() && (start.front() == ' ' || start.front() == '\r' || start.front() == '\n'))
            start = start.sliced(1);
        if (start.startsWith("{\\rtf") || start.startsWith("{\\pwi"))
            CRtfParser(start, document, content == Content::TextOnly).Read();
        else
            cursor.insertText(PlainText(bytes));
    }
    catch (const std::bad_alloc&)
    {
        // What was read so far goes: a part of a discussion must not pass for the whole of it.
        document.clear();
        read = false;
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
    return read;
}
} // namespace quorvane
