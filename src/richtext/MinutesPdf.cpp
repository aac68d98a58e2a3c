#include "richtext/MinutesPdf.h"

#include "richtext/CPrintLayout.h"
#include "richtext/CRtfReader.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTextDocument>

namespace quorvane
{
std::optional<QByteArray> MinutesPdf(QByteArrayView rtf, const QString& title)
{
    QTextDocument document;
    if (!CRtfReader::Read(rtf, document))
        return std::nullopt;
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(title);
        const CPrintLayout layout(document, writer);
        if (!layout.Print(writer))
            return std::nullopt;
    }
    return pdf;
}
} // namespace quorvane
