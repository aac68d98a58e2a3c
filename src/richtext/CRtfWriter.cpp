#include "richtext/CRtfWriter.h"

#include "richtext/RichTextProperty.h"
#include "richtext/Twips.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace
{
const char SYMBOL_FONT[] = "Symbol";
// Rich-edit bullets: font 1 is the Symbol font, whose B7 is the bullet.
const char BULLET[] = "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent250{\\pntxtb\\'B7}}";

bool IsBullet(const QTextList* list)
{
    if (!list)
        return false;
    const QTextListFormat::Style style = list->format().style();
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

bool IsNumbered(const QTextList* list)
{
    if (!list)
        return false;
    const QTextListFormat::Style style = list->format().style();
    return style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
           style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
           style == QTextListFormat::ListUpperRoman;
}

bool IsParagraphBreak(QChar c)
{
    return c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\n' || c == u'\r';
}

// Control characters and an object character without its picture are not written.
bool IsWritten(QChar c)
{
    return c == u'\t' || (c >= u' ' && c != QChar::ObjectReplacementCharacter && !IsParagraphBreak(c));
}
} // namespace

QByteArray CRtfWriter::Write(const QTextDocument& document)
{
    CRtfWriter writer(document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        writer.WriteBlock(block);
    writer.Raw("}");
    // The tables hold the fonts and colours the text uses, in the order of their first use, so they depend
    // on what is written alone; they are written in front of the text once it is complete.
    QByteArray body = std::move(writer.m_out);
    if (writer.m_fonts.isEmpty())
        writer.FontIndex(writer.Family(QTextCharFormat()));
    writer.m_out = QByteArray();
    writer.m_out.reserve(body.size() + 512);
    writer.m_state = RunProps{};
    writer.WriteHeader();
    writer.m_out.append(body);
    return writer.m_out;
}

CRtfWriter::CRtfWriter(const QTextDocument& document) : m_document(document)
{
    m_out.reserve(document.characterCount() * 2 + 512);
}

int CRtfWriter::FontIndex(const QString& family)
{
    const auto found = m_fontIndex.constFind(family);
    if (found != m_fontIndex.constEnd())
        return *found;
    if (m_fonts.isEmpty())
    {
        // Font 0 is the first font of the text, font 1 the Symbol font of the bullets.
        m_fonts = QStringList{family, QString::fromLatin1(SYMBOL_FONT)};
        m_fontIndex.insert(family, 0);
        m_fontIndex.insert(QString::fromLatin1(SYMBOL_FONT), 1);
        return m_fontIndex.value(family);
    }
    m_fontIndex.insert(family, int(m_fonts.size()));
    m_fonts.append(family);
    return int(m_fonts.size()) - 1;
}

int CRtfWriter::ColorIndex(unsigned rgb)
{
    const auto found = std::find(m_colors.begin(), m_colors.end(), rgb);
    if (found != m_colors.end())
        return int(found - m_colors.begin()) + 1;
    m_colors.push_back(rgb);
    return int(m_colors.size());
}

QString CRtfWriter::Family(const QTextCharFormat& format) const
{
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    QString family = families.isEmpty() ? format.stringProperty(QTextFormat::FontFamily) : families.first();
    // The merger reads a face up to its semicolon; braces and backslashes would break the table, and a
    // reader trims the blanks around a face.
    const auto face = [](QString name)
    {
        name.removeIf([](QChar c) { return c == u';' || c == u'{' || c == u'}' || c == u'\\' || c < u' '; });
        return name.trimmed();
    };
    family = face(family);
    return family.isEmpty() ? face(m_document.defaultFont().family()) : family;
}

void CRtfWriter::WriteHeader()
{
    Raw("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl");
    for (qsizetype i = 0; i < m_fonts.size(); ++i)
    {
        Raw("{");
        Word("\\f", int(i));
        Word("\\fnil");
        Word("\\fcharset", m_fonts[i] == QLatin1String(SYMBOL_FONT) ? 2 : 0);
        Raw(" ");
        WriteText(m_fonts[i]);
        Raw(";}");
    }
    Raw("}\r\n{\\colortbl ;");
    for (unsigned rgb : m_colors)
        Raw(QStringLiteral("\\red%1\\green%2\\blue%3;")
                .arg(rgb >> 16)
                .arg((rgb >> 8) & 0xFF)
                .arg(rgb & 0xFF)
                .toLatin1());
    Raw("}\r\n");
    Word("\\viewkind4");
    Word("\\uc1");
}

void CRtfWriter::WriteBlock(const QTextBlock& block)
{
    OpenParagraph(block);
    const QTextList* list = block.textList();
    QString number = IsNumbered(list) ? list->itemText(block) + QLatin1Char('\t') : QString();
    for (auto it = block.begin(); !it.atEnd(); ++it)
    {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat())
        {
            for (int i = 0; i < fragment.length(); ++i)
                WriteImage(format.toImageFormat());
            m_paragraphEmpty = false;
            continue;
        }
        // A line break inside a paragraph is written as a paragraph of the same kind (the merger keeps no
        // \line), and a run's formatting only where a character of it is written: reading back gives the
        // same paragraphs and runs.
        const RunProps props = Props(format);
        const QString text = fragment.text();
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i)
        {
            if (i < text.size() && !IsParagraphBreak(text[i]))
                continue;
            const QStringView segment = QStringView(text).mid(start, i - start);
            const bool written = std::any_of(segment.begin(), segment.end(), IsWritten);
            // A paragraph that the break leaves empty carries the run's formatting, as an empty paragraph
            // read back does.
            if (written || (i < text.size() && m_paragraphEmpty))
                SetProps(props);
            if (written)
            {
                if (!number.isEmpty())
                    WriteText(std::exchange(number, QString()));
                WriteText(segment);
                m_paragraphEmpty = false;
            }
            if (i < text.size())
            {
                Word("\\par");
                Raw("\r\n");
                OpenParagraph(block);
            }
            start = i + 1;
        }
    }
    if (m_paragraphEmpty)
    {
        // An empty paragraph's formatting is the block's own.
        SetProps(Props(block.charFormat()));
        if (!number.isEmpty())
            WriteText(number);
    }
    Word("\\par");
    Raw("\r\n");
}

