#include "mail/MailHeader.h"

#include "messaging/Base64.h"
#include "messaging/Utf8Text.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace quorvane
{
namespace
{
constexpr std::size_t MAX_LINE = 78;
// Bytes of text in one encoded word: with "=?UTF-8?B?" and "?=" and a comma it stays well inside a line
// even after the longest header name used.
constexpr std::size_t WORD_BYTES = 30;

bool IsAtomChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

bool IsDotAtom(std::string_view text)
{
    if (text.empty() || text.front() == '.' || text.back() == '.' ||
        text.find("..") != std::string_view::npos)
        return false;
    return std::ranges::all_of(text, [](char c) { return c == '.' || IsAtomChar(c); });
}

bool IsDomain(std::string_view domain)
{
    if (domain.empty() || domain.size() > 253 || domain.front() == '.' || domain.back() == '.' ||
        domain.find("..") != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= domain.size())
    {
        std::size_t end = domain.find('.', start);
        if (end == std::string_view::npos)
            end = domain.size();
        const std::string_view label = domain.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-' ||
            !std::ranges::all_of(label, [](char c)
                                 { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }))
            return false;
        start = end + 1;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix,
                              [](char a, char b) {
                                  return std::toupper(static_cast<unsigned char>(a)) ==
                                         std::toupper(static_cast<unsigned char>(b));
                              });
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Length of the UTF-8 sequence that starts with byte b (a stray byte counts as one).
std::size_t SequenceLength(unsigned char b)
{
    return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
}

std::string CleanText(std::string_view value)
{
    std::string clean(value);
    std::ranges::replace_if(
        clean, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
    return clean;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', start))
    {
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    words.push_back(text.substr(start));
    return words;
}

// A word of an unstructured value that a reader would not show as typed: other characters than ASCII,
// or what looks like an encoded word and would be decoded.
bool NeedsEncoding(const std::string& word)
{
    return !IsAscii(word) || word.find("=?") != std::string::npos;
}

// The text as encoded words of at most WORD_BYTES bytes, each of whole characters.
std::vector<std::string> EncodedWords(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = start;
        while (end < text.size())
        {
            const std::size_t next =
                std::min(end + SequenceLength(static_cast<unsigned char>(text[end])), text.size());
            if (next - start > WORD_BYTES && end > start)
                break;
            end = next;
        }
        words.push_back("=?UTF-8?B?" + Base64::Encode(text.substr(start, end - start)) + "?=");
        start = end;
    }
    return words;
}

// The words as they go into the header: a run of words that must be encoded becomes encoded words that
// hold the blanks between them too (a reader drops blanks between encoded words); other words stay.
std::vector<std::string> WordTokens(const std::vector<std::string>& words,
                                    bool (*mustEncode)(const std::string&))
{
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < words.size();)
    {
        if (!mustEncode(words[i]))
        {
            tokens.push_back(words[i++]);
            continue;
        }
        // Blanks between encoded words are dropped by a reader, so extra blanks (empty words) before the
        // next word of the run go inside it too.
        std::string run = words[i++];
        for (std::size_t next = i; next < words.size(); next = i)
        {
            while (next < words.size() && words[next].empty())
                ++next;
            if (next == words.size() || !mustEncode(words[next]))
                break;
            for (; i <= next; ++i)
                run += " " + words[i];
        }
        for (std::string& word : EncodedWords(run))
            tokens.push_back(std::move(word));
    }
    return tokens;
}

bool IsAtom(const std::string& word)
{
    return !word.empty() && std::ranges::all_of(word, IsAtomChar);
}

// A word of a display name that cannot stand as it is among other characters than ASCII.
bool NeedsEncodingInName(const std::string& word)
{
    return !IsAtom(word) || word.find("=?") != std::string::npos;
}

// The tokens of a display name: atoms as they are; other ASCII names as one quoted string; a name with
// other characters than ASCII with its words that are not atoms encoded.
std::vector<std::string> DisplayName(const std::string& name)
{
    std::string_view trimmed = Trim(name);
    if (trimmed.empty())
        return {};
    std::vector<std::string> words = Words(std::string(trimmed));
    std::erase(words, std::string());
    if (std::ranges::none_of(words, NeedsEncodingInName))
        return words;
    if (IsAscii(trimmed))
    {
        // One quoted string, in pieces at its blanks: a long one may fold there, and unfolding gives the
        // same string back.
        std::string quoted = "\"";
        for (char c : trimmed)
            quoted += c == '"' || c == '\\' ? std::string{'\\', c} : std::string{c};
        return Words(quoted + "\"");
    }
    return WordTokens(words, NeedsEncodingInName);
}

// "Name:" and the groups of tokens, one blank before each token; empty tokens stand for extra blanks and
// go with the token after them. A line is folded before a group that would pass MAX_LINE, and inside a
// group only before a token that would; never before the first token.
std::string Fold(std::string_view name, const std::vector<std::vector<std::string>>& groups)
{
    std::string field = std::string(name) + ":";
    std::size_t column = field.size();
    bool lineHasWords = false;
    std::size_t blanks = 0; // empty tokens waiting for the next word
    const auto fits = [&](std::size_t width) { return !lineHasWords || column + width <= MAX_LINE; };
    const auto newLine = [&]
    {
        field += "\r\n";
        column = 0;
        lineHasWords = false;
    };
    for (const std::vector<std::string>& group : groups)
    {
        std::size_t length = blanks;
        for (const std::string& token : group)
            length += 1 + token.size();
        if (length > blanks + group.size() && !fits(length))
            newLine();
        for (const std::string& token : group)
        {
            if (token.empty())
            {
                ++blanks;
                continue;
            }
            const std::size_t width = blanks + 1 + token.size();
            if (!fits(width))
                newLine();
            field += std::string(blanks + 1, ' ') + token;
            column += width;
            blanks = 0;
            lineHasWords = true;
        }
    }
    return field + "\r\n";
}
} // namespace

bool IsMailAddress(std::string_view text)
{
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos || text.size() > 254 || text.front() == '-')
        return false;
    const std::string_view local = text.substr(0, at);
    return local.size() <= 64 && IsDotAtom(local) && IsDomain(text.substr(at + 1));
}

