/*
 * Turns the tokens of an RTF document into a QTextDocument. Read() pulls one token at a time and
 * passes it to a handler, which acts by the destination of the group on top of the stack: text and
 * its formatting go to the document builder, the rest to the font, color and list tables or the
 * picture reader. An opening brace copies the group's state and the closing one drops the copy.
 * Encoded bytes are gathered and decoded as a run, so FlushBytes() has to come before the font or
 * the group changes.
 */
#include "richtext/reader/CRtfParser.h"

#include <algorithm>

namespace quorvane
{
namespace
{
// Counts the entries of m_stack. Groups opened beyond it are only counted in m_overflowDepth and
// share the state of the deepest entry.
constexpr std::size_t MAX_DEPTH = 1000;
// Longer than the name of any shape property that is read.
constexpr qsizetype MAX_PROPERTY_NAME = 16;

using Kind = CRtfTokenizer::Kind;

// Asked only beyond the cap on nesting, where OnDestination() is not called: a group with one of
// these words is skipped, since its content would otherwise be read as part of the deepest group
// that has a state.
bool IsDestinationWord(RtfKeyword keyword)
{
    return keyword == RtfKeyword::Fonttbl || keyword == RtfKeyword::Colortbl ||
           keyword == RtfKeyword::Listtable || keyword == RtfKeyword::Listoverridetable ||
           keyword == RtfKeyword::Pn || keyword == RtfKeyword::PnText || keyword == RtfKeyword::Pict ||
           keyword == RtfKeyword::Object || keyword == RtfKeyword::Result ||
           keyword == RtfKeyword::ShapeInstance || keyword == RtfKeyword::ShapeProperty ||
           keyword == RtfKeyword::ShapeName || keyword == RtfKeyword::ShapeValue;
}

// The words that a paragraph's number shown as text keeps: its characters and their formatting.
bool IsNumberTextWord(RtfKeyword keyword)
{
    // OnWord() drops the words left out here, so that a \par inside \pntext, for example, does not
    // end the paragraph.
    switch (keyword)
    {
    case RtfKeyword::Tab:
    case RtfKeyword::U:
    case RtfKeyword::Character:
    case RtfKeyword::Uc:
    case RtfKeyword::Font:
    case RtfKeyword::Fs:
    case RtfKeyword::Plain:
    case RtfKeyword::Bold:
    case RtfKeyword::Italic:
    case RtfKeyword::Underline:
    case RtfKeyword::UnderlineNone:
    case RtfKeyword::Strike:
    case RtfKeyword::Color:
    case RtfKeyword::Background:
    case RtfKeyword::Super:
    case RtfKeyword::Sub:
    case RtfKeyword::NoSuperSub:
        return true;
    default:
        return false;
    }
}

// Paragraph structure ends the fallback of a \u character.
bool EndsFallback(RtfKeyword keyword)
{
    return keyword == RtfKeyword::Par || keyword == RtfKeyword::Sect || keyword == RtfKeyword::Pard ||
           keyword == RtfKeyword::Cell || keyword == RtfKeyword::Row || keyword == RtfKeyword::Line ||
           keyword == RtfKeyword::Page;
}
} // namespace

CRtfParser::CRtfParser(QByteArrayView bytes, QTextDocument& document, bool textOnly)
    : m_tokens(bytes), m_pictures(bytes.size()),
      m_builder(document, m_fonts, m_colors, m_lists, m_tokens, textOnly)
{
    // One state lies below the document's own group, so Top() is valid before the first brace.
    // Stack size 2 therefore means that only the document's group is open.
    m_stack.emplace_back();
}

void CRtfParser::Read()
{
    while (!m_done)
    {
        // The picture reader takes hex data straight from the tokenizer instead of as text tokens
        // cut at each line end. AtData() is false at a brace or a backslash, so picture words and
        // the closing brace still arrive as tokens.
        if (Top().destination == Destination::Picture && m_tokens.AtData())
        {
            m_pictures.ReadHexData(m_tokens);
            continue;
        }
        const CRtfTokenizer::Token token = m_tokens.Next();
        switch (token.kind)
        {
        case Kind::End:
            // The input ended without the document's closing brace; what was read so far is still
            // completed.
            Finish();
            return;
        case Kind::GroupStart:
            PushGroup();
            break;
        case Kind::GroupEnd:
            PopGroup();
            break;
        case Kind::Word:
            OnWord(token);
            break;
        case Kind::Symbol:
            OnSymbol(token.byte);
            break;
        case Kind::HexByte:
            OnHexByte(token.byte);
            break;
        case Kind::Text:
            OnText(token.text);
            break;
        case Kind::Byte:
            OnByte(token.byte);
            break;
        }
    }
}

void CRtfParser::PushGroup()
{
    // The bytes gathered so far belong to the outer group and are decoded in its font, before the
    // copy can choose another.
    FlushBytes();
    m_skipChars = 0;
    m_ignorable = false;
    if (m_stack.size() >= MAX_DEPTH)
        ++m_overflowDepth;
    else
        m_stack.push_back(m_stack.back());
}

void CRtfParser::PopGroup()
{
    FlushBytes();
    m_skipChars = 0;
    m_ignorable = false;
    if (m_overflowDepth > 0)
    {
        // Groups beyond the cap are the innermost, so they close first; m_stack stays as it is
        // until the count is back at 0.
        --m_overflowDepth;
        return;
    }
    if (m_stack.size() <= 1)
        return; // a closing brace too many
    if (m_stack.size() == 2)
    {
        // The document's own group ends: whatever follows it is not part of the document.
        Finish();
        // Stops the loop in Read(), so that the end of the input does not call Finish() a second
        // time.
        m_done = true;
        return;
    }
    // Groups inside a picture or an object inherit its destination, so it has ended only when the
    // group around it has another one.
    const Destination ending = Top().destination;
    const Destination outer = Outer().destination;
    if (ending == Destination::FontTable)
        m_fonts.EndGroup();
    // Until what stands for a shape is shown, a picture inside the shape's group is the shape's own, however
    // its groups nest: the shape is kept whole with it, so the picture must not also stand on its own.
    const bool inShape = m_shape.depth != 0 && !m_shape.resultShown && m_stack.size() > m_shape.depth;
    if (ending == Destination::Picture && outer != Destination::Picture && inShape)
    {
        // A shape's picture is shown when its shape ends, in place of the whole shape.
        if (!m_shape.picture)
            m_shape.picture = m_pictures.FinishPicture(m_tokens);
    }
    else if (ending == Destination::Picture && outer != Destination::Picture)
    {
        // The picture sits in the group around the \pict group.
        if (const std::optional<InlineImage> image = m_pictures.FinishPicture(m_tokens))
            m_builder.InsertImage(*image, Outer().para.inTable);
    }
    // The shape's own group closes. Its picture was held back until now because the source of the
    // whole shape is stored with it.
    if (m_stack.size() == m_shape.depth)
    {
        if (m_shape.picture && !m_shape.resultShown)
        {
            // The start is the backslash of \shp, behind the group's brace, so the brace is put
            // back. Reading already stands past the closing brace, which Since() therefore
            // includes.
            m_shape.picture->original = "{" + m_tokens.Since(m_shape.start).toByteArray();
            m_builder.InsertImage(*m_shape.picture, Top().para.inTable);
        }
        // Depth 0 lets the next \shp begin a new shape.
        m_shape = Shape{};
    }
    // A result group closes as ObjectResult and a nested group has Object around it, so the object
    // is inserted once, when its own group ends.
    if (ending == Destination::Object && outer != Destination::Object && outer != Destination::ObjectResult)
        m_builder.InsertImage(m_pictures.FinishObject(m_tokens), Outer().para.inTable);
    // Popped last, because Top() and Outer() above mean the closing group and the one around it.
    // The outer formatting comes back by itself, since it was never overwritten.
    m_stack.pop_back();
}

// The tokenizer passes the closing brace as well, so Read() gets no GroupEnd for this group and
// its state is dropped here instead. A reference to Top() taken before the call must not be used
// after it.
void CRtfParser::SkipGroup()
{
    m_tokens.SkipGroup();
    m_skipChars = 0;
    m_ignorable = false;
    if (m_overflowDepth > 0)
        --m_overflowDepth;
    else if (m_stack.size() > 2)
    {
        // When the shape's own group is skipped, a picture already held for it goes too.
        if (m_stack.size() == m_shape.depth)
            m_shape = Shape{};
        m_stack.pop_back();
    }
    else if (m_stack.size() == 2)
    {
        // The document's own group was skipped, so this is the end of the document, as in
        // PopGroup().
        Finish();
        m_done = true;
    }
}

void CRtfParser::OnWord(const CRtfTokenizer::Token& token)
{
    // Done before the word takes effect: in \'e9\f2 the byte is still decoded with the font that
    // stood before \f2.
    FlushBytes();
    const RtfWord word = RtfWord::Find(token.word);
    const RtfKeyword keyword = word.keyword;
    const int param = token.param;
    // A \* counts for one word only, so it is cleared even when that word is a known destination.
    const bool ignorable = std::exchange(m_ignorable, false);
    // Destinations are tried before the \* is obeyed: {\*\pn is read, while a word not handled
    // there has its group skipped after a \*.
    if (m_overflowDepth == 0 && OnDestination(keyword))
        return;
    // Beyond the cap on nesting a group has no state of its own, so no destination can begin there.
    if (ignorable || keyword == RtfKeyword::Skip || (m_overflowDepth > 0 && IsDestinationWord(keyword)))
    {
        SkipGroup();
        return;
    }
    GroupState& state = Top();
    switch (state.destination)
    {
    case Destination::FontTable:
        if (keyword == RtfKeyword::U)
            AppendUnicode(param);
        else
            m_fonts.OnWord(keyword, param);
        return;
    case Destination::ColorTable:
        m_colors.OnWord(keyword, param);
        return;
    case Destination::ListTable:
        m_lists.OnListWord(keyword, param);
        return;
    case Destination::ListOverrideTable:
        m_lists.OnOverrideWord(keyword, param);
        return;
    case Destination::LevelText:
        if (keyword == RtfKeyword::U || keyword == RtfKeyword::Uc)
            OnTextWord(word, token.hasParam, param);
        return;
    case Destination::Numbering:
        // Written to the state around the \pn group, since the group's own state is lost at its
        // closing brace.
        Outer().para.ApplyNumbering(keyword);
        return;
    case Destination::Picture:
        if (keyword == RtfKeyword::Bin)
            m_pictures.ReadBinaryData(m_tokens, param);
        else
            m_pictures.OnPictureWord(keyword, param);
        return;
    case Destination::Object:
    case Destination::ObjectResult:
        // The bytes after \bin are passed over even where nothing uses them, or braces among them
        // would open and close groups.
        if (keyword == RtfKeyword::Bin)
            m_tokens.TakeBinary(param);
        else if (state.destination == Destination::Object)
            m_pictures.OnObjectWord(keyword, param);
        return;
    case Destination::NumberText:
        if (IsNumberTextWord(keyword))
            OnTextWord(word, token.hasParam, param);
        return;
    case Destination::Shape:
    case Destination::ShapeInstance:
    case Destination::ShapeName:
    case Destination::ShapeValue:
        if (keyword == RtfKeyword::Bin)
            m_tokens.TakeBinary(param);
        return;
    case Destination::Text:
        OnTextWord(word, token.hasParam, param);
        return;
    }
}

// True means that the word is used up, even if the destination stays as it was; false sends it
// back to OnWord(), which skips the group or handles the word by the present destination. A
// destination set here lasts until the group closes, and the groups inside inherit it.
bool CRtfParser::OnDestination(RtfKeyword keyword)
{
    GroupState& state = Top();
    // The document's tables begin in its text, never inside a picture, an object or another table.
    const bool table = keyword == RtfKeyword::Fonttbl || keyword == RtfKeyword::Colortbl ||
                       keyword == RtfKeyword::Listtable || keyword == RtfKeyword::Listoverridetable;
    if (table && state.destination != Destination::Text)
        return false;
    switch (keyword)
    {
    // The group is read in the destination around it, as if the word were not there, even after a
    // \*.
    case RtfKeyword::Container:
        return true;
    case RtfKeyword::Fonttbl:
        state.destination = Destination::FontTable;
        m_fonts.Begin();
        return true;
    case RtfKeyword::Colortbl:
        state.destination = Destination::ColorTable;
        m_colors.Begin();
        return true;
    case RtfKeyword::Listtable:
        state.destination = Destination::ListTable;
        return true;
    case RtfKeyword::Listoverridetable:
        state.destination = Destination::ListOverrideTable;
        return true;
    case RtfKeyword::LevelText:
        if (state.destination != Destination::ListTable)
            return false;
        state.destination = Destination::LevelText;
        return true;
    case RtfKeyword::Pn:
        // Directly in the document's group, at stack size 2, Outer() would be the state below the
        // document, so a \pn there is refused.
        if (state.destination != Destination::Text || m_stack.size() < 3)
            return false;
        // The paragraph is numbered once the group names its kind of number: a group that names none (as
        // the export's merger leaves it) leaves the number to \pntext.
        state.destination = Destination::Numbering;
        return true;
    case RtfKeyword::PnText:
        if (state.destination != Destination::Text)
            return false;
        state.destination = Destination::NumberText;
        m_builder.BeginNumberText();
        return true;
    case RtfKeyword::Pict:
        // Inside a shape only the value of "pib" can hold the picture, and the first one wins: a
        // later \pict stays in ShapeValue, where its data is dropped.
        if (state.destination != Destination::Text && state.destination != Destination::ObjectResult &&
            !(state.destination == Destination::ShapeValue && m_shape.property == "pib" && !m_shape.picture))
            return false;
        state.destination = Destination::Picture;
        m_pictures.BeginPicture(m_tokens.WordStart());
        return true;
    case RtfKeyword::Object:
        if (state.destination != Destination::Text || m_pictures.InObject())
            return false;
        state.destination = Destination::Object;
        m_pictures.BeginObject(m_tokens.WordStart());
        return true;
    case RtfKeyword::Result:
        if (state.destination != Destination::Object)
            return false;
        state.destination = Destination::ObjectResult;
        return true;
    case RtfKeyword::Shape:
        // Of a shape's group only its properties and what stands for it count; the group of the document
        // itself is no shape's.
        if (state.destination == Destination::Text && m_shape.depth == 0 && m_stack.size() > 2)
        {
            m_shape = Shape{};
            // A \shp one group inside the document's own gives 3, so the direct subgroups of the
            // shape are those at size 4.
            m_shape.depth = m_stack.size();
            m_shape.start = m_tokens.WordStart();
            state.destination = Destination::Shape;
        }
        return true;
    case RtfKeyword::ShapeResult:
        // What stands for a shape whose picture is shown goes; else it is shown, and the shape's picture is
        // not shown beside it.
        if (state.destination == Destination::Shape && m_stack.size() == m_shape.depth + 1)
        {
            if (m_shape.picture)
                SkipGroup();
            else
            {
                // The content is now read like the text around the shape, and resultShown keeps
                // PopGroup() from also showing a shape picture that comes later.
                state.destination = Destination::Text;
                m_shape.resultShown = true;
            }
        }
        return true;
    case RtfKeyword::ShapeInstance:
    case RtfKeyword::ShapeProperty:
    case RtfKeyword::ShapeName:
    case RtfKeyword::ShapeValue:
        OnShapeWord(keyword);
        return true;
    default:
        return false;
    }
}

void CRtfParser::OnShapeWord(RtfKeyword keyword)
{
    GroupState& state = Top();
    // Each word is accepted only in the destination of the level above it. ShapeProperty leaves
    // ShapeInstance in place, so that the name and value groups inside it both find it.
    if (keyword == RtfKeyword::ShapeInstance && state.destination == Destination::Shape &&
        m_stack.size() == m_shape.depth + 1)
        state.destination = Destination::ShapeInstance;
    else if (keyword == RtfKeyword::ShapeProperty && state.destination == Destination::ShapeInstance)
        return;
    else if (keyword == RtfKeyword::ShapeName && state.destination == Destination::ShapeInstance)
    {
        state.destination = Destination::ShapeName;
        // OnText() appends to the name, so the name of the property before has to go first.
        m_shape.property.clear();
    }
    else if (keyword == RtfKeyword::ShapeValue && state.destination == Destination::ShapeInstance)
        state.destination = Destination::ShapeValue;
    else if (keyword == RtfKeyword::ShapeInstance || keyword == RtfKeyword::ShapeProperty)
        SkipGroup(); // shape properties outside a shape are not shown
}

void CRtfParser::OnTextWord(const RtfWord& word, bool hasParam, int param)
{
    GroupState& state = Top();
    const RtfKeyword keyword = word.keyword;
    if (m_skipChars > 0)
    {
        // The fallback of a \u character may be a control word.
        if (!EndsFallback(keyword))
        {
            // The word counts as one character, whatever its length, and is not carried out.
            --m_skipChars;
            return;
        }
        m_skipChars = 0;
    }
    if (state.chars.Apply(keyword, hasParam, param) || state.para.Apply(keyword, param))
        return;
    switch (keyword)
    {
    case RtfKeyword::Ansicpg:
        // Zero or a negative number leaves the code page as it was.
        if (param > 0)
            m_ansiCodePage = param;
        break;
    case RtfKeyword::Mac:
        m_ansiCodePage = 10000;
        break;
    case RtfKeyword::Deff:
        m_fonts.SetDefault(param);
        break;
    case RtfKeyword::Uc:
        state.unicodeSkip = std::clamp(param, 0, 16);
        break;
    case RtfKeyword::U:
        AppendUnicode(param);
        break;
    case RtfKeyword::Character:
    {
        const QChar c(word.character);
        AppendText(QStringView(&c, 1));
        break;
    }
    case RtfKeyword::Par:
        // The state passed is the one at the end of the paragraph, so a paragraph word counts even
        // when it comes after the text.
        m_builder.EndParagraph(state.para, state.chars);
        break;
    case RtfKeyword::Sect:
        m_builder.EndSection(state.para, state.chars);
        break;
    case RtfKeyword::Line:
        // The line separator breaks the line without ending the paragraph.
        AppendText(u"\u2028");
        break;
    case RtfKeyword::Tab:
        AppendText(u"\t");
        break;
    case RtfKeyword::Page:
        m_builder.PageBreak(state.para, state.chars);
        break;
    case RtfKeyword::Trowd:
        m_builder.BeginRowDefinition();
        break;
    case RtfKeyword::Cellx:
        m_builder.DefineCell(param);
        break;
    case RtfKeyword::Cell:
        m_builder.EndCell(state.para, state.chars);
        break;
    case RtfKeyword::Row:
        m_builder.EndRow(state.para.inTable);
        break;
    case RtfKeyword::Bin:
        m_tokens.TakeBinary(param);
        break;
    default:
        break;
    }
}

void CRtfParser::AppendUnicode(int param)
{
    const QChar c(static_cast<char16_t>(param));
    AppendText(QStringView(&c, 1));
    m_skipChars = Top().unicodeSkip;
}

void CRtfParser::OnSymbol(char symbol)
{
    if (symbol == '*')
    {
        // Taken before the fallback is counted, so a \* does not use up a fallback character.
        m_ignorable = true;
        return;
    }
    if (symbol == '\'')
        return; // a damaged hex escape
    if (m_skipChars > 0)
    {
        FlushBytes();
        --m_skipChars;
        return;
    }
    // In code page 932 the character 0x95 0x5C may be written \'95\\, where the escaped backslash
    // is the second byte and not a character of its own.
    if ((symbol == '\\' || symbol == '{' || symbol == '}') && TakesTrailByte())
    {
        m_codePages.Append(symbol);
        return;
    }
    FlushBytes();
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
    // A backslash before a line end means \par. Of \r\n the tokenizer gives only \r as the symbol
    // and passes over \n, so one paragraph ends, not two.
    case '\r':
    case '\n':
        if (Top().destination == Destination::Text)
            m_builder.EndParagraph(Top().para, Top().chars);
        break;
    default:
        break;
    }
}

