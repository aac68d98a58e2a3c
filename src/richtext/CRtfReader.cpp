#include "richtext/CRtfReader.h"

#include "richtext/MetafileBitmap.h"
#include "richtext/RichTextProperty.h"

#include <QPainter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>

enum class CRtfReader::Keyword : int
{
    Unknown,
    Skip,      // a destination whose content is never shown
    Container, // a group that holds shown content, such as a field's result
    Ansicpg,
    Deff,
    Uc,
    U,
    Fonttbl,
    Colortbl,
    Listtable,
    Listoverridetable,
    Pict,
    Object,
    Result,
    Pn,
    PnText,
    Tx,
    Font,
    Fcharset,
    Fs,
    Red,
    Green,
    Blue,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Super,
    Sub,
    NoSuperSub,
    Color,
    Background,
    Pard,
    Par,
    Line,
    Tab,
    Page,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    PnBullet,
    PnBody,
    PnContinue,
    PnLevel,
    PnDecimal,
    PnUpperLetter,
    PnLowerLetter,
    PnUpperRoman,
    PnLowerRoman,
    Ls,
    Ilvl,
    List,
    ListLevel,
    LevelNfc,
    ListId,
    ListOverride,
    BorderTop,
    BorderBottom,
    BorderOther,
    BorderNone,
    PngBlip,
    JpegBlip,
    Dib,
    Wmf,
    OtherBlip,
    Picw,
    Pich,
    Picwgoal,
    Pichgoal,
    Picscalex,
    Picscaley,
    Bin,
    Objw,
    Objh,
    Trowd,
    Cellx,
    Intbl,
    Cell,
    Row,
    Character, // a word that stands for one character, such as \emdash
};

namespace
{
constexpr int MAX_DEPTH = 1000;
constexpr int MAX_PICTURE_TWIPS = 31680; // 22 inches
constexpr double TWIPS_PER_PIXEL = 15.0; // documents are laid out at 96 pixels per inch

const std::array<signed char, 256> HEX_VALUES = []
{
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int c = 0; c < 10; ++c)
        values['0' + c] = static_cast<signed char>(c);
    for (int c = 0; c < 6; ++c)
    {
        values['a' + c] = static_cast<signed char>(10 + c);
        values['A' + c] = static_cast<signed char>(10 + c);
    }
    return values;
}();

int HexValue(char c)
{
    return HEX_VALUES[static_cast<unsigned char>(c)];
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int ClampTwips(qint64 twips)
{
    return static_cast<int>(std::clamp<qint64>(twips, 15, MAX_PICTURE_TWIPS));
}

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

// Control characters other than the tab, and the object character of a picture that is not there.
bool IsNotText(QChar c)
{
    return (c < u' ' && c != u'\t') || c == QChar::ObjectReplacementCharacter;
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
    case 23:
        return QTextListFormat::ListDisc;
    default:
        return QTextListFormat::ListDecimal;
    }
}
} // namespace

