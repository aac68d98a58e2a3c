#include "messaging/RtfPlainText.h"

#include "export/CCodePage.h"
#include "model/Utf16.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvane
{
namespace
{
// Groups whose text is not part of what the reader sees.
bool IsHiddenDestination(std::string_view word)
{
    static const std::string_view HIDDEN[] = {"fonttbl",
                                              "colortbl",
                                              "stylesheet",
                                              "info",
                                              "pict",
                                              "object",
                                              "header",
                                              "footer",
                                              "footnote",
                                              "listtable",
                                              "listoverridetable",
                                              "themedata",
                                              "datastore",
                                              "generator"};
    for (std::string_view hidden : HIDDEN)
        if (word == hidden)
            return true;
    return false;
}

// Bytes of the document's code pages, kept until something else comes so that a character of two bytes
// decodes whole, then decoded into the text. Each page is made once; a page that does not exist is 1252.
class CodePageText
{
public:
    void Append(char byte) { m_bytes += byte; }

    // The waiting bytes do not remember their code page, so a caller must flush before the page in
    // force changes; otherwise bytes of one font would be decoded with the page of the next.
    void Flush(int codePage, std::u16string& text)
    {
        if (m_bytes.empty())
            return;
        Page(codePage).Decode(m_bytes.data(), m_bytes.size(), text);
        m_bytes.clear();
    }

private:
    CCodePage& Page(int codePage)
    {
        // Pages already made and 1252 itself skip the Exists check. An unknown page shares the
        // entry of 1252 instead of getting one of its own.
        if (codePage != FALLBACK && !m_made.contains(codePage) && !CCodePage::Exists(codePage))
            codePage = FALLBACK;
        std::unique_ptr<CCodePage>& page = m_made[codePage];
        if (!page)
            page = std::make_unique<CCodePage>(codePage);
        return *page;
    }

    static constexpr int FALLBACK = 1252;
    std::map<int, std::unique_ptr<CCodePage>> m_made;
    std::string m_bytes;
};

// The value of a hex digit in either case, or -1 for any other character, which the caller tests
// before it combines two digits.
int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::string RtfPlainText(std::string_view rtf)
{
    if (!rtf.starts_with("{\\rtf"))
        return std::string(rtf);
    std::u16string text;
    // Per open group: whether it is hidden, whether it is the font table, how many characters follow a
    // \uN as its stand-in, and the code page of its font (0: the document's).
    struct Group
    {
        bool hidden;
        bool fontTable;
        int skipAfterUnicode;
        int codePage;
    };
    std::vector<Group> groups;
    int documentCodePage = 1252;
    std::map<long, int> fontCodePages; // font number -> code page its charset names
    long definedFont = 0;              // the font the font table describes at the moment
    CodePageText bytes;
    int pendingSkip = 0; // stand-in characters still to drop after a \uN
    const auto hidden = [&groups] { return !groups.empty() && groups.back().hidden; };
    const auto codePage = [&]
    { return !groups.empty() && groups.back().codePage != 0 ? groups.back().codePage : documentCodePage; };
    const auto flush = [&] { bytes.Flush(codePage(), text); };
    const auto emit = [&](char16_t code)
    {
        if (pendingSkip > 0)
        {
            --pendingSkip;
            return;
        }
        if (!hidden())
        {
            flush();
            text += code;
        }
    };
    const auto emitByte = [&](char byte)
    {
        if (pendingSkip > 0)
        {
            --pendingSkip;
            return;
        }
        // ASCII is the same in UTF-16 and goes straight to emit. The skip count is zero by now, so
        // emit cannot count the same character a second time.
        if (static_cast<unsigned char>(byte) < 0x80)
            emit(static_cast<char16_t>(byte));
        else if (!hidden())
            bytes.Append(byte);
    };
    std::size_t i = 0;
    while (i < rtf.size())
    {
        const char c = rtf[i];
        if (c == '{')
        {
            flush();
            groups.push_back(groups.empty() ? Group{false, false, 1, 0} : groups.back());
            pendingSkip = 0;
            // Stepping past the brace lets the test below see the group's first characters. It
            // does not consume "\*"; the next round reads that as a symbol without text.
            ++i;
            // "{\*" marks a group a reader may skip.
            if (rtf.substr(i, 2) == "\\*")
                groups.back().hidden = true;
        }
        else if (c == '}')
        {
            // Must run before the pop, while the closing group's font still decides the code page.
            flush();
            if (!groups.empty())
                groups.pop_back();
            pendingSkip = 0;
            ++i;
        }
        else if (c == '\r' || c == '\n')
            ++i;
        else if (c != '\\')
        {
            emitByte(c);
            ++i;
        }
        else if (i + 1 >= rtf.size())
            break;
        else if (!std::isalpha(static_cast<unsigned char>(rtf[i + 1])))
        {
            const char symbol = rtf[i + 1];
            // "\'e9" gives 14 * 16 + 9 = 233, the byte 0xE9, and takes four characters. If either
            // digit is missing or wrong, only the backslash and quote are dropped and the rest is
            // read as text.
            if (symbol == '\'' && i + 3 < rtf.size() && Hex(rtf[i + 2]) >= 0 && Hex(rtf[i + 3]) >= 0)
            {
                // A byte of the code page of the current font, or else of the document.
                emitByte(static_cast<char>(Hex(rtf[i + 2]) * 16 + Hex(rtf[i + 3])));
                i += 4;
                continue;
            }
            if (symbol == '\\' || symbol == '{' || symbol == '}')
                emit(static_cast<unsigned char>(symbol));
            else if (symbol == '~')
                emit(0xA0);
            i += 2;
        }
        else
        {
            std::size_t end = i + 1;
            while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
                ++end;
            const std::string_view word = rtf.substr(i + 1, end - i - 1);
            // The parameter: an optional minus and digits, however many; a huge one is capped.
            std::size_t numberEnd = end;
            const bool negative = numberEnd < rtf.size() && rtf[numberEnd] == '-';
            if (negative)
                ++numberEnd;
            long value = 0;
            for (; numberEnd < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[numberEnd]));
                 ++numberEnd)
                value = std::min(value * 10 + (rtf[numberEnd] - '0'), 1000000000L);
            if (negative)
                value = -value;
            // One blank after a control word only ends it and is swallowed; a second one is text,
            // so "\b  x" gives " x".
            i = numberEnd < rtf.size() && rtf[numberEnd] == ' ' ? numberEnd + 1 : numberEnd;
            // Decides what \f means: inside the font table it names the font being described,
            // elsewhere it selects a font for the current group. "{\f1\fcharset..." therefore
            // files a page under 1, which a later \f1 finds.
            const bool inFontTable = !groups.empty() && groups.back().fontTable;
            if (word == "fonttbl" && !groups.empty())
            {
                // Keeps font names out of the text. The groups of the single fonts inherit both
                // marks, so their \f, \fcharset and \cpg are still read.
                groups.back().hidden = true;
                groups.back().fontTable = true;
            }
            else if (IsHiddenDestination(word) && !groups.empty())
                groups.back().hidden = true;
            else if (word == "ansicpg" && value > 0)
            {
                // Bytes read so far belong to the old page and are decoded before it changes.
                flush();
                documentCodePage = static_cast<int>(value);
            }
            else if (word == "f" && inFontTable)
                definedFont = value;
            else if (word == "fcharset" && inFontTable)
                fontCodePages[definedFont] = CCodePage::FromCharset(static_cast<int>(value));
            else if (word == "cpg" && inFontTable)
                fontCodePages[definedFont] = static_cast<int>(value);
            else if (word == "f" && !groups.empty())
            {
                flush();
                const auto font = fontCodePages.find(value);
                // A font without an entry gets 0, which makes codePage fall back to the document's
                // page, even if an outer group had chosen another font.
                groups.back().codePage = font != fontCodePages.end() ? font->second : 0;
            }
            else if (word == "par" || word == "line")
                emit('\n');
            else if (word == "tab")
                emit('\t');
            else if (word == "uc" && !groups.empty())
                groups.back().skipAfterUnicode = static_cast<int>(value < 0 ? 0 : value > 8 ? 8 : value);
            else if (word == "u")
            {
                pendingSkip = 0;
                // RTF writes the number as a signed 16-bit value: -3913 becomes 65536 - 3913 =
                // 61623, which is 0xF0B7. Whatever is still out of range becomes U+FFFD.
                const long code = value < 0 ? value + 65536 : value;
                emit(static_cast<char16_t>(code < 0 || code > 0xFFFF ? 0xFFFD : code));
                pendingSkip = groups.empty() ? 1 : groups.back().skipAfterUnicode;
            }
        }
    }
    // Text may end in bytes that no later character or brace has flushed.
    flush();
    std::string plain = Utf16::ToUtf8(text);
    while (!plain.empty() && (plain.back() == '\n' || plain.back() == ' '))
        plain.pop_back();
    return plain;
}
} // namespace quorvane
