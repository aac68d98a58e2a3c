#include "richtext/CMinutesFormats.h"

#include "document/AppTitle.h"
#include "platform/CAtomicFileWriter.h"
#include "richtext/CRtfReader.h"
#include "richtext/ChangeImages.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextList>
#include <QUrl>

#include <cerrno>
#include <ostream>
#include <utility>
#include <vector>

namespace quorvane
{
namespace
{
// Qt's HTML and Markdown writers write a block with a rule below it as the rule alone, losing its text
// (the meeting's title, "Agenda"): such a block hands its rule to an empty block of its own after it.
void SeparateRules(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    {
        QTextBlockFormat format = block.blockFormat();
        if (block.length() <= 1 || !format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            continue;
        const QVariant rule = format.property(QTextFormat::BlockTrailingHorizontalRulerWidth);
        format.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        QTextList* list = block.textList();
        QTextCursor cursor(block);
        cursor.setBlockFormat(format); // takes the block out of its list
        if (list != nullptr)
            list->add(block);
        cursor.movePosition(QTextCursor::EndOfBlock);
        QTextBlockFormat ruleBlock;
        ruleBlock.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, rule);
        cursor.insertBlock(ruleBlock, QTextCharFormat());
        block = cursor.block();
    }
}

// HTML and Markdown name a picture by its place in this document ("rtfimage:1"), which no other program
// can open: each picture goes into the file itself, as a PNG data URL.
void EmbedImages(QTextDocument& document)
{
    ChangeImages(document,
                 [&document](QTextImageFormat& format)
                 {
                     const QImage picture =
                         document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
                     QByteArray png;
                     QBuffer buffer(&png);
                     buffer.open(QIODevice::WriteOnly);
                     if (picture.isNull() || !picture.save(&buffer, "PNG"))
                         return false;
                     format.setName(QStringLiteral("data:image/png;base64,") +
                                    QString::fromLatin1(png.toBase64()));
                     return true;
                 });
}

// Markdown ends bold or italic only right after a non-blank ("**Travel **" stays as written): blanks at
// either end of a bold or italic run lose the emphasis, which shows nowhere on blanks.
void PlainBlankEdges(QTextDocument& document)
{
    std::vector<std::pair<int, int>> blanks; // position, length
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.fontWeight() <= QFont::Normal && !format.fontItalic())
                continue;
            const QString text = fragment.text();
            int lead = 0;
            while (lead < text.size() && text[lead].isSpace())
                ++lead;
            int trail = 0;
            while (trail < text.size() - lead && text[text.size() - 1 - trail].isSpace())
                ++trail;
            if (lead > 0)
                blanks.emplace_back(fragment.position(), lead);
            if (trail > 0)
                blanks.emplace_back(fragment.position() + static_cast<int>(text.size()) - trail, trail);
        }
    }
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    for (const auto& [position, length] : blanks)
    {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(plain);
    }
}
} // namespace

ResultOf<QByteArray> CMinutesFormats::Convert(QByteArrayView rtf, MinutesFormat format, const QString& title)
{
    const std::string failureText =
        std::string("The minutes could not be converted to ") + Name(format) + ".";
    QTextDocument document;
    if (!CRtfReader::Read(rtf, document))
        return Failure{FailureKind::CannotWrite, failureText, APP_TITLE, MessageIcon::Warning,
                       SystemReason(ENOMEM)};
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    switch (format)
    {
    case MinutesFormat::Odt:
    {
        QByteArray odt;
        QBuffer buffer(&odt);
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&buffer, "ODF");
        if (!writer.write(&document))
            return Failure{FailureKind::CannotWrite, failureText, APP_TITLE};
        return odt;
    }
    case MinutesFormat::Html:
        SeparateRules(document);
        EmbedImages(document);
        return document.toHtml().toUtf8();
    case MinutesFormat::Markdown:
        SeparateRules(document);
        EmbedImages(document);
        {
            PlainBlankEdges(document);
            // A rule followed at once by text starts a table for pandoc's Markdown; a blank line keeps it a
            // rule.
            QString markdown = document.toMarkdown();
            markdown.replace(
                QRegularExpression(QStringLiteral("^- - -\\n(?!\\n)"), QRegularExpression::MultilineOption),
                QStringLiteral("- - -\n\n"));
            return markdown.toUtf8();
        }
    }
    return Failure{FailureKind::Invalid, failureText, APP_TITLE};
}

Result CMinutesFormats::Write(QByteArrayView rtf, MinutesFormat format, const QString& title,
                              const std::string& path)
{
    const ResultOf<QByteArray> converted = Convert(rtf, format, title);
    if (!converted)
        return converted.Outcome();
    const QByteArray& bytes = converted.Value();
    const Result written =
        CAtomicFileWriter::Write(path, CAtomicFileWriter::Links::Follow,
                                 [&bytes](std::ostream& out) {
                                     out.write(bytes.constData(), static_cast<std::streamsize>(bytes.size()));
                                 });
    if (written)
        return {};
    return Result::Fail(FailureKind::CannotWrite, "The minutes could not be exported to " + path + ".",
                        APP_TITLE, MessageIcon::Warning, written.GetFailure().text);
}

const char* CMinutesFormats::Name(MinutesFormat format)
{
    switch (format)
    {
    case MinutesFormat::Odt:
        break;
    case MinutesFormat::Html:
        return "HTML";
    case MinutesFormat::Markdown:
        return "Markdown";
    }
    return "ODT";
}
} // namespace quorvane