const std::unordered_map<std::string_view, CRtfReader::WordInfo>& CRtfReader::Words()
{
    static const std::unordered_map<std::string_view, WordInfo> words = []
    {
        std::unordered_map<std::string_view, WordInfo> map;
        auto add = [&map](std::string_view word, Keyword keyword, char16_t character = 0) {
            map.emplace(word, WordInfo{keyword, character});
        };
        using K = Keyword;
        for (std::string_view skip : {"info",
                                      "stylesheet",
                                      "footer",
                                      "footerl",
                                      "footerr",
                                      "footerf",
                                      "header",
                                      "headerl",
                                      "headerr",
                                      "headerf",
                                      "fldinst",
                                      "listtext",
                                      "nonshppict",
                                      "shpinst",
                                      "themedata",
                                      "datastore",
                                      "colorschememapping",
                                      "latentstyles",
                                      "rsidtbl",
                                      "generator",
                                      "xmlnstbl",
                                      "mmathPr",
                                      "footnote",
                                      "annotation",
                                      "atnid",
                                      "atnauthor",
                                      "atrfstart",
                                      "atrfend",
                                      "bkmkstart",
                                      "bkmkend",
                                      "pgdsctbl",
                                      "filetbl",
                                      "revtbl",
                                      "template",
                                      "userprops",
                                      "xe",
                                      "tc",
                                      "pntxtb",
                                      "pntxta",
                                      "pnseclvl",
                                      "leveltext",
                                      "levelnumbers",
                                      "listname",
                                      "objdata",
                                      "objclass",
                                      "objname",
                                      "objalias",
                                      "comment",
                                      "ftnsep",
                                      "ftnsepc",
                                      "ftncn",
                                      "aftnsep",
                                      "aftnsepc",
                                      "aftncn",
                                      "private",
                                      "fldtype",
                                      "formfield",
                                      "do",
                                      "docvar",
                                      "wgrffmtfilter",
                                      "nesttableprops",
                                      "listpicture",
                                      "picprop",
                                      "blipuid",
                                      "falt",
                                      "panose",
                                      "fname",
                                      "fontemb",
                                      "fontfile",
                                      "shpgrp",
                                      "protusertbl",
                                      "passwordhash",
                                      "nextfile",
                                      "lfolevel",
                                      "txe",
                                      "fchars",
                                      "lchars",
                                      "oldcprops",
                                      "oldpprops",
                                      "oldtprops",
                                      "oldsprops",
                                      "operator",
                                      "author",
                                      "title",
                                      "subject",
                                      "keywords",
                                      "doccomm",
                                      "company",
                                      "category",
                                      "manager",
                                      "hlinkbase",
                                      "ud",
                                      "upr",
                                      "pgptbl",
                                      "ebcstart",
                                      "ebcend",
                                      "ebcgroup",
                                      "mmath",
                                      "sp",
                                      "ioprops"})
            add(skip, K::Skip);
        for (std::string_view container : {"shppict", "shprslt", "field", "fldrslt"})
            add(container, K::Container);
        add("ansicpg", K::Ansicpg);
        add("deff", K::Deff);
        add("uc", K::Uc);
        add("u", K::U);
        add("fonttbl", K::Fonttbl);
        add("colortbl", K::Colortbl);
        add("listtable", K::Listtable);
        add("listoverridetable", K::Listoverridetable);
        add("pict", K::Pict);
        add("object", K::Object);
        add("result", K::Result);
        add("pn", K::Pn);
        add("pntext", K::PnText);
        add("tx", K::Tx);
        add("f", K::Font);
        add("fcharset", K::Fcharset);
        add("fs", K::Fs);
        add("red", K::Red);
        add("green", K::Green);
        add("blue", K::Blue);
        add("plain", K::Plain);
        add("b", K::Bold);
        add("i", K::Italic);
        for (std::string_view underline :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            add(underline, K::Underline);
        add("ulnone", K::UnderlineNone);
        add("strike", K::Strike);
        add("striked", K::Strike);
        add("v", K::Hidden);
        add("super", K::Super);
        add("up", K::Super);
        add("sub", K::Sub);
        add("dn", K::Sub);
        add("nosupersub", K::NoSuperSub);
        add("cf", K::Color);
        add("cb", K::Background);
        add("highlight", K::Background);
        add("chcbpat", K::Background);
        add("pard", K::Pard);
        add("par", K::Par);
        add("sect", K::Par);
        add("line", K::Line);
        add("tab", K::Tab);
        add("page", K::Page);
        add("ql", K::Ql);
        add("qc", K::Qc);
        add("qr", K::Qr);
        add("qj", K::Qj);
        add("li", K::Li);
        add("ri", K::Ri);
        add("fi", K::Fi);
        add("sb", K::Sb);
        add("sa", K::Sa);
        add("pnlvlblt", K::PnBullet);
        add("pnlvlbody", K::PnBody);
        add("pnlvlcont", K::PnContinue);
        add("pnlvl", K::PnLevel);
        add("pndec", K::PnDecimal);
        add("pnucltr", K::PnUpperLetter);
        add("pnlcltr", K::PnLowerLetter);
        add("pnucrm", K::PnUpperRoman);
        add("pnlcrm", K::PnLowerRoman);
        add("ls", K::Ls);
        add("ilvl", K::Ilvl);
        add("list", K::List);
        add("listlevel", K::ListLevel);
        add("levelnfc", K::LevelNfc);
        add("levelnfcn", K::LevelNfc);
        add("listid", K::ListId);
        add("listoverride", K::ListOverride);
        add("brdrt", K::BorderTop);
        add("brdrb", K::BorderBottom);
        add("brdrl", K::BorderOther);
        add("brdrr", K::BorderOther);
        add("box", K::BorderOther);
        add("brdrbar", K::BorderOther);
        add("brdrbtw", K::BorderOther);
        add("brdrnone", K::BorderNone);
        add("brdrnil", K::BorderNone);
        add("pngblip", K::PngBlip);
        add("jpegblip", K::JpegBlip);
        add("dibitmap", K::Dib);
        add("wmetafile", K::Wmf);
        add("emfblip", K::OtherBlip);
        add("pmmetafile", K::OtherBlip);
        add("macpict", K::OtherBlip);
        add("wbitmap", K::OtherBlip);
        add("picw", K::Picw);
        add("pich", K::Pich);
        add("picwgoal", K::Picwgoal);
        add("pichgoal", K::Pichgoal);
        add("picscalex", K::Picscalex);
        add("picscaley", K::Picscaley);
        add("bin", K::Bin);
        add("objw", K::Objw);
        add("objh", K::Objh);
        add("trowd", K::Trowd);
        add("cellx", K::Cellx);
        add("intbl", K::Intbl);
        add("cell", K::Cell);
        add("nestcell", K::Par);
        add("row", K::Row);
        add("emdash", K::Character, u'\u2014');
        add("endash", K::Character, u'\u2013');
        add("bullet", K::Character, u'\u2022');
        add("lquote", K::Character, u'\u2018');
        add("rquote", K::Character, u'\u2019');
        add("ldblquote", K::Character, u'\u201C');
        add("rdblquote", K::Character, u'\u201D');
        add("emspace", K::Character, u'\u2003');
        add("enspace", K::Character, u'\u2002');
        add("qmspace", K::Character, u'\u2005');
        add("zwj", K::Character, u'\u200D');
        add("zwnj", K::Character, u'\u200C');
        add("zwbo", K::Character, u'\u200B');
        add("ltrmark", K::Character, u'\u200E');
        add("rtlmark", K::Character, u'\u200F');
        return map;
    }();
    return words;
}

void CRtfReader::Read(QByteArrayView bytes, QTextDocument& document)
{
    CRtfReader reader(bytes, document);
    const bool undo = document.isUndoRedoEnabled();
    document.clear();
    document.setUndoRedoEnabled(false);
    reader.m_cursor = QTextCursor(&document);
    reader.m_cursor.beginEditBlock();
    QByteArrayView start = bytes;
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.sliced(3);
    while (!start.isEmpty() && (start.front() == ' ' || start.front() == '\r' || start.front() == '\n'))
        start = start.sliced(1);
    if (start.startsWith("{\\rtf") || start.startsWith("{\\pwi"))
    {
        reader.m_p = start.data();
        reader.ReadRtf();
    }
    else
        reader.ReadPlainText();
    reader.m_cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

CRtfReader::CRtfReader(QByteArrayView bytes, QTextDocument& document)
    : m_begin(bytes.data()), m_p(bytes.data()), m_end(bytes.data() + bytes.size()), m_document(document)
{
    m_stack.emplace_back();
}

void CRtfReader::ReadPlainText()
{
    QByteArrayView bytes(m_begin, m_end - m_begin);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
    {
        // Not UTF-8: text of the Windows era, in its usual code page.
        text.clear();
        CodePage(1252).Decode(bytes.data(), bytes.size(), text);
    }
    text.remove(QChar(0));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    m_cursor.insertText(text);
}

void CRtfReader::ReadRtf()
{
    while (m_p < m_end && !m_done)
    {
        switch (*m_p)
        {
        case '{':
            PushGroup();
            break;
        case '}':
            ++m_p;
            PopGroup();
            break;
        case '\\':
            ParseControl();
            break;
        case '\r':
        case '\n':
            ++m_p;
            break;
        default:
            OnText();
            break;
        }
    }
    if (!m_done)
        Finish();
}

void CRtfReader::PushGroup()
{
    FlushBytes();
    m_skipChars = 0;
    m_ignorable = false;
    if (m_stack.size() >= MAX_DEPTH)
        ++m_overflowDepth;
    else
        m_stack.push_back(m_stack.back());
    ++m_p;
}

void CRtfReader::PopGroup()
{
    FlushBytes();
    m_skipChars = 0;
    m_ignorable = false;
    if (m_overflowDepth > 0)
    {
        --m_overflowDepth;
        return;
    }
    if (m_stack.size() <= 1)
        return; // a closing brace too many
    if (m_stack.size() == 2)
    {
        // The document's own group ends: whatever follows it is not part of the document.
        Finish();
        m_done = true;
        return;
    }
    const Destination ending = Top().destination;
    const Destination outer = m_stack[m_stack.size() - 2].destination;
    if (ending == Destination::FontTable && !m_fontName.isEmpty())
    {
        m_fonts.insert(m_fontNumber, Font{m_fontName.trimmed(), m_fontCharset});
        m_fontName.clear();
    }
    if (ending == Destination::Picture && outer != Destination::Picture)
        FinishPicture();
    if (ending == Destination::Object && outer != Destination::Object && outer != Destination::ObjectResult)
        FinishObject();
    m_stack.pop_back();
}

void CRtfReader::SkipGroup()
{
    // The group's content is never shown: find its end without reading it, binary data included.
    int depth = 1;
    while (m_p < m_end)
    {
        const char c = *m_p++;
        if (c == '{')
            ++depth;
        else if (c == '}')
        {
            if (--depth == 0)
                break;
        }
        else if (c == '\\' && m_p < m_end)
        {
            if (m_end - m_p > 3 && m_p[0] == 'b' && m_p[1] == 'i' && m_p[2] == 'n' && IsDigit(m_p[3]))
            {
                m_p += 3;
                qint64 count = 0;
                while (m_p < m_end && IsDigit(*m_p))
                    count = std::min<qint64>(count * 10 + (*m_p++ - '0'), INT_MAX);
                if (m_p < m_end && *m_p == ' ')
                    ++m_p;
                m_p += std::min<qint64>(count, m_end - m_p);
            }
            else
                ++m_p;
        }
    }
    m_skipChars = 0;
    m_ignorable = false;
    if (m_overflowDepth > 0)
        --m_overflowDepth;
    else if (m_stack.size() > 2)
        m_stack.pop_back();
    else if (m_stack.size() == 2)
    {
        Finish();
        m_done = true;
    }
}

void CRtfReader::ParseControl()
{
    ++m_p; // the backslash
    if (m_p >= m_end)
        return;
    if (!IsLetter(*m_p))
    {
        OnSymbol(*m_p++);
        return;
    }
    const char* wordStart = m_p;
    m_wordStart = m_p - 1;
    while (m_p < m_end && IsLetter(*m_p))
        ++m_p;
    const std::string_view word(wordStart, static_cast<size_t>(m_p - wordStart));
    bool hasParam = false;
    bool negative = false;
    qint64 value = 0;
    if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && IsDigit(m_p[1]))
    {
        negative = true;
        ++m_p;
    }
    while (m_p < m_end && IsDigit(*m_p))
    {
        hasParam = true;
        value = std::min<qint64>(value * 10 + (*m_p++ - '0'), INT_MAX); // saturates instead of overflowing
    }
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    OnWord(word, hasParam, static_cast<int>(negative ? -value : value));
}

void CRtfReader::OnSymbol(char symbol)
{
    if (symbol == '*')
    {
        m_ignorable = true;
        return;
    }
    if (symbol == '\'')
    {
        if (m_end - m_p < 2 || HexValue(m_p[0]) < 0 || HexValue(m_p[1]) < 0)
        {
            // A damaged escape: its digits are not text.
            while (m_p < m_end && HexValue(*m_p) >= 0)
                ++m_p;
            return;
        }
        const char byte = static_cast<char>(HexValue(m_p[0]) * 16 + HexValue(m_p[1]));
        m_p += 2;
        if (m_skipChars > 0)
        {
            --m_skipChars;
            return;
        }
        AppendByte(byte);
        return;
    }
    FlushBytes();
    if (m_skipChars > 0)
    {
        --m_skipChars;
        return;
    }
    switch (symbol)
    {
    case '\\':
    case '{':
    case '}':
    {
        const QChar c = QLatin1Char(symbol);
        AppendText(QStringView(&c, 1));
        break;
    }
    case '~':
        AppendText(u"\u00A0");
        break;
    case '-':
        AppendText(u"\u00AD");
        break;
    case '_':
        AppendText(u"\u2011");
        break;
    case '\r':
    case '\n':
        if (Top().destination == Destination::Text)
            EndParagraph();
        break;
    default:
        break;
    }
}

void CRtfReader::OnWord(std::string_view word, bool hasParam, int param)
{
    FlushBytes();
    const auto found = Words().find(word);
    const Keyword keyword = found == Words().end() ? Keyword::Unknown : found->second.keyword;
    const bool ignorable = std::exchange(m_ignorable, false);
    // Beyond the cap on nesting a group has no state of its own, so no destination can begin there.
    const bool destination =
        keyword == Keyword::Fonttbl || keyword == Keyword::Colortbl || keyword == Keyword::Listtable ||
        keyword == Keyword::Listoverridetable || keyword == Keyword::Pn || keyword == Keyword::PnText ||
        keyword == Keyword::Pict || keyword == Keyword::Object || keyword == Keyword::Result;
    if (m_overflowDepth == 0 && OnDestination(keyword))
        return;
    if (ignorable || keyword == Keyword::Skip || (m_overflowDepth > 0 && destination))
    {
        SkipGroup();
        return;
    }
    GroupState& state = Top();
    switch (state.destination)
    {
    case Destination::FontTable:
        if (keyword == Keyword::Font)
        {
            m_fontNumber = param;
            m_fontCharset = -1;
            m_fontName.clear();
        }
        else if (keyword == Keyword::Fcharset)
            m_fontCharset = param;
        else if (keyword == Keyword::U)
        {
            const QChar c(static_cast<char16_t>(param));
            AppendText(QStringView(&c, 1));
            m_skipChars = state.unicodeSkip;
        }
        return;
    case Destination::ColorTable:
        if (keyword == Keyword::Red)
            m_red = std::clamp(param, 0, 255);
        else if (keyword == Keyword::Green)
            m_green = std::clamp(param, 0, 255);
        else if (keyword == Keyword::Blue)
            m_blue = std::clamp(param, 0, 255);
        return;
    case Destination::ListTable:
        if (keyword == Keyword::List)
            m_listDefinitions.emplace_back();
        else if (m_listDefinitions.empty())
            return;
        else if (keyword == Keyword::ListLevel)
            m_listDefinitions.back().levels.emplace_back();
        else if (keyword == Keyword::LevelNfc && !m_listDefinitions.back().levels.empty())
            m_listDefinitions.back().levels.back().numberFormat = param;
        else if (keyword == Keyword::ListId)
            m_listDefinitions.back().id = param;
        return;
    case Destination::ListOverrideTable:
        if (keyword == Keyword::ListOverride)
            m_overrideListId = 0;
        else if (keyword == Keyword::ListId)
            m_overrideListId = param;
        else if (keyword == Keyword::Ls)
            m_listOverrides.insert(param, m_overrideListId);
        return;
    case Destination::Numbering:
    {
        // The \pn group describes the paragraph of the group around it.
        ParaProps& para = m_stack[m_stack.size() - 2].para;
        switch (keyword)
        {
        case Keyword::PnBullet:
            para.numbered = true;
            para.bullet = true;
            break;
        case Keyword::PnBody:
        case Keyword::PnLevel:
            para.numbered = true;
            para.bullet = false;
            break;
        case Keyword::PnContinue:
            para.numbered = false;
            break;
        case Keyword::PnDecimal:
            para.numberStyle = QTextListFormat::ListDecimal;
            break;
        case Keyword::PnUpperLetter:
            para.numberStyle = QTextListFormat::ListUpperAlpha;
            break;
        case Keyword::PnLowerLetter:
            para.numberStyle = QTextListFormat::ListLowerAlpha;
            break;
        case Keyword::PnUpperRoman:
            para.numberStyle = QTextListFormat::ListUpperRoman;
            break;
        case Keyword::PnLowerRoman:
            para.numberStyle = QTextListFormat::ListLowerRoman;
            break;
        default:
            break;
        }
        return;
    }
    case Destination::Picture:
        switch (keyword)
        {
        case Keyword::PngBlip:
        case Keyword::JpegBlip:
        case Keyword::Dib:
        case Keyword::Wmf:
        case Keyword::OtherBlip:
            m_picture.type = static_cast<int>(keyword);
            break;
        case Keyword::Picw:
            m_picture.pixelWidth = param;
            break;
        case Keyword::Pich:
            m_picture.pixelHeight = param;
            break;
        case Keyword::Picwgoal:
            m_picture.goalWidth = param;
            break;
        case Keyword::Pichgoal:
            m_picture.goalHeight = param;
            break;
        case Keyword::Picscalex:
            m_picture.scaleX = std::clamp(param, 1, 1000);
            break;
        case Keyword::Picscaley:
            m_picture.scaleY = std::clamp(param, 1, 1000);
            break;
        case Keyword::Bin:
        {
            const qint64 count = std::clamp<qint64>(param, 0, m_end - m_p);
            m_picture.data.append(m_p, static_cast<qsizetype>(count));
            m_p += count;
            break;
        }
        default:
            break;
        }
        return;
    case Destination::Object:
        if (keyword == Keyword::Objw)
            m_objectWidth = param;
        else if (keyword == Keyword::Objh)
            m_objectHeight = param;
        else if (keyword == Keyword::Bin)
            SkipBinary(param);
        return;
    case Destination::ObjectResult:
        if (keyword == Keyword::Bin)
            SkipBinary(param);
        return;
    case Destination::NumberText:
        switch (keyword)
        {
        case Keyword::Tab:
        case Keyword::U:
        case Keyword::Character:
        case Keyword::Uc:
        case Keyword::Font:
        case Keyword::Fs:
        case Keyword::Plain:
        case Keyword::Bold:
        case Keyword::Italic:
        case Keyword::Underline:
        case Keyword::UnderlineNone:
        case Keyword::Strike:
        case Keyword::Color:
            OnTextWord(keyword, hasParam, param, found == Words().end() ? 0 : found->second.character);
            break;
        default:
            break;
        }
        return;
    case Destination::Text:
        OnTextWord(keyword, hasParam, param, found == Words().end() ? 0 : found->second.character);
        return;
    }
}

bool CRtfReader::OnDestination(Keyword keyword)
{
    GroupState& state = Top();
    // The document's tables begin in its text, never inside a picture, an object or another table.
    const bool table = keyword == Keyword::Fonttbl || keyword == Keyword::Colortbl ||
                       keyword == Keyword::Listtable || keyword == Keyword::Listoverridetable;
    if (table && state.destination != Destination::Text)
        return false;
    switch (keyword)
    {
    case Keyword::Container:
        return true;
    case Keyword::Fonttbl:
        state.destination = Destination::FontTable;
        m_fontName.clear();
        return true;
    case Keyword::Colortbl:
        state.destination = Destination::ColorTable;
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        return true;
    case Keyword::Listtable:
        state.destination = Destination::ListTable;
        return true;
    case Keyword::Listoverridetable:
        state.destination = Destination::ListOverrideTable;
        return true;
    case Keyword::Pn:
        if (state.destination != Destination::Text || m_stack.size() < 3)
            return false;
        state.destination = Destination::Numbering;
        m_stack[m_stack.size() - 2].para.numbered = true;
        return true;
    case Keyword::PnText:
        if (state.destination != Destination::Text)
            return false;
        state.destination = Destination::NumberText;
        m_numberText.clear();
        return true;
    case Keyword::Pict:
        if (state.destination != Destination::Text && state.destination != Destination::ObjectResult)
            return false;
        state.destination = Destination::Picture;
        m_picture = Picture{};
        m_picture.start = m_wordStart - m_begin;
        return true;
    case Keyword::Object:
        if (state.destination != Destination::Text || m_inObject)
            return false;
        state.destination = Destination::Object;
        m_inObject = true;
        m_objectStart = m_wordStart - m_begin;
        m_objectImage = QImage();
        m_objectWidth = m_objectHeight = 0;
        return true;
    case Keyword::Result:
        if (state.destination != Destination::Object)
            return false;
        state.destination = Destination::ObjectResult;
        return true;
    default:
        return false;
    }
}

void CRtfReader::OnTextWord(Keyword keyword, bool hasParam, int param, char16_t character)
{
    GroupState& state = Top();
    CharProps& chars = state.chars;
    ParaProps& para = state.para;
    const bool on = !hasParam || param != 0;
    if (m_skipChars > 0)
    {
        // The fallback of a \u character may be a control word; paragraph structure ends it.
        if (keyword != Keyword::Par && keyword != Keyword::Pard && keyword != Keyword::Cell &&
            keyword != Keyword::Row && keyword != Keyword::Line && keyword != Keyword::Page)
        {
            --m_skipChars;
            return;
        }
        m_skipChars = 0;
    }
    switch (keyword)
    {
    case Keyword::Ansicpg:
        if (param > 0)
            m_ansiCodePage = param;
        break;
    case Keyword::Deff:
        m_defaultFont = param;
        break;
    case Keyword::Uc:
        state.unicodeSkip = std::clamp(param, 0, 16);
        break;
    case Keyword::U:
    {
        const QChar c(static_cast<char16_t>(param));
        AppendText(QStringView(&c, 1));
        m_skipChars = state.unicodeSkip;
        break;
    }
    case Keyword::Character:
    {
        const QChar c(character);
        AppendText(QStringView(&c, 1));
        break;
    }
    case Keyword::Font:
        chars.font = param;
        break;
    case Keyword::Fs:
        chars.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
        break;
    case Keyword::Plain:
        chars = CharProps{};
        break;
    case Keyword::Bold:
        chars.bold = on;
        break;
    case Keyword::Italic:
        chars.italic = on;
        break;
    case Keyword::Underline:
        chars.underline = on;
        break;
    case Keyword::UnderlineNone:
        chars.underline = false;
        break;
    case Keyword::Strike:
        chars.strike = on;
        break;
    case Keyword::Hidden:
        chars.hidden = on;
        break;
    case Keyword::Super:
        chars.vertical = on ? 1 : 0;
        break;
    case Keyword::Sub:
        chars.vertical = on ? 2 : 0;
        break;
    case Keyword::NoSuperSub:
        chars.vertical = 0;
        break;
    case Keyword::Color:
        chars.color = std::max(param, 0);
        break;
    case Keyword::Background:
        chars.background = std::max(param, 0);
        break;
    case Keyword::Pard:
        para = ParaProps{};
        break;
    case Keyword::Par:
        EndParagraph();
        break;
    case Keyword::Line:
        AppendText(u"\u2028");
        break;
    case Keyword::Tab:
        AppendText(u"\t");
        break;
    case Keyword::Page:
        FlushRun();
        if (!m_pendingBreak && m_cursor.block().length() > 1)
            EndParagraph();
        m_pageBreakNext = true;
        break;
    case Keyword::Ql:
        para.align = Qt::AlignLeft;
        break;
    case Keyword::Qc:
        para.align = Qt::AlignHCenter;
        break;
    case Keyword::Qr:
        para.align = Qt::AlignRight;
        break;
    case Keyword::Qj:
        para.align = Qt::AlignJustify;
        break;
    case Keyword::Li:
        para.leftIndent = param;
        break;
    case Keyword::Ri:
        para.rightIndent = param;
        break;
    case Keyword::Fi:
        para.firstIndent = param;
        break;
    case Keyword::Sb:
        para.spaceBefore = param;
        break;
    case Keyword::Sa:
        para.spaceAfter = param;
        break;
    case Keyword::Tx:
        para.tabs.push_back(param / TWIPS_PER_PIXEL);
        break;
    case Keyword::Ls:
        para.listOverride = param;
        break;
    case Keyword::Ilvl:
        para.listLevel = std::clamp(param, 0, 8);
        break;
    case Keyword::BorderTop:
        para.ruleAbove = true;
        para.borderSide = 1;
        break;
    case Keyword::BorderBottom:
        para.ruleBelow = true;
        para.borderSide = 2;
        break;
    case Keyword::BorderOther:
        para.borderSide = 3;
        break;
    case Keyword::BorderNone:
        if (para.borderSide == 1)
            para.ruleAbove = false;
        else if (para.borderSide == 2)
            para.ruleBelow = false;
        break;
    case Keyword::Trowd:
        m_rowCells = 0;
        break;
    case Keyword::Cellx:
        ++m_rowCells;
        break;
    case Keyword::Intbl:
        para.inTable = true;
        break;
    case Keyword::Cell:
        EndCell();
        break;
    case Keyword::Row:
        FlushRun();
        if (m_table)
        {
            m_rowEnded = true;
            m_cellEnded = false;
        }
        break;
    case Keyword::Bin:
        SkipBinary(param);
        break;
    default:
        break;
    }
}

void CRtfReader::SkipBinary(int count)
{
    m_p += std::clamp<qint64>(count, 0, m_end - m_p);
}

void CRtfReader::OnText()
{
    const Destination destination = Top().destination;
    if (destination == Destination::Picture)
    {
        ReadHex();
        return;
    }
    while (m_p < m_end && m_skipChars > 0)
    {
        const char c = *m_p;
        if (c == '\\' || c == '{' || c == '}')
            return;
        ++m_p;
        if (c != '\r' && c != '\n')
            --m_skipChars;
    }
    const char* start = m_p;
    while (m_p < m_end)
    {
        const char c = *m_p;
        if (c == '\\' || c == '{' || c == '}' || static_cast<unsigned char>(c) < 0x20 ||
            static_cast<unsigned char>(c) >= 0x80)
            break;
        ++m_p;
    }
    if (m_p > start)
    {
        FlushBytes();
        if (destination != Destination::Text && destination != Destination::FontTable &&
            destination != Destination::ColorTable && destination != Destination::NumberText)
            return;
        if (destination == Destination::Text && CurrentCodePage() == CCodePage::SYMBOL)
        {
            // Letters in the Symbol font are Greek.
            for (const char* c = start; c < m_p; ++c)
                AppendByte(*c);
            FlushBytes();
        }
        else if (destination == Destination::Text && !Top().chars.hidden)
        {
            if (m_run.isEmpty())
                m_runProps = Top().chars;
            else if (!(m_runProps == Top().chars))
            {
                FlushRun();
                m_runProps = Top().chars;
            }
            m_run.append(QLatin1StringView(start, m_p - start));
        }
        else if (destination != Destination::Text)
            AppendText(QString::fromLatin1(start, m_p - start));
        return;
    }
    if (m_p < m_end && *m_p != '\\' && *m_p != '{' && *m_p != '}')
    {
        // A byte above ASCII written as it is is read in the current code page; of the control characters
        // only the tab is text.
        if (static_cast<unsigned char>(*m_p) >= 0x80)
            AppendByte(*m_p);
        else if (*m_p == '\t')
            AppendText(u"\t");
        ++m_p;
    }
}

void CRtfReader::ReadHex()
{
    QByteArray& data = m_picture.data;
    if (data.isEmpty())
        data.reserve((m_end - m_p) / 2);
    int high = m_picture.highNibble;
    while (m_p < m_end)
    {
        const char c = *m_p;
        const int value = HexValue(c);
        if (value >= 0)
        {
            if (high < 0)
                high = value;
            else
            {
                data.append(static_cast<char>(high * 16 + value));
                high = -1;
            }
        }
        else if (c == '\\' || c == '{' || c == '}')
            break;
        ++m_p;
    }
    m_picture.highNibble = high;
}

void CRtfReader::AppendByte(char byte)
{
    const Destination destination = Top().destination;
    if (destination == Destination::Text || destination == Destination::FontTable ||
        destination == Destination::NumberText)
        m_bytes.append(byte);
}

void CRtfReader::FlushBytes()
{
    if (m_bytes.isEmpty())
        return;
    QString text;
    CodePage(CurrentCodePage()).Decode(m_bytes.constData(), m_bytes.size(), text);
    m_bytes.clear();
    AppendText(text);
}

void CRtfReader::AppendText(QStringView text)
{
    GroupState& state = Top();
    if ((state.destination == Destination::Text || state.destination == Destination::NumberText) &&
        std::any_of(text.begin(), text.end(), IsNotText))
    {
        QString shown = text.toString();
        shown.removeIf(IsNotText);
        if (!shown.isEmpty())
            AppendText(shown);
        return;
    }
    switch (state.destination)
    {
    case Destination::Text:
        if (state.chars.hidden)
            return;

        if (m_run.isEmpty())
            m_runProps = state.chars;
        else if (!(m_runProps == state.chars))
        {
            FlushRun();
            m_runProps = state.chars;
        }
        m_run.append(text);
        return;
    case Destination::NumberText:
        if (m_numberText.isEmpty())
            m_numberTextProps = state.chars;
        m_numberText.append(text);
        return;
    case Destination::FontTable:
        for (QChar c : text)
        {
            if (c == u';')
            {
                m_fonts.insert(m_fontNumber, Font{m_fontName.trimmed(), m_fontCharset});
                m_fontName.clear();
            }
            else
                m_fontName.append(c);
        }
        return;
    case Destination::ColorTable:
        for (QChar c : text)
        {
            if (c != u';')
                continue;
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_colors.emplace_back();
            else
                m_colors.emplace_back(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0));
            m_red = m_green = m_blue = -1;
        }
        return;
    default:
        return;
    }
}