ResultOf<Mailbox> RecipientMailbox(std::string_view text)
{
    const std::string_view trimmed = Trim(text);
    const std::size_t open = trimmed.rfind('<');
    if (trimmed.ends_with('>') && open != std::string_view::npos)
    {
        // "Name <address>", the name possibly quoted.
        const std::string_view address = trimmed.substr(open + 1, trimmed.size() - open - 2);
        std::string_view name = Trim(trimmed.substr(0, open));
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        if (!IsMailAddress(address))
            return Failure{FailureKind::Invalid, "'" + std::string(trimmed) + "' is not an e-mail address.",
                           "Quorvane"};
        std::string unquoted;
        for (std::size_t i = 0; i < name.size(); ++i)
            unquoted += name[i] == '\\' && i + 1 < name.size() ? name[++i] : name[i];
        return Mailbox{unquoted, std::string(address)};
    }
    std::string_view address = trimmed;
    while (StartsWithNoCase(address, "SMTP:"))
        address = Trim(address.substr(5));
    // Another type prefix (a word of letters before a colon) names an address mail cannot reach.
    const std::size_t colon = address.find(':');
    if (colon != std::string_view::npos && colon > 0 &&
        std::all_of(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(colon),
                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        return Mailbox{};
    address = address.substr(0, std::min(address.find(' '), address.size()));
    if (!IsMailAddress(address))
        return Failure{FailureKind::Invalid, "'" + std::string(trimmed) + "' is not an e-mail address.",
                       "Quorvane"};
    return Mailbox{{}, std::string(address)};
}

ResultOf<std::string> RecipientAddress(std::string_view text)
{
    ResultOf<Mailbox> mailbox = RecipientMailbox(text);
    if (!mailbox)
        return mailbox.GetFailure();
    return std::move(mailbox).Value().address;
}

std::string RecipientText(const Mailbox& mailbox)
{
    return mailbox.name.empty() ? mailbox.address : mailbox.name + " <" + mailbox.address + ">";
}

std::string HeaderField(std::string_view name, std::string_view value)
{
    std::vector<std::vector<std::string>> groups;
    // Blanks at the end say nothing and could only stand on a line of their own.
    std::string text = CleanText(value);
    text.erase(text.find_last_not_of(' ') + 1);
    for (std::string& token : WordTokens(Words(text), NeedsEncoding))
        groups.push_back({std::move(token)});
    return Fold(name, groups);
}

std::string AddressField(std::string_view name, const std::vector<Mailbox>& mailboxes)
{
    std::vector<std::vector<std::string>> groups;
    for (const Mailbox& mailbox : mailboxes)
    {
        std::vector<std::string> tokens = DisplayName(CleanText(mailbox.name));
        tokens.push_back(tokens.empty() ? mailbox.address : "<" + mailbox.address + ">");
        if (&mailbox != &mailboxes.back())
            tokens.back() += ",";
        groups.push_back(std::move(tokens));
    }
    return Fold(name, groups);
}
} // namespace quorvane
