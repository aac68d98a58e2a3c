#include "export/ConvertDiscussion.h"

#include "export/EscapeRtfText.h"
#include "export/RtfBraces.h"
#include "export/RtfNumber.h"
#include "export/RtfScan.h"
#include "platform/HugePages.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace
{
enum class Action
{
    Copy,
    Restyle,
    CopyAndIndent,
    DropWord,
    DropGroup,
    KeepGroup,
    MergeFonts,
    MergeColors,
    RenumberFont,
    RenumberColor,
    PictureFallback,
    EndCell, // a table's cell and row end as a tab and a paragraph: the cells' words stay apart
    EndRow,
    Destination, // \*
    Binary       // \binN
};

// W is a prefix of keyword: p, pa and par are prefixes of par.
bool IsPrefixOf(std::string_view word, std::string_view keyword)
{
    if (word.size() > keyword.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
    {
        if (word[i] != keyword[i])
            return false;
    }
    return true;
}

// \uN with N a number, possibly negative: a Unicode character, kept with any fallback text of the word.
bool IsUnicodeWord(std::string_view word)
{
    return word.size() >= 2 && word[0] == 'u' &&
           (quorvane::RtfBraces::IsDigit(word[1]) ||
            (word[1] == '-' && word.size() >= 3 && quorvane::RtfBraces::IsDigit(word[2])));
}

bool IsPrefixOfAny(std::string_view word, std::initializer_list<std::string_view> keywords)
{
    for (const std::string_view keyword : keywords)
    {
        if (IsPrefixOf(word, keyword))
            return true;
    }
    return false;
}

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words)
{
    for (const std::string_view one : words)
    {
        if (word == one)
            return true;
    }
    return false;
}

// W is the control word without its backslash; never empty. The rules, in their order of precedence:
//  1 prefix of rtf1: restyle          2 prefix of par: copy           3 prefix of pard: copy and indent
//  4 prefix of a kept word: copy      5 prefix of info: drop group    6 begins with ', deflang, lang,
//  fcharset or is \uN: copy           7 prefix of fonttbl: merge      8 prefix of colortbl: merge
//  9 prefix of pict: keep group       10 fs...: copy                  11 f and a digit: renumber font
// 12 cf...: renumber colour           13 anything else: drop word
// Beside them, \line is kept, and a table's \cell and \row become \tab and \par.
// Before rule 13 come the words whose groups hold no text of the discussion: the header destinations
// of word processors, page headers and footers, which go whole, and the fallback copy of a picture.
// A prefix or a beginning shares the word's first character, so only the rules whose keywords start
// with that character are tried, still in that order.
Action Classify(std::string_view w)
{
    switch (w[0])
    {
    case '\'':
        // A hexadecimal escape cut short would take the brace after it for a digit in a reader.
        return w.size() >= 3 && quorvane::RtfBraces::IsHexDigit(w[1]) && quorvane::RtfBraces::IsHexDigit(w[2])
                   ? Action::Copy
                   : Action::DropWord;
    case 'r':
        if (IsPrefixOf(w, "rtf1"))
            return Action::Restyle;
        if (w == "row")
            return Action::EndRow;
        return w == "rsidtbl" ? Action::DropGroup : Action::DropWord;
    case 'p':
        if (IsPrefixOf(w, "par"))
            return Action::Copy;
        if (IsPrefixOf(w, "pard"))
            return Action::CopyAndIndent;
        // The discussion view's own bullets.
        if (IsPrefixOfAny(w, {"plain", "pn", "pnlvlblt", "pnf1", "pnindent250", "pntxtb", "pntext"}))
            return Action::Copy;
        return IsPrefixOf(w, "pict") ? Action::KeepGroup : Action::DropWord;
    case 'q':
        return IsPrefixOfAny(w, {"ql", "qc", "qr"}) ? Action::Copy : Action::DropWord;
    case 't':
        if (IsPrefixOf(w, "tab"))
            return Action::Copy;
        return w == "themedata" ? Action::DropGroup : Action::DropWord;
    case 'd':
        if (IsPrefixOf(w, "deftab720") || w.starts_with("deflang"))
            return Action::Copy;
        return w == "datastore" ? Action::DropGroup : Action::DropWord;
    case 'l':
        // A line break inside a paragraph (a bullet of two lines) stays one.
        if (IsPrefixOfAny(w, {"li250", "lchars", "line"}) || w.starts_with("lang"))
            return Action::Copy;
        return IsOneOf(w, {"listtable", "listoverridetable", "latentstyles"}) ? Action::DropGroup
                                                                              : Action::DropWord;
    case 'h':
        return IsOneOf(w, {"header", "headerl", "headerr", "headerf"}) ? Action::DropGroup : Action::DropWord;
    case 'n':
        return w == "nonshppict" ? Action::PictureFallback : Action::DropWord;
    case 'b':
        if (IsPrefixOfAny(w, {"b", "b0"}))
            return Action::Copy;
        return w.size() > 3 && w.starts_with("bin") && quorvane::RtfBraces::IsDigit(w[3]) ? Action::Binary
                                                                                          : Action::DropWord;
    case 'i':
        if (IsPrefixOfAny(w, {"i", "i0"}))
            return Action::Copy;
        return IsPrefixOf(w, "info") ? Action::DropGroup : Action::DropWord;
    case 'u':
        return IsPrefixOfAny(w, {"ul", "ul0"}) || IsUnicodeWord(w) ? Action::Copy : Action::DropWord;
    case 's':
        if (IsPrefixOfAny(w, {"strike", "strike0"}))
            return Action::Copy;
        return w == "stylesheet" ? Action::DropGroup : Action::DropWord;
    case '*':
        return w.size() == 1 ? Action::Destination : Action::DropWord;
    case 'f':
        if (IsPrefixOfAny(w, {"fi-250", "fchars"}) || w.starts_with("fcharset"))
            return Action::Copy;
        if (IsPrefixOf(w, "fonttbl"))
            return Action::MergeFonts;
        if (w.size() >= 2 && w[1] == 's')
            return Action::Copy;
        if (w.size() >= 2 && quorvane::RtfBraces::IsDigit(w[1]))
            return Action::RenumberFont;
        return IsOneOf(w, {"footer", "footerl", "footerr", "footerf"}) ? Action::DropGroup : Action::DropWord;
    case 'c':
        // Most writers put the default colour's ";" right after the word ("{\colortbl;\red...").
        if (IsPrefixOf(w, "colortbl") ||
            (w.ends_with(';') && IsPrefixOf(w.substr(0, w.size() - 1), "colortbl")))
            return Action::MergeColors;
        if (w == "cell")
            return Action::EndCell;
        return w.size() >= 2 && w[1] == 'f' ? Action::RenumberColor : Action::DropWord;
    default:
        return Action::DropWord;
    }
}

// The number after \f or \cf: none reads as 0, as for any RTF word; one too large for an int cannot
// have been listed and maps to 0.
int MappedNumber(std::string_view numberText, const auto& table)
{
    std::size_t pos = 0;
    if (const std::optional<int> n = quorvane::RtfNumber::Parse(numberText, pos))
        return table.MapNumber(*n);
    return pos == 0 ? table.MapNumber(0) : 0;
}

// What a byte is to the reader: one of "{", "}" and a backslash, white space, or anything else.
enum ByteClass : unsigned char
{
    OTHER,
    SPECIAL,
    SPACE
};

constexpr std::array<ByteClass, 256> BYTE_CLASSES = []
{
    std::array<ByteClass, 256> classes{};
    for (const unsigned char c : {'{', '}', '\\'})
        classes[c] = SPECIAL;
    for (const unsigned char c : {' ', '\t', '\r', '\n', '\v', '\f'})
        classes[c] = SPACE;
    return classes;
}();

ByteClass ClassOf(char c)
{
    return BYTE_CLASSES[static_cast<unsigned char>(c)];
}

// Reads the input once, front to back. Every step moves forward; a group is dropped or kept only when
// the word stands in the innermost open group and that group is the most recent "{", so the group's end
// always lies ahead and only that one group has to be remembered, whatever the nesting. Group ends are
// found as a reader finds them (RtfBraces). The fragment is written straight into the caller's text
// through a pointer, with room made ahead of the writing, and the text is cut to what was written at the
// end.
class CDiscussionMerger
{
public:
    CDiscussionMerger(std::string_view input, bool inAction, CRtfFontTable& fonts, CRtfColorTable& colors,
                      std::string& out)
        : m_in(input), m_inAction(inAction), m_fonts(fonts), m_colors(colors), m_text(out),
          m_length(out.size())
    {
    }

    void Run()
    {
        // A fragment is about as long as its discussion.
        const std::size_t capacity = m_text.capacity();
        m_text.reserve(m_length + m_in.size() + 64);
        if (m_text.capacity() != capacity)
            quorvane::HugePages::Advise(m_text.data(), m_text.capacity());
        const std::size_t size = m_in.size();
        std::size_t i = 0;
        while (i < size)
        {
            const char c = m_in[i];
            if (c == '{')
            {
                m_last = {i, m_length};
                m_lastIsInnermost = true;
                ++m_depth;
                Put('{');
                ++i;
            }
            else if (c == '}')
            {
                // A brace that would close a group the fragment did not open is dropped.
                if (m_depth > 0)
                {
                    if (m_depth == m_picture.depth)
                        m_picture.Close(i + 1);
                    if (m_depth == m_fallback.depth)
                        m_fallback.Close(i + 1);
                    --m_depth;
                    m_lastIsInnermost = false;
                    Put('}');
                }
                else
                {
                    EndWord(i + 1);
                }
                ++i;
            }
            else if (c == '\\')
            {
                i = ControlWord(i);
            }
            else
            {
                // Plain text up to the next byte that means something is copied in one piece.
                const std::size_t end = quorvane::RtfScan::NextSpecial(m_in, i + 1);
                PutInput(i, end - i);
                i = end;
            }
        }
        // Groups a damaged discussion left open are closed here.
        PutCloses(m_depth);
        m_text.resize(m_length);
    }

private:
    struct GroupStart
    {
        std::size_t input;  // position of the "{"
        std::size_t output; // output length before it was copied
    };

    // The last \shppict or \nonshppict group: where it starts in the output and ends in the input.
    struct PictureGroup
    {
        std::size_t depth = 0; // m_depth inside the group while it is open, else 0
        std::size_t output = 0;
        std::size_t end = std::string_view::npos;

        void Open(std::size_t groupDepth, std::size_t groupOutput)
        {
            depth = groupDepth;
            output = groupOutput;
            end = std::string_view::npos;
        }
        void Close(std::size_t inputEnd)
        {
            depth = 0;
            end = inputEnd;
        }
        // A group that is dropped or kept whole closes without its "}" passing here.
        void Forget(std::size_t openDepth)
        {
            if (depth > openDepth)
                depth = 0;
        }
    };

    // Room runs for nearly every piece written, so only its test stays in the loop.
    char* Room(std::size_t count)
    {
        if (m_text.size() - m_length < count) [[unlikely]]
            Grow(count);
        return m_text.data() + m_length;
    }

    // The text is lengthened a block at a time, just ahead of the writing, so the zeros it is filled
    // with are still in the cache when they are overwritten.
    [[gnu::noinline]] void Grow(std::size_t count)
    {
        m_text.resize(m_length + std::max(count, std::min<std::size_t>(64 * 1024, m_in.size() + 64)));
    }

    void Put(char c)
    {
        *Room(1) = c;
        ++m_length;
    }

    void Put(std::string_view bytes)
    {
        std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
        m_length += bytes.size();
    }

    // Where something was left out, the input goes on at `next`: a control word written before must not
    // run on into what follows (\b, a dropped group, then "in2" would read as \bin2), so a blank ends it.
    void EndWord(std::size_t next)
    {
        if (next < m_in.size() &&
            quorvane::RtfBraces::RunsOn(std::string_view(m_text.data(), m_length), m_in[next]))
            Put(' ');
    }

    void PutCloses(std::size_t count)
    {
        std::memset(Room(count), '}', count);
        m_length += count;
    }

    // Copies input[from, from + count). Most pieces are a few bytes long: while 16 bytes remain in the
    // input they are copied as one fixed-size block, which needs no call.
    void PutInput(std::size_t from, std::size_t count)
    {
        constexpr std::size_t BLOCK = 16;
        if (count <= BLOCK && m_in.size() - from >= BLOCK)
        {
            std::memcpy(Room(BLOCK), m_in.data() + from, BLOCK);
            m_length += count;
            return;
        }
        Put(m_in.substr(from, count));
    }

    void PutNumber(int n)
    {
        char* const at = Room(16);
        m_length += static_cast<std::size_t>(std::to_chars(at, at + 16, n).ptr - at);
    }

    // Handles the backslash at `at` and returns where reading goes on.
    std::size_t ControlWord(std::size_t at)
    {
        const std::size_t size = m_in.size();
        if (at + 1 == size)
            return size; // a lone backslash at the end would escape the brace that closes the fragment
        const char next = m_in[at + 1];
        if (next == '\\' || next == '{' || next == '}')
        {
            PutInput(at, 2);
            return at + 2;
        }
        if (ClassOf(next) == SPACE)
        {
            Put('\\'); // an empty word: the backslash stays, the white space follows as text
            return at + 1;
        }
        const std::size_t end = quorvane::RtfScan::WordEnd(m_in, at + 1);
        if (end - at - 1 < CACHED_WORD_LIMIT && at + 1 + CACHED_WORD_LIMIT <= size)
            return CachedWord(at, end);
        const Action action = Classify(m_in.substr(at + 1, end - at - 1));
        if (IsContextual(action))
            return ContextualWord(action, at, end);
        PutWord(action, at, end);
        return end;
    }

    // A word whose action depends on where it stands (never cached): input[at, end).
    std::size_t ContextualWord(Action action, std::size_t at, std::size_t end)
    {
        if (action == Action::Destination)
            return Destination(at);
        if (action == Action::Binary)
        {
            // Binary data is no text: it goes with its word. The data begins after the number, which
            // the word as measured may run past.
            const quorvane::RtfBraces::Binary binary = *quorvane::RtfBraces::ReadBinary(m_in, at);
            const std::size_t after = std::min(binary.data + binary.count, m_in.size());
            EndWord(after);
            return after;
        }
        return GroupWord(action, at, end);
    }

    // \* at `at`: the word after it names a destination a reader that does not know it skips whole. One
    // that the merger does not keep goes with its group; a picture's wrapper goes, its picture stays.
    std::size_t Destination(std::size_t at)
    {
        const std::size_t after = at + 2;
        if (after + 1 >= m_in.size() || m_in[after] != '\\' || ClassOf(m_in[after + 1]) != OTHER)
            return after; // no word follows: the mark means nothing
        const std::size_t end = quorvane::RtfScan::WordEnd(m_in, after + 1);
        const std::string_view word = m_in.substr(after + 1, end - after - 1);
        if (word == "shppict")
        {
            // A fallback copy kept just before the picture goes after all.
            if (m_lastIsInnermost && at == m_last.input + 1 && FollowsRightAfter(m_fallback))
            {
                m_length = m_fallback.output;
                m_last.output = m_length;
                Put('{');
            }
            m_picture.Open(m_depth, m_last.output);
            return end;
        }
        const Action action = Classify(word);
        if (IsGroupAction(action) || Keeps(action))
        {
            Put("\\*");
            return after;
        }
        return GroupWord(Action::DropGroup, after, end);
    }

    static bool IsGroupAction(Action action)
    {
        return action == Action::DropGroup || action == Action::KeepGroup || action == Action::MergeFonts ||
               action == Action::MergeColors;
    }

    // Whether the word is written, as it is or changed.
    static bool Keeps(Action action)
    {
        return action == Action::Copy || action == Action::Restyle || action == Action::CopyAndIndent ||
               action == Action::RenumberFont || action == Action::RenumberColor;
    }

    static bool IsContextual(Action action)
    {
        return IsGroupAction(action) || action == Action::PictureFallback || action == Action::Destination ||
               action == Action::Binary;
    }

    // Writes what stands for the word input[at, end) (backslash included) when it acts on itself only.
    void PutWord(Action action, std::size_t at, std::size_t end)
    {
        const std::string_view w = m_in.substr(at + 1, end - at - 1);
        switch (action)
        {
        case Action::Copy:
            PutInput(at, end - at);
            break;
        case Action::Restyle:
            Put(m_inAction ? "\\s13\\deftab720" : "\\s1\\deftab720");
            break;
        case Action::CopyAndIndent:
            PutInput(at, end - at);
            if (m_inAction)
                Put("\\li850");
            break;
        case Action::RenumberFont:
            Put("\\f");
            PutNumber(MappedNumber(w.substr(1), m_fonts));
            break;
        case Action::RenumberColor:
            Put("\\cf");
            PutNumber(MappedNumber(w.substr(2), m_colors));
            break;
        case Action::EndCell:
            Put("\\tab");
            break;
        case Action::EndRow:
            Put("\\par");
            break;
        default:
            break;
        }
    }

    // A discussion uses a handful of words over and over. What a short word writes depends only on the
    // word, on m_inAction and on the renumbering maps, so it is worked out once and then copied from a
    // small table (cleared when a table merge changes the maps). This spares the classification's
    // branches, which the mix of words makes hard to predict.
    std::size_t CachedWord(std::size_t at, std::size_t end)
    {
        const std::size_t length = end - at - 1;
        // The word's bytes, the rest of the 16 zeroed.
        std::array<std::uint64_t, 2> key{};
        std::memcpy(key.data(), m_in.data() + at + 1, sizeof key);
        std::array<std::uint64_t, 2> mask{};
        std::memcpy(mask.data(), WORD_MASKS.data() + CACHED_WORD_LIMIT - length, sizeof mask);
        key[0] &= mask[0];
        key[1] &= mask[1];
        constexpr std::uint64_t GOLDEN = 0x9E3779B97F4A7C15ULL;
        const std::size_t index =
            static_cast<std::size_t>(((key[0] ^ (key[1] * GOLDEN) ^ length) * GOLDEN) >> 56) % CACHE_SIZE;
        CachedReplacement& slot = m_cache[index];
        if (m_cached.test(index) && slot.key == key && slot.wordLength == length)
        {
            std::memcpy(Room(sizeof slot.bytes), slot.bytes.data(), sizeof slot.bytes);
            m_length += slot.size;
            return end;
        }
        const Action action = Classify(m_in.substr(at + 1, length));
        if (IsContextual(action))
            return ContextualWord(action, at, end);
        const std::size_t before = m_length;
        PutWord(action, at, end);
        // At most a backslash, 15 bytes and \li850, or a renumbered word of 14: it always fits.
        slot.key = key;
        slot.wordLength = length;
        slot.size = m_length - before;
        std::memcpy(slot.bytes.data(), m_text.data() + before, slot.size);
        m_cached.set(index);
        return end;
    }

    // Drops, keeps or merges the group the word input[at, end) stands in.
    std::size_t GroupWord(Action action, std::size_t at, std::size_t end)
    {
        if (!m_lastIsInnermost)
            return end; // the most recent group has closed already: only the word goes
        if (action == Action::PictureFallback && (at != m_last.input + 1 || !FollowsRightAfter(m_picture)))
        {
            // A fallback without its picture is the picture: only the word goes.
            m_fallback.Open(m_depth, m_last.output);
            return end;
        }
        const GroupStart group = m_last;
        m_lastIsInnermost = false;
        --m_depth;
        m_picture.Forget(m_depth);
        m_fallback.Forget(m_depth);
        m_length = group.output;
        std::ptrdiff_t depth = 1;
        if (action == Action::KeepGroup)
        {
            Put('{');
            const std::size_t groupEnd = quorvane::RtfBraces::CopyGroup(
                m_in, group.input + 1, depth, [this](std::string_view piece) { Put(piece); });
            // A group cut off by the end is closed.
            PutCloses(static_cast<std::size_t>(depth));
            return groupEnd;
        }
        const std::size_t groupEnd = quorvane::RtfBraces::FindGroupEnd(m_in, group.input + 1, depth);
        EndWord(groupEnd);
        const std::string_view groupText = m_in.substr(group.input, groupEnd - group.input);
        if (action == Action::MergeFonts)
        {
            m_fonts.MergeFontTable(groupText);
            m_cached.reset();
        }
        else if (action == Action::MergeColors)
        {
            m_colors.MergeColorTable(groupText);
            m_cached.reset();
        }
        return groupEnd;
    }

    // Whether the most recent "{" follows the end of that group with nothing but white space between.
    bool FollowsRightAfter(const PictureGroup& group) const
    {
        std::size_t before = m_last.input;
        while (before > 0 && ClassOf(m_in[before - 1]) == SPACE)
            --before;
        return before == group.end;
    }

    std::string_view m_in;
    bool m_inAction;
    CRtfFontTable& m_fonts;
    CRtfColorTable& m_colors;
    std::string& m_text;
    std::size_t m_length;    // what has been written of m_text; the rest is room
    std::size_t m_depth = 0; // groups open in the fragment
    GroupStart m_last{};     // the most recent "{"
    bool m_lastIsInnermost = false;
    // A word processor writes a picture in a \shppict group and a fallback copy in a \nonshppict group
    // beside it; of the two only the picture stays.
    PictureGroup m_picture;
    PictureGroup m_fallback;

    static constexpr std::size_t CACHED_WORD_LIMIT = 16; // longest cached word + 1
    static constexpr std::size_t CACHE_SIZE = 256;
    // 16 bytes of 0xFF then 16 zeros: the 16 bytes from CACHED_WORD_LIMIT - n keep a word's first n.
    static constexpr std::array<unsigned char, 2 * CACHED_WORD_LIMIT> WORD_MASKS = []
    {
        std::array<unsigned char, 2 * CACHED_WORD_LIMIT> masks{};
        for (std::size_t i = 0; i < CACHED_WORD_LIMIT; ++i)
            masks[i] = 0xFF;
        return masks;
    }();
    struct CachedReplacement
    {
        std::array<std::uint64_t, 2> key;
        std::size_t wordLength;
        std::size_t size;
        std::array<char, 32> bytes;
    };
    // Left uninitialised (a merger runs on every discussion, most of them short); m_cached tells which
    // slots hold a word.
    std::array<CachedReplacement, CACHE_SIZE> m_cache;
    std::bitset<CACHE_SIZE> m_cached;
};

void AppendPlainText(std::string& out, std::string_view text)
{
    while (text.size() >= 2 && text.ends_with("\r\n"))
        text.remove_suffix(2);
    out += "{\\rtf1{\\f7\\fs20 ";
    out += EscapeRtfText(text);
    out += " \\par}\r\n}";
}
} // namespace

void AppendDiscussion(std::string& out, const char* bytes, std::size_t length, bool inAction,
                      CRtfFontTable& fonts, CRtfColorTable& colors)
{
    if (length == 0)
        return;
    const std::string_view input(bytes, length);
    if (length > 4 && !input.starts_with("{\\pwi") && !input.starts_with("{\\rtf"))
        AppendPlainText(out, input);
    else
        CDiscussionMerger(input, inAction, fonts, colors, out).Run();
}

std::string ConvertDiscussion(const char* bytes, std::size_t length, bool inAction, CRtfFontTable& fonts,
                              CRtfColorTable& colors)
{
    std::string out;
    AppendDiscussion(out, bytes, length, inAction, fonts, colors);
    return out;
}