void CRtfReader::FlushRun()
{
    if (m_run.isEmpty())
        return;
    EnsureBlock(Top().para.inTable);
    m_cursor.insertText(m_run, CharFormat(m_runProps));
    m_run.clear();
}

void CRtfReader::EnsureBlock(bool inTable)
{
    if (inTable)
        EnterTableCell();
    else if (m_table)
        LeaveTable();
    if (m_pendingBreak)
    {
        m_cursor.insertBlock();
        m_pendingBreak = false;
        m_blockPageBreak = std::exchange(m_pageBreakNext, false);
    }
}

void CRtfReader::EnterTableCell()
{
    if (!m_table)
    {
        QTextTableFormat format;
        format.setCellPadding(2);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        m_table = m_cursor.insertTable(1, std::max(1, m_rowCells), format);
        m_row = m_column = 0;
        m_cellEnded = m_rowEnded = false;
        m_pendingBreak = false;
        return;
    }
    if (m_rowEnded)
    {
        m_table->appendRows(1);
        ++m_row;
        m_column = 0;
    }
    else if (m_cellEnded)
    {
        ++m_column;
        if (m_column >= m_table->columns())
            m_table->appendColumns(1);
    }
    else
        return;
    m_rowEnded = m_cellEnded = false;
    m_cursor = m_table->cellAt(m_row, m_column).firstCursorPosition();
    m_pendingBreak = false;
}

