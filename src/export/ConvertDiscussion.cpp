#include "ConvertDiscussion.h"

#include "EscapeRtfText.h"
#include "RtfBraces.h"
#include "RtfNumber.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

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
    RenumberColor
};

// W is a prefix of keyword: p, pa and par are prefixes of par.
bool IsPrefixOf(std::string_view word, std::string_view keyword)
{
    return word.size() <= keyword.size() && keyword.substr(0, word.size()) == word;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// \uN with N a number, possibly negative: a Unicode character, kept with any fallback text of the word.
bool IsUnicodeWord(std::string_view word)
{
    return word.size() >= 2 && word[0] == 'u' &&
           (IsDigit(word[1]) || (word[1] == '-' && word.size() >= 3 && IsDigit(word[2])));
}

// The formatting the minutes keep: plain text, alignment, tabs, bold, italic, underline, strike-out and
// the discussion view's own bullets and their indentation.
constexpr std::array<std::string_view, 26> KEPT_WORDS = {
    "plain",    "ql",   "qc",          "qr",     "tab",     "deftab720", "li250",  "fi-250", "pn",
    "pnlvlblt", "pnf1", "pnindent250", "pntxtb", "pntext",  "'b7",       "b",      "b0",     "i",
    "i0",       "ul",   "ul0",         "strike", "strike0", "fchars",    "lchars", "*"};

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// W is the control word without its backslash; never empty.
Action Classify(std::string_view w)
{
    // A hexadecimal escape cut short would take the brace after it for a digit in a reader.
    if (w[0] == '\'' && (w.size() < 3 || !IsHexDigit(w[1]) || !IsHexDigit(w[2])))
        return Action::DropWord;
    if (IsPrefixOf(w, "rtf1"))
        return Action::Restyle;
    if (IsPrefixOf(w, "par"))
        return Action::Copy;
    if (IsPrefixOf(w, "pard"))
        return Action::CopyAndIndent;
    for (const std::string_view keyword : KEPT_WORDS)
    {
        if (IsPrefixOf(w, keyword))
            return Action::Copy;
    }
    if (IsPrefixOf(w, "info"))
        return Action::DropGroup;
    if (w[0] == '\'' || w.starts_with("deflang") || w.starts_with("lang") || w.starts_with("fcharset") ||
        IsUnicodeWord(w))
        return Action::Copy;
    if (IsPrefixOf(w, "fonttbl"))
        return Action::MergeFonts;
    // Most writers put the default colour's ";" right after the word ("{\colortbl;\red...").
    if (IsPrefixOf(w, "colortbl") || (w.ends_with(';') && IsPrefixOf(w.substr(0, w.size() - 1), "colortbl")))
        return Action::MergeColors;
    if (IsPrefixOf(w, "pict"))
        return Action::KeepGroup;
    if (w.size() >= 2 && w[0] == 'f' && w[1] == 's')
        return Action::Copy;
    if (w.size() >= 2 && w[0] == 'f' && IsDigit(w[1]))
        return Action::RenumberFont;
    if (w.size() >= 2 && w[0] == 'c' && w[1] == 'f')
        return Action::RenumberColor;
    return Action::DropWord;
}

// The number after \f or \cf: none reads as 0, as for any RTF word; one too large for an int cannot
// have been listed and maps to 0.
int MappedNumber(std::string_view numberText, const auto& table)
{
    std::size_t pos = 0;
    if (const std::optional<int> n = RtfNumber::Parse(numberText, pos))
        return table.MapNumber(*n);
    return pos == 0 ? table.MapNumber(0) : 0;
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Reads the input once, front to back. Every step moves forward; a group is dropped or kept only when
// the word stands in the innermost open group and that group is the most recent "{", so the group's end
// always lies ahead.
class CDiscussionMerger
{
public:
    CDiscussionMerger(std::string_view input, bool inAction, CRtfFontTable& fonts, CRtfColorTable& colors)
        : m_in(input), m_inAction(inAction), m_fonts(fonts), m_colors(colors)
    {
    }

    std::string Run()
    {
        m_out.reserve(m_in.size() + 64);
        const std::size_t size = m_in.size();
        std::size_t i = 0;
        while (i < size)
        {
            const char c = m_in[i];
            if (c == '{')
            {
                m_lastOpen = i;
                m_open.push_back({i, m_out.size()});
                m_out.push_back(c);
                ++i;
            }
            else if (c == '}')
            {
                // A brace that would close a group the fragment did not open is dropped.
                if (!m_open.empty())
                {
                    m_open.pop_back();
                    m_out.push_back(c);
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
                const std::size_t next = m_in.find_first_of("{}\\", i);
                const std::size_t end = next == std::string_view::npos ? size : next;
                m_out.append(m_in, i, end - i);
                i = end;
            }
        }
        // Groups a damaged discussion left open are closed here.
        m_out.append(m_open.size(), '}');
        return std::move(m_out);
    }

private:
    struct OpenGroup
    {
        std::size_t inputStart;  // position of the "{"
        std::size_t outputStart; // output length before it was copied
    };

    // Handles the backslash at `at` and returns where reading goes on.
    std::size_t ControlWord(std::size_t at)
    {
        const std::size_t size = m_in.size();
        if (at + 1 == size)
            return size; // a lone backslash at the end would escape the brace that closes the fragment
        const char next = m_in[at + 1];
        if (next == '\\' || next == '{' || next == '}')
        {
            m_out.append(m_in, at, 2);
            return at + 2;
        }
        if (IsWhiteSpace(next))
        {
            m_out.push_back('\\'); // an empty word: the backslash stays, the white space follows as text
            return at + 1;
        }
        const std::size_t end = WordEnd(at + 1);
        const std::string_view w = m_in.substr(at + 1, end - at - 1);
        const Action action = Classify(w);
        switch (action)
        {
        case Action::Copy:
            m_out.append(m_in, at, end - at);
            return end;
        case Action::Restyle:
            m_out += m_inAction ? "\\s13" : "\\s1";
            m_out += "\\deftab720";
            return end;
        case Action::CopyAndIndent:
            m_out.append(m_in, at, end - at);
            if (m_inAction)
                m_out += "\\li850";
            return end;
        case Action::DropWord:
            return end;
        case Action::RenumberFont:
            m_out += "\\f" + std::to_string(MappedNumber(w.substr(1), m_fonts));
            return end;
        case Action::RenumberColor:
            m_out += "\\cf" + std::to_string(MappedNumber(w.substr(2), m_colors));
            return end;
        case Action::DropGroup:
        case Action::KeepGroup:
        case Action::MergeFonts:
        case Action::MergeColors:
            return GroupWord(action, end);
        }
        return end;
    }

    // The word runs to the first white space, brace, end of input or backslash not followed by another
    // backslash; a pair of backslashes belongs to the word.
    std::size_t WordEnd(std::size_t from) const
    {
        const std::size_t size = m_in.size();
        std::size_t i = from;
        while (i < size)
        {
            const char c = m_in[i];
            if (IsWhiteSpace(c) || c == '{' || c == '}')
                break;
            if (c == '\\')
            {
                if (i + 1 < size && m_in[i + 1] == '\\')
                {
                    i += 2;
                    continue;
                }
                break;
            }
            ++i;
        }
        return i;
    }

    // Drops, keeps or merges the group the word stands in; `end` is just past the word.
    std::size_t GroupWord(Action action, std::size_t end)
    {
        if (m_open.empty() || m_open.back().inputStart != m_lastOpen)
            return end; // the most recent group has closed already: only the word goes
        const OpenGroup group = m_open.back();
        m_open.pop_back();
        std::ptrdiff_t depth = 1;
        const std::size_t groupEnd = RtfBraces::FindGroupEnd(m_in, end, depth);
        const std::string_view groupText = m_in.substr(group.inputStart, groupEnd - group.inputStart);
        m_out.resize(group.outputStart);
        switch (action)
        {
        case Action::KeepGroup:
            m_out += groupText;
            m_out.append(static_cast<std::size_t>(depth), '}'); // a group cut off by the end is closed
            break;
        case Action::MergeFonts:
            m_fonts.MergeFontTable(groupText);
            break;
        case Action::MergeColors:
            m_colors.MergeColorTable(groupText);
            break;
        default:
            break;
        }
        return groupEnd;
    }

    std::string_view m_in;
    bool m_inAction;
    CRtfFontTable& m_fonts;
    CRtfColorTable& m_colors;
    std::string m_out;
    std::vector<OpenGroup> m_open;
    std::size_t m_lastOpen = std::string_view::npos;
};

std::string ConvertPlainText(std::string_view text)
{
    while (text.size() >= 2 && text.ends_with("\r\n"))
        text.remove_suffix(2);
    return "{\\rtf1{\\f7\\fs20 " + EscapeRtfText(text) + " \\par}\r\n}";
}
} // namespace

std::string ConvertDiscussion(const char* bytes, std::size_t length, bool inAction, CRtfFontTable& fonts,
                              CRtfColorTable& colors)
{
    if (length == 0)
        return {};
    const std::string_view input(bytes, length);
    if (length > 4 && !input.starts_with("{\\pwi") && !input.starts_with("{\\rtf"))
        return ConvertPlainText(input);
    return CDiscussionMerger(input, inAction, fonts, colors).Run();
}
