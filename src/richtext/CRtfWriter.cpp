#include "richtext/CRtfWriter.h"

#include "richtext/RichTextProperty.h"
#include "richtext/Twips.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quorvane
{
namespace
{
const char SYMBOL_FONT[] = "Symbol";
// Rich-edit bullets: font 1 is the Symbol font, whose B7 is the bullet.
const char BULLET[] = "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent250{\\pntxtb\\'B7}}";
// Lists laid out as the editor lays them out: 40 pixels a level.
constexpr int LEVEL_INDENT = 600;
constexpr int NUMBER_INDENT = -300;
// Columns share the width of a page with margins of an inch.
constexpr int TABLE_WIDTH = 9360;
constexpr int BULLET_FORMAT = 23; // \levelnfc of a bullet
constexpr int DISC = 0x2022;

// \levelnfc of a list style.
int NumberFormat(QTextListFormat::Style style)
{
    switch (style)
    {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return BULLET_FORMAT;
    }
}

// The character a bullet list shows.
int BulletGlyph(QTextListFormat::Style style)
{
    switch (style)
    {
    case QTextListFormat::ListCircle:
        return 0x25E6;
    case QTextListFormat::ListSquare:
        return 0x25AA;
    default:
        return DISC;
    }
}

// \ilvl of a list.
int Level(const QTextListFormat& format)
{
    return std::clamp(format.indent() - 1, 0, 8);
}

// The rich-edit word of a numbering style.
const char* NumberingWord(int numberFormat)
{
    switch (numberFormat)
    {
    case 1:
        return "\\pnucrm";
    case 2:
        return "\\pnlcrm";
    case 3:
        return "\\pnucltr";
    case 4:
        return "\\pnlcltr";
    default:
        return "\\pndec";
    }
}

// Control characters, paragraph ends and an object character without its picture are not written.
bool IsWritten(QChar c)
{
    return c == u'\t' || c == QChar::LineSeparator ||
           (c >= u' ' && c != QChar::ObjectReplacementCharacter && c != QChar::ParagraphSeparator);
}

int Twips(double pixels)
{
    return static_cast<int>(std::lround(std::clamp(pixels, -1e6, 1e6) * TWIPS_PER_PIXEL));
}
} // namespace

QByteArray CRtfWriter::Write(const QTextDocument& document)
{
    CRtfWriter writer(document);
    writer.WriteFrame(*document.rootFrame());
    writer.Raw("}");
    // The tables hold the fonts, colours and lists the text uses, in the order of their first use, so they
    // depend on what is written alone; they are written in front of the text once it is complete.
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

int CRtfWriter::ListIndex(const QTextList& list)
{
    const auto found = m_listIndex.constFind(&list);
    if (found != m_listIndex.constEnd())
        return *found;
    m_lists.push_back(ListDef{&list, NumberFormat(list.format().style()), Level(list.format())});
    m_listIndex.insert(&list, int(m_lists.size()));
    return int(m_lists.size());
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
    WriteListTables();
    Word("\\viewkind4");
    Word("\\uc1");
}

void CRtfWriter::WriteListTables()
{
    if (m_lists.empty())
        return;
    // Word processors number by these tables; a list's levels up to its own are given.
    Raw("{\\*\\listtable");
    for (std::size_t i = 0; i < m_lists.size(); ++i)
    {
        const ListDef& def = m_lists[i];
        Raw("{");
        Word("\\list");
        Word("\\listtemplateid", int(i) + 1);
        for (int level = 0; level <= def.level; ++level)
        {
            Raw("{");
            Word("\\listlevel");
            Word("\\levelnfc", def.numberFormat);
            Word("\\leveljc0");
            Word("\\levelstartat1");
            if (def.numberFormat == BULLET_FORMAT)
                Raw("{\\leveltext\\'01\\u" + QByteArray::number(BulletGlyph(def.list->format().style())) +
                    " ?;}{\\levelnumbers;}");
            else
                Raw("{\\leveltext\\'02\\'0" + QByteArray::number(level) + ".;}{\\levelnumbers\\'01;}");
            Word("\\fi", NUMBER_INDENT);
            Word("\\li", LEVEL_INDENT * (level + 1));
            Raw("}");
        }
        Word("\\listid", int(i) + 1);
        Raw("}");
    }
    Raw("}\r\n{\\*\\listoverridetable");
    for (std::size_t i = 0; i < m_lists.size(); ++i)
    {
        Raw("{");
        Word("\\listoverride");
        Word("\\listid", int(i) + 1);
        Word("\\listoverridecount0");
        Word("\\ls", int(i) + 1);
        Raw("}");
    }
    Raw("}\r\n");
}

void CRtfWriter::WriteFrame(const QTextFrame& frame)
{
    for (auto it = frame.begin(); !it.atEnd(); ++it)
    {
        if (const QTextFrame* child = it.currentFrame())
        {
            if (const auto* table = qobject_cast<const QTextTable*>(child))
                WriteTable(*table);
            else
                WriteFrame(*child);
        }
        else
            WriteBlock(it.currentBlock(), false, "\\par");
    }
}

void CRtfWriter::WriteTable(const QTextTable& table)
{
    const int columns = table.columns();
    // Columns of fixed widths where the table has them, as the editor shows them; otherwise they share the
    // page.
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    const bool fixed =
        widths.size() == columns &&
        std::all_of(widths.begin(), widths.end(),
                    [](const QTextLength& width) { return width.type() == QTextLength::FixedLength; });
    std::vector<int> rights;
    for (int column = 0; column < columns; ++column)
        rights.push_back(fixed ? (column > 0 ? rights.back() : 0) +
                                     std::max(1, Twips(widths[column].rawValue()))
                               : TABLE_WIDTH * (column + 1) / columns);
    for (int row = 0; row < table.rows(); ++row)
    {
        Word("\\trowd");
        for (const int right : rights)
            Word("\\cellx", right);
        Raw("\r\n");
        for (int column = 0; column < columns; ++column)
        {
            const QTextTableCell cell = table.cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
            {
                // A cell that another spans over is written as an empty cell reads back, so the columns stay
                // in place and the next store writes the same.
                Word("\\pard");
                Dropped("\\intbl");
                SetProps(m_state);
                Word("\\cell");
                Raw("\r\n");
                continue;
            }
            // The paragraphs of a table inside the cell are the cell's own.
            std::vector<QTextBlock> blocks;
            for (QTextBlock block = cell.firstCursorPosition().block();
                 block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
                blocks.push_back(block);
            for (std::size_t i = 0; i < blocks.size(); ++i)
                WriteBlock(blocks[i], true, i + 1 == blocks.size() ? "\\cell" : "\\par");
        }
        Word("\\row");
        Raw("\r\n");
    }
}

void CRtfWriter::WriteBlock(const QTextBlock& block, bool inTable, const char* end)
{
    OpenParagraph(block, inTable);
    bool empty = true;
    for (auto it = block.begin(); !it.atEnd(); ++it)
    {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        // Only an object character is a picture: text typed or pasted beside one can carry its format.
        const bool picture = format.isImageFormat();
        const QString text = fragment.text();
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i)
        {
            const bool atPicture = i < text.size() && picture && text[i] == QChar::ObjectReplacementCharacter;
            if (i < text.size() && !atPicture)
                continue;
            // A run's formatting only where a character of it is written: reading back gives the same runs.
            const QStringView run = QStringView(text).sliced(start, i - start);
            if (std::any_of(run.begin(), run.end(), IsWritten))
            {
                SetProps(Props(format));
                WriteText(run);
                empty = false;
            }
            if (atPicture)
            {
                WriteImage(format.toImageFormat());
                empty = false;
            }
            start = i + 1;
        }
    }
    // An empty paragraph's formatting is the block's own.
    if (empty)
        SetProps(Props(block.charFormat()));
    Word(end);
    Raw("\r\n");
}

void CRtfWriter::OpenParagraph(const QTextBlock& block, bool inTable)
{
    Word("\\pard");
    if (inTable)
        Dropped("\\intbl");
    WriteNumbering(block);
    const QTextBlockFormat format = block.blockFormat();
    // Left and right are the same in either direction of writing.
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (align == Qt::AlignHCenter)
        Word("\\qc");
    else if (align == Qt::AlignRight)
        Word("\\qr");
    else if (align == Qt::AlignJustify)
        Dropped("\\qj");
    const auto measure = [this](const char* word, double pixels)
    {
        if (const int twips = Twips(pixels); twips != 0)
            Dropped(word, twips);
    };
    // A list item's indent is the list's own.
    if (!block.textList())
    {
        measure("\\fi", format.textIndent());
        // A paragraph indented by steps (a quotation) is indented as far.
        measure("\\li", format.leftMargin() + format.indent() * m_document.indentWidth());
        measure("\\ri", format.rightMargin());
    }
    measure("\\sb", format.topMargin());
    measure("\\sa", format.bottomMargin());
    switch (format.lineHeightType())
    {
    case QTextBlockFormat::ProportionalHeight:
        if (const int height = int(std::lround(format.lineHeight() * 2.4)); height != 240 && height > 0)
        {
            Dropped("\\sl", height);
            Dropped("\\slmult1");
        }
        break;
    case QTextBlockFormat::FixedHeight:
        measure("\\sl", -format.lineHeight());
        break;
    case QTextBlockFormat::MinimumHeight:
        measure("\\sl", format.lineHeight());
        break;
    default:
        break;
    }
}

void CRtfWriter::WriteNumbering(const QTextBlock& block)
{
    const QTextList* list = block.textList();
    if (!list)
        return;
    // The form of the view's own bullets for what reads back as them: discs at the first level.
    const QTextListFormat::Style style = list->format().style();
    if (NumberFormat(style) == BULLET_FORMAT && BulletGlyph(style) == DISC && Level(list->format()) == 0)
    {
        // The discussion view's own bullets, which the export keeps with their indent.
        Raw(BULLET);
        Word("\\fi-250");
        Word("\\li250");
        return;
    }
    // The number as text and as numbering for rich-edit readers, the list and its level for word processors.
    const int index = ListIndex(*list);
    const ListDef& def = m_lists[std::size_t(index) - 1];
    if (def.numberFormat == BULLET_FORMAT)
        Raw(BULLET);
    else
    {
        // The number in the paragraph's own format, not in the one the text before it ended in.
        const RunProps outside = m_state;
        Raw("{");
        Word("\\pntext");
        SetProps(Props(block.charFormat()));
        WriteText(list->itemText(block));
        Word("\\tab");
        Raw("}");
        m_state = outside;
        Raw("{\\*");
        Word("\\pn");
        Word("\\pnlvlbody");
        Word(NumberingWord(def.numberFormat));
        Raw("{\\pntxta .}}");
    }
    Dropped("\\ls", index);
    Dropped("\\ilvl", def.level);
    Dropped("\\fi", NUMBER_INDENT);
    Dropped("\\li", LEVEL_INDENT * (def.level + 1));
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
    Word("\\picwgoal", int(std::lround(width * TWIPS_PER_PIXEL)));
    Word("\\pichgoal", int(std::lround(height * TWIPS_PER_PIXEL)));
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
        else if (c == QChar::LineSeparator)
            Word("\\line");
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
    if (format.background().style() != Qt::NoBrush)
        props.background = qint64(format.background().color().rgb() & 0xFFFFFFu);
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        props.vertical = 1;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        props.vertical = 2;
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
    props.highlight = props.background < 0 ? 0 : ColorIndex(unsigned(props.background));
    if (props.font != m_state.font)
        Word("\\f", props.font);
    if (props.halfPoints != m_state.halfPoints)
        Word("\\fs", props.halfPoints);
    if (props.color != m_state.color)
        Word("\\cf", props.color);
    if (props.highlight != m_state.highlight)
        Dropped("\\highlight", props.highlight);
    if (props.bold != m_state.bold)
        Word(props.bold ? "\\b" : "\\b0");
    if (props.italic != m_state.italic)
        Word(props.italic ? "\\i" : "\\i0");
    if (props.underline != m_state.underline)
        Word(props.underline ? "\\ul" : "\\ul0");
    if (props.strike != m_state.strike)
        Word(props.strike ? "\\strike" : "\\strike0");
    if (props.vertical != m_state.vertical)
        Dropped(props.vertical == 1 ? "\\super" : props.vertical == 2 ? "\\sub" : "\\nosupersub");
    // The blank that ends a word the export's merger drops would stay in the text: a word it keeps, which
    // changes nothing, ends the run's words.
    if (m_dropped)
        Word("\\fs", props.halfPoints);
    m_state = props;
}

void CRtfWriter::Word(const char* word)
{
    m_out.append(word);
    m_needDelimiter = true;
    m_dropped = false;
}

void CRtfWriter::Word(const char* word, int param)
{
    Word(word);
    m_out.append(QByteArray::number(param));
}

void CRtfWriter::Dropped(const char* word)
{
    Word(word);
    m_dropped = true;
}

void CRtfWriter::Dropped(const char* word, int param)
{
    Word(word, param);
    m_dropped = true;
}

void CRtfWriter::Raw(QByteArrayView bytes)
{
    m_out.append(bytes);
    m_needDelimiter = false;
    m_dropped = false;
}

void CRtfWriter::Char(char c)
{
    // A control word ends at a blank, which belongs to the word; before a backslash or a brace none is
    // needed.
    if (m_needDelimiter)
        m_out.append(' ');
    m_out.append(c);
    m_needDelimiter = false;
    m_dropped = false;
}
} // namespace quorvane
