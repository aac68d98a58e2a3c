// Feeds arbitrary bytes to the mail header builder as a subject, as a display name and as a recipient
// text. A header field must stay one field: printable ASCII on lines of at most 78 characters (unless the
// line holds a single word that cannot be broken), each after the first starting with a blank; read back
// as a mail reader does (encoded words decoded, blanks between two of them dropped), the subject must be
// the value with control characters as blanks. An address that comes out must be one plain address.
#include "mail/MailHeader.h"
#include "messaging/Base64.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Traps unless the field is "Name:" and its value, CR LF, on well-formed lines; answers the value unfolded.
std::string CheckedValue(const std::string& field, const std::string& name)
{
    if (!field.starts_with(name + ":") || !field.ends_with("\r\n"))
        __builtin_trap();
    std::string unfolded;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < field.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(field[i]);
        if (c == '\r')
        {
            if (i + 1 >= field.size() || field[i + 1] != '\n')
                __builtin_trap();
            if (i - lineStart > 78)
            {
                // Only one word, which no blank breaks, may pass the line length.
                std::string line = field.substr(lineStart, i - lineStart);
                if (lineStart == 0)
                    line.erase(0, name.size() + 1);
                const std::size_t word = line.find_first_not_of(' ');
                if (word != std::string::npos && line.find(' ', word) != std::string::npos)
                    __builtin_trap();
            }
            if (i + 2 < field.size() && field[i + 2] != ' ')
                __builtin_trap();
            lineStart = i + 2;
            ++i;
        }
        else if (c < 0x20 || c >= 0x7F)
            __builtin_trap();
        else
            unfolded += field[i];
    }
    // The blank after the colon is not part of the value (an empty value has none).
    const std::string value = unfolded.substr(name.size() + 1);
    return value.starts_with(' ') ? value.substr(1) : value;
}

bool IsEncodedWord(const std::string& token)
{
    return token.starts_with("=?UTF-8?B?") && token.ends_with("?=") && token.size() >= 12;
}

// The value as a reader shows it.
std::string Decoded(const std::string& value)
{
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (std::size_t blank = value.find(' '); blank != std::string::npos; blank = value.find(' ', start))
    {
        tokens.push_back(value.substr(start, blank - start));
        start = blank + 1;
    }
    tokens.push_back(value.substr(start));
    // Blanks between two encoded words are dropped; all others are kept.
    std::string text;
    bool lastEncoded = false;
    std::size_t blanks = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        if (i > 0)
            ++blanks;
        if (tokens[i].empty())
            continue;
        const bool encoded = IsEncodedWord(tokens[i]);
        if (!(encoded && lastEncoded))
            text += std::string(blanks, ' ');
        blanks = 0;
        if (encoded)
        {
            const auto word = quorvane::Base64::Decode(tokens[i].substr(10, tokens[i].size() - 12));
            if (!word)
                __builtin_trap();
            text += *word;
        }
        else
            text += tokens[i];
        lastEncoded = encoded;
    }
    text += std::string(blanks, ' ');
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string expected = input;
    for (char& c : expected)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    expected.erase(expected.find_last_not_of(' ') + 1);
    if (Decoded(CheckedValue(quorvane::HeaderField("Subject", input), "Subject")) != expected)
        __builtin_trap();

    // As a display name, the address stays plain and last.
    const std::string to = CheckedValue(
        quorvane::AddressField("To", {{input, "ann@example.org"}, {"", "bob@example.org"}}), "To");
    if (!to.ends_with("<ann@example.org>, bob@example.org") &&
        !to.ends_with("ann@example.org, bob@example.org"))
        __builtin_trap();

    const auto mailbox = quorvane::RecipientMailbox(input);
    if (mailbox && !mailbox.Value().address.empty() && !quorvane::IsMailAddress(mailbox.Value().address))
        __builtin_trap();
    if (mailbox && mailbox.Value().address.find_first_of(" \r\n<>,;\"") != std::string::npos)
        __builtin_trap();
    return 0;
}