void CRtfReader::LeaveTable()
{
    m_cursor.setPosition(m_table->lastPosition() + 1);
    m_table = nullptr;
    m_pendingBreak = false;
}

void CRtfReader::EndParagraph()
{
    FlushRun();
    EnsureBlock(Top().para.inTable);
    FinishBlock();
    m_pendingBreak = true;
}

void CRtfReader::EndCell()
{
    FlushRun();
    EnsureBlock(true);
    FinishBlock();
    m_cellEnded = true;
}

void CRtfReader::FinishBlock()
{
    const GroupState& state = Top();
    const ParaProps& para = state.para;
    // A rich-edit reader shows \pntext only where the paragraph has no \pn; the export numbers its agenda
    // items that way (its \ls lists are for word processors), so the text is then the number and no list.
    const bool numberAsText = !m_numberText.isEmpty() && !para.numbered;
    if (numberAsText)
        QTextCursor(m_cursor.block()).insertText(m_numberText, CharFormat(m_numberTextProps));
    m_numberText.clear();
    QTextBlockFormat format;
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
    if (para.ruleBelow)
        format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                           QTextLength(QTextLength::PercentageLength, 100));
    if (std::exchange(m_blockPageBreak, false))
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.setBlockFormat(format);
    if (m_cursor.block().length() == 1)
        m_cursor.setBlockCharFormat(CharFormat(state.chars));
    // The list is joined after the block format is set: setting it would take the block out of the list,
    // and a list left without blocks is deleted.
    if (QTextList* list = numberAsText ? nullptr : ListFor(para))
        list->add(m_cursor.block());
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