void CRtfParser::OnHexByte(char byte)
{
    if (m_skipChars > 0)
    {
        --m_skipChars;
        return;
    }
    AppendByte(byte);
}

void CRtfParser::OnText(QLatin1StringView text)
{
    if (m_skipChars > 0)
    {
        // A run may hold fallback and text: with one character to skip, "?abc" leaves "abc"; with
        // three to skip, "ab" is used up and one remains for the next token.
        const qsizetype skipped = std::min<qsizetype>(m_skipChars, text.size());
        m_skipChars -= static_cast<int>(skipped);
        text = text.sliced(skipped);
        if (text.isEmpty())
            return;
    }
    if (TakesTrailByte())
    {
        // Only one byte can complete the character; the rest of the run is ordinary text.
        m_codePages.Append(text.front().toLatin1());
        text = text.sliced(1);
        if (text.isEmpty())
            return;
    }
    // The gathered bytes stand before this text, so they have to be appended first.
    FlushBytes();
    const GroupState& state = Top();
    switch (state.destination)
    {
    case Destination::Text:
        if (CurrentCodePage() == CCodePage::SYMBOL)
        {
            // Letters in the Symbol font are Greek.
            for (char c : text)
                AppendByte(c);
            FlushBytes();
        }
        else if (!state.chars.hidden)
            m_builder.AppendText(text, state.chars, state.para.inTable);
        return;
    case Destination::FontTable:
    case Destination::ColorTable:
    case Destination::NumberText:
    case Destination::LevelText:
        AppendText(QString(text));
        return;
    case Destination::ShapeName:
        // The name never grows past the cap, so the room left is never negative. A name of 20
        // letters is cut to 16 and still cannot equal "pib".
        m_shape.property.append(text.data(),
                                std::min(text.size(), MAX_PROPERTY_NAME - m_shape.property.size()));
        return;
    default:
        return;
    }
}

