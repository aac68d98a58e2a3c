#include "richtext/reader/CDocumentBuilder.h"

#include "richtext/RichTextProperty.h"
#include "richtext/Twips.h"
#include "richtext/reader/CColorTable.h"
#include "richtext/reader/CFontTable.h"
#include "richtext/reader/CListTable.h"
#include "richtext/reader/InlineImage.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <algorithm>

namespace quorvane
{
namespace
{
// Qt takes time in proportion to a list's length to add a paragraph to it, so a list that long goes on in a
// new list of the same kind (whose numbers start again).
constexpr int MAX_LIST_ITEMS = 500;
constexpr int BULLET = 23; // \levelnfc of a bullet
// \sl of single spacing with \slmult1.
constexpr int SINGLE_LINE = 240;

// Control characters other than the tab, and the object character of a picture that is not there.
bool IsNotText(QChar c)
{
    return (c < u' ' && c != u'\t') || c == QChar::ObjectReplacementCharacter;
}

// What stands for a picture that cannot be shown. All of them share one image, so that a document of many
// such pictures takes no more memory than their groups.
QImage Placeholder()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter painter(&image);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, 0, 31, 31);
    painter.drawLine(0, 0, 31, 31);
    painter.drawLine(0, 31, 31, 0);
    return image;
}

QTextListFormat::Style StyleOfNumberFormat(int numberFormat)
{
    switch (numberFormat)
    {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    default:
        return QTextListFormat::ListDecimal;
    }
}

// Word processors draw hollow and square bullets with these glyphs, some of them in symbol fonts.
QTextListFormat::Style StyleOfBullet(char16_t glyph)
{
    switch (glyph)
    {
    case u'o':
    case u'\u25CB':
    case u'\u25E6':
        return QTextListFormat::ListCircle;
    case u'\u25A0':
    case u'\u25AA':
    case u'\uF0A7':
    case u'\uF06E':
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}
} // namespace

CDocumentBuilder::CDocumentBuilder(QTextDocument& document, const CFontTable& fonts,
                                   const CColorTable& colors, const CListTable& lists,
                                   const CRtfTokenizer& tokens, bool textOnly)
    : m_document(document), m_fonts(fonts), m_colors(colors), m_lists(lists), m_cursor(&document),
      m_textOnly(textOnly), m_tables(m_cursor, tokens)
{
}

void CDocumentBuilder::AppendText(QStringView text, const CharProps& chars, bool inTable)
{
    if (std::any_of(text.begin(), text.end(), IsNotText))
    {
        QString shown = text.toString();
        shown.removeIf(IsNotText);
        if (!shown.isEmpty())
            AppendToRun(QStringView(shown), chars, inTable);
        return;
    }
    AppendToRun(text, chars, inTable);
}

void CDocumentBuilder::AppendText(QLatin1StringView text, const CharProps& chars, bool inTable)
{
    AppendToRun(text, chars, inTable);
}

template <typename Text> void CDocumentBuilder::AppendToRun(Text text, const CharProps& chars, bool inTable)
{
    if (m_run.isEmpty())
        m_runProps = chars;
    else if (!m_textOnly && !(m_runProps == chars))
    {
        FlushRun(inTable);
        m_runProps = chars;
    }
    m_run.append(text);
}

void CDocumentBuilder::BeginNumberText()
{
    m_numberText.clear();
}

void CDocumentBuilder::AppendNumberText(QStringView text, const CharProps& chars)
{
    QString shown = text.toString();
    shown.removeIf(IsNotText);
    if (shown.isEmpty())
        return;
    if (m_numberText.isEmpty())
        m_numberTextProps = chars;
    m_numberText.append(shown);
}

void CDocumentBuilder::FlushRun(bool inTable)
{
    if (m_run.isEmpty())
        return;
    EnsureBlock(inTable);
    m_cursor.insertText(m_run, CharFormat(m_runProps));
    m_run.resize(0); // keeps its room for the next run
}

void CDocumentBuilder::EnsureBlock(bool inTable)
{
    if (inTable)
    {
        const CTableBuilder::Place place = m_tables.EnterCell();
        if (place != CTableBuilder::Place::Unchanged)
            m_pendingBreak = place == CTableBuilder::Place::EndOfLastCell;
    }
    else if (m_tables.InTable())
    {
        m_tables.Leave();
        m_pendingBreak = false;
    }
    if (m_pendingBreak)
    {
        // The new paragraph joins no list: it would join the one before's, and Qt takes time in proportion to
        // a list's length to add a paragraph to it or take one out.
        QTextBlockFormat format = m_cursor.blockFormat();
        format.clearProperty(QTextFormat::ObjectIndex);
        m_cursor.insertBlock(format);
        m_pendingBreak = false;
        m_blockPageBreak = std::exchange(m_pageBreakNext, false);
    }
}

void CDocumentBuilder::EndParagraph(const ParaProps& para, const CharProps& chars)
{
    FlushRun(para.inTable);
    EnsureBlock(para.inTable);
    FinishBlock(para, chars);
    m_pendingBreak = true;
}