QTextList* CRtfReader::ListFor(const ParaProps& para)
{
    if (para.listOverride > 0)
    {
        m_numberingContinues = false;
        const qint64 key = qint64(para.listOverride) * 16 + para.listLevel;
        if (QTextList* list = m_lists.value(key))
            return list;
        int numberFormat = -1;
        const int id = m_listOverrides.value(para.listOverride, -1);
        for (const ListDefinition& definition : m_listDefinitions)
        {
            if (definition.id == id && qsizetype(definition.levels.size()) > para.listLevel)
                numberFormat = definition.levels[para.listLevel].numberFormat;
        }
        if (numberFormat == 255)
            return nullptr; // a list level that shows no number
        if (numberFormat < 0)
            numberFormat = para.numbered && para.bullet ? 23 : 0;
        QTextListFormat format;
        format.setStyle(StyleOfNumberFormat(numberFormat));
        format.setIndent(para.listLevel + 1);
        QTextList* list = m_cursor.createList(format);
        m_lists.insert(key, list);
        return list;
    }
    if (!para.numbered)
    {
        m_numberingContinues = false;
        return nullptr;
    }
    // Rich-edit numbering: consecutive paragraphs of the same kind form one list.
    const QTextListFormat::Style style = para.bullet ? QTextListFormat::ListDisc : para.numberStyle;
    if (m_numberingList && m_numberingContinues && m_numberingStyle == style)
        return m_numberingList;
    QTextListFormat format;
    format.setStyle(style);
    format.setIndent(1);
    m_numberingList = m_cursor.createList(format);
    m_numberingStyle = style;
    m_numberingContinues = true;
    return m_numberingList;
}