void CRtfParser::OnByte(char byte)
{
    if (m_skipChars > 0)
    {
        --m_skipChars;
        return;
    }
    // A byte above ASCII written as it is is read in the current code page; of the control characters only
    // the tab is text.
    if (static_cast<unsigned char>(byte) >= 0x80)
        AppendByte(byte);
    else if (byte == '\t')
        AppendText(u"\t");
}

// Text in a destination without a case here is dropped, and hidden text does not reach the
// builder.
void CRtfParser::AppendText(QStringView text)
{
    const GroupState& state = Top();
    switch (state.destination)
    {
    case Destination::Text:
        if (!state.chars.hidden)
            m_builder.AppendText(text, state.chars, state.para.inTable);
        return;
    case Destination::NumberText:
        m_builder.AppendNumberText(text, state.chars);
        return;
    case Destination::FontTable:
        m_fonts.AddText(text);
        return;
    case Destination::ColorTable:
        m_colors.AddText(text);
        return;
    case Destination::LevelText:
        m_lists.AddLevelText(text);
        return;
    default:
        return;
    }
}

void CRtfParser::AppendByte(char byte)
{
    // Bytes of other destinations are dropped before they are gathered, so they cannot turn up in
    // a later flush.
    const Destination destination = Top().destination;
    if (destination == Destination::Text || destination == Destination::FontTable ||
        destination == Destination::NumberText)
        m_codePages.Append(byte);
}

void CRtfParser::FlushBytes()
{
    if (m_codePages.HasBytes())
        AppendText(m_codePages.Take(CurrentCodePage()));
}

bool CRtfParser::TakesTrailByte()
{
    // A double-byte character's second byte may be a letter or a sign, written as it is after an escaped
    // first byte.
    return m_codePages.HasBytes() && m_codePages.WaitsForTrailByte(CurrentCodePage());
}

int CRtfParser::CurrentCodePage() const
{
    // A font's name is read in the charset of its own table entry, other text in the charset of
    // its current font.
    const GroupState& state = m_stack.back();
    const int charset = state.destination == Destination::FontTable ? m_fonts.CharsetBeingRead()
                                                                    : m_fonts.Charset(state.chars.font);
    const int codePage = CCodePage::FromCharset(charset);
    // With 0 the charset gives no code page, and the document's own decides.
    return codePage != 0 ? codePage : m_ansiCodePage;
}

void CRtfParser::Finish()
{
    // When the input just ends, no word or brace has flushed the last bytes, so they must be added
    // before the builder finishes.
    FlushBytes();
    m_builder.Finish(Top().para, Top().chars);
}
} // namespace quorvane
