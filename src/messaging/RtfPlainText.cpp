#include "messaging/RtfPlainText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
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

void AppendUtf8(std::string& text, std::uint32_t code)
{
    if (code < 0x80)
        text += static_cast<char>(code);
    else if (code < 0x800)
    {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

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
    std::string text;
    // Per open group: whether it is hidden and how many characters follow a \uN as its stand-in.
    struct Group
    {
        bool hidden;
        int skipAfterUnicode;
    };
    std::vector<Group> groups;
    int pendingSkip = 0; // stand-in characters still to drop after a \uN
    const auto hidden = [&groups] { return !groups.empty() && groups.back().hidden; };
    const auto emit = [&](std::uint32_t code)
    {
        if (pendingSkip > 0)
        {
            --pendingSkip;
            return;
        }
        if (!hidden())
            AppendUtf8(text, code);
    };
    std::size_t i = 0;
    while (i < rtf.size())
    {
        const char c = rtf[i];
        if (c == '{')
        {
            groups.push_back(groups.empty() ? Group{false, 1} : groups.back());
            pendingSkip = 0;
            ++i;
            // "{\*" marks a group a reader may skip.
            if (rtf.substr(i, 2) == "\\*")
                groups.back().hidden = true;
        }
        else if (c == '}')
        {
            if (!groups.empty())
                groups.pop_back();
            pendingSkip = 0;
            ++i;
        }
        else if (c == '\r' || c == '\n')
            ++i;
        else if (c != '\\')
        {
            emit(static_cast<unsigned char>(c));
            ++i;
        }
        else if (i + 1 >= rtf.size())
            break;
        else if (!std::isalpha(static_cast<unsigned char>(rtf[i + 1])))
        {
            const char symbol = rtf[i + 1];
            if (symbol == '\'' && i + 3 < rtf.size() && Hex(rtf[i + 2]) >= 0 && Hex(rtf[i + 3]) >= 0)
            {
                // A byte of the document's code page, read as Latin-1.
                emit(static_cast<std::uint32_t>(Hex(rtf[i + 2]) * 16 + Hex(rtf[i + 3])));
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
            i = numberEnd < rtf.size() && rtf[numberEnd] == ' ' ? numberEnd + 1 : numberEnd;
            if (IsHiddenDestination(word) && !groups.empty())
                groups.back().hidden = true;
            else if (word == "par" || word == "line")
                emit('\n');
            else if (word == "tab")
                emit('\t');
            else if (word == "uc" && !groups.empty())
                groups.back().skipAfterUnicode = static_cast<int>(value < 0 ? 0 : value > 8 ? 8 : value);
            else if (word == "u")
            {
                pendingSkip = 0;
                const long code = value < 0 ? value + 65536 : value;
                emit(static_cast<std::uint32_t>(code < 0 || code > 0xFFFF ? 0xFFFD : code));
                pendingSkip = groups.empty() ? 1 : groups.back().skipAfterUnicode;
            }
        }
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}
} // namespace quorvane