void CRtfReader::Finish()
{
    FlushBytes();
    FlushRun();
    if (!m_pendingBreak)
        FinishBlock();
}

void CRtfReader::FinishPicture()
{
    const Picture& picture = m_picture;
    const auto type = static_cast<Keyword>(picture.type);
    QImage image;
    QByteArray png;
    bool keepOriginal = false;
    switch (type)
    {
    case Keyword::PngBlip:
    case Keyword::JpegBlip:
        image = QImage::fromData(picture.data);
        if (image.isNull())
            keepOriginal = true;
        else if (type == Keyword::PngBlip)
            png = picture.data;
        break;
    case Keyword::Dib:
        image = ImageFromDib(picture.data);
        keepOriginal = image.isNull();
        break;
    case Keyword::Wmf:
        image = BitmapOfMetafile(picture.data);
        keepOriginal = true;
        break;
    default:
        keepOriginal = true;
        break;
    }
    qint64 width = picture.goalWidth;
    qint64 height = picture.goalHeight;
    if (width <= 0 || height <= 0)
    {
        if (!image.isNull())
        {
            width = qint64(image.width() * TWIPS_PER_PIXEL);
            height = qint64(image.height() * TWIPS_PER_PIXEL);
        }
        else
        {
            // Metafiles give their extent in hundredths of a millimetre.
            width = qint64(picture.pixelWidth) * 1440 / 2540;
            height = qint64(picture.pixelHeight) * 1440 / 2540;
        }
    }
    width = width * picture.scaleX / 100;
    height = height * picture.scaleY / 100;
    if (m_inObject)
    {
        if (m_objectImage.isNull())
            m_objectImage = image;
        return;
    }
    const QByteArray original = keepOriginal ? OriginalGroup(picture.start) : QByteArray();
    InsertImage(image, ClampTwips(width), ClampTwips(height), original, png);
}