void CDocumentBuilder::EndSection(const ParaProps& para, const CharProps& chars)
{
    FlushRun(para.inTable);
    if (!m_pendingBreak)
        EndParagraph(para, chars);
}

void CDocumentBuilder::PageBreak(const ParaProps& para, const CharProps& chars)
{
    FlushRun(para.inTable);
    if (!m_pendingBreak && m_cursor.block().length() > 1)
        EndParagraph(para, chars);
    m_pageBreakNext = true;
}

void CDocumentBuilder::EndCell(const ParaProps& para, const CharProps& chars)
{
    FlushRun(para.inTable);
    EnsureBlock(true);
    FinishBlock(para, chars);
    m_tables.EndCell();
}

void CDocumentBuilder::EndRow(bool inTable)
{
    FlushRun(inTable);
    m_tables.EndRow();
}

void CDocumentBuilder::FinishBlock(const ParaProps& para, const CharProps& chars)
{
    // A rich-edit reader shows \pntext only where the paragraph has no \pn; the export numbers its agenda
    // items that way (its \ls lists are for word processors), so the text is then the number and no list.
    const bool hasNumber = !m_numberText.isEmpty();
    const bool numberAsText = hasNumber && !para.numbered;
    if (numberAsText)
        QTextCursor(m_cursor.block()).insertText(m_numberText, CharFormat(m_numberTextProps));
    m_numberText.clear();
    const QTextBlockFormat& format = BlockFormat(para, numberAsText, std::exchange(m_blockPageBreak, false));
    // A paragraph begins with the format of the one before, mostly the one it ends with: setting it again
    // would cost as much as the paragraph's text.
    if (m_cursor.blockFormat() != format)
        m_cursor.setBlockFormat(format);
    if (m_cursor.block().length() == 1)
        m_cursor.setBlockCharFormat(CharFormat(chars));
    // The list is joined after the block format is set: setting it would take the block out of the list,
    // and a list left without blocks is deleted.
    if (QTextList* list = numberAsText ? nullptr : ListFor(para))
    {
        list->add(m_cursor.block());
        // The editor shows a number in the paragraph's own character format: that of the number's text.
        if (hasNumber && list->format().style() <= QTextListFormat::ListDecimal)
            m_cursor.setBlockCharFormat(CharFormat(m_numberTextProps));
    }
    else if (numberAsText)
        m_numberingContinues = false;
    if (para.ruleAbove)
    {
        // A rule above a paragraph is drawn as the rule below the one before it.
        const QTextBlock previous = m_cursor.block().previous();
        if (previous.isValid())
        {
            QTextBlockFormat rule;
            rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                             QTextLength(QTextLength::PercentageLength, 100));
            QTextCursor(previous).mergeBlockFormat(rule);
        }
    }
}

const QTextBlockFormat& CDocumentBuilder::BlockFormat(const ParaProps& para, bool numberAsText,
                                                      bool pageBreak)
{
    // Paragraphs mostly share their formatting: making the format costs more than comparing the words.
    if (m_blockFormat.made && m_blockFormat.para == para && m_blockFormat.numberAsText == numberAsText &&
        m_blockFormat.pageBreak == pageBreak)
        return m_blockFormat.format;
    m_blockFormat.made = true;
    m_blockFormat.para = para;
    m_blockFormat.numberAsText = numberAsText;
    m_blockFormat.pageBreak = pageBreak;
    QTextBlockFormat& format = m_blockFormat.format;
    format = QTextBlockFormat();
    format.setAlignment(para.align);
    if (!para.tabs.empty())
    {
        QList<QTextOption::Tab> tabs;
        for (double tab : para.tabs)
            tabs.append(QTextOption::Tab(tab, QTextOption::LeftTab));
        format.setTabPositions(tabs);
    }
    if (numberAsText || (para.listOverride == 0 && !para.numbered))
    {
        // A list item's indent is the list's own.
        format.setLeftMargin(para.leftIndent / TWIPS_PER_PIXEL);
        format.setRightMargin(para.rightIndent / TWIPS_PER_PIXEL);
        format.setTextIndent(para.firstIndent / TWIPS_PER_PIXEL);
    }
    format.setTopMargin(para.spaceBefore / TWIPS_PER_PIXEL);
    format.setBottomMargin(para.spaceAfter / TWIPS_PER_PIXEL);
    if (para.lineMultiple && para.lineSpacing > 0 && para.lineSpacing != SINGLE_LINE)
        format.setLineHeight(std::min(para.lineSpacing, 10 * SINGLE_LINE) * 100.0 / SINGLE_LINE,
                             QTextBlockFormat::ProportionalHeight);
    else if (!para.lineMultiple && para.lineSpacing != 0)
        format.setLineHeight(std::abs(para.lineSpacing) / TWIPS_PER_PIXEL,
                             para.lineSpacing < 0 ? QTextBlockFormat::FixedHeight
                                                  : QTextBlockFormat::MinimumHeight);
    if (para.ruleBelow)
        format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                           QTextLength(QTextLength::PercentageLength, 100));
    if (pageBreak)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return format;
}

