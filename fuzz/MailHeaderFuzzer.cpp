// Feeds arbitrary bytes to the mail header builder as a subject and as a recipient text. A header field
// must stay one field: printable ASCII on lines of at most 78 characters, each after the first starting
// with a blank, and its encoded words must decode to the value with control characters as blanks. An
// address that comes out must be one plain address.
#include "messaging/Base64.h"
#include "messaging/MailHeader.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string field = quorvane::HeaderField("Subject", input);
    if (!field.starts_with("Subject: ") || !field.ends_with("\r\n"))
        __builtin_trap();
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < field.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(field[i]);
        if (c == '\r')
        {
            if (i + 1 >= field.size() || field[i + 1] != '\n' || i - lineStart > 78)
                __builtin_trap();
            if (i + 2 < field.size() && field[i + 2] != ' ')
                __builtin_trap();
            lineStart = i + 2;
            ++i;
        }
        else if (c < 0x20 || c >= 0x7F)
            __builtin_trap();
    }

    std::string expected = input;
    for (char& c : expected)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    if (field.find("=?UTF-8?B?") != std::string::npos)
    {
        std::string decoded;
        for (std::size_t at = field.find("=?UTF-8?B?"); at != std::string::npos;
             at = field.find("=?UTF-8?B?", at + 1))
        {
            const std::size_t end = field.find("?=", at + 10);
            const auto word = quorvane::Base64::Decode(field.substr(at + 10, end - at - 10));
            if (!word)
                __builtin_trap();
            decoded += *word;
        }
        if (decoded != expected)
            __builtin_trap();
    }
    else if (field != "Subject: " + expected + "\r\n")
        __builtin_trap();

    const auto address = quorvane::RecipientAddress(input);
    if (address && !address.Value().empty() && !quorvane::IsMailAddress(address.Value()))
        __builtin_trap();
    if (address && address.Value().find_first_of(" \r\n<>,;\"") != std::string::npos)
        __builtin_trap();
    return 0;
}