void CRtfReader::FinishObject()
{
    m_inObject = false;
    qint64 width = m_objectWidth;
    qint64 height = m_objectHeight;
    if ((width <= 0 || height <= 0) && !m_objectImage.isNull())
    {
        width = qint64(m_objectImage.width() * TWIPS_PER_PIXEL);
        height = qint64(m_objectImage.height() * TWIPS_PER_PIXEL);
    }
    InsertImage(m_objectImage, ClampTwips(width > 0 ? width : 1440), ClampTwips(height > 0 ? height : 1440),
                OriginalGroup(m_objectStart), QByteArray());
    m_objectImage = QImage();
}

QByteArray CRtfReader::OriginalGroup(qsizetype wordStart) const
{
    // From the destination word to the group's closing brace: what stood in the group before the word
    // (text, formatting) has been read as such and is written as such.
    QByteArray group = "{";
    group.append(m_begin + wordStart, m_p - m_begin - wordStart);
    return group;
}

void CRtfReader::InsertImage(const QImage& image, int widthTwips, int heightTwips, const QByteArray& original,
                             const QByteArray& png)
{
    const QString name = QStringLiteral("rtfimage:%1").arg(++m_imageCount);
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), image.isNull() ? Placeholder() : image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(widthTwips / TWIPS_PER_PIXEL);
    format.setHeight(heightTwips / TWIPS_PER_PIXEL);
    if (!original.isEmpty())
        format.setProperty(RichTextProperty::ORIGINAL_GROUP, original);
    if (!png.isEmpty())
        format.setProperty(RichTextProperty::PNG_DATA, png);
    // The picture sits in the group around the \pict group, whose state is the one in front of it.
    GroupState picture = m_stack.back();
    m_stack.pop_back();
    FlushRun();
    EnsureBlock(Top().para.inTable);
    m_cursor.insertImage(format);
    m_stack.push_back(picture);
}