QTextList* CDocumentBuilder::ListFor(const ParaProps& para)
{
    if (para.listOverride > 0)
    {
        m_numberingContinues = false;
        const qint64 key = qint64(para.listOverride) * 16 + para.listLevel;
        if (QTextList* list = m_listOfOverride.value(key); list && list->count() < MAX_LIST_ITEMS)
            return list;
        int numberFormat = m_lists.NumberFormat(para.listOverride, para.listLevel);
        if (numberFormat == 255)
            return nullptr; // a list level that shows no number
        if (numberFormat < 0)
            numberFormat = para.numbered && para.bullet ? BULLET : 0;
        QTextListFormat format;
        format.setStyle(numberFormat == BULLET
                            ? StyleOfBullet(m_lists.Glyph(para.listOverride, para.listLevel))
                            : StyleOfNumberFormat(numberFormat));
        format.setIndent(para.listLevel + 1);
        QTextList* list = m_cursor.createList(format);
        m_listOfOverride.insert(key, list);
        return list;
    }
    if (!para.numbered)
    {
        m_numberingContinues = false;
        return nullptr;
    }
    // Rich-edit numbering: consecutive paragraphs of the same kind form one list.
    const QTextListFormat::Style style = para.bullet ? QTextListFormat::ListDisc : para.numberStyle;
    if (m_numberingList && m_numberingContinues && m_numberingStyle == style &&
        m_numberingList->count() < MAX_LIST_ITEMS)
        return m_numberingList;
    QTextListFormat format;
    format.setStyle(style);
    format.setIndent(1);
    m_numberingList = m_cursor.createList(format);
    m_numberingStyle = style;
    m_numberingContinues = true;
    return m_numberingList;
}

void CDocumentBuilder::Finish(const ParaProps& para, const CharProps& chars)
{
    FlushRun(para.inTable);
    if (!m_pendingBreak)
        FinishBlock(para, chars);
    m_tables.Finish();
}

void CDocumentBuilder::InsertImage(const InlineImage& image, bool inTable)
{
    QString name;
    if (!image.image.isNull())
    {
        name = QStringLiteral("rtfimage:%1").arg(++m_imageCount);
        m_document.addResource(QTextDocument::ImageResource, QUrl(name), image.image);
    }
    else
    {
        name = QStringLiteral("rtfimage:placeholder");
        if (!std::exchange(m_placeholderAdded, true))
            m_document.addResource(QTextDocument::ImageResource, QUrl(name), Placeholder());
    }
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(image.widthTwips / TWIPS_PER_PIXEL);
    format.setHeight(image.heightTwips / TWIPS_PER_PIXEL);
    if (!image.original.isEmpty())
        format.setProperty(RichTextProperty::ORIGINAL_GROUP, image.original);
    if (!image.png.isEmpty())
        format.setProperty(RichTextProperty::PNG_DATA, image.png);
    FlushRun(inTable);
    EnsureBlock(inTable);
    m_cursor.insertImage(format);
}

const QTextCharFormat& CDocumentBuilder::CharFormat(const CharProps& props)
{
    if (m_textOnly)
        return m_plainFormat;
    if (const unsigned changes = m_fonts.Changes() + m_colors.Changes(); changes != m_formatsChanges)
    {
        m_formats.clear();
        m_recentFormats = {};
        m_formatsChanges = changes;
    }
    // Runs mostly take turns between a few formats: those used last are found without hashing.
    for (const RecentFormat& recent : m_recentFormats)
    {
        if (recent.format != nullptr && recent.props == props)
            return *recent.format;
    }
    RecentFormat& replaced = m_recentFormats[m_nextRecent];
    m_nextRecent = (m_nextRecent + 1) % m_recentFormats.size();
    replaced.props = props;
    if (const auto found = m_formats.constFind(props); found != m_formats.constEnd())
    {
        replaced.format = &*found;
        return *found;
    }
    QTextCharFormat format;
    const QString family = m_fonts.Name(props.font);
    if (!family.isEmpty())
    {
        format.setFontFamilies(QStringList{family});
        format.setProperty(RichTextProperty::FAMILY_HASH, static_cast<int>(qHash(family)));
    }
    format.setFontPointSize(props.halfPoints / 2.0);
    format.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(props.italic);
    format.setFontUnderline(props.underline);
    format.setFontStrikeOut(props.strike);
    if (props.vertical != 0)
        format.setVerticalAlignment(props.vertical == 1 ? QTextCharFormat::AlignSuperScript
                                                        : QTextCharFormat::AlignSubScript);
    if (const QColor color = m_colors.Color(props.color); color.isValid())
        format.setForeground(color);
    if (const QColor color = m_colors.Color(props.background); color.isValid())
        format.setBackground(color);
    // The document looks up a copy of the format for every run it is given, and the copy keeps the hash of
    // its properties if this one has it: comparing with another format makes Qt work it out once, here.
    static const QTextCharFormat other = []
    {
        QTextCharFormat any;
        any.setFontFixedPitch(true);
        return any;
    }();
    static_cast<void>(format == other);
    // Adding to the table may move the formats in it.
    m_recentFormats = {};
    replaced.props = props;
    replaced.format = &*m_formats.insert(props, format);
    return *replaced.format;
}
} // namespace quorvane