void CRtfWriter::OpenParagraph(const QTextBlock& block)
{
    m_paragraphEmpty = true;
    Word("\\pard");
    if (IsBullet(block.textList()))
    {
        Raw(BULLET);
        Word("\\fi-250");
        Word("\\li250");
    }
    const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (align == Qt::AlignHCenter)
        Word("\\qc");
    else if (align == Qt::AlignRight)
        Word("\\qr");
}

void CRtfWriter::WriteImage(const QTextImageFormat& format)
{
    const QByteArray original = format.property(RichTextProperty::ORIGINAL_GROUP).toByteArray();
    if (!original.isEmpty())
    {
        Raw(original);
        return;
    }
    const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image = resource.value<QImage>();
    QByteArray png = format.property(RichTextProperty::PNG_DATA).toByteArray();
    if (image.isNull() && !png.isEmpty())
        image = QImage::fromData(png, "PNG");
    if (image.isNull())
        return;
    if (png.isEmpty())
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "PNG");
        writer.write(image);
    }
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    Raw("{");
    Word("\\pict");
    Word("\\pngblip");
    Word("\\picw", image.width());
    Word("\\pich", image.height());
    Word("\\picwgoal", int(std::lround(width * quorvane::TWIPS_PER_PIXEL)));
    Word("\\pichgoal", int(std::lround(height * quorvane::TWIPS_PER_PIXEL)));
    Raw(" ");
    static const char digits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < png.size(); ++i)
    {
        if (i > 0 && i % 64 == 0)
            m_out.append("\r\n");
        const auto byte = static_cast<unsigned char>(png[i]);
        m_out.append(digits[byte >> 4]);
        m_out.append(digits[byte & 15]);
    }
    Raw("}");
}

void CRtfWriter::WriteText(QStringView text)
{
    // Letters written as bytes in a Symbol font are read as Greek; a text in a font named "Symbol" meant them
    // as they are.
    const bool symbolFont = m_state.font >= 0 && m_fonts[m_state.font] == QLatin1String(SYMBOL_FONT);
    for (QChar c : text)
    {
        const char16_t u = c.unicode();
        if (!IsWritten(c))
            continue;
        if (u == '\\' || u == '{' || u == '}')
        {
            Raw("\\");
            m_out.append(char(u));
        }
        else if (u == '\t')
            Word("\\tab");
        else if (u < 0x7F && !(symbolFont && c.isLetter()))
            Char(char(u));
        else
        {
            Word("\\u", int(static_cast<int16_t>(u)));
            m_out.append('?');
            m_needDelimiter = false;
        }
    }
}

CRtfWriter::RunProps CRtfWriter::Props(const QTextCharFormat& format) const
{
    RunProps props;
    props.family = Family(format);
    double points = format.fontPointSize();
    if (points <= 0)
        points = m_document.defaultFont().pointSizeF();
    if (points <= 0)
        points = 12;
    props.halfPoints = std::clamp(int(std::lround(points * 2)), 2, 3276);
    if (format.foreground().style() != Qt::NoBrush)
        props.rgb = qint64(format.foreground().color().rgb() & 0xFFFFFFu);
    props.bold = format.fontWeight() > QFont::Medium;
    props.italic = format.fontItalic();
    props.underline = format.fontUnderline();
    props.strike = format.fontStrikeOut();
    return props;
}

void CRtfWriter::SetProps(RunProps props)
{
    // Fonts and colours enter the tables here, where they are used.
    props.font = FontIndex(props.family);
    props.color = props.rgb < 0 ? 0 : ColorIndex(unsigned(props.rgb));
    if (props.font != m_state.font)
        Word("\\f", props.font);
    if (props.halfPoints != m_state.halfPoints)
        Word("\\fs", props.halfPoints);
    if (props.color != m_state.color)
        Word("\\cf", props.color);
    if (props.bold != m_state.bold)
        Word(props.bold ? "\\b" : "\\b0");
    if (props.italic != m_state.italic)
        Word(props.italic ? "\\i" : "\\i0");
    if (props.underline != m_state.underline)
        Word(props.underline ? "\\ul" : "\\ul0");
    if (props.strike != m_state.strike)
        Word(props.strike ? "\\strike" : "\\strike0");
    m_state = props;
}

void CRtfWriter::Word(const char* word)
{
    m_out.append(word);
    m_needDelimiter = true;
}

void CRtfWriter::Word(const char* word, int param)
{
    m_out.append(word);
    m_out.append(QByteArray::number(param));
    m_needDelimiter = true;
}

void CRtfWriter::Raw(QByteArrayView bytes)
{
    m_out.append(bytes);
    m_needDelimiter = false;
}

void CRtfWriter::Char(char c)
{
    // A control word ends at a blank, which belongs to the word; before a backslash or a brace none is
    // needed.
    if (m_needDelimiter)
        m_out.append(' ');
    m_out.append(c);
    m_needDelimiter = false;
}