CCodePage& CRtfReader::CodePage(int codePage)
{
    std::unique_ptr<CCodePage>& page = m_codePages[codePage];
    if (!page)
        page = std::make_unique<CCodePage>(codePage);
    return *page;
}

int CRtfReader::CurrentCodePage()
{
    const GroupState& state = Top();
    const int font = state.destination == Destination::FontTable ? m_fontNumber
                     : state.chars.font >= 0                     ? state.chars.font
                                                                 : m_defaultFont;
    const int charset =
        state.destination == Destination::FontTable ? m_fontCharset : m_fonts.value(font).charset;
    const int codePage = CCodePage::FromCharset(charset);
    return codePage != 0 ? codePage : m_ansiCodePage;
}

QString CRtfReader::FontName(int font) const
{
    const auto found = m_fonts.constFind(font >= 0 ? font : m_defaultFont);
    if (found != m_fonts.constEnd())
        return found->name;
    return m_fonts.value(m_defaultFont).name;
}

QTextCharFormat CRtfReader::CharFormat(const CharProps& props)
{
    if (m_cacheValid && m_cachedProps == props)
        return m_cachedFormat;
    QTextCharFormat format;
    const QString family = FontName(props.font);
    if (!family.isEmpty())
        format.setFontFamilies(QStringList{family});
    format.setFontPointSize(props.halfPoints / 2.0);
    format.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(props.italic);
    format.setFontUnderline(props.underline);
    format.setFontStrikeOut(props.strike);
    if (props.vertical != 0)
        format.setVerticalAlignment(props.vertical == 1 ? QTextCharFormat::AlignSuperScript
                                                        : QTextCharFormat::AlignSubScript);
    if (props.color > 0 && props.color < qsizetype(m_colors.size()) && m_colors[props.color].isValid())
        format.setForeground(m_colors[props.color]);
    if (props.background > 0 && props.background < qsizetype(m_colors.size()) &&
        m_colors[props.background].isValid())
        format.setBackground(m_colors[props.background]);
    m_cachedProps = props;
    m_cachedFormat = format;
    m_cacheValid = true;
    return format;
}
