#pragma once

#include "document/MinutesFormat.h"
#include "model/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string>

namespace quorvane
{
// The minutes in the formats other programs take in: the RTF minutes read into a rich-text document and
// written by Qt's own writers (OpenDocument Text, HTML, Markdown). The window's Export commands and the
// command-line tool both convert here.
class CMinutesFormats
{
public:
    // The minutes (RTF without page markers) in format; title becomes the document's title where the
    // format has one.
    static ResultOf<QByteArray> Convert(QByteArrayView rtf, MinutesFormat format, const QString& title);
    // Converts and replaces path with the whole result, or leaves it as it was.
    static Result Write(QByteArrayView rtf, MinutesFormat format, const QString& title,
                        const std::string& path);
    // The format's name in messages: "ODT", "HTML", "Markdown".
    static const char* Name(MinutesFormat format);
};
} // namespace quorvane
